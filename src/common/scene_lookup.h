#pragma once
// Finding the scene objects a step needs. A missing one stops that step (the game tells the player
// nothing), with one journal line naming the object and who looked for it.

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace cw {

// The active object of that name, or nullptr after a "log" line "<who>: no scene object '<name>'".
GameObject* FindOrLog(Component& who, std::string_view name);

// Creates the template at a place; nullptr after a "log" line naming it when there is none.
GameObject* InstantiateOrLog(Component& who, const std::string& resource, Vec3 position, Quat rotation);

// Switches the mesh renderer of the object on or off; logs when it has none.
void SetRendererEnabled(Component& who, GameObject* object, bool enabled);

// Hides the object's own mesh, if it has one (invisible trigger volumes).
void HideOwnMesh(Component& who);

// True when the collider's object, or the body it belongs to, bears the tag.
bool BearsTag(const Collider& collider, std::string_view tag);

}  // namespace cw
