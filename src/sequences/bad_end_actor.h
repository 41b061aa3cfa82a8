#pragma once
// The actors of the bad ends: the granny, who keeps facing the view and attacks on its cue, and the
// grandpa, who walks off for 2 s, searches for 2 s and then idles. Each keeps turning toward its
// `Player` (the view) by a spherical step of 0.1 a frame. Each removes its object at start when
// `BadEndNumber` picks the other ending. `Action` is class-level: the views cue it.
//
// Data keys: `Player` (object reference, required), and the grandpa's `Timer1`, `Timer2` (s).

#include <string>

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class Registry;

class BadEndActor : public Sequence {
 public:
  ObjectRef Player;
  std::string AnimT2;

  // Clears the actor's flags, then sets `AnimT`; repeating the last name does nothing.
  void SetAnimate(const std::string& AnimT);

 protected:
  explicit BadEndActor(int ending) : ending_(ending) {}
  // False when the actor was removed because the other ending plays.
  bool StartFor();
  // Faces the view a little more; false once the view is gone.
  bool TurnToPlayer();

 private:
  int ending_;
};

class chapter1granny1granny : public BadEndActor {
 public:
  static inline int Action = 0;  // 0 idle, 1 attack

  chapter1granny1granny() : BadEndActor(0) {}
  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

class chapter1grandpa1grandpa : public BadEndActor {
 public:
  static inline int Action = 0;  // 0 wait, 1 walk, 2 search, 3 idle

  float Timer1 = 2.0f;
  float Timer2 = 2.0f;
  Vec3 Pos{0};

  chapter1grandpa1grandpa() : BadEndActor(1) {}
  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

}  // namespace cw
