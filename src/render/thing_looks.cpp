/*
 * Holds the game's table of looks and finds a row in it by a component's type name. Constant
 * arrays of boxes, balls and cylinders come first; the table then ties type names to a role and,
 * where a thing is drawn from parts, to one of those arrays, which several names can share. The
 * lookup by object asks the lookup by name for its components in turn, and that one searches a
 * list of pointers sorted by name, built at the first search. What is handed out points into this
 * static data, so callers may keep it and must not free it.
 */
#include "render/thing_looks.h"

#include <algorithm>
#include <array>
#include <vector>

namespace cw {

namespace {
using R = ThingLook::Role;
// Short names keep a part on one row: kind, position, size, turn, colour, then glow where it is
// set. The position is the part's middle: the granny's dress, 0.96 high at height 0.48, spans 0 to
// 0.96 and so starts at her feet.
constexpr ShapeKind B = ShapeKind::kBox, S = ShapeKind::kSphere, C = ShapeKind::kCylinder;

// Figures stand on their feet and face +Z; the catch view looks back at the face.
constexpr Color kSkin{0.86f, 0.70f, 0.60f, 1}, kEyes{1.0f, 0.18f, 0.08f, 1};
constexpr Color kDress{0.42f, 0.22f, 0.50f, 1}, kCardigan{0.58f, 0.18f, 0.24f, 1}, kApron{0.86f, 0.83f, 0.74f, 1},
                kGrey{0.86f, 0.86f, 0.90f, 1};
// The grandpa's shirt box spans 0.87 to 1.49, overlapping the trousers (top 0.88) and the head
// (bottom 1.48). Arms come in mirrored pairs: x and the turn about Z change sign, the turn about X
// does not, so edit both rows together.
constexpr Color kTrousers{0.22f, 0.18f, 0.14f, 1}, kShirt{0.30f, 0.42f, 0.28f, 1}, kCap{0.20f, 0.17f, 0.15f, 1},
                kBeard{0.70f, 0.70f, 0.72f, 1};
// The dog's legs reach 0.44, inside the body that starts at 0.41. Its eyes are centred at z 0.655,
// just past the head's front face at 0.65; moved back by more than their radius of 0.022 they
// would vanish into the head.
constexpr Color kFur{0.34f, 0.22f, 0.12f, 1}, kFurDark{0.20f, 0.13f, 0.08f, 1}, kMuzzle{0.55f, 0.42f, 0.30f, 1};

// The granny: a long dress under a cardigan and an apron, white hair in a bun.
constexpr LookPart kGranny[] = {
    {C, {0, 0.48f, 0}, {0.30f, 0.96f, 0.30f}, {0, 0, 0}, kDress},
    {C, {0, 1.16f, 0}, {0.23f, 0.44f, 0.21f}, {0, 0, 0}, kCardigan},
    {B, {0, 0.75f, 0.29f}, {0.36f, 0.70f, 0.03f}, {0, 0, 0}, kApron},
    {C, {0.29f, 1.10f, 0.06f}, {0.06f, 0.52f, 0.06f}, {-18, 0, 8}, kCardigan},
    {C, {-0.29f, 1.10f, 0.06f}, {0.06f, 0.52f, 0.06f}, {-18, 0, -8}, kCardigan},
    {S, {0, 1.50f, 0.01f}, {0.14f, 0.15f, 0.14f}, {0, 0, 0}, kSkin},
    {S, {0, 1.55f, -0.03f}, {0.15f, 0.13f, 0.15f}, {0, 0, 0}, kGrey},
    {S, {0, 1.63f, -0.14f}, {0.08f, 0.08f, 0.08f}, {0, 0, 0}, kGrey},
    {S, {0.05f, 1.51f, 0.13f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
    {S, {-0.05f, 1.51f, 0.13f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
};

// The grandpa: broad, in trousers and a green shirt over a belly, a flat cap and a grey beard.
constexpr LookPart kGrandpa[] = {
    {C, {0.12f, 0.44f, 0}, {0.10f, 0.88f, 0.10f}, {0, 0, 0}, kTrousers},
    {C, {-0.12f, 0.44f, 0}, {0.10f, 0.88f, 0.10f}, {0, 0, 0}, kTrousers},
    {B, {0, 1.18f, 0}, {0.54f, 0.62f, 0.30f}, {0, 0, 0}, kShirt},
    {S, {0, 1.02f, 0.08f}, {0.25f, 0.22f, 0.20f}, {0, 0, 0}, kShirt},
    {C, {0.34f, 1.14f, 0.04f}, {0.075f, 0.60f, 0.075f}, {-12, 0, 6}, kShirt},
    {C, {-0.34f, 1.14f, 0.04f}, {0.075f, 0.60f, 0.075f}, {-12, 0, -6}, kShirt},
    {S, {0, 1.64f, 0}, {0.15f, 0.16f, 0.15f}, {0, 0, 0}, kSkin},
    {B, {0, 1.54f, 0.11f}, {0.20f, 0.12f, 0.08f}, {0, 0, 0}, kBeard},
    {C, {0, 1.76f, 0}, {0.17f, 0.06f, 0.17f}, {0, 0, 0}, kCap},
    {B, {0, 1.745f, 0.18f}, {0.22f, 0.025f, 0.10f}, {0, 0, 0}, kCap},
    {S, {0.055f, 1.66f, 0.135f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
    {S, {-0.055f, 1.66f, 0.135f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
};

// The dog: low on four legs, head forward, ears up and a tail.
constexpr LookPart kDog[] = {
    {B, {0, 0.56f, -0.02f}, {0.32f, 0.30f, 0.84f}, {0, 0, 0}, kFur},
    {C, {0.11f, 0.22f, 0.30f}, {0.05f, 0.44f, 0.05f}, {0, 0, 0}, kFurDark},
    {C, {-0.11f, 0.22f, 0.30f}, {0.05f, 0.44f, 0.05f}, {0, 0, 0}, kFurDark},
    {C, {0.11f, 0.22f, -0.32f}, {0.05f, 0.44f, 0.05f}, {0, 0, 0}, kFurDark},
    {C, {-0.11f, 0.22f, -0.32f}, {0.05f, 0.44f, 0.05f}, {0, 0, 0}, kFurDark},
    {B, {0, 0.80f, 0.50f}, {0.26f, 0.26f, 0.30f}, {0, 0, 0}, kFur},
    {B, {0, 0.73f, 0.71f}, {0.15f, 0.13f, 0.18f}, {0, 0, 0}, kMuzzle},
    {B, {0.08f, 0.98f, 0.44f}, {0.06f, 0.14f, 0.04f}, {0, 0, 10}, kFurDark},
    {B, {-0.08f, 0.98f, 0.44f}, {0.06f, 0.14f, 0.04f}, {0, 0, -10}, kFurDark},
    {C, {0, 0.76f, -0.55f}, {0.03f, 0.36f, 0.03f}, {-45, 0, 0}, kFurDark},
    {S, {0.065f, 0.86f, 0.655f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
    {S, {-0.065f, 0.86f, 0.655f}, {0.022f, 0.022f, 0.022f}, {0, 0, 0}, kEyes, true},
};

// Items lie on the floor along +Z; a little larger than life, so a tool reads across a room.
constexpr Color kSteel{0.62f, 0.64f, 0.68f, 1}, kWood{0.62f, 0.40f, 0.20f, 1}, kBlack{0.08f, 0.08f, 0.09f, 1},
                kPaper{0.95f, 0.94f, 0.86f, 1}, kInk{0.15f, 0.15f, 0.25f, 1}, kYellow{0.96f, 0.78f, 0.10f, 1};

// The handle ends at z 0.16, inside the head that spans 0.125 to 0.195. The head is 0.07 high at
// height 0.035, so it rests on the floor.
constexpr LookPart kHammer[] = {
    {B, {0, 0.025f, -0.02f}, {0.045f, 0.045f, 0.36f}, {0, 0, 0}, kWood},
    {B, {0, 0.035f, 0.16f}, {0.18f, 0.07f, 0.07f}, {0, 0, 0}, kSteel},
};
// A cylinder's height runs along Y, so 90 degrees about X lays it along Z. The handle then covers
// z -0.135 to -0.005 and the shaft -0.01 to 0.17; the 5 mm they share join them.
constexpr LookPart kScrewdriver[] = {
    {C, {0, 0.03f, -0.07f}, {0.03f, 0.13f, 0.03f}, {90, 0, 0}, {0.88f, 0.14f, 0.10f, 1}},
    {C, {0, 0.03f, 0.08f}, {0.01f, 0.18f, 0.01f}, {90, 0, 0}, kSteel},
};
// kBlack and kSteel are shared by several items, so a new shade here means a new colour, not a
// change to those.
constexpr LookPart kKnife[] = {
    {B, {0, 0.015f, -0.08f}, {0.035f, 0.03f, 0.11f}, {0, 0, 0}, kBlack},
    {B, {0, 0.01f, 0.06f}, {0.045f, 0.008f, 0.18f}, {0, 0, 0}, {0.85f, 0.87f, 0.90f, 1}},
};
// kRed also colours the wire cutters' grips, so changing it for the key changes both.
constexpr Color kRed{0.92f, 0.14f, 0.10f, 1}, kGreen{0.15f, 0.82f, 0.26f, 1}, kDarkKey{0.22f, 0.22f, 0.30f, 1};
// A macro because each key needs an array of its own for its table row to point at, with nothing
// but the colour different. It expands to a braced list, so it works only as an initialiser.
#define CW_KEY(colour)                                                    \
  {                                                                       \
    {C, {0, 0.008f, -0.06f}, {0.045f, 0.016f, 0.045f}, {0, 0, 0}, colour}, \
    {B, {0, 0.008f, 0.03f}, {0.02f, 0.014f, 0.12f}, {0, 0, 0}, colour},     \
    {B, {0.02f, 0.008f, 0.07f}, {0.035f, 0.014f, 0.025f}, {0, 0, 0}, colour} \
  }
constexpr LookPart kKeyRed[] = CW_KEY(kRed);
constexpr LookPart kKeyGreen[] = CW_KEY(kGreen);
constexpr LookPart kKeyDark[] = CW_KEY(kDarkKey);
#undef CW_KEY
// Grip and blade meet exactly at z 0.01 without overlapping, so moving or shortening either one
// opens a gap.
constexpr LookPart kCarKey[] = {
    {B, {0, 0.015f, -0.03f}, {0.05f, 0.03f, 0.08f}, {0, 0, 0}, kBlack},
    {B, {0, 0.01f, 0.05f}, {0.018f, 0.012f, 0.08f}, {0, 0, 0}, kSteel},
};
// The grips mirror each other: x and the turn about Y change sign together.
constexpr LookPart kWireCutters[] = {
    {B, {0.025f, 0.015f, -0.06f}, {0.025f, 0.025f, 0.15f}, {0, -8, 0}, kRed},
    {B, {-0.025f, 0.015f, -0.06f}, {0.025f, 0.025f, 0.15f}, {0, 8, 0}, kRed},
    {B, {0, 0.015f, 0.06f}, {0.05f, 0.025f, 0.07f}, {0, 0, 0}, kSteel},
};
constexpr LookPart kWrench[] = {
    {B, {0, 0.01f, 0}, {0.035f, 0.018f, 0.26f}, {0, 0, 0}, kSteel},
    {B, {0, 0.01f, 0.13f}, {0.08f, 0.018f, 0.06f}, {0, 0, 0}, kSteel},
    {B, {0, 0.01f, -0.13f}, {0.07f, 0.018f, 0.05f}, {0, 0, 0}, kSteel},
};
// The blade starts at z -0.14 and the handle ends at -0.13, so they overlap by 1 cm.
constexpr LookPart kSaw[] = {
    {B, {0, 0.005f, 0.06f}, {0.12f, 0.008f, 0.40f}, {0, 0, 0}, {0.80f, 0.82f, 0.86f, 1}},
    {B, {0, 0.02f, -0.19f}, {0.12f, 0.04f, 0.12f}, {0, 0, 0}, kWood},
};
// The head is off centre on purpose of shape: it spans x -0.02 to 0.14, covering the haft's full
// width and sticking out to one side only.
constexpr LookPart kAxe[] = {
    {B, {0, 0.02f, 0}, {0.04f, 0.04f, 0.55f}, {0, 0, 0}, kWood},
    {B, {0.06f, 0.02f, 0.23f}, {0.16f, 0.03f, 0.10f}, {0, 0, 0}, kSteel},
};
constexpr LookPart kCrowbar[] = {
    {B, {0, 0.015f, 0}, {0.03f, 0.03f, 0.62f}, {0, 0, 0}, {0.82f, 0.10f, 0.10f, 1}},
    {B, {0.03f, 0.015f, 0.30f}, {0.09f, 0.03f, 0.03f}, {0, 30, 0}, {0.82f, 0.10f, 0.10f, 1}},
};
// The paper's top is at 0.007 and the ink spans 0.006 to 0.010. Standing 3 mm proud keeps the two
// faces out of one plane, where they would flicker; the map's lines do the same.
constexpr LookPart kCodeNote[] = {
    {B, {0, 0.004f, 0}, {0.18f, 0.006f, 0.12f}, {0, 0, 0}, kPaper},
    {B, {0, 0.008f, 0.02f}, {0.12f, 0.004f, 0.012f}, {0, 0, 0}, kInk},
    {B, {-0.02f, 0.008f, -0.02f}, {0.08f, 0.004f, 0.012f}, {0, 0, 0}, kInk},
};
// Laid along Z, the shaft ends at 0.30 and the blade begins at 0.28.
constexpr LookPart kPaddle[] = {
    {C, {0, 0.02f, -0.15f}, {0.02f, 0.90f, 0.02f}, {90, 0, 0}, kWood},
    {B, {0, 0.015f, 0.45f}, {0.17f, 0.02f, 0.34f}, {0, 0, 0}, kWood},
};
constexpr LookPart kMap[] = {
    {B, {0, 0.004f, 0}, {0.32f, 0.006f, 0.24f}, {0, 0, 0}, {0.88f, 0.80f, 0.56f, 1}},
    {B, {0.02f, 0.008f, 0.03f}, {0.22f, 0.004f, 0.012f}, {0, 25, 0}, {0.25f, 0.45f, 0.75f, 1}},
    {B, {-0.05f, 0.008f, -0.04f}, {0.012f, 0.004f, 0.12f}, {0, 0, 0}, {0.70f, 0.20f, 0.15f, 1}},
};
constexpr LookPart kPetrolCan[] = {
    {B, {0, 0.20f, 0}, {0.30f, 0.40f, 0.15f}, {0, 0, 0}, {0.80f, 0.12f, 0.08f, 1}},
    {B, {-0.03f, 0.43f, 0}, {0.16f, 0.04f, 0.04f}, {0, 0, 0}, {0.65f, 0.10f, 0.06f, 1}},
    {C, {0.11f, 0.43f, 0}, {0.025f, 0.06f, 0.025f}, {0, 0, 0}, kBlack},
};
// The hub is 0.21 high against the tyre's 0.20 about the same middle, so it stands out 5 mm on
// both faces. At equal heights the steel and the black would share a plane.
constexpr LookPart kWheel[] = {
    {C, {0, 0.10f, 0}, {0.30f, 0.20f, 0.30f}, {0, 0, 0}, kBlack},
    {C, {0, 0.10f, 0}, {0.16f, 0.21f, 0.16f}, {0, 0, 0}, kSteel},
};
constexpr LookPart kMeat[] = {
    {S, {0, 0.07f, 0}, {0.15f, 0.07f, 0.11f}, {0, 0, 0}, {0.72f, 0.16f, 0.16f, 1}},
    {C, {0, 0.07f, 0.16f}, {0.02f, 0.14f, 0.02f}, {90, 0, 0}, {0.92f, 0.90f, 0.82f, 1}},
};
// The nails' undersides are at 0.059, 1 mm inside the box's top at 0.06, so they lie on it and do
// not float.
constexpr LookPart kNails[] = {
    {B, {0, 0.03f, 0}, {0.14f, 0.06f, 0.09f}, {0, 0, 0}, {0.55f, 0.42f, 0.26f, 1}},
    {C, {0.03f, 0.065f, 0}, {0.006f, 0.12f, 0.006f}, {90, 20, 0}, kSteel},
    {C, {-0.03f, 0.065f, 0.01f}, {0.006f, 0.12f, 0.006f}, {90, -15, 0}, kSteel},
};
// The gun lies on its side, so the grip reaches out along X, from 0.01 to 0.11, and begins inside
// the body.
constexpr LookPart kStunGun[] = {
    {B, {0, 0.03f, 0.02f}, {0.06f, 0.06f, 0.20f}, {0, 0, 0}, kYellow},
    {B, {0.06f, 0.025f, -0.06f}, {0.10f, 0.05f, 0.06f}, {0, 0, 0}, kBlack},
    {B, {0, 0.03f, 0.125f}, {0.04f, 0.04f, 0.02f}, {0, 0, 0}, kBlack},
};
constexpr LookPart kStunGunPart[] = {
    {B, {0, 0.03f, 0}, {0.10f, 0.06f, 0.12f}, {0, 0, 0}, kYellow},
    {B, {0, 0.065f, 0}, {0.06f, 0.01f, 0.08f}, {0, 0, 0}, kBlack},
};
constexpr LookPart kBattery[] = {
    {C, {0, 0.03f, 0}, {0.03f, 0.10f, 0.03f}, {90, 0, 0}, kYellow},
    {C, {0, 0.03f, 0.055f}, {0.031f, 0.02f, 0.031f}, {90, 0, 0}, kBlack},
};
constexpr LookPart kEnergyDrink[] = {
    {C, {0, 0.07f, 0}, {0.04f, 0.14f, 0.04f}, {0, 0, 0}, {0.20f, 0.86f, 0.32f, 1}},
    {C, {0, 0.145f, 0}, {0.035f, 0.01f, 0.035f}, {0, 0, 0}, kSteel},
};

// The order of rows does not matter to the lookups, but a type must appear once: std::sort keeps
// no order among equals, so which duplicate would be found is not defined. Rows with {} have no
// parts and give a role alone.
const ThingLook kLooks[] = {
    // The pursuers in play, their gallery models and the bad ends' casts.
    {"HumanMa", R::kFigure, kGranny},
    {"ChInfoMa", R::kFigure, kGranny},
    {"chapter1granny1granny", R::kFigure, kGranny},
    {"HumanPa", R::kFigure, kGrandpa},
    {"ChInfoPa", R::kFigure, kGrandpa},
    {"chapter1grandpa1grandpa", R::kFigure, kGrandpa},
    {"DogGrandpa", R::kFigure, kDog},
    {"ChInfoDog", R::kFigure, kDog},
    {"chapter1dog1", R::kFigure, kDog},
    {"chapter1dog2", R::kFigure, kDog},
    {"chapter1dog3", R::kFigure, kDog},
    // The collectibles, by the component that takes each.
    {"Molotok", R::kItem, kHammer},
    {"Screwdriver", R::kItem, kScrewdriver},
    {"Knife", R::kItem, kKnife},
    {"KeyRed", R::kItem, kKeyRed},
    {"KeyGreen", R::kItem, kKeyGreen},
    {"KeyDark", R::kItem, kKeyDark},
    {"keycar", R::kItem, kCarKey},
    {"Kusachki", R::kItem, kWireCutters},
    {"wrench01", R::kItem, kWrench},
    {"Saw", R::kItem, kSaw},
    {"Axe", R::kItem, kAxe},
    {"Crowbar", R::kItem, kCrowbar},
    {"tabcode", R::kItem, kCodeNote},
    {"canoePaddle", R::kItem, kPaddle},
    {"map", R::kItem, kMap},
    {"jerrycan", R::kItem, kPetrolCan},
    {"wheel1", R::kItem, kWheel},
    {"wheel2", R::kItem, kWheel},
    {"meat", R::kItem, kMeat},
    {"Gvozi", R::kItem, kNails},
    {"Pistol", R::kItem, kStunGun},
    {"PartPistol", R::kItem, kStunGunPart},
    {"Battery", R::kItem, kBattery},
    {"BankaEnergy", R::kItem, kEnergyDrink},
    {"WoodGM", R::kItem, {}},  // the board is its own collider's plank
    // What opens and what breaks.
    {"Door", R::kDoor, {}},
    {"DoorV2", R::kDoor, {}},
    {"DoorCode", R::kDoor, {}},
    {"DoorSafe", R::kDoor, {}},
    {"DoorReshetka", R::kDoor, {}},
    {"DoorPistol", R::kDoor, {}},
    {"DoorGame2", R::kDoor, {}},
    {"WallBreak", R::kBreakable, {}},
    {"ActionBox", R::kBreakable, {}},
    {"ActionBochka", R::kBreakable, {}},
    {"ladderBroken", R::kBreakable, {}},
};

// Built once, at the first call; C++ makes the initialisation of a local static thread-safe. It
// holds pointers into kLooks, which lives as long as the program, so the rows are not copied.
const std::vector<const ThingLook*>& Sorted() {
  static const std::vector<const ThingLook*> sorted = [] {
    std::vector<const ThingLook*> v;
    for (const ThingLook& l : kLooks) v.push_back(&l);
    // Compares by character code, so capitals come before small letters. The search below relies
    // on this same order; change both or neither.
    std::sort(v.begin(), v.end(), [](const ThingLook* a, const ThingLook* b) { return a->type < b->type; });
    return v;
  }();
  return sorted;
}
}  // namespace

// The rows as written in the table, not sorted by name.
std::span<const ThingLook> ThingLooks() { return kLooks; }

// The match is exact and case-sensitive. "DoorX" sorts after "DoorV2", so the search stops at the
// next row, "Gvozi", whose name differs, and the result is nullptr.
const ThingLook* FindThingLook(std::string_view componentType) {
  const auto& v = Sorted();
  auto it = std::lower_bound(v.begin(), v.end(), componentType,
                             [](const ThingLook* l, std::string_view t) { return l->type < t; });
  // The end is tested first, since a name sorting after all rows leaves nothing to dereference.
  return it != v.end() && (*it)->type == componentType ? *it : nullptr;
}

const ThingLook* FindThingLook(const GameObject& object) {
  // The order of components decides: when two are in the table, the earlier one gives the look.
  for (const auto& c : object.components())
    if (const ThingLook* look = FindThingLook(c->typeName())) return look;
  return nullptr;
}

}  // namespace cw
