// Baked navmeshes: any bytes as a baked file are refused or loaded, and any bytes as its Detour tile
// are refused or make a mesh that answers the game's queries and steers a crowd, never a crash.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/navigation/nav_mesh_bake.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cw;
  std::string why;
  // As a whole file, against a key it cannot know: the header checks alone.
  DecodeNavBake(data, size, NavBakeKey{}, why);
  // As the tile, past the file's checksum.
  if (!CheckNavTile(data, size, why)) return 0;
  std::string error;
  NavMeshPtr mesh = NavMeshFromTile(data, size, error);
  if (!mesh) return 0;
  dtNavMeshQuery query;
  if (dtStatusFailed(query.init(mesh.get(), 256))) return 0;
  const dtMeshHeader* header = static_cast<const dtNavMesh*>(mesh.get())->getTile(0)->header;
  float a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = header->bmin[i] + (header->bmax[i] - header->bmin[i]) * 0.25f;
    b[i] = header->bmin[i] + (header->bmax[i] - header->bmin[i]) * 0.75f;
  }
  dtQueryFilter filter;
  const float ext[3] = {20, 20, 20};
  dtPolyRef from = 0, to = 0, path[64], visited[16], near[8], parents[8];
  float nearA[3], nearB[3], straight[64 * 3], moved[3], normal[3], walls[DT_VERTS_PER_POLYGON * 6], h = 0, hit = 0;
  int count = 0, corners = 0, visitedCount = 0, nearCount = 0, segments = 0;
  query.findNearestPoly(a, ext, &filter, &from, nearA);
  query.findNearestPoly(b, ext, &filter, &to, nearB);
  if (!from || !to) return 0;
  query.findPath(from, to, nearA, nearB, &filter, path, &count, 64);
  query.findStraightPath(nearA, nearB, path, count, straight, nullptr, nullptr, &corners, 64);
  query.getPolyHeight(from, nearA, &h);
  query.moveAlongSurface(from, nearA, nearB, &filter, moved, visited, &visitedCount, 16);
  query.raycast(from, nearA, nearB, &filter, &hit, normal, path, &count, 64);
  query.findLocalNeighbourhood(from, nearA, 3, &filter, near, parents, &nearCount, 8);
  query.getPolyWallSegments(from, &filter, walls, nullptr, &segments, DT_VERTS_PER_POLYGON);
  dtCrowd* crowd = dtAllocCrowd();
  if (crowd->init(2, 1, mesh.get())) {
    dtCrowdAgentParams params{};
    params.radius = 0.4f;
    params.height = 1.8f;
    params.maxAcceleration = 8;
    params.maxSpeed = 3;
    params.collisionQueryRange = 4.8f;
    params.pathOptimizationRange = 12;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    const int agent = crowd->addAgent(nearA, &params);
    if (agent >= 0) crowd->requestMoveTarget(agent, to, nearB);
    for (int frame = 0; frame < 5; ++frame) crowd->update(0.1f, nullptr);
  }
  dtFreeCrowd(crowd);
  return 0;
}
