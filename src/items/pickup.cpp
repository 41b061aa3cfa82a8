/*
 * Turns a completed tap on a world object into the effects listed in its take rules, and registers
 * a component type for table rows. The press and release handlers build a TapGesture from the same
 * rules and share clickTime. A release that completes the tap calls the virtual TakeObject, so a
 * derived class need only replace the effect.
 */
#include "items/pickup.h"

#include "common/rig.h"
#include "platform/engine.h"
#include "state/hint.h"
#include "state/varibles_global.h"

namespace cw {

void PickUp::Start() { Player = engine().Find(rig::Player); }

void PickUp::OnMouseDown(const WorldPointerEvent& event) {
  TapGesture(take_.tap).Press(engine(), Player.get(), transform(), clickTime);
}

void PickUp::OnMouseUp(const WorldPointerEvent& event) {
  if (TapGesture(take_.tap).Release(engine(), event, Player.get(), transform(), clickTime, &ClickUI)) TakeObject();
}

void PickUp::TakeObject() {
  if (take_.hint) OpenHint(engine(), *take_.hint);  // keeps an open box as it is
  if (item_) VariblesGlobal::SelectObject = item_;
  if (take_.flag) *take_.flag = 1;
  if (take_.after == TakeRules::kHide) gameObject().SetActive(false);
  if (take_.after == TakeRules::kRemove) engine().Destroy(&gameObject());
}

namespace {
// The factory captures take by reference, so the row must outlive the registration as well as the
// components made from it.
void AddPickUp(Registry& r, const char* type, const TakeRules& take, const char* item) {
  auto builder = r.AddVariant<PickUp>(type, [&take, item] { return std::make_unique<PickUp>(take, item); })
                     .Field("clickTime", &PickUp::clickTime)
                     .Op("TakeObject", &PickUp::TakeObject);
  if (take.tap.dropGuard) builder.Field("ClickUI", &PickUp::ClickUI);
}
}  // namespace

void PickUp::Register(Registry& r) {
  for (const ItemInfo& row : ItemTable())
    if (!row.take.ownClass) AddPickUp(r, row.pickUpClass, row.take, row.name);
  for (const CollectibleInfo& row : CollectibleTable()) AddPickUp(r, row.pickUpClass, row.take, nullptr);
}

}  // namespace cw
