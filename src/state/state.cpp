/*
 * Gives the subsystem one call for registration, which forwards to each type's own Register, and
 * one for reset, which covers both the state fields and the text slots.
 */
#include "state/state.h"

#include "platform/engine.h"
#include "state/game_load.h"
#include "state/hint.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

void RegisterStateComponents(Registry& r) {
  VariblesGlobalText::Register(r);
  ChangeLanguage::Register(r);
  SaveLoadG::Register(r);
  GameLoad::Register(r);
  enemymanager::Register(r);
  Destroy::Register(r);
  infoboxText::Register(r);
}

void ResetStateClassFields() {
  VariblesGlobal::Reset();
  VariblesGlobalText::Reset();
}

}  // namespace cw
