// The top-down plan of `creakwood map`: the navmesh's walkable area, the colliders' outlines by
// kind, then the named places (items and their spots, landmarks, the spawn point, the pursuers),
// each labelled. North (+z) is up, east (+x) right.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "headless/headless_driver.h"
#include "tools/scene_tools.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"

namespace cw {
namespace {

// Channels run from 0 to 1, as cairo takes them; a colour given three numbers is opaque.
struct Rgba {
  double r, g, b, a = 1;
};

constexpr Rgba kBackground{0.97, 0.97, 0.95};
constexpr Rgba kWalkable{0.70, 0.85, 0.97};
constexpr Rgba kFloor{0.88, 0.88, 0.86};
constexpr Rgba kWall{0.25, 0.25, 0.28};
constexpr Rgba kProp{0.62, 0.55, 0.45};
constexpr Rgba kDoorShut{0.60, 0.30, 0.10};
constexpr Rgba kDoorLocked{0.80, 0.10, 0.10};
constexpr Rgba kDoorOpen{0.85, 0.65, 0.40};
constexpr Rgba kTrigger{0.10, 0.65, 0.25, 0.8};
constexpr Rgba kItem{0.95, 0.70, 0.05};
constexpr Rgba kSpot{0.85, 0.55, 0.0};
constexpr Rgba kLandmark{0.50, 0.20, 0.70};
constexpr Rgba kSpawn{0.05, 0.60, 0.10};
constexpr Rgba kPursuer{0.85, 0.05, 0.05};
constexpr Rgba kText{0.10, 0.10, 0.12};
constexpr Rgba kWater{0.35, 0.55, 0.85};
constexpr Rgba kThing{0.45, 0.30, 0.15};

// Matched both against "type" in the scene file and against typeName() of live components, so one
// spelling has to serve both.
const std::set<std::string> kDoorTypes = {"Door", "DoorGame2", "DoorSafe", "DoorReshetka", "DoorV2", "DoorCode"};
const std::set<std::string> kPursuerTypes = {"HumanMa", "HumanPa", "DogGrandpa"};
const std::set<std::string> kSpotTags = {"GreenKey", "RedKey", "SpawnScrewdriver", "Kusachki", "SpawnWheel"};
const std::set<std::string> kPursuerNames = {"GrandMA", "GrandPA", "DogGrandPa"};
const std::set<std::string> kPatrolMarks = {"PosGrandPA", "DogPos0", "DogPos1", "DogPos2", "DogPos3"};
// What the player uses or hides in: labelled where it stands.
const std::set<std::string> kThingTypes = {"ActionCar", "canoe", "WallBreak", "ActionBochka", "ActionBox", "warbench",
                                           "CameraHide", "RadioAchiv", "ladderBroken", "meatbig", "Wood", "ActionWood",
                                           "RedCabel", "DoorPistol", "BankaEnergy", "PartPistol", "Pistol", "Battery"};
// A slab this far below the ground is the bottom of a lake or river.
constexpr float kWaterBelow = -1.0f;

// The order here has no effect on what covers what; Draw lists the kinds in painting order.
enum class Kind { kFloor, kWall, kProp, kDoor, kTrigger };

struct Outline {
  std::vector<Vec2> hull;  // x, z
  float minY, maxY;
  Kind kind;
  Rgba colour;
};

struct Mark {
  Vec3 at;
  std::string label;
  Rgba colour;
  enum Shape { kDot, kRing, kDiamond, kStar } shape;
};

// The convex hull of the shape's corners seen from above (monotone chain).
std::vector<Vec2> Hull(std::vector<Vec2> p) {
  // Sorted by x, then by y, which holds the world's z. Both later steps need this: unique merges
  // only neighbours, and the chain walks from left to right.
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return glm::length(a - b) < 1e-4f; }), p.end());
  // A point or a segment has no hull to build and is returned as it is.
  if (p.size() < 3) return p;
  // Positive when o, a, b turn left. From (0,0) over (1,0), the point (1,1) gives 1 and keeps the
  // middle corner; (2,0) gives 0 and drops it as lying on a straight edge.
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Two passes push at most one entry per point each, so twice the count is enough.
  std::vector<Vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back builds the upper side. With t one above the lower side's count, the pops cannot
  // eat into the finished lower side.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The way back ends on p[0], which is already h[0], so the last entry goes. The unit square ends
  // with k = 5 and keeps 4 corners.
  h.resize(k - 1);
  return h;
}

bool HasType(const GameObject& o, const std::set<std::string>& types) {
  for (auto& c : o.components())
    if (types.count(c->typeName())) return true;
  return false;
}

// The doors' authored state, by object name, from the scene's own file.
struct DoorState {
  // A door without an "Open" or "Lock" key in the scene file counts as shut and unlocked.
  bool open = false, locked = false;
  std::string key;
};

void ReadDoors(const nlohmann::json& object, std::map<std::string, DoorState>& doors) {
  if (!object.is_object()) return;
  for (auto& c : object.value("components", nlohmann::json::array()))
    if (c.is_object() && kDoorTypes.count(c.value("type", ""))) {
      // Entries are keyed by object name: doors that share a name share one state, and the last
      // one read wins.
      DoorState& d = doors[object.value("name", "")];
      d.open = c.value("Open", false);
      // Only the plain "Door" depends on its "Lock" key; the other door types count as locked
      // whatever it says.
      d.locked = c.value("Lock", false) || c.value("type", "") != "Door";
      d.key = c.value("LockNameKey", "");
    }
  for (auto& child : object.value("children", nlohmann::json::array())) ReadDoors(child, doors);
}

std::map<std::string, DoorState> AuthoredDoors(Engine& engine, const MapOptions& options) {
  std::filesystem::path file = options.sceneFile;
  if (file.empty()) file = engine.config().assetsDir / "scenes" / (options.scene + ".json");
  std::map<std::string, DoorState> doors;
  std::ifstream in(file, std::ios::binary);
  // With exceptions off, a missing or malformed file gives a discarded value, which is not an
  // object. The map then stays empty and every door is drawn as shut.
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_object())
    for (auto& o : scene.value("objects", nlohmann::json::array())) ReadDoors(o, doors);
  return doors;
}

// Draws one picture. Gather collects outlines and marks from the scene, Frame derives the scale
// and the picture size from them, and the Draw methods then paint in world coordinates through Px
// and Py. The lists are never cleared, so each picture needs its own Plan.
class Plan {
 public:
  Plan(Engine& engine, const MapOptions& options) : engine_(engine), options_(options) {}

  bool Draw(std::string& error) {
    Gather();
    // Has to follow Gather, whose points set the bounds, and precede the surface, which takes its
    // size from here.
    Frame();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cr_ = cairo_create(surface);
    Fill(kBackground);
    cairo_paint(cr_);
    // Later layers cover earlier ones: floors lie under the walkable tint, walls and doors over
    // it, and labels come after all shapes.
    for (Kind k : {Kind::kFloor}) DrawOutlines(k);
    DrawWalkable();
    for (Kind k : {Kind::kWall, Kind::kProp, Kind::kDoor, Kind::kTrigger}) DrawOutlines(k);
    DrawMarks();
    DrawTitle();
    cairo_destroy(cr_);
    // A surface that could not be created carries its error status, and this call returns it, so
    // one check covers creation and writing.
    const cairo_status_t status = cairo_surface_write_to_png(surface, options_.out.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
      error = "cannot write " + options_.out.string() + ": " + cairo_status_to_string(status);
      return false;
    }
    return true;
  }

 private:
  // Whether something spanning [lo, hi] in height stands on the chosen storey.
  bool OnStorey(float lo, float hi) const {
    if (!options_.floor) return true;
    // Half a metre in common, so the walls of the storey below, which reach its floor, stay out.
    const float y = *options_.floor;
    // The storey is the band from y - 0.3 to y + 2.6. For y = 3 a wall from 0 to 3 shares only 0.3
    // with it and is left out, while one from 3 to 5.5 shares 2.5 and stays. Anything lower than
    // 0.5 only has to touch the band, which lets points with no height pass.
    return std::min(hi, y + 2.6f) - std::max(lo, y - 0.3f) >= (hi - lo < 0.5f ? 0.0f : 0.5f);
  }

  void Gather() {
    const auto doors = AuthoredDoors(engine_, options_);
    for (GameObject* o : engine_.scene().AllObjects()) {
      if (!o->activeInHierarchy()) {
        // The pursuer sets wait switched off for the start to choose one: each pursuer once.
        if (IsPursuer(*o)) AddMark(*o);
        continue;
      }
      const bool isDoor = HasType(*o, kDoorTypes);
      for (auto& c : o->components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        // A CharacterController passes the cast to Collider as well, so it needs a test of its own
        // to keep moving bodies out of the plan.
        if (!collider || !collider->enabled() || dynamic_cast<CharacterController*>(collider)) continue;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
        collider->AppendWorldTriangles(vertices, indices);
        if (vertices.empty()) continue;
        // The heights start from the first vertex, not from 0, or a shape up at 5 to 6 would seem
        // to reach the ground. Prop is the kind that remains when no test below matches.
        Outline outline{{}, vertices[0].y, vertices[0].y, Kind::kProp, kProp};
        std::vector<Vec2> flat;
        Vec2 lo(vertices[0].x, vertices[0].z), hi = lo;
        for (const Vec3& v : vertices) {
          flat.emplace_back(v.x, v.z);
          outline.minY = std::min(outline.minY, v.y);
          outline.maxY = std::max(outline.maxY, v.y);
          lo = glm::min(lo, flat.back());
          hi = glm::max(hi, flat.back());
        }
        if (outline.maxY < -8) continue;  // parked below the world until the start places it
        outline.hull = Hull(flat);
        const float thickness = outline.maxY - outline.minY;
        // The shorter side of the footprint, measured along the world axes; hi.y and lo.y hold z.
        const float span = std::min(hi.x - lo.x, hi.y - lo.y);
        // Tested before the door case, so a trigger on a door object is drawn as a trigger and
        // adds no door label.
        if (collider->isTrigger) {
          outline.kind = Kind::kTrigger;
          outline.colour = kTrigger;
        } else if (isDoor) {
          outline.kind = Kind::kDoor;
          auto d = doors.find(o->name());
          // Open is asked before locked: a door with both set gets the open colour.
          outline.colour = d == doors.end() ? kDoorShut : d->second.open ? kDoorOpen : d->second.locked ? kDoorLocked : kDoorShut;
          std::string label = o->name();
          if (d != doors.end() && !d->second.key.empty()) label += " (" + d->second.key + ")";
          if (OnStorey(outline.minY, outline.maxY))
            marks_.push_back({Center(outline.hull, outline.minY), label, outline.colour, Mark::kDot});
        } else if (collider->navigation && !collider->attachedRigidbody() && thickness <= 0.35f && span >= 1.0f) {
          // Floors are static navigation shapes, flat and at least 1 m across both ways: a slab of
          // 10 by 8 m and 0.2 thick is one. A block 3 m square and 1 m high fits neither this test
          // nor the wall test and stays a prop.
          outline.kind = Kind::kFloor;
          outline.colour = outline.maxY < kWaterBelow ? kWater : kFloor;
          // Rounded to tenths so that tops at 2.98 and 3.02 become one height, 3.0. Tops from all
          // storeys are collected, and those under water are left out, so the walkable area is not
          // sampled there.
          if (outline.maxY >= kWaterBelow) floorTops_.insert(std::round(outline.maxY * 10) / 10);
        } else if (collider->navigation && !collider->attachedRigidbody() && thickness > 0.35f && span < 0.5f) {
          // Thin and upright: 10 m long, 2.5 high and 0.2 deep is a wall.
          outline.kind = Kind::kWall;
          outline.colour = kWall;
        }
        // The water lies under the ground storey's plan.
        const bool water = outline.kind == Kind::kFloor && outline.maxY < kWaterBelow;
        // Floors are compared by their top alone. With OnStorey, a ceiling slab from 2.4 to 2.6
        // would count as part of the storey at 0 and cover its plan.
        const bool keep = outline.kind == Kind::kFloor
                              ? !options_.floor || std::abs(outline.maxY - *options_.floor) <= 0.4f ||
                                    (water && *options_.floor < 1.0f)
                              : OnStorey(outline.minY, outline.maxY);
        // The outline is moved away here, so the door label above has to read the hull first.
        if (keep) outlines_.push_back(std::move(outline));
      }
      AddMark(*o);
    }
  }

  static Vec3 Center(const std::vector<Vec2>& hull, float y) {
    Vec2 sum(0);
    for (Vec2 p : hull) sum += p;
    // Dividing by at least 1 keeps an empty hull from dividing by zero.
    sum /= std::max<std::size_t>(1, hull.size());
    return {sum.x, y, sum.y};
  }

  static bool IsPursuer(const GameObject& o) {
    // Any one of type, tag or name is enough.
    return HasType(o, kPursuerTypes) || o.tag() == "Bot" || kPursuerNames.count(o.name());
  }

  void AddMark(GameObject& o) {
    const Vec3 p = o.transform().position();
    if (p.y < -8 || !OnStorey(p.y, p.y)) return;  // items parked below the world wait for their spot
    const std::string& name = o.name();
    const GameObject* parent = o.parent();
    // The first match decides, so an object that fits several cases gets one mark. A spot is
    // labelled with its tag, the other marks with the object's name; objects that match nothing
    // get none.
    if (kSpotTags.count(o.tag()))
      marks_.push_back({p, o.tag(), kSpot, Mark::kRing});
    else if (IsPursuer(o)) {
      // insert succeeds only for a new name, so of several pursuers with one name the first is
      // marked. The storey test comes earlier, so one on another storey does not use up the name.
      if (pursuers_.insert(name).second) marks_.push_back({p, name, kPursuer, Mark::kDot});
    } else if (HasType(o, kThingTypes))
      marks_.push_back({p, name, kThing, Mark::kDiamond});
    else if (name == "SpawnPoint")
      marks_.push_back({p, name, kSpawn, Mark::kStar});
    else if (kPatrolMarks.count(name) || (parent && parent->name() == "Landmarks"))
      marks_.push_back({p, name, kLandmark, Mark::kDiamond});
    else if (name.rfind("gm_", 0) == 0)
      marks_.push_back({p, name, kItem, Mark::kDot});
  }

  void Frame() {
    // Starts inside out so that the first point sets both corners; if no point comes, lo.x stays
    // above hi.x, which the test below relies on.
    Vec2 lo(1e9f), hi(-1e9f);
    auto grow = [&](Vec2 p) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    };
    for (auto& o : outlines_)
      for (Vec2 p : o.hull) grow(p);
    for (auto& m : marks_) grow({m.at.x, m.at.z});
    if (lo.x > hi.x) lo = hi = Vec2(0);  // a menu scene: nothing in the world, an empty plan
    // At least 40 m wide and 4 m deep; the extra is added to the east and north.
    hi = glm::max(hi, lo + Vec2(40, 4));  // room for the title
    lo -= Vec2(2);
    hi += Vec2(2);
    lo_ = lo;
    const Vec2 size = hi - lo;
    // Aims at 1800 pixels for the longer side, within 6 to 48 pixels per metre. An empty plan is
    // 44 by 8 m with its margins and gets about 40.9; a plan 400 m wide would get 4.5, is raised
    // to 6 and comes out 2400 pixels wide.
    scale_ = std::clamp(1800.0f / std::max(size.x, size.y), 6.0f, 48.0f);
    width_ = static_cast<int>(std::ceil(size.x * scale_));
    height_ = static_cast<int>(std::ceil(size.y * scale_)) + kTitle;
    hiZ_ = hi.y;
  }

  double Px(float x) const { return (x - lo_.x) * scale_; }
  // Cairo's y grows downwards, so z is counted from the north edge, and the title strip is added.
  // With hiZ_ = 10 and scale_ = 20, z = 8 lands at 2 * 20 + 36 = 76.
  double Py(float z) const { return (hiZ_ - z) * scale_ + kTitle; }
  // Only sets the colour; the painting call that follows uses it.
  void Fill(Rgba c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

  void DrawOutlines(Kind kind) {
    for (const Outline& o : outlines_) {
      if (o.kind != kind || o.hull.empty()) continue;
      cairo_new_path(cr_);
      for (Vec2 p : o.hull) cairo_line_to(cr_, Px(p.x), Py(p.y));
      cairo_close_path(cr_);
      // Triggers are dashed and not filled, so what lies below them stays visible.
      if (kind == Kind::kTrigger) {
        const double dash[] = {6, 4};
        cairo_set_dash(cr_, dash, 2, 0);
        cairo_set_line_width(cr_, 1.5);
        Fill(o.colour);
        cairo_stroke(cr_);
        // Cairo keeps the dash setting, and without this the ring marks would be dashed too.
        cairo_set_dash(cr_, nullptr, 0, 0);
        continue;
      }
      Fill(o.colour);
      if (kind == Kind::kFloor) {
        cairo_fill_preserve(cr_);
        cairo_set_source_rgba(cr_, 0.6, 0.6, 0.6, 1);
        cairo_set_line_width(cr_, 0.5);
        cairo_stroke(cr_);
      } else {
        // The path is kept for a stroke in the same colour: a hull with only two corners has no
        // area to fill and shows only through that line.
        cairo_fill_preserve(cr_);
        cairo_set_line_width(cr_, 1);
        cairo_stroke(cr_);
      }
    }
  }

  // The walkable area: the navmesh sampled on a grid at each floor's height.
  void DrawWalkable() {
    NavigationWorld& nav = engine_.navigation();
    if (!nav.hasMesh()) return;
    std::vector<float> heights;
    if (options_.floor)
      heights.push_back(*options_.floor);
    else
      heights.assign(floorTops_.begin(), floorTops_.end());
    const float cell = 0.25f;
    Fill(kWalkable);
    // Width and height are turned back from pixels into metres, so the grid covers the whole
    // picture below the title.
    for (float x = lo_.x; x < lo_.x + width_ / scale_; x += cell)
      for (float z = hiZ_ - (height_ - kTitle) / scale_; z < hiZ_; z += cell)
        for (float y : heights) {
          Vec3 on;
          // The point found has to lie within this cell, half a cell being 0.125 m. The search
          // radius is 0.45 m, so without this test cells beyond the edge of the mesh would be
          // coloured too.
          if (nav.SamplePosition({x, y + 0.2f, z}, 0.45f, on) && std::abs(on.x - x) < cell / 2 &&
              std::abs(on.z - z) < cell / 2 && std::abs(on.y - y) < 0.45f) {
            // Cairo takes the corner with the smallest x and y, which is the cell's north-west
            // corner.
            cairo_rectangle(cr_, Px(x - cell / 2), Py(z + cell / 2), cell * scale_, cell * scale_);
            // One hit colours the cell; further floors above it would only add the same square
            // again.
            break;
          }
        }
    // Fills all collected squares at once and clears the path for the next layer.
    cairo_fill(cr_);
  }

  void DrawMarks() {
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 11);
    // In pixels, so marks and labels keep their size at every scale.
    const double r = 4.5;
    for (const Mark& m : marks_) {
      const double x = Px(m.at.x), y = Py(m.at.z);
      Fill(m.colour);
      cairo_new_path(cr_);
      switch (m.shape) {
        case Mark::kDot: cairo_arc(cr_, x, y, r, 0, 2 * M_PI); cairo_fill(cr_); break;
        case Mark::kRing:
          cairo_arc(cr_, x, y, r, 0, 2 * M_PI);
          cairo_set_line_width(cr_, 2);
          cairo_stroke(cr_);
          break;
        case Mark::kDiamond:
          cairo_move_to(cr_, x, y - r * 1.4);
          cairo_line_to(cr_, x + r * 1.4, y);
          cairo_line_to(cr_, x, y + r * 1.4);
          cairo_line_to(cr_, x - r * 1.4, y);
          cairo_close_path(cr_);
          cairo_fill(cr_);
          break;
        case Mark::kStar:
          for (int i = 0; i < 10; ++i) {
            // Ten corners alternate between radius 9.9 and 4.5. Starting at -90 degrees points the
            // first tip up, because y grows downwards.
            const double a = i * M_PI / 5 - M_PI / 2, rr = i % 2 ? r : r * 2.2;
            cairo_line_to(cr_, x + rr * std::cos(a), y + rr * std::sin(a));
          }
          cairo_close_path(cr_);
          cairo_fill(cr_);
          break;
      }
      // A pale backing keeps the label readable over walls; the label takes the first place
      // round its mark that no earlier label covers.
      cairo_text_extents_t ext;
      cairo_text_extents(cr_, m.label.c_str(), &ext);
      // The 2 extra pixels give the text one pixel of backing on each side.
      const double w = ext.x_advance + 2, h = 14;
      // Offsets from the mark to the label box's top left corner, in order of preference: right,
      // left, above, below, then the four diagonal places. Two marks on one spot get their labels
      // right and left of it.
      const std::array<std::array<double, 2>, 8> places = {{{r + 2, -h + 3}, {-r - 2 - w, -h + 3}, {-w / 2, -r - h - 1},
                                                             {-w / 2, r + 1}, {r + 2, -2 * h + 3}, {r + 2, 3},
                                                             {-r - 2 - w, -2 * h + 3}, {-r - 2 - w, 3}}};
      std::array<double, 4> box{};
      for (std::size_t i = 0; i < places.size(); ++i) {
        box = {x + places[i][0], y + places[i][1], x + places[i][0] + w, y + places[i][1] + h};
        // The tests are strict, so boxes that only share an edge do not count as overlapping.
        const bool free = std::none_of(labels_.begin(), labels_.end(), [&](const std::array<double, 4>& b) {
          return box[0] < b[2] && b[0] < box[2] && box[1] < b[3] && b[1] < box[3];
        });
        if (free) break;
        // With all eight places taken, the label goes back to the first one and overlaps.
        if (i + 1 == places.size()) box = {x + places[0][0], y + places[0][1], x + places[0][0] + w, y + places[0][1] + h};
      }
      labels_.push_back(box);
      cairo_set_source_rgba(cr_, 1, 1, 1, 0.7);
      cairo_rectangle(cr_, box[0], box[1], w, h);
      cairo_fill(cr_);
      Fill(kText);
      cairo_move_to(cr_, box[0] + 1, box[3] - 3);
      cairo_show_text(cr_, m.label.c_str());
    }
  }

  void DrawTitle() {
    std::string title = "\"" + engine_.activeSceneName() + "\" seen from above, north up";
    if (options_.floor) {
      char storey[48];
      std::snprintf(storey, sizeof storey, ", storey at y = %.1f m", *options_.floor);
      title += storey;
    }
    char grid[64];
    // The map's scale in words: at 40.9 pixels per metre it reads 409 px.
    std::snprintf(grid, sizeof grid, "; blue: walkable navmesh; 10 m = %.0f px", 10 * scale_);
    title += grid;
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, 16);
    Fill(kText);
    cairo_move_to(cr_, 10, 24);
    cairo_show_text(cr_, title.c_str());
  }

  // Pixels kept above the plan for the title. Frame adds them to the height and Py shifts by them,
  // so both have to use this value.
  static constexpr int kTitle = 36;
  Engine& engine_;
  // A reference, as is the engine, so both have to outlive the Plan.
  const MapOptions& options_;
  std::vector<Outline> outlines_;
  std::vector<Mark> marks_;
  // Kept sorted, so DrawWalkable tries the lowest floor first.
  std::set<float> floorTops_;
  std::set<std::string> pursuers_;
  std::vector<std::array<double, 4>> labels_;  // placed so far: x0, y0, x1, y1
  Vec2 lo_{0};
  float hiZ_ = 0, scale_ = 1;
  int width_ = 1, height_ = 1;
  // Usable only between cairo_create and cairo_destroy in Draw; every drawing method relies on it.
  cairo_t* cr_ = nullptr;
};

bool DrawPlan(Engine& engine, const MapOptions& options, std::string& error) {
  // A fresh Plan per call starts with empty lists.
  return Plan(engine, options).Draw(error);
}

// The initialiser runs as the program loads and hands DrawPlan to the map command; the constant's
// value itself is not read.
[[maybe_unused]] const bool kInstalled = [] {
  InstallMapDrawer(&DrawPlan);
  return true;
}();

}  // namespace
}  // namespace cw
