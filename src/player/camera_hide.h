#pragma once
// Hiding in a cabinet: a tap on the cabinet switches the view to the camera inside it and hides the
// player from the pursuers until he taps the come-out control. Refused while the granny or the
// grandpa sees him; noisy, so one hide in three calls the granny to the spot. Also the pulsing
// camera icon the surveillance zones put on screen.
//
// Data keys: CameraHide `clickTime`, `CallGrandMA` (default true); ShowMe none (its camera is given
// by the cabinet that created it); IcoCamera `State`, `Size` (140), `SizePlus`.

#include "items/tap_gesture.h"
#include "common/component_ref.h"
#include "platform/engine.h"

namespace cw {

class RectTransform;

class Camera;

// On the cabinet's camera object, whose collider is the tap target.
class CameraHide : public Component {
 public:
  ObjectRef Player;
  Camera* Cam = nullptr;  // the cabinet's own camera, on this object
  float clickTime = 0;
  bool CallGrandMA = true;

  void Start() override;
  void OnMouseDown(const WorldPointerEvent& event) override;
  void OnMouseUp(const WorldPointerEvent& event) override;
  void HideMe();

  static void Register(Registry& r);
};

// Root of "UI/icoShowMe", the come-out control.
class ShowMe : public Component {
 public:
  ObjectRef Cam;  // the object of the cabinet camera to switch off
  void ShowMePls();

  static void Register(Registry& r);
};

// Root of "UI/IcoCamera": swells from 140 to 180 interface pixels and back, about 70 a second.
class IcoCamera : public Component {
 public:
  int State = 0;  // not used
  float Size = 140;
  float SizePlus = 0;
  void Update() override;

  static void Register(Registry& r);

 private:
  ComponentRef<RectTransform> rect_;
};

}  // namespace cw
