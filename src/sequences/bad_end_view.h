#pragma once
// The views of the two hard-mode bad ends in "badend": the player's camera, held at a drifting
// place and aimed at a look target that a 13-step script moves, until it is knocked over (the
// granny's) or dropped backwards (the grandpa's). `BadEndNumber` keeps one of them; the other
// removes its object at start. Both scripts are a table of steps: a duration, the look target's
// drift and the view's own drift per second; the one-shot cues of a step are in Cue().
//
// Data keys: `CamPos`, `LookPos`, `TimerLook` (13 durations), `TimerMove`, `StateLook`.

#include <array>
#include <vector>

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class AudioSource;
class Registry;

struct ViewStep {
  float duration;
  Vec3 target{0};  // the look target's drift, units per second; a moving step when not zero
  Vec3 view{0};    // the held place's drift, after the target has moved
};

struct BadEndViewConfig {
  int ending;          // the BadEndNumber that keeps this view
  const char* target;  // the look target's name
  Vec3 drift;          // the held place's drift per second while TimerMove lasts
  int holdThrough;     // the place is held while StateLook is at most this
  bool lookFirst;      // turns to the target before the script (else after the hold)
  std::array<ViewStep, 13> steps;
};

class BadEndView : public Sequence {
 public:
  static constexpr int kSteps = 13;

  Vec3 CamPos{0};
  Vec3 LookPos{0};
  ObjectRef LookCamera1;
  AudioSource* Drag = nullptr;  // on the view's own object
  std::vector<float> TimerLook;
  float TimerMove = 17.5f;
  int StateLook = 0;
  int StateAddForce = 0;
  int StateDeath = 0;

  void Start() override;
  void Update() override;

 protected:
  explicit BadEndView(const BadEndViewConfig& config);
  // The step's own actions beyond the drifts, every frame it is current.
  virtual void Cue(int step) = 0;
  void SilenceDrag();
  // TimerLook as the script's timed steps, each out below zero.
  std::span<const TimedStep> LookSteps();
  // Gives the view a physics body and pushes it once with `force` (newtons over one step).
  void Knock(Vec3 force);

 private:
  void MoveTarget(GameObject& target, const ViewStep& step, float dt);
  const BadEndViewConfig& config_;
  std::vector<TimedStep> lookSteps_;  // into TimerLook
};

class chapter1granny1 : public BadEndView {
 public:
  chapter1granny1();
  static void Register(Registry& r);

 protected:
  void Cue(int step) override;
};

class chapter1grandpa1 : public BadEndView {
 public:
  int StateDestroy = 0;
  int StateSvist = 0;

  chapter1grandpa1();
  void Start() override;
  static void Register(Registry& r);

 protected:
  void Cue(int step) override;
};

}  // namespace cw
