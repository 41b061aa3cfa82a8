#pragma once
// The drop control's tap: empty the hand and leave the item in the world. The held-item controller
// sees the change in its next update and puts the item down at the drop point. No data keys.

#include "platform/engine.h"

namespace cw {

class IcoDropDown : public Component {
 public:
  void ClickIco();
  static void Register(Registry& r);
};

}  // namespace cw
