#include "world/vehicles.h"

#include "common/scene_load.h"
#include "common/scene_lookup.h"
#include "common/sound.h"
#include "items/item_table.h"
#include "platform/engine.h"
#include "state/hint.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
using G = VariblesGlobal;
// The car needs nothing in hand to be tapped; the boat needs the paddle.
const ToolRules kCar{.tap = {.reach = 5}};
const ToolRules kBoat{.tap = {.reach = 4}, .tool = item::canoePaddle, .hint = &VariblesGlobalText::Text46};
constexpr int kWheels = 2;
}  // namespace

const std::vector<const char*>& ActionCar::Parts() {
  static const std::vector<const char*> parts = {item::wheel1, item::wheel2, item::jerrycan};
  return parts;
}
const char* ActionCar::Key() { return item::keycar; }

namespace {
constexpr float kTopSpeed = 60.0f, kSpeedUp = 3.0f;
}  // namespace

// --- The car -------------------------------------------------------------------------------------

ActionCar::ActionCar() : ToolTarget(kCar) {}

void ActionCar::Start() {
  ToolTarget::Start();
  NormalCar1_FrontLeftWheel = FindOrLog(*this, "NormalCar1_FrontLeftWheel");
  NormalCar1_FrontRightWheel = FindOrLog(*this, "NormalCar1_FrontRightWheel");
  // A missing wheel model stops the start there.
  if (!NormalCar1_FrontLeftWheel) return;
  NormalCar1_FrontLeftWheel->SetActive(false);
  if (!NormalCar1_FrontRightWheel) return;
  NormalCar1_FrontRightWheel->SetActive(false);
  G::carKoleso = 0;
  G::carBenzin = 0;
}

void ActionCar::SoundComplete() { PlaySound(engine(), "Sound/SoundComplete"); }

// A fitted part empties the hand, so at most one fits per tap. False when a wheel's model is
// gone: the tap stops there, the wheel still in hand.
bool ActionCar::FitPart() {
  const std::string& held = G::SelectObject;
  ObjectRef* wheel = held == item::wheel1   ? &NormalCar1_FrontLeftWheel
                     : held == item::wheel2 ? &NormalCar1_FrontRightWheel
                                            : nullptr;
  if (wheel) {
    if (!*wheel) {
      engine().Log("ActionCar on " + gameObject().name() + ": no wheel model for " + held);
      return false;
    }
    (*wheel)->SetActive(true);
    G::carKoleso += 1;
  } else if (held == item::jerrycan) {
    G::carBenzin += 1;
  } else {
    return true;
  }
  G::SelectObject = "";
  SoundComplete();
  return true;
}

void ActionCar::TakeObject() {
  if (!FitPart()) return;
  if (G::carKoleso < kWheels)
    OpenHint(engine(), VariblesGlobalText::Text5);
  else if (G::carBenzin == 0)
    OpenHint(engine(), VariblesGlobalText::Text6);
  else if (G::SelectObject == item::keycar)
    Escape();
  else
    OpenHint(engine(), VariblesGlobalText::Text7);
}

// Saved twice, as the escape records the level before the achievement; a failed save is silent
// and the escape goes on. The key stays in hand.
void ActionCar::Escape() {
  if (G::Level < 2) {
    G::Level = 1;
    SaveLoadG::SaveData();
  }
  ShowLoadingOverlay(engine());
  SoundComplete();
  G::Achievement1 = 1;
  SaveLoadG::SaveData();
  engine().LoadScene("final");
}

// --- The boat ------------------------------------------------------------------------------------

canoe::canoe() : ToolTarget(kBoat) {}

void canoe::SoundComplete() { PlaySound(engine(), "Sound/SoundComplete"); }

void canoe::TakeObject() {
  G::Achievement3 = 1;
  if (G::Level <= 2) G::Level = 2;
  SaveLoadG::SaveData();
  G::game2_Final = 0;  // the boat ending
  ShowLoadingOverlay(engine());
  SoundComplete();
  engine().LoadScene("final2");
}

// --- The driving car -----------------------------------------------------------------------------

// At the cap it holds still for a frame, so it moves on every other frame from then on.
void bmwx5::Update() {
  if (Speed > kTopSpeed) {
    Speed = kTopSpeed;
    return;
  }
  const float dt = engine().deltaTime();
  Speed += dt * kSpeedUp;
  transform().Translate(Vec3(Speed * dt, 0, 0));
}

// --- Registration --------------------------------------------------------------------------------

namespace {
void CheckSpeed(float speed) {
  if (speed < 0) throw FieldError("expected a speed of 0 or more world units per second");
}
}  // namespace

void RegisterVehicles(Registry& r) {
  r.Add<ActionCar>("ActionCar").State("NormalCar1_FrontLeftWheel", &ActionCar::NormalCar1_FrontLeftWheel).State("NormalCar1_FrontRightWheel", &ActionCar::NormalCar1_FrontRightWheel)
      .Field("clickTime", &ToolTarget::clickTime)
      .Op("TakeObject", &ActionCar::TakeObject)
      .Op("SoundComplete", &ActionCar::SoundComplete);
  r.Add<canoe>("canoe")
      .Field("clickTime", &ToolTarget::clickTime)
      .Op("TakeObject", &canoe::TakeObject)
      .Op("SoundComplete", &canoe::SoundComplete);
  r.Add<bmwx5>("bmwx5").Field("Speed", &bmwx5::Speed, CheckSpeed);
}

}  // namespace cw
