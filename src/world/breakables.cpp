/*
 * Carries out the effects of tool taps on objects that can be broken, undone or mended. Each class
 * hands its row of rules to ToolTarget and overrides TakeObject with the effect, which often
 * removes the object and leaves debris or shows a scene object that Start had found and hidden.
 * Results that must outlive an object go to VariblesGlobal: the bolts of a set count there
 * together, and the cable sets the flag that lets DoorGame2 open. RegisterBreakables makes the
 * classes known to the registry by name.
 */
#include "world/breakables.h"

#include "common/scene_lookup.h"
#include "common/sound.h"
#include "items/item_table.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "state/game_load.h"
#include "state/pursuer_calls.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
using T = VariblesGlobalText;

const ToolRules kWall{.tap = {.reach = 5}, .tool = item::Molotok, .hint = &T::Text15};
const ToolRules kChop{.tap = {.reach = 5}, .tool = item::Axe, .hint = &T::Text18};
const ToolRules kBolt{.tap = {.reach = 3}, .tool = item::wrench01, .hint = &T::Text17};
const ToolRules kCable{.tap = {.reach = 3}, .tool = item::Kusachki};
const ToolRules kHole{.tap = {.reach = 3}, .tool = item::Wood};
const ToolRules kBrokenLadder{.tap = {.reach = 5}, .tool = item::Molotok, .hint = &T::Text44};
const ToolRules kLadder{.tap = {.reach = 5}};
const ToolRules kPlank{.tap = {.reach = 8}, .tool = item::Saw, .hint = &T::Text8};
const ToolRules kMeat{.tap = {.reach = 3}, .tool = item::Knife, .hint = &T::Text49};
// The empty timeLimit is set on purpose: the other rows keep the default of TapRules.
const ToolRules kRadio{.tap = {.reach = 3, .timeLimit = std::nullopt}};

// Bolt keeps a reference to its set, so these must outlive every bolt; at namespace scope they do.
// Each set has its own counter, even where two sets name the same part.
const BoltSet kCover1{&VariblesGlobal::Wrench, "Krishka", false};
const BoltSet kCover2{&VariblesGlobal::Wrench2, "Krishka", false};
const BoltSet kDoor3{&VariblesGlobal::Wrench3, "Dver", true};
const BoltSet kDoor4{&VariblesGlobal::Wrench4, "Dver2", true};

constexpr int kBoltsPerSet = 4;
constexpr float kReleasedLifetime = 2.0f;
constexpr float kDoorPush = 100.0f;
constexpr float kUpperFloor = 3.0f;
}  // namespace

// --- Wall, barrels and boxes --------------------------------------------------------------------

WallBreak::WallBreak() : ToolTarget(kWall) {}

void WallBreak::TakeObject() {
  PlaySound(engine(), "Sound/wallBreak");
  if (GameObject* player = Player.get()) CallGrannyTo(player->transform().position());
  InstantiateOrLog(*this, "WallEmu", transform().position() + Vec3(0.26f, 1.5f, 0), kIdentity);
  engine().Destroy(&gameObject());
}

// Only the pointer to the debris name is stored, so callers must pass a string that lives as long
// as the object, such as a literal.
Chopped::Chopped(const char* debris, Vec3 offset) : ToolTarget(kChop), debris_(debris), offset_(offset) {}
ActionBochka::ActionBochka() : Chopped("BochkaEmu", Vec3(1.5f, 0.6f, 1.5f)) {}
ActionBox::ActionBox() : Chopped("BoxEmu", Vec3(1.2f, 0.6f, 1.2f)) {}

// SoundKick decides only whether the granny is called; debris and sound come either way. The
// object is destroyed last because the lines before read its transform.
void Chopped::TakeObject() {
  if (SoundKick)
    if (GameObject* player = Player.get()) CallGrannyTo(player->transform().position());
  InstantiateOrLog(*this, debris_, transform().position() + offset_, kIdentity);
  PlaySound(engine(), "Sound/breakwood", transform().position());
  engine().Destroy(&gameObject());
}

// --- Bolts ---------------------------------------------------------------------------------------

Bolt::Bolt(const BoltSet& set) : ToolTarget(kBolt), set_(set) {}
screwObject::screwObject() : Bolt(kCover1) {}
screwObject2::screwObject2() : Bolt(kCover2) {}
screwObject3::screwObject3() : Bolt(kDoor3) {}
screwObject4::screwObject4() : Bolt(kDoor4) {}

// Bolts of a set count up in whatever order they are undone.
void Bolt::TakeObject() {
  *set_.counter += 1;
  // The count lives in the state block because each bolt is destroyed once undone. The bolt that
  // takes it from 3 to 4 releases the part. A count already past 4 releases again, which Release
  // allows for by reusing the body and timer it finds. If the part is not found, the bolt still
  // goes.
  if (*set_.counter >= kBoltsPerSet)
    if (GameObject* part = FindOrLog(*this, set_.part)) Release(*part);
  engine().Destroy(&gameObject());
}

// The part becomes a falling body that is gone two seconds later. The door's push is a force over
// one physics step; the new body enters the world only at the next step, so it gets the velocity
// that force would give it.
void Bolt::Release(GameObject& part) {
  auto* body = part.GetComponent<Rigidbody>();
  if (!body) body = &part.AddComponent<Rigidbody>();
  // A body the scene authored as kinematic would ignore gravity and the push, so this is cleared
  // even when the body already existed.
  body->SetKinematic(false);
  body->useGravity = true;
  if (!part.GetComponent<Destroy>()) part.AddComponent<Destroy>().DestroyTimer = kReleasedLifetime;
  // Covers stop here and simply drop; only the door sets go on to the push and the crash sound.
  if (!set_.push) return;
  const GameObject* player = Player.get();
  // Without a player the push follows the bolt's own forward direction.
  const Vec3 facing = player ? player->transform().forward() : transform().forward();
  // Velocity gained is force times step over mass: with a step of 0.02 s and a mass of 1 that is
  // 100 * 0.02 / 1 = 2 units per second, added to what the body already has.
  body->SetVelocity(body->velocity() + facing * (kDoorPush * engine().fixedDeltaTime() / body->mass));
  PlaySound(engine(), "sound/SoundDoorCrash");
}

// --- Cable, floor hole, ladders, plank, meat, radio ---------------------------------------------

RedCabel::RedCabel() : ToolTarget(kCable) {}

// Outside "game2" the reference stays empty, which TakeObject checks before using it.
void RedCabel::Start() {
  ToolTarget::Start();
  sceneName = engine().activeSceneName();
  if (sceneName != "game2") return;
  CodeDoorGreen = FindOrLog(*this, "CodeDoorGreen");
  if (CodeDoorGreen) CodeDoorGreen->SetActive(false);
}

// The scene name taken at Start picks the effect. In "game2" the flag is the one
// DoorGame2::MayPress tests for 1, so its doors refuse the player until the cable is cut. In a
// scene with neither name the cable just disappears.
void RedCabel::TakeObject() {
  if (sceneName == "game") VariblesGlobal::Camera01 = 1;
  if (sceneName == "game2") {
    VariblesGlobal::game2_OpenDoor = 1;
    PlaySound(engine(), "sound/SoundElectricalReset");
    if (CodeDoorGreen) CodeDoorGreen->SetActive(true);
  }
  engine().Destroy(&gameObject());
}

ActionWood::ActionWood() : ToolTarget(kHole) {}

// The board is found here and kept in set_wood, so that TakeObject can show it without another
// lookup.
void ActionWood::Start() {
  ToolTarget::Start();
  set_wood = FindOrLog(*this, "set_wood");
  if (set_wood) set_wood->SetActive(false);
}

void ActionWood::OnMouseDown(const WorldPointerEvent& event) {
  engine().Log("CLICK");
  ToolTarget::OnMouseDown(event);
}

// The hole marker keeps its collider: the board lies on it.
void ActionWood::TakeObject() {
  VariblesGlobal::SelectObject = "";
  SetRendererEnabled(*this, &gameObject(), false);
  if (set_wood) set_wood->SetActive(true);
}

ladderBroken::ladderBroken() : ToolTarget(kBrokenLadder) {}

void ladderBroken::Start() {
  ToolTarget::Start();
  ladderLong811u82 = FindOrLog(*this, "ladderLong811u82");
  if (ladderLong811u82) ladderLong811u82->SetActive(false);
}

// Adds a second condition to the hammer: game2_Gvozdi must be at least 1. Mending does not lower
// that count.
bool ladderBroken::ToolInHand() const { return ToolTarget::ToolInHand() && VariblesGlobal::game2_Gvozdi >= 1; }

void ladderBroken::TakeObject() {
  PlaySound(engine(), "Sound/SoundComplete");
  if (ladderLong811u82) ladderLong811u82->SetActive(true);
  engine().Destroy(&gameObject());
}

ladder::ladder() : ToolTarget(kLadder) {}

// Overwrites the position at every start. It is a fixed world point, not relative to the ladder,
// so moving the ladder in the scene means changing it here too.
void ladder::Start() {
  ToolTarget::Start();
  CameraLadderDefaultPos = Vec3(-89.54f, 2.2f, -90.31f);
}

// From the upper floor there is nothing to climb.
void ladder::TakeObject() {
  // A player at height 2.9 gets the climbing camera, one at 3.0 does not. The ladder is not
  // destroyed, so it can be used again.
  GameObject* player = Player.get();
  if (!player || player->transform().position().y >= kUpperFloor) return;
  InstantiateOrLog(*this, "CameraLaddern", CameraLadderDefaultPos, Euler(Vec3(0, 90, 0)));
}

Wood::Wood() : ToolTarget(kPlank) {}

void Wood::Start() {
  ToolTarget::Start();
  gm_wood = FindOrLog(*this, "gm_wood");
  if (gm_wood) gm_wood->SetActive(false);
}

// The board is switched on before the plank goes; if Start did not find it, the plank is still
// removed.
void Wood::TakeObject() {
  if (gm_wood) gm_wood->SetActive(true);
  engine().Destroy(&gameObject());
}

meatbig::meatbig() : ToolTarget(kMeat) {}

// The big meat stays; cutting again only moves the one piece back under it.
void meatbig::TakeObject() {
  // The piece is looked up by name at each cut and set 1 unit below the meat's own position: with
  // the meat at height 1.5 it lands at 0.5.
  PlaySound(engine(), "Sound/SoundPut");
  if (GameObject* piece = FindOrLog(*this, "gm_meat"))
    piece->transform().SetPosition(transform().position() - Vec3(0, 1, 0));
}

RadioAchiv::RadioAchiv() : ToolTarget(kRadio) {}

// The radio starts silent through its volume alone. Without an AudioSource the pointer stays null
// and the tap has nothing to toggle.
void RadioAchiv::Start() {
  ToolTarget::Start();
  audio = gameObject().GetComponent<AudioSource>();
  if (audio)
    audio->volume = 0;
  else
    engine().Log("RadioAchiv on " + gameObject().name() + ": no AudioSource");
}

// The achievement is saved only on the first tap, and also when there is no AudioSource. Comparing
// the volume with exactly 0 works because this class writes only 0 and 1.
void RadioAchiv::TakeObject() {
  if (VariblesGlobal::Achievement4 == 0) {
    VariblesGlobal::Achievement4 = 1;
    SaveLoadG::SaveData();
  }
  if (audio) audio->volume = audio->volume == 0 ? 1.0f : 0.0f;
}

// --- Registration --------------------------------------------------------------------------------

namespace {
// The cast is needed where TakeObject is inherited: &ActionBochka::TakeObject has the type of a
// Chopped member, while the builder works on C. The builder is returned so that callers can chain
// further entries.
template <class C>
TypeBuilder<C> AddTarget(Registry& r, const std::string& name) {
  return r.Add<C>(name)
      .Field("clickTime", &ToolTarget::clickTime)
      .Op("TakeObject", static_cast<void (C::*)()>(&C::TakeObject));
}
}  // namespace

// Data keys are added with Field, values that Start fills in with State.
void RegisterBreakables(Registry& r) {
  AddTarget<WallBreak>(r, "WallBreak");
  AddTarget<ActionBochka>(r, "ActionBochka").Field("SoundKick", &Chopped::SoundKick);
  AddTarget<ActionBox>(r, "ActionBox").Field("SoundKick", &Chopped::SoundKick);
  AddTarget<screwObject>(r, "screwObject");
  AddTarget<screwObject2>(r, "screwObject2");
  AddTarget<screwObject3>(r, "screwObject3");
  AddTarget<screwObject4>(r, "screwObject4");
  AddTarget<RedCabel>(r, "RedCabel");
  AddTarget<ActionWood>(r, "ActionWood").State("set_wood", &ActionWood::set_wood);
  AddTarget<ladderBroken>(r, "ladderBroken").State("ladderLong811u82", &ladderBroken::ladderLong811u82);
  AddTarget<ladder>(r, "ladder").State("CameraLadderDefaultPos", &ladder::CameraLadderDefaultPos);
  AddTarget<Wood>(r, "Wood").State("gm_wood", &Wood::gm_wood);
  AddTarget<meatbig>(r, "meatbig");
  AddTarget<RadioAchiv>(r, "RadioAchiv");
}

}  // namespace cw
