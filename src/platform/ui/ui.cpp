#include "platform/ui/ui.h"

#include "platform/engine/engine.h"

namespace cw {

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy: an operation may destroy this button or load a scene.
  auto bindings = onClick;
  for (auto& b : bindings) {
    GameObject* target = b.target.empty() ? &gameObject() : engine().scene().FindIncludingInactive(b.target);
    if (!target) continue;
    Component* c = target->GetComponent(b.type);
    if (!c) continue;
    auto op = c->type().operations.find(b.operation);
    if (op != c->type().operations.end()) op->second(*c);
  }
  return true;
}

}  // namespace cw
