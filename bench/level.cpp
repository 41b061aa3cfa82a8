/*
 * Builds benchmark scenes as JSON text, loads them through a HeadlessDriver and drives them one
 * fixed frame at a time. LevelScene and FlatScene hand their objects to a Writer and wrap its text
 * in a scene document; random sizes and places come from one seeded Dice, so an extra draw shifts
 * those after it. Run's constructors store generated text in a temporary directory and call Load,
 * which times the scene load and finds the joystick and body that Frame steers. BenchRegistry adds
 * the benchmark's two component types to the platform's and the game's, so scene text can name
 * them.
 */
#include "level.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "game/game.h"
#include "platform/engine/platform_components.h"
#include "platform/core/registry.h"
#include "player/first_person_controller.h"
#include "player/joystick.h"
#include "state/varibles_global.h"

namespace cw::bench {

namespace {

constexpr float kRoom = 10;     // metres a side
constexpr float kDoor = 2;      // gap in every inner wall
constexpr float kWallHigh = 3;
constexpr float kWallThick = 0.2f;
// The player's loop: a circle in the first room, kept clear of props.
constexpr float kLoopYawRate = 60;  // degrees a second
const Vec3 kLoopCentre{5, 0, 5.5f};
constexpr float kLoopClear = 5.0f;

// Most tickers only restate where they are (a write that changes nothing); every fifteenth sways
// a lamp that carries no collider.
class BenchTicker : public Component {
 public:
  bool sway = false;
  float phase = 0;
  void Update() override {
    // Advances one radian a second, so a swaying lamp swings ten degrees to each side about every
    // 6.3 seconds.
    phase += engine().deltaTime();
    if (sway)
      transform().SetLocalRotation(AngleAxis(std::sin(phase) * 10, kUp));
    else
      transform().SetLocalPosition(transform().localPosition());
  }
};

// The least a per-frame component can do: what is left of its frame cost is the call itself.
class BenchIdle : public Component {
 public:
  int calls = 0;
  void Update() override { ++calls; }
};

// Portable across standard libraries, unlike the std distributions.
struct Dice {
  std::mt19937 gen;
  explicit Dice(std::uint32_t seed) : gen(seed) {}
  // The shift keeps 24 bits, which a float holds exactly, and 16777216 is 2 to the 24th, so the
  // fraction runs from 0 to just under 1. Each call uses up one generator value.
  float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen() >> 8) / 16777216.0f; }
};

// Collects the scene's objects as one comma-separated JSON list. Names go in unescaped, so they
// must hold no quotes or backslashes.
struct Writer {
  std::ostringstream out;
  bool first = true;
  static std::string V(float x, float y, float z) {
    std::ostringstream s;
    s << "[" << x << ", " << y << ", " << z << "]";
    return s.str();
  }
  void Object(const std::string& json) {
    out << (first ? "" : ",\n") << json;
    first = false;
  }
  void Box(const std::string& name, Vec3 at, Vec3 size, bool navigation, bool trigger = false) {
    Object(R"({"name": ")" + name + R"(", "position": )" + V(at.x, at.y, at.z) +
           R"(, "components": [{"type": "BoxCollider", "size": )" + V(size.x, size.y, size.z) +
           (navigation ? R"(, "navigation": true)" : "") + (trigger ? R"(, "isTrigger": true)" : "") + "}]}");
  }
};

// One wall line across a room, with a door gap in the middle when inner.
void Wall(Writer& w, bool alongX, float line, float from, bool door) {
  auto piece = [&](float a, float b) {
    const float mid = (a + b) / 2, len = b - a;
    const Vec3 at = alongX ? Vec3(mid, kWallHigh / 2, line) : Vec3(line, kWallHigh / 2, mid);
    const Vec3 size = alongX ? Vec3(len, kWallHigh, kWallThick) : Vec3(kWallThick, kWallHigh, len);
    w.Box("Wall", at, size, true);
  };
  if (!door) return piece(from, from + kRoom);
  // With from = 10 the gap starts at 10 + (10 - 2) / 2 = 14, which leaves pieces from 10 to 14 and
  // from 16 to 20.
  const float gap0 = from + (kRoom - kDoor) / 2;
  piece(from, gap0);
  piece(gap0 + kDoor, from + kRoom);
}

}  // namespace

std::string LevelScene(const LevelLayout& layout) {
  Dice dice(layout.seed);
  Writer w;
  const int n = layout.rooms;
  // The slabs are 0.2 thick and centred at -0.1, so their tops lie at y = 0, where walls and props
  // stand.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      w.Box("Floor", {(i + 0.5f) * kRoom, -0.1f, (j + 0.5f) * kRoom}, {kRoom, 0.2f, kRoom}, true);
  for (int k = 0; k <= n; ++k)
    for (int r = 0; r < n; ++r) {
      const bool inner = k > 0 && k < n;
      Wall(w, true, static_cast<float>(k) * kRoom, static_cast<float>(r) * kRoom, inner);
      Wall(w, false, static_cast<float>(k) * kRoom, static_cast<float>(r) * kRoom, inner);
    }
  for (int p = 0; p < layout.props;) {
    const Vec3 size(dice.Uniform(0.3f, 1.2f), dice.Uniform(0.3f, 1.2f), dice.Uniform(0.3f, 1.2f));
    const Vec3 at(dice.Uniform(0.8f, n * kRoom - 0.8f), size.y / 2, dice.Uniform(0.8f, n * kRoom - 0.8f));
    // A prop's half diagonal is at most 0.85 m, so its nearest edge stays over 4.1 m from the
    // centre, outside the player's start at 3.37 m. A rejected prop is drawn again, size included.
    if (Distance(Vec3(at.x, 0, at.z), kLoopCentre) < kLoopClear) continue;
    w.Box("Prop", at, size, false);
    ++p;
  }
  for (int t = 0; t < layout.triggers; ++t) {
    // The first three sit on the loop, so the player walks in and out of them.
    const float a = static_cast<float>(t) * 2.1f;
    // 2.1 radians is close to a third of a turn, which spreads the three around the circle. The
    // rest start at 12 m on both axes and so miss the first room, which ends at 10.
    const Vec3 at = t < 3 ? kLoopCentre + Vec3(std::cos(a) * 3.4f, 1, std::sin(a) * 3.4f)
                          : Vec3(dice.Uniform(12, n * kRoom - 2), 1, dice.Uniform(12, n * kRoom - 2));
    w.Box("Zone", at, {1.5f, 2, 1.5f}, false, true);
  }
  for (int t = 0; t < layout.tickers; ++t) {
    const Vec3 at(dice.Uniform(1, n * kRoom - 1), 2.8f, dice.Uniform(1, n * kRoom - 1));
    w.Object(R"({"name": "Lamp", "position": )" + Writer::V(at.x, at.y, at.z) +
             R"(, "components": [{"type": "BenchTicker", "sway": )" + (t % 15 == 0 ? "true" : "false") + "}]}");
  }
  if (layout.grannies > 0) {
    static constexpr const char* kLandmarks[] = {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"};
    auto centre = [&](int room) {
      return Vec3((static_cast<float>(room % n) + 0.5f) * kRoom, 0, (static_cast<float>(room / n) + 0.5f) * kRoom);
    };
    w.Object(R"({"name": "GameManager", "components": [{"type": "VariblesGlobalText"}]})");
    for (int i = 0; i < 5; ++i) {
      const Vec3 c = centre((i * 7 + 3) % (n * n));
      w.Object(R"({"name": ")" + std::string(kLandmarks[i]) + R"(", "position": )" + Writer::V(c.x + 2, 0.4f, c.z - 2) + "}");
    }
    w.Object(R"({"name": "SpawnPoint", "position": )" + Writer::V(kLoopCentre.x, 1, kLoopCentre.z) + "}");
    for (int i = 0; i < layout.grannies; ++i) {
      const Vec3 c = centre((i * 5 + 1) % (n * n));
      // At n = 4 the step of 5 visits all 16 rooms before one repeats. Each further round shifts
      // by 1.5 m within the room, first in x, then in z: i = 20 gets room 5, dx = 0 and dz = -1.
      const float dx = static_cast<float>(i / (n * n) % 3) - 1, dz = static_cast<float>(i / (n * n * 3) % 3) - 1;
      w.Object(R"({"template": "enemies/GrandMA", "position": )" + Writer::V(c.x + 1.5f * dx, 0, c.z + 1.5f * dz) +
               R"(, "components": [{"type": "HumanMa"}]})");
    }
  }
  // The player rig and its controls, as the demo places them.
  const Vec3 start = kLoopCentre + Vec3(0, 1, -3.37f);
  // Yaw 90 faces +x, a tangent to the circle at this start; Frame's negative yaw then bends the
  // path towards the centre.
  w.Object(R"({"template": "player/FPSController", "position": )" + Writer::V(start.x, start.y, start.z) +
           R"(, "rotation": [0, 90, 0]})");
  w.Object(R"({"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [{"template": "player/MoveControls"}, {"template": "player/HandControls"}]})");
  w.Object(R"({"name": "CameraFPS", "position": [0, 8, -8], "components": [{"type": "Camera", "depth": -1}]})");
  // A crowd slot for every granny and no more: the crowd's frame walks every slot. Avoidance as the
  // chapters choose it.
  const std::string crowd = layout.grannies > 0 ? R"(, "agentRadius": 0.4, "agentHeight": 1.8, "avoidance": "low", "maxAgents": )" +
                                                      std::to_string(layout.grannies)
                                                : "";
  // crowd opens with a comma because it continues the navigation object, so it must go in before
  // that object's closing brace.
  return std::string(R"({"name": ")") + (layout.grannies > 0 ? "game" : "level") +
         R"(", "settings": {"fixedDeltaTime": 0.02, "navigation": {"cellSize": 0.2, "cellHeight": 0.1)" + crowd + R"(}},
  "objects": [
)" + w.out.str() + "\n]}\n";
}

std::string FlatScene(int objects, const std::string& component) {
  Writer w;
  // Positions repeat every 100 objects, so object 100 shares the place of object 0.
  for (int i = 0; i < objects; ++i)
    w.Object(R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 100) + R"(, 0, 0],
      "components": [{"type": ")" + component + R"("}]})");
  return R"({"name": "flat", "objects": [)" + w.out.str() + "]}";
}

const Registry& BenchRegistry() {
  // Built on the first call and kept until the process ends, so the pointer Load puts in the
  // options stays valid.
  static const Registry registry = [] {
    Registry r;
    RegisterPlatformComponents(r);
    RegisterGameComponents(r);
    r.Add<BenchTicker>("BenchTicker").Field("sway", &BenchTicker::sway);
    r.Add<BenchIdle>("BenchIdle");
    return r;
  }();
  return registry;
}

Run::Run(const LevelLayout& layout)
    : dir_(std::filesystem::temp_directory_path() /
           ("creakwood-bench-" + std::to_string(::getpid()) + "-" + std::to_string(layout.grannies))) {
  std::filesystem::create_directories(dir_);
  // The temporary stream closes at the end of this statement, so the file is written out before
  // Load reads it.
  std::ofstream(dir_ / "level.json") << LevelScene(layout);
  // Must be set before Load, which picks the game mode from it.
  classic_ = layout.grannies > 0;
  Load(dir_ / "level.json");
  if (classic_ && !layout.sighted)
    if (GameObject* head = driver_->engine().Find("PlayerHead")) head->SetTag("Untagged");
}

Run::Run(const std::string& sceneText, const char* name)
    : dir_(std::filesystem::temp_directory_path() / ("creakwood-bench-" + std::to_string(::getpid()))), walk_(false) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / name) << sceneText;
  Load(dir_ / name);
}

Run::Run(const std::filesystem::path& sceneFile)
    : dir_(std::filesystem::temp_directory_path() / ("creakwood-bench-" + std::to_string(::getpid()))), walk_(false) {
  Load(sceneFile);
}

Run::~Run() {
  // The driver goes first because its data directory lies inside dir_. The error code overload
  // keeps a failed removal from throwing out of the destructor.
  driver_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Run::Load(const std::filesystem::path& file) {
  RunOptions options;
  options.dataDir = dir_ / "data";
  options.registry = &BenchRegistry();
  if (classic_) options.mode = 1;
  driver_ = std::make_unique<HeadlessDriver>(options);
  if (classic_) VariblesGlobal::GameMode = 1;
  const auto t0 = std::chrono::steady_clock::now();
  driver_->LoadSceneFile(file);
  loadSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  Engine& e = driver_->engine();
  // Either pointer stays null when the scene lacks the object, and Frame then steps without
  // steering.
  if (GameObject* stick = e.Find("Fixed Joystick")) stick_ = stick->GetComponent<FixedJoystick>();
  if (GameObject* player = e.Find("FPSController")) body_ = player->GetComponent<FirstPersonController>();
}

void Run::Frame() {
  if (walk_ && stick_ && body_) {
    stick_->SetInput({0, 1});
    // 60 degrees a second at 1/60 s is one degree a frame, so a full turn takes 360 frames.
    body_->m_MouseLook.m_CharacterTargetRot = body_->m_MouseLook.m_CharacterTargetRot * AngleAxis(-kLoopYawRate * kDt, kUp);
  }
  driver_->Step(kDt);
}

}  // namespace cw::bench
