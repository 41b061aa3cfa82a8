#pragma once
// The game's way of putting a UI template on screen: create one instance of the resource, give it
// its name, and attach it under the scene object "Canvas" keeping its local layout. Hint boxes,
// mode marks, icons and panels all go up this way.

#include <string>

namespace cw {

class Engine;
class GameObject;

// nullptr when there is no such resource. Without a "Canvas" the instance stays at the root.
GameObject* CreateOnCanvas(Engine& engine, const std::string& resource, const std::string& name);

}  // namespace cw
