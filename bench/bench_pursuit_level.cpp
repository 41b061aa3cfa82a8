// The pursuit benchmark's generated level (see pursuit_level.h).

#include "pursuit_level.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "game/game.h"
#include "platform/engine/platform_components.h"
#include "platform/engine.h"
#include "player/first_person_controller.h"
#include "player/joystick.h"
#include "state/varibles_global.h"

namespace cw::pursuit {

namespace {

// Generates a square grid of rooms as scene JSON and plays it with a player who walks in circles.
// LevelScene turns a layout into text, and Level writes that text to a temporary folder, loads it
// and keeps the joystick and player body it finds. Each Frame sets the input before stepping the
// driver. The same layout gives the same text, since the random draws come from the layout's seed.
constexpr float kRoom = 10;  // metres a side
constexpr float kDoor = 2;   // the gap in the middle of every inner wall
constexpr float kWallHigh = 3;
constexpr float kWallThick = 0.2f;
constexpr float kLoopYawRate = 60;  // degrees a second: a circle of about 4 m in the first room
// The landmark loop in LevelScene counts to 5 by hand, so a change in length here needs one there.
constexpr const char* kLandmarks[] = {"table45", "ChairMainRoom", "pumpkin371", "kitchenFridge", "sideTable_4"};

// A component that does a little work every frame, like the game's many small updates.
class PursuitTicker : public Component {
 public:
  float phase = 0;
  void Update() override { phase += engine().deltaTime(); }
};

const Registry& PursuitRegistry() {
  // Built once, on the first call, and kept until the program ends, because RunOptions holds only
  // a pointer to it.
  static const Registry registry = [] {
    Registry r;
    RegisterPlatformComponents(r);
    RegisterGameComponents(r);
    r.Add<PursuitTicker>("PursuitTicker");
    return r;
  }();
  return registry;
}

// Portable across standard libraries, unlike the std distributions.
struct Dice {
  std::mt19937 gen;
  explicit Dice(std::uint32_t seed) : gen(seed) {}
  // The shift leaves 24 bits, which a float holds exactly, so the division by 2^24 gives a
  // fraction from 0 up to but not including 1.
  float Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(gen() >> 8) / 16777216.0f; }
  // n must be above 0, or the remainder is undefined.
  int Below(int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }
};

std::string V(float x, float y, float z) {
  std::ostringstream s;
  s << "[" << x << ", " << y << ", " << z << "]";
  return s.str();
}

// The position is the box's middle, so callers pass half the height as y to stand it on the floor.
// Solid boxes are marked for navigation, triggers are not. The name goes into the JSON unescaped.
std::string Box(const std::string& name, float x, float y, float z, float sx, float sy, float sz, bool trigger = false) {
  return R"({"name": ")" + name + R"(", "position": )" + V(x, y, z) + R"(, "components": [{"type": "BoxCollider", "size": )" +
         V(sx, sy, sz) + (trigger ? R"(, "isTrigger": true)" : R"(, "navigation": true)") + "}]}";
}

// A room's middle, rooms counted row by row.
void RoomCentre(int room, int perSide, float& x, float& z) {
  // With 3 rooms a side, room 5 is column 2, row 1: x = 25, z = 15.
  x = (static_cast<float>(room % perSide) + 0.5f) * kRoom;
  z = (static_cast<float>(room / perSide) + 0.5f) * kRoom;
}

// Walls along one line with a door gap in every room's stretch.
void WallLine(std::vector<std::string>& out, bool alongX, float at, int perSide) {
  const float half = (kRoom - kDoor) / 2;
  for (int i = 0; i < perSide; ++i) {
    const float start = static_cast<float>(i) * kRoom;
    for (int side = 0; side < 2; ++side) {
      // Each piece is 4 m long. In the first room their middles are 2 and 8, covering 0 to 4 and 6
      // to 10, which leaves the door from 4 to 6.
      const float mid = start + (side == 0 ? half / 2 : kRoom - half / 2);
      out.push_back(alongX ? Box("Wall", mid, kWallHigh / 2, at, half, kWallHigh, kWallThick)
                           : Box("Wall", at, kWallHigh / 2, mid, kWallThick, kWallHigh, half));
    }
  }
}

}  // namespace

// Needs at least one room a side, since room numbers are taken modulo n * n. Only the props draw
// from the dice, so changing the number of grannies or triggers moves no prop. The crowd size is
// kept at 1 or more even with no grannies.
std::string LevelScene(const LevelLayout& layout) {
  Dice dice(layout.seed);
  const int n = layout.rooms;
  const float size = kRoom * static_cast<float>(n);
  std::vector<std::string> objects;
  objects.push_back(R"({"name": "GameManager", "components": [{"type": "VariblesGlobalText"}]})");
  objects.push_back(Box("Floor", size / 2, -0.1f, size / 2, size, 0.2f, size));
  // Outer walls are solid; inner ones have door gaps.
  objects.push_back(Box("Wall", size / 2, kWallHigh / 2, 0, size, kWallHigh, kWallThick));
  objects.push_back(Box("Wall", size / 2, kWallHigh / 2, size, size, kWallHigh, kWallThick));
  objects.push_back(Box("Wall", 0, kWallHigh / 2, size / 2, kWallThick, kWallHigh, size));
  objects.push_back(Box("Wall", size, kWallHigh / 2, size / 2, kWallThick, kWallHigh, size));
  for (int i = 1; i < n; ++i) {
    WallLine(objects, true, static_cast<float>(i) * kRoom, n);
    WallLine(objects, false, static_cast<float>(i) * kRoom, n);
  }
  // Props away from the door gaps and the first room's middle, where the player walks.
  for (int i = 0; i < layout.props; ++i) {
    const int room = dice.Below(n * n);
    float cx, cz;
    RoomCentre(room, n, cx, cz);
    float x, z;
    // In room 0 a spot within 3.2 m of the middle is drawn again. The loop can end because the
    // corners of the 3.8 m range lie about 5.4 m out; a range too small to reach 3.2 m would never
    // end.
    do {
      x = cx + dice.Uniform(-3.8f, 3.8f);
      z = cz + dice.Uniform(-3.8f, 3.8f);
    } while (room == 0 && std::hypot(x - cx, z - cz) < 3.2f);
    const float s = dice.Uniform(0.3f, 0.7f);
    objects.push_back(Box("Prop", x, s / 2, z, s, s, s));
  }
  for (int i = 0; i < layout.triggers; ++i) {
    float cx, cz;
    RoomCentre(i % (n * n), n, cx, cz);
    objects.push_back(Box("Zone", cx, 1, cz, 3, 2, 3, true));
  }
  for (int i = 0; i < layout.tickers; ++i)
    objects.push_back(R"({"name": "Ticker", "components": [{"type": "PursuitTicker"}]})");
  // The landmarks in rooms spread over the level.
  for (int i = 0; i < 5; ++i) {
    float cx, cz;
    RoomCentre((i * 7 + 3) % (n * n), n, cx, cz);
    objects.push_back(R"({"name": ")" + std::string(kLandmarks[i]) + R"(", "position": )" + V(cx + 2, 0.4f, cz - 2) + "}");
  }
  float px, pz;
  RoomCentre(0, n, px, pz);
  objects.push_back(R"({"template": "player/FPSController", "position": )" + V(px + 2, 1, pz) + "}");
  objects.push_back(R"({"name": "SpawnPoint", "position": )" + V(px, 1, pz) + "}");
  objects.push_back(R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [)"
                    R"({"template": "player/MoveControls"}, {"template": "player/HandControls"}]})");
  for (int i = 0; i < layout.grannies; ++i) {
    float cx, cz;
    RoomCentre((i * 5 + 1) % (n * n), n, cx, cz);
    // The offset changes after every n * n grannies, so later ones don't start on top of earlier
    // ones. With n = 4, grannies 0 and 16 both get room 1, at x offsets -1.5 and 0. The room step
    // of 5 reaches every room only if n is no multiple of 5.
    const float dx = static_cast<float>(i / (n * n) % 3) - 1, dz = static_cast<float>(i / (n * n * 3) % 3) - 1;
    objects.push_back(R"({"template": "enemies/GrandMA", "position": )" + V(cx + 1.5f * dx, 0, cz + 1.5f * dz) +
                      R"(, "components": [{"type": "HumanMa"}]})");
  }
  // A crowd slot for every granny, and no more: the crowd's frame walks every slot.
  std::string text = R"({"name": "game", "settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "maxAgents": )" +
                     std::to_string(std::max(1, layout.grannies)) + R"(}}, "objects": [)";
  for (std::size_t i = 0; i < objects.size(); ++i) text += (i ? ",\n" : "\n") + objects[i];
  return text + "\n]}\n";
}

// The folder name holds the process id and the granny count, so two levels alive at once need
// different counts.
Level::Level(const LevelLayout& layout)
    : dir_(std::filesystem::temp_directory_path() /
           ("creakwood-bench-pursuit-" + std::to_string(::getpid()) + "-" + std::to_string(layout.grannies))) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "game.json") << LevelScene(layout);
  RunOptions options;
  options.dataDir = dir_ / "data";
  options.registry = &PursuitRegistry();
  options.mode = 1;
  driver_ = std::make_unique<HeadlessDriver>(options);
  // A static that outlasts the level, set before the load so that whatever reads it while loading
  // sees 1.
  VariblesGlobal::GameMode = 1;
  driver_->LoadSceneFile(dir_ / "game.json");
  Engine& e = driver_->engine();
  // Code that looks for the head by its old tag no longer finds it; a search by name still does.
  if (GameObject* head = e.Find("PlayerHead")) head->SetTag("Untagged");
  if (GameObject* stick = e.Find("Fixed Joystick")) stick_ = stick->GetComponent<FixedJoystick>();
  if (GameObject* player = e.Find("FPSController")) body_ = player->GetComponent<FirstPersonController>();
}

Level::~Level() {
  // The driver's data folder is inside dir_, so the driver must be gone before the folder is
  // removed.
  driver_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Level::Frame() {
  if (stick_) stick_->SetInput(Vec2(0, 1));
  // Turns the body about its own up axis, a full circle every 6 simulated seconds, while the stick
  // stays fully forward.
  if (body_) body_->m_MouseLook.m_CharacterTargetRot = body_->m_MouseLook.m_CharacterTargetRot * AngleAxis(kLoopYawRate * kDt, kUp);
  driver_->Step(kDt);
}

}  // namespace cw::pursuit
