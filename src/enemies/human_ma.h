#pragma once
// The granny: patrols the landmarks of her scene, comes to noises written into her goal point,
// sees, chases and catches the player (two interstitial requests per catch), and is stunned for
// 120 s by a bullet. Hard mode ends the game after her first catch.
//
// Data keys: interstitialAds (the object with the scene's InterstitialAd), CameraGrandMA,
// CameraGrandMApos, CameraGrandMArot, HumanMaPos, AnimT2, State, StateAD, TimerSearch, TimerDie,
// TimerZastryala, TimerAttack, TimerAttackOfftime, TimerSee, AngleSee. Player, the camera and the
// captured vectors are overwritten at start.

#include "enemies/pursuer.h"
#include "state/pursuer_calls.h"

namespace cw {

class HumanMa : public Pursuer, public HumanMaShared {
 public:
  static inline Vec3 PositionOld{0};  // her position at the end of the last frame
  static void ResetClassFields();

  HumanMa();
  void Start() override;
  void GoDefault() override;
  // A random landmark of the scene becomes the goal.
  void GeneratePosition();

  static void Register(Registry& r);

 protected:
  void Walking() override;
  void Searching() override;
  void OnStuck() override { GeneratePosition(); }
};

}  // namespace cw
