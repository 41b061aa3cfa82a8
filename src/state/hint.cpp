/*
 * Passes the sentence from opener to box through VariblesGlobal::infoboxText, which the box's
 * Start reads. The open box itself, found by name, is what keeps out a second one.
 */
#include "state/hint.h"

#include "common/countdown.h"
#include "common/on_canvas.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw {

bool OpenHint(Engine& engine, const std::string& text) {
  if (engine.Find("infobox")) return false;
  VariblesGlobal::infoboxText = text;
  // A box that could not be created also gives false, with the shared text already replaced.
  return CreateOnCanvas(engine, "UI/infobox", "infobox") != nullptr;
}

void infoboxText::Start() {
  const std::string& sentence = VariblesGlobal::infoboxText;
  if (GameObject* label = engine().Find("infoboxText"))
    if (auto* text = label->GetComponent<Text>()) text->text = sentence;
  engine().journal().Record("hint", {{"text", sentence}});
}

void infoboxText::Update() {
  if (CountDownToZero(TimeLeft, engine().deltaTime())) engine().Destroy(&gameObject());
}

void infoboxText::Register(Registry& r) { r.Add<infoboxText>("infoboxText").Field("TimeLeft", &infoboxText::TimeLeft); }

}  // namespace cw
