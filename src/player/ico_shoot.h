#pragma once
// The shoot control shown while the pistol is held: a tap fires one bullet, a physics body tagged
// "bullet", from the muzzle along the view (pitch included). The pursuers' trigger volumes react to
// the tag; this only launches it. ShootBool is a marker without behaviour.
//
// Data keys: none (PlayerC and BulletPos are found by name at start).

#include "platform/engine.h"

namespace cw {

class IcoShoot : public Component {
 public:
  ObjectRef PlayerC;    // the view camera "FirstPersonCharacter"
  ObjectRef BulletPos;  // the muzzle point "BulletPos"

  void Start() override;
  void Shoot();

  static void Register(Registry& r);
};

class ShootBool : public Component {
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace cw
