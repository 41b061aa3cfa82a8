// What the endings, intros and bad ends look up in their scenes.
#include "common/looks_up.h"
#include "common/rig.h"

namespace cw {

// Records in the scene contract, one entry per component, what the sequences depend on by string:
// object names, tags, text slots, flags and the things they create. The entries repeat strings
// used in the components' own code, so renaming an object or a resource there means changing it
// here too.
void AddSequencesLookUps(SceneContract& c) {
  const Creates loading{"UI/PanelLoad", "PanelLoad"};
  const Creates deathPanel{"UI/PanelDeath", "mPanelDead"};
  // Endings.
  c.Add("Game2FinishMost", {.names = {rig::Player, "Canvas"}, .tags = {"Player"},
                            .creates = {loading, {"Sound/SoundComplete", ""}}});
  c.Add("CameraFinish", {.creates = {{"Sound/SoundBoxCrash", ""}, {"Sound/SoundBoxCrash2", ""}}});
  c.Add("Game2Canoe", {.names = {"SphereCanoe", "CameraCanoe", "CameraLookCanoe"}});
  c.Add("game2WalkFinish", {.names = {"SphereWalk", "CameraLookWalk", "CameraWalk", "CopCar"}});
  // Panel1 and Panel2 arrive as data references and so are not names here. Update also finds
  // "Finish1" and "Finish2", but it runs on without them.
  c.Add("Game2FinishPromo", {.names = {"TextRate", "TextMain", "FinishText", "Canvas"}, .creates = {loading},
                             .slots = {"Text29", "Text30", "Text31"}});
  // The seven names are those trigger::Start cannot do without: it halts if one is absent.
  // "Player" is listed as the tag OnTriggerEnter compares, and the slots are the texts put into
  // the three labels.
  c.Add("trigger", {.names = {"BMWX54", "FinishText", "TextRate", "TextMain", "Panel", "Panel2", "ImageText"},
                    .tags = {"Player"}, .slots = {"Text29", "Text30", "Text31"}});
  // Intros and camera moves.
  c.Add("PromoStart", {.names = {"benchCushion782q1", "Canvas"}, .creates = {{"UI/CanvasBlack", "CanvasBlack"}}});
  // The title is created from "UI/Chapter1" and renamed "Chapter1", the name the second curtain
  // half checks before making another.
  c.Add("CanvasBlack", {.names = {"CanvasBlack"}, .creates = {{"UI/Chapter1", "Chapter1"}}});
  c.Add("PromoGame2", {.names = {rig::Player, "PromoSphere", "PanelBlock", "Canvas"},
                       .creates = {{"UI/Chapter2", "Chapter2"}}});
  c.Add("CameraLadderDefaultPos", {.names = {"tp_ladder", rig::Player}});
  c.Add("CameraFilm", {.names = {"PromoSphere"}});
  // Bad ends.
  const std::vector<std::string> humanFlags = {"die", "search", "idle", "attack", "walk"};
  // Shared by the three dog entries, as humanFlags is by the granny and grandpa ones, so an edit
  // here reaches all of them.
  const std::vector<std::string> dogFlags = {"isIdle", "isWalking", "isWalking2", "isAttacking", "isEat"};
  c.Add("chapter1granny1", {.names = {"LookCamera1", "Canvas"},
                            .creates = {{"sound/kickSound", ""}, {"soundHuman/SoundGrannyLaught2", ""},
                                        {"sound/deadman", ""}, deathPanel}});
  c.Add("chapter1grandpa1", {.names = {"LookCamera2"},
                             .creates = {{"soundHuman/SoundGrannyLaught1", ""}, {"sound/SoundDropMe", ""},
                                         {"soundHuman/SoundSvist", ""}, {"soundHuman/SoundDogs", ""},
                                         {"sound/deadman", ""}}});
  c.Add("chapter1granny1granny", {.flags = humanFlags});
  c.Add("chapter1grandpa1grandpa", {.flags = humanFlags});
  c.Add("chapter1dog1", {.names = {"GrandPa1"}, .flags = dogFlags});
  c.Add("chapter1dog3", {.names = {"GrandPa1"}, .flags = dogFlags});
  c.Add("chapter1dog2", {.names = {"GrandPa1", "Canvas"},
                         .creates = {{"sound/soundDogAttack", ""}, {"soundHuman/SoundDeathMe", ""}, deathPanel},
                         .flags = dogFlags});
}

}  // namespace cw
