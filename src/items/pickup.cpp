#include "items/pickup.h"

#include "items/hint.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

// The item table: every collectible differs from the screwdriver only in these values.
const PickUpConfig kScrewdriver{.dropGuard = true, .item = "Screwdriver", .hint = &VariblesGlobalText::Text21};
const PickUpConfig kKnife{.dropGuard = true, .item = "Knife"};
const PickUpConfig kKeyRed{.dropGuard = true, .item = "KeyRed"};
const PickUpConfig kKeyGreen{.dropGuard = true, .item = "KeyGreen"};
const PickUpConfig kKeyDark{.dropGuard = true, .item = "KeyDark"};
const PickUpConfig kKusachki{.dropGuard = true, .item = "Kusachki"};
const PickUpConfig kWrench01{.dropGuard = true, .item = "wrench01"};
const PickUpConfig kMolotok{.item = "Molotok"};
const PickUpConfig kSaw{.item = "Saw"};
const PickUpConfig kCrowbar{.item = "Crowbar"};
const PickUpConfig kKeycar{.item = "keycar"};
const PickUpConfig kTabcode{.item = "Code"};
const PickUpConfig kCanoePaddle{.item = "canoePaddle"};
const PickUpConfig kMap{.item = "map"};
const PickUpConfig kJerrycan{.item = "jerrycan", .hint = &VariblesGlobalText::Text16};
const PickUpConfig kWheel1{.item = "wheel1", .hint = &VariblesGlobalText::Text16};
const PickUpConfig kWheel2{.item = "wheel2", .hint = &VariblesGlobalText::Text16};
const PickUpConfig kAxe{.timeLimit = std::nullopt, .item = "Axe"};
// The held-item controller shows and hides the meat and the board itself.
const PickUpConfig kMeat{.item = "meat", .hide = false};
const PickUpConfig kWoodGM{.reach = 5, .item = "Wood", .hide = false};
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

bool ReleasedOnDropControl(Engine& engine) {
  Input& input = engine.input();
  GameObject* selected = input.currentSelectedGameObject();
  return input.IsPointerOverGameObject() && selected && selected->name() == "IcoDropDown";
}

void PickUp::Start() { Player = engine().Find("FPSController"); }

// Without a player nothing is within reach.
bool PickUp::InReach() const {
  GameObject* player = Player.get();
  return player && Distance(player->transform().position(), transform().position()) <= config_.reach;
}

void PickUp::OnMouseDown() {
  if (InReach()) clickTime = engine().time();
}

void PickUp::OnMouseUp() {
  ClickUI = config_.dropGuard && ReleasedOnDropControl(engine());
  const bool quick = !config_.timeLimit || engine().time() - clickTime <= *config_.timeLimit;
  if (quick && !ClickUI && InReach()) TakeObject();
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
  if (C().config().dropGuard) type.Field("ClickUI", static_cast<bool C::*>(&PickUp::ClickUI));
}
}  // namespace

void RegisterPickUpComponents(Registry& r) {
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
