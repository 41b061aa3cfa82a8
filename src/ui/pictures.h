#pragma once
// Captions on signs and pictures in the world: the 3D text on the same object takes the wording of
// the slot its number names; any other number keeps the authored text.
//
// Scene key: Number (1..7).

#include "platform/engine.h"

namespace cw {

class Pictures : public Component {
 public:
  int Number = 0;

  static void Register(Registry& r);
  void Start() override;

  // The slot of a caption number, nullptr for a number without one.
  static const std::string* Slot(int number);
};

}  // namespace cw
