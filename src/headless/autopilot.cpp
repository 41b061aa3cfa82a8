#include "headless/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "common/rig.h"
#include "headless/fingers.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "player/fixed_touch_field.h"
#include "player/joystick.h"
#include "state/varibles_global.h"

namespace cw {

FixedJoystick& SceneJoystick(Engine& e) {
  GameObject* o = e.Find(rig::Joystick);
  FixedJoystick* j = o ? o->GetComponent<FixedJoystick>() : nullptr;
  if (!j) throw std::runtime_error("no active \"Fixed Joystick\" with a joystick in this scene");
  return *j;
}

namespace {
// A screen point whose topmost UI element is the look field, or nullopt when the scene has none.
std::optional<Vec2> LookFieldPoint(Engine& e) {
  const Vec2 screen = e.input().screenSize();
  for (int row = 1; row < 8; ++row)
    for (int col = 15; col >= 1; --col) {
      const Vec2 p{screen.x * col / 16.0f, screen.y * row / 8.0f};
      for (GameObject* o = e.input().RaycastUi(e, p); o; o = o->parent())
        if (o->GetComponent<FixedTouchField>()) return p;
    }
  return std::nullopt;
}
}  // namespace

Autopilot::Autopilot(std::string target, std::string where, float startedAt)
    : target_(std::move(target)), where_(std::move(where)), startedAt_(startedAt) {}

void Autopilot::LiftLook(Fingers& fingers) {
  if (finger_) fingers.Lift(*finger_);
  finger_.reset();
}

bool Autopilot::Stop(Engine& e, Fingers& fingers, const std::string& why) {
  walking_ = false;
  LiftLook(fingers);
  if (GameObject* j = e.Find(rig::Joystick))
    if (auto* js = j->GetComponent<FixedJoystick>()) js->SetInput(Vec2(0));
  if (!why.empty()) e.Log(where_ + "walkto " + target_ + ": " + why);
  return false;
}

bool Autopilot::GiveUp(Engine& e, Fingers& fingers, const std::string& why) {
  gaveUp_ = why;
  e.journal().Record("walkto", {{"target", target_}, {"gaveUp", why}});
  return Stop(e, fingers, why);
}

void Autopilot::Abandon(Engine& e, Fingers& fingers, const std::string& why) {
  if (walking_) GiveUp(e, fingers, why);
}

bool Autopilot::Arrived(Engine& e, const GameObject& player, Vec3 goal) {
  const Vec3 from = player.transform().position();
  Vec3 flat = goal - from;
  flat.y = 0;
  if (Magnitude(flat) > kArrive || Distance(goal, from) > kReach) return false;
  // The floor under the goal, where the mesh has one near it: a door above the player's head is
  // on the storey above, not within reach.
  Vec3 floor;
  if (!e.navigation().hasMesh() || !e.navigation().SamplePosition(goal, 1.5f, floor)) return true;
  float feet = from.y;
  if (auto* capsule = player.GetComponent<CharacterController>()) feet -= capsule->height / 2;
  return std::abs(feet - floor.y) <= kOnFloor;
}

bool Autopilot::Steer(Engine& e, Fingers& fingers, float dt) {
  // A walk into a finish that changes the scene is over with it.
  if (scene_.empty()) scene_ = e.activeSceneName();
  if (e.activeSceneName() != scene_) return Stop(e, fingers, "");
  GameObject* player = e.Find(rig::Player);
  GameObject* goal = e.hasScene() ? e.scene().FindIncludingInactive(target_) : nullptr;
  if (!player || !goal) return GiveUp(e, fingers, "no player rig or no object to walk to");
  const Vec3 from = player->transform().position();
  const Vec3 to = goal->transform().position();
  if (Arrived(e, *player, to)) return Stop(e, fingers, "");
  const float left = Distance(from, to);
  char shortBy[64];
  std::snprintf(shortBy, sizeof shortBy, "%.1f m short", left);
  if (e.time() - startedAt_ >= kGiveUp) return GiveUp(e, fingers, std::string("gave up after 30 s, ") + shortBy);
  if (!still_ || Distance(*still_, from) > kBudge) {
    still_ = from;
    stillSince_ = e.time();
  } else if (e.time() - stillSince_ >= kStall) {
    return GiveUp(e, fingers, std::string("gave up: stuck, ") + shortBy);
  }
  pathAge_ += dt;
  const float now = e.time();
  if (now - stillSince_ >= kPressed && backOffUntil_ < now - kPressed) {
    backOffUntil_ = now + kBackOff;
    pathAge_ = kRepath;  // a new path from wherever the step back ends
  }
  if (now < backOffUntil_) {
    // Wedged by what the navmesh does not know (a pursuer standing in the way, beside a wall), as
    // a player would: back and to the side, then round it. Props the mesh marks are slid round.
    SceneJoystick(e).SetInput(Vec2(-0.7f, -0.7f));
    return true;
  }
  if (pathAge_ >= kRepath || Distance(to, pathGoal_) > kGoalMoved) Replan(e, *player, from, to);
  const Vec3 dir = Heading(from, to);
  if (Magnitude(dir) == 0) return GiveUp(e, fingers, std::string("gave up: over the goal but not on its floor, ") + shortBy);
  const Quat facing = player->transform().rotation();
  Turn(e, fingers, facing, dir, dt);
  Vec2 stick{glm::dot(dir, Right(facing)), glm::dot(dir, Forward(facing))};
  SceneJoystick(e).SetInput(Magnitude(Vec3(stick, 0)) > 0 ? stick / std::max(1.0f, glm::length(stick)) : Vec2(0));
  return true;
}

// A partial path (goal unreachable) still leads as close as the mesh allows; from its end the
// player walks straight on, as through a doorway the mesh counts shut (a code door it opened).
// The path starts under the player's feet: from the body's middle, a stair's tread is farther
// than the floor beside the stairwell, and the path would lead back round the rail.
void Autopilot::Replan(Engine& e, GameObject& player, Vec3 from, Vec3 to) {
  Vec3 feet = from;
  if (auto* capsule = player.GetComponent<CharacterController>()) feet.y -= capsule->height / 2 - 0.05f;
  const bool whole = e.navigation().FindPath(feet, to, corners_);
  Vec3 toEnd = corners_.empty() ? Vec3(0) : corners_.back() - from;
  toEnd.y = 0;
  if (!whole && Magnitude(toEnd) < 1.0f) corners_.clear();
  pathGoal_ = to;
  pathAge_ = 0;
  next_ = 0;
}

// Toward the first corner not yet within reach, on the floor plan.
Vec3 Autopilot::Heading(Vec3 from, Vec3 to) {
  auto reached = [&](Vec3 c) { return Magnitude(Vec3(c.x - from.x, 0, c.z - from.z)) <= 0.3f; };
  while (next_ < corners_.size() && reached(corners_[next_])) ++next_;
  Vec3 dir = (next_ < corners_.size() ? corners_[next_] : to) - from;
  dir.y = 0;
  return Normalized(dir);
}

// At most kTurnRate degrees a second, by sliding a finger on the look field; a finger that has
// travelled far is lifted and put back down on the next frame.
void Autopilot::Turn(Engine& e, Fingers& fingers, Quat facing, Vec3 dir, float dt) {
  const float want = glm::degrees(std::atan2(dir.x, dir.z));
  const float have = glm::degrees(std::atan2(Forward(facing).x, Forward(facing).z));
  const float maxTurn = kTurnRate * dt;
  const float delta = std::clamp(std::remainder(want - have, 360.0f), -maxTurn, maxTurn);
  const float sensitivity = VariblesGlobal::Sensitivity;
  if (Fingers::Finger* f = finger_ ? fingers.Find(*finger_) : nullptr) {
    if (std::abs(f->position.x - fingerStart_.x) > kFingerTravel)
      LiftLook(fingers);
    else if (sensitivity > 0 && std::abs(delta) > 1e-3f)
      fingers.MoveBy(f->id, Vec2(delta / sensitivity, 0));
  } else if (std::abs(delta) > 1e-3f) {
    finger_.reset();
    if (auto p = LookFieldPoint(e)) {
      fingerStart_ = *p;
      // Its finger turns the view only: a door or a car under it is not tapped.
      finger_ = fingers.PutDown(*p, false);
    }
  }
}

}  // namespace cw
