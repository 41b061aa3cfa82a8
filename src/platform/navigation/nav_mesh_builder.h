#pragma once
// The Recast pipeline: world triangles in, one single-tile Detour navmesh out. Internal to the
// navigation folder; the rest of the engine sees NavigationWorld only.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

class dtNavMesh;

namespace cw {

// The scene file's settings.navigation, in metres and degrees. Cell sizes trade build time for detail.
struct NavigationSettings {
  float agentRadius = 0.4f;    // walls are eroded by this much [>= 0]
  float agentHeight = 1.8f;    // headroom an area needs [> 0]
  float agentMaxClimb = 0.4f;  // step height still walkable [>= 0]
  float agentMaxSlope = 45;    // steepest walkable slope [0, 90)
  float cellSize = 0.1f;       // voxel width and depth [> 0]
  float cellHeight = 0.1f;     // voxel height [> 0]
  int maxAgents = 64;          // crowd slots [1, 1024]; the crowd's per-frame walk covers them all
  int avoidance = 2;           // obstacle-avoidance quality: 0 low, 1 medium, 2 good, 3 high
};

// "low", "medium", "good", "high", in NavigationSettings::avoidance order.
inline constexpr const char* kAvoidanceNames[] = {"low", "medium", "good", "high"};

// Scene geometry farther than this from the origin on any axis is a mistake (an object moved far away).
inline constexpr float kMaxWorldExtent = 100000;

// Reads `sceneSettings["navigation"]` (absent: defaults). Throws LoadError naming the bad key;
// `sceneName` is how the message names the scene (its file).
NavigationSettings ReadNavigationSettings(const nlohmann::json& sceneSettings, const std::string& sceneName);

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

struct DetourNavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DetourNavMeshDeleter>;

// Builds the mesh; nullptr with `error` set when nothing walkable came out or a stage failed.
// Throws LoadError when the area is too large for the cell size.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavigationSettings& settings, const std::string& sceneName,
                        std::string& error);

}  // namespace cw
