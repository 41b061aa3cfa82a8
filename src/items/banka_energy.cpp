/*
 * Counts energy-drink cans and spends them through an on-screen icon. Taking a can raises the
 * shared count in VariblesGlobal, refreshes the label and creates the icon if there is none;
 * tapping the icon lowers the count and starts the drink's timer. The icon goes with the last can,
 * and the next one taken brings it back.
 */
#include "items/banka_energy.h"

#include <string>

#include "common/on_canvas.h"
#include "common/sound.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
const TakeRules kCan{.after = TakeRules::kKeep};  // the take is its own

constexpr float kDrinkSeconds = 60;

void SetCountText(GameObject* label) {
  if (!label) return;
  if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(VariblesGlobal::BankaEnergy);
}
}  // namespace

BankaEnergy::BankaEnergy() : PickUp(kCan) {}

void BankaEnergy::TakeObject() {
  VariblesGlobal::BankaEnergy += 1;
  SetCountText(engine().Find("TextBankaEnergy"));
  // StateMessage stays 0 while another box is open, since it is set only when this can opens its
  // own hint.
  if (!engine().Find("infobox") && StateMessage == 0) {
    StateMessage = 1;
    OpenHint(engine(), VariblesGlobalText::Text57);
  }
  // A new icon writes the count itself in Start, so the label missing above on a first can does no
  // harm.
  if (!engine().Find("IcoBankaEnergy")) {
    CreateOnCanvas(engine(), "UI/IcoBankaEnergy", "IcoBankaEnergy");
  }
  engine().Destroy(&gameObject());
}

void IcoBankaEnergy::Start() {
  TextBankaEnergy = engine().Find("TextBankaEnergy");
  ShowCount();
}

void IcoBankaEnergy::ShowCount() { SetCountText(TextBankaEnergy.get()); }

void IcoBankaEnergy::StartEnergy() {
  // One drink at a time, and not in its last two seconds either.
  if (VariblesGlobal::BankaEnergyTime > 0) return;
  // With one can left, the count drops to 0, the timer is set to 60 and the icon is destroyed
  // below.
  VariblesGlobal::BankaEnergy -= 1;
  VariblesGlobal::BankaEnergyTime = kDrinkSeconds;
  ShowCount();
  PlaySound(engine(), "Sound/SoundDrink");
  if (VariblesGlobal::BankaEnergy <= 0) engine().Destroy(&gameObject());
}

void BankaEnergy::Register(Registry& r) {
  r.Add<BankaEnergy>("BankaEnergy")
      .Field("clickTime", static_cast<float BankaEnergy::*>(&PickUp::clickTime))
      .Field("StateMessage", &BankaEnergy::StateMessage)
      .Op("TakeObject", static_cast<void (BankaEnergy::*)()>(&BankaEnergy::TakeObject));
}

void IcoBankaEnergy::Register(Registry& r) {
  r.Add<IcoBankaEnergy>("IcoBankaEnergy").Op("StartEnergy", &IcoBankaEnergy::StartEnergy);
}

}  // namespace cw
