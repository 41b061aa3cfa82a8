#include "platform/ui/input.h"

#include <cmath>

#include "platform/core/journal.h"
#include "platform/core/scene.h"
#include "platform/core/services.h"
#include "platform/media/media.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"

namespace cw {

void Input::QueueWorldPress(GameObject& object) { queue_.push_back({Event::kWorldPress, &object}); }
void Input::QueueWorldRelease() { queue_.push_back({Event::kWorldRelease, {}}); }
void Input::QueuePointerDown(int pointerId, Vec2 position, bool world) {
  queue_.push_back({Event::kPointerDown, {}, pointerId, position, world});
}
void Input::QueuePointerUp(int pointerId, Vec2 position, bool world) {
  queue_.push_back({Event::kPointerUp, {}, pointerId, position, world});
}

void Input::Route(Services& services) {
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case Event::kWorldPress: WorldPress(e.object.get()); break;
      case Event::kWorldRelease: WorldRelease(); break;
      case Event::kPointerDown: PointerDown(services, e.pointerId, e.position, e.world); break;
      case Event::kPointerUp: PointerUp(services, e.pointerId, e.position, e.world); break;
    }
  }
}

void Input::WorldPress(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return;
  worldPressed_ = o;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled()) c->OnMouseDown();
}

void Input::WorldRelease() {
  if (GameObject* o = worldPressed_.get(); o && o->activeInHierarchy())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled()) c->OnMouseUp();
  worldPressed_ = {};
}

// --- UI hit testing ----------------------------------------------------------------------------

namespace {
bool IsRaycastTarget(const GameObject& o) {
  if (auto* img = o.GetComponent<Image>(); img && img->enabled() && img->raycastTarget) return true;
  if (auto* txt = o.GetComponent<Text>(); txt && txt->enabled() && txt->raycastTarget) return true;
  return false;
}

// Depth first in child order: later hits are drawn on top of earlier ones.
void Walk(const GameObject& o, const UiRect& parentRect, Vec2 p, GameObject*& top) {
  if (!o.activeSelf()) return;
  UiRect r = LayoutRect(parentRect, o.GetComponent<RectTransform>());
  if (IsRaycastTarget(o) && r.Contains(p)) top = const_cast<GameObject*>(&o);
  for (GameObject* child : o.children()) Walk(*child, r, p, top);
}
}  // namespace

GameObject* Input::RaycastUi(Services& services, Vec2 screenPoint) const {
  if (!services.hasScene()) return nullptr;
  GameObject* best = nullptr;
  int bestOrder = 0;
  services.scene().ForEachObject([&](GameObject& o) {
    GameObject* root = &o;
    auto* canvas = root->parent() ? nullptr : root->GetComponent<Canvas>();
    if (!canvas || !root->activeInHierarchy()) return;
    const float s = CanvasScale(*canvas, screenSize_);
    const Vec2 p = screenPoint / s;
    UiRect full{0, 0, screenSize_.x / s, screenSize_.y / s};
    GameObject* top = nullptr;
    for (GameObject* child : root->children()) Walk(*child, full, p, top);
    if (top && (!best || canvas->sortingOrder >= bestOrder)) {
      best = top;
      bestOrder = canvas->sortingOrder;
    }
  });
  return best;
}

GameObject* Input::RaycastWorld(Services& services, Vec2 screenPoint) const {
  Camera* cam = Camera::Main(services);
  if (!cam) return nullptr;
  const float aspect = screenSize_.x / screenSize_.y;
  const float t = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
  const Vec2 ndc{screenPoint.x / screenSize_.x * 2 - 1, screenPoint.y / screenSize_.y * 2 - 1};
  const Vec3 dir = cam->transform().rotation() * Normalized(Vec3(ndc.x * t * aspect, ndc.y * t, 1));
  RaycastHit hit;
  if (!services.world<PhysicsWorld>().Raycast(cam->transform().position(), dir, 1000.0f, hit)) return nullptr;
  return hit.gameObject;
}

// --- Pointer events ----------------------------------------------------------------------------

namespace {
GameObject* PressTarget(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o->GetComponent<Button>()) return o;
    for (auto& c : o->components())
      if (c->HandlesPointer()) return o;
  }
  return nullptr;
}

bool IsWithin(GameObject* hit, GameObject* target) {
  for (GameObject* o = hit; o; o = o->parent())
    if (o == target) return true;
  return false;
}
}  // namespace

void Input::PointerDown(Services& services, int pointerId, Vec2 position, bool world) {
  GameObject* hit = RaycastUi(services, position);
  pointerOverUi_ = hit != nullptr;
  GameObject* target = PressTarget(hit);
  // Pressing anything that is not a button clears the selection, as event systems do.
  auto* button = target ? target->GetComponent<Button>() : nullptr;
  selected_ = button && button->interactable ? target : nullptr;
  if (target) {
    uiPresses_.push_back({pointerId, target});
    PointerEventData data{pointerId, position, target};
    for (auto& c : target->components())
      if (c->isActiveAndEnabled()) c->OnPointerDown(data);
  }
  // A world tap is raised even over the UI; game code checks the selected element itself.
  if (world) WorldPress(RaycastWorld(services, position));
}

void Input::PointerUp(Services& services, int pointerId, Vec2 position, bool world) {
  GameObject* hit = RaycastUi(services, position);
  pointerOverUi_ = hit != nullptr;
  for (std::size_t i = 0; i < uiPresses_.size(); ++i) {
    if (uiPresses_[i].pointerId != pointerId) continue;
    GameObject* target = uiPresses_[i].target.get();
    uiPresses_.erase(uiPresses_.begin() + static_cast<std::ptrdiff_t>(i));
    if (target && target->activeInHierarchy()) {
      PointerEventData data{pointerId, position, target};
      for (auto& c : target->components())
        if (c->isActiveAndEnabled()) c->OnPointerUp(data);
      if (auto* button = target->GetComponent<Button>(); button && IsWithin(hit, target)) button->Click();
    }
    break;
  }
  if (world) WorldRelease();
}

}  // namespace cw
