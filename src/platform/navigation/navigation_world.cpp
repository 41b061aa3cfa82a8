/*
 * Gives a scene its navmesh, path queries and crowd, and moves the registered agents over the
 * mesh. Build gathers collider triangles, takes a matching baked mesh or builds a new one, sets up
 * the query and the crowd, then gives each registered agent a crowd slot. Advance then runs per
 * step: changed agent parameters go in, the crowd moves, and positions, arrival and facing come
 * back out. The crowd owns agent positions, and crowdIndex_ ties an agent to its slot, with -1 for
 * none. Until a Build succeeds, path requests return false and agents stay put.
 */
#include "platform/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/core/journal.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_bake.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/physics/collider.h"

namespace cw {

namespace {

// Limits both the polygons of a path and its corners. A longer path is cut short, so its last
// polygon is not the goal's and Corners reports it as not reached.
constexpr int kMaxPathPolys = 256;
// Detour's adaptive sampling presets, cheapest first (divisions, rings, depth).
constexpr unsigned char kAvoidance[][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
// Size of the node pool for findPath; a search that exhausts it ends with a partial path.
constexpr int kQueryNodes = 4096;
// Nearest-point searches grow until something is found: close first, so a point between two
// floors snaps to the one it stands on.
constexpr float kSnapTiers[][3] = {{1, 2, 1}, {4, 4, 4}, {16, 16, 16}};
// With no stopping distance Detour only closes in on the end; this near counts as there.
constexpr float kArriveEpsilon = 0.01f;
// Less progress along the path than kProgress (m) in kStallTime (s) counts as stalled.
constexpr float kProgress = 0.01f;
constexpr float kStallTime = 0.3f;
// Slower than this the heading is noise.
constexpr float kTurnMinSpeed = 0.05f;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vec3 ToVec3(const float* p) { return {p[0], p[1], p[2]}; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The straight path's first corner is its start, which adds 0 here. No corners give a length of 0.
float PathLength(Vec3 from, const std::vector<Vec3>& corners) {
  float length = 0;
  for (Vec3 c : corners) {
    length += Distance(from, c);
    from = c;
  }
  return length;
}

int IndexOf(const dtPolyRef* polys, int count, dtPolyRef ref) {
  for (int i = 0; i < count; ++i)
    if (polys[i] == ref) return i;
  return -1;
}

// Clamps the agent's freely editable fields to ranges the crowd can work with. The zeroed
// obstacleAvoidanceType selects avoidance slot 0, the one Build fills with the scene's preset.
dtCrowdAgentParams MakeParams(const NavMeshAgent& a) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof(p));
  p.radius = std::clamp(a.radius, 0.0f, kMaxAgentRadius);
  p.height = std::clamp(a.height, 0.01f, kMaxAgentHeight);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  // The floor keeps both ranges useful for an agent without a radius: radius 0.4 gives 4.8 m and
  // 12 m, radius 0 still gives 1.2 m and 3 m.
  const float reach = std::max(p.radius, 0.1f);
  p.collisionQueryRange = reach * 12;
  p.pathOptimizationRange = reach * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  return p;
}

// Walks up through the parents, putting each name in front, for a path such as Level/Room/Chair.
std::string ObjectPath(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// Every enabled collider marked as navigation geometry, in creation order. Geometry beyond the
// world's extent is a misplaced object, named here rather than blamed on the cell size later.
NavGeometry CollectGeometry(Scene& scene, const std::string& source) {
  NavGeometry g;
  std::vector<Vec3> v;
  std::vector<int> idx;
  for (GameObject* o : scene.AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    for (auto& c : o->components()) {
      auto* collider = dynamic_cast<Collider*>(c.get());
      if (!collider || !collider->navigation || !collider->enabled()) continue;
      v.clear();
      idx.clear();
      collider->AppendWorldTriangles(v, idx);
      // Collider indices count from the collider's own first vertex. Taken before the insert, base
      // shifts them into the shared array: with 8 vertices already there, triangle 0, 1, 2 becomes
      // 8, 9, 10.
      const int base = static_cast<int>(g.vertices.size());
      const int count = static_cast<int>(v.size());
      g.vertices.insert(g.vertices.end(), v.begin(), v.end());
      // The bound leaves out an incomplete triangle at the end of the list.
      for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        bool ok = true;
        // The && chain proves an index is in range before the vertex is read. A bad triangle is
        // dropped alone; the rest of its collider still counts.
        for (int k = 0; k < 3; ++k) ok = ok && idx[t + k] >= 0 && idx[t + k] < count && Finite(v[idx[t + k]]);
        if (!ok) continue;
        for (int k = 0; k < 3; ++k) {
          const Vec3 p = v[idx[t + k]];
          if (std::max({std::abs(p.x), std::abs(p.y), std::abs(p.z)}) > kMaxWorldExtent) {
            char where[96];
            std::snprintf(where, sizeof where, "[%g, %g, %g]", p.x, p.y, p.z);
            throw LoadError(source + ": object '" + ObjectPath(*o) + "': its navigation geometry reaches " + where +
                            ", outside the " + std::to_string(static_cast<int>(kMaxWorldExtent)) +
                            " m either way of the origin a scene may span");
          }
        }
        for (int k = 0; k < 3; ++k) g.indices.push_back(base + idx[t + k]);
      }
    }
  }
  return g;
}

// The baked mesh in `file` when it was baked from `key`; nullptr with `why` set otherwise.
NavMeshPtr LoadBake(const std::filesystem::path& file, const NavBakeKey& key, std::string& why) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // The error_code overload turns an unreadable file into a reason to rebuild instead of an
  // exception.
  if (ec) {
    why = "cannot be read";
    return nullptr;
  }
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (size > kMaxNavBakeBytes) {
    why = "is larger than a baked navmesh can be";
    return nullptr;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // The peek for end of file refuses a file that grew after its size was taken.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    why = "cannot be read";
    return nullptr;
  }
  return DecodeNavBake(bytes.data(), bytes.size(), key, why);
}

// Brings an angle into (-180, 180]: 350 becomes -10, -190 becomes 170 and -180 becomes 180. After
// fmod the value is within one turn of zero, so a single correction is enough.
float WrapDegrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

}  // namespace

// Mesh, query and crowd are set together at the end of a successful Build and dropped together by
// Reset, so testing one of them answers for all three. Members are destroyed in reverse order,
// which takes the crowd and the query before the mesh.
struct NavigationWorld::Impl {
  NavigationSettings settings;
  NavMeshPtr mesh;  // declared first: the query and the crowd point into it
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  // Left at its defaults, it accepts polygons with at least one flag set; the builder flags the
  // walkable ones.
  dtQueryFilter filter;
  // Corners for the remaining-distance measure, reused so a frame allocates nothing.
  mutable std::vector<Vec3> scratch;

  // StraightPath yields at most kMaxPathPolys corners, so scratch, cleared before each use, never
  // has to grow.
  Impl() { scratch.reserve(kMaxPathPolys); }

  // Each tier holds half extents: the first looks 2 m up and down, so a floor 3 m below is found
  // by the second. False means nothing within the largest box, and `out` is then untouched.
  bool Snap(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    for (auto& ext : kSnapTiers) {
      float nearest[3];
      ref = 0;
      // Detour reports success even when the box holds no polygon, so ref has to be tested as
      // well.
      if (dtStatusSucceed(query->findNearestPoly(&p.x, ext, &filter, &ref, nearest)) && ref) {
        out = ToVec3(nearest);
        return true;
      }
    }
    return false;
  }

  // Corners from a snapped start to the end (or the nearest reachable point). Returns reached.
  bool Corners(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end, std::vector<Vec3>& corners) const {
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    dtStatus status = query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    bool reached = polys[count - 1] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // When the goal cannot be reached, the path ends at the polygon the search got closest with.
    // The end moves onto that polygon so the corners do not aim at a point outside the path.
    if (polys[count - 1] != endRef) {
      float closest[3];
      if (dtStatusSucceed(query->closestPointOnPoly(polys[count - 1], &end.x, closest, nullptr))) end = ToVec3(closest);
    }
    // StraightPath comes first in the && on purpose: the corners must be filled in even when the
    // goal was not reached.
    return StraightPath(start, end, polys, count, corners) && reached;
  }

  // Appends to `corners` without clearing them. When they do not all fit, those found are kept and
  // the result is false.
  bool StraightPath(Vec3 start, Vec3 end, const dtPolyRef* polys, int count, std::vector<Vec3>& corners) const {
    float points[kMaxPathPolys * 3];
    int n = 0;
    dtStatus status = query->findStraightPath(&start.x, &end.x, polys, count, points, nullptr, nullptr, &n, kMaxPathPolys);
    if (dtStatusFailed(status)) return false;
    for (int i = 0; i < n; ++i) corners.push_back(ToVec3(points + i * 3));
    return !dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  }

  // Along the crowd's corridor. The crowd already holds the next few corners; the rest of the
  // path beyond the last of them changes only when that corner does, so it is measured then.
  float CorridorLength(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
    const Vec3 pos = ToVec3(ag.npos);
    const Vec3 target = ToVec3(ag.corridor.getTarget());
    const dtPolyRef* path = ag.corridor.getPath();
    const int count = ag.corridor.getPathCount();
    // Without steering corners there is nothing to split, so the whole corridor is measured.
    if (ag.ncorners == 0) return FullLength(pos, target, path, count);
    float length = 0;
    Vec3 from = pos;
    for (int i = 0; i < ag.ncorners; ++i) {
      const Vec3 c = ToVec3(&ag.cornerVerts[i * 3]);
      length += Distance(from, c);
      from = c;
    }
    // The last known corner is already the end of the path, so there is no tail to add.
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) return length;
    // The tail is cached on the agent, keyed by the last corner and the target. With corners
    // reaching 5 m ahead and 20 m beyond them the answer is 25; after a step of 0.1 m only the
    // near part is measured again, 4.9, and the stored 20 is added for 24.9.
    if (!a.tailKnown_ || a.tailFrom_ != from || a.tailTo_ != target) {
      // The tail is measured only through the polygons from that corner on. If the corner's
      // polygon is not in the corridor, the whole path is measured and nothing is cached.
      const int at = IndexOf(path, count, ag.cornerPolys[ag.ncorners - 1]);
      if (at < 0) return FullLength(pos, target, path, count);
      a.tailLength_ = FullLength(from, target, path + at, count - at);
      a.tailFrom_ = from;
      a.tailTo_ = target;
      a.tailKnown_ = true;
    }
    return length + a.tailLength_;
  }

  // Overwrites scratch, so a caller must not expect its contents to survive this call.
  float FullLength(Vec3 from, Vec3 to, const dtPolyRef* polys, int count) const {
    scratch.clear();
    StraightPath(from, to, polys, count, scratch);
    return PathLength(from, scratch);
  }

  // Folds three cases into nullptr: no crowd, no slot (-1) and a slot not in use. Callers need
  // only the one test.
  const dtCrowdAgent* Agent(int index) const {
    if (!crowd || index < 0) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(index);
    return ag && ag->active ? ag : nullptr;
  }
};

NavigationWorld::NavigationWorld(Services& services) : services_(services), impl_(std::make_unique<Impl>()) {}

// Agents hold a pointer back to this world; clearing it keeps one that outlives the world from
// using it.
NavigationWorld::~NavigationWorld() {
  for (NavMeshAgent* a : agents_) {
    a->world_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

bool NavigationWorld::hasMesh() const { return impl_->mesh != nullptr; }
const NavigationSettings& NavigationWorld::settings() const { return impl_->settings; }

// Agents remain registered and lose only their slots, so the next Build can let them join again.
// The crowd and the query go before the mesh they point into.
void NavigationWorld::Reset() {
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  impl_->crowd.reset();
  impl_->query.reset();
  impl_->mesh.reset();
  impl_->settings = NavigationSettings{};
  source_.clear();
}

// Works from the scene alone and leaves the live mesh and crowd as they are. The key comes from
// the same collection and settings steps as in Build, which is what lets the file match at load.
// Empty means the scene has no navigation geometry; unlike Build, a failed bake throws.
std::vector<unsigned char> NavigationWorld::Bake(Scene& scene, const std::string& source) {
  const NavigationSettings settings = ReadNavigationSettings(scene.settings(), source);
  const NavGeometry geometry = CollectGeometry(scene, source);
  if (geometry.indices.empty()) return {};
  std::string error;
  const std::vector<unsigned char> tile = BuildNavMeshData(geometry, settings, source, error);
  if (tile.empty()) throw LoadError(source + ": navigation: " + error);
  return EncodeNavBake(MakeNavBakeKey(geometry, settings), tile);
}

// Everything is assembled in locals and moved into impl_ only once all of it works, so a failure
// part way leaves no half-made world. A LoadError from the settings or the geometry passes to the
// caller, after Reset has already dropped the old mesh.
void NavigationWorld::Build(Scene& scene, const std::string& source, const std::filesystem::path& bakeFile) {
  Reset();
  const std::string label = source.empty() ? "scene '" + scene.name() + "'" : source;
  impl_->settings = ReadNavigationSettings(scene.settings(), label);
  NavGeometry geometry = CollectGeometry(scene, label);
  // A scene without navigation geometry is a normal case: no mesh and no log line.
  if (geometry.indices.empty()) return;
  NavMeshPtr mesh;
  std::error_code ec;
  if (bakeFile.empty() || !std::filesystem::exists(bakeFile, ec)) {
    source_ = "built (no baked mesh)";
  } else {
    std::string why;
    mesh = LoadBake(bakeFile, MakeNavBakeKey(geometry, impl_->settings), why);
    // `why` is worded to complete this phrase, as in "built (FILE was baked from other geometry)".
    // A refused bake costs only the time of a fresh build.
    source_ = mesh ? "baked mesh " + bakeFile.string() : "built (" + bakeFile.string() + " " + why + ")";
  }
  std::string error;
  if (!mesh) mesh = BuildNavMesh(geometry, impl_->settings, label, error);
  if (!mesh) {
    services_.Log("navigation: " + error + "; agents will stay where they are");
    return;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  // The crowd's placement extents follow the largest radius it is told of; a metre is forgiving.
  const float placementRadius = std::max(1.0f, impl_->settings.agentRadius);
  // The number of crowd slots is fixed here; agents beyond maxAgents are turned away in JoinCrowd.
  if (!query || !crowd || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) ||
      !crowd->init(impl_->settings.maxAgents, placementRadius, mesh.get())) {
    services_.Log("navigation: could not set up the path queries; agents will stay where they are");
    return;
  }
  // Steering quality, from the scene: the main cost of a crowd's frame.
  const unsigned char* preset = kAvoidance[impl_->settings.avoidance];
  // Starts from the defaults the crowd's init put in slot 0, so only the fields set below differ
  // from Detour's own.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = preset[0];
  avoidance.adaptiveRings = preset[1];
  avoidance.adaptiveDepth = preset[2];
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  impl_->mesh = std::move(mesh);
  impl_->query = std::move(query);
  impl_->crowd = std::move(crowd);
  // Agents added before there was a crowd get their slots now, in the creation order of agents_.
  for (NavMeshAgent* a : agents_) JoinCrowd(*a);
}

void NavigationWorld::Advance(float dt) {
  if (!impl_->crowd) return;
  dt = std::max(dt, 0.0f);
  // Before the update, so that a changed speed or radius already counts in this step.
  for (NavMeshAgent* a : agents_) SyncParams(*a);
  impl_->crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents_) {
    const dtCrowdAgent* ag = impl_->Agent(a->crowdIndex_);
    // Off the mesh the crowd leaves an agent alone; so do we, until it is warped back.
    if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID) continue;
    // The crowd's position overwrites the transform on each step, so moving an agent by its
    // transform does not last; WarpAgent does.
    a->transform().SetPosition(ToVec3(ag->npos));
    CheckArrival(*a, dt);
    Face(*a, ToVec3(ag->vel), dt);
  }
}

// On false, `corners` may still hold the way to the nearest reachable point; they are empty when
// either end found no mesh.
bool NavigationWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  corners.clear();
  if (!impl_->query) return false;
  dtPolyRef startRef = 0, endRef = 0;
  Vec3 start, end;
  if (!impl_->Snap(from, startRef, start) || !impl_->Snap(to, endRef, end)) return false;
  return impl_->Corners(startRef, start, endRef, end, corners);
}

bool NavigationWorld::SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh) {
  // The negated comparison also refuses a NaN distance.
  if (!impl_->query || !(maxDistance >= 0) || !Finite(p)) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(impl_->query->findNearestPoly(&p.x, ext, &impl_->filter, &ref, nearest)) || !ref) return false;
  // The search volume is a box whose corners lie farther out than its sides: 1.73 m for a
  // maxDistance of 1. This test narrows it to a sphere.
  if (Distance(p, ToVec3(nearest)) > maxDistance) return false;
  onMesh = ToVec3(nearest);
  return true;
}

// --- Agents ------------------------------------------------------------------------------------

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
  if (agent.world_ == this) return;
  agent.world_ = this;
  // Creation order keeps crowd slots, and so the steering, the same from run to run.
  auto at = std::upper_bound(agents_.begin(), agents_.end(), &agent, [](const NavMeshAgent* a, const NavMeshAgent* b) {
    return a->gameObject().sequence() < b->gameObject().sequence();
  });
  agents_.insert(at, &agent);
  // Does nothing while there is no crowd; the agent then waits in agents_ for Build.
  JoinCrowd(agent);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
  LeaveCrowd(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  agent.world_ = nullptr;
  agent.hasPath_ = false;
  agent.arrived_ = false;
}

// Does nothing for an agent that already has a slot, so it can be called again freely.
void NavigationWorld::JoinCrowd(NavMeshAgent& agent) {
  if (!impl_->crowd || agent.crowdIndex_ >= 0) return;
  const dtCrowdAgentParams params = MakeParams(agent);
  const Vec3 p = agent.transform().position();
  // An agent too far from the mesh still gets a slot, but in the invalid state, which Advance
  // skips and AgentOnMesh reports as false.
  agent.crowdIndex_ = impl_->crowd->addAgent(&p.x, &params);
  if (agent.crowdIndex_ < 0) {
    services_.Log("navigation: the crowd is full (" + std::to_string(impl_->settings.maxAgents) + " agents); " +
                agent.gameObject().name() + " will stay where it is");
    return;
  }
  // The values as the crowd last received them; SyncParams compares against these.
  agent.appliedSpeed_ = agent.speed;
  agent.appliedAcceleration_ = agent.acceleration;
  agent.appliedRadius_ = agent.radius;
  agent.appliedHeight_ = agent.height;
}

void NavigationWorld::LeaveCrowd(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

// Sends parameters only when one of the four fields has changed. stoppingDistance and angularSpeed
// are absent because they are used in CheckArrival and Face, not by the crowd.
void NavigationWorld::SyncParams(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0) return;
  if (a.speed == a.appliedSpeed_ && a.acceleration == a.appliedAcceleration_ && a.radius == a.appliedRadius_ &&
      a.height == a.appliedHeight_)
    return;
  const dtCrowdAgentParams params = MakeParams(a);
  impl_->crowd->updateAgentParameters(a.crowdIndex_, &params);
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
}

// All checks come before any agent field changes, so a refused request leaves the previous
// destination and its progress in place. The path itself is planned during later crowd updates.
bool NavigationWorld::RequestDestination(NavMeshAgent& agent, Vec3 target) {
  const dtCrowdAgent* ag = impl_->Agent(agent.crowdIndex_);
  if (!ag || ag->state == DT_CROWDAGENT_STATE_INVALID || !Finite(target)) return false;
  dtPolyRef ref = 0;
  Vec3 snapped;
  if (!impl_->Snap(target, ref, snapped)) return false;
  if (!impl_->crowd->requestMoveTarget(agent.crowdIndex_, ref, &snapped.x)) return false;
  // The point on the mesh, which can differ from the one asked for; distances are measured to this
  // one.
  agent.destination_ = snapped;
  // Infinity makes the first measured distance count as progress, whatever it is.
  agent.closest_ = std::numeric_limits<float>::infinity();
  agent.tailKnown_ = false;
  agent.stalledFor_ = 0;
  agent.hasPath_ = true;
  agent.stopped_ = false;
  agent.arrived_ = false;
  return true;
}

void NavigationWorld::HaltAgent(NavMeshAgent& agent) {
  if (!impl_->Agent(agent.crowdIndex_)) return;
  // Resetting the target alone keeps the agent gliding at its last velocity.
  const float zero[3] = {0, 0, 0};
  // The reset has to come first: the velocity request switches the target to velocity mode, and a
  // reset after it would undo that.
  impl_->crowd->resetMoveTarget(agent.crowdIndex_);
  impl_->crowd->requestMoveVelocity(agent.crowdIndex_, zero);
}

bool NavigationWorld::WarpAgent(NavMeshAgent& agent, Vec3 position) {
  if (!impl_->crowd || !Finite(position)) return false;
  dtPolyRef ref = 0;
  Vec3 snapped;
  // Snapping before leaving the crowd means a refused warp changes nothing.
  if (!impl_->Snap(position, ref, snapped)) return false;
  // The crowd owns agent positions: a warp is a fresh agent at the new point.
  LeaveCrowd(agent);
  // Must sit between leaving and joining, since JoinCrowd reads the start position from the
  // transform.
  agent.transform().SetPosition(snapped);
  JoinCrowd(agent);
  agent.hasPath_ = false;
  agent.arrived_ = false;
  return agent.crowdIndex_ >= 0;
}

// Picks the cheapest measure the agent's state allows: a straight line when it is not walking on
// the mesh, the crowd's corridor when that is valid, otherwise a path search of its own. Without a
// path or a slot it is 0.
float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = impl_->Agent(agent.crowdIndex_);
  if (!agent.hasPath_ || !ag) return 0;
  const Vec3 pos = ToVec3(ag->npos);
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return Distance(pos, agent.destination_);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0)
    return impl_->CorridorLength(agent, *ag);
  // Planning, stopped or arrived: the crowd keeps no corridor then, so answer from a path of our own.
  auto& corners = impl_->scratch;
  corners.clear();
  dtPolyRef endRef = 0;
  Vec3 end;
  // If the destination is cut off, the corners lead to the nearest reachable point and the result
  // is the distance to that.
  if (impl_->Snap(agent.destination_, endRef, end)) impl_->Corners(ag->corridor.getFirstPoly(), pos, endRef, end, corners);
  return PathLength(pos, corners);
}

Vec3 NavigationWorld::AgentVelocity(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = impl_->Agent(agent.crowdIndex_);
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID ? ToVec3(ag->vel) : Vec3(0);
}

bool NavigationWorld::AgentOnMesh(const NavMeshAgent& agent) const {
  const dtCrowdAgent* ag = impl_->Agent(agent.crowdIndex_);
  return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

// Ends a journey either by distance or by lack of progress near the end. It runs after the crowd
// update, so the halt takes effect in the next one.
void NavigationWorld::CheckArrival(NavMeshAgent& a, float dt) {
  if (!a.hasPath_ || a.stopped_ || a.arrived_) return;
  const dtCrowdAgent* ag = impl_->Agent(a.crowdIndex_);
  // While the path is still being planned there is no valid corridor, and that wait must not count
  // as a stall.
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  const float left = RemainingDistance(a);
  // closest_ drops only on real progress, so slow movement adds up: from 5 m, 4.995 counts as
  // stalled time, but 4.98 is more than 0.01 closer and restarts the clock.
  if (left < a.closest_ - kProgress) {
    a.closest_ = left;
    a.stalledFor_ = 0;
  } else {
    a.stalledFor_ += dt;
  }
  // An agent wider than the mesh's erosion cannot reach an end at the mesh's edge: the crowd
  // keeps it a radius from the boundary, pressing on at a crawl. Near the end, no progress is there.
  const bool there = left <= std::max(a.stoppingDistance, kArriveEpsilon);
  // With radius 0.4 and no stopping distance, an agent held up for 0.3 s within 0.8 m of the end
  // has arrived. Farther away a stall does not end the journey, so an agent blocked midway keeps
  // trying.
  const bool stuckNear = a.stalledFor_ >= kStallTime && left <= std::max(a.stoppingDistance, 2 * a.radius);
  if (!there && !stuckNear) return;
  // hasPath_ stays set, so RemainingDistance still answers after arrival; the early return above
  // keeps later steps from halting the agent again.
  a.arrived_ = true;
  HaltAgent(a);
}

// Turns the agent towards its horizontal velocity by at most angularSpeed degrees per second. Only
// yaw is set, so climbing a slope does not tilt it.
void NavigationWorld::Face(NavMeshAgent& a, Vec3 velocity, float dt) {
  const Vec3 flat(velocity.x, 0, velocity.z);
  if (Magnitude(flat) < kTurnMinSpeed) return;
  const Vec3 forward = a.transform().forward();
  // Yaw 0 faces +z and 90 faces +x, hence x before z in atan2.
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float target = glm::degrees(std::atan2(flat.x, flat.z));
  // Wrapping picks the shorter way round. From 170 to -170 the raw difference of -340 becomes 20;
  // at 120 degrees per second and a step of 0.1 s the agent turns 12 to 182, and in the next step
  // the remaining 8 is within reach, so it lands exactly on the target.
  const float delta = WrapDegrees(target - current);
  const float step = std::max(a.angularSpeed, 0.0f) * dt;
  if (delta == 0 || step == 0) return;
  const float yaw = std::abs(delta) <= step ? target : current + std::copysign(step, delta);
  a.transform().SetRotation(AngleAxis(yaw, kUp));
}

}  // namespace cw
