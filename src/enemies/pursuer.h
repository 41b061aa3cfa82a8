#pragma once
// The pursuer machine the granny, the grandpa and the dog all run: a sight ray to the player's
// "PlayerHead", a sight memory, walking to a goal point on the navmesh, the catch (attack, kick,
// falling view, adverts, respawn), the stun by a "bullet" entering the trigger volume, the stuck
// test and the pause hold. Each class gives its values in a PursuerConfig and overrides only the
// steps that differ (its start, what walking and searching mean, where it goes when stuck).
//
// State numbers: 0 walking, 1 searching (pausing), 2 stunned, 3 attacking, 4 after the catch; the
// dog adds 5, eating. Instance fields carry the granny's names; each class registers them under its
// own data keys. Class-level fields (the goal point and last position) are the class's own statics,
// reached through the config.
//
// The object needs a NavMeshAgent (it stands on the navmesh), an Animator with the class's flags
// and an AudioSource (footsteps); a kinematic Rigidbody with a collider and a trigger volume on a
// child make it hittable by the bullet. A missing scene object stops the step that needs it and is
// logged once.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace cw {

class AudioSource;
class NavMeshAgent;
class Collider;

struct PursuerConfig {
  const char* typeName;     // for log lines
  const char* catchCamera;  // the catch camera's scene object
  int* sightFlag;           // VariblesGlobal::MaSee, PaSee or DogSee
  Vec3* positionGo;         // the class's goal point
  Vec3* positionOld;        // the class's position at the end of the last frame

  // Sight: a half-angle by mode, and the distance within which any direction counts.
  float angleSee;
  float angleEasy;
  float angleHard;
  std::optional<float> speedEasy = std::nullopt;  // agent speed in mode 3; none: as the scene gives it
  std::optional<float> speedHard = std::nullopt;  // in mode 2
  float nearSight = 7;
  float sightRange = 50;
  float catchDistance = 2;
  float memory = 1;               // seconds a lost sight is still remembered
  std::optional<float> seenSpeed = std::nullopt;  // agent speed from a sighting on (the dog's run)
  const char* attackSound = nullptr;  // created when a sighting starts the catch

  float stunTime;       // TimerDie on a "bullet"
  float attackTime;     // TimerAttack: catch to kick
  float afterCatchTime = 4;  // TimerAttackOfftime: kick to respawn
  float stuckTime = 6;

  // Animator flags: cleared in this order before one is set; footsteps sound on the walking ones.
  std::array<const char*, 5> flags;
  std::array<const char*, 2> stepFlags;
  const char* animAttack;
  const char* animDie = "die";
  const char* animStuck;  // shown while standing still in state 0
  const char* animAfterKick = nullptr;

  // The catch.
  bool bloodFromAttack = false;          // blood on from the attack's first frame, else from the kick
  std::optional<float> kickForce = std::nullopt;        // none: VariblesGlobal::SpeedKick
  std::vector<const char*> kickSounds = {};  // created at the kick, in order
  int laughDraw = 0;                     // a draw in [0, laughDraw) picks from `laughs`; 0: none
  std::vector<const char*> laughs = {};
  bool advertBeforeRespawn = false;      // at 1 s before the respawn
  const char* advertLogLine = nullptr;   // logged with that request
  bool advertAtRespawn = false;
  int stateAfterCatch = 0;
  std::optional<int> badEndNumber = std::nullopt;       // hard mode ends the game with this bad end
};

class Pursuer : public Component {
 public:
  ObjectRef interstitialAds;  // the object carrying the scene's InterstitialAd
  ObjectRef Player;           // "FPSController"
  ObjectRef CameraGrandMA;    // the catch camera
  AudioSource* StepSound = nullptr;
  Vec3 CameraGrandMApos{0};
  Vec3 CameraGrandMArot{0};
  Vec3 HumanMaPos{0};  // where it is put after a catch
  NavMeshAgent* navMeshAgent = nullptr;
  std::string AnimT2;
  int State = 0;
  int StateAD = 0;
  float TimerSearch = 0;
  float TimerDie = 0;
  float TimerZastryala = 0;
  float TimerAttack = 1;
  float TimerAttackOfftime = 4;
  float TimerSee = 0;
  std::string sceneName;
  float AngleSee = 130;

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  void SetAnimate(const std::string& AnimT);
  // Stops, clears the path and places the pursuer at `PosTeleport`; a later destination walks again.
  void TeleporteT(Vec3 PosTeleport);
  virtual void GoDefault() = 0;

  const PursuerConfig& config() const { return config_; }
  Vec3& goal() const { return *config_.positionGo; }  // the class's PositionGo

 protected:
  explicit Pursuer(const PursuerConfig& config);

  // Start pieces, called by each class's Start in its own order.
  void TakeOwnParts();  // scene name, footsteps, agent, the catch's sound templates
  GameObject* FindNamed(const char* name);  // logs once when missing
  void FindPlayerAndCamera();
  void CaptureCatchCamera();
  void ApplyDifficulty();
  void CheckNavMesh();

  // Update pieces.
  virtual void BeforeStateStep() {}
  virtual void Walking() = 0;    // state 0
  virtual void Searching() = 0;  // state 1
  virtual void OtherState() {}   // states above 4
  virtual void OnStuck() = 0;
  virtual void AfterStuckTest() {}
  virtual bool SightBlockedByState() const { return State == 2; }
  // After a catch: the player to "SpawnPoint" and the pursuer to its place.
  virtual void ReturnAfterCatch();

  void WalkTo(Vec3 goal);  // the agent's destination, asked again only when it moved (kRetargetDistance)
  void MovePlayerToSpawn();
  void Missing(const std::string& what);  // one journal line per missing name
  void LogOnce(const std::string& text);
  Vec3 position() const { return transform().position(); }
  float dt() const;

 private:
  void PauseHold();
  void SightTest();
  void SightMemory();
  void StateStep();
  void Stunned();
  void Attack();
  void Kick();
  void AfterCatch();
  void Respawn();
  void StuckTest();
  void RequestAdvert();
  void ShowSkullCount();
  void RestoreCatchCamera();
  void ApplyAnimation();
  void PreloadCatchSounds();

  const PursuerConfig& config_;
  std::set<std::string> logged_;
  std::optional<Vec3> requestedGoal_;
  std::string applied_;    // the animation the animator shows
  bool inUpdate_ = false;
};

// Finite in all three components: nothing else goes to the agent or the body.
bool IsFinite(Vec3 v);

}  // namespace cw
