#pragma once
// The car finish of the ending scene: the player arrives, the win panel shows and the car's engine
// fades out at one volume unit a second; five seconds later the second page replaces the picture.
// Waiting (`State2` 0) -> arrived (`State2` 1) -> finished (`State1` 1), never back.
//
// Data keys: `Timer2`, `State1`, `State2`. The panels and the engine sound are found at start.

#include "platform/engine.h"

namespace cw {

class Registry;
class AudioSource;

class trigger : public Component {
 public:
  ObjectRef Panel;
  ObjectRef Panel2;
  ObjectRef ImageText;
  float Timer2 = 5.0f;
  int State1 = 0;
  int State2 = 0;
  AudioSource* Engine = nullptr;  // the audio source of the car "BMWX54"

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Register(Registry& r);

 private:
  void Arrive();
};

}  // namespace cw
