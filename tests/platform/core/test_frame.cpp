// The frame's order rules that game code relies on, seen through a probe that records its calls.
#include <gtest/gtest.h>

#include <sstream>

#include "game/game.h"
#include "platform/engine/platform_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "state/game_load.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Components placed in small scenes append "label.Hook" to this one log, and each test compares
// the log with the exact order it expects. A test usually loads a scene, runs a frame to get Awake
// and Start out of the way, clears the log, makes a change and runs another frame. The log is
// global and shared by every harness, so it must be cleared before the part that is measured.
// Other tests look at object lookup, scene changes and static game state instead.
std::vector<std::string> gCalls;

// Records each hook under its label, so one log can tell several objects apart. The operations at
// the end let a test destroy or hide the object, or ask for another scene, from outside the hooks.
class Probe : public Component {
 public:
  std::string label = "probe";
  std::string spawn;    // resource to instantiate at Start
  std::string findAtUpdate;
  void Awake() override { gCalls.push_back(label + ".Awake"); }
  void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
  void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
  void Start() override {
    // Recorded before the spawn, so whatever the new object logs while it is being created lands
    // between this entry and the spawn result.
    gCalls.push_back(label + ".Start");
    if (!spawn.empty()) {
      GameObject* o = engine().Instantiate(spawn);
      // The lookup goes by name right after creation, which shows whether the new object is
      // already registered while Start is still running.
      gCalls.push_back(label + (o && engine().Find(o->name()) ? ".spawnFound" : ".spawnMissing"));
    }
  }
  void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
  void Update() override {
    gCalls.push_back(label + ".Update");
    // The result is logged in the same list, so a test can see whether another object could still
    // be found in that very frame.
    if (!findAtUpdate.empty()) gCalls.push_back(label + (engine().Find(findAtUpdate) ? ".found" : ".notFound"));
  }
  void OnGUI() override { gCalls.push_back(label + ".OnGUI"); }
  void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
  void Kill() { engine().Destroy(&gameObject()); }
  void Hide() { gameObject().SetActive(false); }
  void GoToOther() { engine().LoadScene("other"); }
};

// Behaves exactly like Probe. It is a separate type because execution order is set per registered
// type.
class Early : public Probe {};

// Once armed, in its Update: switches itself off (and with `back` on again), and other objects' probes
// off or on (`on` may name several, in the order to switch them).
class Switcher : public Probe {
 public:
  // `armed` is not a scene field: tests set it in code once the opening frames are over, so the
  // switching starts in a chosen frame.
  bool armed = false, selfOff = false, back = false;
  std::string off, on;
  void Update() override {
    // The own call is logged before any switching, so it appears even when the component then
    // turns itself off.
    Probe::Update();
    if (!armed) return;
    if (selfOff) SetEnabled(false);
    if (back) SetEnabled(true);
    // The target is not checked for null, so the name must belong to an active object that carries
    // a Probe.
    if (!off.empty()) engine().Find(off)->GetComponent<Probe>()->SetEnabled(false);
    std::istringstream names(on);
    // Names are split at spaces and handled left to right, so "D B" switches D on before B.
    for (std::string name; names >> name;) engine().Find(name)->GetComponent<Probe>()->SetEnabled(true);
  }
};

// Where the object named `watched` stands in Update and in OnGUI, frame by frame.
class Watcher : public Component {
 public:
  std::string watched;
  std::vector<Vec3> atUpdate, atGui;
  void Update() override { atUpdate.push_back(engine().Find(watched)->transform().position()); }
  void OnGUI() override { atGui.push_back(engine().Find(watched)->transform().position()); }
};

// The registry is a static built on first use, because the run options hold only its address and
// every harness in the process shares it. Platform and game components are registered along with
// the test types, so scenes may mix them.
const Registry& TestRegistry() {
  static const Registry r = [] {
    Registry reg;
    RegisterPlatformComponents(reg);
    RegisterGameComponents(reg);
    reg.Add<Probe>("Probe")
        .Field("label", &Probe::label)
        .Field("spawn", &Probe::spawn)
        .Field("findAtUpdate", &Probe::findAtUpdate)
        .Op("Kill", &Probe::Kill)
        .Op("Hide", &Probe::Hide)
        .Op("GoToOther", &Probe::GoToOther);
    // The order of -50 puts this type ahead of those left at the default. Only `label` can be set
    // from a scene here.
    reg.Add<Early>("Early").Field("label", &Early::label).Order(-50);
    reg.Add<Switcher>("Switcher")
        .Field("label", &Switcher::label)
        .Field("selfOff", &Switcher::selfOff)
        .Field("back", &Switcher::back)
        .Field("off", &Switcher::off)
        .Field("on", &Switcher::on);
    // It has no scene fields: the test that uses it adds it in code and sets `watched` itself.
    reg.Add<Watcher>("Watcher");
    return reg;
  }();
  return r;
}

class FrameTest : public ::testing::Test {
 protected:
  // Clearing comes after the harness is built, so neither an earlier test nor the set-up leaves
  // entries behind.
  FrameTest() : h(Options()) { gCalls.clear(); }
  // Static because it is called to initialise `h`, before the fixture is complete. Tests that need
  // a second engine start from the same options.
  static RunOptions Options() {
    RunOptions o;
    o.registry = &TestRegistry();
    return o;
  }
  Harness h;
};

TEST_F(FrameTest, FirstFrameRunsTheHooksInPhaseOrder) {
  h.Scene(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]}])");
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "Awake and OnEnable at load";
  gCalls.clear();
  // A frame of 0.02 s is long enough for one fixed step, so FixedUpdate appears exactly once.
  h.Frame(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.OnGUI"}));
}

TEST_F(FrameTest, ExecutionOrderStartsEarlyTypesFirst) {
  h.Scene(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
              {"name": "B", "components": [{"type": "Early", "label": "b"}]}])");
  gCalls.clear();
  // A comes first in the scene, yet B's type wins in every phase. At 0.01 s the frame is too short
  // for a fixed step, which keeps FixedUpdate out of the list.
  h.Frame(0.01f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"b.Start", "a.Start", "b.Update", "a.Update", "b.OnGUI", "a.OnGUI"}));
}

TEST_F(FrameTest, DestroyIsDeferredToTheEndOfTheFrame) {
  h.Scene(R"([{"name": "Victim", "components": [{"type": "Probe", "label": "v"}]},
              {"name": "Watcher", "components": [{"type": "Probe", "label": "w", "findAtUpdate": "Victim"}]}])");
  h.Frame();
  gCalls.clear();
  // The request is made between frames. The object stays findable now and during the next frame's
  // Update, and goes only when that frame ends.
  h.Component<Probe>("Victim").Kill();
  EXPECT_NE(h.Find("Victim"), nullptr) << "still found until the frame ends";
  h.Frame();
  auto& c = gCalls;
  EXPECT_NE(std::find(c.begin(), c.end(), "w.found"), c.end()) << "found during the frame of the destroy";
  EXPECT_EQ(c.back(), "v.OnDestroy");
  EXPECT_EQ(h.Find("Victim"), nullptr);
  EXPECT_EQ(h.Count("destroy", "name", "Victim"), 1);
}

// A template with a Probe of its own, so its Start shows in the calls.
TEST_F(FrameTest, ObjectsCreatedDuringStartAreFoundAtOnceAndStartInTheSameFrameBeforeAnyUpdate) {
  // The template goes into the first harness's temporary folder before the second harness is built
  // on it; `h` only provides that folder.
  WriteFile(h.dir() / "resources" / "Test" / "Spawned.json",
            R"({"name": "Spawned", "components": [{"type": "Probe", "label": "n"}]})");
  RunOptions o = Options();
  o.assetsDir = h.dir();
  Harness h2(o);
  h2.Scene(R"([{"name": "Spawner", "components": [{"type": "Probe", "label": "s", "spawn": "Test/Spawned"}]}])");
  gCalls.clear();
  h2.Frame(0.02f);
  // The new object's Awake and OnEnable run inside the Instantiate call, within s.Start. Its own
  // Start then follows before the first fixed step, so no component updates ahead of a Start from
  // the same frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"s.Start", "n.Awake", "n.OnEnable", "s.spawnFound", "n.Start",
                                              "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update", "s.OnGUI",
                                              "n.OnGUI"}));
  EXPECT_EQ(h2.Count("instantiate", "resource", "Test/Spawned"), 1);
}

TEST_F(FrameTest, DestroyDisablesBeforeItDestroysChildrenIncluded) {
  h.Scene(R"([{"name": "P", "components": [{"type": "Probe", "label": "p"}],
               "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]}])");
  h.Frame();
  gCalls.clear();
  h.Component<Probe>("P").Kill();
  h.Frame();
  // The frame's ordinary calls come first, so only the last four entries are compared. The parent
  // is finished completely before its child begins.
  std::vector<std::string> ends(gCalls.end() - 4, gCalls.end());
  EXPECT_EQ(ends, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(FrameTest, ADisabledComponentGetsNoCallsAndComesBackInItsPlaceWithoutASecondStart) {
  h.Scene(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
              {"name": "B", "components": [{"type": "Probe", "label": "b"}]}])");
  h.Frame(0.02f);
  auto& b = h.Component<Probe>("B");
  b.SetEnabled(false);
  // Cleared after the switch, so anything the switch itself logs stays out of the frame's list.
  gCalls.clear();
  h.Frame(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.OnGUI"}));
  b.SetEnabled(true);
  gCalls.clear();
  h.Frame(0.02f);
  // B is back behind A in each phase, and the missing b.Start shows that returning does not start
  // it again.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.OnGUI",
                                              "b.OnGUI"}));
}

// Inside one walk: a component that leaves before its turn is skipped, one that joins behind the walk's
// position is called, and the caller itself may leave (and come back) without the walk losing its place.
TEST_F(FrameTest, ComponentsSwitchedDuringAPhaseJoinOrLeaveThatSameWalk) {
  // Expected Update calls of A to D in the armed frame, when D begins switched off. In the first
  // case A turns C off and D on, so the walk goes a, b, d. In the third A leaves and returns
  // within its own call and is still called just once.
  struct Case {
    const char* switcher;
    std::vector<std::string> updates;
  } cases[] = {
      {R"("off": "C", "on": "D")", {"a.Update", "b.Update", "d.Update"}},
      {R"("selfOff": true, "off": "B")", {"a.Update", "c.Update"}},
      {R"("selfOff": true, "back": true)", {"a.Update", "b.Update", "c.Update"}},
      {R"("selfOff": true, "on": "D")", {"a.Update", "b.Update", "c.Update", "d.Update"}},
  };
  for (const Case& k : cases) {
    // Each case gets its own engine, since switches made in one would change the starting state of
    // the next.
    Harness run(Options());
    run.Scene(std::string(R"([{"name": "A", "components": [{"type": "Switcher", "label": "a", )") + k.switcher +
              R"(}]},
                  {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
                  {"name": "C", "components": [{"type": "Probe", "label": "c"}]},
                  {"name": "D", "components": [{"type": "Probe", "label": "d"}]}])");
    // Everything starts in this unarmed frame, so the measured one contains no first-time calls.
    run.Frame(0.01f);
    run.Component<Probe>("D").SetEnabled(false);
    run.Component<Switcher>("A").armed = true;
    gCalls.clear();
    run.Frame(0.01f);
    std::vector<std::string> updates;
    for (auto& call : gCalls)
      if (call.ends_with(".Update")) updates.push_back(call);
    EXPECT_EQ(updates, k.updates) << k.switcher;
  }
}

// One that joins before the walk's position (switched on by a later component, after an earlier frame
// dropped it from the list) waits for the next walk; the walk neither repeats nor skips anyone.
TEST_F(FrameTest, AComponentSwitchedOnBehindTheWalkWaitsForTheNextFrame) {
  h.Scene(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
              {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
              {"name": "C", "components": [{"type": "Switcher", "label": "c", "on": "B"}]},
              {"name": "D", "components": [{"type": "Probe", "label": "d"}]}])");
  h.Frame(0.01f);
  h.Component<Probe>("B").SetEnabled(false);
  // This extra frame lets the list drop B. Without it B would only be marked off and still hold
  // its old place, which is a different case.
  h.Frame(0.01f);
  h.Component<Switcher>("C").armed = true;
  // Runs one frame and returns only its Update calls, so two consecutive frames can be compared.
  auto updates = [&] {
    gCalls.clear();
    h.Frame(0.01f);
    std::vector<std::string> out;
    for (auto& call : gCalls)
      if (call.ends_with(".Update")) out.push_back(call);
    return out;
  };
  // C switches B on when the walk has already passed B's place, so B misses this frame. In the
  // next one it runs between A and C, not at the end.
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));
  EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update"}));
}

// Components dropped from the list a frame earlier rejoin in the middle of a walk: behind its place
// they are called in it, before it they wait, and the walk keeps its place across several joins in
// either order.
TEST_F(FrameTest, ComponentsRejoiningDuringAWalkKeepTheWalksPlace) {
  const std::vector<std::string> all = {"a.Update", "b.Update", "c.Update", "d.Update", "e.Update"};
  // `on` names the objects C switches on, in that order, and `first` is the resulting frame. With
  // "E A D B", D and E lie ahead of C and still run, while A and B lie behind it and wait, giving
  // c, d, e. "B D" and "D B" must give the same result.
  struct Case {
    const char* on;
    std::vector<std::string> first;
  } cases[] = {
      {"D", all},
      {"E", all},
      {"B", {"a.Update", "c.Update", "d.Update", "e.Update"}},
      {"B D", {"a.Update", "c.Update", "d.Update", "e.Update"}},
      {"D B", {"a.Update", "c.Update", "d.Update", "e.Update"}},
      {"A B", {"c.Update", "d.Update", "e.Update"}},
      {"E A D B", {"c.Update", "d.Update", "e.Update"}},
  };
  for (const Case& k : cases) {
    Harness run(Options());
    run.Scene(std::string(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]},
                  {"name": "B", "components": [{"type": "Probe", "label": "b"}]},
                  {"name": "C", "components": [{"type": "Switcher", "label": "c", "on": ")") +
              k.on + R"("}]},
                  {"name": "D", "components": [{"type": "Probe", "label": "d"}]},
                  {"name": "E", "components": [{"type": "Probe", "label": "e"}]}])");
    run.Frame(0.01f);
    std::istringstream names(k.on);
    // The same names are switched off here and then go through a full frame, so each one has
    // really left the list before C brings it back.
    for (std::string name; names >> name;) run.Component<Probe>(name).SetEnabled(false);
    run.Frame(0.01f);
    run.Component<Switcher>("C").armed = true;
    auto updates = [&] {
      gCalls.clear();
      run.Frame(0.01f);
      std::vector<std::string> out;
      for (auto& call : gCalls)
        if (call.ends_with(".Update")) out.push_back(call);
      return out;
    };
    EXPECT_EQ(updates(), k.first) << k.on;
    // A frame later all five run in scene order, whatever order they rejoined in.
    EXPECT_EQ(updates(), all) << k.on;
  }
}

// Agents advance between Update and OnGUI: Update sees where the last frame left them.
TEST_F(FrameTest, NavigationAgentsMoveAfterUpdateAndBeforeOnGUI) {
  h.SceneFile(FixturePath("navigation/wall_room.json"));
  auto& watcher = h.Get("Floor").AddComponent<Watcher>();
  watcher.watched = "Walker";
  // Without an accepted destination the walker would stand still and the position checks below
  // would mean nothing, so the test stops here if it is refused.
  ASSERT_TRUE(h.Component<NavMeshAgent>("Walker").SetDestination({0, 0, 5}));
  h.Frames(30);
  ASSERT_EQ(watcher.atUpdate.size(), 30u);
  EXPECT_GT(Distance(watcher.atGui.back(), watcher.atUpdate.front()), 0.5f) << "it walked";
  for (std::size_t f = 1; f < 30; ++f) {
    // Nothing moves the walker between one frame's OnGUI and the next frame's Update, so the two
    // positions must be exactly equal.
    EXPECT_EQ(watcher.atUpdate[f], watcher.atGui[f - 1]) << "frame " << f;
    // A difference within the frame is asked for only after the first few frames, so the walker
    // need not be moving from the very start.
    if (f > 5) {
      EXPECT_NE(watcher.atUpdate[f], watcher.atGui[f]) << "frame " << f;
    }
  }
}

TEST_F(FrameTest, ActiveInHierarchyFollowsReparentingAndAncestors) {
  h.Scene(R"([{"name": "Off", "active": false}, {"name": "On", "children": [{"name": "Mid", "children": [{"name": "Leaf"}]}]}])");
  GameObject& leaf = h.Get("Leaf");
  GameObject& mid = h.Get("Mid");
  EXPECT_TRUE(leaf.activeInHierarchy());
  // Leaf's own flag and Mid's stay on throughout this step; only the new ancestor makes them
  // inactive.
  mid.SetParent(&h.Get("Off"));
  EXPECT_FALSE(leaf.activeInHierarchy()) << "under an inactive ancestor";
  EXPECT_EQ(h.Find("Leaf"), nullptr);
  h.Get("Off").SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  mid.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  // Leaving for the top level removes the ancestors' influence but does not touch Mid's own flag,
  // so Leaf stays inactive until that is set.
  mid.SetParent(nullptr);
  EXPECT_FALSE(leaf.activeInHierarchy()) << "its own flag still off";
  mid.SetActive(true);
  EXPECT_NE(h.Find("Leaf"), nullptr);
}

TEST_F(FrameTest, InactiveObjectsAreNotFoundAndGetNoCalls) {
  h.Scene(R"([{"name": "Parent", "active": false, "tag": "T",
               "children": [{"name": "Child", "tag": "T", "components": [{"type": "Probe", "label": "c"}]}]},
              {"name": "Other", "tag": "T"}])");
  h.Frames(3);
  EXPECT_EQ(h.Find("Parent"), nullptr);
  EXPECT_EQ(h.Find("Child"), nullptr) << "a child of an inactive parent is inactive in the hierarchy";
  // Parent and Child carry the tag too and come earlier in the scene, but the search passes over
  // them while they are inactive.
  EXPECT_EQ(h.engine().FindWithTag("T")->name(), "Other");
  EXPECT_TRUE(gCalls.empty());
  h.Get("Parent").SetActive(true);
  // Awake was held back while the parent was inactive. It now runs inside SetActive, without
  // waiting for a frame.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  // Parent was created before Other, so it becomes the first match as soon as it is active.
  EXPECT_EQ(h.engine().FindWithTag("T")->name(), "Parent");
  h.Component<Probe>("Child").Hide();
  EXPECT_EQ(gCalls.back(), "c.OnDisable");
}

TEST_F(FrameTest, DuplicateNamesFindTheFirstActiveInCreationOrder) {
  h.Scene(R"([{"name": "Twin", "tag": "First"}, {"name": "Twin", "tag": "Second"}])");
  EXPECT_EQ(h.Find("Twin")->tag(), "First");
  // The change counts at once: the next lookup already skips the first twin, with no frame in
  // between.
  h.Find("Twin")->SetActive(false);
  EXPECT_EQ(h.Find("Twin")->tag(), "Second");
}

TEST_F(FrameTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsClassFields) {
  auto other = h.dir() / "scenes" / "other.json";
  WriteFile(other, R"({"name": "other", "objects": [{"name": "There"}]})");
  // Scenes are looked up by name under the assets folder; point a second engine there.
  RunOptions o = Options();
  o.assetsDir = h.dir();
  std::filesystem::create_directories(h.dir() / "resources");
  Harness h2(o);
  h2.Scene(R"([{"name": "Here", "components": [{"type": "Probe", "label": "h"}]}])");
  h2.Frame();
  // A static member belongs to no scene object, so unloading the scene must leave the value alone.
  VariblesGlobal::Ammo = 7;
  h2.Component<Probe>("Here").GoToOther();
  // "fixture" is the name the harness gave the first scene. Asking for another scene does not
  // change it until the next frame has run.
  EXPECT_EQ(h2.engine().activeSceneName(), "fixture") << "not before the frame ends";
  h2.Frame();
  EXPECT_EQ(h2.engine().activeSceneName(), "other");
  EXPECT_NE(h2.Find("There"), nullptr);
  EXPECT_EQ(h2.Find("Here"), nullptr);
  EXPECT_EQ(VariblesGlobal::Ammo, 7);
}

TEST_F(FrameTest, ResetClassFieldsIsAFreshProcess) {
  VariblesGlobal::SelectObject = "Axe";
  VariblesGlobal::SpeedKick = 750;
  ResetClassFields();
  // The expected values are the fields' initial ones. `infoboxText` was not touched above, so its
  // check shows that a reset keeps a non-empty default.
  EXPECT_EQ(VariblesGlobal::SelectObject, "");
  EXPECT_EQ(VariblesGlobal::SpeedKick, 350);
  EXPECT_EQ(VariblesGlobal::infoboxText, "Test");
}

TEST_F(FrameTest, FixedStepsFollowTheAccumulator) {
  h.Scene(R"([{"name": "A", "components": [{"type": "Probe", "label": "a"}]}])");
  // The log is not cleared between frames, so this is a running total.
  auto fixedCount = [] { return std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"); };
  h.Frame(0.01f);
  EXPECT_EQ(fixedCount(), 0);
  h.Frame(0.01f);
  EXPECT_EQ(fixedCount(), 1);
  // The first two frames add up to 0.02 s and give one step. Another 0.05 s brings the total to
  // 0.07 s, enough for three steps, with 0.01 s left over for a later frame.
  h.Frame(0.05f);
  EXPECT_EQ(fixedCount(), 3);
}

}  // namespace
}  // namespace cw::test
