#pragma once
// The two sequences of "final2", one kept by `game2_Final` (0 the boat, 1 the bridge); the other
// removes its object at start, and a value that is neither picks nothing and says so in the log.
// Each walks its figure on the navmesh to a target sphere while a camera follows a look target
// that sweeps across the view: the boat's sweeps out for 4 s, holds 3 s and sweeps back 3 s; the
// walker's sweeps out for 2 s and then follows the police car for good.
//
// Data keys: `Timer1`, `Timer2`, `Timer3` (s). Needs a NavMeshAgent on the same object.

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class NavMeshAgent;
class Registry;

// Shared start of both: keeps the object only for its ending and sends the figure on its way.
class Chapter2Ending : public Sequence {
 public:
  NavMeshAgent* navMeshAgent = nullptr;
  float CamX1 = 0;
  float CamY1 = 0;
  int State1 = 0;
  int State2 = 1;
  int State3 = 1;

 protected:
  // False when the object is removed (the other ending, or a stop for a missing object).
  bool StartFor(int ending, const char* goal);
  // One frame of the sweep's timed steps, kept in the flags State1..State3 (0: the running one);
  // a step that runs out hands over in the same frame. The running step, or steps.size() after.
  int RunSteps(std::span<const TimedStep> steps, float dt);
  // Moves the look target's x and y at these rates, keeping its z.
  void Sweep(GameObject& look, float xRate, float yRate, float dt);
};

class Game2Canoe : public Chapter2Ending {
 public:
  ObjectRef CameraCanoe;
  ObjectRef CameraLookCanoe;
  float Timer1 = 4;
  float Timer2 = 3;
  float Timer3 = 3;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

class game2WalkFinish : public Chapter2Ending {
 public:
  ObjectRef CameraLookWalk;
  ObjectRef CameraWalk;
  ObjectRef CopCar;
  float Timer1 = 2;
  float Timer2 = 3;  // kept for the data; nothing counts it
  float Timer3 = 3;  // likewise

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

}  // namespace cw
