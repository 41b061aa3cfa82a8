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

 private:
  bool Stop(Engine& e, Fingers& fingers, const std::string& why);
  void LiftLook(Fingers& fingers);
  void Replan(Engine& e, GameObject& player, Vec3 from, Vec3 to);
  Vec3 Heading(Vec3 from, Vec3 to);
  void Turn(Engine& e, Fingers& fingers, Quat facing, Vec3 dir, float dt);

  std::string target_, where_;
  float startedAt_;
  std::optional<int> finger_;  // on the look field
  Vec2 fingerStart_{0};
  std::vector<Vec3> corners_;
  std::size_t next_ = 0;
  Vec3 pathGoal_{0};
  float pathAge_ = kRepath;
};

}  // namespace cw
