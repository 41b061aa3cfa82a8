#pragma once
// Components the scenes carry that have no behaviour of their own.
//
// FirstPersonInput keys: LeftJoustick, Button (object names). FixedButton keys: Pressed.

#include "platform/engine.h"

namespace cw {

class FirstPersonInput : public Component {
 public:
  ObjectRef LeftJoustick;
  ObjectRef Button;
  static void Register(Registry& r);
  void Start() override {}
  void Update() override {}
};

class RotateCharacter : public Component {
 public:
  static void Register(Registry& r);
  void Start() override {}
  void Update() override {}
};

// Keeps whether a finger is down on it; nothing reads it.
class FixedButton : public Component {
 public:
  bool Pressed = false;
  static void Register(Registry& r);
  void OnPointerDown(const PointerEventData&) override { Pressed = true; }
  void OnPointerUp(const PointerEventData&) override { Pressed = false; }
  bool HandlesPointer() const override { return true; }
};

}  // namespace cw
