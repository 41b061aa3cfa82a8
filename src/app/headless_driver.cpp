/*
 * Runs the game engine and feeds it timed input from a script. The constructor applies the options
 * to a new Engine; Step then does one frame: it moves the finger, executes the script steps now
 * due, calls the per-frame callbacks and lets the engine run. Execute maps each verb to calls on
 * the engine or the game state, and tap and walkto leave a callback in perFrame_ that lives until
 * it returns false. Dump reports the resulting state as JSON. The fields of VariblesGlobal are
 * shared by the whole process, not held by one driver.
 */
#include "app/headless_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "platform/device/device.h"
#include "platform/navigation/navigation_world.h"
#include "player/first_person_controller.h"
#include "player/joystick.h"
#include "platform/device/settings.h"
#include "platform/media/media.h"
#include "platform/store/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

std::filesystem::path DefaultAssetsDir() { return FindAssetsDir(); }

std::filesystem::path DefaultDataDir() {
  // An empty variable counts as unset, so the order is XDG_DATA_HOME, then HOME, then the current
  // directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "creakwood";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "creakwood";
  return std::filesystem::current_path() / ".creakwood";
}

HeadlessDriver::HeadlessDriver(RunOptions options) : options_(std::move(options)) {
  // Static game state outlives a driver, so the reset comes first; done later, it could undo the
  // GameMode set below.
  if (options_.freshProcess) ResetClassFields();
  EngineConfig config;
  config.assetsDir = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;
  config.dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
  config.seed = options_.seed;
  engine_ = std::make_unique<Engine>(options_.registry ? *options_.registry : GameRegistry(), config);
  // The file goes in first so that the options override it, and the identifier is read only after
  // both.
  engine_->settings().LoadFile(config.assetsDir / "settings.json");
  for (auto& [k, v] : options_.settings) engine_->settings().Set(k, v);
  if (auto id = engine_->settings().Find("applicationIdentifier")) engine_->device().SetApplicationIdentifier(*id);
  if (!options_.language.empty()) engine_->device().SetSystemLanguage(options_.language);
  if (options_.mode) VariblesGlobal::GameMode = *options_.mode;
  for (auto& [k, v] : options_.prefs) {
    // A preference that cannot be stored is logged, and the rest are still tried.
    try {
      engine_->prefs().SetInt(k, v);
    } catch (const std::exception& e) {
      engine_->Log(std::string("could not store the preference ") + k + ": " + e.what());
    }
  }
}

HeadlessDriver::~HeadlessDriver() = default;

void HeadlessDriver::Step(float dt) {
  MoveFinger();
  // The small margin absorbs rounding in the accumulated time. Steps run in list order, so an
  // early one placed after a late one waits for it. The index moves on before Execute runs, so a
  // step that throws is not repeated.
  while (nextStep_ < script_.size() && script_[nextStep_].at <= engine_->time() + 1e-6f)
    Execute(script_[nextStep_++]);
  // Callbacks added by Execute just now run in this same Step. After an erase the next one slides
  // into slot i, so i stays.
  for (std::size_t i = 0; i < perFrame_.size();) {
    if (perFrame_[i](*this, dt))
      ++i;
    else
      perFrame_.erase(perFrame_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  engine_->Frame(dt);
}

void HeadlessDriver::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames && !finished(); ++i) Step(dt);
}

void HeadlessDriver::StepSeconds(float seconds, float dt) {
  // Half a frame of slack hides rounding in the clock: at dt = 0.02 one second gives 50 frames,
  // since 0.98 + 0.01 is below 1 and 1.00 + 0.01 is not.
  const double end = static_cast<double>(engine_->time()) + seconds;
  while (engine_->time() + dt * 0.5 < end && !finished()) Step(dt);
}

namespace {
// Throws a plain runtime_error, not ScriptFailure: a missing object is an error in running the
// script, not an expectation that failed.
GameObject* Require(Engine& engine, const std::string& name, const ScriptStep& step) {
  GameObject* o = engine.Find(name);
  if (!o) throw std::runtime_error("line " + std::to_string(step.line) + ": no active object named '" + name + "'");
  return o;
}

// Text that is not valid JSON becomes a string: 3 is a number, true a boolean, hello the string
// hello.
nlohmann::json ParseValue(const std::string& text) {
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(text) : parsed;
}

bool SameValue(const nlohmann::json& actual, const nlohmann::json& expected) {
  // The tolerance is 0.0001 up to a magnitude of 1 and grows with the actual value above it: 1000
  // matches anything within 0.1.
  if (actual.is_number() && expected.is_number())
    return std::abs(actual.get<double>() - expected.get<double>()) <= 1e-4 * std::max(1.0, std::abs(actual.get<double>()));
  if (actual.is_boolean() && expected.is_number_integer()) return actual.get<bool>() == (expected.get<int>() != 0);
  // An expectation typed as 12 parses as a number, so it is turned back into text to match a field
  // that holds the string 12.
  if (actual.is_string() && !expected.is_string()) return actual.get<std::string>() == expected.dump();
  if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
    for (std::size_t i = 0; i < actual.size(); ++i)
      if (!SameValue(actual[i], expected[i])) return false;
    return true;
  }
  return actual == expected;
}
}  // namespace

void HeadlessDriver::Execute(const ScriptStep& step) {
  Engine& e = *engine_;
  const auto& a = step.args;
  const std::string where = "line " + std::to_string(step.line) + ": ";
  if (step.verb == "click") {
    GameObject* o = Require(e, a[0], step);
    auto* button = o->GetComponent<Button>();
    if (!button) throw std::runtime_error(where + "'" + a[0] + "' has no Button");
    button->Click();
  } else if (step.verb == "call") {
    GameObject* o = Require(e, a[0], step);
    auto dot = a[1].find('.');
    if (dot == std::string::npos) throw std::runtime_error(where + "expected COMPONENT.OPERATION, got '" + a[1] + "'");
    const std::string type = a[1].substr(0, dot), op = a[1].substr(dot + 1);
    Component* c = o->GetComponent(type);
    if (!c) throw std::runtime_error(where + "'" + a[0] + "' has no component " + type);
    auto it = c->type().operations.find(op);
    if (it == c->type().operations.end()) throw std::runtime_error(where + type + " has no operation " + op);
    it->second(*c);
  } else if (step.verb == "press") {
    e.input().QueueWorldPress(*Require(e, a[0], step));
  } else if (step.verb == "release") {
    e.input().QueueWorldRelease();
  } else if (step.verb == "tap") {
    e.input().QueueWorldPress(*Require(e, a[0], step));
    // Time has not moved yet in this Step, so at 1/60 s the release is queued about six frames
    // after the press.
    const float releaseAt = e.time() + 0.1f;
    perFrame_.push_back([releaseAt](HeadlessDriver& d, float) {
      if (d.engine().time() + 1e-6f < releaseAt) return true;
      d.engine().input().QueueWorldRelease();
      return false;
    });
  } else if (step.verb == "touch") {
    finger_ = Vec2(std::stof(a[0]), std::stof(a[1]));
    // Clears any drag left from an earlier touch, so the new finger stays put until a drag step.
    dragPerFrame_ = Vec2(0);
    e.input().SetTouches({{0, *finger_}});
    e.input().QueuePointerDown(0, *finger_);
  } else if (step.verb == "untouch") {
    // The up event needs the last position, so it is queued before the finger is forgotten.
    if (finger_) e.input().QueuePointerUp(0, *finger_);
    finger_.reset();
    dragPerFrame_ = Vec2(0);
    e.input().SetTouches({});
  } else if (step.verb == "drag") {
    if (!finger_) throw std::runtime_error(where + "drag needs a finger on the screen (touch X Y first)");
    // An offset for each frame, not a total. MoveFinger has already run in this Step, so the first
    // move comes in the next.
    dragPerFrame_ = Vec2(std::stof(a[0]), std::stof(a[1]));
  } else if (step.verb == "joystick") {
    Joystick(e).SetInput(Vec2(std::stof(a[0]), std::stof(a[1])));
  } else if (step.verb == "walkto") {
    StartAutopilot(a[0], step.line);
  } else if (step.verb == "expect") {
    auto state = VariblesGlobal::ToJson();
    if (!state.contains(a[0])) throw ScriptFailure(where + "expect: no state field named '" + a[0] + "'");
    if (!SameValue(state[a[0]], ParseValue(a[1])))
      throw ScriptFailure(where + "expected " + a[0] + " = " + a[1] + ", but it is " + state[a[0]].dump() +
                          " (t = " + std::to_string(e.time()) + ")");
  } else if (step.verb == "set") {
    if (!VariblesGlobal::Set(a[0], ParseValue(a[1]))) throw std::runtime_error(where + "cannot set " + a[0] + " to " + a[1]);
  } else if (step.verb == "language") {
    e.device().SetSystemLanguage(a[0]);
  } else {
    throw std::runtime_error(where + "'" + step.verb + "' is not available in this build");
  }
}

FixedJoystick& HeadlessDriver::Joystick(Engine& e) {
  GameObject* o = e.Find("Fixed Joystick");
  FixedJoystick* j = o ? o->GetComponent<FixedJoystick>() : nullptr;
  if (!j) throw std::runtime_error("no active \"Fixed Joystick\" with a joystick in this scene");
  return *j;
}

void HeadlessDriver::MoveFinger() {
  if (!finger_ || dragPerFrame_ == Vec2(0)) return;
  *finger_ += dragPerFrame_;
  engine_->input().SetTouches({{0, *finger_}});
}

// The autopilot walks the player along a navmesh path: the view turns toward the next corner and
// the joystick pushes forward, until the player is within reach of the object or 30 s have passed.
void HeadlessDriver::StartAutopilot(const std::string& target, int line) {
  constexpr float kArrive = 1.5f, kGiveUp = 30.0f, kTurnRate = 360.0f;
  // Re-planned on this cadence, or at once when the goal moves; in between the corners stand.
  constexpr float kRepath = 0.5f, kGoalMoved = 0.1f;
  const float startedAt = engine_->time();
  // The captured copies are the walk's own state and persist between frames because the lambda is
  // mutable. pathAge starts at kRepath, so the first frame plans a path.
  perFrame_.push_back([=, this, corners = std::vector<Vec3>(), next = std::size_t{0}, pathGoal = Vec3(0),
                       pathAge = kRepath](HeadlessDriver& d, float dt) mutable {
    Engine& e = d.engine();
    GameObject* player = e.Find("FPSController");
    GameObject* goal = e.hasScene() ? e.scene().FindIncludingInactive(target) : nullptr;
    auto* fpc = player ? player->GetComponent<FirstPersonController>() : nullptr;
    // Centres the stick so that the last push does not linger, then returns false so that Step
    // drops the callback. An empty reason means the player arrived or has no direction left to go,
    // and nothing is logged.
    auto stop = [&](const std::string& why) {
      if (GameObject* j = e.Find("Fixed Joystick"))
        if (auto* js = j->GetComponent<FixedJoystick>()) js->SetInput(Vec2(0));
      if (!why.empty()) e.Log("walkto " + target + " (line " + std::to_string(line) + "): " + why);
      return false;
    };
    if (!player || !goal || !fpc) return stop("no player rig or no object to walk to");
    const Vec3 from = player->transform().position();
    Vec3 to = goal->transform().position();
    Vec3 flat = to - from;
    flat.y = 0;
    if (Magnitude(flat) <= kArrive) return stop("");
    if (e.time() - startedAt >= kGiveUp) return stop("gave up after 30 s");
    pathAge += dt;
    if (pathAge >= kRepath || Distance(to, pathGoal) > kGoalMoved) {
      // A partial path (goal unreachable) still leads as close as the mesh allows.
      e.navigation().FindPath(from, to, corners);
      pathGoal = to;
      pathAge = 0;
      next = 0;
    }
    // Head for the first corner not yet within reach.
    auto reached = [&](Vec3 c) { return Magnitude(Vec3(c.x - from.x, 0, c.z - from.z)) <= 0.3f; };
    while (next < corners.size() && reached(corners[next])) ++next;
    // Once the corners are used up the player heads straight for the goal.
    Vec3 dir = (next < corners.size() ? corners[next] : to) - from;
    dir.y = 0;
    dir = Normalized(dir);
    if (Magnitude(dir) == 0) return stop("");
    // Turn the body's look target toward the path, at most kTurnRate degrees a second.
    const float want = glm::degrees(std::atan2(dir.x, dir.z));
    const float have = EulerAngles(fpc->m_MouseLook.m_CharacterTargetRot).y;
    // remainder picks the shorter way round: want 170 and have -170 differ by 340, which becomes a
    // turn of -20.
    float delta = std::remainder(want - have, 360.0f);
    // At 1/60 s this allows 6 degrees a frame.
    const float maxTurn = kTurnRate * dt;
    delta = std::clamp(delta, -maxTurn, maxTurn);
    fpc->m_MouseLook.m_CharacterTargetRot = fpc->m_MouseLook.m_CharacterTargetRot * AngleAxis(delta, kUp);
    const Quat facing = player->transform().rotation();
    // The path direction is expressed in the body's own axes, so while the body is still turning
    // the stick leans sideways and the push already follows the path.
    Vec2 stick{glm::dot(dir, Right(facing)), glm::dot(dir, Forward(facing))};
    Joystick(e).SetInput(Magnitude(Vec3(stick, 0)) > 0 ? stick / std::max(1.0f, glm::length(stick)) : Vec2(0));
    return true;
  });
}

nlohmann::ordered_json HeadlessDriver::Dump() {
  nlohmann::ordered_json out;
  out["scene"] = engine_->activeSceneName();
  out["frame"] = engine_->frameCount();
  out["time"] = ShortestDouble(engine_->time());
  out["VariblesGlobal"] = VariblesGlobal::ToJson();
  nlohmann::ordered_json texts = nlohmann::ordered_json::object();
  for (const auto& name : VariblesGlobalText::SlotNames()) texts[name] = *VariblesGlobalText::Slot(name);
  out["VariblesGlobalText"] = texts;
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  // Without a scene the list stays empty, but the objects key is still written.
  if (engine_->hasScene())
    for (GameObject* o : engine_->scene().AllObjects()) {
      nlohmann::ordered_json j;
      j["name"] = o->name();
      j["tag"] = o->tag();
      j["active"] = o->activeSelf();
      j["activeInHierarchy"] = o->activeInHierarchy();
      if (o->parent()) j["parent"] = o->parent()->name();
      const Vec3 p = o->transform().position();
      const Vec3 r = o->transform().eulerAngles();
      j["position"] = {ShortestDouble(p.x), ShortestDouble(p.y), ShortestDouble(p.z)};
      j["rotation"] = {ShortestDouble(r.x), ShortestDouble(r.y), ShortestDouble(r.z)};
      if (auto* t = o->GetComponent<Text>()) j["text"] = t->text;
      else if (auto* m = o->GetComponent<TextMesh>()) j["text"] = m->text;
      objects.push_back(std::move(j));
    }
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace cw
