/*
 * Plays the closing shot of chapter 2 in one of two forms, picked by `game2_Final`. Start goes
 * through StartFor, which either drops the sequence or sends its figure walking, then finds the
 * camera objects and seeds CamX1 and CamY1 from the look target. Each Update advances the step
 * flags, moves the look target and only then turns the camera, so the view aims at this frame's
 * position.
 */
#include "sequences/chapter2_endings.h"

#include "platform/navigation.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr int kBoat = 0;
constexpr int kBridge = 1;
}  // namespace

// After false the caller's Start must return at once: the object is being removed or the sequence
// has halted.
bool Chapter2Ending::StartFor(int ending, const char* goal) {
  const int chosen = VariblesGlobal::game2_Final;
  if (chosen != ending) {
    // Said once, by the boat's sequence, which every "final2" carries first.
    if (ending == kBoat && chosen != kBoat && chosen != kBridge)
      engine().Log("game2_Final " + std::to_string(chosen) + " picks no ending");
    // Disabling as well as destroying keeps Update off without relying on the removal taking
    // effect at once.
    engine().Destroy(&gameObject());
    SetEnabled(false);
    return false;
  }
  navMeshAgent = gameObject().GetComponent<NavMeshAgent>();
  if (!navMeshAgent) {
    Halt("no NavMeshAgent on its object");
    return false;
  }
  GameObject* target = Need(goal);
  if (!target) return false;
  navMeshAgent->SetDestination(target->transform().position());
  return true;
}

// The flags are the only memory of progress: the first 0 marks the running step, three 1s mean the
// run is over. With 0.1 s left in step 0 and a frame of 0.5 s, step 0 runs out, step 1 is charged
// the whole 0.5 s, and the flags become 1, 0, 1.
int Chapter2Ending::RunSteps(std::span<const TimedStep> steps, float dt) {
  int* const flags[] = {&State1, &State2, &State3};
  int step = 0;
  while (step < 3 && *flags[step] != 0) ++step;
  AdvanceStep(steps, step, dt, NextStep::kSameFrame);
  for (int i = 0; i < 3; ++i) *flags[i] = i == step ? 0 : 1;
  return step;
}

// x and y come from the running totals, so a change made to them elsewhere is overwritten; z is
// read back from the object.
void Chapter2Ending::Sweep(GameObject& look, float xRate, float yRate, float dt) {
  CamX1 += xRate * dt;
  CamY1 += yRate * dt;
  look.transform().SetPosition({CamX1, CamY1, look.transform().position().z});
}

void Game2Canoe::Start() {
  if (!StartFor(kBoat, "SphereCanoe")) return;
  CameraCanoe = Need("CameraCanoe");
  CameraLookCanoe = Need("CameraLookCanoe");
  // Need returns null once halted, so one check covers both lookups.
  if (halted()) return;
  CamX1 = CameraLookCanoe->transform().position().x;
  CamY1 = CameraLookCanoe->transform().position().y;
}

void Game2Canoe::Update() {
  GameObject* look = Still(CameraLookCanoe, "CameraLookCanoe");
  GameObject* camera = look ? Still(CameraCanoe, "CameraCanoe") : nullptr;
  if (!camera) return;
  const float dt = engine().deltaTime();
  // At the default times the target goes about 40 * 4 = 160 units out along x and 48 * 3 = 144
  // back, ending some 16 short of its start. During the hold and after the last step nothing moves
  // it, but the camera keeps turning to it.
  const TimedStep steps[] = {{&Timer1, RunsOut::kAtZero}, {&Timer2, RunsOut::kBelowZero}, {&Timer3, RunsOut::kAtZero}};
  switch (RunSteps(steps, dt)) {
    case 0:  // out along the shore
      Sweep(*look, -40, 1, dt);
      break;
    case 2:  // back toward the boat, after the hold
      Sweep(*look, 48, -2, dt);
      break;
  }
  LookAt(camera->transform(), look->transform().position());
}

void game2WalkFinish::Start() {
  if (!StartFor(kBridge, "SphereWalk")) return;
  CameraLookWalk = Need("CameraLookWalk");
  CameraWalk = Need("CameraWalk");
  CopCar = Need("CopCar");
  if (halted()) return;
  CamX1 = CameraLookWalk->transform().position().x;
  CamY1 = CameraLookWalk->transform().position().y;
}

void game2WalkFinish::Update() {
  GameObject* look = Still(CameraLookWalk, "CameraLookWalk");
  GameObject* camera = look ? Still(CameraWalk, "CameraWalk") : nullptr;
  if (!camera) return;
  const float dt = engine().deltaTime();
  // With a single step, RunSteps returns 1 for good once Timer1 is over, after about 30 * 2 = 60
  // units of sweep.
  const TimedStep steps[] = {{&Timer1, RunsOut::kAtZero}};
  if (RunSteps(steps, dt) == 0) {
    Sweep(*look, -30, 1, dt);  // out across the road
  } else {
    // Then the police car, for good.
    GameObject* car = Still(CopCar, "CopCar");
    if (!car) return;
    look->transform().SetPosition(car->transform().position());
  }
  LookAt(camera->transform(), look->transform().position());
}

void Game2Canoe::Register(Registry& r) {
  r.Add<Game2Canoe>("Game2Canoe").State("CameraCanoe", &Game2Canoe::CameraCanoe).State("CameraLookCanoe", &Game2Canoe::CameraLookCanoe)
      .Field("Timer1", &Game2Canoe::Timer1)
      .Field("Timer2", &Game2Canoe::Timer2)
      .Field("Timer3", &Game2Canoe::Timer3);
}

void game2WalkFinish::Register(Registry& r) {
  r.Add<game2WalkFinish>("game2WalkFinish")
      .Field("Timer1", &game2WalkFinish::Timer1)
      .Field("Timer2", &game2WalkFinish::Timer2)
      .Field("Timer3", &game2WalkFinish::Timer3);
}

}  // namespace cw
