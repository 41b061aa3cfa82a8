#pragma once
// Physics tests drive a small scene through a real engine whose registry holds the platform types
// plus a probe that records its physics callbacks and can walk a capsule or carry its object.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/platform_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/harness.h"

namespace cw::test {

class PhysicsProbe : public Component {
 public:
  Vec3 walk{0};   // capsule velocity applied with Move every fixed step
  Vec3 carry{0};  // transform velocity applied every fixed step (kinematic movers)
  // Walking as the movement code does: the heading projected onto the ground found by a sphere
  // cast down; either its horizontal part plus a downward stick speed, or all of it.
  float walkSpeed = 0;
  Vec3 heading{0, 0, 1};
  bool alongSurface = false;
  float stick = 10;
  std::vector<std::string> log;
  std::vector<ControllerColliderHit> hits;
  int lastFlags = 0;

  void FixedUpdate() override {
    const float dt = engine().deltaTime();
    auto* cc = gameObject().GetComponent<CharacterController>();
    if (cc && walk != Vec3(0)) lastFlags = cc->Move(walk * dt);
    if (cc && walkSpeed > 0) {
      Vec3 dir = heading;
      RaycastHit ground;
      if (engine().physics().SphereCast(transform().position(), cc->radius, {0, -1, 0}, cc->height / 2, ground))
        dir = Normalized(ProjectOnPlane(heading, ground.normal));
      const Vec3 move = alongSurface ? dir * walkSpeed : Vec3(dir.x * walkSpeed, -stick, dir.z * walkSpeed);
      lastFlags = cc->Move(move * dt);
    }
    if (carry != Vec3(0)) transform().Translate(carry * dt);
  }
  void OnTriggerEnter(Collider& other) override { log.push_back("enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.gameObject().name()); }
  void OnCollisionEnter(const Collision& c) override { log.push_back("collide " + c.gameObject->name()); }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }
};

inline std::string Vec(Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Physics tests run on the shared harness with a registry of the engine's types and the probe.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    RegisterPlatformComponents(registry_);
    registry_.Add<PhysicsProbe>("PhysicsProbe");
    NewEngine();
  }

  void NewEngine() {
    h_.reset();
    RunOptions options;
    options.registry = &registry_;
    h_ = std::make_unique<Harness>(options);
  }

  // `objects` is the JSON array of the scene's objects.
  void Load(const std::string& objects, const std::string& settings = "{}") {
    h_->Scene(R"({"name": "physics", "settings": )" + settings + R"(, "objects": )" + objects + "}", "physics");
  }

  void Steps(int n) { h_->Frames(n, kStep); }

  GameObject& Get(const std::string& name) { return h_->Get(name); }
  template <class T>
  T& Comp(const std::string& name) {
    return h_->Component<T>(name);
  }
  PhysicsProbe& Probe(const std::string& name) { return Comp<PhysicsProbe>(name); }
  Vec3 Pos(const std::string& name) { return Get(name).transform().position(); }
  PhysicsWorld& Physics() { return h_->engine().physics(); }
  Engine& engine() { return h_->engine(); }

  static constexpr float kStep = 0.02f;  // one frame, one fixed step

  // Pieces of scenes.
  static std::string Floor() {
    return R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";
  }
  static std::string Player(Vec3 at, const std::string& extra = "") {
    return R"({"name": "Player", "tag": "Player", "position": )" + Vec(at) +
           R"(, "components": [{"type": "CharacterController", "radius": 0.5, "height": 1.8, "stepOffset": 0.3,
              "slopeLimit": 45}, {"type": "PhysicsProbe"})" + extra + "]}";
  }

 private:
  Registry registry_;  // outlives the harness that points at it
  std::unique_ptr<Harness> h_;
};

}  // namespace cw::test
