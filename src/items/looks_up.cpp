// What the pick-ups look up: the player to measure reach and the canvas their hint goes under.
#include "common/looks_up.h"
#include "common/rig.h"
#include "items/item_table.h"

namespace cw {

void AddItemsLookUps(SceneContract& c) {
  const LooksUp pickUp{.names = {rig::Player, "Canvas"}, .creates = {{"UI/infobox", "infobox"}}};
  for (const ItemInfo& row : ItemTable()) c.Add(row.pickUpClass, pickUp);
  for (const CollectibleInfo& row : CollectibleTable()) c.Add(row.pickUpClass, pickUp);
  c.Add("BankaEnergy", {.names = {rig::Player, "Canvas"},
                        .creates = {{"UI/infobox", "infobox"}, {"UI/IcoBankaEnergy", "IcoBankaEnergy"}}});
}

}  // namespace cw
