// The gallery's models and the bad ends' casts are drawn where the scene's view looks: each has a
// renderer and a shape, stands inside the main camera's picture and is the first thing its sight
// line meets.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/physics.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

struct ViewCase {
  const char* what;
  const char* scene;
  int badEnd;
  std::vector<std::string> script;  // steps before the look, "SECONDS VERB ARGS"
  float at;                         // seconds into the scene
  std::vector<std::string> shown;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.what; }

const ViewCase kViews[] = {
    {"gallery_granny", "infocharacter", 0, {}, 1, {"GrandMA"}},
    {"gallery_grandpa", "infocharacter", 0, {"1 click BtnPa"}, 2, {"GrandPA"}},
    {"gallery_dog", "infocharacter", 0, {"1 click BtnDog"}, 2, {"DogGrandPa"}},
    {"granny_bad_end", "badend", 0, {}, 19, {"Granny1"}},
    {"grandpa_bad_end", "badend", 1, {}, 7, {"GrandPa1"}},
    {"grandpa_bad_end_dogs", "badend", 1, {}, 18.5f, {"Dog1", "Dog3"}},
};

class FiguresInView : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FiguresInView, EachIsDrawnInsideThePictureWithNothingInFront) {
  const ViewCase& c = GetParam();
  Harness h;
  VariblesGlobal::BadEndNumber = c.badEnd;
  h.SceneNamed(c.scene);
  for (const std::string& step : c.script) {
    const float when = std::stof(step);
    h.Seconds(when - h.engine().time());
    h.Run(step.substr(step.find(' ') + 1));
  }
  h.Seconds(c.at - h.engine().time());

  Camera* camera = Camera::Main(h.engine());
  ASSERT_NE(camera, nullptr);
  const Transform& eye = camera->transform();
  const float halfHeight = std::tan(glm::radians(camera->fieldOfView) / 2);
  const float halfWidth = halfHeight * 16 / 9;  // the window's 1280 x 720
  for (const std::string& name : c.shown) {
    GameObject* o = h.Find(name);
    ASSERT_NE(o, nullptr) << name << " is shown";
    const auto* renderer = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->enabled()) << name << " has a renderer";
    const auto* shape = o->GetComponent<Collider>();
    ASSERT_NE(shape, nullptr) << name << " has a shape to draw";
    // Its middle, half a figure above its feet.
    const Vec3 middle = o->transform().TransformPoint(shape->center);
    const Vec3 to = middle - eye.position();
    const float ahead = glm::dot(to, eye.forward());
    ASSERT_GT(ahead, 0.5f) << name << " is in front of the view";
    EXPECT_LT(std::abs(glm::dot(to, eye.right())) / ahead, halfWidth) << name << " is inside the picture's width";
    EXPECT_LT(std::abs(glm::dot(to, eye.up())) / ahead, halfHeight) << name << " is inside the picture's height";
    RaycastHit hit;
    const float distance = glm::length(to);
    ASSERT_TRUE(h.engine().physics().Raycast(eye.position(), to / distance, distance + 1, hit, kAllLayers, &camera->gameObject()))
        << name;
    EXPECT_EQ(&hit.collider->gameObject(), o) << name << " is the first thing the sight line meets";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FiguresInView, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace cw::test
