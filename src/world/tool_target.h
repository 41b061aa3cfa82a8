#pragma once
// An object the player changes by a tap with the right tool in hand: the wall, barrels, boxes,
// bolts, the cable, the floor hole, ladders, the plank, the big meat, the radio and the vehicles.
// A press within reach stamps the clock when the tool is in hand, or opens the class's hint; a quick
// release within reach calls TakeObject(), the class's effect. The tool is not asked for again on
// release. Data keys: `clickTime`; `Player` is found at start.

#include <string>

#include "items/tap_gesture.h"
#include "platform/engine.h"

namespace cw {

struct ToolRules {
  TapRules tap;                       // reach (inclusive, at press and release) and time limit
  const char* tool = nullptr;         // held item asked for; nullptr: none needed
  const std::string* hint = nullptr;  // text slot opened when the tool is missing
};

class ToolTarget : public Component {
 public:
  ObjectRef Player;
  float clickTime = 0;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  virtual void TakeObject() = 0;
  // The held item its tap asks for (nullptr: none), as a planner reads it.
  const char* tool() const { return rules_.tool; }

 protected:
  explicit ToolTarget(const ToolRules& rules) : rules_(rules) {}
  // The held item lets the press through; the ladder also asks for the nails.
  virtual bool ToolInHand() const;

  const ToolRules& rules_;
};

}  // namespace cw
