/*
 * Shows the two win panels once the player reaches the volume. Start fills the labels and finds
 * the panels, the physics callbacks lead to Arrive, and Arrive sets State2, which lets Update
 * begin the fade and the countdown to the second panel.
 */
#include "sequences/finish_trigger.h"

#include "common/scene_lookup.h"
#include "common/ui_support.h"
#include "platform/media.h"
#include "platform/physics.h"
#include "sequences/game2_finish_promo.h"
#include "state/varibles_global_text.h"

namespace cw {

void trigger::Start() {
  Engine = Need("BMWX54");
  if (!Engine) return;
  HideOwnMesh(*this);  // the volume is invisible in play
  for (auto [name, text] : {std::pair{"FinishText", &VariblesGlobalText::Text29},
                            std::pair{"TextRate", &VariblesGlobalText::Text30},
                            std::pair{"TextMain", &VariblesGlobalText::Text31}}) {
    if (!SetLabel(engine(), name, *text)) return Halt(std::string("no label '") + name + "'");
  }
  // Need finds active objects only, so both panels must be active in the scene at start and are
  // hidden only after every lookup has succeeded.
  Panel = Need("Panel");
  Panel2 = Need("Panel2");
  ImageText = Need("ImageText");
  if (halted()) return;
  Panel2->SetActive(false);
  Panel->SetActive(false);
}

void trigger::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) Arrive();
}

// A solid contact is matched by object name, while the trigger path above matches by tag.
void trigger::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->name() == "Player") Arrive();
}

// Repeated arrivals change nothing more: the panel is already up and Timer2 is not reset. After a
// halt Still returns null, so a late callback has no effect.
void trigger::Arrive() {
  GameObject* panel = Still(Panel, "Panel");
  if (!panel) return;
  panel->SetActive(true);
  State2 = 1;
}

void trigger::Update() {
  if (State2 != 1) return;
  const float dt = engine().deltaTime();
  if (GameObject* car = Engine.get())
    if (auto* sound = engineSound_.Of(car); sound && sound->volume > 0) LowerVolume(car, dt);
  // The fade stands before this check, so it can go on after the second panel is up.
  if (State1 == 1 || !CountDownToZero(Timer2, dt)) return;
  State1 = 1;
  // A caption that is already gone is skipped, whereas a lost Panel2 halts the sequence.
  if (GameObject* caption = ImageText.get()) engine().Destroy(caption);
  if (GameObject* second = Still(Panel2, "Panel2")) second->SetActive(true);
}

void trigger::Register(Registry& r) {
  r.Add<trigger>("trigger").State("Panel", &trigger::Panel).State("Panel2", &trigger::Panel2).State("ImageText", &trigger::ImageText).State("Engine", &trigger::Engine)
      .Field("Timer2", &trigger::Timer2)
      .Field("State1", &trigger::State1)
      .Field("State2", &trigger::State2);
}

}  // namespace cw
