#pragma once
// The code lock: keypad buttons that type into a sliding window of the last four characters, two
// lamps beside them, and the door that opens once the window has held the code of this play run.
// The lock state lives in the state block (`CODEnumber`, `CODEnumberGenerate`,
// `CODEnumberGenerateOpen`), so it survives scene loads while the lamps start red again.
//
// Data keys: `NameB`, `ActivateCode`, `clickTime` on `CODE` (`PositionX` and the references are
// taken at start); `Open`, `Angle`, `clickTime` on `DoorCode`.

#include <string>

#include "platform/engine.h"
#include "world/door.h"

namespace cw {

class Registry;

class CODE : public Component {
 public:
  std::string NameB;        // what this button types
  float PositionX = 0;      // world X at rest
  bool ActivateCode = false;  // this button completed the code and types no more
  ObjectRef Player;
  ObjectRef CodeColorRed;
  ObjectRef CodeColorGreen;
  float clickTime = 0;

  void Start() override;
  void OnMouseDown(const WorldPointerEvent& event) override;
  void OnMouseUp(const WorldPointerEvent& event) override;
  void TakeObject();
  static void Register(Registry& r);

 private:
  void SetPushedIn(bool in);
};

class DoorCode : public DoorBase {
 public:
  float AngleY = 0;

  DoorCode() : DoorBase({HingeAxis::kYaw, BotRule::kNone}) {}
  // Does nothing at all until the code has been typed.
  void OpenClose() override;
  static void Register(Registry& r);

 protected:
  float& ClosedAngle() override { return AngleY; }
};

}  // namespace cw
