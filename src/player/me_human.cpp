/*
 * Turns the held-item name in VariblesGlobal into what the player has in hand. In each Update,
 * DetectChange compares the name with the one seen last and picks the item to work on, and Show
 * displays it. Then EmptyHand removes an item that is used up, or PutDown returns it to the world
 * if ActionDropDown is set. Item-table rows are paired with member pointers, so the same steps
 * serve every item. Start must have found the references before the first Update.
 */
#include "player/me_human.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/animator_flags.h"
#include "common/countdown.h"
#include "common/sound.h"
#include "items/item_table.h"

#include "platform/engine.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw {

using M = MeHuman;
using G = VariblesGlobal;

namespace {

// Each reference is named after the object it finds, in field order.
struct NamedRef {
  const char* name;
  ObjectRef M::*member;
};

const NamedRef kHandModels[] = {
    {"FPS_keyDark", &M::FPS_keyDark},         {"FPS_keyGreen", &M::FPS_keyGreen},
    {"FPS_keyRed", &M::FPS_keyRed},           {"FPS_saw", &M::FPS_saw},
    {"FPS_pistol", &M::FPS_pistol},           {"FPS_crowbar", &M::FPS_crowbar},
    {"FPS_axe", &M::FPS_axe},                 {"FPS_screwdriver", &M::FPS_screwdriver},
    {"FPS_knife", &M::FPS_knife},             {"FPS_wrench01", &M::FPS_wrench01},
    {"FPS_kusachki", &M::FPS_kusachki},       {"FPS_wood", &M::FPS_wood},
    {"FPS_tabcode", &M::FPS_tabcode},         {"FPS_molotok", &M::FPS_molotok},
    {"FPS_wheel", &M::FPS_wheel},             {"FPS_jerrycan", &M::FPS_jerrycan},
    {"FPS_keycar", &M::FPS_keycar},           {"FPS_canoe_paddle", &M::FPS_canoe_paddle},
    {"FPS_map", &M::FPS_map},                 {"FPS_meat", &M::FPS_meat},
};

const NamedRef kWorldObjects[] = {
    {"gm_KeyDark", &M::gm_KeyDark},           {"gm_KeyGreen", &M::gm_KeyGreen},
    {"gm_KeyRed", &M::gm_KeyRed},             {"gm_Saw", &M::gm_Saw},
    {"gm_Pistol", &M::gm_Pistol},             {"gm_crowbar", &M::gm_crowbar},
    {"gm_axe", &M::gm_axe},                   {"gm_screwdriver", &M::gm_screwdriver},
    {"gm_knife", &M::gm_knife},               {"gm_wrench01", &M::gm_wrench01},
    {"gm_kusachki", &M::gm_kusachki},         {"gm_wood", &M::gm_wood},
    {"gm_tabcode", &M::gm_tabcode},           {"gm_molotok", &M::gm_molotok},
    {"gm_wheel1", &M::gm_wheel1},             {"gm_wheel2", &M::gm_wheel2},
    {"gm_jerrycan", &M::gm_jerrycan},         {"gm_keycar", &M::gm_keycar},
    {"gm_canoe_paddle", &M::gm_canoe_paddle}, {"gm_map", &M::gm_map},
    {"gm_meat", &M::gm_meat},
};

// Shown and hidden right after they are found, in this order.
const NamedRef kHiddenControls[] = {
    {"IcoShoot", &M::IcoShoot},
    {"IcoDropDown", &M::IcoDropDown},
    {"IcoBullet", &M::IcoBullet},
    {"CanvasBlood", &M::CanvasBlood},
};

constexpr float kEnergyBonus = 2;
constexpr float kEnergyFadeSeconds = 2;  // the bonus ends this long before the drink does

// Finds the field for an object name. A table row that matches no field throws when the list is
// first built, instead of leaving a null member pointer to be followed later.
template <std::size_t N>
ObjectRef M::*MemberNamed(const NamedRef (&refs)[N], std::string_view name) {
  for (const NamedRef& r : refs)
    if (name == r.name) return r.member;
  throw std::logic_error("the held-item controller has no field " + std::string(name));
}
}  // namespace

// An item-table row with the controller's fields for its hand model and world object.
struct HeldItem {
  // Points into the item table, so the table must stay in place.
  const ItemInfo* info;
  ObjectRef M::*model;
  ObjectRef M::*world;
};

namespace {
// Resolved once: the per-frame lookup is by held-item name only.
const std::vector<HeldItem>& HeldItems() {
  static const std::vector<HeldItem> items = [] {
    std::vector<HeldItem> out;
    for (const ItemInfo& info : ItemTable())
      out.push_back({&info, MemberNamed(kHandModels, info.handModel), MemberNamed(kWorldObjects, info.worldObject)});
    return out;
  }();
  return items;
}

// Built row for row from the item table, so a row's place in one is its place in the other.
const HeldItem* FindHeldItem(const std::string& name) {
  const ItemInfo* info = FindItem(name);
  // The pointer's distance from the table's start is the row index: a match on the third row gives
  // 2 and so HeldItems()[2]. A name FindItem does not know gives null, which Update treats as
  // nothing held.
  return info ? &HeldItems()[static_cast<std::size_t>(info - ItemTable().data())] : nullptr;
}

// A reference that was not found is skipped, so a scene without that object still runs.
void SetActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.get()) o->SetActive(active);
}

void PlayPutSound(Engine& engine) { PlaySound(engine, "Sound/SoundPut"); }

}  // namespace

void MeHuman::Start() {
  FPSimpulse = engine().Find("FPSimpulse");
  MyHand = engine().Find("FPSHand2");
  for (const NamedRef& r : kHandModels) this->*r.member = engine().Find(r.name);
  // Hidden only after the models are found: Find sees active objects only, so a model placed under
  // the hand would be missed afterwards.
  SetActive(MyHand, false);
  for (const NamedRef& r : kHandModels) SetActive(this->*r.member, false);
  for (const NamedRef& r : kWorldObjects) this->*r.member = engine().Find(r.name);
  SetAnimate(pose::Pistol);
  for (const NamedRef& r : kHiddenControls) {
    this->*r.member = engine().Find(r.name);
    SetActive(this->*r.member, false);
  }
  icoDownUp = engine().Find("icoDownUp");
}

void MeHuman::SetAnimate(const std::string& AnimT) {
  // Lets Show ask for the pose every frame without touching the Animator again. Update, EmptyHand
  // and PutDown clear AnimT2 when they hide the hand, so the next item shown sets its pose afresh.
  if (AnimT2 == AnimT) return;
  AnimT2 = AnimT;
  Animator* animator = MyHand ? MyHand->GetComponent<Animator>() : nullptr;
  if (!animator) return;
  SetExclusiveFlag(*animator, pose::kAll, AnimT);
}

void MeHuman::Update() {
  // The two flags have opposite senses: tCanvasBlood shows its object at 1, tCanvasUpDown at 0.
  SetActive(CanvasBlood, G::tCanvasBlood == 1);
  SetActive(icoDownUp, G::tCanvasUpDown == 0);
  CountDownEnergy();
  // Must come before the lookup, since it chooses the name in TMP_selectObject and may request a
  // drop.
  DetectChange();

  const HeldItem* item = FindHeldItem(TMP_selectObject);
  if (!item) {
    SetActive(MyHand, false);
    SetActive(IcoDropDown, false);
    // Picking up an item with nothing held before also counts as a change and requests a drop.
    // Clearing the request here keeps it from putting the new item down in the next frame.
    G::ActionDropDown = 0;
    AnimT2 = "";
    return;
  }
  Show(*item);
  // Tested before the drop request, so a used-up item is not put back even when a drop is pending.
  if (UsedUp(*item)) {
    EmptyHand(*item);
    return;
  }
  if (G::ActionDropDown < 1) return;
  PutDown(*item);
}

void MeHuman::CountDownEnergy() {
  CountDownToZeroThenStop(G::BankaEnergyTime, engine().deltaTime());
  // A drink of 10 seconds gives the bonus for the first 8 and nothing for the last 2.
  G::EnergySpeed = G::BankaEnergyTime > kEnergyFadeSeconds ? kEnergyBonus : 0.0f;
}

// In the frame of a change the update works on the previous item, to put it down; the new one is
// shown from the next frame on.
void MeHuman::DetectChange() {
  if (G::SelectObjectOld == G::SelectObject) {
    TMP_selectObject = G::SelectObject;
  } else {
    if (!G::SelectObjectOld.empty()) PlayPutSound(engine());
    // Update puts the item down for any value from 1 up, so this acts like the drop control's
    // request of 1.
    G::ActionDropDown = 2;
    TMP_selectObject = G::SelectObjectOld;
  }
  // Stored on both paths, so one change of name is handled in one frame only.
  G::SelectObjectOld = G::SelectObject;
}

void MeHuman::Show(const HeldItem& item) {
  ObjectRef& world = this->*item.world;
  if (item.info->extra == ItemInfo::kMeat) SetActive(world, false);
  SetActive(IcoDropDown, true);
  if (item.info->extra == ItemInfo::kWood) {
    // The board is the one reference that may need finding again.
    if (!gm_wood) gm_wood = engine().Find("gm_wood");
    SetActive(gm_wood, false);
  }
  SetActive(MyHand, true);
  SetActive(this->*item.model, true);
  if (item.info->extra == ItemInfo::kCode)
    if (GameObject* note = engine().Find("FPS_textcode"))
      if (auto* text = note->GetComponent<TextMesh>()) text->text = G::CODEnumberGenerate;
  SetAnimate(item.info->pose);
  if (item.info->extra == ItemInfo::kPistol) {
    SetActive(IcoShoot, true);
    SetActive(IcoBullet, true);
    // Looked up after IcoBullet is shown, because Find would miss a label inside a hidden control.
    if (GameObject* label = engine().Find("IcoBulletText"))
      if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(G::Ammo);
  }
  // While held, the hidden meat is kept at game2_meatCoor. PutDown runs after this, so in the
  // frame of a drop the drop point wins.
  if (item.info->extra == ItemInfo::kMeat && world) world->transform().SetPosition(G::game2_meatCoor);
}

// A row that names an object in usedUpWhenFound is used up once Find returns that object; such a
// row never reaches the fuel test.
bool MeHuman::UsedUp(const HeldItem& item) const {
  if (item.info->usedUpWhenFound) return engine().Find(item.info->usedUpWhenFound) != nullptr;
  return item.info->usedUpByFuel && G::carBenzin != 0;
}

// A used item is not put back: its world object stays hidden.
void MeHuman::EmptyHand(const HeldItem& item) {
  SetActive(IcoDropDown, false);
  G::ActionDropDown = 0;
  SetActive(MyHand, false);
  SetActive(this->*item.model, false);
  // If the name had not changed in this frame, the next update sees this as a change and works on
  // the same item once more. UsedUp must still hold then, or PutDown would bring the item back.
  G::SelectObject = "";
  AnimT2 = "";
}

void MeHuman::PutDown(const HeldItem& item) {
  const bool pistol = item.info->extra == ItemInfo::kPistol;
  if (pistol) SetActive(IcoBullet, false);
  SetActive(IcoDropDown, false);
  if (pistol) SetActive(IcoShoot, false);
  G::ActionDropDown = 0;
  SetActive(MyHand, false);
  SetActive(this->*item.model, false);
  if (GameObject* world = (this->*item.world).get()) {
    // Without a drop point the object reappears where it last stood. With one at (1, 2, 3) and an
    // offset of (0, 0.5, 0) it lands at (1, 2.5, 3).
    world->SetActive(true);
    if (GameObject* drop = FPSimpulse.get())
      world->transform().SetPosition(drop->transform().position() + item.info->dropOffset);
  }
  AnimT2 = "";
}

void MeHuman::Register(Registry& r) {
  auto type = r.Add<MeHuman>("MeHuman");
  type.Field("MyHand", &M::MyHand).Field("FPSimpulse", &M::FPSimpulse);
  // The keys come from the tables Start searches by, so a field's key and its object's name stay
  // the same.
  for (const NamedRef& n : kHandModels) type.Field(n.name, n.member);
  for (const NamedRef& n : kWorldObjects) type.Field(n.name, n.member);
  type.Field("AnimT2", &M::AnimT2).Field("TMP_selectObject", &M::TMP_selectObject);
  for (const NamedRef& n : kHiddenControls) type.Field(n.name, n.member);
  type.Field("icoDownUp", &M::icoDownUp);
}

}  // namespace cw
