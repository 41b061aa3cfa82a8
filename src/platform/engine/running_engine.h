#pragma once
// The sanctioned door to the frame's own calls, for what drives frames from outside the engine:
// the headless driver (and through it the window and the CLI), the tests and the benchmarks. Game
// code sees only the top-level headers and cannot include this one (the game.layers test).

#include "platform/engine/engine.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/physics_world.h"

namespace cw {

class RunningEngine final : public Engine {
 public:
  using Engine::Engine;
  using Engine::Frame;
  using Engine::LoadSceneFileNow;
  using Engine::LoadSceneNow;
};

// The worlds' own steps, for benchmarks that run a world without a frame around it.
struct WorldFrame {
  static void Reset(PhysicsWorld& world) { world.Reset(); }
  static void Step(PhysicsWorld& world, float fixedDt) { world.Step(fixedDt); }
  static void DeliverEvents(PhysicsWorld& world) { world.DeliverEvents(); }
  static void Reset(NavigationWorld& world) { world.Reset(); }
  static void Build(NavigationWorld& world, Scene& scene, const std::string& source = "") { world.Build(scene, source); }
  static void Advance(NavigationWorld& world, float dt) { world.Advance(dt); }
};

}  // namespace cw
