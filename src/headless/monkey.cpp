/*
 * Plays the game with seeded random input and stops at the first broken invariant. RunMonkey turns
 * the arguments into options and prints the verdict. PlayMonkey owns the driver, relaunches it
 * after a quit and hands it to MonkeyFrame, which runs at most one random step, steps a frame and
 * asks BrokenInvariant about the result. A single Dice serves the whole play, so the number and
 * order of its draws are part of what a seed means: one more draw shifts all the later ones.
 */
#include "headless/monkey.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <memory>
#include <random>

#include "headless/cli_options.h"
#include "headless/exit_codes.h"
#include "headless/headless_driver.h"
#include "items/item_table.h"
#include "platform/core/resources.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// mt19937_64 is the same sequence everywhere; the standard distributions are not, so map by hand.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  // With n == 0 it returns 0 without drawing, so the sequence does not advance.
  std::size_t Below(std::size_t n) { return n ? static_cast<std::size_t>(rng_() % n) : 0; }
  // Keeps the top 24 of 64 bits, as many as a float's significand holds. The division is then
  // exact, and the largest result is 16777215/16777216, which cannot round up to 1.
  float Unit() { return static_cast<float>(rng_() >> 40) / static_cast<float>(1ull << 24); }  // [0, 1)
  float Between(float lo, float hi) { return lo + (hi - lo) * Unit(); }

 private:
  std::mt19937_64 rng_;
};

// Shortest text that parses back to the same float, whatever the locale, so a recorded step
// replays with the exact coordinate.
std::string Format(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// One random input step for this frame, or nullopt for a frame of no new input.
std::optional<ScriptStep> RandomStep(Engine& e, Dice& dice) {
  ScriptStep s;
  s.source = "monkey";
  const Vec2 screen = e.input().screenSize();
  // One roll picks the verb by ranges: 0-5 tap, 6-9 touch, 10-12 untouch, 13-15 drag, 16-21
  // joystick, 22-24 click, and 25-99 leave the frame without new input. In an empty scene a roll
  // of 0-5 falls through to touch.
  const std::size_t roll = dice.Below(100);
  auto objects = e.hasScene() ? e.scene().AllObjects() : std::vector<GameObject*>{};
  if (roll < 6 && !objects.empty()) {
    GameObject* o = objects[dice.Below(objects.size())];
    if (!o->activeInHierarchy()) return std::nullopt;
    s.verb = "tap";
    s.args = {o->name()};
  } else if (roll < 10) {
    s.verb = "touch";
    // Elements of a braced list are evaluated left to right, so x is drawn before y with any
    // compiler. Function arguments would not promise that order.
    s.args = {Format(dice.Between(0, screen.x)), Format(dice.Between(0, screen.y))};
  } else if (roll < 13) {
    s.verb = "untouch";
  } else if (roll < 16) {
    s.verb = "drag";
    s.args = {Format(dice.Between(-20, 20)), Format(dice.Between(-20, 20))};
  } else if (roll < 22) {
    s.verb = "joystick";
    s.args = {Format(dice.Between(-1, 1)), Format(dice.Between(-1, 1))};
  } else if (roll < 25) {
    std::vector<GameObject*> buttons;
    for (GameObject* o : objects)
      if (o->activeInHierarchy() && o->GetComponent<Button>()) buttons.push_back(o);
    if (buttons.empty()) return std::nullopt;
    s.verb = "click";
    s.args = {buttons[dice.Below(buttons.size())]->name()};
  } else {
    return std::nullopt;
  }
  CheckStep(s);
  return s;
}

// Sorted because directory order differs between machines and the dice pick a scene by index. A
// missing folder gives an empty list, which turns random scene changes off.
std::vector<std::string> ShippedScenes(const std::filesystem::path& assets) {
  std::vector<std::string> names;
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(assets / "scenes", ec))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::optional<std::string> BrokenInvariant(Engine& engine) {
  if (VariblesGlobal::Ammo < 0) return "Ammo is " + std::to_string(VariblesGlobal::Ammo);
  const std::string& held = VariblesGlobal::SelectObject;
  if (!held.empty() && !FindItem(held)) return "SelectObject is \"" + held + "\", not an item";
  const float s = VariblesGlobal::Sensitivity;
  // Written as a negated range so that NaN, which fails both comparisons, is reported too.
  if (!(s >= 0.05f && s <= 3.0f)) return "Sensitivity is " + std::to_string(s) + ", outside [0.05, 3]";
  if (!engine.hasScene()) return std::nullopt;
  int hints = 0;
  for (GameObject* o : engine.scene().AllObjects()) {
    if (o->pendingDestroy()) return "'" + o->name() + "' is still in the scene after it was destroyed";
    const Transform& t = o->transform();
    if (!Finite(t.position()) || !Finite(t.rotation()) || !Finite(t.localScale()))
      return "'" + o->name() + "' has a non-finite transform";
    if (o->name() == "infobox" && o->activeInHierarchy()) ++hints;
    // An inactive or stopped agent may stand off the navmesh; one that is enabled and not stopped
    // may not.
    if (auto* agent = o->GetComponent<NavMeshAgent>(); agent && agent->isActiveAndEnabled())
      if (!agent->isOnNavMesh() && !agent->isStopped()) return "agent '" + o->name() + "' is off the navmesh and moving";
  }
  if (hints > 1) return std::to_string(hints) + " hint boxes at once";
  return std::nullopt;
}

namespace {
// One frame of random input; a failure when an invariant broke or the data is bad.
std::optional<MonkeyFailure> MonkeyFrame(HeadlessDriver& driver, Dice& dice, const std::vector<std::string>& scenes, float dt) {
  Engine& e = driver.engine();
  // The step runs before the frame, so its input takes effect in the frame whose invariants are
  // checked below. The frame count stands in for a script line number.
  if (auto step = RandomStep(e, dice)) {
    step->line = static_cast<int>(e.frameCount());
    try {
      driver.Execute(*step);
    } catch (const ScriptFailure&) {
      // ScriptFailure derives from std::runtime_error, so it needs its own handler first or the
      // next one would swallow it.
      throw;
    } catch (const std::runtime_error&) {
      // Input the scene cannot take (no joystick, the object just went): a player's miss.
    }
  }
  // About one frame in 2000 asks for another scene, some 33 game seconds apart at 60 frames a
  // second. The load fails, if it does, inside Step, hence the handler there.
  if (!scenes.empty() && dice.Below(2000) == 0) e.LoadScene(scenes[dice.Below(scenes.size())]);
  try {
    driver.Step(dt);
  } catch (const LoadError& error) {
    // A button that goes to a scene this build does not ship: the old scene stays, play goes on.
    if (!std::string_view(error.what()).starts_with("no scene named")) return MonkeyFailure{e.frameCount(), error.what()};
    e.Log(std::string("monkey: ") + error.what());
  }
  if (auto broken = BrokenInvariant(e)) return MonkeyFailure{e.frameCount(), *broken};
  return std::nullopt;
}
}  // namespace

MonkeyRun PlayMonkey(const RunOptions& options, const std::string& scene, std::uint64_t seed, float seconds, float dt) {
  MonkeyRun run;
  Dice dice(seed);
  // Rounded, not truncated: 1/60 as a float is slightly large, so 30 seconds come to 1799.9999
  // frames, which must count as 1800.
  const std::int64_t frames = std::llround(static_cast<double>(seconds) / dt);
  std::unique_ptr<HeadlessDriver> driver;
  std::vector<std::string> scenes;
  std::int64_t offset = 0;  // frames of the launches before this one
  while (run.frames < frames) {
    if (!driver || driver->finished()) {
      if (driver) {
        ++run.restarts;
        offset = run.frames;
        // The old driver goes before the new one is built. Plain assignment would construct the
        // new one first, and both would share the static game state while the old one tears down.
        driver.reset();
      }
      RunOptions fresh = options;
      fresh.freshProcess = true;
      driver = std::make_unique<HeadlessDriver>(fresh);
      driver->LoadScene(scene);
      scenes = ShippedScenes(driver->engine().config().assetsDir);
    }
    run.scenesReached.insert(driver->engine().activeSceneName());
    auto failure = MonkeyFrame(*driver, dice, scenes, dt);
    // Each launch counts its frames from zero, so the earlier ones are added: after a quit at 500,
    // a failure at frame 20 of the next launch is reported as 520.
    run.frames = offset + driver->engine().frameCount();
    if (failure) {
      failure->frame = run.frames;
      run.failure = failure;
      break;
    }
  }
  if (driver) {
    // The loop notes the scene before each frame, so one entered in the very last frame is added
    // here.
    run.scenesReached.insert(driver->engine().activeSceneName());
    run.stateHash = driver->StateHash();
  }
  return run;
}

int RunMonkey(const MonkeyArgs& a, std::ostream& out, std::ostream& err) try {
  std::uint64_t seed = 1;
  // from_chars leaves seed at 1 when the text does not parse. The same number seeds both the
  // engine and the dice.
  std::from_chars(a.seed.data(), a.seed.data() + a.seed.size(), seed);
  RunOptions options;
  options.seed = seed;
  options.assetsDir = AssetsFromOption(a.assetsDir);
  // Declared at function level so the temporary directory outlives the play, relaunches included.
  std::optional<ScratchDir> scratch;
  if (a.dataDir.empty()) options.dataDir = scratch.emplace("monkey").path();
  else options.dataDir = a.dataDir;
  RequireScene(options.assetsDir, a.scene);
  const MonkeyRun run = PlayMonkey(options, a.scene, seed, a.seconds);
  if (run.failure) {
    err << "monkey: seed " << seed << ", frame " << run.failure->frame << ": " << run.failure->what << '\n';
    return kExitScriptFailed;
  }
  std::string reached;
  for (const std::string& name : run.scenesReached) reached += (reached.empty() ? "" : ", ") + name;
  out << "monkey: seed " << seed << ", " << run.frames << " frames played, " << run.restarts
      << (run.restarts == 1 ? " restart" : " restarts") << ", scenes reached: " << reached << ": every invariant held\n";
  return kExitOk;
} catch (...) {
  return ReportFailure(err);
}

}  // namespace cw
