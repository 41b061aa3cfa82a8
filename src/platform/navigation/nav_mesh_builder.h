#pragma once
// The Recast pipeline: world triangles in, one single-tile Detour navmesh out. Internal to the
// navigation folder; the rest of the engine sees NavigationWorld only.

#include <cstddef>
#include <cstdint>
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

// The revision of the pipeline below (its fixed parameters and the fixes it applies). A baked mesh
// records it; raise it whenever BuildNavMeshData would write different bytes for the same input.
inline constexpr std::uint32_t kNavBuildPipeline = 1;

// Builds the single Detour tile, as dtCreateNavMeshData writes it (before Detour links it); empty
// with `error` set when nothing walkable came out or a stage failed. Throws LoadError when the area
// is too large for the cell size. The same input gives the same bytes.
std::vector<unsigned char> BuildNavMeshData(const NavGeometry& geometry, const NavigationSettings& settings,
                                            const std::string& sceneName, std::string& error);

// A navmesh over a copy of `tile` (which must have passed CheckNavTile or come from
// BuildNavMeshData); nullptr with `error` set when Detour refuses it.
NavMeshPtr NavMeshFromTile(const unsigned char* tile, std::size_t size, std::string& error);

// BuildNavMeshData, then NavMeshFromTile.
NavMeshPtr BuildNavMesh(const NavGeometry& geometry, const NavigationSettings& settings, const std::string& sceneName,
                        std::string& error);

}  // namespace cw
