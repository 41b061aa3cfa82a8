#include "platform/navigation/navigation_world.h"

namespace cw {

NavigationWorld::NavigationWorld(Engine& engine) : engine_(engine) {}
NavigationWorld::~NavigationWorld() = default;
void NavigationWorld::Reset() {}
void NavigationWorld::Build(Scene&) {}
void NavigationWorld::Advance(float) {}

}  // namespace cw

namespace cw {
class Registry;
void RegisterNavigationComponents(Registry&) {}
}  // namespace cw
