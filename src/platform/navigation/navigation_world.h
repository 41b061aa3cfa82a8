#pragma once
// Navigation on Recast/Detour. Placeholder surface the frame calls.

namespace cw {

class Engine;
class Scene;

class NavigationWorld {
 public:
  explicit NavigationWorld(Engine& engine);
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Drops the mesh and the crowd of the previous scene.
  void Reset();
  // Builds the navmesh from the loaded scene's navigation geometry.
  void Build(Scene& scene);
  // Advances the agents and writes their positions (after Update).
  void Advance(float dt);

 private:
  Engine& engine_;
};

}  // namespace cw
