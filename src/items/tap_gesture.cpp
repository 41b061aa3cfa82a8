/*
 * Decides whether a press and a later release make one tap. Press stamps the caller's clickTime
 * and Release measures from it. The gesture holds only rules, so the two calls may come from
 * separate TapGesture objects as long as the component keeps the stamp between them.
 */
#include "items/tap_gesture.h"

#include "platform/ui.h"

namespace cw {

bool WithinReach(const GameObject* player, const Transform& self, float reach) {
  return player && Distance(player->transform().position(), self.position()) <= reach;
}

bool ReleasedOnDropControl(const WorldPointerEvent& release) {
  return release.overUi && release.selected && release.selected->name() == "IcoDropDown";
}

bool TapGesture::Press(Engine& engine, const GameObject* player, const Transform& self, float& clickTime) const {
  if (!WithinReach(player, self, rules_.reach)) return false;
  clickTime = engine.time();
  return true;
}

bool TapGesture::Release(Engine& engine, const WorldPointerEvent& release, const GameObject* player,
                         const Transform& self, float clickTime, bool* clickUI) const {
  const bool onDropControl = rules_.dropGuard && ReleasedOnDropControl(release);
  if (clickUI) *clickUI = onDropControl;
  // With a limit of 0.3, a press at 10.0 completes at 10.2 but not at 10.4.
  const bool quick = !rules_.timeLimit || engine.time() - clickTime <= *rules_.timeLimit;
  return quick && !onDropControl && WithinReach(player, self, rules_.reach);
}

}  // namespace cw
