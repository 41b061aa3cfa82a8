#pragma once
// Baked navmeshes: the Detour tile a build produced, stored next to its scene as SCENE.nav with
// the settings and a hash of the geometry it was built from, so a load whose settings and geometry
// match skips the Recast build. Internal to the navigation folder. The file layout is in
// docs/scenes.md ("Baked navmeshes"); everything in it is checked before Detour sees a byte, because
// dtNavMesh::init trusts its input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/nav_mesh_builder.h"

namespace cw {

// What a baked mesh was built from: the settings bit for bit and the geometry to 1/8192 m. Two
// keys are equal when every bit is.
struct NavBakeKey {
  std::uint32_t pipeline = kNavBuildPipeline;
  float agentRadius = 0, agentHeight = 0, agentMaxClimb = 0, agentMaxSlope = 0, cellSize = 0, cellHeight = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t triangleCount = 0;
  std::uint64_t geometryHash = 0;

  bool operator==(const NavBakeKey&) const;
};

// A baked file is never larger than this (a chapter's is a few hundred kilobytes).
inline constexpr std::size_t kMaxNavBakeBytes = 64u << 20;

// `geometry` within the world's extent (CollectGeometry refuses anything beyond).
NavBakeKey MakeNavBakeKey(const NavGeometry& geometry, const NavigationSettings& settings);

// The file's bytes for a tile from BuildNavMeshData.
std::vector<unsigned char> EncodeNavBake(const NavBakeKey& key, const std::vector<unsigned char>& tile);

// The mesh of a baked file whose key equals `expected`; nullptr with `why` set (a short phrase,
// "is truncated", "was baked from other geometry") when the file is refused.
NavMeshPtr DecodeNavBake(const unsigned char* bytes, std::size_t size, const NavBakeKey& expected, std::string& why);

// Whether `tile` is a single Detour tile this game's builder could have written: sizes that add up,
// every index inside its array, finite numbers. False with `why` set otherwise.
bool CheckNavTile(const unsigned char* tile, std::size_t size, std::string& why);

}  // namespace cw
