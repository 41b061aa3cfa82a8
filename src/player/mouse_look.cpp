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
  if (!VariblesGlobal::MouseLookControll) return;
  const float yRot = LookAxis.x * VariblesGlobal::Sensitivity;
  const float xRot = LookAxis.y * VariblesGlobal::Sensitivity;

  m_CharacterTargetRot = m_CharacterTargetRot * AngleAxis(yRot, kUp);
  // Dragging up is a positive screen y; a negative turn about x tilts the view up.
  m_CameraTargetRot = m_CameraTargetRot * AngleAxis(-xRot, kRight);
  if (clampVerticalRotation) m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

  if (smooth) {
    character.SetLocalRotation(Slerp(character.localRotation(), glm::normalize(m_CharacterTargetRot), smoothTime * dt));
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
  escapeReleased_ = escapeReleased_ || escape;
  primaryReleased_ = primaryReleased_ || primaryButton;
}

void MouseLook::InternalLockUpdate() {
  if (escapeReleased_) m_cursorIsLocked = false;
  else if (primaryReleased_) m_cursorIsLocked = true;
  escapeReleased_ = false;
  primaryReleased_ = false;
}

void MouseLook::Read(MouseLook& look, const nlohmann::json& j, BuildContext& ctx) {
  if (!j.is_object()) throw FieldError("expected an object of MouseLook settings");
  for (auto& [key, value] : j.items()) {
    try {
      if (key == "clampVerticalRotation") FieldCodec<bool>::Read(value, look.clampVerticalRotation, ctx);
      else if (key == "MinimumX") FieldCodec<float>::Read(value, look.MinimumX, ctx);
      else if (key == "MaximumX") FieldCodec<float>::Read(value, look.MaximumX, ctx);
      else if (key == "smooth") FieldCodec<bool>::Read(value, look.smooth, ctx);
      else if (key == "smoothTime") FieldCodec<float>::Read(value, look.smoothTime, ctx);
      else if (key == "lockCursor") FieldCodec<bool>::Read(value, look.lockCursor, ctx);
      else if (key == "m_cursorIsLocked") FieldCodec<bool>::Read(value, look.m_cursorIsLocked, ctx);
      else if (key == "LookAxis") FieldCodec<Vec2>::Read(value, look.LookAxis, ctx);
      else if (key == "CameraY") FieldCodec<float>::Read(value, look.CameraY, ctx);
      else throw FieldError("unknown key (expected clampVerticalRotation, MinimumX, MaximumX, smooth, smoothTime, "
                            "lockCursor, m_cursorIsLocked, LookAxis or CameraY)");
    } catch (const FieldError& e) {
      throw FieldError(key + ": " + e.what());
    }
  }
}

void MouseLook::Write(const MouseLook& look, ValueSink& out) {
  out.BeginObject();
  out.Key("clampVerticalRotation");
  out.Bool(look.clampVerticalRotation);
  out.Key("MinimumX");
  out.Float(look.MinimumX);
  out.Key("MaximumX");
  out.Float(look.MaximumX);
  out.Key("smooth");
  out.Bool(look.smooth);
  out.Key("smoothTime");
  out.Float(look.smoothTime);
  out.Key("lockCursor");
  out.Bool(look.lockCursor);
  out.Key("m_cursorIsLocked");
  out.Bool(look.m_cursorIsLocked);
  out.Key("LookAxis");
  FieldCodec<Vec2>::Write(look.LookAxis, out);
  out.Key("CameraY");
  out.Float(look.CameraY);
  out.EndObject();
}

}  // namespace cw
