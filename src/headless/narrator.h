#pragma once
// One line per step of a play, told as a player would tell it ("took the red key", "the granny
// saw you", "opened DoorSafe", "drove away"), from what changed in the state block, the doors and
// the scene since the last frame.

#include <iosfwd>
#include <map>
#include <string>

#include "platform/engine.h"

namespace cw {

class Narrator {
 public:
  explicit Narrator(std::ostream& out) : out_(out) {}
  // Compares this frame with the last and tells what happened.
  void Frame(Engine& engine);

 private:
  void Say(const Engine& engine, const std::string& line);

  std::ostream& out_;
  std::string scene_, held_, codeState_;
  int wheels_ = 0, petrol_ = 0, catches_ = 0, power_ = 0, camera_ = 0, nails_ = 0;
  int seenBy_[3] = {0, 0, 0};
  std::map<const GameObject*, bool> doors_;  // open, by door
  bool started_ = false;
};

}  // namespace cw
