// What the player's rig looks up: its own parts, the hand models and the on-screen controls.
#include "common/looks_up.h"
#include "common/rig.h"
#include "items/item_table.h"

namespace cw {

void AddPlayerLookUps(SceneContract& c) {
  LooksUp hand{.names = {rig::Player, "FPSimpulse", "FPSHand2", "icoDownUp", "IcoBulletText", "FPS_textcode"},
               .creates = {{"Sound/SoundPut", ""}}};
  for (const ItemInfo& row : ItemTable()) hand.names.push_back(row.handModel);
  c.Add("MeHuman", hand);
  c.Add("MoveScript", {.names = {rig::Joystick, "JoyButton", rig::LookField}});
  c.Add("IcoDown", {.names = {rig::Player, "FPSimpulse", "IcoUp", "IcoDown"}});
}

}  // namespace cw
