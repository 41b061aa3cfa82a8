// The catch view through the real frames: each pursuer's catch camera, kicked by its real catch, is
// on screen, tips over sideways and lies still on the floor near where the player stood, until the
// respawn gives the player his own view back.

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "enemies/pursuer.h"
#include "enemies/pursuer_scene.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw::test {
namespace {

using G = VariblesGlobal;

struct CatchCase {
  const char* what;
  const char* pursuer;
  const char* camera;
  float speedKick;
  std::function<void(HouseScene&)> build;
};

void PrintTo(const CatchCase& c, std::ostream* os) { *os << c.what; }

void AddGranny(HouseScene& s) { s.objects.push_back(Granny(At(0, 0, 0), 0)); }

void AddGrandpa(HouseScene& s) {
  s.objects.push_back(Marker("PosGrandPA", At(0, 0, 0)));
  s.objects.push_back(PursuerAt("enemies/GrandPA", "HumanPa", At(0, 0, 0), 0, Json{{"interstitialAds", "Ads"}}));
}

void AddDog(HouseScene& s) {
  s.objects.push_back(Json{{"name", "GrandPA"}, {"position", At(5, 0, 5)}});
  for (int i = 0; i < 4; ++i) s.objects.push_back(Marker("DogPos" + std::to_string(i), At(i * 3.0f - 20, 0, -20)));
  s.objects.push_back(Marker("doorKeyDark", At(20, 0, 0)));
  s.objects.push_back(PursuerAt("enemies/DogPA", "DogGrandpa", At(0, 0, 0), 0));
}

// The kicks of easy, classic and hard (the play-scene start sets them); the dog kicks with its own.
const CatchCase kCatches[] = {
    {"granny_easy", "GrandMA", "CameraGrandMA", 250, AddGranny},
    {"granny_classic", "GrandMA", "CameraGrandMA", 350, AddGranny},
    {"granny_hard", "GrandMA", "CameraGrandMA", 750, AddGranny},
    {"grandpa_hard", "GrandPA", "CameraGrandPA", 750, AddGrandpa},
    {"dog", "DogPA", "CameraDogPA", 350, AddDog},
};

class CatchView : public ::testing::TestWithParam<CatchCase> {};

// The angle between the eye's up and the world's.
float Roll(const Transform& eye) {
  return glm::degrees(std::acos(std::clamp(glm::dot(eye.up(), Vec3(0, 1, 0)), -1.0f, 1.0f)));
}

TEST_P(CatchView, TipsOverSidewaysAndComesToRestWithinAMetre) {
  const CatchCase& c = GetParam();
  Harness h;
  G::GameMode = 1;
  G::SpeedKick = c.speedKick;
  HouseScene scene;
  scene.player = At(0, 1, 1.6f);
  c.build(scene);
  h.Scene(scene.Text());
  auto& pursuer = *h.Get(c.pursuer).GetComponent<Pursuer>();
  h.Frame();
  ASSERT_EQ(pursuer.State, 3) << "caught at once";

  // The view is the catch camera's own Camera, on the body or under it.
  GameObject& body = h.Get(c.camera);
  Camera* camera = body.GetComponent<Camera>();
  for (GameObject* child : body.children())
    if (!camera) camera = child->GetComponent<Camera>();
  ASSERT_NE(camera, nullptr);
  const Transform& eye = camera->transform();

  Vec3 upright = eye.position();
  for (int i = 0; i < 600 && pursuer.State == 3; ++i) {
    upright = eye.position();
    h.Frame();
  }
  ASSERT_EQ(pursuer.State, 4) << "kicked";
  EXPECT_EQ(Camera::Showing(h.engine()), camera) << "the catch view is on screen";
  EXPECT_NEAR(Roll(eye), 45, 1) << "the blow tilts the view";
  const Vec3 right = eye.right();

  // Until the respawn, about four seconds: where it lay in its last half second.
  std::vector<Vec3> path;
  float roll = 0;
  while (path.size() < 600) {
    h.Frame();
    if (pursuer.State != 4) break;  // the respawn put it back
    path.push_back(eye.position());
    roll = Roll(eye);
  }
  ASSERT_GT(path.size(), 200u);
  EXPECT_EQ(Camera::Showing(h.engine()), Camera::Main(h.engine())) << "the player's own view after the respawn";
  const Vec3 rest = path.back();
  const Vec3 along = rest - upright;
  EXPECT_GT(roll, 70) << "it lies on its side";
  EXPECT_LT(roll, 110) << "on its side, not on its back";
  EXPECT_GT(glm::dot(along, right), 0.2f) << "toward its right, the way the kick pushes";
  EXPECT_LT(glm::length(Vec3(along.x, 0, along.z)), 1.0f) << "it falls where it stood";
  EXPECT_LT(rest.y, 0.4f) << "it lies on the floor";
  const Vec3 halfSecondBefore = path[path.size() - 32];
  EXPECT_LT(Distance(rest, halfSecondBefore), 0.01f) << "and lies still";
}

INSTANTIATE_TEST_SUITE_P(Pursuers, CatchView, ::testing::ValuesIn(kCatches),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cw::test
