#pragma once
// The autopilot of `walkto`: walks the player along a navmesh path as a player would. A finger on
// the look field turns the view toward the next corner and the joystick pushes, until the player
// is within reach of the object or the walk gives up.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cw {

class Fingers;
class FixedJoystick;

// The scene's "Fixed Joystick"; throws std::runtime_error when it has none.
FixedJoystick& SceneJoystick(Engine& e);

class Autopilot {
 public:
  static constexpr float kArrive = 1.5f;  // metres on the floor plan
  static constexpr float kReach = 2.0f;  // metres in 3D, from the body's middle
  static constexpr float kOnFloor = 0.6f;  // the feet this near the height of the floor under the goal
  // Moved less than kBudge metres in kStall seconds: the walk is stuck.
  static constexpr float kStall = 4.0f, kBudge = 0.3f;
  // Pressed against a body off the navmesh this long, it steps back and to the side this long,
  // then goes round.
  static constexpr float kPressed = 1.0f, kBackOff = 0.5f;
  static constexpr float kGiveUp = 30.0f;
  static constexpr float kTurnRate = 360.0f;  // degrees a second
  static constexpr float kFingerTravel = 400.0f;  // pixels before the look finger is put back
  // Re-planned on this cadence, or at once when the goal moves; in between the corners stand.
  static constexpr float kRepath = 0.5f, kGoalMoved = 0.1f;

  // `where` prefixes the lines it logs (the script step's place).
  Autopilot(std::string target, std::string where, float startedAt);

  // One frame's steering, before the frame runs: false once the walk is over, with the finger
  // lifted and the joystick let go.
  bool Steer(Engine& e, Fingers& fingers, float dt);
  // Why the walk gave up (journaled as it did), or empty: it arrived or still walks.
  const std::string& gaveUp() const { return gaveUp_; }
  // Ends a walk that a new one replaces: a give-up unless it had arrived.
  void Abandon(Engine& e, Fingers& fingers, const std::string& why);
  bool walking() const { return walking_; }
  // Within reach of the goal in 3D and standing on the goal's floor.
  static bool Arrived(Engine& e, const GameObject& player, Vec3 goal);

 private:
  bool Stop(Engine& e, Fingers& fingers, const std::string& why);
  void LiftLook(Fingers& fingers);
  void Replan(Engine& e, GameObject& player, Vec3 from, Vec3 to);
  Vec3 Heading(Vec3 from, Vec3 to);
  void Turn(Engine& e, Fingers& fingers, Quat facing, Vec3 dir, float dt);

  bool GiveUp(Engine& e, Fingers& fingers, const std::string& why);

  std::string target_, where_;
  float startedAt_;
  std::string gaveUp_;
  std::string scene_;  // the scene it set out in
  bool walking_ = true;
  std::optional<Vec3> still_;  // where it last moved from, and when
  float stillSince_ = 0;
  float backOffUntil_ = -1;  // stepping back from a prop it is pressed against
  std::optional<int> finger_;  // on the look field
  Vec2 fingerStart_{0};
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
  Vec3 pathGoal_{0};
  float pathAge_ = kRepath;
};

}  // namespace cw
