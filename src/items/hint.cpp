#include "items/hint.h"

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "state/varibles_global.h"

namespace cw {

bool OpenHint(Engine& engine, const std::string& text) {
  if (engine.Find("infobox")) return false;
  VariblesGlobal::infoboxText = text;
  GameObject* box = engine.Instantiate("UI/infobox");
  if (!box) return false;
  box->SetName("infobox");
  if (GameObject* canvas = engine.Find("Canvas")) box->SetParent(canvas, false);
  return true;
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
