#pragma once
// The world as the main camera sees it, as plain data for a drawing back end: every active
// collider's shape with its world matrix and colour, the texts in the world, the camera and the
// scene's lights. No drawing library here; the window's renderer draws the list, tests read it.

#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine.h"
#include "platform/physics.h"

namespace cw {

enum class ShapeKind { kBox, kSphere, kCylinder, kMesh };

struct WorldShape {
  ShapeKind kind = ShapeKind::kBox;
  glm::mat4 model{1};  // unit shape (cube of side 1, sphere and cylinder of radius 1 and height 1) to world
  Color color;
  bool outlined = false;                 // boxes get dark edges so rooms read as rooms
  const MeshCollider* mesh = nullptr;    // kMesh: its local vertices, drawn with `model`
  const GameObject* object = nullptr;
  int part = 0;          // which of the object's shapes: with `object`, the shape's identity from frame to frame
  bool emissive = false; // a lamp's own body glows in its light's colour
};

struct WorldLight {
  bool directional = false;
  Vec3 position{0};
  Vec3 direction{0, -1, 0};  // directional: where the light travels, normalised
  Vec3 color{1};             // times the intensity
  float range = 10;
};

struct WorldLabel {
  std::string text;
  Color color;
  Vec2 screen{0, 0};  // pixels, origin bottom-left
  float pixels = 0;   // line height on screen
  bool backed = false;                 // on a dark plate, readable over any scene (an item's name)
  const GameObject* object = nullptr;  // what it names
};

// A collectible in the world, whether or not its name shows.
struct WorldItem {
  const GameObject* object = nullptr;
  std::string_view type;  // the component that takes it
  Vec3 anchor{0};         // where its name goes, just above it
};

struct WorldView {
  bool hasCamera = false;
  Vec3 eye{0};
  glm::mat4 view{1};        // world to a right-handed eye space looking down -Z
  glm::mat4 projection{1};  // OpenGL clip space
  std::int64_t scene = 0;   // the engine's scene count: a new number is a new scene
  std::vector<WorldLight> lights;  // every enabled Light of the scene
  std::vector<WorldShape> shapes;
  std::vector<WorldLabel> labels;  // the texts in the world, then the names of the items within reach
  std::vector<WorldItem> items;
};

struct WorldOptions {
  bool triggers = false;  // trigger volumes are invisible unless asked for
};

// A zero-sized viewport gives a view with no shapes and no labels.
WorldView CollectWorld(Engine& engine, Vec2 viewport, const WorldOptions& options = {});

// A stable colour from a name: light greys and beiges for the building, clear colours for the rest.
Color NameColor(std::string_view name, bool building);

}  // namespace cw
