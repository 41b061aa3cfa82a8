// What the pursuers, the cabinets and the stun pistol look up.
#include "common/animator_flags.h"
#include "common/looks_up.h"
#include "common/rig.h"

namespace cw {

void AddEnemiesLookUps(SceneContract& c) {
  // Pursuers (their catch cameras ride in their own templates), with the landmarks of each chapter.
  const std::vector<std::string> human(anim::kHumanFlags.begin(), anim::kHumanFlags.end());
  std::vector<std::string> dog(anim::kDogFlags.begin(), anim::kDogFlags.end());
  dog.push_back("die");
  c.Add("HumanMa", {.names = {rig::Player, "SpawnPoint", "IcoSkullText"}, .tags = {rig::Head},
                    .creates = {{"sound/kickSound", ""}, {"sound/deadman", ""}, {"soundHuman/SoundGrannyLaught2", ""}},
                    .flags = human});
  c.Add("HumanMa", {.names = {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"}, .scene = "game"});
  c.Add("HumanMa", {.names = {"campfireStones", "treeStump1", "Stairs758", "treeStump2"}, .scene = "game2"});
  c.Add("HumanPa", {.names = {rig::Player, "SpawnPoint", "IcoSkullText", "PosGrandPA"}, .tags = {rig::Head},
                    .creates = {{"sound/kickSound", ""}, {"sound/deadman", ""}, {"soundHuman/SoundGrandpaLaught1", ""},
                                {"soundHuman/SoundGrannyLaught1", ""}},
                    .flags = human});
  c.Add("HumanPa", {.names = {"table45"}, .scene = "game"});
  c.Add("HumanPa", {.names = {"Stairs758"}, .scene = "game2"});
  // The grandpa is not looked for: a set without him leaves the dog at its posts.
  c.Add("DogGrandpa", {.names = {rig::Player, "SpawnPoint", "IcoSkullText", "doorKeyDark", "DogPos0",
                                 "DogPos1", "DogPos2", "DogPos3", "Canvas"},
                       .tags = {rig::Head},
                       .creates = {{"sound/soundDogAttack", ""}, {"sound/deadman", ""}, {"UI/PanelLoad", "PanelLoad"}},
                       .flags = dog});
  // Hiding and the stun pistol.
  c.Add("CameraHide", {.names = {rig::Player, "Canvas"},
                       .creates = {{"UI/icoShowMe", "icoShowMe"}, {"Sound/SoundCabinet", ""}}});
  c.Add("warbench", {.names = {rig::Player, "gm_Pistol"}, .creates = {{"Sound/metalhit", ""}}});
  c.Add("IcoShoot", {.names = {rig::Camera, "BulletPos"},
                     .creates = {{"bullet", ""}, {"Sound/electricsound", ""}}});
}

}  // namespace cw
