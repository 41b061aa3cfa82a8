/*
 * Reaches the engine through the owning object and keeps enable and disable hooks paired.
 * SetEnabled and GameObject's activation walk share enableNotified_, so neither repeats a hook the
 * other has sent. The accessors that go through object_ work only after AttachComponent has set
 * it, so not in a constructor.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"

namespace cw {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->scene().engine(); }
Services& Component::services() const { return object_->scene().services(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::NotifyEnable() {
  // Set before the hook runs, so an OnEnable that calls SetEnabled(false) gets its matching
  // OnDisable.
  enableNotified_ = true;
  object_->scene().Enabled(*this);
  OnEnable();
}

void Component::NotifyDisable() {
  enableNotified_ = false;
  object_->scene().Disabled(*this);
  OnDisable();
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Under an inactive object or before Awake only the flag is stored; activation acts on it later.
  if (!object_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enableNotified_) NotifyEnable();
  else if (!enabled && enableNotified_) NotifyDisable();
}

}  // namespace cw
