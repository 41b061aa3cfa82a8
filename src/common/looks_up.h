#pragma once
// What a component type looks up in its scene, kept beside the component: each subsystem adds the
// rows of its own types (src/<subsystem>/looks_up.cpp). `creakwood check-scenes` and the tests
// run every shipped scene against the rows, so a misspelt name fails before a player meets it.

#include <string>
#include <string_view>
#include <vector>

namespace cw {

// A template the component creates, with the name the instance is given when later lookups find
// it by that name ("" when nothing does).
struct Creates {
  std::string resource;
  std::string name;
};

struct LooksUp {
  std::vector<std::string> names{};    // scene objects found by name
  std::vector<std::string> tags{};     // tags compared or found
  std::vector<Creates> creates{};      // templates instantiated
  std::vector<std::string> flags{};    // animator flags set on the component's own object
  std::vector<std::string> slots{};    // text slots copied
  std::string scene{};                 // "" in every scene, else only in the scene of that name
};

class SceneContract {
 public:
  struct Row {
    std::string type;
    LooksUp looksUp;
  };

  SceneContract& Add(std::string type, LooksUp looksUp);
  // The rows of a type that hold in a scene.
  std::vector<const LooksUp*> RowsFor(std::string_view type, std::string_view scene) const;
  const std::vector<Row>& rows() const { return rows_; }

 private:
  std::vector<Row> rows_;
};

}  // namespace cw
