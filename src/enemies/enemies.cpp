/*
 * Forwards component registration and static-field resets to the granny, grandpa and dog classes;
 * a further pursuer would need a line in both functions.
 */
#include "enemies/enemies.h"

#include "enemies/dog_grandpa.h"
#include "enemies/human_ma.h"
#include "enemies/human_pa.h"
#include "platform/engine.h"

namespace cw {

void RegisterEnemiesComponents(Registry& r) {
  HumanMa::Register(r);
  HumanPa::Register(r);
  DogGrandpa::Register(r);
}

void ResetEnemiesClassFields() {
  HumanMa::ResetClassFields();
  HumanPa::ResetClassFields();
  DogGrandpa::ResetClassFields();
}

}  // namespace cw
