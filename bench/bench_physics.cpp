// Physics steps over a room of 36 crates, 6 walking agents and 4 trigger zones, and ray casts into it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "headless/headless_driver.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace cw {
namespace {

// Builds a room as scene JSON, loads it through a headless driver, then times the physics world by
// itself. Room writes RoomScene's text to a temporary folder and collects the crates and agents,
// and both benchmarks step through WorldFrame instead of the driver, so the figures leave out the
// rest of an engine frame.
constexpr int kCrates = 36;
constexpr int kAgents = 6;

std::string V(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

std::string RoomScene() {
  std::string objects = R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]})";
  for (int i = 0; i < 4; ++i) {
    // Walls 0 and 1 stand at x = -15 and 15, walls 2 and 3 at z = -15 and 15. Each zone lies
    // halfway to its wall: zone 1 is at x = 7.5.
    const float x = i < 2 ? (i == 0 ? -15.0f : 15.0f) : 0, z = i >= 2 ? (i == 2 ? -15.0f : 15.0f) : 0;
    objects += R"(, {"name": "Wall", "position": )" + V(x, 1.5f, z) + R"(, "components": [{"type": "BoxCollider", "size": )" +
               (i < 2 ? V(0.4f, 3, 30) : V(30, 3, 0.4f)) + "}]}";
    objects += R"(, {"name": "Zone", "position": )" + V(x * 0.5f, 1, z * 0.5f) +
               R"(, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}]})";
  }
  // Six columns of six: crate 7 is column 1, row 1, at (-3, 1.6, 0.3).
  for (int i = 0; i < kCrates; ++i)
    objects += R"(, {"name": "Crate", "position": )" + V(-5.0f + static_cast<float>(i % 6) * 2, 0.5f + static_cast<float>(i / 6) * 1.1f, 0.3f * static_cast<float>(i % 3)) +
               R"(, "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 2}]})";
  // At y = 0.9, half the capsule's height, the feet meet the floor's top at y = 0.
  for (int i = 0; i < kAgents; ++i)
    objects += R"(, {"name": "Agent", "position": )" + V(-12.0f + static_cast<float>(i) * 4, 0.9f, -12) +
               R"(, "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true}]})";
  return R"({"name": "room", "objects": [)" + objects + "]}";
}

struct Room {
  Room() : dir(std::filesystem::temp_directory_path() / ("creakwood-bench-physics-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "room.json") << RoomScene();
    RunOptions options;
    options.dataDir = dir / "data";
    driver = std::make_unique<HeadlessDriver>(options);
    driver->LoadSceneFile(dir / "room.json");
    for (GameObject* o : driver->engine().scene().AllObjects()) {
      if (o->name() == "Crate") crates.push_back(o);
      if (o->name() == "Agent") agents.push_back(o);
    }
  }
  ~Room() {
    // The driver goes first, as its data folder lies inside the directory removed below.
    driver.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::unique_ptr<HeadlessDriver> driver;
  // The scene owns these, so they are valid only while the driver lives.
  std::vector<GameObject*> crates, agents;
};

void BM_PhysicsStepCratesAndAgents(benchmark::State& state) {
  Room room;
  PhysicsWorld& physics = room.driver->engine().physics();
  int step = 0;
  for (auto _ : state) {
    // Agents pace the room; every two seconds the crates are thrown up again so nothing sleeps.
    const float dz = (step / 600) % 2 == 0 ? 0.04f : -0.04f;
    // 600 steps of 0.04 carry an agent from z = -12 to about 12, and the next 600 bring it back.
    for (GameObject* a : room.agents) a->transform().Translate({0, 0, dz});
    if (step % 100 == 0)
      for (GameObject* c : room.crates) c->GetComponent<Rigidbody>()->SetVelocity({0, 4, 1});
    WorldFrame::Step(physics, 0.02f);
    WorldFrame::DeliverEvents(physics);
    ++step;
  }
  state.SetItemsProcessed(state.iterations() * (kCrates + kAgents));
}
BENCHMARK(BM_PhysicsStepCratesAndAgents);

void BM_PhysicsRaycastAcrossTheRoom(benchmark::State& state) {
  Room room;
  PhysicsWorld& physics = room.driver->engine().physics();
  // Two simulated seconds give the crates time to come to rest before timing starts.
  for (int i = 0; i < 100; ++i) WorldFrame::Step(physics, 0.02f);
  int i = 0;
  for (auto _ : state) {
    RaycastHit hit;
    // One degree per ray. From height 1 a slope of 0.05 meets the floor after 20 m.
    const float angle = static_cast<float>(i++ % 360) * 0.0174533f;
    benchmark::DoNotOptimize(physics.Raycast({0, 1, -10}, {std::sin(angle), -0.05f, std::cos(angle)}, 100, hit));
  }
}
BENCHMARK(BM_PhysicsRaycastAcrossTheRoom);

}  // namespace
}  // namespace cw
