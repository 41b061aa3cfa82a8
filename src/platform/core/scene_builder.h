#pragma once
// Builds objects from their JSON description (docs/scenes.md) into a scene: names, tags, active
// flags, transforms, components with their fields, children, and included templates. Any fault in
// the data is a LoadError naming the file, the object and the key.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/registry.h"

namespace cw {

class Resources;
class Scene;
class GameObject;

class SceneBuilder : public BuildContext {
 public:
  SceneBuilder(Scene& scene, Resources& resources);

  // Builds one object tree from `desc`; `file` names the data file for messages.
  GameObject& Build(const nlohmann::json& desc, GameObject* parent, const std::string& file);
  // Resolves references by name. Call once, before Awaken.
  void Finish();
  const std::vector<GameObject*>& roots() const { return roots_; }

  GameObject* Resolve(const std::string& name) override;
  void Defer(std::function<void()> step) override;
  bool loadingScene() const override { return loadingScene_; }
  void SetInstantiating() { loadingScene_ = false; }

 private:
  GameObject& BuildObject(const nlohmann::json& desc, GameObject* parent, const std::string& file,
                          const std::string& path, int includeDepth);
  void AddComponent(GameObject& o, const nlohmann::json& desc, const std::string& file, const std::string& path);
  [[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& key,
                         const std::string& problem) const;

  Scene& scene_;
  Resources& resources_;
  std::vector<GameObject*> built_;
  std::vector<GameObject*> roots_;
  struct Deferred {
    std::function<void()> step;
    std::string file, path, key;
  };
  std::vector<Deferred> deferred_;
  std::string currentFile_, currentPath_, currentKey_;
  bool loadingScene_ = true;
};

}  // namespace cw
