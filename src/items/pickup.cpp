#include "items/pickup.h"

#include "common/rig.h"
#include "items/item_table.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

// Every collectible differs from the screwdriver only in these values: reach 3 and 0.3 s unless a
// row says otherwise; the keys and tools that lie where the drop control can cover them are guarded.
constexpr TapGesture kGuardedTap{TapRules{.dropGuard = true}};
const PickUpConfig kScrewdriver{.tap = kGuardedTap, .item = item::Screwdriver, .hint = &VariblesGlobalText::Text21};
const PickUpConfig kKnife{.tap = kGuardedTap, .item = item::Knife};
const PickUpConfig kKeyRed{.tap = kGuardedTap, .item = item::KeyRed};
const PickUpConfig kKeyGreen{.tap = kGuardedTap, .item = item::KeyGreen};
const PickUpConfig kKeyDark{.tap = kGuardedTap, .item = item::KeyDark};
const PickUpConfig kKusachki{.tap = kGuardedTap, .item = item::Kusachki};
const PickUpConfig kWrench01{.tap = kGuardedTap, .item = item::wrench01};
const PickUpConfig kMolotok{.item = item::Molotok};
const PickUpConfig kSaw{.item = item::Saw};
const PickUpConfig kCrowbar{.item = item::Crowbar};
const PickUpConfig kKeycar{.item = item::keycar};
const PickUpConfig kTabcode{.item = item::Code};
const PickUpConfig kCanoePaddle{.item = item::canoePaddle};
const PickUpConfig kMap{.item = item::map};
const PickUpConfig kJerrycan{.item = item::jerrycan, .hint = &VariblesGlobalText::Text16};
const PickUpConfig kWheel1{.item = item::wheel1, .hint = &VariblesGlobalText::Text16};
const PickUpConfig kWheel2{.item = item::wheel2, .hint = &VariblesGlobalText::Text16};
const PickUpConfig kAxe{.tap = TapGesture({.timeLimit = std::nullopt}), .item = item::Axe};
// The held-item controller shows and hides the meat and the board itself.
const PickUpConfig kMeat{.item = item::meat, .hide = false};
const PickUpConfig kWoodGM{.tap = TapGesture({.reach = 5}), .item = item::Wood, .hide = false};
const PickUpConfig kGvozi{.hint = &VariblesGlobalText::Text45, .hide = false};

Screwdriver::Screwdriver() : PickUp(kScrewdriver) {}
Knife::Knife() : PickUp(kKnife) {}
KeyRed::KeyRed() : PickUp(kKeyRed) {}
KeyGreen::KeyGreen() : PickUp(kKeyGreen) {}
KeyDark::KeyDark() : PickUp(kKeyDark) {}
Kusachki::Kusachki() : PickUp(kKusachki) {}
wrench01::wrench01() : PickUp(kWrench01) {}
Molotok::Molotok() : PickUp(kMolotok) {}
Saw::Saw() : PickUp(kSaw) {}
Crowbar::Crowbar() : PickUp(kCrowbar) {}
keycar::keycar() : PickUp(kKeycar) {}
tabcode::tabcode() : PickUp(kTabcode) {}
canoePaddle::canoePaddle() : PickUp(kCanoePaddle) {}
map::map() : PickUp(kMap) {}
jerrycan::jerrycan() : PickUp(kJerrycan) {}
wheel1::wheel1() : PickUp(kWheel1) {}
wheel2::wheel2() : PickUp(kWheel2) {}
Axe::Axe() : PickUp(kAxe) {}
meat::meat() : PickUp(kMeat) {}
WoodGM::WoodGM() : PickUp(kWoodGM) {}
Gvozi::Gvozi() : PickUp(kGvozi) {}

void PickUp::Start() { Player = engine().Find(rig::Player); }

void PickUp::OnMouseDown(const WorldPointerEvent& event) { config_.tap.Press(engine(), Player.get(), transform(), clickTime); }

void PickUp::OnMouseUp(const WorldPointerEvent& event) {
  if (config_.tap.Release(engine(), event, Player.get(), transform(), clickTime, &ClickUI)) TakeObject();
}

void PickUp::TakeObject() {
  if (config_.hint) OpenHint(engine(), *config_.hint);  // keeps an open box as it is
  if (config_.item) VariblesGlobal::SelectObject = config_.item;
  if (config_.hide) gameObject().SetActive(false);
}

void Gvozi::TakeObject() {
  PickUp::TakeObject();
  VariblesGlobal::game2_Gvozdi = 1;
  engine().Destroy(&gameObject());
}

namespace {
template <class C>
void AddPickUp(Registry& r, const std::string& name) {
  auto type = r.Add<C>(name).Field("clickTime", static_cast<float C::*>(&PickUp::clickTime))
                  .Op("TakeObject", static_cast<void (C::*)()>(&C::TakeObject));
  if (C().config().tap.rules().dropGuard) type.Field("ClickUI", static_cast<bool C::*>(&PickUp::ClickUI));
}
}  // namespace

void PickUp::Register(Registry& r) {
  AddPickUp<Screwdriver>(r, "Screwdriver");
  AddPickUp<Knife>(r, "Knife");
  AddPickUp<KeyRed>(r, "KeyRed");
  AddPickUp<KeyGreen>(r, "KeyGreen");
  AddPickUp<KeyDark>(r, "KeyDark");
  AddPickUp<Kusachki>(r, "Kusachki");
  AddPickUp<wrench01>(r, "wrench01");
  AddPickUp<Molotok>(r, "Molotok");
  AddPickUp<Saw>(r, "Saw");
  AddPickUp<Crowbar>(r, "Crowbar");
  AddPickUp<keycar>(r, "keycar");
  AddPickUp<tabcode>(r, "tabcode");
  AddPickUp<canoePaddle>(r, "canoePaddle");
  AddPickUp<map>(r, "map");
  AddPickUp<jerrycan>(r, "jerrycan");
  AddPickUp<wheel1>(r, "wheel1");
  AddPickUp<wheel2>(r, "wheel2");
  AddPickUp<Axe>(r, "Axe");
  AddPickUp<meat>(r, "meat");
  AddPickUp<WoodGM>(r, "WoodGM");
  AddPickUp<Gvozi>(r, "Gvozi");
}

}  // namespace cw
