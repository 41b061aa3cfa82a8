#pragma once
// The bridge finish of chapter 2: an invisible trigger volume at the far end of the village bridge.
// The player walking in earns the bridge achievement, raises `Level` to 2 (a higher one stays),
// saves, picks the walk ending (`game2_Final` = 1) and loads "final2" under the loading overlay.
// Other colliders (pursuers, thrown bodies) do nothing.
//
// Data keys: `Player` (object reference; found as "FPSController" at start).

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class Collider;
class Registry;

class Game2FinishMost : public Sequence {
 public:
  ObjectRef Player;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void SoundComplete();
  static void Register(Registry& r);
};

}  // namespace cw
