/*
 * Turns world triangles into a single Detour tile and the tile into a navmesh, with settings read
 * from the scene's JSON. BuildNavMeshData runs the Recast stages in a fixed order, each eating the
 * output of the one before: voxels, filters, compact heightfield, regions, contours, polygons,
 * height detail, then Detour packing. NavMeshFromTile makes a mesh from those bytes, and
 * BuildNavMesh chains the two. Errors take two routes: bad settings or an oversized grid throw
 * LoadError through Fail, while a stage that fails fills `error` and returns an empty result.
 */
#include "platform/navigation/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace cw {

namespace {

// Beyond this a build takes seconds and the heightfield hundreds of megabytes; a chapter needs a
// quarter of it.
constexpr long long kMaxGridCells = 2048LL * 2048LL;
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;

// One float setting: its JSON key, the member it is written to and the range it must lie in.
struct SettingKey {
  const char* name;
  float NavigationSettings::*member;
  double min;
  bool minExclusive;
  double max;  // exclusive
};

// agentHeight alone leaves out its minimum, so 0 is refused there but accepted for radius, climb
// and slope. The positive minimum of the two cell sizes also keeps the divisions in MakeConfig
// away from zero.
constexpr SettingKey kSettingKeys[] = {
    {"agentRadius", &NavigationSettings::agentRadius, 0, false, kMaxAgentRadius},
    {"agentHeight", &NavigationSettings::agentHeight, 0, true, kMaxAgentHeight},
    {"agentMaxClimb", &NavigationSettings::agentMaxClimb, 0, false, kMaxAgentHeight},
    {"agentMaxSlope", &NavigationSettings::agentMaxSlope, 0, false, 90},
    // Finer than a centimetre, the voxel columns of a room outgrow what a build can hold.
    {"cellSize", &NavigationSettings::cellSize, 0.01, false, 100},
    {"cellHeight", &NavigationSettings::cellHeight, 0.01, false, 100},
};

// An empty `key` blames the whole settings.navigation object; otherwise the key is appended, as in
// 'settings.navigation.cellSize'.
[[noreturn]] void Fail(const std::string& sceneName, const std::string& key, const std::string& problem) {
  throw LoadError(sceneName + ": key 'settings.navigation" + (key.empty() ? "" : "." + key) +
                  "': " + problem);
}

// The free function is part of the type, so these pointers carry no extra state and each early
// return in BuildNavMeshData releases what was allocated so far.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Converts metres to whole voxels, rounding against the agent so that the grid never grants more
// than was asked. With both cell sizes at 0.25, a height of 1.8 becomes 8 voxels (7.2 up), a climb
// of 0.4 becomes 1 (1.6 down) and a radius of 0.4 becomes 2 (1.6 up).
rcConfig MakeConfig(const NavigationSettings& s, const std::vector<float>& verts) {
  rcConfig cfg;
  // Width and height stay zero until rcCalcGridSize fills them in BuildNavMeshData.
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  // Twelve metres expressed in cells: 48 at a cell size of 0.25.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas are counted in cells, so they grow with the cell size: at 0.1 m an isolated patch
  // under 64 cells, or 0.64 square metres, is dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kMaxVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  // Needs at least one vertex, because the bounds start from the first.
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
  // Recast puts a flat surface lying on a voxel boundary one voxel up. Boundaries a hair above
  // the world's multiples of the cell height keep floors at round heights where they are.
  const float lift = cfg.ch * 0.05f;
  float base = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch;
  // Steps down a cell when the lift would put the grid's floor above the lowest vertex. With a
  // cell height of 0.1 and a lowest point at 0, base goes from 0 to -0.1 and the grid starts at
  // -0.095; the next boundary is 0.005, so a floor at 0 falls inside the first voxel.
  if (base + lift > cfg.bmin[1]) base -= cfg.ch;
  cfg.bmin[1] = base + lift;
  return cfg;
}

// Scene data comes in either winding, so a triangle is walkable by its slope alone; closed shapes
// merge their faces into one solid span, so a downward face adds nothing walkable of its own.
std::vector<unsigned char> MarkWalkable(const NavGeometry& g, float maxSlopeDegrees) {
  // The upward part of a unit normal is the cosine of the slope, so a larger value is flatter: at
  // a 45 degree limit (0.707) a 30 degree ramp (0.866) passes.
  const float cosSlope = std::cos(glm::radians(maxSlopeDegrees));
  std::vector<unsigned char> areas(g.indices.size() / 3, RC_NULL_AREA);
  for (std::size_t t = 0; t < areas.size(); ++t) {
    Vec3 a = g.vertices[g.indices[t * 3]], b = g.vertices[g.indices[t * 3 + 1]], c = g.vertices[g.indices[t * 3 + 2]];
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A triangle without area has no normal; it keeps RC_NULL_AREA, and the length test guards the
    // division.
    if (len > 0 && std::abs(n.y) / len > cosSlope) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

}  // namespace

// Keys left out keep their defaults, while an unknown key fails the load, so a misspelt name
// cannot quietly leave a default in place.
NavigationSettings ReadNavigationSettings(const nlohmann::json& sceneSettings, const std::string& sceneName) {
  NavigationSettings s;
  auto it = sceneSettings.find("navigation");
  if (it == sceneSettings.end()) return s;
  if (!it->is_object()) Fail(sceneName, "", "expected an object");
  for (auto& [key, value] : it->items()) {
    if (key == "maxAgents") {
      // The range is tested as a double before the conversion to int, so an enormous integer
      // cannot wrap into it. A value written as 64.0 is not an integer to the JSON library and is
      // refused.
      if (!value.is_number_integer() || value.get<double>() < 1 || value.get<double>() > 1024)
        Fail(sceneName, key, "expected a whole number from 1 to 1024");
      s.maxAgents = value.get<int>();
      continue;
    }
    if (key == "avoidance") {
      const auto names = std::begin(kAvoidanceNames), end = std::end(kAvoidanceNames);
      const auto at = value.is_string() ? std::find(names, end, value.get<std::string>()) : end;
      if (at == end) Fail(sceneName, key, "expected \"low\", \"medium\", \"good\" or \"high\"");
      // Stored as the position in kAvoidanceNames ("good" is 2), which NavigationWorld::Build uses
      // as a row of its preset table; the two must keep the same order.
      s.avoidance = static_cast<int>(at - names);
      continue;
    }
    const SettingKey* found = nullptr;
    for (auto& k : kSettingKeys)
      if (key == k.name) found = &k;
    if (!found)
      Fail(sceneName, key,
           "unknown (expected agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, maxAgents, "
           "avoidance)");
    if (!value.is_number()) Fail(sceneName, key, "expected a number");
    const double v = value.get<double>();
    const bool aboveMin = found->minExclusive ? v > found->min : v >= found->min;
    if (!std::isfinite(v) || !aboveMin || v >= found->max)
      Fail(sceneName, key,
           "expected a number in " + std::string(found->minExclusive ? "(" : "[") + std::to_string(found->min) + ", " +
               std::to_string(found->max) + ")");
    s.*(found->member) = static_cast<float>(v);
  }
  return s;
}

void DetourNavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

std::vector<unsigned char> BuildNavMeshData(const NavGeometry& g, const NavigationSettings& s,
                                            const std::string& sceneName, std::string& error) {
  std::vector<float> verts;
  verts.reserve(g.vertices.size() * 3);
  for (Vec3 v : g.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  rcConfig cfg = MakeConfig(s, verts);
  // Sized in double first: Recast's int grid size overflows for a huge area.
  const double cellsX = std::floor((static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs + 0.5);
  const double cellsZ = std::floor((static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs + 0.5);
  // At a cell size of 0.1 a 200 m square is 2000 x 2000 = 4,000,000 cells and passes; 210 m gives
  // 4,410,000, above the 4,194,304 limit. The 0.5 above rounds as rcCalcGridSize does.
  if (cellsX * cellsZ > static_cast<double>(kMaxGridCells)) {
    char size[128];
    std::snprintf(size, sizeof size, "%.0f x %.0f m, %.0f x %.0f cells", static_cast<double>(cfg.bmax[0]) - cfg.bmin[0],
                  static_cast<double>(cfg.bmax[2]) - cfg.bmin[2], cellsX, cellsZ);
    Fail(sceneName, "cellSize", "the navigation geometry spans " + std::string(size) + " (at most " +
                                    std::to_string(kMaxGridCells) + " cells); raise the cell size");
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // An extent under half a cell rounds to zero cells, as a lone upright wall along an axis does.
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "navigation geometry has no horizontal extent";
    return {};
  }
  // False turns off Recast's logging and timers.
  rcContext ctx(false);

  // Rasterize the triangles into voxels.
  HeightfieldPtr solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "could not allocate the navigation heightfield";
    return {};
  }
  std::vector<unsigned char> areas = MarkWalkable(g, cfg.walkableSlopeAngle);
  // Where spans merge with tops within walkableClimb of each other, the walkable mark wins.
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(g.vertices.size()), g.indices.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
    error = "could not rasterize the navigation geometry";
    return {};
  }

  // Drop what an agent cannot stand on: ledges, low ceilings; keep steps it can climb.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // Must come after the low-obstacle filter, which would otherwise mark spans walkable again that
  // this one had rejected as ledges.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // Walkable surface, eroded by the agent radius, split into regions.
  CompactPtr chf(rcAllocCompactHeightfield());
  // Erosion has to precede the distance field, and the regions are grown from that field. The ||
  // chain stops at the first stage that fails.
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "could not build the navigation regions";
    return {};
  }
  // The compact heightfield replaces the solid one from here on, so its memory is given back
  // before the polygon stages.
  solid.reset();

  // Region outlines to convex polygons, with height detail.
  ContourPtr cset(rcAllocContourSet());
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  // The compact heightfield must live through this chain: the detail mesh samples its heights.
  if (!cset || !pmesh || !dmesh ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
      !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "could not build the navigation polygons";
    return {};
  }
  // Recast lifts the detail surface one cell above the voxels it came from; agents stand on the
  // geometry, so put it back.
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;
  // Each stage can succeed and still leave nothing, for instance when erosion from both sides
  // consumes a corridor narrower than the agent.
  if (pmesh->npolys == 0) {
    error = "no walkable area in the navigation geometry";
    return {};
  }
  // Recast leaves the flags for the caller to fill, and Detour's default query filter passes over
  // a polygon whose flags are zero.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // Pack into Detour's single-tile format.
  dtNavMeshCreateParams params;
  // Zeroed fields mean no off-mesh connections and a tile at grid position 0, 0.
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in metres, unlike the voxel counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "could not pack the navigation mesh (too many vertices?)";
    return {};
  }
  // The buffer belongs to Detour's allocator, so it is copied out and returned through dtFree.
  std::vector<unsigned char> tile(data, data + dataSize);
  dtFree(data);
  return tile;
}

NavMeshPtr NavMeshFromTile(const unsigned char* tile, std::size_t size, std::string& error) {
  // Detour keeps the tile and links it in place: it gets its own copy, in memory it may free.
  auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!data || !mesh) {
    dtFree(data);
    error = "could not allocate the navigation mesh";
    return nullptr;
  }
  std::memcpy(data, tile, size);
  // DT_TILE_FREE_DATA hands the buffer to the mesh only when init succeeds; after a failure it is
  // still ours to free.
  if (dtStatusFailed(mesh->init(data, static_cast<int>(size), DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "could not initialise the navigation mesh";
    return nullptr;
  }
  return mesh;
}

NavMeshPtr BuildNavMesh(const NavGeometry& g, const NavigationSettings& s, const std::string& sceneName,
                        std::string& error) {
  const std::vector<unsigned char> tile = BuildNavMeshData(g, s, sceneName, error);
  if (tile.empty()) return nullptr;
  return NavMeshFromTile(tile.data(), tile.size(), error);
}

}  // namespace cw
