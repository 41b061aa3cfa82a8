// The intros and small camera moves: the chapter-1 walk behind the curtain, the curtain and its
// title, the chapter-2 flight, the ladder climb, the film camera and the pulsing light.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "sequences/camera_moves.h"
#include "sequences/promo_start.h"
#include "sequence_support.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

// A room to walk in; the bench either in it or on an island the navmesh cannot reach.
std::string IntroRoom(float benchZ) {
  // The floor runs from z = -10 to 10 and the island from 37 to 43, both with their tops at y = 0.
  // A bench at 6 can be reached; one at 40 lies across a gap of 27 units. The agent starts at z =
  // -8.
  return R"({"name": "intro", "settings": {"navigation": {"agentRadius": 0.3}}, "objects": [
    {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [6, 0.2, 20], "navigation": true}]},
    {"name": "Island", "position": [0, -0.1, 40], "components": [{"type": "BoxCollider", "size": [6, 0.2, 6], "navigation": true}]},
    {"name": "benchCushion782q1", "position": [0, 0, )" + std::to_string(benchZ) + R"(]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "Promo", "position": [0, 0, -8], "components": [{"type": "NavMeshAgent", "speed": 3}, {"type": "PromoStart"}]}
  ]})";
}

TEST(PromoStart, WalksToTheBenchBehindTheCurtainThenClearsTheScreen) {
  Harness h;
  h.Scene(IntroRoom(6));
  h.Frame();
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  GameObject* curtain = h.Find("CanvasBlack");
  ASSERT_NE(curtain, nullptr);
  EXPECT_EQ(curtain->parent()->name(), "Canvas");
  // The walk is 14 units at 3 a second, about 4.7 s. After 3 s the agent has covered 9 at most,
  // and after 8 s it has had time to arrive.
  h.Seconds(3);
  EXPECT_NE(h.Find("Promo"), nullptr) << "still on the way";
  h.Seconds(5);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 0);
  EXPECT_EQ(h.Find("CanvasBlack"), nullptr);
  EXPECT_EQ(h.Find("Promo"), nullptr);
}

// Only arrival ends this intro; there is no time limit to fall back on. Twenty seconds is over
// four times the length of the reachable walk, and the overlay flag, the curtain and the walker
// are all still there.
TEST(PromoStart, AnIntroThatNeverReachesTheBenchKeepsOverlayAndCurtain) {
  Harness h;
  h.Scene(IntroRoom(40));
  h.Seconds(20);
  EXPECT_EQ(VariblesGlobal::tCanvasBlood, 1);
  EXPECT_NE(h.Find("CanvasBlack"), nullptr);
  EXPECT_NE(h.Find("Promo"), nullptr);
}

constexpr const char* kCurtain = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
   "children": [{"template": "UI/CanvasBlack"}]}
])";

// The speed is the height divided by 30 with the fraction dropped: 1080 gives 36, and 1079 gives
// 35.97, which becomes 35.
TEST(CanvasBlack, HalvesMoveAThirtiethOfTheScreenHeightASecondInWholePixels) {
  for (auto [height, speed] : {std::pair{1080.0f, 36.0f}, std::pair{1079.0f, 35.0f}}) {
    Harness h;
    // Set before the scene is loaded, so that the curtain starts with this height and takes its
    // speed from it.
    h.engine().input().SetScreenSize({1920, height});
    h.Scene(kCurtain);
    // A frame of no length lets the components start without moving the halves, so the positions
    // read next are the true starting ones.
    h.Frame(0);
    auto& bottom = h.Component<RectTransform>("CurtainBottom");
    auto& top = h.Component<RectTransform>("CurtainTop");
    const float bottomStart = bottom.anchoredPosition.y, topStart = top.anchoredPosition.y;
    h.Seconds(2, 0.25f);
    EXPECT_EQ(h.Component<CanvasBlack>("CurtainBottom").Speed, speed);
    // Two seconds at 36 make 72 pixels, and at 35 they make 70; the bottom half goes down by that
    // and the top half up by as much.
    EXPECT_NEAR(bottom.anchoredPosition.y, bottomStart - 2 * speed, 1e-3f) << "down";
    EXPECT_NEAR(top.anchoredPosition.y, topStart + 2 * speed, 1e-3f) << "up";
  }
}

TEST(CanvasBlack, TheTitleComesOnceAfterTenSecondsOrWhenTheHalfIsOpen) {
  {
    Harness h;
    h.Scene(kCurtain);
    // 9.9 s and then 10.1 s bracket the ten-second mark. The further ten seconds show that the
    // title is not created again and that the half has opened.
    h.Seconds(9.9f);
    EXPECT_EQ(h.Find("Chapter1"), nullptr);
    h.Seconds(0.2f);
    GameObject* title = h.Find("Chapter1");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->parent()->name(), "CanvasBlack");
    h.Seconds(10);
    EXPECT_EQ(h.Count("instantiate", "resource", "UI/Chapter1"), 1) << "one title for both halves";
    EXPECT_NEAR(h.Component<RectTransform>("CurtainBottom").anchoredPosition.y, 0, 4.0f) << "open";
  }
  {
    // A short screen: the halves are open after 4 s, before the ten seconds.
    Harness h;
    // The speed here is 4050 / 30 = 135 a second, so four seconds cover 540 pixels; at 36 a
    // second, the speed for a height of 1080, the same distance would take 15 s. That brings the
    // opening ahead of the ten-second title timer, and the title must come with it.
    h.engine().input().SetScreenSize({1920, 4050});
    h.Scene(kCurtain);
    h.Seconds(5, 0.5f);
    EXPECT_NE(h.Find("Chapter1"), nullptr);
    EXPECT_EQ(h.Component<RectTransform>("CurtainBottom").anchoredPosition.y, 0) << "a long frame stops at the edge";
  }
}

constexpr const char* kFlight = R"([
  {"name": "FPSController"},
  {"name": "PromoSphere", "position": [20, 1, 10]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "PanelBlock"}]},
  {"name": "PromoCamera", "position": [0, 2, 0], "components": [{"type": "AudioSource", "volume": 1}, {"type": "PromoGame2"}]}
])";

// The flight has phases of 4, 6 and 7 s. The pursuers are held through PauseGame from the first
// frame until one second before the end, and the title replaces PanelBlock only when the camera
// goes away.
TEST(PromoGame2, DescendsNoLowerThanOnePointEightHoldsThePursuersAndEndsOnTheTitle) {
  for (float dt : {1.0f / 60, 0.5f}) {
    Harness h;
    h.Scene(kFlight);
    h.Frame(dt);
    GameObject& camera = h.Get("PromoCamera");
    EXPECT_TRUE(VariblesGlobal::PauseGame);
    float lowest = camera.transform().position().y;
    while (h.engine().time() < 4.0f) {
      h.Frame(dt);
      lowest = std::min(lowest, camera.transform().position().y);
    }
    // The descent alone could bring the camera to 5 - 3.6 = 1.4, so it is the limit of 1.8 that
    // stops it. Long frames must respect the limit too, but need not land exactly on it, which is
    // why the closer check is kept for short frames.
    EXPECT_GE(lowest, 1.8f) << "dt " << dt;
    if (dt < 0.1f) {
      EXPECT_NEAR(lowest, 1.8f, 1e-4f) << "5 high after the raise, 3.6 down at most";
    }
    // Each phase begins in the frame the last one ended, so long frames end it up to a frame a
    // phase early.
    auto* music = camera.GetComponent<AudioSource>();
    while (VariblesGlobal::PauseGame && h.engine().time() < 20) h.Frame(dt);
    const float released = h.engine().time();
    // The release is due at 16 s, one second before the end at 17 s. Two phase changes, each up to
    // half a second early, can bring it down to 15 s, and the end likewise down to 16 s.
    EXPECT_GE(released, 15.0f) << "dt " << dt;
    EXPECT_LE(released, 16.1f);
    EXPECT_LT(music->volume, 1) << "the music fades in the last second";
    // Letting the pursuers go does not yet touch the screen: the blocking panel stays and the
    // title waits for the last second to pass.
    EXPECT_NE(h.Find("PanelBlock"), nullptr);
    EXPECT_EQ(h.Find("Chapter2"), nullptr);
    while (h.Find("PromoCamera") && h.engine().time() < 20) h.Frame(dt);
    EXPECT_GE(h.engine().time(), 15.9f) << "4 + 6 + 7 s, a frame a phase early at most";
    EXPECT_LE(h.engine().time(), 17.1f);
    ASSERT_NE(h.Find("Chapter2"), nullptr);
    EXPECT_EQ(h.Find("Chapter2")->parent()->name(), "Canvas");
    EXPECT_EQ(h.Find("PanelBlock"), nullptr);
    EXPECT_EQ(h.Count("instantiate", "resource", "UI/Chapter2"), 1);
  }
}

// The climb from a given height: the sequence created as the ladder creates it.
struct Climb {
  explicit Climb(float startY) {
    // The player stands on the floor, with its centre at 0.91 and half its height of 1.8 below
    // that. The position of tp_ladder is where the sequence has to put it.
    h.Scene(R"([
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20]}]},
      {"name": "FPSController", "position": [0, 0.91, 0], "components": [{"type": "CharacterController", "height": 1.8}]},
      {"name": "tp_ladder", "position": [3, 4.5, 2]}
    ])");
    const Template* sequence = h.engine().LoadResource("CameraLaddern");
    // A constructor cannot use the ASSERT macros, which return from the function, so a missing
    // resource is thrown and fails the test that way.
    if (!sequence) throw std::runtime_error("no CameraLaddern");
    camera = h.engine().Instantiate(*sequence, {1, startY, 1}, Euler({0, 90, 0}));
  }
  Harness h;
  // Owned by the engine. Once the sequence has removed itself this pointer must not be used, so
  // the tests then look the object up by name.
  GameObject* camera = nullptr;
};

// The rise is 0.9 a second from 3: 3.9, 4.8, 5.7. After 3.9 s it would be at 6.51, but it stops at
// 6. The checks at 3.9 s and 4.1 s bracket the moment when the player is moved to the top.
TEST(CameraLadderDefaultPos, RisesToSixDriftsAsideAndPutsThePlayerOnTopAfterFourSeconds) {
  Climb climb(3);
  std::vector<float> heights;
  float lastX = 1;
  for (int second = 1; second <= 3; ++second) {
    climb.h.Seconds(1);
    heights.push_back(climb.camera->transform().position().y);
    EXPECT_GT(climb.camera->transform().position().x, lastX) << "the drift grows";
    lastX = climb.camera->transform().position().x;
  }
  EXPECT_NEAR(heights[0], 3.9f, 0.02f);
  EXPECT_NEAR(heights[1], 4.8f, 0.02f);
  EXPECT_NEAR(heights[2], 5.7f, 0.02f);
  climb.h.Seconds(0.9f);
  EXPECT_NEAR(climb.camera->transform().position().y, 6.0f, 0.02f) << "no higher than six";
  EXPECT_NEAR(climb.h.Get("FPSController").transform().position().y, 0.91f, 0.05f) << "still below";
  climb.h.Seconds(0.2f);
  EXPECT_EQ(climb.h.Find("CameraLaddern"), nullptr);
  EXPECT_EQ(climb.h.Get("FPSController").transform().position(), Vec3(3, 4.5f, 2));
  EXPECT_TRUE(climb.h.Get("FPSController").GetComponent<CharacterController>()->enabled());
}

// Time alone ends the climb. A camera that starts above six is neither raised nor pulled down to
// it, and the player still arrives at the same place.
TEST(CameraLadderDefaultPos, EndsAfterFourSecondsWhateverTheHeight) {
  Climb climb(9);
  climb.h.Seconds(3.9f, 0.5f);
  EXPECT_EQ(climb.camera->transform().position().y, 9) << "above six it does not rise";
  climb.h.Seconds(0.6f, 0.5f);
  EXPECT_EQ(climb.h.Find("CameraLaddern"), nullptr);
  EXPECT_EQ(climb.h.Get("FPSController").transform().position(), Vec3(3, 4.5f, 2));
}

TEST(CameraFilm, RisesSlowlyAndFollowsTheSphereOnceItsTimerIsOver) {
  Harness h;
  h.Scene(R"([
    {"name": "PromoSphere", "position": [0, 1, 10]},
    {"name": "Film", "position": [0, 2, 0], "components": [{"type": "CameraFilm", "Timer1": 2}]}
  ])");
  // Just short of Timer1 = 2. The sphere must be exactly where it was, although the camera is
  // already rising.
  h.Seconds(1.9f, 0.1f);
  EXPECT_EQ(h.Get("PromoSphere").transform().position(), Vec3(0, 1, 10)) << "waits for its timer";
  // 12 s in all. The camera has risen for the whole time, 12 * 0.1 = 1.2 from 2 to 3.2, while the
  // sphere has moved only in the 10 s after its timer, by 1 in x and 1 in y.
  h.Seconds(10.1f, 0.1f);
  EXPECT_NEAR(h.Get("Film").transform().position().y, 3.2f, 0.02f);
  const Vec3 sphere = h.Get("PromoSphere").transform().position();
  EXPECT_NEAR(sphere.x, 1.0f, 0.02f);
  EXPECT_NEAR(sphere.y, 2.0f, 0.02f);
  const Vec3 toSphere = Normalized(sphere - h.Get("Film").transform().position());
  EXPECT_NEAR(Angle(h.Get("Film").transform().forward(), toSphere), 0, 1.0f);
}

// The grey falls by half a unit a second, from 0.5 to black at 1 s. It is still black at 4 s, back
// to 0.25 at 7.5 s and at 0.5 again at 8 s, where the pulse starts over.
TEST(LightChange, PulsesFromGreyToBlackOverEightSeconds) {
  Harness h;
  h.Scene(R"([{"name": "Lamp", "components": [{"type": "Light"}, {"type": "LightChange"}]}])");
  auto& light = h.Component<Light>("Lamp");
  struct Case {
    float clock, grey;
  };
  float at = 0;
  for (Case c : {Case{0, 0.5f}, Case{0.5f, 0.25f}, Case{1, 0}, Case{4, 0}, Case{7.5f, 0.25f}, Case{8, 0.5f}}) {
    // The cases give absolute times, so only the difference from the last one is played.
    h.Seconds(c.clock - at, 0.25f);
    at = c.clock;
    // A frame of no length refreshes the colour for the clock just reached without moving it on.
    h.Frame(0);
    EXPECT_NEAR(light.color.r, c.grey, 1e-3f) << "at " << c.clock << " s";
    EXPECT_EQ(light.color.a, 1);
  }
}

}  // namespace
}  // namespace cw::test
