// The world as drawn: which colliders become shapes, where, in which colour, and the texts.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "render/thing_looks.h"
#include "render/world_view.h"
#include "state/varibles_global_text.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr const char* kRoom = R"([
  {"name": "Eye", "tag": "MainCamera", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [10, 0.2, 10], "navigation": true}]},
  {"name": "Ball", "position": [0, 1, 4], "scale": [2, 1, 1], "components": [{"type": "SphereCollider", "radius": 0.5}]},
  {"name": "Pole", "position": [2, 1, 4], "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 2}]},
  {"name": "Lamp", "position": [-2, 2, 4], "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
  {"name": "LampOff", "position": [-3, 2, 4], "components": [{"type": "MeshRenderer", "enabled": false}, {"type": "BoxCollider"}]},
  {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"name": "Gone", "active": false, "components": [{"type": "BoxCollider"}]},
  {"name": "Shell", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Ramp", "position": [0, 0, 6], "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]}]},
  {"name": "Sign", "position": [0, 1.5, 3], "components": [{"type": "TextMesh", "text": "1234"}]},
  {"name": "BehindWall", "position": [0, 1.5, 9], "components": [{"type": "TextMesh", "text": "5678"}]},
  {"name": "Wall", "position": [0, 1.5, 7], "components": [{"type": "BoxCollider", "size": [10, 3, 0.2]}]}
])";

std::vector<const WorldShape*> ShapesOf(const WorldView& v, const std::string& name) {
  std::vector<const WorldShape*> out;
  for (const auto& s : v.shapes)
    if (s.object->name() == name) out.push_back(&s);
  return out;
}

TEST(WorldView, ShapesFromEveryActiveColliderAndNothingElse) {
  Harness h;
  h.Scene(kRoom);
  h.Frame();
  const WorldView v = CollectWorld(h.engine(), {1280, 720});
  ASSERT_TRUE(v.hasCamera);
  EXPECT_EQ(ShapesOf(v, "Floor").size(), 1u);
  // The sphere takes the largest axis of the scale, as the physics shape does.
  ASSERT_EQ(ShapesOf(v, "Ball").size(), 1u);
  EXPECT_NEAR(ShapesOf(v, "Ball")[0]->model[0][0], 1.0f, 1e-5f);
  EXPECT_EQ(ShapesOf(v, "Pole").size(), 3u);  // a cylinder and its two ends
  ASSERT_EQ(ShapesOf(v, "Lamp").size(), 1u);  // a renderer without a collider is a unit cube
  EXPECT_EQ(ShapesOf(v, "Lamp")[0]->color, (Color{1, 0, 0, 1}));
  ASSERT_EQ(ShapesOf(v, "Ramp").size(), 1u);
  EXPECT_EQ(ShapesOf(v, "Ramp")[0]->kind, ShapeKind::kMesh);
  for (const char* hidden : {"LampOff", "Zone", "Gone", "Shell"}) EXPECT_TRUE(ShapesOf(v, hidden).empty()) << hidden;
  // Triggers show when asked for, see-through.
  const WorldView debug = CollectWorld(h.engine(), {1280, 720}, {.triggers = true});
  ASSERT_EQ(ShapesOf(debug, "Zone").size(), 1u);
  EXPECT_LT(ShapesOf(debug, "Zone")[0]->color.a, 1.0f);
}

TEST(WorldView, TextsInViewUnlessSomethingIsInTheWay) {
  Harness h;
  h.Scene(kRoom);
  h.Frame();
  const WorldView v = CollectWorld(h.engine(), {1280, 720});
  ASSERT_EQ(v.labels.size(), 1u);
  EXPECT_EQ(v.labels[0].text, "1234");
  EXPECT_NEAR(v.labels[0].screen.x, 640, 0.5f);  // straight ahead, mid-screen
  EXPECT_NEAR(v.labels[0].screen.y, 360, 0.5f);
  EXPECT_GT(v.labels[0].pixels, 10);
}

TEST(WorldView, TheEyeLooksAlongPlusZAndZeroViewportsDrawNothing) {
  Harness h;
  h.Scene(kRoom);
  h.Frame();
  const WorldView v = CollectWorld(h.engine(), {1280, 720});
  const auto project = [&](Vec3 p) {
    const glm::vec4 c = v.projection * v.view * glm::vec4(p, 1);
    return Vec3(c) / c.w;
  };
  EXPECT_GT(project({1, 1.5f, 5}).x, 0);   // +X is to the right
  EXPECT_GT(project({0, 2.5f, 5}).y, 0);   // +Y is up
  EXPECT_LT(project({0, 1.5f, 5}).z, 1);   // in front, inside the depth range
  const WorldView none = CollectWorld(h.engine(), {0, 0});
  EXPECT_FALSE(none.hasCamera);
  EXPECT_TRUE(none.shapes.empty());
}

TEST(WorldView, NameColoursAreStableAndTellBuildingsFromThings) {
  EXPECT_EQ(NameColor("gm_KeyRed", false), NameColor("gm_KeyRed", false));
  EXPECT_NE(NameColor("gm_KeyRed", false), NameColor("gm_KeyGreen", false));
  const Color wall = NameColor("WallNorth", true);
  EXPECT_LT(std::abs(wall.r - wall.g) + std::abs(wall.g - wall.b), 0.2f);  // greyish
}

// A hall with the things the looks table knows: a pursuer, a hammer, a door and a breakable wall.
constexpr const char* kHall = R"([
  {"name": "FPSController", "position": [0, 1, 0], "children": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 0.5, 0], "rotation": [20, 0, 0], "components": [{"type": "Camera", "fieldOfView": 60}]}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [20, 0.2, 20], "navigation": true}]},
  {"name": "Hammer", "position": [0, 0.08, 2], "components": [{"type": "BoxCollider", "size": [0.3, 0.15, 0.3]}, {"type": "Molotok"}]},
  {"name": "Door", "position": [-2, 0, 6], "components": [{"type": "BoxCollider", "size": [1.4, 2.1, 0.08], "center": [0.7, 1.05, 0]},
                                                       {"type": "Door", "Lock": false, "Angle": 90}]},
  {"name": "Weak", "position": [2, 1.1, 6], "components": [{"type": "BoxCollider", "size": [1.4, 2.2, 0.2]}, {"type": "WallBreak"}]},
  {"name": "Plain", "position": [4, 1.1, 6], "components": [{"type": "BoxCollider", "size": [1.4, 2.2, 0.2]}]}
])";

TEST(WorldView, ThingsTakeTheLookOfTheirKind) {
  Harness h;
  h.Scene(kHall);
  h.Frame();
  VariblesGlobalText::Fill("English");
  WorldView v = CollectWorld(h.engine(), {1280, 720});
  // The hammer is its handle and head, not its tap box; its name shows while it is within reach.
  const auto hammer = ShapesOf(v, "Hammer");
  ASSERT_EQ(hammer.size(), FindThingLook("Molotok")->parts.size());
  EXPECT_LT(hammer[0]->model[3][1], 0.1f);  // on the floor
  ASSERT_EQ(v.labels.size(), 1u);
  EXPECT_EQ(v.labels[0].text, "Hammer");
  EXPECT_TRUE(v.labels[0].backed);
  // The door has its frame and handles beside its leaf; the weak wall its crack; a plain wall neither.
  EXPECT_EQ(ShapesOf(v, "Door").size(), 1u + 4 + 2);
  EXPECT_GT(ShapesOf(v, "Weak").size(), 4u);
  EXPECT_EQ(ShapesOf(v, "Plain").size(), 1u);

  // A step back beyond the pick-up's reach and the name goes; the hammer stays.
  h.engine().Find("FPSController")->transform().SetPosition({0, 1, 2 - kItemNameReach - 0.2f});
  v = CollectWorld(h.engine(), {1280, 720});
  EXPECT_TRUE(v.labels.empty());
  EXPECT_EQ(ShapesOf(v, "Hammer").size(), hammer.size());
}

// Every collectible the looks table draws has a name in every language, and every look is of a
// component the game registers (a renamed type would silently fall back to its colliders).
TEST(WorldView, EveryLookIsOfARealTypeAndEveryItemIsNamedInEveryLanguage) {
  Harness h;
  for (const ThingLook& look : ThingLooks())
    EXPECT_NE(h.engine().registry().Find(look.type), nullptr) << look.type;
  for (const char* language : {"English", "German", "Japanese", "Russian", "Spanish", "Turkish"}) {
    VariblesGlobalText::Fill(language);
    for (const ThingLook& look : ThingLooks())
      if (look.role == ThingLook::Role::kItem) EXPECT_NE(VariblesGlobalText::ItemName(look.type), "") << language << " " << look.type;
  }
  VariblesGlobalText::Fill("Japanese");
  EXPECT_EQ(VariblesGlobalText::ItemName("Molotok"), "ハンマー");
  VariblesGlobalText::Fill("English");
}

// The figures of the pursuers, by kind: several parts in several colours with glowing eyes; the
// dog stands lower than either human.
TEST(WorldView, PursuersAreFiguresByKind) {
  float tops[3] = {};
  int i = 0;
  for (const char* kind : {"HumanMa", "HumanPa", "DogGrandpa"}) {
    const ThingLook* look = FindThingLook(kind);
    ASSERT_NE(look, nullptr) << kind;
    EXPECT_EQ(look->role, ThingLook::Role::kFigure);
    std::set<std::tuple<float, float, float>> colours;
    int eyes = 0;
    for (const LookPart& p : look->parts) {
      colours.insert({p.color.r, p.color.g, p.color.b});
      eyes += p.glow;
      tops[i] = std::max(tops[i], p.at.y + (p.kind == ShapeKind::kSphere ? p.size.y : p.size.y / 2));
    }
    EXPECT_GE(colours.size(), 4u) << kind;
    EXPECT_EQ(eyes, 2) << kind;
    ++i;
  }
  EXPECT_GT(tops[0], 1.5f);
  EXPECT_GT(tops[1], tops[0]);  // the grandpa is the taller
  EXPECT_LT(tops[2], 1.1f);     // the dog is low
}

}  // namespace
}  // namespace cw::test
