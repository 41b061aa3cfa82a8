/*
 * Links the steps towards a usable weapon through global counters. Parts raise G::PartPistol, the
 * bench waits for two and then brings the lowered scene object back to its place, taking that
 * object makes it the held item, and batteries raise G::Ammo. The classes hand their tap rules to
 * PickUp and override TakeObject, so press, release and reach stay shared.
 */
#include "items/stun_pistol.h"

#include <string>

#include "common/sound.h"
#include "items/item_table.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

using G = VariblesGlobal;
using T = VariblesGlobalText;

namespace {
// Each take below is its own; only the tap's rules matter.
const TakeRules kPart{.after = TakeRules::kKeep};
const TakeRules kBench{.after = TakeRules::kKeep};
const TakeRules kBattery{.after = TakeRules::kKeep};

constexpr float kUnderTheLevel = 100;
constexpr int kPartsNeeded = 2;

// The ammunition counter is on screen only while the pistol is held.
void ShowAmmo(Engine& engine) {
  // Without the label or its Text the count in G::Ammo still stands; it is just not drawn.
  GameObject* label = engine.Find("IcoBulletText");
  if (auto* text = label ? label->GetComponent<Text>() : nullptr) text->text = std::to_string(G::Ammo);
}
}  // namespace

PartPistol::PartPistol() : PickUp(kPart) {}

void PartPistol::TakeObject() {
  // Counted before the hint is chosen, so the first part opens Text9 and the second Text10; a
  // third would count but open nothing.
  G::PartPistol += 1;
  if (G::PartPistol == 1) OpenHint(engine(), T::Text9);
  else if (G::PartPistol == 2) OpenHint(engine(), T::Text10);
  engine().Destroy(&gameObject());
}

warbench::warbench() : PickUp(kBench) {}

void warbench::Start() {
  // The base Start finds the player; without it no tap on the bench would be within reach.
  PickUp::Start();
  gm_pistol = engine().Find("gm_Pistol");
  if (GameObject* pistol = gm_pistol.get()) {
    // Saved before the move, because TakeObject restores it: a pistol at height 2 waits at -98.
    PosPistol = pistol->transform().position();
    pistol->transform().SetPosition(PosPistol - Vec3(0, kUnderTheLevel, 0));
  } else {
    engine().Log("warbench on '" + gameObject().name() + "': no scene object \"gm_Pistol\" to assemble");
  }
}

void warbench::TakeObject() {
  // Once assembled, more taps neither replay the sound nor move the pistol again.
  if (State != 0) return;
  if (G::PartPistol < kPartsNeeded) {
    OpenHint(engine(), T::Text11);
    return;
  }
  PlaySound(engine(), "Sound/metalhit", transform().position());
  if (GameObject* pistol = gm_pistol.get()) pistol->transform().SetPosition(PosPistol);
  State = 1;
}

// The item table must hold a row for item::Pistol: the result is dereferenced at once, and PickUp
// keeps a reference to that row's rules.
Pistol::Pistol() : PickUp(FindItem(item::Pistol)->take) {}

void Pistol::TakeObject() {
  G::SelectObject = item::Pistol;
  if (StateText == 0) {
    StateText = 1;
    OpenHint(engine(), T::Text3);  // lost if another box is open
  }
  // Hidden, not destroyed, so the object keeps its StateText.
  gameObject().SetActive(false);
}

Battery::Battery() : PickUp(kBattery) {}

void Battery::TakeObject() {
  G::Ammo += 1;
  ShowAmmo(engine());
  // An open infobox suppresses only the hint; the ammunition is already counted.
  if (!engine().Find("infobox") && StateMessage == 0) {
    StateMessage = 1;
    OpenHint(engine(), T::Text2);
  }
  engine().Destroy(&gameObject());
}

void RegisterStunPistolComponents(Registry& r) {
  r.Add<PartPistol>("PartPistol")
      .Field("clickTime", static_cast<float PartPistol::*>(&PickUp::clickTime))
      .Op("TakeObject", static_cast<void (PartPistol::*)()>(&PartPistol::TakeObject));
  r.Add<warbench>("warbench").State("gm_pistol", &warbench::gm_pistol)
      .Field("clickTime", static_cast<float warbench::*>(&PickUp::clickTime))
      .Field("PosPistol", &warbench::PosPistol)
      .Field("State", &warbench::State)
      .Op("TakeObject", static_cast<void (warbench::*)()>(&warbench::TakeObject));
  r.Add<Pistol>("Pistol")
      .Field("clickTime", static_cast<float Pistol::*>(&PickUp::clickTime))
      .Field("ClickUI", static_cast<bool Pistol::*>(&PickUp::ClickUI))
      .Field("StateText", &Pistol::StateText)
      .Op("TakeObject", static_cast<void (Pistol::*)()>(&Pistol::TakeObject));
  r.Add<Battery>("Battery")
      .Field("clickTime", static_cast<float Battery::*>(&PickUp::clickTime))
      .Field("StateMessage", &Battery::StateMessage)
      .Op("TakeObject", static_cast<void (Battery::*)()>(&Battery::TakeObject));
}

}  // namespace cw
