#pragma once
// Navigation on Recast/Detour: one single-tile navmesh per scene, built once the scene is loaded
// and awake from the colliders marked `navigation: true`, and one dtCrowd that steers every
// NavMeshAgent. Without navigation geometry there is no mesh: queries fail and agents stay put.
// A scene file may have its mesh baked beside it (SCENE.nav, `creakwood bake-nav`): it is used
// when it was baked from the same settings and geometry, and the mesh is built otherwise.
// Deterministic: single-threaded, agents join the crowd in creation order.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace cw {

class Services;
class Scene;
class NavMeshAgent;
struct NavigationSettings;

class NavigationWorld {
 public:
  explicit NavigationWorld(Services& services);
  ~NavigationWorld();
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  bool hasMesh() const;
  const NavigationSettings& settings() const;
  // Where the last scene's mesh came from, for a log line: "baked mesh assets/scenes/game2.nav", or
  // "built" and why no bake was used. Empty when the scene has no navigation geometry.
  const std::string& meshSource() const { return source_; }

  // What `creakwood bake-nav` writes for a loaded scene (before its first frame): the baked file's
  // bytes, or empty when the scene has no navigation geometry. Throws LoadError when the mesh
  // cannot be built. `source` names the scene in messages.
  static std::vector<unsigned char> Bake(Scene& scene, const std::string& source);

  // Straight-path corners from `from` to `to`, both snapped to the mesh, start and end included.
  // Returns whether `to` was reached; when not, the corners lead to the nearest reachable point
  // (empty when either end is nowhere near the mesh).
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  // The nearest point on the mesh within maxDistance (metres) of `p`.
  bool SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh);

 private:
  friend class NavMeshAgent;
  friend class Engine;
  friend struct WorldFrame;
  // The frame's (Engine, WorldFrame): drops the mesh and the crowd of the previous scene.
  void Reset();
  // Builds the navmesh from the loaded scene's navigation geometry and settings.navigation (or
  // takes it from `bakeFile` when that matches them), then lets the agents already enabled join.
  // Throws LoadError on bad settings.
  // `source` (the scene file) heads the message of a LoadError; empty: the scene's name.
  void Build(Scene& scene, const std::string& source = "", const std::filesystem::path& bakeFile = {});
  // Advances the agents and writes their positions and headings (after Update). dt in seconds.
  void Advance(float dt);

  struct Impl;

  // Called by NavMeshAgent; the agent's crowd slot lives in the agent.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, Vec3 target);
  void HaltAgent(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, Vec3 position);
  float RemainingDistance(const NavMeshAgent& agent) const;
  Vec3 AgentVelocity(const NavMeshAgent& agent) const;
  bool AgentOnMesh(const NavMeshAgent& agent) const;

  void JoinCrowd(NavMeshAgent& agent);
  void LeaveCrowd(NavMeshAgent& agent);
  void SyncParams(NavMeshAgent& agent);
  void CheckArrival(NavMeshAgent& agent, float dt);
  void Face(NavMeshAgent& agent, Vec3 velocity, float dt);

  Services& services_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they registered
  std::string source_;
};

}  // namespace cw
