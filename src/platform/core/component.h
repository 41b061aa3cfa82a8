#pragma once
// The lifecycle contract every behaviour sees. The engine calls, on the game thread only:
//   Awake          once, the first time the object is active in the hierarchy (at once on creation)
//   OnEnable       each time the component becomes active and enabled; OnDisable when it stops being so
//   Start          once, at the start of the first frame in which it is active and enabled, before any Update
//   FixedUpdate    every fixed step, before the physics step
//   Update         every frame, after input routing, in scene order (execution order first)
//   OnGUI          every frame after navigation has advanced
//   OnTrigger*     after the fixed step in which a trigger contact began or ended
//   OnCollisionEnter, OnControllerColliderHit   after the fixed step, in a stable order
//   OnMouseDown/Up press and release of a tap on this object's collider, with the pointer event; the
//                  release goes to the object on which the press began
//   OnPointerDown/Up   UI elements under the pointer
//   OnDestroy      when the object goes at the end of the frame, or when its scene is unloaded
// Nothing may depend on the order of components inside one phase.

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace cw {

class Engine;
class Services;
class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
struct PointerEventData;
struct ComponentType;

// A tap's press or release on a world object: the finger, where on the screen (pixels), and the UI
// element under it with the event system's selection at that moment; both null for a ray that met
// only the world, as a scripted press stands for.
struct WorldPointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};
  GameObject* overUi = nullptr;
  GameObject* selected = nullptr;
};

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}
  virtual void OnMouseDown(const WorldPointerEvent& event) {}
  virtual void OnMouseUp(const WorldPointerEvent& event) {}
  virtual void OnPointerDown(const PointerEventData& event) {}
  virtual void OnPointerUp(const PointerEventData& event) {}
  virtual void OnDestroy() {}
  // True for UI components that take pointer presses themselves (touch fields, joysticks): the
  // event system sends a press to the first object up the hierarchy that has one, or a Button.
  virtual bool HandlesPointer() const { return false; }

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  // The same engine as the platform's own components see it (physics, navigation, UI, media).
  Services& services() const;
  const ComponentType& type() const { return *type_; }
  const std::string& typeName() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy and enabled: the state in which it receives calls.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Registry;
  friend class SceneBuilder;
  friend class Engine;
  // Set the enabled state the hooks saw, keep the scene's phase lists in step, then call the hook.
  void NotifyEnable();
  void NotifyDisable();
  GameObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool startQueued_ = false;     // waiting in the scene's list of pending starts
  std::uint64_t sequence_ = 0;   // creation order across the scene
};

}  // namespace cw
