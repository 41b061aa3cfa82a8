#pragma once
// The grandpa's dog in the village: it follows the grandpa until a pursuer reaches the village
// trigger, then guards four posts (two while the dark door is locked, and the post that matches a
// canoe paddle or a board in the player's hand). Once it has seen the player it runs at 9 for good;
// it is drawn to the meat and eats for up to a minute. Its catch asks no advert and ignores hard
// mode, but restarts the chapter while the dark door is still locked. A bullet stuns it for 5 s.
//
// Data keys: CameraGrandMA (its catch camera "CameraDogPA"), CameraGrandMApos, CameraGrandMArot,
// HumanMaPos, DogPos0..DogPos3, AnimT2, State, TimerSearch, TimerDie, TimerZastryala, TimerSee,
// TimerAttack (1.5), TimerAttackOfftime, TimerEat, AngleSee (210). DogMost is a marker class.

#include "enemies/pursuer.h"

namespace cw {

class DogGrandpa : public Pursuer {
 public:
  static inline Vec3 PositionGo{0};
  static inline Vec3 PositionOld{0};
  static void ResetClassFields();

  ObjectRef GrandPA;      // "GrandPA", followed until the village trigger fires
  ObjectRef gm_meat;      // the meat lying in the world; optional
  ObjectRef doorKeyDark;  // the door whose Lock steers the patrol and the catch
  Vec3 DogPos1{0}, DogPos2{0}, DogPos3{0}, DogPos0{0};
  float TimerEat = 0;

  DogGrandpa();
  void Start() override;
  void GoDefault() override;
  void GeneratePosition();

  static void Register(Registry& r);

 protected:
  bool SightBlockedByState() const override { return State == 2 || State == 5; }
  void Walking() override;
  void Searching() override;
  void OtherState() override;
  void OnStuck() override { GeneratePosition(); }
  void AfterStuckTest() override;
  void ReturnAfterCatch() override;

 private:
  bool DarkDoorLocked();
  void Eat();
};

class DogMost : public Component {};

}  // namespace cw
