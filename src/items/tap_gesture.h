#pragma once
// The tap every tappable object in the world shares: pick-ups, doors, cabinets, vehicles, the keypad
// and the breakables. A press within reach stamps the game clock into the component's `clickTime`;
// the release (delivered to the object the press began on) completes the tap when it comes within
// the time limit of that stamp, the player is still within reach and, for guarded objects, the
// finger did not lift on the drop control, which lies over the world.
//
// "Within" includes the boundary: a distance of exactly the reach and a release exactly the time
// limit after the press both count.

#include <optional>

#include "platform/engine.h"

namespace cw {

struct TapRules {
  float reach = 3;                        // world units from the player's origin to the object's
  std::optional<float> timeLimit = 0.3f;  // seconds from press to release; none: any release
  bool dropGuard = false;                 // a release on the drop control completes nothing
};

// Without a player nothing is within reach.
bool WithinReach(const GameObject* player, const Transform& self, float reach);

// The release was over the UI and the selected element is the drop control "IcoDropDown".
bool ReleasedOnDropControl(const WorldPointerEvent& release);

class TapGesture {
 public:
  constexpr explicit TapGesture(TapRules rules) : rules_(rules) {}
  const TapRules& rules() const { return rules_; }

  // From OnMouseDown. Out of reach, an earlier stamp stays. True when it stamped.
  bool Press(Engine& engine, const GameObject* player, const Transform& self, float& clickTime) const;
  // From OnMouseUp. When clickUI is given it receives the drop-control test (false unless guarded).
  bool Release(Engine& engine, const WorldPointerEvent& release, const GameObject* player, const Transform& self,
               float clickTime, bool* clickUI = nullptr) const;

 private:
  TapRules rules_;
};

}  // namespace cw
