#include "items/item_table.h"

#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
using I = ItemInfo;
using T = VariblesGlobalText;

// The keys and tools that lie where the drop control can cover them are guarded.
constexpr TapRules kGuarded{.dropGuard = true};
// The held-item controller shows and hides these objects itself.
constexpr TakeRules::After kKeep = TakeRules::kKeep;

const ItemInfo kItems[] = {
    {item::KeyDark, "KeyDark", {kGuarded}, "gm_KeyDark", "FPS_keyDark", pose::Key, {0, 0, 0}},
    {item::KeyGreen, "KeyGreen", {kGuarded}, "gm_KeyGreen", "FPS_keyGreen", pose::Key, {0, 0, 0}},
    {item::KeyRed, "KeyRed", {kGuarded}, "gm_KeyRed", "FPS_keyRed", pose::Key, {0, 0, 0}},
    {item::keycar, "keycar", {}, "gm_keycar", "FPS_keycar", pose::Key, {0, 0, 0}},
    {item::Code, "tabcode", {}, "gm_tabcode", "FPS_tabcode", pose::Key, {0, 0, 0}, I::kCode},
    {item::Saw, "Saw", {}, "gm_Saw", "FPS_saw", pose::Saw, {0, 0, -0.3f}},
    {item::Screwdriver, "Screwdriver", {kGuarded, &T::Text21}, "gm_screwdriver", "FPS_screwdriver", pose::Saw, {0, 0, -0.1f}},
    {item::Knife, "Knife", {kGuarded}, "gm_knife", "FPS_knife", pose::Saw, {0.1f, 0, 0}},
    {item::wrench01, "wrench01", {kGuarded}, "gm_wrench01", "FPS_wrench01", pose::Saw, {0.1f, 0, 0}},
    {item::Kusachki, "Kusachki", {kGuarded}, "gm_kusachki", "FPS_kusachki", pose::Saw, {0.3f, 0, 0}},
    {item::Axe, "Axe", {{.timeLimit = std::nullopt}}, "gm_axe", "FPS_axe", pose::Saw, {0.6f, 0, 0}},
    {item::Crowbar, "Crowbar", {}, "gm_crowbar", "FPS_crowbar", pose::Saw, {0.6f, 0, 0.3f}},
    {item::Molotok, "Molotok", {}, "gm_molotok", "FPS_molotok", pose::Saw, {0, 0, 0}},
    {item::canoePaddle, "canoePaddle", {}, "gm_canoe_paddle", "FPS_canoe_paddle", pose::Saw, {0, 0, 0}},
    // The wheels and the petrol are used up on the car: the car's parts appear, or it has fuel.
    {item::wheel1, "wheel1", {{}, &T::Text16}, "gm_wheel1", "FPS_wheel", pose::Wood, {0, 0, 0}, I::kNone, "NormalCar1_FrontLeftWheel"},
    {item::wheel2, "wheel2", {{}, &T::Text16}, "gm_wheel2", "FPS_wheel", pose::Wood, {0, 0, 0}, I::kNone, "NormalCar1_FrontRightWheel"},
    {item::jerrycan, "jerrycan", {{}, &T::Text16}, "gm_jerrycan", "FPS_jerrycan", pose::Wood, {0, 0, 0}, I::kNone, nullptr, true},
    {item::map, "map", {}, "gm_map", "FPS_map", pose::Wood, {0, 0, 0}},
    {item::meat, "meat", {.after = kKeep}, "gm_meat", "FPS_meat", pose::Wood, {0, 0, 0}, I::kMeat},
    // The board is used up once it is laid over the hole ("set_wood").
    {item::Wood, "WoodGM", {.tap = {.reach = 5}, .after = kKeep}, "gm_wood", "FPS_wood", pose::Wood, {0.2f, 0.24f, -1.5f}, I::kWood, "set_wood"},
    {item::Pistol, "Pistol", {.tap = kGuarded, .ownClass = true}, "gm_Pistol", "FPS_pistol", pose::Pistol, {0, 0, 0}, I::kPistol},
};

// Nails are a flag rather than a held item; the object goes for good.
const CollectibleInfo kCollectibles[] = {
    {"Gvozi", {.hint = &T::Text45, .after = TakeRules::kRemove, .flag = &VariblesGlobal::game2_Gvozdi}},
};
}  // namespace

std::span<const ItemInfo> ItemTable() { return kItems; }

const ItemInfo* FindItem(std::string_view name) {
  for (const ItemInfo& row : kItems)
    if (name == row.name) return &row;
  return nullptr;
}

std::span<const CollectibleInfo> CollectibleTable() { return kCollectibles; }

}  // namespace cw
