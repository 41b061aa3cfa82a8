#pragma once
// Components the scenes carry that have no behaviour of their own.
//
// FirstPersonInput keys: LeftJoustick, Button (object names). FixedButton keys: Pressed.

#include "platform/engine.h"

namespace cw {

class Registry;

class FirstPersonInput : public Component {
 public:
  ObjectRef LeftJoustick;
  ObjectRef Button;
  void Start() override {}
  void Update() override {}
};

class RotateCharacter : public Component {
 public:
  void Start() override {}
  void Update() override {}
};

// Keeps whether a finger is down on it; nothing reads it.
class FixedButton : public Component {
 public:
  bool Pressed = false;
  void OnPointerDown(const PointerEventData&) override { Pressed = true; }
  void OnPointerUp(const PointerEventData&) override { Pressed = false; }
  bool HandlesPointer() const override { return true; }
};

void RegisterInertPlayerComponents(Registry& r);

}  // namespace cw
