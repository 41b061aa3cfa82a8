// The character capsule's collide-and-slide, in three passes as character controllers usually
// do it: up (the asked rise plus the step height), sideways (sliding along what it meets), down
// (back by the step, the asked fall, and a snap to the ground while walking on it). Walking over
// flat ground with nothing in the way takes one sweep along the floor and a ray down instead.

#include <algorithm>
#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/physics/physics_internal.h"

namespace cw {

namespace {

constexpr float kGap = 0.01f;  // kept between the capsule and what it touches
constexpr int kIterations = 4;
constexpr float kFlat = 0.9999f;  // a ground normal this upright is level floor

struct MoveRun {
  MoveRun(PhysicsWorld::Impl& w, CharacterController& c, float walkable, float stepHeight, float snapReach, Vec3 direction,
          float length, std::vector<ControllerColliderHit>& hitBuffer)
      : world(w), cc(c), walkableY(walkable), step(stepHeight), snap(snapReach), moveDirection(direction), moveLength(length),
        hits(hitBuffer) {
    hits.clear();
  }
  PhysicsWorld::Impl& world;
  CharacterController& cc;
  float walkableY;  // cos(slopeLimit): normals at least this upright are ground
  float step;       // the step height
  float snap;       // extra reach of the down pass while walking on ground
  Vec3 moveDirection;
  float moveLength;
  int flags = kCollidedNone;
  bool steepLanding = false;
  Vec3 ground{0, 1, 0};  // the normal of the last ground it met
  std::vector<ControllerColliderHit>& hits;  // the world's, reused from move to move

  void Record(const SweepHit& h, bool ground = false) {
    if (ground || h.normal.y >= walkableY) {
      flags |= kCollidedBelow;
      this->ground = h.normal;
    } else if (h.normal.y <= -0.7f)
      flags |= kCollidedAbove;
    else
      flags |= kCollidedSides;
    for (const auto& e : hits)
      if (e.collider == h.collider) return;
    hits.push_back(ControllerColliderHit{&cc, h.collider, &h.collider->gameObject(), h.point, h.normal, moveDirection,
                                         moveLength});
  }

  // Moves toward centre + motion, stopping kGap short of what it meets. `known` is the result of
  // this very sweep when it was just cast (the down pass probes first), so it is not cast twice.
  bool Advance(Vec3& centre, Vec3 motion, SweepHit& hit, const SweepHit* known = nullptr) {
    const float len = glm::length(motion);
    if (len < 1e-6f) return false;
    if (known) hit = *known;
    if (!(known ? known->collider != nullptr : world.SweepCapsule(cc, centre, centre + motion, hit))) {
      centre += motion;
      return false;
    }
    const Vec3 dir = motion / len;
    const float approach = std::max(0.1f, -glm::dot(dir, hit.normal));
    centre += dir * std::max(0.0f, hit.fraction * len - kGap / approach);
    return true;
  }

  // Collide-and-slide along up to kIterations surfaces. Sideways, walls are flattened to vertical
  // so that they never lift the capsule; downwards, ground stops it and steep slopes slide it.
  void Slide(Vec3& centre, Vec3 motion, bool sideways, const SweepHit* known = nullptr) {
    const Vec3 asked = motion;
    Vec3 target = centre + motion;
    Vec3 lastPlane(0);
    for (int i = 0; i < kIterations; ++i) {
      SweepHit hit;
      if (!Advance(centre, motion, hit, i == 0 ? known : nullptr)) return;
      Record(hit);
      const bool walkable = hit.normal.y >= walkableY;
      if (!sideways && walkable) return;
      Vec3 n = hit.normal;
      if (sideways && !walkable && std::abs(n.y) < 0.999f) n = glm::normalize(Vec3(n.x, 0, n.z));
      Vec3 rest = target - centre;
      rest -= n * glm::dot(rest, n);
      if (lastPlane != Vec3(0) && glm::dot(rest, lastPlane) < 0) {
        // Wedged between two surfaces: only their crease is left.
        Vec3 crease = glm::cross(lastPlane, n);
        if (glm::length(crease) < 1e-5f) return;
        crease = glm::normalize(crease);
        rest = crease * glm::dot(crease, rest);
      }
      // Never turned back against the asked motion: no jitter in corners.
      if (glm::dot(rest, asked) <= 1e-7f) return;
      lastPlane = n;
      motion = rest;
      target = centre + rest;
    }
  }

  // Resting on level floor and walking on over it with nothing in the way: one sweep along the
  // floor (none when standing) and a ray for the floor under the end. Anything else (something
  // met, a floor that is not level or not where the feet rest) leaves it to the three passes.
  bool Glide(Vec3& centre, Vec3 motion) {
    const Vec3 lateral(motion.x, 0, motion.z);
    SweepHit hit;
    if (glm::length(lateral) >= 1e-6f && world.SweepCapsule(cc, centre, centre + lateral, hit)) return false;
    const Vec3 end = centre + lateral;
    const float half = cc.worldHeight() / 2;
    SweepHit floor;
    if (!world.GroundRay(cc, end, half + 2 * kGap, floor) || floor.normal.y < kFlat) return false;
    const float gap = end.y - half - floor.point.y;
    if (gap < 0.5f * kGap || gap > 1.5f * kGap) return false;
    centre = end;
    Record(floor, true);
    return true;
  }

  Vec3 Run(Vec3 centre, Vec3 motion, float lift) {
    const float feet = centre.y - cc.worldHeight() / 2;
    const Vec3 lateral(motion.x, 0, motion.z);
    const float up = std::max(0.0f, motion.y);
    const float down = std::min(0.0f, motion.y);
    // 1. Up.
    float lifted = 0;
    if (up + lift > 0) {
      const float startY = centre.y;
      SweepHit hit;
      if (Advance(centre, Vec3(0, up + lift, 0), hit)) Record(hit);
      lifted = std::clamp(centre.y - startY - up, 0.0f, lift);
    }
    // 2. Sideways.
    Slide(centre, lateral, true);
    // 3. Down.
    const float drop = lifted - down;
    const float reach = drop + snap;
    if (reach <= 0) return centre;
    const Vec3 fall(0, -reach, 0);
    SweepHit probe;
    const bool found = world.SweepCapsule(cc, centre, centre + fall, probe);
    if (!found) probe.collider = nullptr;
    if (found && probe.normal.y >= walkableY) {
      Slide(centre, fall, false, &probe);
    } else if (found && lift > 0 && probe.fraction * reach <= drop + 1e-4f && OnStepEdge(probe, feet)) {
      // Came down on the edge of a step no higher than the step height: stand on it.
      Advance(centre, fall, probe, &probe);
      Record(probe, true);
    } else {
      if (found && probe.fraction * reach <= drop && lift > 0) steepLanding = true;
      Slide(centre, Vec3(0, -drop, 0), false);
    }
    return centre;
  }

  // The rounded bottom touches an edge with a slanted normal; what counts is the face it rests on.
  bool OnStepEdge(const SweepHit& h, float feet) const {
    if (h.point.y - feet > step + 1e-3f) return false;
    Vec3 inward(-h.normal.x, 0, -h.normal.z);
    if (glm::length(inward) < 1e-4f) return false;
    inward = glm::normalize(inward) * 0.01f;
    RaycastHit face;
    const float rise = 0.05f;
    return cc.services().world<PhysicsWorld>().Raycast(h.point + inward + Vec3(0, rise, 0), {0, -1, 0}, rise + 0.02f, face, kAllLayers,
                                         &cc.gameObject()) &&
           face.normal.y >= walkableY;
  }
};

}  // namespace

int CharacterController::Move(Vec3 motion) {
  if (!internal || !internal->inWorld || !isActiveAndEnabled()) return kCollidedNone;
  PhysicsWorld::Impl& w = *internal->world;
  w.Prepare();
  if (!internal->actor || !internal->actor->bullet) return kCollidedNone;

  const Vec3 start = worldCenter();
  if (!internal->memo) internal->memo = std::make_unique<MoveMemo>();
  MoveMemo& memo = *internal->memo;
  const Vec3 scale = WorldScale(gameObject());
  const std::uint64_t hierarchy = services().scene().hierarchyEpoch();
  const bool same = memo.valid && memo.hierarchy == hierarchy && memo.center == center && memo.scale == scale &&
                    memo.radius == radius && memo.height == height;
  const bool asked = same && memo.start == start && memo.motion == motion && memo.slopeLimit == slopeLimit &&
                     memo.stepOffset == stepOffset && memo.grounded == grounded_;
  if (asked && memo.revision != w.revision && !w.ChangedNear(memo.revision, internal->actor, memo.lo, memo.hi))
    memo.revision = w.revision;
  if (!(asked && memo.revision == w.revision)) {
    const std::uint64_t revision = w.revision;
    // Where the last clear sweep left it, with nothing changed near since, it overlaps nothing.
    const bool overlapsNothing = same && memo.clear && memo.end == start &&
                                 (memo.revision == revision || !w.ChangedNear(memo.revision, internal->actor, memo.lo, memo.hi));
    memo.valid = false;
    bool clear = false;
    Vec3 ground(0, 1, 0);
    memo.end = Slide(start, motion, !overlapsNothing, memo.flags, memo.hits, ground, clear);
    memo = MoveMemo{revision, hierarchy, start, motion, center, scale, radius, height, slopeLimit, stepOffset,
                    grounded_, memo.end, memo.flags, std::move(memo.hits), w.revision == revision, ground, clear};
    // Where the sweeps, the recovery and the step-edge rays can reach from here, with room to spare.
    const float reach = glm::length(motion) + 2 * std::max(0.0f, stepOffset) * std::abs(scale.y) + worldRadius() +
                        worldHeight() / 2 + 0.5f;
    const btVector3 pad(reach, reach, reach);
    memo.lo = ToBt(glm::min(start, memo.end)) - pad;
    memo.hi = ToBt(glm::max(start, memo.end)) + pad;
  }
  const Vec3 end = memo.end;
  transform().SetPosition(transform().position() + (end - start));
  w.PlaceCharacter(*this);
  const float dt = services().deltaTime();
  velocity_ = dt > 0 ? (end - start) / dt : Vec3(0);
  flags_ = memo.flags;
  grounded_ = (flags_ & kCollidedBelow) != 0;
  groundNormal_ = grounded_ ? memo.ground : Vec3(0, 1, 0);
  for (const auto& hit : memo.hits) w.QueueHit(hit);
  return flags_;
}

Vec3 CharacterController::Slide(Vec3 start, Vec3 motion, bool recover, int& flags, std::vector<ControllerColliderHit>& hits,
                                Vec3& ground, bool& clear) {
  PhysicsWorld::Impl& w = *internal->world;
  const Vec3 from = recover ? w.RecoverFromPenetration(*this, start) : start;
  const float scaleY = std::abs(WorldScale(gameObject()).y);
  const float walkableY = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f))) - 1e-4f;
  const float lateral = std::hypot(motion.x, motion.z);
  const float step = std::max(0.0f, stepOffset) * scaleY;
  // Walking: on the ground and rising no steeper than a walkable slope (not jumping).
  const float limit = std::clamp(slopeLimit, 0.0f, 89.0f);
  const bool walking = grounded_ && motion.y <= lateral * std::tan(glm::radians(limit)) + 1e-6f;
  const float lift = walking && lateral > 0 ? step : 0.0f;
  const float snap = walking ? step : 0.0f;
  const Vec3 direction = Normalized(motion);
  const float length = glm::length(motion);

  MoveRun stepping{w, *this, walkableY, step, snap, direction, length, w.moveHits[0]};
  const MoveRun* run = &stepping;
  Vec3 end = from;
  clear = walking && motion.y <= 0 && stepping.Glide(end, motion);
  if (!clear) {
    end = stepping.Run(from, motion, lift);
    if (stepping.steepLanding) {
      // Stepping up landed on a slope too steep to stand on: walk into it instead.
      MoveRun flat{w, *this, walkableY, step, snap, direction, length, w.moveHits[1]};
      end = flat.Run(from, motion, 0);
      flags = flat.flags;
      ground = flat.ground;
      hits.assign(flat.hits.begin(), flat.hits.end());
      return end;
    }
  }
  // Pushed out of something first, it may not be out of all of it: the next move looks again.
  clear = clear && from == start;
  flags = run->flags;
  ground = run->ground;
  hits.assign(run->hits.begin(), run->hits.end());
  return end;
}

bool CharacterController::isGrounded() const { return grounded_; }
Vec3 CharacterController::groundNormal() const { return groundNormal_; }
Vec3 CharacterController::velocity() const { return velocity_; }
int CharacterController::collisionFlags() const { return flags_; }

void CharacterController::SetHeight(float h) {
  height = h;
  Refresh();
}

void CharacterController::SetRadius(float r) {
  radius = r;
  Refresh();
}

Vec3 CharacterController::worldCenter() const { return transform().TransformPoint(center); }

float CharacterController::worldRadius() const {
  const Vec3 s = glm::abs(WorldScale(gameObject()));
  return std::max(1e-3f, std::abs(radius) * std::max(s.x, s.z));
}

float CharacterController::worldHeight() const {
  const float s = std::abs(WorldScale(gameObject()).y);
  return std::max(std::abs(height) * s, 2 * worldRadius());
}

}  // namespace cw
