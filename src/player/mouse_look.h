#pragma once
// The look control: turns the body about the vertical axis and tilts the camera about its
// horizontal axis by the finger's movement. A plain object the movement controller owns and
// serialises (key "m_MouseLook" of FirstPersonController).

#include "platform/engine.h"

namespace cw {

class Transform;

class MouseLook {
 public:
  bool clampVerticalRotation = true;
  float MinimumX = -90;  // degrees of pitch
  float MaximumX = 90;
  bool smooth = false;
  float smoothTime = 5;  // easing rate per second
  bool lockCursor = true;
  Quat m_CharacterTargetRot = kIdentity;  // target local rotation of the body (yaw)
  Quat m_CameraTargetRot = kIdentity;     // target local rotation of the camera (pitch)
  bool m_cursorIsLocked = true;
  Vec2 LookAxis{0, 0};  // finger movement since the last frame, screen pixels
  float CameraY = 0;    // kept for scene data; nothing reads it

  void Init(const Transform& character, const Transform& camera);
  // One frame of look; `dt` is the frame time, used only when smoothing. Without a camera only
  // the body turns.
  void LookRotation(Transform& character, Transform* camera, float dt);
  Quat ClampRotationAroundXAxis(Quat q) const;
  void UpdateCursorLock();
  void SetCursorLock(bool value);
  void InternalLockUpdate();
  // A desktop front end reports key releases here; headless runs have no keys and no pointer.
  void NoteReleases(bool escape, bool primaryButton);
  // Whether the pointer is locked and hidden (the state a front end applies).
  bool pointerLocked() const { return lockCursor && m_cursorIsLocked; }

  // The serialised keys above, as a nested object of the scene data; unknown keys are an error.
  static NestedFields<MouseLook> Fields();

 private:
  bool escapeReleased_ = false;
  bool primaryReleased_ = false;
};

}  // namespace cw
