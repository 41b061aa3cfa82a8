#pragma once
// The grandpa: stands at his home point "PosGrandPA", leaves it when he sees the player or when a
// zone calls him (State2), searches the spot for five seconds and walks home. His catch requests
// one interstitial; a bullet stuns him for 200 s; hard mode ends the game after his first catch.
//
// Data keys: interstitialAds, CameraGrandPA, CameraGrandPApos, CameraGrandPArot, HumanPAPos,
// DefaultPosition, AnimT2, State, StateAD, TimerSearch, TimerDie, TimerZastryala, TimerAttack,
// TimerAttackOfftime, TimerSee, AngleSee.

#include "enemies/pursuer.h"
#include "state/pursuer_calls.h"

namespace cw {

class HumanPa : public Pursuer, public HumanPaShared {
 public:
  static inline Vec3 PositionGo{0};
  static inline Vec3 PositionOld{0};
  static void ResetClassFields();

  Vec3 DefaultPosition{0};  // the home point

  HumanPa();
  void Start() override;
  void GoDefault() override;

  static void Register(Registry& r);

 protected:
  void BeforeStateStep() override;
  void Walking() override;
  void Searching() override;
  void OnStuck() override { PositionGo = DefaultPosition; }
};

}  // namespace cw
