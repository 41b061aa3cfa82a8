#pragma once
// The tap that takes an item out of the world (the shared tap gesture), and one small class per
// collectible.
//
// Data keys: `clickTime` on every class, `ClickUI` on the guarded ones (Screwdriver, Knife, KeyRed,
// KeyGreen, KeyDark, Kusachki, wrench01). `Player` is found by name at start.

#include <string>

#include "items/tap_gesture.h"
#include "platform/engine.h"

namespace cw {

// What sets one collectible apart from the others.
struct PickUpConfig {
  TapGesture tap{TapRules{}};  // reach 3, 0.3 s, unguarded unless a class says otherwise
  const char* item = nullptr;               // held-item name set by the take; nullptr: none
  const std::string* hint = nullptr;        // text slot opened as a hint while no box is open
  bool hide = true;                         // deactivate the own object on take
};

class PickUp : public Component {
 public:
  ObjectRef Player;
  float clickTime = 0;  // game clock at the last press within reach
  bool ClickUI = false;

  void Start() override;
  void OnMouseDown(const WorldPointerEvent& event) override;
  void OnMouseUp(const WorldPointerEvent& event) override;
  // The effect of a completed tap; only the release calls it (and scripted calls).
  virtual void TakeObject();

  const PickUpConfig& config() const { return config_; }
  static void Register(Registry& r);

 protected:
  explicit PickUp(const PickUpConfig& config) : config_(config) {}

 private:
  const PickUpConfig& config_;
};

class Screwdriver : public PickUp { public: Screwdriver(); };
class Knife : public PickUp { public: Knife(); };
class KeyRed : public PickUp { public: KeyRed(); };
class KeyGreen : public PickUp { public: KeyGreen(); };
class KeyDark : public PickUp { public: KeyDark(); };
class Kusachki : public PickUp { public: Kusachki(); };
class wrench01 : public PickUp { public: wrench01(); };
class Molotok : public PickUp { public: Molotok(); };
class Saw : public PickUp { public: Saw(); };
class Crowbar : public PickUp { public: Crowbar(); };
class keycar : public PickUp { public: keycar(); };
class tabcode : public PickUp { public: tabcode(); };
class canoePaddle : public PickUp { public: canoePaddle(); };
class map : public PickUp { public: map(); };
class jerrycan : public PickUp { public: jerrycan(); };
class wheel1 : public PickUp { public: wheel1(); };
class wheel2 : public PickUp { public: wheel2(); };
class Axe : public PickUp { public: Axe(); };
class meat : public PickUp { public: meat(); };
class WoodGM : public PickUp { public: WoodGM(); };

// Nails: a flag rather than a held item; the object goes for good.
class Gvozi : public PickUp {
 public:
  Gvozi();
  void TakeObject() override;
};

}  // namespace cw
