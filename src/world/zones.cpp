/*
 * Reacts to bodies entering zones by setting shared state that other code reads: a call to the
 * grandpa, the flag for his post, the crouch-control flag. Only the fall zone moves anything
 * itself. Handlers filter by tag first, Player or Bot, so other colliders have no effect. The
 * three calling zones share one handler and differ only in their rules.
 */
#include "world/zones.h"

#include "common/on_canvas.h"
#include "common/rig.h"
#include "common/scene_lookup.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "state/pursuer_calls.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
// GrandpaCall keeps a reference to its rules, so these must outlive the components; a temporary
// passed instead would dangle.
const GrandpaCallRules kZone1{.needsLiveCamera = true, .icon = true};
const GrandpaCallRules kZone2{.needsLiveCamera = false, .icon = true};
const GrandpaCallRules kVillageCall{.needsLiveCamera = false, .icon = false};
}  // namespace

Zone1::Zone1() : GrandpaCall(kZone1) {}
Zone2::Zone2() : GrandpaCall(kZone2) {}
game2PaTrigger2::game2PaTrigger2() : GrandpaCall(kVillageCall) {}

void GrandpaCall::Start() { HideOwnMesh(*this); }

void GrandpaCall::OnTriggerEnter(Collider& other) {
  if (!BearsTag(other, "Player") || !GrandpaAtHome()) return;
  // With Camera01 at 1, Zone1 stops here, while Zone2 goes on to the icon and the call.
  if (rules_.needsLiveCamera && VariblesGlobal::Camera01 != 0) return;
  // The search by name keeps a second icon from being added; an icon already present does not hold
  // back the call.
  if (rules_.icon && !engine().Find("IcoCamera")) CreateOnCanvas(engine(), "UI/IcoCamera", "IcoCamera");
  CallGrandpa();
}

void game2PaTrigger::Start() { HideOwnMesh(*this); }
void game2PaTrigger::OnTriggerEnter(Collider& other) { Reached(other); }

void game2PaTrigger::OnCollisionEnter(const Collision& collision) {
  if (collision.collider) Reached(*collision.collider);
}

// Shared by the trigger and contact events; the flag is set to 1 and not counted, so getting both
// changes nothing.
void game2PaTrigger::Reached(const Collider& other) {
  if (!BearsTag(other, "Bot")) return;
  VariblesGlobal::game2_PosGrandPA = 1;
  engine().Destroy(&gameObject());
}

void game2MostDeathTtrigger::Start() {
  Player = engine().Find(rig::Player);
  HideOwnMesh(*this);
}

// The capsule leaves the world for the jump, so the move is a teleport and not a sweep. Nothing
// else is reset: no catch is counted.
void game2MostDeathTtrigger::OnTriggerEnter(Collider& other) {
  if (!BearsTag(other, "Player") || !Player) return;
  // Looked up at each fall and before the capsule is disabled, so a missing SpawnPoint leaves the
  // player and the capsule as they were.
  GameObject* spawn = FindOrLog(*this, "SpawnPoint");
  if (!spawn) return;
  auto* capsule = Player->GetComponent<CharacterController>();
  if (capsule) capsule->SetEnabled(false);
  Player->transform().SetPosition(spawn->transform().position());
  if (capsule) capsule->SetEnabled(true);
}

void Ventilyaciya::OnTriggerEnter(Collider& other) {
  if (BearsTag(other, "Player")) VariblesGlobal::tCanvasUpDown = 1;
}

void Ventilyaciya::OnTriggerExit(Collider& other) {
  if (BearsTag(other, "Player")) VariblesGlobal::tCanvasUpDown = 0;
}

void RegisterZones(Registry& r) {
  r.Add<Zone1>("Zone1");
  r.Add<Zone2>("Zone2");
  r.Add<game2PaTrigger2>("game2PaTrigger2");
  r.Add<game2PaTrigger>("game2PaTrigger");
  r.Add<game2MostDeathTtrigger>("game2MostDeathTtrigger").State("Player", &game2MostDeathTtrigger::Player);
  r.Add<Ventilyaciya>("Ventilyaciya");
}

}  // namespace cw
