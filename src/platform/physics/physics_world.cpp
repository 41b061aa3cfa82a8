#include "platform/physics/physics_world.h"

namespace cw {

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Reset() {}
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DeliverEvents() {}

}  // namespace cw

namespace cw {
class Registry;
void RegisterPhysicsComponents(Registry&) {}
}  // namespace cw
