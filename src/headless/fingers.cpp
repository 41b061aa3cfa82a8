/*
 * Keeps the fingers held on the screen and mirrors them into the input: a change resends the whole
 * touch list, and putting down or lifting also queues a pointer event.
 */
#include "headless/fingers.h"

#include <algorithm>

#include "platform/ui.h"

namespace cw {

Fingers::Finger* Fingers::Find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void Fingers::Publish() {
  std::vector<Touch> touches;
  for (const Finger& f : fingers_) touches.push_back({f.id, f.position});
  input_.SetTouches(std::move(touches));
}

int Fingers::PutDown(Vec2 position, bool world) {
  int id = 0;
  while (Find(id)) ++id;
  // Inserting before the first higher id keeps the list sorted: with 0 and 2 down, the new finger
  // is 1 and goes between them.
  auto at = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id > id; });
  fingers_.insert(at, Finger{id, position, Vec2(0), world});
  Publish();
  input_.QueuePointerDown(id, position, world);
  return id;
}

void Fingers::Lift(int id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return;
  // Queued before the erase, which invalidates `it` and the position it still supplies.
  input_.QueuePointerUp(id, it->position, it->world);
  fingers_.erase(it);
  Publish();
}

void Fingers::MoveBy(int id, Vec2 offset) {
  if (Finger* f = Find(id)) {
    f->position += offset;
    Publish();
  }
}

void Fingers::ApplyDrags() {
  bool moved = false;
  for (Finger& f : fingers_)
    if (f.dragPerFrame != Vec2(0)) {
      f.position += f.dragPerFrame;
      moved = true;
    }
  if (moved) Publish();
}

}  // namespace cw
