/*
 * Drives the engine frame by frame from a script of verbs. Step runs the steps that are due
 * through the verb table, then the callbacks that longer verbs such as tap and walkto left in
 * perFrame_, and last the engine's frame, so what they queue is in place before the frame runs.
 * Executed steps can be recorded as JSON lines, which ReadRecording turns back into steps timed by
 * frame. The dump and the state hash share one writer and differ in the sink it fills.
 */
#include "headless/headless_driver.h"

#include "headless/autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "game/game.h"
#include "platform/ads.h"
#include "platform/device/device.h"
#include "platform/device/settings.h"
#include "platform/media/media.h"
#include "platform/navigation/navigation_world.h"
#include "platform/net.h"
#include "platform/physics.h"
#include "platform/push.h"
#include "platform/store/prefs.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "player/joystick.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

std::filesystem::path DefaultAssetsDir() { return FindAssetsDir(); }

// A variable that is set but empty counts as unset; otherwise the result would be a bare relative
// "creakwood" folder.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "creakwood";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "creakwood";
  return std::filesystem::current_path() / ".creakwood";
}

// The number in each row is how many arguments are required; argument kinds beyond it are
// optional. So `release` needs 0 of its 1 and `probe` 1 of its 2. Both walkto rows share a
// handler, which tells them apart by the verb's text.
const std::vector<VerbSpec>& ScriptVerbs() {
  using A = ArgKind;
  using D = HeadlessDriver;
  static const std::vector<VerbSpec> verbs = {
      {"click", {A::kName}, 1, &D::Click, "click BUTTON"},
      {"call", {A::kName, A::kOperation}, 2, &D::Call, "call OBJECT COMPONENT.OPERATION"},
      {"press", {A::kName}, 1, &D::Press, "press OBJECT"},
      {"release", {A::kName}, 0, &D::Release, "release [OBJECT]"},
      {"tap", {A::kName}, 1, &D::Tap, "tap OBJECT"},
      {"touch", {A::kPixels, A::kPixels}, 2, &D::Touch, "touch X Y"},
      {"untouch", {}, 0, &D::Untouch, "untouch"},
      {"drag", {A::kPixels, A::kPixels}, 2, &D::Drag, "drag DX DY"},
      {"joystick", {A::kAxis, A::kAxis}, 2, &D::JoystickVerb, "joystick X Y"},
      {"walkto", {A::kName}, 1, &D::WalkTo, "walkto OBJECT"},
      {"walkto?", {A::kName}, 1, &D::WalkTo, "walkto? OBJECT (may give up)"},
      {"expect", {A::kField, A::kValue}, 2, &D::Expect, "expect FIELD VALUE"},
      {"set", {A::kField, A::kValue}, 2, &D::Set, "set FIELD VALUE"},
      {"language", {A::kName}, 1, &D::Language, "language NAME"},
      {"tapeach", {A::kField, A::kName}, 2, &D::TapEach, "tapeach FIELD PREFIX"},
      {"probe", {A::kValue, A::kValue}, 1, &D::Probe, "probe OUTCOME [DETAIL]"},
  };
  return verbs;
}

namespace {
std::unique_ptr<RunningEngine> MakeEngine(const RunOptions& options) {
  // Class-level fields outlive an engine, so a run that stands for a new process resets them
  // before its engine is built.
  if (options.freshProcess) ResetClassFields();
  EngineConfig config;
  config.assetsDir = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seed;
  config.note = options.note;
  return std::make_unique<RunningEngine>(options.registry ? *options.registry : GameRegistry(), config);
}
}  // namespace

// The engine is made from options_ and not from the parameter, which has been moved from by then.
HeadlessDriver::HeadlessDriver(RunOptions options)
    : options_(std::move(options)), engine_(MakeEngine(options_)), fingers_(engine_->input()) {
  engine_->settings().LoadFile(engine_->config().assetsDir / "settings.json");
  // Set after the file is loaded, so a setting given for this run replaces the one in
  // settings.json. The identifier is looked up after both, so it may come from either.
  for (auto& [k, v] : options_.settings) engine_->settings().Set(k, v);
  if (auto id = engine_->settings().Find("applicationIdentifier")) engine_->device().SetApplicationIdentifier(*id);
  if (!options_.language.empty()) engine_->device().SetSystemLanguage(options_.language);
  if (options_.mode) VariblesGlobal::GameMode = *options_.mode;
}

HeadlessDriver::~HeadlessDriver() = default;

// Takes effect once: the flag goes up before the loop, so a second call does not retry a
// preference that failed. A failure is logged, passed to the warn callback if there is one, and
// the remaining preferences are still stored.
void HeadlessDriver::ApplyPrefs() {
  if (prefsApplied_) return;
  prefsApplied_ = true;
  for (auto& [k, v] : options_.prefs) {
    try {
      engine_->prefs().SetInt(k, v);
    } catch (const std::exception& e) {
      const std::string what = std::string("could not store the preference ") + k + ": " + e.what();
      engine_->Log(what);
      if (options_.warn) options_.warn(what);
    }
  }
}

// A step with a frame goes by the frame counter and its time is not looked at. The small tolerance
// is for a clock that adds up fractions: a step at 0.3 s still runs when the clock reads
// 0.2999999.
bool HeadlessDriver::Due(const ScriptStep& step) const {
  if (step.frame >= 0) return engine_->frameCount() >= step.frame;
  return step.at <= engine_->time() + 1e-6f;
}

void HeadlessDriver::Step(float dt) {
  // Drags move before the steps run, so a `drag` executed now first shifts its finger in the next
  // frame. Below, nextStep_ advances before Execute is entered, so a step that throws is not run a
  // second time.
  fingers_.ApplyDrags();
  while (nextStep_ < script_.size() && Due(script_[nextStep_])) Execute(script_[nextStep_++]);
  // `i` advances only past a callback that goes on. With a tap and a walk in the list, the tap
  // ending at 0 slides the walk into slot 0, where it still gets its turn in this frame.
  for (std::size_t i = 0; i < perFrame_.size();) {
    bool goesOn = false;
    try {
      goesOn = perFrame_[i](*this, dt);
    } catch (...) {
      perFrame_.erase(perFrame_.begin() + static_cast<std::ptrdiff_t>(i));  // a failed verb runs no more
      throw;
    }
    if (goesOn)
      ++i;
    else
      perFrame_.erase(perFrame_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  engine_->Frame(dt);
  if (frameListener_) frameListener_();
}

void HeadlessDriver::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames && !finished(); ++i) Step(dt);
}

// Stops at the frame boundary nearest to the end, so rounding in the clock neither adds nor drops
// a frame. When the clock gains dt a frame, 1 s at dt 0.3 runs three frames: at 0.6, 0.75 is below
// 1; at 0.9, 1.05 is not.
void HeadlessDriver::StepSeconds(float seconds, float dt) {
  const double end = static_cast<double>(engine_->time()) + seconds;
  while (engine_->time() + dt * 0.5 < end && !finished()) Step(dt);
}

// Throws for the first step still waiting, so a step timed beyond the end of the run does not pass
// unnoticed. A run that finished() is excused.
void HeadlessDriver::CheckScriptFinished() const {
  if (nextStep_ >= script_.size() || finished()) return;
  const ScriptStep& s = script_[nextStep_];
  throw std::runtime_error(s.where() + s.verb + " never ran: the run ended at " + std::to_string(engine_->time()) +
                           " s (frame " + std::to_string(engine_->frameCount()) + ")");
}

void HeadlessDriver::SetScript(Script script) {
  script_ = std::move(script);
  nextStep_ = 0;
  // A script that says what the probes answer stands for the network.
  for (const ScriptStep& step : script_)
    if (step.verb == "probe") engine_->probes().SetReplaying(true);
}

void HeadlessDriver::RecordTo(std::ostream* out, const nlohmann::ordered_json& header) {
  record_ = out;
  // A null stream ends the recording. The listener goes too, as it has nothing left to write to.
  if (!out) {
    engine_->probes().SetListener(nullptr);
    return;
  }
  // ReadRecording refuses a file whose first line is not this header, so a recording meant for
  // replay needs one.
  if (!header.is_null()) *out << SafeDump(nlohmann::ordered_json{{"header", header}}) << '\n';
  // What the network answered is input too: it arrives in the frame it did, and a replay gives it
  // back in that frame instead of asking again.
  engine_->probes().SetListener([this](const ProbeAnswer& answer) {
    if (answer.response)
      WriteRecordLine("probe", {"response", std::to_string(answer.status)}, 0);
    else
      WriteRecordLine("probe", {"error", answer.error}, 0);
  });
}

void HeadlessDriver::WriteRecordLine(const std::string& verb, const std::vector<std::string>& args, int line) {
  if (!record_) return;
  nlohmann::ordered_json j;
  // The same counter that Due compares with, so a replayed step falls due at the frame count it
  // was recorded at.
  j["frame"] = engine_->frameCount();
  j["verb"] = verb;
  j["args"] = args;
  if (line > 0) j["line"] = line;
  *record_ << SafeDump(j) << '\n';
}

void HeadlessDriver::Execute(const ScriptStep& step) {
  const VerbSpec* verb = FindVerb(step.verb);
  if (!verb) throw std::runtime_error(step.where() + "unknown verb '" + step.verb + "'");
  // Recorded before the handler runs, so the step that makes a run fail is in the recording as
  // well.
  WriteRecordLine(step.verb, step.args, step.line);
  (this->*verb->handler)(step);
}

namespace {
GameObject* Require(Engine& engine, const std::string& name, const ScriptStep& step) {
  GameObject* o = engine.Find(name);
  if (!o) throw std::runtime_error(step.where() + "no active object named '" + name + "'");
  return o;
}

nlohmann::json ParseValue(const std::string& text) {
  // The false turns off parse exceptions. Text such as 3, true or [1,2] becomes that JSON value; a
  // bare word is not JSON and stays a string.
  auto parsed = nlohmann::json::parse(text, nullptr, false);
  return parsed.is_discarded() ? nlohmann::json(text) : parsed;
}

// Compares a state value with one typed in a script, forgiving the differences that come from
// typing it as text.
bool SameValue(const nlohmann::json& actual, const nlohmann::json& expected) {
  // The tolerance is 0.0001 up to a magnitude of 1 and grows with the actual value beyond it: an
  // actual 2000 accepts 1999.8 to 2000.2.
  if (actual.is_number() && expected.is_number())
    return std::abs(actual.get<double>() - expected.get<double>()) <= 1e-4 * std::max(1.0, std::abs(actual.get<double>()));
  // Lets a script write 1 or 0 for a flag.
  if (actual.is_boolean() && expected.is_number_integer()) return actual.get<bool>() == (expected.get<int>() != 0);
  // ParseValue makes a number of a code such as 4711, so a text field is compared with the digits
  // written back. 0471 is not valid JSON, stays a string and is compared by the last line.
  if (actual.is_string() && !expected.is_string()) return actual.get<std::string>() == expected.dump();
  // Element by element, so the number tolerance holds inside arrays too. Arrays of different
  // length fall through to the plain comparison, which is false.
  if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
    for (std::size_t i = 0; i < actual.size(); ++i)
      if (!SameValue(actual[i], expected[i])) return false;
    return true;
  }
  return actual == expected;
}

}  // namespace

void HeadlessDriver::Click(const ScriptStep& step) {
  GameObject* o = Require(*engine_, step.args[0], step);
  auto* button = o->GetComponent<Button>();
  if (!button) throw std::runtime_error(step.where() + "'" + step.args[0] + "' has no Button");
  // Goes straight to the component: no finger is put down and the button's place on the screen
  // plays no part.
  button->Click();
}

void HeadlessDriver::Call(const ScriptStep& step) {
  GameObject* o = Require(*engine_, step.args[0], step);
  const std::string& operation = step.args[1];
  const auto dot = operation.find('.');
  // "Door.Open" gives the component type "Door" and the operation "Open".
  const std::string type = operation.substr(0, dot), op = operation.substr(dot + 1);
  Component* c = o->GetComponent(type);
  if (!c) throw std::runtime_error(step.where() + "'" + step.args[0] + "' has no component " + type);
  // The operation is looked up in the table of the component's own type, so a script can call what
  // that type registers and nothing else.
  auto it = c->type().operations.find(op);
  if (it == c->type().operations.end()) throw std::runtime_error(step.where() + type + " has no operation " + op);
  it->second(*c);
}

void HeadlessDriver::Press(const ScriptStep& step) {
  GameObject& o = *Require(*engine_, step.args[0], step);
  engine_->input().QueueWorldPress(o);
}

void HeadlessDriver::Release(const ScriptStep&) {
  // The release takes no object, so the optional name in the step has no effect.
  engine_->input().QueueWorldRelease();
}

void HeadlessDriver::Tap(const ScriptStep& step) {
  Press(step);
  // Held for 0.1 s of engine time. The callback already runs in the Step that pressed, finds the
  // clock short and stays; at 0.02 s a frame the release is queued after five frames.
  const float releaseAt = engine_->time() + 0.1f;
  perFrame_.push_back([releaseAt](HeadlessDriver& d, float) {
    if (d.engine().time() + 1e-6f < releaseAt) return true;
    d.engine().input().QueueWorldRelease();
    return false;
  });
}

// Taps PREFIX + each character of a text state field, half a second apart: the keypad keys that
// spell the code this run drew ("tapeach CODEnumberGenerate Key").
void HeadlessDriver::TapEach(const ScriptStep& step) {
  // Reads the field when the step runs, so the code may be one the game drew during this run.
  auto state = VariblesGlobal::ToJson();
  const std::string& field = step.args[0];
  if (!state.contains(field) || !state[field].is_string())
    throw ScriptFailure(step.where() + "tapeach: no text state field named '" + field + "'");
  std::vector<GameObject*> keys;
  // The keys are all found before the first press, so a missing one fails the step at once and not
  // halfway through the code. With the prefix Key, "42" gives Key4 and Key2.
  for (char c : state[field].get<std::string>()) keys.push_back(Require(*engine_, step.args[1] + c, step));
  const float start = engine_->time();
  perFrame_.push_back([keys, start, next = std::size_t{0}, pressed = false](HeadlessDriver& d, float) mutable {
    Input& input = d.engine().input();
    const float now = d.engine().time() + 1e-6f;
    // `next` already points past the key being held, hence the minus 1; `pressed` is true only
    // after an advance, so it cannot go below zero. For two keys the presses fall at 0 and 0.5 s
    // after the start, the releases at 0.1 and 0.6 s.
    if (pressed && now >= start + 0.5f * (next - 1) + 0.1f) {
      input.QueueWorldRelease();
      pressed = false;
    }
    if (!pressed && next < keys.size() && now >= start + 0.5f * next) {
      input.QueueWorldPress(*keys[next++]);
      pressed = true;
    }
    // Stays for the release of the last key, not just its press. An empty field ends on the first
    // call.
    return pressed || next < keys.size();
  });
}

void HeadlessDriver::Touch(const ScriptStep& step) {
  // The script holds one finger at a time. Lifting the old one first also frees its id for the new
  // one.
  if (scriptFinger_) fingers_.Lift(*scriptFinger_);
  scriptFinger_ = fingers_.PutDown(Vec2(step.numbers[0], step.numbers[1]));
}

void HeadlessDriver::Untouch(const ScriptStep&) {
  if (scriptFinger_) fingers_.Lift(*scriptFinger_);
  scriptFinger_.reset();
}

void HeadlessDriver::Drag(const ScriptStep& step) {
  Fingers::Finger* f = scriptFinger_ ? fingers_.Find(*scriptFinger_) : nullptr;
  if (!f) throw std::runtime_error(step.where() + "drag needs a finger on the screen (touch X Y first)");
  // Pixels per frame, not per second. The finger keeps moving by this much until another `drag`
  // replaces it or the finger is lifted; "drag 0 0" holds it still.
  f->dragPerFrame = Vec2(step.numbers[0], step.numbers[1]);
}

void HeadlessDriver::JoystickVerb(const ScriptStep& step) {
  try {
    SceneJoystick(*engine_).SetInput(Vec2(step.numbers[0], step.numbers[1]));
  } catch (const std::runtime_error& e) {
    // The joystick lookup knows nothing of the script, so the step's place is put in front of its
    // message here.
    throw std::runtime_error(step.where() + e.what());
  }
}

void HeadlessDriver::Expect(const ScriptStep& step) {
  const auto& a = step.args;
  auto state = VariblesGlobal::ToJson();
  // A field that does not exist is a broken script, which ReportFailure counts as bad data; a
  // field with the wrong value is a ScriptFailure and has its own exit code.
  if (!state.contains(a[0])) throw std::runtime_error(step.where() + "expect: no state field named '" + a[0] + "'");
  if (!SameValue(state[a[0]], ParseValue(a[1])))
    throw ScriptFailure(step.where() + "expected " + a[0] + " = " + a[1] + ", but it is " + state[a[0]].dump() +
                        " (t = " + std::to_string(engine_->time()) + ")");
}

void HeadlessDriver::Set(const ScriptStep& step) {
  const auto& a = step.args;
  if (!VariblesGlobal::Set(a[0], ParseValue(a[1]))) throw std::runtime_error(step.where() + "cannot set " + a[0] + " to " + a[1]);
}

void HeadlessDriver::Probe(const ScriptStep& step) {
  ProbeAnswer answer;
  if (step.args[0] == "response") {
    // `probe response` without a status means 200.
    const std::string text = step.args.size() > 1 ? step.args[1] : "200";
    long status = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), status);
    // The whole text must be a number of 0 to 999, so "200 OK" is refused because of what follows
    // the digits.
    if (ec != std::errc() || end != text.data() + text.size() || status < 0 || status > 999)
      throw std::runtime_error(step.where() + "probe response: '" + text + "' is not an HTTP status");
    answer.response = true;
    answer.status = status;
  } else if (step.args[0] == "error") {
    answer.error = step.args.size() > 1 ? step.args[1] : "";
  } else {
    throw std::runtime_error(step.where() + "probe: expected 'response STATUS' or 'error [TEXT]'");
  }
  engine_->probes().SetReplaying(true);
  engine_->probes().Deliver(std::move(answer));
}

void HeadlessDriver::Language(const ScriptStep& step) { engine_->device().SetSystemLanguage(step.args[0]); }

void HeadlessDriver::WalkTo(const ScriptStep& step) {
  const std::string& target = step.args[0];
  // Inactive objects count here, unlike for the verbs that go through Require.
  if (!engine_->hasScene() || !engine_->scene().FindIncludingInactive(target))
    throw std::runtime_error(step.where() + "walkto: no object named '" + target + "'");
  // One walk at a time: the one still walking when the next starts did not get there.
  if (auto previous = walk_.lock()) previous->Abandon(*engine_, fingers_, "gave up: the next walk began (" + step.where() + "walkto " + target + ")");
  auto pilot = std::make_shared<Autopilot>(target, step.where(), engine_->time());
  // walk_ is a weak reference and the callback below owns the pilot. Once the callback is dropped
  // the lock above yields nothing, so a walk that is over is not abandoned.
  walk_ = pilot;
  const bool mayGiveUp = step.verb == "walkto?";
  const std::string where = step.where();
  // An abandoned walk does not steer again: its callback goes on to the give-up test. Starting a
  // second walk too early therefore fails the first step if that was `walkto`, while `walkto?`
  // lets it pass.
  perFrame_.push_back([pilot, mayGiveUp, where, target](HeadlessDriver& d, float dt) {
    if (pilot->walking() && pilot->Steer(d.engine(), d.fingers_, dt)) return true;
    // A walk that gives up fails its step, so a walkthrough never passes by luck.
    if (!pilot->gaveUp().empty() && !mayGiveUp) throw std::runtime_error(where + "walkto " + target + ": " + pilot->gaveUp());
    return false;
  });
}

namespace {
void WriteVec3(ValueSink& out, Vec3 v) { out.Floats({v.x, v.y, v.z}); }

// A component as the scene file gives it: its type, enabled flag, and every field and piece of
// public state under the scene's keys.
void WriteComponent(const Component& c, ValueSink& out) {
  out.BeginObject();
  out.Key("type");
  out.String(c.typeName());
  out.Key("enabled");
  out.Bool(c.enabled());
  out.Key("fields");
  out.BeginObject();
  for (const auto* table : {&c.type().fields, &c.type().state})
    for (const auto& [key, field] : *table) {
      // Entries without a getter cannot be read and are left out of the output.
      if (!field.get) continue;
      out.Key(key);
      field.get(c, out);
    }
  out.EndObject();
  out.EndObject();
}

void WriteObject(const GameObject& o, ValueSink& out) {
  out.BeginObject();
  out.Key("name");
  out.String(o.name());
  out.Key("tag");
  out.String(o.tag());
  out.Key("active");
  out.Bool(o.activeSelf());
  out.Key("activeInHierarchy");
  out.Bool(o.activeInHierarchy());
  // A root object has no "parent" key at all, which tells it from a child of an object with an
  // empty name.
  if (o.parent()) {
    out.Key("parent");
    out.String(o.parent()->name());
  }
  out.Key("position");
  WriteVec3(out, o.transform().position());
  out.Key("rotation");
  WriteVec3(out, o.transform().eulerAngles());
  // An object with both kinds of text shows that of its Text component.
  if (auto* t = o.GetComponent<Text>()) {
    out.Key("text");
    out.String(t->text);
  } else if (auto* m = o.GetComponent<TextMesh>()) {
    out.Key("text");
    out.String(m->text);
  }
  out.Key("components");
  out.BeginArray();
  for (const auto& c : o.components()) WriteComponent(*c, out);
  out.EndArray();
  out.EndObject();
}

// Class-level fields grouped by class, in the order each class declared them.
void WriteClassFields(const Registry& registry, ValueSink& out) {
  // Classes come in the order they first appear, and a class whose fields are scattered is still
  // written once: A.x, B.y, A.z gives A with x and z, then B with y.
  out.BeginObject();
  const auto& fields = registry.classFields();
  std::vector<std::string> classes;
  for (const ClassField& f : fields)
    if (std::find(classes.begin(), classes.end(), f.className) == classes.end()) classes.push_back(f.className);
  for (const std::string& name : classes) {
    out.Key(name);
    out.BeginObject();
    for (const ClassField& f : fields)
      if (f.className == name) {
        out.Key(f.key);
        f.get(out);
      }
    out.EndObject();
  }
  out.EndObject();
}
}  // namespace

// Whatever is written here enters the dump and the hash alike, so adding a key changes the hash of
// an otherwise equal run.
void HeadlessDriver::WriteState(ValueSink& out) {
  out.BeginObject();
  out.Key("scene");
  out.String(engine_->activeSceneName());
  out.Key("frame");
  out.Int(engine_->frameCount());
  out.Key("time");
  out.Float(engine_->time());
  out.Key("VariblesGlobal");
  out.Json(VariblesGlobal::ToJson());
  out.Key("VariblesGlobalText");
  out.BeginObject();
  for (const auto& name : VariblesGlobalText::SlotNames()) {
    out.Key(name);
    out.String(*VariblesGlobalText::Slot(name));
  }
  out.EndObject();
  out.Key("classes");
  WriteClassFields(engine_->registry(), out);
  out.Key("objects");
  out.BeginArray();
  // Without a scene the array is still written, but empty.
  if (engine_->hasScene())
    for (GameObject* o : engine_->scene().AllObjects()) WriteObject(*o, out);
  out.EndArray();
  out.EndObject();
}

nlohmann::ordered_json HeadlessDriver::Dump() {
  JsonSink sink;
  WriteState(sink);
  return std::move(sink.value());
}

std::uint64_t HeadlessDriver::StateHash() {
  HashSink sink;
  WriteState(sink);
  // What a replay must match that a tester need not read: the clock, the generator, the SDKs'
  // answers still owed, the probes, the fingers and the timed input in progress (taps, walks). Not
  // the script's place: a replay's script holds the probe's answers as steps too.
  engine_->WriteFrameState(sink);
  Advert::WriteAll(sink);
  PushSdk::Instance().WriteState(sink);
  engine_->probes().WriteState(sink);
  sink.BeginArray();
  // The fingers are kept in id order, so the order in which they were put down does not affect the
  // hash.
  for (const Fingers::Finger& f : fingers_.down()) {
    sink.Int(f.id);
    sink.Floats({f.position.x, f.position.y, f.dragPerFrame.x, f.dragPerFrame.y});
  }
  // The callbacks cannot be written to a sink, so their number stands for them.
  sink.Int(static_cast<std::int64_t>(perFrame_.size()));
  sink.EndArray();
  return sink.value();
}

// Reads a recording back as a script. The first bad line throws with its file and line number, so
// a partly read recording is not returned.
Recording ReadRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  Recording recording;
  Script& script = recording.steps;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (text.empty()) continue;
    const std::string where = file.string() + ":" + std::to_string(number) + ": ";
    auto line = nlohmann::ordered_json::parse(text, nullptr, false);
    if (number == 1) {
      if (line.is_discarded() || !line.is_object() || !line.contains("header") || !line["header"].is_object())
        throw std::runtime_error(where + "a recording starts with its header line, {\"header\": {...}}");
      recording.header = line["header"];
      continue;
    }
    // An unsigned frame rules out negatives and fractions. Due depends on it, as a negative frame
    // would make it go by the step's time.
    if (line.is_discarded() || !line.is_object() || !line.contains("frame") || !line["frame"].is_number_unsigned() ||
        !line.contains("verb") || !line["verb"].is_string() || !line.contains("args") || !line["args"].is_array())
      throw std::runtime_error(where + "expected {\"frame\": N, \"verb\": ..., \"args\": [...]}");
    ScriptStep step;
    step.frame = line["frame"].get<std::int64_t>();
    step.verb = line["verb"].get<std::string>();
    for (auto& a : line["args"]) {
      if (!a.is_string()) throw std::runtime_error(where + "arguments are strings");
      step.args.push_back(a.get<std::string>());
    }
    // The place in the recording itself; the "line" key, which names the original script's line,
    // is not read.
    step.line = number;
    step.source = file.string();
    // Step looks at the next step alone, so an earlier frame placed after a later one would run
    // late. Frames 10, 12, 12 pass; 10, 9 does not.
    if (!script.empty() && step.frame < script.back().frame) throw std::runtime_error(where + "frames go in order");
    CheckStep(step);
    script.push_back(std::move(step));
  }
  // An empty file never enters the loop, so the missing header has to be reported here.
  if (number == 0) throw std::runtime_error(file.string() + ":1: a recording starts with its header line, {\"header\": {...}}");
  return recording;
}

}  // namespace cw
