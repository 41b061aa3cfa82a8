// The pursuit yard (tests/fixtures/enemies/pursuit.json) played by its scripts, as
// `creakwood run --scene-file ... --script ...` plays them: a catch in view, none behind the screen
// or in the cabinet, a stun from a real bullet, and the energy drink ended by a catch. Each script's
// own `expect` lines must hold; the checks here add what the script verbs cannot see.

#include "headless/script.h"
#include "enemies/human_ma.h"
#include "enemies/pursuer_scene.h"
#include "platform/ui.h"
#include "support/harness.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

struct Walk {
  Harness h;
  explicit Walk(const std::string& script, std::uint64_t seed = 1) : h(Options(seed)) {
    h.SceneFile(FixturePath("enemies/pursuit.json"));
    h.driver().SetScript(ReadScriptFile(FixturePath("enemies/" + script)));
  }
  static RunOptions Options(std::uint64_t seed) {
    RunOptions o;
    o.seed = seed;
    return o;
  }
  void Play(float seconds) { EXPECT_NO_THROW(h.Seconds(seconds)); }
  HumanMa& granny() { return h.Component<HumanMa>("GrandMA"); }
  float GrannyToPlayer() {
    return Distance(h.Get("GrandMA").transform().position(), h.Get("FPSController").transform().position());
  }
};

TEST(PursuitYard, StepsIntoViewAndIsCaughtOnce) {
  Walk w("catch.txt");
  w.Play(30.1f);
  EXPECT_EQ(AdvertRequests(w.h), 2);
  EXPECT_EQ(w.h.Component<Text>("IcoSkullText").text, "1");
}

TEST(PursuitYard, BehindTheScreenSheNeverSeesHim) {
  Walk w("wall.txt");
  w.Play(20.1f);
  EXPECT_EQ(AdvertRequests(w.h), 0);
}

TEST(PursuitYard, HiddenHeIsNotFoundEvenWithHerBesideHim) {
  Walk w("hide.txt", 4);
  w.Play(25.1f);
  EXPECT_LT(w.GrannyToPlayer(), 2.5f) << "the cabinet's noise brought her";
  EXPECT_NE(w.granny().State, 3);
}

TEST(PursuitYard, ARealBulletStunsHerBeforeTheCatch) {
  Walk w("shoot.txt");
  w.Play(20.1f);
  EXPECT_EQ(w.granny().State, 2);
  EXPECT_GT(w.granny().TimerDie, 100);
  EXPECT_GT(w.h.Count("anim", "param", "die"), 0);
}

TEST(PursuitYard, TheCatchEndsTheDrinkAndLeavesTheOtherCan) {
  Walk w("drink.txt");
  w.Play(20.1f);
  EXPECT_NE(w.h.Find("IcoBankaEnergy"), nullptr);
  EXPECT_EQ(w.h.Component<Text>("TextBankaEnergy").text, "1");
}

}  // namespace
}  // namespace cw::test
