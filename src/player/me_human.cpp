#include "player/me_human.h"

#include <string>

#include "platform/engine.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw {

using M = MeHuman;
using G = VariblesGlobal;

// One row per held-item name: what the hand shows and where the item goes back into the world.
struct HeldItem {
  enum Extra { kNone, kCode, kMeat, kWood, kPistol };
  const char* name;
  ObjectRef M::*model;
  const char* pose;
  ObjectRef M::*world;
  Vec3 offset;  // added on the world axes to the drop point, whatever the view faces
  Extra extra = kNone;
  const char* usedUpWhenFound = nullptr;  // the item is used up once this object is in the scene
  bool usedUpByFuel = false;              // ...or once the car has fuel
};

namespace {

const HeldItem kItems[] = {
    {"KeyDark", &M::FPS_keyDark, "keypos", &M::gm_KeyDark, {0, 0, 0}},
    {"KeyGreen", &M::FPS_keyGreen, "keypos", &M::gm_KeyGreen, {0, 0, 0}},
    {"KeyRed", &M::FPS_keyRed, "keypos", &M::gm_KeyRed, {0, 0, 0}},
    {"keycar", &M::FPS_keycar, "keypos", &M::gm_keycar, {0, 0, 0}},
    {"Code", &M::FPS_tabcode, "keypos", &M::gm_tabcode, {0, 0, 0}, HeldItem::kCode},
    {"Saw", &M::FPS_saw, "sawpos", &M::gm_Saw, {0, 0, -0.3f}},
    {"Screwdriver", &M::FPS_screwdriver, "sawpos", &M::gm_screwdriver, {0, 0, -0.1f}},
    {"Knife", &M::FPS_knife, "sawpos", &M::gm_knife, {0.1f, 0, 0}},
    {"wrench01", &M::FPS_wrench01, "sawpos", &M::gm_wrench01, {0.1f, 0, 0}},
    {"Kusachki", &M::FPS_kusachki, "sawpos", &M::gm_kusachki, {0.3f, 0, 0}},
    {"Axe", &M::FPS_axe, "sawpos", &M::gm_axe, {0.6f, 0, 0}},
    {"Crowbar", &M::FPS_crowbar, "sawpos", &M::gm_crowbar, {0.6f, 0, 0.3f}},
    {"Molotok", &M::FPS_molotok, "sawpos", &M::gm_molotok, {0, 0, 0}},
    {"canoePaddle", &M::FPS_canoe_paddle, "sawpos", &M::gm_canoe_paddle, {0, 0, 0}},
    {"wheel1", &M::FPS_wheel, "wood", &M::gm_wheel1, {0, 0, 0}, HeldItem::kNone, "NormalCar1_FrontLeftWheel"},
    {"wheel2", &M::FPS_wheel, "wood", &M::gm_wheel2, {0, 0, 0}, HeldItem::kNone, "NormalCar1_FrontRightWheel"},
    {"jerrycan", &M::FPS_jerrycan, "wood", &M::gm_jerrycan, {0, 0, 0}, HeldItem::kNone, nullptr, true},
    {"map", &M::FPS_map, "wood", &M::gm_map, {0, 0, 0}},
    {"meat", &M::FPS_meat, "wood", &M::gm_meat, {0, 0, 0}, HeldItem::kMeat},
    {"Wood", &M::FPS_wood, "wood", &M::gm_wood, {0.2f, 0.24f, -1.5f}, HeldItem::kWood, "set_wood"},
    {"Pistol", &M::FPS_pistol, "pistol", &M::gm_Pistol, {0, 0, 0}, HeldItem::kPistol},
};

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

const char* const kPoses[] = {"pistol", "keypos", "sawpos", "wood"};

constexpr float kEnergyBonus = 2;
constexpr float kEnergyFadeSeconds = 2;  // the bonus ends this long before the drink does

const HeldItem* FindHeldItem(const std::string& name) {
  for (const HeldItem& item : kItems)
    if (name == item.name) return &item;
  return nullptr;
}

void SetActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.get()) o->SetActive(active);
}

void PlayPutSound(Engine& engine) { engine.Instantiate("Sound/SoundPut"); }

}  // namespace

void MeHuman::Start() {
  FPSimpulse = engine().Find("FPSimpulse");
  MyHand = engine().Find("FPSHand2");
  for (const NamedRef& r : kHandModels) this->*r.member = engine().Find(r.name);
  SetActive(MyHand, false);
  for (const NamedRef& r : kHandModels) SetActive(this->*r.member, false);
  for (const NamedRef& r : kWorldObjects) this->*r.member = engine().Find(r.name);
  SetAnimate("pistol");
  for (const NamedRef& r : kHiddenControls) {
    this->*r.member = engine().Find(r.name);
    SetActive(this->*r.member, false);
  }
  icoDownUp = engine().Find("icoDownUp");
}

void MeHuman::SetAnimate(const std::string& AnimT) {
  if (AnimT2 == AnimT) return;
  AnimT2 = AnimT;
  Animator* animator = MyHand ? MyHand->GetComponent<Animator>() : nullptr;
  if (!animator) return;
  for (const char* pose : kPoses) animator->SetBool(pose, false);
  animator->SetBool(AnimT, true);
}

void MeHuman::Update() {
  SetActive(CanvasBlood, G::tCanvasBlood == 1);
  SetActive(icoDownUp, G::tCanvasUpDown == 0);
  CountDownEnergy();
  DetectChange();

  const HeldItem* item = FindHeldItem(TMP_selectObject);
  if (!item) {
    SetActive(MyHand, false);
    SetActive(IcoDropDown, false);
    G::ActionDropDown = 0;
    AnimT2 = "";
    return;
  }
  Show(*item);
  if (UsedUp(*item)) {
    EmptyHand(*item);
    return;
  }
  if (G::ActionDropDown < 1) return;
  PutDown(*item);
}

void MeHuman::CountDownEnergy() {
  if (G::BankaEnergyTime > 0) G::BankaEnergyTime -= engine().deltaTime();
  G::EnergySpeed = G::BankaEnergyTime > kEnergyFadeSeconds ? kEnergyBonus : 0.0f;
}

// In the frame of a change the update works on the previous item, to put it down; the new one is
// shown from the next frame on.
void MeHuman::DetectChange() {
  if (G::SelectObjectOld == G::SelectObject) {
    TMP_selectObject = G::SelectObject;
  } else {
    if (!G::SelectObjectOld.empty()) PlayPutSound(engine());
    G::ActionDropDown = 2;
    TMP_selectObject = G::SelectObjectOld;
  }
  G::SelectObjectOld = G::SelectObject;
}

void MeHuman::Show(const HeldItem& item) {
  ObjectRef& world = this->*item.world;
  if (item.extra == HeldItem::kMeat) SetActive(world, false);
  SetActive(IcoDropDown, true);
  if (item.extra == HeldItem::kWood) {
    // The board is the one reference that may need finding again.
    if (!gm_wood) gm_wood = engine().Find("gm_wood");
    SetActive(gm_wood, false);
  }
  SetActive(MyHand, true);
  SetActive(this->*item.model, true);
  if (item.extra == HeldItem::kCode)
    if (GameObject* note = engine().Find("FPS_textcode"))
      if (auto* text = note->GetComponent<TextMesh>()) text->text = G::CODEnumberGenerate;
  SetAnimate(item.pose);
  if (item.extra == HeldItem::kPistol) {
    SetActive(IcoShoot, true);
    SetActive(IcoBullet, true);
    if (GameObject* label = engine().Find("IcoBulletText"))
      if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(G::Ammo);
  }
  if (item.extra == HeldItem::kMeat && world) world->transform().SetPosition(G::game2_meatCoor);
}

bool MeHuman::UsedUp(const HeldItem& item) const {
  if (item.usedUpWhenFound) return engine().Find(item.usedUpWhenFound) != nullptr;
  return item.usedUpByFuel && G::carBenzin != 0;
}

// A used item is not put back: its world object stays hidden.
void MeHuman::EmptyHand(const HeldItem& item) {
  SetActive(IcoDropDown, false);
  G::ActionDropDown = 0;
  SetActive(MyHand, false);
  SetActive(this->*item.model, false);
  G::SelectObject = "";
  AnimT2 = "";
}

void MeHuman::PutDown(const HeldItem& item) {
  const bool pistol = item.extra == HeldItem::kPistol;
  if (pistol) SetActive(IcoBullet, false);
  SetActive(IcoDropDown, false);
  if (pistol) SetActive(IcoShoot, false);
  G::ActionDropDown = 0;
  SetActive(MyHand, false);
  SetActive(this->*item.model, false);
  if (GameObject* world = (this->*item.world).get()) {
    world->SetActive(true);
    if (GameObject* drop = FPSimpulse.get())
      world->transform().SetPosition(drop->transform().position() + item.offset);
  }
  AnimT2 = "";
}

void RegisterMeHuman(Registry& r) {
  auto type = r.Add<MeHuman>("MeHuman");
  type.Field("MyHand", &M::MyHand).Field("FPSimpulse", &M::FPSimpulse);
  for (const NamedRef& n : kHandModels) type.Field(n.name, n.member);
  for (const NamedRef& n : kWorldObjects) type.Field(n.name, n.member);
  type.Field("AnimT2", &M::AnimT2).Field("TMP_selectObject", &M::TMP_selectObject);
  for (const NamedRef& n : kHiddenControls) type.Field(n.name, n.member);
  type.Field("icoDownUp", &M::icoDownUp);
}

}  // namespace cw
