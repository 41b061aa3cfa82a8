#pragma once
// What game code may use of physics: colliders, rigid bodies, the character capsule, queries and the events they deliver.

#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
