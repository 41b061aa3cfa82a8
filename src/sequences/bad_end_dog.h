#pragma once
// The dogs of the grandpa's bad end: they wait until the whistle (`BadEndDog1` = 1), then run to
// "GrandPa1" on the scene's navmesh. `chapter1dog2` attacks 5 s after the whistle and ends the game
// 0.7 s later on the death panel. They belong to the grandpa's ending and remove their objects at
// start when `BadEndNumber` picks the granny's.
//
// Data keys: `Action`, and `chapter1dog2`'s `Timer1`, `Timer2` (s). Needs a NavMeshAgent.

#include <string>

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class NavMeshAgent;
class Registry;

class BadEndDog : public Sequence {
 public:
  NavMeshAgent* navMeshAgent = nullptr;
  std::string AnimT2;
  int Action = 0;  // 0 waiting, 2 running; chapter1dog2 also 3 attacking, 4 done

  void Start() override;
  void Update() override;
  // Clears the dog's flags, then sets `AnimT`; repeating the last name does nothing.
  void SetAnimate(const std::string& AnimT);

 protected:
  explicit BadEndDog(float speed) : speed_(speed) {}
  // What follows the run, every frame after the whistle.
  virtual void AfterWhistle() {}

 private:
  float speed_;
};

class chapter1dog1 : public BadEndDog {
 public:
  chapter1dog1() : BadEndDog(1.0f) {}
};

class chapter1dog3 : public BadEndDog {
 public:
  chapter1dog3() : BadEndDog(1.0f) {}
};

class chapter1dog2 : public BadEndDog {
 public:
  float Timer1 = 5.0f;
  float Timer2 = 0.7f;

  chapter1dog2() : BadEndDog(1.5f) {}

 protected:
  void AfterWhistle() override;
};

void RegisterBadEndDogs(Registry& r);

}  // namespace cw
