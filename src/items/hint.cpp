/*
 * Shows one timed hint box at a time: OpenHint creates it, and its component fills in the text,
 * journals it and destroys the box when TimeLeft runs out.
 */
#include "items/hint.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "state/varibles_global.h"
#include "ui/on_canvas.h"

namespace cw {

bool OpenHint(Engine& engine, const std::string& text) {
  if (engine.Find("infobox")) return false;
  // Stored before the box is created, because Start reads the sentence from here.
  VariblesGlobal::infoboxText = text;
  return CreateOnCanvas(engine, "UI/infobox", "infobox") != nullptr;
}

void infoboxText::Start() {
  const std::string& sentence = VariblesGlobal::infoboxText;
  if (GameObject* label = engine().Find("infoboxText"))
    if (auto* text = label->GetComponent<Text>()) text->text = sentence;
  engine().journal().Record("hint", {{"text", sentence}});
}

void infoboxText::Update() {
  TimeLeft -= engine().deltaTime();
  if (TimeLeft <= 0) engine().Destroy(&gameObject());
}

}  // namespace cw
