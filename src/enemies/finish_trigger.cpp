/*
 * Runs the ending on two latches: contact through either physics callback sets State2, and from
 * then on Update lowers the engine volume and counts Timer2 down until State1 closes the sequence.
 * Start has to get through its lookups first, because it fetches the panels that the later steps
 * switch.
 */
#include "enemies/finish_trigger.h"

#include "common/countdown.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/varibles_global_text.h"
#include "world/scene_lookup.h"

namespace cw {

namespace {
// False (after a journal line) when the object or its text is missing: the start stops there.
bool SetLabel(Component& who, const char* name, const std::string& slot) {
  GameObject* o = FindOrLog(who, name);
  Text* text = o ? o->GetComponent<Text>() : nullptr;
  if (!text) return false;
  text->text = slot;
  return true;
}
}  // namespace

void trigger::Start() {
  GameObject* car = FindOrLog(*this, "BMWX54");
  if (!car) return;
  Engine = car->GetComponent<AudioSource>();
  HideOwnMesh(*this);
  // The chain stops at the first label that fails, and the return then leaves the panel references
  // unset: arrival still runs its timing, but no panel is switched.
  if (!SetLabel(*this, "FinishText", VariblesGlobalText::Text29) ||
      !SetLabel(*this, "TextRate", VariblesGlobalText::Text30) ||
      !SetLabel(*this, "TextMain", VariblesGlobalText::Text31))
    return;
  Panel = FindOrLog(*this, "Panel");
  Panel2 = FindOrLog(*this, "Panel2");
  ImageText = FindOrLog(*this, "ImageText");
  if (Panel2) Panel2->SetActive(false);
  if (Panel) Panel->SetActive(false);
}

void trigger::OnTriggerEnter(Collider& other) {
  if (BearsTag(other, "Player")) Arrive();
}

void trigger::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->name() == "Player") Arrive();
}

// Both callbacks lead here, so it may run more than once; a repeat sets the same values and does
// not restart Timer2.
void trigger::Arrive() {
  if (Panel) Panel->SetActive(true);
  State2 = 1;
}

void trigger::Update() {
  if (State2 != 1) return;
  const float dt = engine().deltaTime();
  if (Engine && Engine->volume > 0) Engine->volume -= dt;
  // The fade sits above this test, so it can go on after the page swap if the volume has not
  // reached zero.
  if (State1 == 1 || !CountDown(Timer2, dt)) return;
  State1 = 1;
  if (ImageText) engine().Destroy(ImageText.get());
  if (Panel2) Panel2->SetActive(true);
}

void trigger::Register(Registry& r) {
  r.Add<trigger>("trigger").Field("Timer2", &trigger::Timer2).Field("State1", &trigger::State1).Field("State2", &trigger::State2);
}

}  // namespace cw
