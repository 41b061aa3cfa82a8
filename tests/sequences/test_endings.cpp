// The endings: the bridge finish, the car ending's camera and finish panels, and "final2" choosing
// and playing the boat or the walk, each back to "main".
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/media.h"
#include "platform/navigation.h"
#include "platform/ui.h"
#include "sequences/camera_finish.h"
#include "sequences/chapter2_endings.h"
#include "sequences/finish_trigger.h"
#include "sequences/game2_finish_promo.h"
#include "sequence_support.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

// A bridge end and something walking into it: a kinematic body moved by its transform.
std::string BridgeEnd(const std::string& walkerTag) {
  // The finish box is 2 wide around x = 5, so it spans 4 to 6, while the walker is 0.6 wide and
  // starts at x = 0, well clear of it. The tag is spliced into the JSON as it stands, so it must
  // need no escaping.
  return R"([
    {"name": "Canvas", "components": [{"type": "Canvas"}]},
    {"name": "FPSController"},
    {"name": "Finish", "position": [5, 1, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 3, 6]}, {"type": "Game2FinishMost"}]},
    {"name": "Walker", "tag": ")" + walkerTag + R"(", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider", "size": [0.6, 1.8, 0.6]}, {"type": "Rigidbody", "isKinematic": true}]}
  ])";
}

// The finish raises Level to at least 2 and never lowers it: 0 and 1 become 2, 2 stays, and 3
// stays 3. The save, the flags, the sound and the overlay are the same from each starting level.
TEST(Game2FinishMost, ThePlayerAtTheBridgeEndSavesAndLoadsTheWalkEnding) {
  struct Case {
    int levelBefore, levelAfter;
  };
  for (Case c : {Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{3, 3}}) {
    Harness h(EndingOptions());
    VariblesGlobal::Level = c.levelBefore;
    h.Scene(BridgeEnd("Player"));
    // A few frames with the walker still outside, so that what follows comes from its entry and
    // not from the scene's start.
    h.Frames(3);
    h.Get("Walker").transform().SetPosition({5, 1, 0});
    h.Frames(3);
    EXPECT_EQ(VariblesGlobal::Level, c.levelAfter) << "from " << c.levelBefore;
    EXPECT_EQ(VariblesGlobal::Achievement2, 1);
    EXPECT_EQ(VariblesGlobal::game2_Final, 1);
    const std::string saved = ReadFile(h.dataDir() / "saves" / "save.txt.json");
    // The opening quote is part of the search, so a longer key that merely ends in Level cannot
    // match. The text must also have no space after the colon.
    EXPECT_NE(saved.find("\"Level\":" + std::to_string(c.levelAfter)), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Achievement2\":1"), std::string::npos) << "saved before the scene changes";
    EXPECT_EQ(h.Count("instantiate", "resource", "UI/PanelLoad"), 1);
    EXPECT_EQ(h.Count("sound", "resource", "Sound/SoundComplete"), 1);
    EXPECT_EQ(h.engine().activeSceneName(), "final2");
  }
}

// The scene and the move are those of the test above and only the tag differs, so the tag alone
// decides whether the finish reacts.
TEST(Game2FinishMost, AnythingButThePlayerWalksThroughUnnoticed) {
  Harness h(EndingOptions());
  h.Scene(BridgeEnd("Bot"));
  h.Frames(3);
  h.Get("Walker").transform().SetPosition({5, 1, 0});
  h.Frames(3);
  EXPECT_EQ(VariblesGlobal::Achievement2, 0);
  EXPECT_EQ(VariblesGlobal::game2_Final, 0);
  EXPECT_EQ(h.engine().activeSceneName(), "fixture");
}

// Plays a shipped ending scene in its own harness. The choice is stored before the scene is
// loaded, because "final2" reads game2_Final to pick its ending; the default 0 picks the boat.
struct Ending {
  explicit Ending(const std::string& scene, int final2 = 0) : h(EndingOptions()) {
    VariblesGlobal::game2_Final = final2;
    h.SceneNamed(scene);
  }
  Harness h;
};

TEST(CameraFinish, TwoCrashesHalfASecondApartThenTheTurnSettlesAtNinety) {
  for (float dt : {1.0f / 60, 0.5f}) {
    Ending run("final");
    // Long enough for both crashes, due at about 1.1 s and 1.6 s, even when each is heard up to
    // half a second late.
    run.h.Seconds(2.5f, dt);
    const float first = FirstTime(run.h, "sound", "resource", "Sound/SoundBoxCrash");
    const float second = FirstTime(run.h, "sound", "resource", "Sound/SoundBoxCrash2");
    // Events fall on frame boundaries only, so a time can be off by as much as one frame. With
    // half-second frames the first crash may come at 1.5 s, 0.4 s from the nominal 1.1 and still
    // within the tolerance.
    EXPECT_NEAR(second - first, 0.5f, dt + 1e-3f) << "dt " << dt;
    EXPECT_NEAR(first, 1.1f, dt + 1e-3f);
    // Far past the turn: a crash that repeated, or a camera that kept turning, would show up here.
    run.h.Seconds(30, dt);
    EXPECT_EQ(run.h.Count("sound", "resource", "Sound/SoundBoxCrash"), 1);
    EXPECT_EQ(run.h.Count("sound", "resource", "Sound/SoundBoxCrash2"), 1);
    auto& camera = run.h.Component<CameraFinish>("CameraFinish");
    EXPECT_EQ(camera.State, 2) << "below 60, then beyond 94.6 degrees";
    EXPECT_NEAR(run.h.Get("CameraFinish").transform().eulerAngles().y, 90, 2.0f);
  }
}

TEST(FinishTrigger, TheArrivingCarShowsTheWinPanelsAndTheButtonGoesToMain) {
  Ending run("final");
  run.h.Frame();
  auto* mesh = run.h.Get("FinishTrigger").GetComponent<MeshRenderer>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->enabled()) << "the finish volume is invisible in play";
  EXPECT_EQ(run.h.Get("FinishText").GetComponent<Text>()->text, "WIN!");
  EXPECT_EQ(run.h.Get("TextRate").GetComponent<Text>()->text, "RATE IT!");
  EXPECT_EQ(run.h.Get("TextMain").GetComponent<Text>()->text, "MAIN MENU");
  EXPECT_EQ(run.h.Find("Panel"), nullptr);
  EXPECT_EQ(run.h.Find("Panel2"), nullptr);
  // Arrival is read from the component's own State2 rather than from a fixed time, so the checks
  // below are measured from the frame in which the car arrives. The 20 s limit ends the wait if it
  // never does.
  auto& finish = run.h.Component<trigger>("FinishTrigger");
  while (finish.State2 == 0 && run.h.engine().time() < 20) run.h.Frame();
  const float arrived = run.h.engine().time();
  ASSERT_EQ(finish.State2, 1) << "the car reaches the finish";
  EXPECT_NE(run.h.Find("Panel"), nullptr);
  auto* engine = run.h.Get("BMWX54").GetComponent<AudioSource>();
  run.h.Seconds(0.5f);
  EXPECT_NEAR(engine->volume, 0.5f, 0.05f) << "one volume unit a second";
  // 0.5 + 4.4 = 4.9 s after arrival, and the next 0.2 s make 5.1 s: the two checks bracket the
  // five-second change from ImageText to Panel2.
  run.h.Seconds(4.4f);
  EXPECT_NE(run.h.Find("ImageText"), nullptr) << "4.9 s after arriving";
  EXPECT_EQ(run.h.Find("Panel2"), nullptr);
  run.h.Seconds(0.2f);
  EXPECT_EQ(run.h.Find("ImageText"), nullptr) << "5.1 s after arriving at " << arrived;
  EXPECT_NE(run.h.Find("Panel2"), nullptr);
  EXPECT_EQ(engine->volume, 0);
  // Rating opens the store address and leaves the scene in place, so the main menu button can
  // still be clicked afterwards.
  run.h.Run("click ButtonRate");
  EXPECT_EQ(run.h.Count("url", "address", "market://details?id=" + run.h.engine().device().applicationIdentifier()), 1);
  run.h.Run("click ButtonMain");
  run.h.Frame();
  EXPECT_EQ(run.h.Count("instantiate", "resource", "UI/PanelLoad"), 1);
  EXPECT_EQ(run.h.engine().activeSceneName(), "main");
}

// Only 0 and 1 name an ending. For other values, here 2 and -1, both actors are gone and a single
// log line reports the value.
TEST(Final2, Game2FinalKeepsTheBoatOrTheWalkOrNeither) {
  struct Case {
    int final2;
    bool canoe, walker;
    int logs;
  };
  for (Case c : {Case{0, true, false, 0}, Case{1, false, true, 0}, Case{2, false, false, 1}, Case{-1, false, false, 1}}) {
    Ending run("final2", c.final2);
    run.h.Frames(2);
    EXPECT_EQ(run.h.Find("Canoe") != nullptr, c.canoe) << "game2_Final " << c.final2;
    EXPECT_EQ(run.h.Find("Walker") != nullptr, c.walker) << "game2_Final " << c.final2;
    EXPECT_EQ(run.h.Count("log", "text", "game2_Final " + std::to_string(c.final2) + " picks no ending"), c.logs);
  }
}

TEST(Final2, TheBoatSweepsOutHoldsAndSweepsBackWhileItRowsToItsSphere) {
  Ending run("final2", 0);
  run.h.Frame();
  GameObject& look = run.h.Get("CameraLookCanoe");
  // Read after the first frame, when the sweep may already have moved the target by one step; the
  // tolerance of 1.5 on x leaves room for that.
  const Vec3 start = look.transform().position();
  run.h.Seconds(4.1f);
  const Vec3 out = look.transform().position();
  EXPECT_NEAR(out.x, start.x - 160, 1.5f) << "40 a second for 4 s";
  EXPECT_NEAR(out.y, start.y + 4, 0.05f);
  EXPECT_EQ(out.z, start.z);
  // 4.1 + 2.8 = 6.9 s, just inside the hold that runs from 4 s to 7 s. The comparison is exact
  // because the target must not move at all.
  run.h.Seconds(2.8f);
  EXPECT_EQ(look.transform().position(), out) << "held for 3 s";
  // The clock is now at about 10.2 s, past the sweep back from 7 s to 10 s. That covers 48 * 3 =
  // 144 of the 160 units swept out, so the target ends 16 short of its start.
  run.h.Seconds(3.3f);
  EXPECT_NEAR(look.transform().position().x, out.x + 144, 1.5f) << "48 a second for 3 s";
  run.h.Seconds(20);
  EXPECT_LT(Distance(run.h.Get("Canoe").transform().position(), run.h.Get("SphereCanoe").transform().position()), 1.0f);
  const Vec3 toLook = Normalized(look.transform().position() - run.h.Get("CameraCanoe").transform().position());
  EXPECT_NEAR(Angle(run.h.Get("CameraCanoe").transform().forward(), toLook), 0, 0.5f) << "the camera watches the target";
}

TEST(Final2, TheWalkerSweepsForTwoSecondsThenTheCameraFollowsThePoliceCar) {
  Ending run("final2", 1);
  run.h.Seconds(1.0f);
  // One second in, the two-second sweep is still running; State1 becomes 1 only when the camera
  // target goes over to the car.
  EXPECT_NE(run.h.Component<game2WalkFinish>("Walker").State1, 1);
  run.h.Seconds(1.2f);
  GameObject& look = run.h.Get("CameraLookWalk");
  GameObject& car = run.h.Get("CopCar");
  // Within the car's own step of a frame: which of the two moves first in a frame is the engine's.
  const float frameOfCar = 4.0f / 60 + 1e-3f;
  EXPECT_LE(Distance(look.transform().position(), car.transform().position()), frameOfCar);
  run.h.Seconds(5);
  // Checked again five seconds later, since a target that had jumped to the car just once would
  // have passed the first check.
  EXPECT_LE(Distance(look.transform().position(), car.transform().position()), frameOfCar) << "for good, as the car drives on";
  run.h.Seconds(30);
  EXPECT_LT(Distance(run.h.Get("Walker").transform().position(), run.h.Get("SphereWalk").transform().position()), 1.0f);
}

// The same bounds must hold at both frame times. The opening frame counts as well, so at
// half-second frames the checks come 0.5 s later: the first at 18.0 s, where Panel1 must still be
// hidden, and the next at 19.0 s.
TEST(Game2FinishPromo, PanelsAt18And28SecondsWithTheMusicFadingBetween) {
  for (float dt : {1.0f / 60, 0.5f}) {
    Ending run("final2", 0);
    run.h.Frame(dt);
    EXPECT_EQ(run.h.Get("FinishText").GetComponent<Text>()->text, "WIN!");
    EXPECT_EQ(run.h.Find("Panel1"), nullptr);
    auto* music = run.h.Get("Finish1").GetComponent<AudioSource>();
    auto* music2 = run.h.Get("Finish2").GetComponent<AudioSource>();
    run.h.Seconds(17.5f, dt);
    EXPECT_EQ(run.h.Find("Panel1"), nullptr) << "dt " << dt;
    EXPECT_EQ(music->volume, 1);
    run.h.Seconds(1.0f, dt);
    EXPECT_NE(run.h.Find("Panel1"), nullptr);
    EXPECT_LT(music->volume, 1);
    // 17.5 + 1 + 9 = 27.5 s, or 28.0 s with half-second frames and the opening frame. Panel2 is
    // still absent in both, while both tracks have had nine seconds to fade out.
    run.h.Seconds(9.0f, dt);
    EXPECT_EQ(run.h.Find("Panel2"), nullptr) << "27.5 s";
    EXPECT_EQ(music->volume, 0);
    EXPECT_EQ(music2->volume, 0);
    run.h.Seconds(1.0f, dt);
    EXPECT_NE(run.h.Find("Panel2"), nullptr);
    EXPECT_EQ(run.h.Component<Game2FinishPromo>("FinishPromo").State, 2);
  }
}

// The starting volume of 20 is far more than the fade can use up, so a volume that stands still
// shows that the second panel stopped it and not that it reached zero.
TEST(Game2FinishPromo, MissingMusicIsSkippedAndTheVolumesStopWithTheSecondPanel) {
  Harness h;
  h.Scene(R"([
    {"name": "Panel1", "children": [{"name": "FinishText", "components": [{"type": "Text"}]},
                                    {"name": "TextRate", "components": [{"type": "Text"}]},
                                    {"name": "TextMain", "components": [{"type": "Text"}]}]},
    {"name": "Panel2", "active": false},
    {"name": "Finish2", "components": [{"type": "AudioSource", "volume": 20}]},
    {"name": "Promo", "components": [{"type": "Game2FinishPromo", "Panel1": "Panel1", "Panel2": "Panel2", "Timer1": 1, "Timer2": 3}]}
  ])");
  auto* music = h.Get("Finish2").GetComponent<AudioSource>();
  // One second past Timer1, so a fade of one unit a second has gone from 20 to 19.
  h.Seconds(2.0f, 0.1f);
  EXPECT_NEAR(music->volume, 19, 0.15f) << "no Finish1, and Finish2 still fades";
  // 3.5 s in all, past Timer2 at 3 s; from here the volume must hold for two more seconds.
  h.Seconds(1.5f, 0.1f);
  const float stopped = music->volume;
  h.Seconds(2.0f, 0.1f);
  EXPECT_EQ(music->volume, stopped);
  EXPECT_TRUE(h.Events("log").empty());
}

TEST(Game2FinishPromo, TheMainMenuButtonLoadsMainUnderTheOverlay) {
  Ending run("final2", 1);
  // The button only becomes available with the first panel at 18 s, so the click has to wait for
  // it.
  run.h.Seconds(18.5f);
  run.h.Run("click ButtonMain");
  // The overlay is there as soon as the click is handled, while "main" becomes the active scene in
  // the following frame.
  EXPECT_NE(run.h.Find("PanelLoad"), nullptr);
  run.h.Frame();
  EXPECT_EQ(run.h.engine().activeSceneName(), "main");
}

}  // namespace
}  // namespace cw::test
