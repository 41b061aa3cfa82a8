#include "tools/prove.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "common/rig.h"
#include "headless/exit_codes.h"
#include "headless/headless_driver.h"
#include "headless/script.h"
#include "items/item_table.h"
#include "items/pickup.h"
#include "platform/core/resources.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "state/varibles_global.h"
#include "world/breakables.h"
#include "world/code_lock.h"
#include "world/door.h"
#include "world/vehicles.h"

namespace cw {
namespace {

using G = VariblesGlobal;

// The play-scene start's five spot tags and the items they place, in its order.
const std::vector<std::pair<std::string, std::string>> kSpots = {{"GreenKey", "gm_KeyGreen"},
                                                                 {"RedKey", "gm_KeyRed"},
                                                                 {"SpawnScrewdriver", "gm_screwdriver"},
                                                                 {"Kusachki", "gm_kusachki"},
                                                                 {"SpawnWheel", "gm_wheel1"}};

struct Box {
  Vec3 lo{1e9f}, hi{-1e9f};
  bool empty() const { return lo.x > hi.x; }
};

// The solid colliders of an object, as one world box.
Box SolidBox(GameObject& o) {
  Box b;
  for (auto& c : o.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (!collider || !collider->enabled() || collider->isTrigger || dynamic_cast<CharacterController*>(collider)) continue;
    std::vector<Vec3> v;
    std::vector<int> i;
    collider->AppendWorldTriangles(v, i);
    for (const Vec3& p : v) {
      b.lo = glm::min(b.lo, p);
      b.hi = glm::max(b.hi, p);
    }
  }
  return b;
}

// Whether the segment passes through the box grown by `grow` on the floor plan (slab test).
bool Crosses(Vec3 a, Vec3 b, Box box, float grow) {
  box.lo -= Vec3(grow, 0, grow);
  box.hi += Vec3(grow, 0, grow);
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    const float d = b[k] - a[k];
    if (std::abs(d) < 1e-6f) {
      if (a[k] < box.lo[k] || a[k] > box.hi[k]) return false;
      continue;
    }
    float ta = (box.lo[k] - a[k]) / d, tb = (box.hi[k] - a[k]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// One step of a plan, played on the frames.
struct Action {
  std::string verb;    // walkto, tap, tapeach, climb
  std::string target;  // the object (tapeach: the field, then the prefix in `extra`)
  std::string extra;
  std::string expect;  // what should hold afterwards, in words
  std::function<bool(Engine&)> done;
  float wait = 3;  // seconds for it to come true
};

// What stands in the way and what it takes: derived from the components on the object.
struct Obstacle {
  enum Kind { kDoor, kCodeDoor, kPoweredDoor, kBreakable, kBolted } kind;
  std::string name;
  std::string tool;                // the held item its tap asks for; empty: none
  std::vector<std::string> bolts;  // kBolted: the bolts that hold it
  Box box;
};

class Planner {
 public:
  explicit Planner(Engine& e, Vec3 start) : e_(e), start_(start) { Survey(); }

  // Adds the actions that escape by `escape`; false with `why` when it cannot be planned.
  bool Plan(const std::string& escape, std::vector<Action>& plan, std::string& why) {
    plan_ = &plan;
    why_.clear();
    bool ok = false;
    if (escape == "car") ok = PlanCar();
    if (escape == "boat") ok = PlanBoat();
    if (escape == "bridge") ok = PlanBridge();
    why = why_;
    return ok;
  }

  // The escapes this scene holds.
  std::vector<std::string> Escapes() const {
    std::vector<std::string> out;
    if (!car_.empty()) out.push_back("car");
    if (!boat_.empty()) out.push_back("boat");
    if (!hole_.empty() && !finish_.empty()) out.push_back("bridge");
    return out;
  }

 private:
  void Survey() {
    for (GameObject* o : e_.scene().AllObjects()) {
      if (!o->activeInHierarchy()) continue;
      if (o->GetComponent<ActionCar>()) car_ = o->name();
      if (o->GetComponent<canoe>()) boat_ = o->name();
      if (o->GetComponent<ActionWood>()) hole_ = o->name();
      if (o->GetComponent("Game2FinishMost")) finish_ = o->name();
      if (o->GetComponent<RedCabel>()) cable_ = o->name();
      if (auto* code = o->GetComponent<CODE>(); code && keypad_.empty()) {
        keypad_ = o->name();
        keyPrefix_ = o->name().substr(0, o->name().size() - std::min(o->name().size(), code->NameB.size()));
      }
      if (auto* bolt = o->GetComponent<Bolt>()) boltsOf_[bolt->part()].push_back(o->name());
    }
    for (GameObject* o : e_.scene().AllObjects()) {
      if (!o->activeInHierarchy()) continue;
      Obstacle ob{Obstacle::kDoor, o->name(), "", {}, SolidBox(*o)};
      if (auto* door = o->GetComponent<DoorBase>()) {
        if (door->Open || ob.box.empty()) continue;
        if (dynamic_cast<DoorV2*>(door)) continue;  // hatches close nothing off
        if (const char* needs = door->Needs()) ob.tool = needs;
        if (dynamic_cast<DoorCode*>(door)) ob.kind = Obstacle::kCodeDoor;
        if (dynamic_cast<DoorGame2*>(door)) ob.kind = Obstacle::kPoweredDoor;
      } else if (auto* target = o->GetComponent<ToolTarget>();
                 target && (o->GetComponent<WallBreak>() || o->GetComponent<ActionBochka>() || o->GetComponent<ActionBox>())) {
        ob.kind = Obstacle::kBreakable;
        ob.tool = target->tool() ? target->tool() : "";
      } else if (auto held = boltsOf_.find(o->name()); held != boltsOf_.end()) {
        ob.kind = Obstacle::kBolted;
        ob.bolts = held->second;
        if (GameObject* b = e_.Find(ob.bolts.front()))
          if (auto* bolt = b->GetComponent<Bolt>(); bolt && bolt->tool()) ob.tool = bolt->tool();
      } else {
        continue;
      }
      if (ob.box.empty()) continue;
      obstacles_.push_back(ob);
    }
    for (GameObject* o : e_.scene().AllObjects()) {
      if (o->GetComponent<ladder>()) ladder_ = o->name();
      if (o->GetComponent<ladderBroken>()) brokenLadder_ = o->name();
      // The nails: whatever pick-up's row raises the flag the broken ladder's mending asks for.
      if (auto* take = o->GetComponent<PickUp>(); take && take->take().flag == &VariblesGlobal::game2_Gvozdi)
        nails_ = o->name();
    }
  }

  bool Fail(const std::string& why) {
    if (why_.empty()) why_ = why;
    return false;
  }

  // The closed obstacles a walk from the start to `to` passes through; `climb` set when the mesh
  // does not reach it and it stands above where the path ends (a loft).
  std::vector<const Obstacle*> Blockers(Vec3 to, bool& climb, const std::string& itself) {
    std::vector<Vec3> corners;
    const bool whole = e_.navigation().FindPath(start_, to, corners);
    climb = !whole && !corners.empty() && to.y - corners.back().y > 2.5f;
    std::vector<Vec3> line{start_};
    line.insert(line.end(), corners.begin(), corners.end());
    line.push_back(to);
    std::vector<const Obstacle*> out;
    for (const Obstacle& ob : obstacles_) {
      if (opened_.count(ob.name) || ob.name == itself) continue;
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        // At knee height, so the floor under a door does not count.
        const Vec3 lift(0, 0.5f, 0);
        if (Crosses(line[i] + lift, line[i + 1] + lift, ob.box, 0.2f)) {
          out.push_back(&ob);
          break;
        }
      }
    }
    return out;
  }

  // `itself`: the obstacle being walked up to, which its own walk does not pass.
  bool ClearWayTo(const std::string& name, const std::string& itself = "") {
    GameObject* o = e_.scene().FindIncludingInactive(name);
    if (!o) return Fail("no object named '" + name + "'");
    bool climb = false;
    const auto blockers = Blockers(o->transform().position(), climb, itself.empty() ? name : itself);
    // Up a ladder the way is the ladder's, whatever the mesh's nearest point lies behind.
    if (climb) return Climb(name);
    for (const Obstacle* ob : blockers)
      if (!Open(*ob, name)) return false;
    return true;
  }

  void Add(Action a) { plan_->push_back(std::move(a)); }

  static std::function<bool(Engine&)> Gone(const std::string& name) {
    return [name](Engine& e) { return e.Find(name) == nullptr; };
  }

  // Takes the item `item` (a held-item name) into the hand, opening what stands before it.
  bool Obtain(const std::string& item) {
    const ItemInfo* row = FindItem(item);
    if (!row) return Fail("no item named '" + item + "'");
    if (G::SelectObject == item) return true;  // in hand already (planned again on the way)
    return TakeObject(row->worldObject, item);
  }

  bool TakeObject(const std::string& object, const std::string& what) {
    if (!taking_.insert(object).second) return Fail(what + " is needed to reach itself");
    GameObject* o = e_.scene().FindIncludingInactive(object);
    if (!o) return Fail("no " + what + " ('" + object + "') in the scene");
    // A hidden item is revealed by the tool target that names it (the sawn plank frees the board).
    if (!o->activeInHierarchy() && !RevealFor(object)) return false;
    if (!ClearWayTo(object)) return false;
    Add({"walkto", object, "", "", nullptr});
    Add({"tap", object, "", "took " + what, Gone(object)});
    if (up_) {
      // Down again over the loft's edge by the ladder, to the ground a little beyond its foot.
      Add({"walkto", Foot(), "", "back down", [](Engine& e) {
             GameObject* p = e.Find(rig::Player);
             return p && p->transform().position().y < 2.0f;
           }, 5});
      up_ = false;
      climbed_ = false;
    }
    taking_.erase(object);
    return true;
  }

  bool RevealFor(const std::string& object) {
    for (GameObject* o : e_.scene().AllObjects()) {
      if (!o->activeInHierarchy()) continue;
      auto* plank = o->GetComponent<Wood>();
      if (!plank || plank->gm_wood.get() != e_.scene().FindIncludingInactive(object)) continue;
      if (!ClearWayTo(o->name())) return false;
      if (plank->tool() && !Obtain(plank->tool())) return false;
      Add({"walkto", o->name(), "", "", nullptr});
      Add({"tap", o->name(), "", "sawed off " + o->name(), Gone(o->name())});
      return true;
    }
    return Fail("'" + object + "' is hidden and nothing in the scene reveals it");
  }

  // A marker on the ground beyond the ladder, away from the loft it leads to.
  std::string Foot() {
    const std::string name = "ProveLadderFoot";
    if (e_.Find(name)) return name;
    GameObject* l = e_.scene().FindIncludingInactive(ladder_);
    GameObject* top = e_.Find("tp_ladder");
    Vec3 at = l ? l->transform().position() : Vec3(0);
    if (top) {
      Vec3 away = at - top->transform().position();
      away.y = 0;
      if (Magnitude(away) > 0) at += Normalized(away) * 2.5f;
    }
    at.y = 0;
    Vec3 ground;
    if (e_.navigation().SamplePosition(at, 2.0f, ground)) at = ground;
    const Template marker{"prove/ladder-foot", {}, nlohmann::json{{"name", name}}};
    e_.Instantiate(marker, at, Quat(1, 0, 0, 0));
    return name;
  }

  // Up to a loft the mesh does not reach: the ladder, mended first.
  bool Climb(const std::string& forWhat) {
    if (climbed_) return true;
    if (ladder_.empty()) return Fail(forWhat + " is out of the navmesh's reach and there is no ladder");
    if (!brokenLadder_.empty() && e_.Find(brokenLadder_)) {
      if (!ClearWayTo(brokenLadder_, brokenLadder_)) return false;
      if (!nails_.empty() && !TakeObject(nails_, "the nails")) return false;
      GameObject* broken = e_.Find(brokenLadder_);
      auto* rules = broken ? broken->GetComponent<ladderBroken>() : nullptr;
      if (rules && rules->tool() && !Obtain(rules->tool())) return false;
      Add({"walkto", brokenLadder_, "", "", nullptr});
      Add({"tap", brokenLadder_, "", "mended the ladder", Gone(brokenLadder_)});
    }
    Add({"climb", ladder_, "", "up the ladder", [](Engine& e) {
           GameObject* p = e.Find(rig::Player);
           return p && p->transform().position().y > 3.0f;
         }, 15});
    climbed_ = up_ = true;
    return true;
  }

  // Opens an obstacle, first what stands before it and what it asks for.
  bool Open(const Obstacle& ob, const std::string& forWhat) {
    if (opened_.count(ob.name)) return true;
    if (!opening_.insert(ob.name).second) return Fail(forWhat + " lies behind " + ob.name + ", which needs it");
    if (!ClearWayTo(ob.kind == Obstacle::kBolted ? ob.bolts.front() : ob.name, ob.name)) return false;
    switch (ob.kind) {
      case Obstacle::kCodeDoor:
        if (G::CODEnumberGenerateOpen == "OPEN") break;  // typed before a catch
        if (keypad_.empty()) return Fail(ob.name + " wants a code and there is no keypad");
        if (!ClearWayTo(keypad_)) return false;
        Add({"walkto", keypad_, "", "", nullptr});
        Add({"tapeach", "CODEnumberGenerate", keyPrefix_, "typed the code",
             [](Engine&) { return G::CODEnumberGenerateOpen == "OPEN"; }});
        break;
      case Obstacle::kPoweredDoor:
        if (G::game2_OpenDoor == 1) break;  // cut before a catch
        if (cable_.empty()) return Fail(ob.name + " has power and no cable cuts it");
        if (!ClearWayTo(cable_)) return false;
        if (GameObject* c = e_.Find(cable_))
          if (auto* cut = c->GetComponent<RedCabel>(); cut && cut->tool() && !Obtain(cut->tool()))
            return Fail(why_.empty() ? "no tool for " + cable_ : why_);
        Add({"walkto", cable_, "", "", nullptr});
        Add({"tap", cable_, "", "cut the power of " + ob.name, [](Engine&) { return G::game2_OpenDoor == 1; }});
        break;
      default:
        if (!ob.tool.empty() && !Obtain(ob.tool)) return false;
    }
    if (ob.kind == Obstacle::kBolted) {
      Add({"walkto", ob.bolts.front(), "", "", nullptr});
      for (const std::string& bolt : ob.bolts) Add({"tap", bolt, "", "undid " + bolt, Gone(bolt), 1});
      Add({"wait", ob.name, "", ob.name + " fell away", Gone(ob.name), 4});
    } else {
      Add({"walkto", ob.name, "", "", nullptr});
      const std::string name = ob.name;
      auto opened = ob.kind == Obstacle::kBreakable ? Gone(name) : [name](Engine& e) {
        GameObject* o = e.Find(name);
        auto* d = o ? o->GetComponent<DoorBase>() : nullptr;
        return !o || (d && d->Open);
      };
      Add({"tap", ob.name, "", "opened " + ob.name, opened});
    }
    opening_.erase(ob.name);
    opened_.insert(ob.name);
    return true;
  }

  static std::function<bool(Engine&)> SceneIsNot(const std::string& scene) {
    return [scene](Engine& e) { return e.activeSceneName() != scene; };
  }

  bool PlanCar() {
    GameObject* car = e_.Find(car_);
    auto* rules = car ? car->GetComponent<ActionCar>() : nullptr;
    if (!rules) return Fail("no car");
    // The car is tapped from beside its wheel.
    const std::string side = rules->NormalCar1_FrontLeftWheel.get() ? rules->NormalCar1_FrontLeftWheel->name() : car_;
    for (const char* part : ActionCar::Parts()) {
      if (Fitted(*rules, part)) continue;  // before a catch
      if (!Obtain(part)) return false;
      if (!ClearWayTo(side)) return false;
      Add({"walkto", side, "", "", nullptr});
      Add({"tap", car_, "", std::string("fitted the ") + part, [](Engine&) { return G::SelectObject.empty(); }});
    }
    if (!Obtain(ActionCar::Key())) return false;
    Add({"walkto", side, "", "", nullptr});
    Add({"tap", car_, "", "drove away", SceneIsNot(e_.activeSceneName()), 40});
    return true;
  }

  // Whether the car already has the part: its wheel model shows, or fuel is in.
  static bool Fitted(const ActionCar& car, const std::string& part) {
    if (part == item::wheel1) return car.NormalCar1_FrontLeftWheel && car.NormalCar1_FrontLeftWheel->activeSelf();
    if (part == item::wheel2) return car.NormalCar1_FrontRightWheel && car.NormalCar1_FrontRightWheel->activeSelf();
    if (part == item::jerrycan) return G::carBenzin > 0;
    return false;
  }

  bool PlanBoat() {
    GameObject* boat = e_.Find(boat_);
    auto* rules = boat ? boat->GetComponent<canoe>() : nullptr;
    if (!rules) return Fail("no boat");
    if (rules->tool() && !Obtain(rules->tool())) return false;
    if (!ClearWayTo(boat_)) return false;
    Add({"walkto", boat_, "", "", nullptr});
    Add({"tap", boat_, "", "rowed away", SceneIsNot(e_.activeSceneName()), 40});
    return true;
  }

  bool PlanBridge() {
    GameObject* hole = e_.Find(hole_);
    auto* rules = hole ? hole->GetComponent<ActionWood>() : nullptr;
    if (!rules) return Fail("no hole to cover");
    if (rules->set_wood && rules->set_wood->activeSelf()) {
      // Covered before a catch: only the crossing is left.
      Add({"walkto", finish_, "", "crossed the bridge", SceneIsNot(e_.activeSceneName()), 40});
      return true;
    }
    if (rules->tool() && !Obtain(rules->tool())) return false;
    if (!ClearWayTo(hole_)) return false;
    Add({"walkto", hole_, "", "", nullptr});
    Add({"tap", hole_, "", "covered the hole", [](Engine&) { return G::SelectObject.empty(); }});
    Add({"walkto", finish_, "", "crossed the bridge", SceneIsNot(e_.activeSceneName()), 40});
    return true;
  }

  Engine& e_;
  Vec3 start_;
  std::vector<Obstacle> obstacles_;
  std::map<std::string, std::vector<std::string>> boltsOf_;
  std::string car_, boat_, hole_, finish_, cable_, keypad_, keyPrefix_, ladder_, brokenLadder_, nails_;
  std::set<std::string> opened_, opening_, taking_;
  bool climbed_ = false, up_ = false;
  std::vector<Action>* plan_ = nullptr;
  std::string why_;
};

struct Outcome {
  bool reached = false;
  float seconds = 0;
  int catches = 0;
  std::string line;
  std::string steps;  // with --steps: each step and the game time it ended
};

std::string Describe(const Action& a) { return a.verb + " " + a.target; }

// Where a plan starts: under the player's feet (the body's middle is over a stair's tread).
Vec3 Feet(Engine& e) {
  GameObject* player = e.Find(rig::Player);
  Vec3 at = player ? player->transform().position() : Vec3(0);
  if (auto* capsule = player ? player->GetComponent<CharacterController>() : nullptr) at.y -= capsule->height / 2 - 0.05f;
  return at;
}

// Plays one escape of one placement in a driver of its own.
Outcome PlayEscape(const ProveOptions& options, const Placement& placement, const std::string& escape,
                   const std::filesystem::path& dataDir) {
  RunOptions run;
  run.assetsDir = options.assetsDir;
  run.dataDir = dataDir;
  run.mode = options.mode;
  HeadlessDriver driver(run);
  Engine& e = driver.engine();
  driver.LoadScene(options.scene);
  // The spots before the start removes them, each tag's in scene order.
  std::map<std::string, std::vector<Vec3>> spots;
  for (GameObject* o : e.scene().AllObjects())
    for (auto& [tag, _] : kSpots)
      if (o->tag() == tag) spots[tag].push_back(o->transform().position());
  const float dt = 1.0f / 60;
  // The start places the items at random; the placement moves them. A marker tells a scene that
  // started again (a catch that restarts the chapter) from the one the placement was put in.
  const std::string marker = "ProveRun";
  auto place = [&] {
    driver.Step(dt);
    for (std::size_t i = 0; i < kSpots.size() && i < placement.size(); ++i) {
      GameObject* item = e.Find(kSpots[i].second);
      const auto& at = spots[kSpots[i].first];
      if (item && placement[i] >= 0 && placement[i] < static_cast<int>(at.size())) item->transform().SetPosition(at[placement[i]]);
    }
    e.Instantiate(Template{"prove/run", {}, nlohmann::json{{"name", marker}}}, Vec3(0), Quat(1, 0, 0, 0));
  };
  place();
  const Vec3 start = Feet(e);
  Outcome out;
  std::vector<Action> plan;
  std::string why;
  Planner planner(e, start);
  if (!planner.Plan(escape, plan, why)) {
    out.line = "unreachable: " + why;
    return out;
  }
  const std::string scene = e.activeSceneName();
  auto step = [&] {
    driver.Step(dt);
    return e.time() < options.limit;
  };
  // The intro holds the controls until its blocking panel goes.
  auto intro = [&] {
    const float until = e.time() + 30;
    while (e.Find("PanelBlock") && e.time() < until) step();
  };
  intro();
  auto restarted = [&] { return e.activeSceneName() == scene && !e.Find(marker); };
  // With the pursuers active a catch puts the player back at the spawn point with empty hands:
  // the rest is planned again from there and from what is done (doors opened, parts fitted, the
  // dropped item where it fell). A step that fails there without a catch (a pursuer standing in
  // the way) is planned again too. At most kCatches catches and kStalls such failures, and the
  // game-time limit, bound a run.
  constexpr int kCatches = 20, kStalls = 5;
  int seen = G::Death, stalls = 0, catches = 0;
  for (std::size_t n = 0; n < plan.size(); ++n) {
    const Action& a = plan[n];
    bool stalled = false;
    const std::string at = "failed at step " + std::to_string(n + 1) + " (" + Describe(a) + "): ";
    try {
      if (a.verb == "walkto" || a.verb == "tap" || a.verb == "tapeach" || a.verb == "climb") {
        const std::string verb = a.verb == "climb" ? "tap" : a.verb;
        const std::string args = a.verb == "tapeach" ? a.target + " " + a.extra : a.target;
        driver.Execute(ParseScript("0 " + verb + " " + args, "plan")[0]);
        while (!driver.perFrame().empty())
          if (!step()) throw std::runtime_error("out of time");
      }
      if (a.done) {
        const float until = e.time() + a.wait;
        while (!a.done(e) && e.time() < until)
          if (!step()) throw std::runtime_error("out of time");
        if (!a.done(e)) throw std::runtime_error("expected: " + a.expect);
      }
    } catch (const std::exception& ex) {
      // A catch cuts the step short; it is counted once its sequence has played.
      if (options.mode != 0) {
        const float counted = e.time() + 10;
        while (G::Death == seen && !restarted() && e.activeSceneName() == scene && e.time() < counted && step()) {}
      }
      const bool caught = G::Death > seen || restarted();
      stalled = options.mode != 0 && !caught && e.activeSceneName() == scene && ++stalls <= kStalls;
      if (options.mode == 0 || (!caught && !stalled) || e.activeSceneName() != scene) {
        out.line = at + ex.what();
        if (e.activeSceneName() != scene) out.line += " (now in \"" + e.activeSceneName() + "\")";
        if (GameObject* p = e.Find(rig::Player)) {
          const Vec3 w = p->transform().position();
          char where[64];
          std::snprintf(where, sizeof where, " (the player at %.1f, %.1f, %.1f)", w.x, w.y, w.z);
          out.line += where;
        }
        out.catches = catches;
        return out;
      }
    }
    const bool again = restarted();
    if (options.mode != 0 && (G::Death > seen || again || stalled) && e.activeSceneName() == scene) {
      const bool caught = G::Death > seen || again;
      catches += caught;
      if (again) {
        // Caught where the chapter starts again: the same placement, from the start.
        intro();
        place();
      }
      seen = G::Death;
      if (catches > kCatches) {
        out.line = "caught " + std::to_string(catches) + " times, given up";
        out.catches = catches;
        return out;
      }
      // As a player would, each time a little longer before setting out again: she patrols on,
      // and the way is tried at another moment of her round.
      const float until = e.time() + 3 + 4.0f * static_cast<float>((catches + stalls) % 5);
      while (e.time() < until && step()) {}
      std::vector<Action> replan;
      std::string blocked;
      if (!Planner(e, Feet(e)).Plan(escape, replan, blocked)) {
        out.line = "after a catch, unreachable: " + blocked;
        out.catches = catches;
        return out;
      }
      if (options.steps) {
        char t[48];
        std::snprintf(t, sizeof t, "  %7.1f s  %s: planned again\n", e.time(), caught ? "caught" : "stalled");
        out.steps += t;
      }
      plan = std::move(replan);
      n = static_cast<std::size_t>(-1);  // from the new plan's first step
      continue;
    }
    if (options.steps) {
      char t[32];
      std::snprintf(t, sizeof t, "  %7.1f s  ", e.time());
      out.steps += t + Describe(a) + (a.expect.empty() ? "" : ": " + a.expect) + "\n";
    }
    if (e.activeSceneName() != scene) break;
  }
  out.catches = catches;
  out.seconds = e.time();
  // A catch in hard mode ends the game in its bad end: a scene change, but no escape.
  out.reached = e.activeSceneName() != scene && e.activeSceneName() != "badend";
  char text[96];
  std::snprintf(text, sizeof text, "reached in %.1f s", out.seconds);
  out.line = out.reached ? text : e.activeSceneName() == "badend" ? "caught: the bad end" : "the plan ended in the scene";
  if (options.mode != 0) out.line += ", " + std::to_string(out.catches) + (out.catches == 1 ? " catch" : " catches");
  return out;
}

std::string Name(const Placement& p) {
  std::string s;
  for (std::size_t i = 0; i < p.size(); ++i) s += (i ? "-" : "") + std::to_string(p[i]);
  return s;
}

// One placement, every escape: its lines, and whether all were reached.
struct PlacementResult {
  std::string text;
  std::vector<Outcome> outcomes;
};

PlacementResult ProvePlacement(const ProveOptions& options, const Placement& p, const std::vector<std::string>& escapes,
                               const std::filesystem::path& dataDir) {
  PlacementResult r;
  for (const std::string& escape : escapes) {
    Outcome o = PlayEscape(options, p, escape, dataDir);
    r.text += o.steps + options.scene + " " + Name(p) + " " + escape + ": " + o.line + "\n";
    r.outcomes.push_back(o);
  }
  return r;
}

}  // namespace

std::vector<std::string> PlanEscape(Engine& engine, const std::string& escape, std::string& why) {
  GameObject* player = engine.Find(rig::Player);
  Vec3 start = player ? player->transform().position() : Vec3(0);
  if (auto* capsule = player ? player->GetComponent<CharacterController>() : nullptr) start.y -= capsule->height / 2 - 0.05f;
  std::vector<Action> plan;
  std::vector<std::string> out;
  if (!Planner(engine, start).Plan(escape, plan, why)) return out;
  for (const Action& a : plan) out.push_back(Describe(a));
  return out;
}

int Prove(const ProveOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("creakwood-prove-" + std::to_string(::getpid()));
  std::vector<int> counts;
  std::vector<std::string> escapes;
  try {
    RunOptions run;
    run.assetsDir = options.assetsDir;
    run.dataDir = base / "survey";
    HeadlessDriver driver(run);
    driver.LoadScene(options.scene);
    for (auto& [tag, _] : kSpots) {
      int n = 0;
      for (GameObject* o : driver.engine().scene().AllObjects()) n += o->tag() == tag;
      counts.push_back(n);
    }
    driver.Step(1.0f / 60);
    escapes = Planner(driver.engine(), Vec3(0)).Escapes();
  } catch (const std::exception& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  }
  if (std::any_of(counts.begin(), counts.end(), [](int n) { return n == 0; })) {
    err << options.scene << ": not a play scene (a spot tag has no spot)\n";
    return kExitBadData;
  }
  if (escapes.empty()) {
    err << options.scene << ": no escape to prove\n";
    return kExitBadData;
  }
  // Every placement, in order: the last tag turns fastest.
  std::vector<Placement> all;
  if (options.placement) {
    if (options.placement->size() != counts.size()) {
      err << "--placement wants " << counts.size() << " spot indices\n";
      return kExitBadArguments;
    }
    for (std::size_t i = 0; i < counts.size(); ++i)
      if ((*options.placement)[i] < 0 || (*options.placement)[i] >= counts[i]) {
        err << "--placement: " << kSpots[i].first << " has spots 0 to " << counts[i] - 1 << '\n';
        return kExitBadArguments;
      }
    all.push_back(*options.placement);
  } else {
    int total = 1;
    for (int n : counts) total *= n;
    for (int k = 0; k < total; ++k) {
      Placement p(counts.size());
      for (int i = static_cast<int>(counts.size()) - 1, rest = k; i >= 0; --i) {
        p[i] = rest % counts[i];
        rest /= counts[i];
      }
      all.push_back(p);
    }
    // A sample spread evenly from the first placement to the last.
    if (options.sample && *options.sample < total) {
      std::vector<Placement> some;
      const int n = std::max(1, *options.sample);
      for (int k = 0; k < n; ++k) some.push_back(all[n == 1 ? 0 : static_cast<std::size_t>(k) * (total - 1) / (n - 1)]);
      all = some;
    }
  }
  std::vector<PlacementResult> results(all.size());
  if (options.jobs <= 1) {
    for (std::size_t i = 0; i < all.size(); ++i) {
      results[i] = ProvePlacement(options, all[i], escapes, base / "run");
      out << results[i].text << std::flush;
    }
  } else {
    // Each placement in a process of its own (the game's state lives in class fields): its lines
    // and outcomes come back through a file.
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    std::filesystem::create_directories(base);
    auto collect = [&](pid_t pid) {
      const std::size_t i = running.at(pid);
      running.erase(pid);
      std::ifstream in(base / ("placement-" + std::to_string(i) + ".txt"));
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream fields(line);
        Outcome o;
        int reached = 0;
        fields >> reached >> o.seconds >> o.catches;
        o.reached = reached;
        std::getline(fields >> std::ws, o.line);
        results[i].outcomes.push_back(o);
      }
      for (std::size_t k = 0; k < escapes.size(); ++k)
        results[i].text += options.scene + " " + Name(all[i]) + " " + escapes[k] + ": " +
                           (k < results[i].outcomes.size() ? results[i].outcomes[k].line : "the prover's process died") + "\n";
    };
    out << std::flush;
    std::size_t printed = 0;
    while (next < all.size() || !running.empty()) {
      while (next < all.size() && static_cast<int>(running.size()) < options.jobs) {
        const pid_t pid = ::fork();
        if (pid == 0) {
          PlacementResult r = ProvePlacement(options, all[next], escapes, base / ("run-" + std::to_string(next)));
          std::ofstream f(base / ("placement-" + std::to_string(next) + ".txt"));
          for (const Outcome& o : r.outcomes) f << o.reached << ' ' << o.seconds << ' ' << o.catches << ' ' << o.line << '\n';
          f.close();
          std::_Exit(0);
        }
        if (pid < 0) {
          err << "cannot start a process for a placement\n";
          return kExitCannotWrite;
        }
        running[pid] = next++;
      }
      int status = 0;
      const pid_t done = ::waitpid(-1, &status, 0);
      if (done > 0 && running.count(done)) collect(done);
      // In placement order, as soon as the earlier ones are in.
      while (printed < all.size() && printed < next && !results[printed].text.empty() &&
             std::none_of(running.begin(), running.end(), [&](auto& r) { return r.second == printed; }))
        out << results[printed++].text << std::flush;
    }
    while (printed < all.size()) out << results[printed++].text;
  }
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  // The summary: per escape, how many were reached (with and without a catch in the hard runs).
  bool allReached = true;
  for (std::size_t k = 0; k < escapes.size(); ++k) {
    int reached = 0, clean = 0;
    for (auto& r : results)
      if (k < r.outcomes.size() && r.outcomes[k].reached) {
        ++reached;
        clean += r.outcomes[k].catches == 0;
      }
    allReached = allReached && reached == static_cast<int>(results.size());
    out << options.scene << " " << escapes[k] << ": " << reached << " of " << results.size() << " placements reached";
    if (options.mode != 0)
      out << " (" << clean << " without a catch, " << reached - clean << " with catches, "
          << results.size() - reached << " not)";
    out << '\n';
  }
  return options.mode != 0 || allReached ? kExitOk : kExitScriptFailed;
}

}  // namespace cw
