/*
 * Opens a text hint, or the safe-zone panel, when a collider tagged Player enters a volume, then
 * destroys that volume. The constructors bind a text slot by reference, so the shared handler
 * passes on the text the slot holds at entry, not at construction. Start only hides the mesh; the
 * trigger stays active.
 */
#include "world/hint_triggers.h"

#include "common/on_canvas.h"
#include "common/scene_lookup.h"
#include "platform/engine.h"
#include "state/hint.h"
#include "state/varibles_global_text.h"

namespace cw {

HelpShkaff::HelpShkaff() : HintTrigger(VariblesGlobalText::Text13) {}
HelpCar::HelpCar() : HintTrigger(VariblesGlobalText::Text14) {}
HelpDiraPol::HelpDiraPol() : HintTrigger(VariblesGlobalText::Text22) {}
HelpSafeZona::HelpSafeZona() : HintTrigger(VariblesGlobalText::Text28) {}

void HintTrigger::Start() { HideOwnMesh(*this); }

// A hint that finds a box on screen is lost with its volume.
void HintTrigger::OnTriggerEnter(Collider& other) {
  if (!BearsTag(other, "Player")) return;
  OpenHint(engine(), slot_);
  engine().Destroy(&gameObject());
}

void HelpSafeZona2::Start() { HideOwnMesh(*this); }

void HelpSafeZona2::OnTriggerEnter(Collider& other) {
  if (!BearsTag(other, "Player")) return;
  CreateOnCanvas(engine(), "UI/PanelSafeZone", "PanelSafeZone");
  engine().Destroy(&gameObject());
}

// The same names are keys in AddWorldLookUps, so a rename has to be made in both places.
void RegisterHintTriggers(Registry& r) {
  r.Add<HelpShkaff>("HelpShkaff");
  r.Add<HelpCar>("HelpCar");
  r.Add<HelpDiraPol>("HelpDiraPol");
  r.Add<HelpSafeZona>("HelpSafeZona");
  r.Add<HelpSafeZona2>("HelpSafeZona2");
}

}  // namespace cw
