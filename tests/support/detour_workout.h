#pragma once
// Drives a Detour mesh through the queries the game asks of it between two points (nearest
// polygons, a path and its corners, the height, a move along the surface, a ray, the neighbourhood,
// the walls) and a crowd agent walking from one to the other as the game steers it. For meshes
// made from forged or fuzzed tiles: what matters is that none of it crashes. False when the crowd
// cannot start on the mesh.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace cw::test {

inline bool WorkDetourMesh(dtNavMesh* mesh, dtNavMeshQuery& query, const float a[3], const float b[3],
                           int crowdFrames) {
  dtQueryFilter filter;
  const float ext[3] = {20, 20, 20};
  dtPolyRef from = 0, to = 0, path[64], visited[16], near[8], parents[8];
  float nearA[3], nearB[3], straight[64 * 3], moved[3], normal[3], walls[DT_VERTS_PER_POLYGON * 6], h = 0, hit = 0;
  int count = 0, corners = 0, visitedCount = 0, nearCount = 0, segments = 0;
  query.findNearestPoly(a, ext, &filter, &from, nearA);
  query.findNearestPoly(b, ext, &filter, &to, nearB);
  if (!from || !to) return true;
  query.findPath(from, to, nearA, nearB, &filter, path, &count, 64);
  query.findStraightPath(nearA, nearB, path, count, straight, nullptr, nullptr, &corners, 64);
  query.getPolyHeight(from, nearA, &h);
  query.moveAlongSurface(from, nearA, nearB, &filter, moved, visited, &visitedCount, 16);
  query.raycast(from, nearA, nearB, &filter, &hit, normal, path, &count, 64);
  query.findLocalNeighbourhood(from, nearA, 3, &filter, near, parents, &nearCount, 8);
  query.getPolyWallSegments(from, &filter, walls, nullptr, &segments, DT_VERTS_PER_POLYGON);
  dtCrowd* crowd = dtAllocCrowd();
  const bool started = crowd->init(2, 1, mesh);
  if (started) {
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
    for (int frame = 0; frame < crowdFrames; ++frame) crowd->update(0.1f, nullptr);
  }
  dtFreeCrowd(crowd);
  return started;
}

}  // namespace cw::test
