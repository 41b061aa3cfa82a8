/*
 * Turns finger movement into target rotations and writes them to the body and the camera. Init
 * should copy the current rotations first, otherwise the targets start from identity and the first
 * look snaps the view. LookRotation adds yaw to the body's target and pitch to the camera's,
 * limits the pitch, and applies both at once or eased. It ends by settling the pointer lock from
 * the releases NoteReleases has gathered.
 */
#include "player/mouse_look.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr float kRad2Deg = 57.29577951308232f;
constexpr float kDeg2Rad = 0.017453292519943295f;
}  // namespace

void MouseLook::Init(const Transform& character, const Transform& camera) {
  m_CharacterTargetRot = character.localRotation();
  m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(Transform& character, Transform* camera, float dt) {
  // This also skips the lock update, so noted releases wait until look control is on again.
  if (!VariblesGlobal::MouseLookControll) return;
  // LookAxis is already a distance per frame, so it is not multiplied by dt.
  const float yRot = LookAxis.x * VariblesGlobal::Sensitivity;
  const float xRot = LookAxis.y * VariblesGlobal::Sensitivity;

  m_CharacterTargetRot = m_CharacterTargetRot * AngleAxis(yRot, kUp);
  // Dragging up is a positive screen y; a negative turn about x tilts the view up.
  m_CameraTargetRot = m_CameraTargetRot * AngleAxis(-xRot, kRight);
  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

  if (smooth) {
    // With smoothTime 5 and a dt of 0.02, each frame covers a tenth of the remaining turn.
    character.SetLocalRotation(Slerp(character.localRotation(), glm::normalize(m_CharacterTargetRot), smoothTime * dt));
    // Normalised because the clamp returns a quaternion with w at 1, not one of unit length.
    if (camera) camera->SetLocalRotation(Slerp(camera->localRotation(), glm::normalize(m_CameraTargetRot), smoothTime * dt));
  } else {
    character.SetLocalRotation(m_CharacterTargetRot);
    if (camera) camera->SetLocalRotation(m_CameraTargetRot);
  }
  UpdateCursorLock();
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const {
  q.x /= q.w;
  q.y /= q.w;
  q.z /= q.w;
  q.w = 1.0f;
  // For a turn about x alone, x / w is the tangent of half the angle. At 120 degrees x is about
  // 1.732 and the angle comes back as 120; a limit of 90 then sets x to 1, the tangent of 45.
  float angleX = 2.0f * kRad2Deg * std::atan(q.x);
  angleX = std::clamp(angleX, MinimumX, MaximumX);
  q.x = std::tan(0.5f * kDeg2Rad * angleX);
  return q;
}

void MouseLook::UpdateCursorLock() {
  if (lockCursor) InternalLockUpdate();
}

void MouseLook::SetCursorLock(bool value) {
  lockCursor = value;
  // Without the lock the pointer is free and visible; pointerLocked() reads false from now on.
}

void MouseLook::NoteReleases(bool escape, bool primaryButton) {
  // Releases add up until InternalLockUpdate consumes them, so one reported between two looks is
  // kept.
  escapeReleased_ = escapeReleased_ || escape;
  primaryReleased_ = primaryReleased_ || primaryButton;
}

void MouseLook::InternalLockUpdate() {
  // Escape wins when both were released since the last update.
  if (escapeReleased_) m_cursorIsLocked = false;
  else if (primaryReleased_) m_cursorIsLocked = true;
  escapeReleased_ = false;
  primaryReleased_ = false;
}

NestedFields<MouseLook> MouseLook::Fields() {
  return NestedFields<MouseLook>("MouseLook")
      .Field("clampVerticalRotation", &MouseLook::clampVerticalRotation)
      .Field("MinimumX", &MouseLook::MinimumX)
      .Field("MaximumX", &MouseLook::MaximumX)
      .Field("smooth", &MouseLook::smooth)
      .Field("smoothTime", &MouseLook::smoothTime)
      .Field("lockCursor", &MouseLook::lockCursor)
      .Field("m_cursorIsLocked", &MouseLook::m_cursorIsLocked)
      .Field("LookAxis", &MouseLook::LookAxis)
      .Field("CameraY", &MouseLook::CameraY);
}

}  // namespace cw
