// The hard-mode bad ends in the shipped "badend": which cast stays, the two scripts' moments, the
// dogs on the navmesh, the death panel and its way back, at 60 Hz and at 2 Hz.
#include <gtest/gtest.h>

#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "sequences/bad_end_actor.h"
#include "sequences/bad_end_dog.h"
#include "sequences/bad_end_view.h"
#include "sequence_support.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

// One run of an ending. The number is a static shared by all runs, so it is set before the scene
// loads and the components there start with this run's value.
struct BadEnd {
  explicit BadEnd(int ending) : h(EndingOptions()) {
    VariblesGlobal::BadEndNumber = ending;
    h.SceneNamed("badend");
  }
  Harness h;
};

TEST(BadEnd, OnlyTheChosenEndingsCastStays) {
  const std::vector<std::string> granny = {"CameraGranny", "LookCamera1", "Granny1"};
  const std::vector<std::string> grandpa = {"CameraGrandpa", "LookCamera2", "GrandPa1", "Dog1", "Dog2", "Dog3"};
  struct Case {
    int ending;
    // A reference, so the two name lists above must outlive the cases.
    const std::vector<std::string>& kept;
    std::vector<std::string> gone;
  };
  for (const Case& c : {Case{0, granny, {"CameraGrandpa", "GrandPa1", "Dog1", "Dog2", "Dog3"}},
                        Case{1, grandpa, {"CameraGranny", "Granny1"}}}) {
    BadEnd run(c.ending);
    // The unwanted cast is still in the scene file, so the lookups wait until the running scene
    // has had two frames to drop it.
    run.h.Frames(2);
    for (auto& name : c.kept) EXPECT_NE(run.h.Find(name), nullptr) << "ending " << c.ending << " keeps " << name;
    for (auto& name : c.gone) EXPECT_EQ(run.h.Find(name), nullptr) << "ending " << c.ending << " drops " << name;
  }
}

TEST(BadEnd, ANumberOfNoEndingPicksNothingAndSaysSoOnce) {
  // 7 is neither 0 nor 1, so both casts must go. Three seconds of frames would expose a message
  // repeated every frame.
  BadEnd run(7);
  run.h.Seconds(3);
  for (auto name : {"CameraGranny", "Granny1", "CameraGrandpa", "GrandPa1", "Dog1", "Dog2", "Dog3"})
    EXPECT_EQ(run.h.Find(name), nullptr) << name;
  EXPECT_EQ(run.h.Count("log", "text", "BadEndNumber 7 picks no ending"), 1);
  // Counting every log line as well shows that nothing else complained about the missing cast.
  EXPECT_EQ(run.h.Events("log").size(), 1u);
}

TEST(BadEnd, TheGrannyKnocksTheViewOverThenTheDeathPanelComesOnce) {
  BadEnd run(0);
  // 20 s lies between the attack cue at 19.14 s and the knock at 20.14 s, so the first is seen
  // without the second.
  run.h.Seconds(20.0f);
  EXPECT_EQ(chapter1granny1granny::Action, 1) << "cued at 19.14 s";
  EXPECT_EQ(run.h.Get("CameraGranny").GetComponent<Rigidbody>(), nullptr) << "not knocked before 20.14 s";
  EXPECT_EQ(run.h.Count("anim", "param", "attack"), 2) << "cleared, then set";
  // 20.3 s leaves 0.16 s past the knock's nominal time for the frames lost between steps.
  run.h.Seconds(0.3f);
  ASSERT_NE(run.h.Get("CameraGranny").GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(run.h.Count("sound", "resource", "sound/kickSound"), 1);
  EXPECT_EQ(run.h.Count("sound", "resource", "soundHuman/SoundGrannyLaught2"), 1);
  // Running on to 30 s, well past the panel, lets the counts below catch a second one.
  run.h.Seconds(9.7f);
  const float panelAt = FirstTime(run.h, "instantiate", "resource", "UI/PanelDeath");
  // Each step starts in the frame after the last one ran out, so the sum of the durations (22.34 s)
  // is reached up to a frame per step later.
  EXPECT_GE(panelAt, 22.34f);
  // Thirteen steps lose at most thirteen frames, about 0.22 s, so the panel comes by about 22.56
  // s.
  EXPECT_LE(panelAt, 22.34f + 13.0f / 60);
  EXPECT_EQ(run.h.Count("instantiate", "resource", "UI/PanelDeath"), 1);
  EXPECT_EQ(run.h.Count("sound", "resource", "sound/deadman"), 1);
  // The instance goes by its own name, not by that of its resource.
  GameObject* panel = run.h.Find("mPanelDead");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent()->name(), "Canvas");
  EXPECT_LT(run.h.Get("CameraGranny").transform().position().y, 0.5f) << "fell to the ground";
  EXPECT_EQ(run.h.Component<chapter1granny1>("CameraGranny").StateLook, 13);
}

TEST(BadEnd, TheGrandpaDropsTheViewAndTheWhistledDogsEndIt) {
  BadEnd run(1);
  GameObject& dog1 = run.h.Get("Dog1");
  GameObject& grandpa = run.h.Get("GrandPa1");
  run.h.Seconds(12.2f);
  EXPECT_EQ(chapter1grandpa1grandpa::Action, 1) << "walks off from 12 s";
  EXPECT_EQ(run.h.Count("sound", "resource", "sound/SoundDropMe"), 1);
  run.h.Seconds(2.0f);
  EXPECT_EQ(chapter1grandpa1grandpa::Action, 2) << "searches from 14 s";
  // The body is switched off but stays on the object, so it can still be fetched here.
  EXPECT_FALSE(run.h.Get("CameraGrandpa").GetComponent<Rigidbody>()->enabled()) << "the body goes at 13 s";
  EXPECT_EQ(VariblesGlobal::BadEndDog1, 0);
  // Measured at 14.2 s, before the whistle sends the dogs running, as the start for the distance
  // check at the end.
  const float before = Distance(dog1.transform().position(), grandpa.transform().position());
  run.h.Seconds(1.0f);
  EXPECT_EQ(VariblesGlobal::BadEndDog1, 1) << "the whistle at 15 s";
  const float whistle = FirstTime(run.h, "sound", "resource", "soundHuman/SoundSvist");
  EXPECT_GE(whistle, 15.0f);
  // Nine frames are 0.15 s, so even the latest whistle falls before the look at 15.2 s.
  EXPECT_LE(whistle, 15.0f + 9.0f / 60);
  run.h.Seconds(15.0f);
  EXPECT_EQ(chapter1grandpa1grandpa::Action, 3);
  // Timed from the whistle that was heard, not from the scene's start, so the frames lost before
  // it do not count. The tolerance is three frames.
  EXPECT_NEAR(FirstTime(run.h, "sound", "resource", "sound/soundDogAttack"), whistle + 5.0f, 0.05f);
  EXPECT_NEAR(FirstTime(run.h, "instantiate", "resource", "UI/PanelDeath"), whistle + 5.7f, 0.05f);
  EXPECT_EQ(run.h.Count("instantiate", "resource", "UI/PanelDeath"), 1) << "the view's own step 12 makes none";
  EXPECT_EQ(run.h.Component<chapter1dog2>("Dog2").Action, 4);
  // At least 4 units closer than before the whistle, which a dog standing still could not reach.
  EXPECT_LT(Distance(dog1.transform().position(), grandpa.transform().position()), before - 4.0f) << "ran on the navmesh";
  EXPECT_TRUE(dog1.GetComponent<NavMeshAgent>()->isOnNavMesh());
}

// The same endings at 2 Hz: every sound, panel, flag and step happens, each as often, in the same
// order per object.
TEST(BadEnd, TwoHertzFramesPlayTheSameMomentsAsSixtyHertz) {
  for (int ending : {0, 1}) {
    BadEnd fast(ending), slow(ending);
    fast.h.Seconds(32, 1.0f / 60);
    // 64 long frames against 1920 short ones over the same 32 s.
    slow.h.Seconds(32, 0.5f);
    const auto a = Trail(fast.h), b = Trail(slow.h);
    // Compared sorted, because events of different objects that share a long frame may be
    // journalled in another order than at 60 Hz.
    EXPECT_EQ(Sorted(a), Sorted(b)) << "ending " << ending;
    const char* panel = "instantiate UI/PanelDeath";
    // Sorting hides order, so the one that matters is checked here: the panel follows its cue. A
    // missing panel has position -1 and fails.
    EXPECT_GT(IndexOf(b, panel), IndexOf(b, ending == 0 ? "sequence CameraGranny 12" : "sound sound/soundDogAttack"));
  }
}

TEST(BadEnd, TheSameFramesGiveTheSameJournal) {
  BadEnd first(1), second(1);
  first.h.Seconds(24);
  second.h.Seconds(24);
  // Whole events are compared, times included, unlike the trails above.
  EXPECT_EQ(first.h.engine().journal().events(), second.h.engine().journal().events());
}

TEST(BadEnd, ALongFrameAdvancesTheScriptOneStepAndFiresEachCueOnce) {
  BadEnd run(0);
  auto& view = run.h.Component<chapter1granny1>("CameraGranny");
  for (int frame = 1; frame <= 20; ++frame) {
    // Five seconds could cover several short steps at once; the bound below shows that the time
    // left over is not spent on further steps in the same frame.
    run.h.Frame(5.0f);
    EXPECT_LE(view.StateLook, frame) << "frame " << frame;
  }
  EXPECT_EQ(view.StateLook, 13);
  for (auto sound : {"sound/kickSound", "soundHuman/SoundGrannyLaught2", "sound/deadman"})
    EXPECT_EQ(run.h.Count("sound", "resource", sound), 1) << sound;
  EXPECT_EQ(run.h.Count("instantiate", "resource", "UI/PanelDeath"), 1);
}

TEST(BadEnd, TheDeathPanelOffersTheMenuAfterFiveSecondsAndGoesToMain) {
  BadEnd run(0);
  // Just past 22.56 s, the latest the panel can come.
  run.h.Seconds(22.6f);
  ASSERT_NE(run.h.Find("mPanelDead"), nullptr);
  EXPECT_EQ(run.h.Find("MainMenu"), nullptr) << "hidden at first";
  EXPECT_EQ(run.h.Get("TextMainMenu").GetComponent<Text>()->text, "MAIN MENU");
  run.h.Seconds(4.8f);
  EXPECT_EQ(run.h.Find("MainMenu"), nullptr) << "4.8 s after the panel";
  // Now 27.7 s, which is over five seconds after even the latest panel.
  run.h.Seconds(0.3f);
  ASSERT_NE(run.h.Find("MainMenu"), nullptr);
  run.h.Run("click MainMenu");
  // The scene change is looked for one frame after the click. A scene "main" is there to load
  // because the run uses the ending assets.
  run.h.Frame();
  EXPECT_EQ(run.h.engine().activeSceneName(), "main");
}

TEST(BadEnd, AMissingLookTargetStopsTheViewWithOneLine) {
  Harness h;
  VariblesGlobal::BadEndNumber = 0;
  // The view is alone here, so its look target is missing from the start.
  h.Scene(R"([{"name": "View", "components": [{"type": "chapter1granny1"}]}])");
  // 30 s would reach the panel at 22.34 s if the script still ran, and sixty frames would show a
  // repeated message.
  h.Seconds(30, 0.5f);
  EXPECT_EQ(h.Events("log").size(), 1u);
  EXPECT_EQ(h.Count("log", "text", "chapter1granny1 on 'View' stopped: no object named 'LookCamera1'"), 1);
  EXPECT_EQ(h.Count("instantiate", "resource", "UI/PanelDeath"), 0);
}

TEST(BadEnd, ALookTargetRemovedMidScriptStopsTheViewWithOneLine) {
  BadEnd run(0);
  run.h.Seconds(5);
  // Removed at 5 s, after the script has begun but long before its first cue at 19.14 s. The
  // message differs from that for a target never found.
  run.h.engine().Destroy(&run.h.Get("LookCamera1"));
  run.h.Seconds(25, 0.5f);
  EXPECT_EQ(run.h.Count("log", "text", "chapter1granny1 on 'CameraGranny' stopped: 'LookCamera1' is gone"), 1);
  EXPECT_EQ(run.h.Events("log").size(), 1u);
  EXPECT_EQ(run.h.Count("sound", "resource", "sound/kickSound"), 0) << "the rest of the script is skipped";
}

}  // namespace
}  // namespace cw::test
