#pragma once
// The fingers the headless driver holds on the screen: each gets the lowest free id, and every
// change is published to the input as the device would (the touch list, the pointer down and up).

#include <vector>

#include "platform/engine.h"

namespace cw {

class Input;

class Fingers {
 public:
  struct Finger {
    int id;
    Vec2 position;
    Vec2 dragPerFrame{0};
    bool world = true;  // false: it touches the UI only, no world object under it
  };

  explicit Fingers(Input& input) : input_(input) {}

  int PutDown(Vec2 position, bool world = true);
  void Lift(int id);  // a finger not down is ignored
  Finger* Find(int id);
  // Moves a finger that is down without lifting it.
  void MoveBy(int id, Vec2 offset);
  // Each dragging finger moves by its drag, once a frame.
  void ApplyDrags();
  const std::vector<Finger>& down() const { return fingers_; }

 private:
  void Publish();

  Input& input_;
  std::vector<Finger> fingers_;  // in id order
};

}  // namespace cw
