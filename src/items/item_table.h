#pragma once
// The held-item vocabulary: every value `VariblesGlobal::SelectObject` can take besides "" (empty
// hands), with the component type that takes it and how it takes it, its world object, its hand
// model, the hand's pose and where it goes back into the world. Whoever compares `SelectObject`
// uses these constants. Each row's type is registered as the one `PickUp` configured by that row.

#include <span>
#include <string>
#include <string_view>

#include "items/tap_gesture.h"
#include "platform/engine.h"

namespace cw {

namespace item {
inline constexpr char Screwdriver[] = "Screwdriver";
inline constexpr char Knife[] = "Knife";
inline constexpr char KeyRed[] = "KeyRed";
inline constexpr char KeyGreen[] = "KeyGreen";
inline constexpr char KeyDark[] = "KeyDark";
inline constexpr char Kusachki[] = "Kusachki";
inline constexpr char wrench01[] = "wrench01";
inline constexpr char Molotok[] = "Molotok";
inline constexpr char Saw[] = "Saw";
inline constexpr char Axe[] = "Axe";
inline constexpr char Crowbar[] = "Crowbar";
inline constexpr char keycar[] = "keycar";
inline constexpr char wheel1[] = "wheel1";
inline constexpr char wheel2[] = "wheel2";
inline constexpr char jerrycan[] = "jerrycan";
inline constexpr char canoePaddle[] = "canoePaddle";
inline constexpr char Wood[] = "Wood";
inline constexpr char Code[] = "Code";
inline constexpr char map[] = "map";
inline constexpr char meat[] = "meat";
inline constexpr char Pistol[] = "Pistol";
}  // namespace item

// Hand poses: the hand's animator flags, one set at a time.
namespace pose {
inline constexpr char Pistol[] = "pistol";
inline constexpr char Key[] = "keypos";
inline constexpr char Saw[] = "sawpos";
inline constexpr char Wood[] = "wood";
inline constexpr const char* kAll[] = {Pistol, Key, Saw, Wood};
}  // namespace pose

// How a pick-up takes its item out of the world: the hint opens first (an open box stays as it is),
// then the held item is set, the flag raised, and the object dealt with.
struct TakeRules {
  enum After { kHide, kKeep, kRemove };  // deactivate it; leave it be; destroy it for good

  TapRules tap{};                     // reach 3, 0.3 s, unguarded unless the row says otherwise
  const std::string* hint = nullptr;  // text slot opened as a hint while no box is open
  After after = kHide;
  int* flag = nullptr;                // set to 1 by the take
  bool ownClass = false;              // a class of its own takes it under these rules (the pistol)
};

struct ItemInfo {
  // What the held-item controller does beyond showing the model.
  enum Extra { kNone, kCode, kMeat, kWood, kPistol };

  const char* name;
  const char* pickUpClass;  // the scene files' component type that takes it
  TakeRules take;
  const char* worldObject;  // its object in the world ("gm_...")
  const char* handModel;    // shown in the hand while held ("FPS_...")
  const char* pose;
  Vec3 dropOffset;          // added on the world axes to the drop point, whatever the view faces
  Extra extra = kNone;
  const char* usedUpWhenFound = nullptr;  // used up once an object of this name is in the scene
  bool usedUpByFuel = false;              // ...or once the car has fuel
};

std::span<const ItemInfo> ItemTable();
// nullptr for "" and for any name outside the vocabulary.
const ItemInfo* FindItem(std::string_view name);

// The pick-ups that put nothing in the hand and need no class (the nails raise a flag), beside the
// held items' rows.
struct CollectibleInfo {
  const char* pickUpClass;
  TakeRules take;
};
std::span<const CollectibleInfo> CollectibleTable();

}  // namespace cw
