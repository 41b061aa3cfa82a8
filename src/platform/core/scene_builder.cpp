/*
 * Turns JSON object descriptions into scene objects, depth first: an object is created and given
 * its own keys and components before its children are built under it. A template include builds
 * the included root first, then lays the including description's keys over it. Field setters get
 * the builder as their context, so they can look up objects with Resolve or postpone a step with
 * Defer. Postponed steps run only in Finish, which therefore has to follow the Build calls. Bad
 * data ends in a LoadError.
 */
#include "platform/core/scene_builder.h"

#include <set>

#include "platform/core/resources.h"
#include "platform/core/scene.h"

namespace cw {

namespace {
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",   "active",     "position", "rotation",
                                                        "scale",    "components", "children", "template"};
// Counted along a chain of includes, from 0 at the root: sixteen nested templates build, a
// seventeenth fails. Without the limit a template that includes itself would recurse without end.
constexpr int kMaxIncludeDepth = 16;
}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, Resources& resources) : scene_(scene), resources_(resources) {}

// Throws in every case, so callers go on below a check as if it had passed. An empty key is left
// out of the message.
void SceneBuilder::Fail(const std::string& file, const std::string& path, const std::string& key,
                        const std::string& problem) const {
  std::string msg = file + ": object '" + path + "'";
  if (!key.empty()) msg += ": key '" + key + "'";
  throw LoadError(msg + ": " + problem);
}

GameObject& SceneBuilder::Build(const nlohmann::json& desc, GameObject* parent, const std::string& file) {
  GameObject& root = BuildObject(desc, parent, file, "", 0);
  roots_.push_back(&root);
  return root;
}

GameObject& SceneBuilder::BuildObject(const nlohmann::json& desc, GameObject* parent, const std::string& file,
                                      const std::string& parentPath, int includeDepth) {
  if (!desc.is_object()) Fail(file, parentPath.empty() ? "?" : parentPath + "/?", "", "an object must be a JSON object");
  std::string name = "GameObject";
  if (auto it = desc.find("name"); it != desc.end()) {
    if (!it->is_string()) Fail(file, parentPath + "/?", "name", "expected a string");
    name = it->get<std::string>();
  } else if (auto t = desc.find("template"); t != desc.end() && t->is_string()) {
    // An included template keeps its own name, so messages about its overrides use it too.
    if (const Template* included = resources_.Load(t->get<std::string>()))
      if (auto n = included->root.find("name"); included->root.is_object() && n != included->root.end() && n->is_string())
        name = n->get<std::string>();
  }
  // Starts at the root being built, not at its parents in the scene: "Score" under the root "Hud"
  // is reported as "Hud/Score".
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  for (auto& [key, value] : desc.items())
    if (!kObjectKeys.count(key)) Fail(file, path, key, "unknown key (expected one of name, tag, active, position, rotation, scale, components, children, template)");

  GameObject* object = nullptr;
  if (auto it = desc.find("template"); it != desc.end()) {
    if (!it->is_string()) Fail(file, path, "template", "expected a resource path");
    if (includeDepth >= kMaxIncludeDepth) Fail(file, path, "template", "templates include each other too deeply");
    const Template* t = resources_.Load(it->get<std::string>());
    if (!t) Fail(file, path, "template", "no template '" + it->get<std::string>() + "' in assets/resources");
    // Gets parentPath, not path, because the template's root is this same object. The keys below
    // then override what it set, while components and children are added to its own.
    object = &BuildObject(t->root, parent, t->file.string(), parentPath, includeDepth + 1);
    if (desc.contains("name")) object->SetName(name);
  } else {
    object = &scene_.CreateObject(name, parent);
    // Recorded only where an object is created, so an included one is listed once although two
    // calls handle it.
    built_.push_back(object);
  }
  GameObject& o = *object;

  try {
    if (auto it = desc.find("tag"); it != desc.end()) {
      if (!it->is_string()) throw FieldError("expected a string");
      o.SetTag(it->get<std::string>());
    }
  } catch (const FieldError& e) { Fail(file, path, "tag", e.what()); }
  if (auto it = desc.find("active"); it != desc.end()) {
    if (!it->is_boolean()) Fail(file, path, "active", "expected true or false");
    o.active_ = it->get<bool>();
    o.RefreshActive();
  }
  for (const char* key : {"position", "rotation", "scale"}) {
    auto it = desc.find(key);
    if (it == desc.end()) continue;
    try {
      const Vec3 v = ReadPlainValue<Vec3>(*it);
      if (key[0] == 'p') o.transform().SetLocalPosition(v);
      else if (key[0] == 'r') o.transform().SetLocalEulerAngles(v);
      else o.transform().SetLocalScale(v);
    } catch (const FieldError& e) { Fail(file, path, key, e.what()); }
  }
  if (auto it = desc.find("components"); it != desc.end()) {
    if (!it->is_array()) Fail(file, path, "components", "expected an array of components");
    for (auto& c : *it) AddComponent(o, c, file, path);
  }
  if (auto it = desc.find("children"); it != desc.end()) {
    if (!it->is_array()) Fail(file, path, "children", "expected an array of objects");
    // The depth goes on unchanged: nested children don't count towards the limit, only includes
    // do.
    for (auto& child : *it) BuildObject(child, &o, file, path, includeDepth);
  }
  return o;
}

void SceneBuilder::AddComponent(GameObject& o, const nlohmann::json& desc, const std::string& file,
                                const std::string& path) {
  if (!desc.is_object()) Fail(file, path, "components", "a component must be a JSON object with a \"type\"");
  auto typeIt = desc.find("type");
  if (typeIt == desc.end() || !typeIt->is_string()) Fail(file, path, "type", "a component needs a \"type\" string");
  const std::string typeName = typeIt->get<std::string>();
  const ComponentType* type = scene_.registry().Find(typeName);
  if (!type) Fail(file, path, "type", "unknown component type '" + typeName + "'");
  auto component = scene_.registry().Create(*type);
  Component& c = *component;
  o.AttachComponent(std::move(component));
  // nlohmann's default object iterates in sorted key order, so fields are set alphabetically,
  // whatever their order in the file.
  for (auto& [key, value] : desc.items()) {
    if (key == "type") continue;
    const std::string fullKey = typeName + "." + key;
    if (key == "enabled") {
      if (!value.is_boolean()) Fail(file, path, fullKey, "expected true or false");
      c.enabled_ = value.get<bool>();
      continue;
    }
    auto field = type->fields.find(key);
    if (field == type->fields.end()) Fail(file, path, fullKey, "unknown field of " + typeName);
    // Set before the setter runs, because Defer copies them to place a later failure.
    currentFile_ = file;
    currentPath_ = path;
    currentKey_ = fullKey;
    try {
      field->second.set(c, value, *this);
    } catch (const FieldError& e) { Fail(file, path, fullKey, e.what()); }
  }
}

// This builder's objects come first, in creation order, so a name also used elsewhere in the scene
// resolves to the new one. Objects further on in the data don't exist yet while fields are being
// set; a lookup in a deferred step finds them.
GameObject* SceneBuilder::Resolve(const std::string& name) {
  for (GameObject* o : built_)
    if (o->name() == name) return o;
  return scene_.FindIncludingInactive(name);
}

void SceneBuilder::Defer(std::function<void()> step) {
  deferred_.push_back({std::move(step), currentFile_, currentPath_, currentKey_});
}

void SceneBuilder::Finish() {
  // A step that throws ends the loop, so the later steps don't run.
  for (auto& d : deferred_) {
    try {
      d.step();
    } catch (const FieldError& e) { Fail(d.file, d.path, d.key, e.what()); }
  }
  deferred_.clear();
}

}  // namespace cw
