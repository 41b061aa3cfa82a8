#pragma once
// Scripted camera moves that run without player control.
//
// The chapter-2 intro: a camera flight over the village while the pursuers stand still
// (`PauseGame`). It descends for 4 s (never below a height of 1.8), glides for 6 s, then looks up
// at "PromoSphere" for 7 s; at the end the title "UI/Chapter2" goes up, the control blocker
// "PanelBlock" and the intro go. The music fades and the pursuers are released in its last second.
//
// Data keys: `SpeedX`, `TimeLeft1`, `TimeLeft2`, `TimerLeft3` (s). Needs an AudioSource.

#include "common/component_ref.h"
#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class Light;

class Registry;

class PromoGame2 : public Sequence {
 public:
  ObjectRef Player;
  ObjectRef PromoSphere;
  float Ypos = 0;
  float Xpos = 0;
  float Zpos = 0;
  float YYpos = 0;
  float Yrot = 0;
  float SpeedX = 5;
  float TimeLeft1 = 4;
  float TimeLeft2 = 0;
  float TimerLeft3 = 0;
  int State1 = 0;
  int State2 = 0;
  int State3 = 0;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);

 private:
  void Descend(float dt);
  void Glide(float dt);
  void LookUp(GameObject& sphere, float dt);
};

// The ladder climb "CameraLaddern": the camera rises at 0.9 a second up to a height of 6 with a
// growing sideways drift; after 4 s the player is put at "tp_ladder" and the sequence goes.
//
// Data keys: `TimeLeft` (s).
class CameraLadderDefaultPos : public Sequence {
 public:
  ObjectRef Player;
  ObjectRef TP_ladder;
  float Ypos = 0;
  float Xpos = 0;
  float TimeLeft = 4;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

// A film camera rising 0.1 a second, aimed at "PromoSphere", which starts drifting up and along x
// once `Timer1` is over.
//
// Data keys: `Timer1` (s).
class CameraFilm : public Sequence {
 public:
  float StartPos = 0;
  float Timer1 = 0;
  ObjectRef Player;
  ObjectRef PromoSphere;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

// A light that pulses between grey and black on an 8-second cycle of the game clock.
class LightChange : public Component {
 public:
  Color lerpedColor{1, 1, 1, 1};

  void Update() override;
  static void Register(Registry& r);

 private:
  ComponentRef<Light> light_;
};

}  // namespace cw
