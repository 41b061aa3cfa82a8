#pragma once
// The win panels of "final2": the first after 18 s (the ending music on "Finish1" and "Finish2"
// fades out over the next second), the second after 28 s. Their buttons go back to the main menu
// and open the store page.
//
// Data keys: `Panel1`, `Panel2` (object references, required), `Timer1`, `Timer2` (s), `State`.

#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class Registry;

class Game2FinishPromo : public Sequence {
 public:
  ObjectRef Panel1;
  ObjectRef Panel2;
  float Timer1 = 18;
  float Timer2 = 28;
  int State = 0;  // 0 nothing yet, 1 first panel, 2 second panel

  void Start() override;
  void Update() override;
  void ButtonMainMenu();
  void RateGame();
  static void Register(Registry& r);
};

}  // namespace cw
