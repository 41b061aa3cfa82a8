#pragma once
// A reference to a scene object that may go away. It reads as empty once the object is removed,
// so components that keep one across frames check it before use.

#include <memory>
#include <string>

namespace cw {

class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT: a found object converts naturally
  GameObject* get() const { return object_.lock().get(); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  // The name given in the scene data, kept for messages until the reference is resolved.
  const std::string& sourceName() const { return sourceName_; }

 private:
  friend struct FieldCodecAccess;
  std::weak_ptr<GameObject> object_;
  std::string sourceName_;
};

}  // namespace cw
