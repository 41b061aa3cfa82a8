#pragma once
// The first-person body on "FPSController": walks the character capsule by RunAxis, turns by the
// look control, keeps to the ground, plays footsteps, bobs the camera and pushes loose bodies.
// Needs a CharacterController and an AudioSource on the same object and a main camera in the scene.
//
// Scene keys: m_IsWalking, m_WalkSpeed, m_RunSpeed, m_RunstepLenghten, m_JumpSpeed,
// m_StickToGroundForce, m_GravityMultiplier, m_MouseLook {..}, m_UseFovKick, m_FovKick {FOVIncrease,
// TimeToIncrease, TimeToDecrease}, m_UseHeadBob, m_HeadBob {HorizontalBobRange, VerticalBobRange,
// VerticalToHorizontalRatio}, m_JumpBob {BobDuration, BobAmount}, m_StepInterval, m_FootstepSounds
// [clips], m_JumpSound, m_LandSound, TimeLeftenergy, m_YRotation, RunAxis, JumpAxis.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "player/camera_effects.h"
#include "player/mouse_look.h"

namespace cw {

class AudioSource;
class CharacterController;
class Registry;

class FirstPersonController : public Component {
 public:
  bool m_IsWalking = false;
  float m_WalkSpeed = 3;  // units per second
  float m_RunSpeed = 4;   // recomputed every frame from PositionUP and EnergySpeed
  float m_RunstepLenghten = 0.7f;
  float m_JumpSpeed = 5;
  float m_StickToGroundForce = 10;
  float m_GravityMultiplier = 2;
  MouseLook m_MouseLook;
  bool m_UseFovKick = false;
  FovKick m_FovKick;
  bool m_UseHeadBob = true;
  HeadBob m_HeadBob;
  LandingDip m_JumpBob;
  float m_StepInterval = 5;
  std::vector<std::string> m_FootstepSounds;  // element 0 is the last one played
  std::string m_JumpSound;
  std::string m_LandSound;
  float TimeLeftenergy = 0;  // kept for scene data; nothing reads it
  ObjectRef m_Camera;        // the main camera's object, taken at start
  bool m_Jump = false;
  float m_YRotation = 0;  // kept for scene data; nothing reads it
  Vec2 m_Input{0, 0};
  Vec3 m_MoveDir{0};  // units per second
  CharacterController* m_Capsule = nullptr;  // on this object
  int m_CollisionFlags = 0;
  bool m_PreviouslyGrounded = false;
  Vec3 m_OriginalCameraPosition{0};
  float m_StepCycle = 0;
  float m_NextStep = 0;
  bool m_Jumping = false;
  AudioSource* m_Audio = nullptr;  // on this object
  Vec2 RunAxis{0, 0};  // x sideways, y forward, each -1..1; written by MoveScript
  bool JumpAxis = false;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  void PlayLandingSound();
  void PlayJumpSound();
  void PlayFootStepAudio();

  static void Register(Registry& r);

 private:
  void RotateView();
  void GetInput(float& speed);
  void ProgressStepCycle(float speed);
  void UpdateCameraPosition(float speed);
  Transform* cameraTransform() const;
};

}  // namespace cw
