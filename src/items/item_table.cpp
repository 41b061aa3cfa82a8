#include "items/item_table.h"

namespace cw {

namespace {
using I = ItemInfo;

const ItemInfo kItems[] = {
    {item::KeyDark, "KeyDark", "gm_KeyDark", "FPS_keyDark", pose::Key, {0, 0, 0}},
    {item::KeyGreen, "KeyGreen", "gm_KeyGreen", "FPS_keyGreen", pose::Key, {0, 0, 0}},
    {item::KeyRed, "KeyRed", "gm_KeyRed", "FPS_keyRed", pose::Key, {0, 0, 0}},
    {item::keycar, "keycar", "gm_keycar", "FPS_keycar", pose::Key, {0, 0, 0}},
    {item::Code, "tabcode", "gm_tabcode", "FPS_tabcode", pose::Key, {0, 0, 0}, I::kCode},
    {item::Saw, "Saw", "gm_Saw", "FPS_saw", pose::Saw, {0, 0, -0.3f}},
    {item::Screwdriver, "Screwdriver", "gm_screwdriver", "FPS_screwdriver", pose::Saw, {0, 0, -0.1f}},
    {item::Knife, "Knife", "gm_knife", "FPS_knife", pose::Saw, {0.1f, 0, 0}},
    {item::wrench01, "wrench01", "gm_wrench01", "FPS_wrench01", pose::Saw, {0.1f, 0, 0}},
    {item::Kusachki, "Kusachki", "gm_kusachki", "FPS_kusachki", pose::Saw, {0.3f, 0, 0}},
    {item::Axe, "Axe", "gm_axe", "FPS_axe", pose::Saw, {0.6f, 0, 0}},
    {item::Crowbar, "Crowbar", "gm_crowbar", "FPS_crowbar", pose::Saw, {0.6f, 0, 0.3f}},
    {item::Molotok, "Molotok", "gm_molotok", "FPS_molotok", pose::Saw, {0, 0, 0}},
    {item::canoePaddle, "canoePaddle", "gm_canoe_paddle", "FPS_canoe_paddle", pose::Saw, {0, 0, 0}},
    // The wheels and the petrol are used up on the car: the car's parts appear, or it has fuel.
    {item::wheel1, "wheel1", "gm_wheel1", "FPS_wheel", pose::Wood, {0, 0, 0}, I::kNone, "NormalCar1_FrontLeftWheel"},
    {item::wheel2, "wheel2", "gm_wheel2", "FPS_wheel", pose::Wood, {0, 0, 0}, I::kNone, "NormalCar1_FrontRightWheel"},
    {item::jerrycan, "jerrycan", "gm_jerrycan", "FPS_jerrycan", pose::Wood, {0, 0, 0}, I::kNone, nullptr, true},
    {item::map, "map", "gm_map", "FPS_map", pose::Wood, {0, 0, 0}},
    {item::meat, "meat", "gm_meat", "FPS_meat", pose::Wood, {0, 0, 0}, I::kMeat},
    // The board is used up once it is laid over the hole ("set_wood").
    {item::Wood, "WoodGM", "gm_wood", "FPS_wood", pose::Wood, {0.2f, 0.24f, -1.5f}, I::kWood, "set_wood"},
    {item::Pistol, "Pistol", "gm_Pistol", "FPS_pistol", pose::Pistol, {0, 0, 0}, I::kPistol},
};
}  // namespace

std::span<const ItemInfo> ItemTable() { return kItems; }

const ItemInfo* FindItem(std::string_view name) {
  for (const ItemInfo& row : kItems)
    if (name == row.name) return &row;
  return nullptr;
}

}  // namespace cw
