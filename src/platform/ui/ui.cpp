#include "platform/ui/ui.h"

#include "platform/core/engine.h"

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
    if (b.argument) {
      auto op = c->type().argumentOperations.find(b.operation);
      if (op != c->type().argumentOperations.end() && !op->second(*c, *b.argument))
        engine().Log("button " + gameObject().name() + ": the argument of " + b.type + "." + b.operation +
                     " is of the wrong kind");
      continue;
    }
    auto op = c->type().operations.find(b.operation);
    if (op != c->type().operations.end()) op->second(*c);
  }
  return true;
}

}  // namespace cw
