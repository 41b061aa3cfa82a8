#pragma once
// What the areas below the engine (physics, navigation, UI, media) reach through their components:
// the clock, the journal and log, deferred destroys, the active scene, and the worlds the engine
// composes, found by type so that core names none of them. The Engine provides it; each scene
// carries it to its components.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

class GameObject;
class Journal;
class Scene;

class Services {
 public:
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  virtual float time() const = 0;       // game clock at the start of this frame
  virtual float deltaTime() const = 0;  // this frame's time; the fixed step inside FixedUpdate
  virtual Journal& journal() = 0;
  virtual void Log(std::string_view text) = 0;
  virtual void Destroy(GameObject* object) = 0;  // at the end of the frame
  virtual bool hasScene() const = 0;
  virtual Scene& scene() = 0;

  // The world of that type the engine composes (PhysicsWorld, NavigationWorld, Input).
  template <class World>
  World& world() const {
    for (const auto& [key, w] : worlds_)
      if (key == &kWorldKey<World>) return *static_cast<World*>(w);
    Missing();
  }

 protected:
  Services() = default;
  ~Services() = default;
  template <class World>
  void Provide(World& w) {
    worlds_.emplace_back(&kWorldKey<World>, &w);
  }

 private:
  // One address per world type: a type key with no RTTI.
  template <class World>
  static constexpr char kWorldKey = 0;
  [[noreturn]] static void Missing();
  std::vector<std::pair<const void*, void*>> worlds_;
};

}  // namespace cw
