#pragma once
// A component of another object, looked up once instead of every frame. Components never leave a
// living object, so the pointer holds while that object is the same one (the same life, not just
// the same address); a different or vanished object, or a component not there yet, is looked up
// again.

#include <memory>

#include "platform/engine.h"

namespace cw {

template <class T>
class ComponentRef {
 public:
  T* Of(GameObject* object) {
    if (!object) {
      owner_.reset();
      component_ = nullptr;
      return nullptr;
    }
    if (!component_ || !SameLife(*object)) {
      owner_ = object->weak_from_this();
      component_ = object->GetComponent<T>();
    }
    return component_;
  }

 private:
  bool SameLife(const GameObject& object) const {
    const std::weak_ptr<const GameObject> now = object.weak_from_this();
    return !owner_.owner_before(now) && !now.owner_before(owner_);
  }
  std::weak_ptr<const GameObject> owner_;
  T* component_ = nullptr;
};

}  // namespace cw
