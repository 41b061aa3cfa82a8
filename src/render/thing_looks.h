#pragma once
// What the things of the world look like, by the game component that makes them what they are:
// the pursuers as figures (body, head, colour per kind, glowing eyes), the collectibles as their
// kind's shape and colour with the name the player reads within reach, and the marks that tell a
// door or a breakable from a wall. No picture files: every look is a few unit boxes, balls and
// cylinders the renderer already has. One table for the whole game; a model the gallery or an
// ending shows is drawn by the kind of its component, never by its object's name.

#include <span>
#include <string>
#include <string_view>

#include "items/tap_gesture.h"
#include "platform/engine.h"
#include "render/world_view.h"

namespace cw {

struct LookPart {
  ShapeKind kind = ShapeKind::kBox;  // kBox, kSphere or kCylinder
  Vec3 at{0};      // metres in the object's frame (+Z forward, +Y up); figures from the feet,
                   // items from the bottom of their collider
  Vec3 size{1};    // box: edges; sphere: radii; cylinder: radius, height, radius
  Vec3 turn{0};    // degrees about X, Y, Z
  Color color{1, 1, 1, 1};
  bool glow = false;  // lit by nothing, seen in the dark (eyes)
};

struct ThingLook {
  enum class Role {
    kFigure,     // a pursuer or a model of one: drawn instead of its colliders
    kItem,       // a collectible: drawn instead of its colliders, named within reach
    kDoor,       // its box gets a frame and a handle
    kBreakable,  // its box gets a crack
  };
  std::string_view type;  // the component type that gives the look
  Role role = Role::kFigure;
  std::span<const LookPart> parts;
};

// The look of an object, by the first of its components the table knows; nullptr for none.
const ThingLook* FindThingLook(const GameObject& object);
const ThingLook* FindThingLook(std::string_view componentType);
std::span<const ThingLook> ThingLooks();

// The collectibles' names are read within the pick-up's own reach of the player.
inline constexpr float kItemNameReach = TapRules{}.reach;

}  // namespace cw
