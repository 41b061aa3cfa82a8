/*
 * Checks a loaded scene against the table of names, tags, templates, animator flags and text slots
 * that component types look up. A first pass gathers what the scene offers and which components it
 * holds, then follows the templates those components create until no new one turns up. Only then
 * does a second pass compare each component's rows with the gathered sets, and repeated misses are
 * dropped at the end. The table itself is joined from the subsystems' rows once and kept.
 */
#include "game/scene_contract.h"

#include <deque>
#include <map>
#include <optional>
#include <set>

#include "platform/engine.h"
#include "platform/media.h"
#include "state/game_load.h"
#include "state/varibles_global_text.h"

namespace cw {

// Each subsystem keeps the rows of its own types beside them.
void AddStateLookUps(SceneContract&);
void AddItemsLookUps(SceneContract&);
void AddPlayerLookUps(SceneContract&);
void AddWorldLookUps(SceneContract&);
void AddEnemiesLookUps(SceneContract&);
void AddSequencesLookUps(SceneContract&);
void AddUiLookUps(SceneContract&);

// The table is filled on the first call and the same object is returned from then on. A subsystem
// whose rows are not added here goes unchecked.
const SceneContract& GameSceneContract() {
  static const SceneContract contract = [] {
    SceneContract c;
    AddStateLookUps(c);
    AddItemsLookUps(c);
    AddPlayerLookUps(c);
    AddWorldLookUps(c);
    AddEnemiesLookUps(c);
    AddSequencesLookUps(c);
    AddUiLookUps(c);
    return c;
  }();
  return contract;
}

// Also serves as the key by which duplicate misses are recognised, so two misses that differ in
// any field must give different text.
std::string ContractMiss::Text() const {
  if (what == "template") return where + ": " + type + " creates missing '" + name + "'";
  return where + ": " + type + " looks up missing " + what + " '" + name + "'";
}

namespace {

// One component found in the scene or in a template it may create.
struct Site {
  std::string where, type;
  std::set<std::string> flags;  // its object's animator flags
};

// What the scene and its templates offer, together with the components to check. The sites double
// as a work list that grows while it is being read.
struct Found {
  std::set<std::string> names, tags;
  std::vector<Site> sites;
};

// Template counterpart of reading an Animator's initial values: the keys of the "parameters"
// object are the flags, and their values are ignored. An object without an Animator gives an empty
// set, so every flag its components need is a miss.
std::set<std::string> JsonFlags(const nlohmann::json& object) {
  std::set<std::string> flags;
  for (auto& c : object.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "Animator" && c.contains("parameters") && c["parameters"].is_object())
      for (auto& [flag, _] : c["parameters"].items()) flags.insert(flag);
  return flags;
}

// Adds one template object and its children to the found sets. A reference to another template is
// queued in nested instead of being walked here, so its components are reported under that
// template's own path. Each object's flags cover its own components only, not those of its
// children.
void WalkTemplate(const nlohmann::json& object, const std::string& where, Found& found, std::deque<std::string>& nested) {
  if (!object.is_object()) return;
  if (object.contains("template") && object["template"].is_string()) nested.push_back(object["template"].get<std::string>());
  if (object.contains("name") && object["name"].is_string()) found.names.insert(object["name"].get<std::string>());
  if (object.contains("tag") && object["tag"].is_string()) found.tags.insert(object["tag"].get<std::string>());
  const std::set<std::string> flags = JsonFlags(object);
  for (auto& c : object.value("components", nlohmann::json::array()))
    if (c.contains("type") && c["type"].is_string()) found.sites.push_back({where, c["type"].get<std::string>(), flags});
  for (auto& child : object.value("children", nlohmann::json::array())) WalkTemplate(child, where, found, nested);
}

}  // namespace

std::vector<ContractMiss> CheckSceneContract(Engine& e, const SceneContract& contract) {
  const std::string scene = e.activeSceneName();
  Found found;
  // Inactive objects lend no name or tag, yet their components are still checked, since they may
  // be switched on later.
  for (GameObject* o : e.scene().AllObjects()) {
    if (o->activeInHierarchy()) {
      found.names.insert(o->name());
      found.tags.insert(o->tag());
    }
    std::set<std::string> flags;
    if (auto* animator = o->GetComponent<Animator>())
      for (auto& [flag, _] : animator->initial) flags.insert(flag);
    for (auto& c : o->components()) found.sites.push_back({o->name(), c->typeName(), flags});
  }
  // The pursuer sets start switched off and one of them is switched on: a name that every set of
  // a list holds is there whichever the player chose.
  for (GameObject* o : e.scene().AllObjects())
    if (auto* manager = o->GetComponent<enemymanager>()) {
      // Stays empty until the first set has been read, which tells "no sets yet" apart from
      // "nothing in common". With sets holding {A, B} and {A, C}, only A is added to the names. An
      // empty reference counts as a set without names and so empties the result.
      std::optional<std::set<std::string>> common;
      for (const ObjectRef& set : manager->enemyList) {
        std::set<std::string> names;
        // An object belongs to the set if the climb through its parents meets the root; the root
        // itself counts too.
        if (GameObject* root = set.get())
          for (GameObject* member : e.scene().AllObjects())
            for (GameObject* up = member; up; up = up->parent())
              if (up == root) {
                names.insert(member->name());
                break;
              }
        if (!common) {
          common = std::move(names);
        } else {
          std::set<std::string> both;
          for (auto& n : names)
            if (common->count(n)) both.insert(n);
          common = std::move(both);
        }
      }
      if (common) found.names.insert(common->begin(), common->end());
    }
  std::vector<ContractMiss> misses;
  std::set<std::string> walked;
  std::deque<std::string> pending;
  // The sites of created templates join the list as their templates are walked.
  for (std::size_t i = 0; i < found.sites.size() || !pending.empty(); ++i) {
    for (; !pending.empty(); pending.pop_front()) {
      const std::string path = pending.front();
      // Each path is walked once, which also ends the loop when templates create or contain one
      // another.
      if (!walked.insert(path).second) continue;
      if (const Template* t = e.LoadResource(path)) WalkTemplate(t->root, "template " + path, found, pending);
    }
    if (i >= found.sites.size()) break;
    const Site site = found.sites[i];  // the list grows below
    for (const LooksUp* row : contract.RowsFor(site.type, scene))
      for (const Creates& c : row->creates) {
        // A missing template is reported here, but the name its row gives is still added below, so
        // lookups of that name are not reported as a second miss for the same cause.
        if (!e.LoadResource(c.resource)) misses.push_back({site.where, site.type, "template", c.resource});
        if (!c.name.empty()) found.names.insert(c.name);
        pending.push_back(c.resource);
      }
  }
  // Comparing waits until the work list is exhausted, because a template created by a late
  // component may supply a name that an early one looks up.
  const auto& slots = VariblesGlobalText::SlotNames();
  const std::set<std::string> slotSet(slots.begin(), slots.end());
  for (const Site& site : found.sites)
    for (const LooksUp* row : contract.RowsFor(site.type, scene)) {
      for (auto& name : row->names)
        if (!found.names.count(name)) misses.push_back({site.where, site.type, "object", name});
      for (auto& tag : row->tags)
        if (!found.tags.count(tag)) misses.push_back({site.where, site.type, "tag", tag});
      for (auto& flag : row->flags)
        if (!site.flags.count(flag)) misses.push_back({site.where, site.type, "animator flag", flag});
      for (auto& slot : row->slots)
        if (!slotSet.count(slot)) misses.push_back({site.where, site.type, "text slot", slot});
    }
  // One line per distinct miss: a type on many objects of a template reports once per object.
  std::set<std::string> seen;
  // Keeps the misses in the order they were found; the set beside it only decides whether a text
  // has appeared before.
  std::vector<ContractMiss> unique;
  for (auto& m : misses)
    if (seen.insert(m.Text()).second) unique.push_back(std::move(m));
  return unique;
}

}  // namespace cw
