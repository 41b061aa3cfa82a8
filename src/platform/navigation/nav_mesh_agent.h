#pragma once
// An agent steered over the navmesh by the navigation world's crowd. Each frame after Update the
// crowd moves it and it writes its world position into its object and turns the object (yaw only,
// at most angularSpeed) toward where it walks. Scene keys (docs/scenes.md, Navigation):
//   speed 3.5 (m/s), acceleration 8 (m/s^2), angularSpeed 120 (deg/s), stoppingDistance 0 (m),
//   radius 0.5 (m), height 2 (m), autoBraking true
// Field changes at run time take effect in the next navigation advance.

#include "platform/core/component.h"

namespace cw {

// The crowd's neighbour and path-optimisation queries reach a dozen radii: a radius beyond these
// would make one frame scan millions of grid cells. Values set at run time are held to them too.
inline constexpr float kMaxAgentRadius = 10;
inline constexpr float kMaxAgentHeight = 20;

class NavigationWorld;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;
  float acceleration = 8;
  float angularSpeed = 120;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  // Detour always slows down within two radii of the end of a path; this is kept for the data.
  bool autoBraking = true;

  // Snaps `target` to the nearest point on the mesh and walks there; resumes a stopped agent.
  // False (and nothing changes) when the agent is not on a mesh or nothing walkable is near.
  bool SetDestination(Vec3 target);
  // The snapped point last set (kept after ResetPath).
  Vec3 destination() const { return destination_; }
  bool isStopped() const { return stopped_; }
  // Stopping brakes (at `acceleration`) and keeps the path; un-stopping walks it again.
  void SetStopped(bool stopped);
  // Forgets the path and brakes.
  void ResetPath();
  // Moves the agent at once to the nearest mesh point, dropping its path. False when off any mesh.
  bool Warp(Vec3 position);
  // Metres along the path from the agent to its end; 0 without a path.
  float remainingDistance() const;
  Vec3 velocity() const;
  bool hasPath() const { return hasPath_; }
  // Paths are planned before the call returns as far as callers can tell.
  bool pathPending() const { return false; }
  // In the crowd and standing on a polygon.
  bool isOnNavMesh() const;

  ~NavMeshAgent() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavigationWorld* world_ = nullptr;  // set while registered
  int crowdIndex_ = -1;               // -1: not in a crowd (no mesh yet)
  Vec3 destination_{0};
  bool hasPath_ = false;
  bool stopped_ = false;
  bool arrived_ = false;  // braked within stoppingDistance; the path is kept
  float closest_ = 0;     // least remaining distance so far on this path (m)
  float stalledFor_ = 0;  // seconds without progress
  // The measured rest of the path past the crowd's last known corner (see RemainingDistance).
  mutable bool tailKnown_ = false;
  mutable Vec3 tailFrom_{0}, tailTo_{0};
  mutable float tailLength_ = 0;
  // What the crowd was last given, to notice field changes.
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

}  // namespace cw
