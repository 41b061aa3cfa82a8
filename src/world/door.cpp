#include "world/door.h"

#include "common/scene_lookup.h"
#include "common/sound.h"
#include "items/item_table.h"
#include "items/tap_gesture.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
// Doors look at no UI control: a tap on the drop control over a door still counts.
constexpr TapGesture kDoorTap{TapRules{.reach = 4}};

int AxisIndex(HingeAxis axis) { return axis == HingeAxis::kYaw ? 1 : 0; }
}  // namespace

// --- The shared tap and turn ---------------------------------------------------------------------

void DoorBase::Start() {
  Player = engine().Find("FPSController");
  ClosedAngle() = transform().eulerAngles()[AxisIndex(rules_.axis)];
}

bool DoorBase::PlayerInReach() const { return WithinReach(Player.get(), transform(), kDoorTap.rules().reach); }

// Without the player rig the tap does nothing at all, not even the locked sound.
void DoorBase::OnMouseDown() {
  if (!Player || !MayPress()) return;
  if (kDoorTap.Press(engine(), Player.get(), transform(), clickTime)) Pressed();
}

void DoorBase::OnMouseUp() {
  if (!Player || !MayRelease()) return;
  if (kDoorTap.Release(engine(), Player.get(), transform(), clickTime)) OpenClose();
}

void DoorBase::Turn(bool opening) {
  Vec3 euler = transform().eulerAngles();
  euler[AxisIndex(rules_.axis)] = ClosedAngle() + (opening ? Angle : 0.0f);
  transform().SetEulerAngles(euler);
}

void DoorBase::ToggleLikeDoor(const std::string& typeGO) {
  Open = !Open;
  Turn(Open);
  if (typeGO == "door")
    PlaySound(engine(), "Sound/SoundDoor2", transform().position());
  else
    PlaySound(engine(), "Sound/doorOpen");
}

void DoorBase::OnCollisionEnter(const Collision& collision) {
  if (collision.collider && BearsTag(*collision.collider, "Bot")) BotTouched();
}

void DoorBase::OnTriggerEnter(Collider& other) {
  if (rules_.bots == BotRule::kOpenWhenShut && BearsTag(other, "Bot")) BotTouched();
}

// Pursuers ignore the lock: a locked door opens for them and stays locked for the player.
void DoorBase::BotTouched() {
  if (rules_.bots == BotRule::kOpenWhenShut && !Open) OpenClose();
  if (rules_.bots == BotRule::kToggleOnContact) OpenClose();
}

// --- Door ----------------------------------------------------------------------------------------

// A wrong key is told by the locked sound from anywhere in the room. A locked door without a key
// name would open for empty hands (""), so it stays shut and says why.
bool Door::MayPress() {
  if (Lock && LockNameKey.empty()) {
    engine().Log("Door on " + gameObject().name() + ": locked without a LockNameKey");
    return false;
  }
  if (Lock && LockNameKey != VariblesGlobal::SelectObject) {
    PlaySound(engine(), "Sound/doorClose");
    return false;
  }
  return true;
}

void Door::OpenClose() { ToggleLikeDoor(typeGO); }

// --- DoorGame2 -----------------------------------------------------------------------------------

void DoorGame2::Start() {
  DoorBase::Start();
  if (Open) Turn(true);  // authored open: it starts swung out
}

bool DoorGame2::MayPress() {
  if (VariblesGlobal::game2_OpenDoor == 1) return true;
  OpenHint(engine(), VariblesGlobalText::Text50);
  PlaySound(engine(), "Sound/doorClose");  // also while a hint box hides the text
  return false;
}

void DoorGame2::OpenClose() { ToggleLikeDoor(typeGO); }

// --- DoorSafe ------------------------------------------------------------------------------------

const char* DoorSafe::Needs() const { return item::Screwdriver; }

bool DoorSafe::MayPress() {
  if (!PlayerInReach()) return false;
  if (VariblesGlobal::SelectObject == item::Screwdriver) return true;
  OpenHint(engine(), VariblesGlobalText::Text12);
  return false;
}

void DoorSafe::OpenClose() {
  constexpr float kSlide = 1.34f;
  Open = !Open;
  Turn(Open);
  transform().Translate(Vec3(Open ? kSlide : -kSlide, 0, 0));
  PlaySound(engine(), "Sound/safeclick", transform().position());
}

// --- DoorReshetka --------------------------------------------------------------------------------

const char* DoorReshetka::Needs() const { return item::Crowbar; }

bool DoorReshetka::MayPress() {
  if (!PlayerInReach()) return false;
  if (VariblesGlobal::SelectObject == item::Crowbar) return true;
  OpenHint(engine(), VariblesGlobalText::Text20);
  return false;
}

bool DoorReshetka::MayRelease() { return VariblesGlobal::SelectObject == item::Crowbar; }

// Once open it has no collider left, so nothing can tap or bump it shut again.
void DoorReshetka::OpenClose() {
  constexpr float kDrop = 0.62f;
  Open = !Open;
  if (Open) {
    Turn(true);
    transform().Translate(Vec3(0, -kDrop, 0));
    if (auto* box = gameObject().GetComponent<BoxCollider>()) box->SetEnabled(false);
  }
  PlaySound(engine(), "Sound/OpenMetal", transform().position());
}

// --- DoorV2 --------------------------------------------------------------------------------------

bool DoorV2::MayPress() {
  engine().Log("Click");
  return !Lock;
}

void DoorV2::OpenClose() {
  Open = !Open;
  Turn(Open);
}

// --- Registration --------------------------------------------------------------------------------

namespace {
template <class D>
TypeBuilder<D> AddDoor(Registry& r, const std::string& name) {
  return r.Add<D>(name)
      .Field("Open", &DoorBase::Open)
      .Field("Angle", &DoorBase::Angle)
      .Field("clickTime", &DoorBase::clickTime)
      .Op("OpenClose", static_cast<void (D::*)()>(&D::OpenClose));
}
}  // namespace

void Door::Register(Registry& r) {
  AddDoor<Door>(r, "Door")
      .Field("Lock", &Door::Lock)
      .Field("LockNameKey", &Door::LockNameKey)
      .Field("AngleY", &Door::AngleY)
      .Field("typeGO", &Door::typeGO);
}

void DoorGame2::Register(Registry& r) {
  AddDoor<DoorGame2>(r, "DoorGame2").Field("AngleY", &DoorGame2::AngleY).Field("typeGO", &DoorGame2::typeGO);
}

void DoorSafe::Register(Registry& r) { AddDoor<DoorSafe>(r, "DoorSafe").Field("AngleY", &DoorSafe::AngleY); }

void DoorReshetka::Register(Registry& r) {
  AddDoor<DoorReshetka>(r, "DoorReshetka").Field("AngleX", &DoorReshetka::AngleX);
}

void DoorV2::Register(Registry& r) {
  AddDoor<DoorV2>(r, "DoorV2").Field("Lock", &DoorV2::Lock).Field("AngleX", &DoorV2::AngleX);
}

void DoorPistol::Register(Registry& r) { r.Add<DoorPistol>("DoorPistol"); }

}  // namespace cw
