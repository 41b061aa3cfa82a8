#pragma once
// What physics hands to the game: ray hits, collisions and controller hits.

#include <string>

#include "platform/core/math.h"

namespace cw {

class Collider;
class GameObject;
class CharacterController;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  std::string tag;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // its object
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 relativeVelocity{0};
};

struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  Vec3 moveDirection{0};
  float moveLength = 0;
};

// Bits of CharacterController::Move's result.
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

// Layer masks for queries; every collider has a layer 0..31.
inline constexpr unsigned kAllLayers = 0xFFFFFFFFu;
// Colliders on this layer are left out of the default query mask: the player's capsule sits there
// so that a pursuer's sight ray meets the small "PlayerHead" collider inside it instead.
inline constexpr int kIgnoreRaycastLayer = 2;
// Whether a query meets the bodies of objects steered by navigation (the pursuers): one pursuer's
// sight passes through the others, and its ray leaves them out before any shape test.
enum class AgentBodies { kMeet, kPass };

inline constexpr unsigned kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

}  // namespace cw
