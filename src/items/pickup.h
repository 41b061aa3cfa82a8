#pragma once
// The tap that takes an item out of the world (the shared tap gesture). Every collectible without
// behaviour of its own is this one component, configured by its row of the item table and
// registered under the row's type name; the pistol's pieces and the energy drink derive from it.
//
// Data keys: `clickTime` on every type, `ClickUI` on the guarded ones (Screwdriver, Knife, KeyRed,
// KeyGreen, KeyDark, Kusachki, wrench01). `Player` is found by name at start.

#include "items/item_table.h"
#include "items/tap_gesture.h"
#include "platform/engine.h"

namespace cw {

class PickUp : public Component {
 public:
  ObjectRef Player;
  float clickTime = 0;  // game clock at the last press within reach
  bool ClickUI = false;

  // `take` outlives the component (a table row or a constant); `item` is the held-item name the
  // take sets, nullptr for none.
  explicit PickUp(const TakeRules& take, const char* item = nullptr) : take_(take), item_(item) {}

  void Start() override;
  void OnMouseDown(const WorldPointerEvent& event) override;
  void OnMouseUp(const WorldPointerEvent& event) override;
  // The effect of a completed tap; only the release calls it (and scripted calls).
  virtual void TakeObject();

  const TakeRules& take() const { return take_; }
  const char* item() const { return item_; }
  // Every row of the item table (and the collectibles beside it) as a configured type.
  static void Register(Registry& r);

 private:
  const TakeRules& take_;
  const char* item_;
};

}  // namespace cw
