#pragma once
// The whole game's table of what each component type looks up, and the check of a loaded scene
// against it.

#include <string>
#include <vector>

#include "common/looks_up.h"

namespace cw {
class Engine;

// Every subsystem's rows.
const SceneContract& GameSceneContract();

struct ContractMiss {
  std::string where;  // the object carrying the component, or "template PATH"
  std::string type;   // the component type
  std::string what;   // "object", "tag", "template", "animator flag", "text slot"
  std::string name;   // what was looked up
  std::string Text() const;  // "where: Type looks up missing object 'name'"
};

// The misses of the engine's active scene, as loaded (before its first frame), following the
// templates the components create so that the types inside them are checked too.
std::vector<ContractMiss> CheckSceneContract(Engine& engine, const SceneContract& contract);

}  // namespace cw
