#include "platform/engine.h"
#include "state/game_load.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

// Starts first: the text table fills the slots, then the play-scene start resets the state,
// before anything else starts and copies either.
constexpr int kTextTableOrder = -200;
constexpr int kPlaySceneStartOrder = -100;

void RegisterStateComponents(Registry& r) {
  r.Add<VariblesGlobalText>("VariblesGlobalText").Order(kTextTableOrder);
  r.Add<ChangeLanguage>("ChangeLanguage")
      .Op("aEnglish", &ChangeLanguage::aEnglish)
      .Op("aRussian", &ChangeLanguage::aRussian)
      .Op("aGerman", &ChangeLanguage::aGerman)
      .Op("aTurkish", &ChangeLanguage::aTurkish)
      .Op("aSpanish", &ChangeLanguage::aSpanish)
      .Op("aJapanese", &ChangeLanguage::aJapanese)
      .Op("BackButon", &ChangeLanguage::BackButon);
  r.Add<SaveLoadG>("SaveLoadG");
  r.Add<GameLoad>("GameLoad").Order(kPlaySceneStartOrder);
  r.Add<enemymanager>("enemymanager").Field("enemyList", &enemymanager::enemyList);
  r.Add<Destroy>("Destroy").Field("DestroyTimer", &Destroy::DestroyTimer);
}

void ResetStateClassFields() {
  VariblesGlobal::Reset();
  VariblesGlobalText::Reset();
}

}  // namespace cw
