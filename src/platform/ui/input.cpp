#include "platform/ui/input.h"

#include "platform/core/engine.h"

namespace cw {

void Input::QueueWorldPress(GameObject& object) { queue_.push_back({Event::kWorldPress, &object}); }
void Input::QueueWorldRelease() { queue_.push_back({Event::kWorldRelease, {}}); }
void Input::QueuePointerDown(int pointerId, Vec2 position) {
  queue_.push_back({Event::kPointerDown, {}, pointerId, position});
}
void Input::QueuePointerUp(int pointerId, Vec2 position) {
  queue_.push_back({Event::kPointerUp, {}, pointerId, position});
}

void Input::Route(Engine& engine) {
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case Event::kWorldPress:
        if (GameObject* o = e.object.get(); o && o->activeInHierarchy()) {
          worldPressed_ = o;
          for (auto& c : o->components())
            if (c->isActiveAndEnabled()) c->OnMouseDown();
        }
        break;
      case Event::kWorldRelease:
        if (GameObject* o = worldPressed_.get(); o && o->activeInHierarchy())
          for (auto& c : o->components())
            if (c->isActiveAndEnabled()) c->OnMouseUp();
        worldPressed_ = {};
        break;
      case Event::kPointerDown:
      case Event::kPointerUp:
        break;  // screen-point routing comes with the camera ray
    }
  }
}

}  // namespace cw
