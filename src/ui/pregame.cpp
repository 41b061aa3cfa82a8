/*
 * Runs the mode screen: a pick moves the tick between four radio images, stores the number in
 * VariblesGlobal::GameMode and shows its description. The enemy pick goes to the preferences
 * instead. StartGame raises ClickStart, and Update then sets VariblesGlobal::LoadScene and
 * requests the "chapters" scene.
 */
#include "ui/pregame.h"

#include "common/scene_load.h"
#include "common/ui_support.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

void pregame::Register(Registry& r) {
  r.Add<pregame>("pregame")
      .Field("enemySelect", &pregame::enemySelect)
      .Field("ImgCheck", &pregame::ImgCheck)
      .Field("ImgUnCheck", &pregame::ImgUnCheck)
      .Op("SelectGhost", &pregame::SelectGhost)
      .Op("SelectEasy", &pregame::SelectEasy)
      .Op("SelectClassic", &pregame::SelectClassic)
      .Op("SelectHard", &pregame::SelectHard)
      .Op("selectenemy", &pregame::selectenemy)
      .Op("StartGame", &pregame::StartGame)
      .Op("AllUnCheck", &pregame::AllUnCheck);
}

void pregame::Start() {
  ClickStart = false;
  VariblesGlobal::GameMode = 1;
  using T = VariblesGlobalText;
  const std::pair<const char*, const std::string*> labels[] = {
      {"TextGhost", &T::Text37}, {"TextEasy", &T::Text55}, {"TextClassic", &T::Text38}, {"TextHard", &T::Text39},
      {"TextStart", &T::Text25}, {"TextDesc", &T::Text41},  {"TextTitle", &T::Text43}};
  for (auto [name, slot] : labels)
    if (!SetLabel(engine(), name, *slot)) return;
}

void pregame::Update() {
  if (!ClickStart) return;
  VariblesGlobal::LoadScene = "chapter";
  engine().LoadScene("chapters");
}

// Clears the four images before ticking, so the old choice does not stay ticked beside the new
// one. Returns false at the first object or Image that is missing.
bool pregame::UnCheckAll(const std::string& checkName) {
  for (const char* name : {"Ghost", "Easy", "Classic", "Hard"}) {
    GameObject* o = engine().Find(name);
    Image* image = o ? o->GetComponent<Image>() : nullptr;
    if (!image) return false;
    image->sprite = ImgUnCheck;
  }
  GameObject* o = engine().Find(checkName);
  Image* image = o ? o->GetComponent<Image>() : nullptr;
  if (!image) return false;
  image->sprite = ImgCheck;
  return true;
}

void pregame::AllUnCheck(const std::string& CheckName) { UnCheckAll(CheckName); }

// The tick moves first: if a picture is missing, GameMode and the description keep their values.
void pregame::Select(const char* button, int mode, const std::string& description) {
  if (!UnCheckAll(button)) return;
  VariblesGlobal::GameMode = mode;
  SetLabel(engine(), "TextDesc", description);
}

// The mode numbers are 0 Ghost, 1 Classic, 2 Hard and 3 Easy, which is not the order of the names
// in UnCheckAll.
void pregame::SelectGhost() { Select("Ghost", 0, VariblesGlobalText::Text40); }
void pregame::SelectEasy() { Select("Easy", 3, VariblesGlobalText::Text56); }
void pregame::SelectClassic() { Select("Classic", 1, VariblesGlobalText::Text41); }
void pregame::SelectHard() { Select("Hard", 2, VariblesGlobalText::Text42); }

void pregame::selectenemy(int id) {
  try {
    engine().prefs().SetInt("enemy", id);
  } catch (const StoreError&) {
    // Kept in memory for this run; the next write puts the file right.
  }
  ShowObject(enemySelect, false);
}

void pregame::StartGame() {
  ShowLoadingOverlay(engine());
  ClickStart = true;
}

}  // namespace cw
