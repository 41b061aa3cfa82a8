/*
 * Turns a press and a release into one tap: the press stamps clickTime through TapGesture, and a
 * release that TapGesture accepts runs TakeObject().
 */
#include "world/tool_target.h"

#include "common/rig.h"
#include "state/hint.h"
#include "state/varibles_global.h"

namespace cw {

void ToolTarget::Start() { Player = engine().Find(rig::Player); }

bool ToolTarget::ToolInHand() const { return !rules_.tool || VariblesGlobal::SelectObject == rules_.tool; }

void ToolTarget::OnMouseDown(const WorldPointerEvent& event) {
  // Reach is tested before the tool, so a press from too far away opens no hint either.
  if (!WithinReach(Player.get(), transform(), rules_.tap.reach)) return;
  if (ToolInHand()) {
    TapGesture(rules_.tap).Press(engine(), Player.get(), transform(), clickTime);
  } else if (rules_.hint) {
    OpenHint(engine(), *rules_.hint);
  }
}

void ToolTarget::OnMouseUp(const WorldPointerEvent& event) {
  if (TapGesture(rules_.tap).Release(engine(), event, Player.get(), transform(), clickTime)) TakeObject();
}

}  // namespace cw
