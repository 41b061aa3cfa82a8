// The stun pistol: two parts and the workbench, the pistol and its hint, batteries, the shot.

#include "items/stun_pistol.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

// Plays the stun pistol from two loose parts to its last bullet in one small workshop scene.
// Finding parts raises a static count, the bench needs that count to bring the pistol up from
// under the level, and shots draw on the static ammunition. Later tests set those statics directly
// to skip the earlier steps. Objects are tapped through script verbs, and outcomes are read from
// the statics, the counter text and the event journal.
const char* kScene = R"({"name": "workshop", "objects": [
  {"name": "Manager", "components": [{"type": "VariblesGlobalText"}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
  {"template": "player/FPSController", "position": [0, 1, 0]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
   "children": [{"template": "player/HandControls"}]},
  {"name": "part1", "position": [1, 0.5, 1], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "PartPistol"}]},
  {"name": "part2", "position": [-1, 0.5, 1], "components": [{"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}, {"type": "PartPistol"}]},
  {"name": "bench", "position": [0, 0.5, 2], "components": [{"type": "BoxCollider", "size": [1.5, 1, 0.6]}, {"type": "warbench"}]},
  {"name": "gm_Pistol", "position": [0, 1.1, 2], "components": [{"type": "BoxCollider", "size": [0.3, 0.2, 0.1]}, {"type": "Pistol"}]},
  {"name": "battery1", "position": [2, 0.5, 0], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "Battery"}]},
  {"name": "battery2", "position": [2, 0.5, 0.5], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}, {"type": "Battery"}]}
]})";

class StunPistol : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Scene(kScene);
    h.Frame();
  }
  void Tap(const std::string& name) {
    h.Run("tap " + name);
    h.Seconds(0.2f);
  }
  // Gives the newest hint in the journal, which may belong to a box already closed, or an empty
  // string when there has been none.
  std::string LastHint() {
    auto hints = h.Events("hint");
    return hints.empty() ? "" : hints.back()["text"].get<std::string>();
  }
  // Run between taps that each expect a hint: while a box is open a further hint is not logged, as
  // the battery test shows.
  void CloseHint() { h.Seconds(5.1f); }
  Harness h;
};

TEST_F(StunPistol, BenchAssemblesOnlyFromBothPartsAndOnlyOnce) {
  EXPECT_LT(h.Get("gm_Pistol").transform().position().y, -90) << "hidden under the level";
  Tap("bench");
  EXPECT_EQ(LastHint(), "Find two parts of the gun and assemble them on the workbench.");
  CloseHint();
  Tap("part1");
  EXPECT_EQ(LastHint(), "You found the first part of the stun gun.");
  CloseHint();
  Tap("part2");
  EXPECT_EQ(LastHint(), "You found the second part of the stun gun. Assemble it it on the workbench.");
  EXPECT_EQ(G::PartPistol, 2);
  EXPECT_EQ(h.Find("part1"), nullptr);
  Tap("bench");
  EXPECT_EQ(h.Component<warbench>("bench").State, 1);
  // The bench puts the pistol back where the scene placed it, at (0, 1.1, 2).
  EXPECT_LT(Distance(h.Get("gm_Pistol").transform().position(), Vec3(0, 1.1f, 2)), 1e-4f);
  ASSERT_EQ(h.Count("sound", "resource", "Sound/metalhit"), 1);
  Tap("bench");
  EXPECT_EQ(h.Count("sound", "resource", "Sound/metalhit"), 1) << "nothing on a second tap";

  // The parts count carries over to the next play run of the process.
  h.Scene(kScene);
  h.Frame();
  // One tap is enough here although no part was taken in this run, since PartPistol is still 2.
  Tap("bench");
  EXPECT_EQ(h.Component<warbench>("bench").State, 1);
}

TEST_F(StunPistol, PistolHintOnlyAtTheFirstTake) {
  // Replaces taking both parts. The bench tap must come before the pistol tap, as until then the
  // pistol lies below y = -90, far from the player.
  G::PartPistol = 2;
  Tap("bench");
  Tap("gm_Pistol");
  EXPECT_EQ(G::SelectObject, "Pistol");
  EXPECT_FALSE(h.Get("gm_Pistol").activeSelf());
  EXPECT_EQ(LastHint(), "You picked up the stun gun. It can knock a man out for a short time.");
  EXPECT_EQ(h.Component<Pistol>("gm_Pistol").StateText, 1);
}

TEST_F(StunPistol, BatteriesCountAndTheCounterFollowsWhileHeld) {
  G::SelectObject = "Pistol";
  h.Frames(2);  // the held-item controller shows the counter
  Tap("battery1");
  EXPECT_EQ(G::Ammo, 1);
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "1");
  EXPECT_EQ(LastHint(), "You picked up the stun gun ammunition.");
  Tap("battery2");  // while the first hint is still open
  EXPECT_EQ(G::Ammo, 2);
  // One hint event for two batteries: the count and the counter go up even though the second hint
  // is dropped.
  EXPECT_EQ(h.Events("hint").size(), 1u);
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "2");
}

// Shots follow the view, pitch included, and stop at zero ammunition.
TEST_F(StunPistol, ShootsAlongTheViewUntilTheLastBullet) {
  G::SelectObject = "Pistol";
  G::Ammo = 2;
  h.Frames(3);  // the controller shows the shoot control, which starts in the frame after
  auto& view = h.Get("FirstPersonCharacter").transform();
  view.SetLocalEulerAngles({-90, 0, 0});  // straight up
  h.Run("click IcoShoot");
  h.Frame(0.02f);  // one physics step
  GameObject* bullet = h.engine().FindWithTag("bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(G::Ammo, 1);
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "1");
  const Vec3 v = bullet->GetComponent<Rigidbody>()->velocity();
  // 1300 x 0.02 = 26, less 0.196 for one step of gravity, gives about 25.8 upwards; the 0.5 margin
  // would not hide a missing push or a second one.
  EXPECT_NEAR(v.y, 1300 * 0.02f - 9.81f * 0.02f, 0.5f) << "1300 for one 0.02 s step on a 1 kg body";
  EXPECT_NEAR(v.x, 0, 0.1f);
  EXPECT_EQ(h.Count("sound", "resource", "Sound/electricsound"), 1);

  G::PlayerHide = 1;
  h.Run("click IcoShoot");
  EXPECT_EQ(G::Ammo, 1) << "hidden: no shot";
  G::PlayerHide = 0;
  // Spends the last bullet; the later click at zero must leave 0 and not -1.
  h.Run("click IcoShoot");
  EXPECT_EQ(G::Ammo, 0);
  h.Seconds(0.2f);
  h.Run("click IcoShoot");
  h.Frame();
  EXPECT_EQ(G::Ammo, 0);
  EXPECT_EQ(h.Component<Text>("IcoBulletText").text, "0");
  EXPECT_EQ(LastHint(), "No more bullets.");
}

}  // namespace
}  // namespace cw::test
