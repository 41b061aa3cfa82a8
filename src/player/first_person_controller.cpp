/*
 * Drives a character capsule from RunAxis and JumpAxis. Update runs once a frame: it sets the
 * running speed, turns the view, latches the jump request and detects landings. FixedUpdate turns
 * the input into m_MoveDir, moves the capsule, then advances footsteps and the camera's bob from
 * the velocity that results. The two share m_Jump, m_Jumping and m_MoveDir, so a change to
 * vertical speed in one affects the other. Start must come first, as it finds the capsule, camera
 * and audio source they use.
 */
#include "player/first_person_controller.h"

#include "platform/engine.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
// A settings group of floats, one key each; read from the scene and written back alike.
template <class Effect>
void FloatGroup(TypeBuilder<FirstPersonController>& type, const std::string& group, Effect FirstPersonController::*member,
                std::vector<std::pair<const char*, float Effect::*>> keys) {
  // Keys missing from the object leave their fields at the values they already have, while an
  // unknown key is an error, so a misspelt setting doesn't pass silently.
  auto read = [member, keys](FirstPersonController& c, const nlohmann::json& j, BuildContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object of settings");
    for (auto& [key, value] : j.items()) {
      bool known = false;
      for (auto& [name, field] : keys) {
        if (key != name) continue;
        known = true;
        try {
          FieldCodec<float>::Read(value, (c.*member).*field, ctx);
        } catch (const FieldError& e) {
          // The key is put in front of the message so that the error names the setting within the
          // group.
          throw FieldError(key + ": " + e.what());
        }
      }
      if (!known) throw FieldError("unknown key '" + key + "'");
    }
  };
  auto write = [member, keys](const FirstPersonController& c, ValueSink& out) {
    out.BeginObject();
    for (auto& [name, field] : keys) {
      out.Key(name);
      out.Float((c.*member).*field);
    }
    out.EndObject();
  };
  type.Custom(group, read, write);
}
}  // namespace

// Looks the object up again on each call, so callers must handle null, both with no main camera
// and once the reference no longer resolves.
Transform* FirstPersonController::cameraTransform() const {
  GameObject* o = m_Camera.get();
  return o ? &o->transform() : nullptr;
}

// A missing component is not fatal. Without a capsule the view still turns but FixedUpdate does
// nothing; without a camera the bob is skipped; without an audio source the sounds are.
void FirstPersonController::Start() {
  m_Capsule = gameObject().GetComponent<CharacterController>();
  if (!m_Capsule) engine().Log("FirstPersonController on '" + gameObject().name() + "' needs a CharacterController on the same object");
  Camera* camera = Camera::Main(engine());
  m_Camera = camera ? &camera->gameObject() : nullptr;
  if (!camera) engine().Log("FirstPersonController: no main camera (an enabled Camera tagged MainCamera); the view will not tilt");
  // Must come before the head bob's Setup, which takes this position as the centre of its sway.
  if (Transform* cam = cameraTransform()) m_OriginalCameraPosition = cam->localPosition();
  m_FovKick.Setup(camera);
  m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
  m_StepCycle = 0;
  m_NextStep = 0;
  m_Jumping = false;
  m_Audio = gameObject().GetComponent<AudioSource>();
  if (Transform* cam = cameraTransform()) m_MouseLook.Init(transform(), *cam);
  else m_MouseLook.m_CharacterTargetRot = transform().localRotation();
}

// With EnergySpeed at 1 the running speed is 5 when PositionUP is set and 2.5 when it is not. A
// value loaded for m_RunSpeed is therefore replaced on the first frame.
void FirstPersonController::Update() {
  // Speed, from the stance and the drink.
  if (VariblesGlobal::PositionUP) m_RunSpeed = 4.0f + VariblesGlobal::EnergySpeed;
  else m_RunSpeed = 2.0f + 0.5f * VariblesGlobal::EnergySpeed;
  // Look.
  RotateView();
  // A jump request waits for the next physics step.
  m_Jump = JumpAxis;
  // The dip advances by frame time here, but UpdateCameraPosition applies it in the physics step.
  m_JumpBob.Advance(engine().deltaTime());
  if (!m_Capsule) return;
  // m_PreviouslyGrounded starts out false, so a body already on the ground at its first Update
  // goes through the landing branch too.
  const bool grounded = m_Capsule->isGrounded();
  // Landing: the dip, the sound, and no fall speed carried into the ground.
  if (!m_PreviouslyGrounded && grounded) {
    m_JumpBob.Start();
    PlayLandingSound();
    m_MoveDir.y = 0;
    m_Jumping = false;
  }
  // Walked off an edge: fall from rest, not with the stick-to-ground speed.
  if (!grounded && !m_Jumping && m_PreviouslyGrounded) m_MoveDir.y = 0;
  // Stored last, because both edge tests above need the previous frame's value.
  m_PreviouslyGrounded = grounded;
}

void FirstPersonController::RotateView() {
  m_MouseLook.LookRotation(transform(), cameraTransform(), engine().deltaTime());
}

void FirstPersonController::FixedUpdate() {
  // The capsule may be switched off by others; then there is no movement, footstep or bob, though
  // Update goes on turning the view.
  if (!m_Capsule || !m_Capsule->isActiveAndEnabled()) return;
  const float dt = engine().fixedDeltaTime();
  float speed = 0;
  // The stick's direction and the speed for it.
  GetInput(speed);
  // Along the body's facing.
  Vec3 desiredMove = transform().forward() * m_Input.y + transform().right() * m_Input.x;
  // Onto the surface below, so that slopes are walked at full speed: on the ground, the one the
  // capsule's last move stood on; in the air, probed. Standing still, no surface turns a zero
  // move into anything: no probe.
  RaycastHit hit;
  // Straight up is the fallback when standing still or when the probe finds nothing, and leaves a
  // horizontal move unchanged.
  Vec3 normal = kUp;
  if (desiredMove != Vec3(0) && m_Capsule->isGrounded())
    normal = m_Capsule->groundNormal();
  else if (desiredMove != Vec3(0) &&
           engine().physics().SphereCast(transform().position(), m_Capsule->radius, -kUp, m_Capsule->height / 2.0f, hit,
                                         kAllLayers, &gameObject()))
    normal = hit.normal;
  // Normalising discards how far the stick is pushed: a half tilt moves at the same speed as a
  // full one.
  desiredMove = Normalized(ProjectOnPlane(desiredMove, normal));
  // Horizontal speed.
  m_MoveDir.x = desiredMove.x * speed;
  m_MoveDir.z = desiredMove.z * speed;
  // Vertical: pressed to the ground (or jumping off it), or falling.
  if (m_Capsule->isGrounded()) {
    // Assigned rather than added, so fall speed can't build up while grounded.
    m_MoveDir.y = -m_StickToGroundForce;
    if (m_Jump) {
      m_MoveDir.y = m_JumpSpeed;
      PlayJumpSound();
      // Several physics steps can run before the next Update sets m_Jump again; clearing it makes
      // one request give one jump.
      m_Jump = false;
      // Tells Update that leaving the ground was a jump. Otherwise its walked-off-an-edge case
      // would zero the upward speed.
      m_Jumping = true;
    }
  } else {
    // Gravity is an acceleration, so it is multiplied by dt here, and the resulting speed by dt
    // again to give Move a distance.
    m_MoveDir += engine().physics().gravity() * m_GravityMultiplier * dt;
  }
  // The capsule moves by collide-and-slide.
  m_CollisionFlags = m_Capsule->Move(m_MoveDir * dt);
  // Footsteps, the camera's bob, the pointer lock.
  ProgressStepCycle(speed);
  UpdateCameraPosition(speed);
  m_MouseLook.UpdateCursorLock();
}

// An input of (1, 1) has length 1.41 and becomes about (0.71, 0.71). Shorter inputs are kept as
// they are, which also avoids normalising a zero vector.
void FirstPersonController::GetInput(float& speed) {
  speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
  m_Input = RunAxis;
  // A corner of the joystick is no faster than straight ahead.
  if (glm::length(m_Input) > 1.0f) m_Input = glm::normalize(m_Input);
}

// The cycle grows with measured velocity plus nominal speed, not with distance alone. Running at 4
// with a measured velocity of 4 and a lengthening of 0.7 adds 4 + 2.8 = 6.8 a second, so an
// interval of 5 gives a footstep about every 0.74 seconds.
void FirstPersonController::ProgressStepCycle(float speed) {
  const float dt = engine().fixedDeltaTime();
  const Vec3 velocity = m_Capsule->velocity();
  // Needs both real motion and input: pushing against a wall without moving, or being carried
  // along with no input, adds no steps.
  if (glm::dot(velocity, velocity) > 0 && (m_Input.x != 0 || m_Input.y != 0))
    m_StepCycle += (glm::length(velocity) + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * dt;
  if (!(m_StepCycle > m_NextStep)) return;
  // The threshold moves on even when PlayFootStepAudio then stays silent, as it does in the air.
  m_NextStep = m_StepCycle + m_StepInterval;
  PlayFootStepAudio();
}

void FirstPersonController::UpdateCameraPosition(float speed) {
  if (!m_UseHeadBob) return;
  Transform* cam = cameraTransform();
  if (!cam) return;
  const float velocity = glm::length(m_Capsule->velocity());
  Vec3 p;
  if (velocity > 0 && m_Capsule->isGrounded()) {
    // Uses the same sum as the step cycle, so at 6.8 a second and an interval of 5 the sway's full
    // cycle of 2 takes about 1.47 seconds, or two footsteps. The bob took its interval in Start;
    // later changes to m_StepInterval don't reach it.
    p = m_HeadBob.DoHeadBob(velocity + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten), engine().fixedDeltaTime());
    p.y -= m_JumpBob.Offset();
  } else {
    // At rest or in the air the sideways offset stays where the bob left it; only the height
    // returns to the original, less the dip.
    p = cam->localPosition();
    p.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
  }
  cam->SetLocalPosition(p);
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  // Standing on something pushes nothing.
  if (m_CollisionFlags == kCollidedBelow) return;
  Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
  // Scenery without a body, and kinematic bodies, are not pushed.
  if (!body || body->isKinematic || !m_Capsule) return;
  // The push scales with the capsule's own speed: at 4 units per second the impulse is 0.4.
  // Applied at the contact point, it can also turn the body.
  body->AddForceAtPosition(m_Capsule->velocity() * 0.1f, hit.point, ForceMode::kImpulse);
}

void FirstPersonController::PlayLandingSound() {
  if (m_Audio) {
    m_Audio->clip = m_LandSound;
    m_Audio->Play();
  }
  // Brings the next footstep to half a unit of cycle after landing, whatever was left of the old
  // interval. This happens even without an audio source.
  m_NextStep = m_StepCycle + 0.5f;
}

void FirstPersonController::PlayJumpSound() {
  if (!m_Audio) return;
  m_Audio->clip = m_JumpSound;
  m_Audio->Play();
}

void FirstPersonController::PlayFootStepAudio() {
  if (!m_Capsule || !m_Capsule->isGrounded() || !m_Audio) return;
  const int count = static_cast<int>(m_FootstepSounds.size());
  if (count == 0) return;
  // Element 0 is the clip just played: draw from the others so no clip plays twice running.
  const int n = count > 1 ? engine().random().Range(1, count) : 0;
  m_Audio->clip = m_FootstepSounds[n];
  m_Audio->PlayOneShot(m_Audio->clip);
  // With clips [a, b, c] and a draw of 2, c plays and the list becomes [c, b, a], so the next draw
  // is between b and a.
  std::swap(m_FootstepSounds[n], m_FootstepSounds[0]);
}

void FirstPersonController::Register(Registry& r) {
  using C = FirstPersonController;
  // The strings are the keys used in scene data, so renaming a member is harmless but renaming its
  // string breaks existing scenes.
  auto type = r.Add<C>("FirstPersonController");
  type.State("m_Camera", &C::m_Camera).State("m_Jump", &C::m_Jump).State("m_Input", &C::m_Input).State("m_MoveDir", &C::m_MoveDir).State("m_CollisionFlags", &C::m_CollisionFlags).State("m_PreviouslyGrounded", &C::m_PreviouslyGrounded).State("m_OriginalCameraPosition", &C::m_OriginalCameraPosition).State("m_StepCycle", &C::m_StepCycle).State("m_NextStep", &C::m_NextStep).State("m_Jumping", &C::m_Jumping);
  type.Field("m_IsWalking", &C::m_IsWalking)
      .Field("m_WalkSpeed", &C::m_WalkSpeed)
      .Field("m_RunSpeed", &C::m_RunSpeed)
      .Field("m_RunstepLenghten", &C::m_RunstepLenghten)
      .Field("m_JumpSpeed", &C::m_JumpSpeed)
      .Field("m_StickToGroundForce", &C::m_StickToGroundForce)
      .Field("m_GravityMultiplier", &C::m_GravityMultiplier)
      .Custom(
          "m_MouseLook", [](C& c, const nlohmann::json& j, BuildContext& ctx) { MouseLook::Read(c.m_MouseLook, j, ctx); },
          [](const C& c, ValueSink& out) { MouseLook::Write(c.m_MouseLook, out); })
      .Field("m_UseFovKick", &C::m_UseFovKick)
      .Field("m_UseHeadBob", &C::m_UseHeadBob)
      .Field("m_StepInterval", &C::m_StepInterval)
      .Field("m_FootstepSounds", &C::m_FootstepSounds)
      .Field("m_JumpSound", &C::m_JumpSound)
      .Field("m_LandSound", &C::m_LandSound)
      .Field("TimeLeftenergy", &C::TimeLeftenergy)
      .Field("m_YRotation", &C::m_YRotation)
      .Field("RunAxis", &C::RunAxis)
      .Field("JumpAxis", &C::JumpAxis)
      .Op("PlayLandingSound", &C::PlayLandingSound)
      .Op("PlayJumpSound", &C::PlayJumpSound)
      .Op("PlayFootStepAudio", &C::PlayFootStepAudio);
  // These three effects are nested objects in the scene. A new float setting needs an entry in its
  // table here, or reading it fails as an unknown key.
  FloatGroup<FovKick>(type, "m_FovKick", &C::m_FovKick,
                      {{"FOVIncrease", &FovKick::FOVIncrease}, {"TimeToIncrease", &FovKick::TimeToIncrease},
                       {"TimeToDecrease", &FovKick::TimeToDecrease}});
  FloatGroup<HeadBob>(type, "m_HeadBob", &C::m_HeadBob,
                      {{"HorizontalBobRange", &HeadBob::HorizontalBobRange}, {"VerticalBobRange", &HeadBob::VerticalBobRange},
                       {"VerticalToHorizontalRatio", &HeadBob::VerticalToHorizontalRatio}});
  FloatGroup<LandingDip>(type, "m_JumpBob", &C::m_JumpBob,
                         {{"BobDuration", &LandingDip::BobDuration}, {"BobAmount", &LandingDip::BobAmount}});
}

}  // namespace cw
