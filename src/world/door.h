#pragma once
// Doors: hinged and sliding obstacles the player opens with a short tap within reach 4, and house
// doors the pursuers open by walking into them. One tap-and-turn mechanism; each class adds only its
// press rule, its release rule and what its toggle does besides turning.
//
// A door is a real collider on its object, moved by the transform: while shut it stops the player's
// capsule, the pursuers' sight rays and their bodies; the hinge is the object's origin, so the panel's
// collider sits off-centre. Pursuers ("Bot") open doors through the contact and trigger events of
// their bodies.
//
// Data keys: `Open`, `Angle`, `clickTime` on every door; `Lock`, `LockNameKey`, `typeGO` on `Door`;
// `typeGO` on `DoorGame2`; `Lock` on `DoorV2`. `AngleY` / `AngleX` and `Player` are taken at start.

#include <string>

#include "common/lockable.h"
#include "platform/engine.h"

namespace cw {

class Registry;

// How pursuers act on a door.
enum class BotRule {
  kNone,
  kOpenWhenShut,      // a contact or a trigger entry opens a shut door; never closes it
  kToggleOnContact,   // every contact toggles it; triggers do nothing
};

// Which closed angle the door turns from: yaw for swinging doors, pitch for hatches and the grate.
enum class HingeAxis { kYaw, kPitch };

struct DoorRules {
  HingeAxis axis = HingeAxis::kYaw;
  BotRule bots = BotRule::kNone;
};

class DoorBase : public Component {
 public:
  ObjectRef Player;
  bool Open = false;
  float Angle = 0;      // degrees added to the closed angle when opening; its sign is the direction
  float clickTime = 0;  // game clock of the last accepted press

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

  // The only thing that moves a door.
  virtual void OpenClose() = 0;
  // The held item a tap on it asks for now (nullptr: none; a key once used is not asked again).
  virtual const char* Needs() const { return nullptr; }

 protected:
  explicit DoorBase(DoorRules rules) : rules_(rules) {}
  // The class's press rule: false stops the press before the reach test (hint, locked sound...).
  virtual bool MayPress() { return true; }
  // Called when the press within reach has stamped the clock.
  virtual void Pressed() {}
  virtual bool MayRelease() { return true; }

  // The class's field that holds the closed angle (`AngleY` or `AngleX`).
  virtual float& ClosedAngle() = 0;

  bool PlayerInReach() const;
  // Sets the hinge angle to closed + Angle (opening) or closed; the other two angles are kept.
  void Turn(bool opening);
  // Inverts `Open`, turns the hinge and plays the house-door sound for this kind of door.
  void ToggleLikeDoor(const std::string& typeGO);

 private:
  void BotTouched();
  DoorRules rules_;
};

// The house door, keyed or not; the dog asks it whether it is still locked.
class Door : public DoorBase, public Lockable {
 public:
  bool Lock = false;
  std::string LockNameKey;
  std::string typeGO;
  float AngleY = 0;

  Door() : DoorBase({HingeAxis::kYaw, BotRule::kOpenWhenShut}) {}
  void OpenClose() override;
  bool Locked() const override { return Lock; }
  const char* Needs() const override { return Lock ? LockNameKey.c_str() : nullptr; }
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleY; }
  bool MayPress() override;
  void Pressed() override { Lock = false; }  // unlocked for good, even if the release comes late
};

// The chapter-2 door: shut for the player until the power cable is cut.
class DoorGame2 : public DoorBase {
 public:
  std::string typeGO;
  float AngleY = 0;

  DoorGame2() : DoorBase({HingeAxis::kYaw, BotRule::kOpenWhenShut}) {}
  void Start() override;
  void OpenClose() override;
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleY; }
  bool MayPress() override;
};

// Needs the screwdriver in hand; slides 1.34 along world X as it turns.
class DoorSafe : public DoorBase {
 public:
  float AngleY = 0;

  DoorSafe() : DoorBase({HingeAxis::kYaw, BotRule::kNone}) {}
  const char* Needs() const override;
  void OpenClose() override;
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleY; }
  bool MayPress() override;
};

// The grate: needs the crowbar at press and release; opens once, drops 0.62 and loses its collider.
class DoorReshetka : public DoorBase {
 public:
  float AngleX = 0;

  DoorReshetka() : DoorBase({HingeAxis::kPitch, BotRule::kNone}) {}
  const char* Needs() const override;
  void OpenClose() override;
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleX; }
  bool MayPress() override;
  bool MayRelease() override;
};

// A hatch hinged on a horizontal axis; pursuers toggle it on every contact.
class DoorV2 : public DoorBase {
 public:
  bool Lock = false;  // set only in the scene
  float AngleX = 0;

  DoorV2() : DoorBase({HingeAxis::kPitch, BotRule::kToggleOnContact}) {}
  void OpenClose() override;
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleX; }
  bool MayPress() override;
  bool MayRelease() override { return !Lock; }
};

// A marker some scenes carry; it does nothing.
class DoorPistol : public Component {
 public:
  static void Register(Registry& r);
};

}  // namespace cw
