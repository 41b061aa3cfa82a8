#pragma once
// Touches, the mouse position, and the event system: the element under the pointer and the
// selected element. Pointer events are queued by the front end and routed in the frame's input
// phase.

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"

namespace cw {

class Services;
class GameObject;

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
};

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};
  GameObject* pointerPress = nullptr;  // the element the press went to
};

class Input {
 public:
  // Current touches, in the order the fingers went down.
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  Vec2 mousePosition() const { return mousePosition_; }
  void SetMousePosition(Vec2 p) { mousePosition_ = p; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }

  // The event system's view.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* o) { selected_ = o; }
  bool IsPointerOverGameObject() const { return pointerOverUi_; }
  void SetPointerOverUi(bool over) { pointerOverUi_ = over; }

  // A world press or release delivered straight to an object, as if the camera ray had hit it.
  void QueueWorldPress(GameObject& object);
  void QueueWorldRelease();
  // Front-end pointer events at a screen point (pixels, origin bottom-left). A pointer with
  // `world` false reaches only the UI: it raises no world press or release.
  void QueuePointerDown(int pointerId, Vec2 position, bool world = true);
  void QueuePointerUp(int pointerId, Vec2 position, bool world = true);

  // The frame's input phase.
  void Route(Services& services);

  // Screen size in pixels (the desktop window's, or the headless default).
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  // The topmost UI raycast target under a screen point, or nullptr.
  GameObject* RaycastUi(Services& services, Vec2 screenPoint) const;
  // The world object a camera ray through a screen point hits first, or nullptr.
  GameObject* RaycastWorld(Services& services, Vec2 screenPoint) const;

 private:
  struct Event {
    enum Kind { kWorldPress, kWorldRelease, kPointerDown, kPointerUp } kind;
    ObjectRef object;
    int pointerId = 0;
    Vec2 position{0, 0};
    bool world = true;
  };
  std::vector<Touch> touches_;
  Vec2 mousePosition_{0, 0};
  ObjectRef selected_;
  bool pointerOverUi_ = false;
  std::vector<Event> queue_;
  ObjectRef worldPressed_;  // the release goes where the press began
  struct Press {
    int pointerId;
    ObjectRef target;  // the UI element that took the press
  };
  std::vector<Press> uiPresses_;
  Vec2 screenSize_{1920, 1080};
  void PointerDown(Services& services, int pointerId, Vec2 position, bool world);
  void PointerUp(Services& services, int pointerId, Vec2 position, bool world);
  void WorldPress(GameObject* object);
  void WorldRelease();
};

}  // namespace cw
