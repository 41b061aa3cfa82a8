/*
 * Collects the lookup rows of component types and filters them by type and scene.
 */
#include "common/looks_up.h"

namespace cw {

SceneContract& SceneContract::Add(std::string type, LooksUp looksUp) {
  rows_.push_back({std::move(type), std::move(looksUp)});
  return *this;
}

// The pointers lead into rows_, so a later Add may reallocate it and leave them dangling.
std::vector<const LooksUp*> SceneContract::RowsFor(std::string_view type, std::string_view scene) const {
  std::vector<const LooksUp*> out;
  for (const Row& row : rows_)
    if (row.type == type && (row.looksUp.scene.empty() || row.looksUp.scene == scene)) out.push_back(&row.looksUp);
  return out;
}

}  // namespace cw
