#pragma once
// The car finish of "final": a trigger volume where the driven car stops. When the player's figure
// arrives, the first win panel shows and the engine sound fades out by one volume unit a second;
// 5 s later the caption "ImageText" goes and the second panel shows.
//
// Data keys: `Timer2` (s), `State1`, `State2`. Looks up "BMWX54" (its AudioSource), "FinishText",
// "TextRate", "TextMain", "Panel", "Panel2" and "ImageText" at start.

#include "common/component_ref.h"
#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class AudioSource;

class AudioSource;
class Collider;
struct Collision;
class Registry;

class trigger : public Sequence {
 public:
  ObjectRef Panel;
  ObjectRef Panel2;
  ObjectRef ImageText;
  float Timer2 = 5.0f;
  int State1 = 0;  // 1 once the second panel is shown
  int State2 = 0;  // 1 once the player has arrived
  ObjectRef Engine;  // the car's object; its AudioSource is the engine sound

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Register(Registry& r);

 private:
  ComponentRef<AudioSource> engineSound_;
  void Arrive();
};

}  // namespace cw
