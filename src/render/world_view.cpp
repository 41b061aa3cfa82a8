/*
 * Builds a picture of the scene as the camera sees it: shapes, lights, items and text labels, with
 * the matrices to draw them. CollectWorld sets up the eye and matrices first, because the
 * Collector leaves out shapes the eye is inside and the labels are projected through them. Each
 * active object then passes through the Collector, which draws its look if it is a figure or item
 * and otherwise its colliders. Item names come last, from the items gathered on the way, and are
 * dropped when something blocks the sight line.
 */
#include "render/world_view.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <glm/gtc/quaternion.hpp>

#include <glm/gtc/matrix_transform.hpp>

#include "common/rig.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "render/thing_looks.h"
#include "state/varibles_global_text.h"

namespace cw {

namespace {
constexpr float kNear = 0.05f;
constexpr float kFar = 500.0f;
// A TextMesh line with characterSize 1 stands this tall in the world.
constexpr float kTextLineHeight = 0.25f;

// The lossy scale the physics shapes use: local scales multiplied up the parent chain.
Vec3 WorldScale(const GameObject& object) {
  // Component by component, a local scale (1, 2, 1) under a parent of (2, 2, 2) gives (2, 4, 2).
  // Rotations between the levels are not considered, and the sign is dropped, so mirrored objects
  // are drawn unmirrored.
  Vec3 s{1};
  for (const GameObject* o = &object; o; o = o->parent()) s *= o->transform().localScale();
  return glm::abs(s);
}

// Leaves the scale out on purpose: callers multiply offsets and sizes by WorldScale themselves
// where they want it.
glm::mat4 Placement(const GameObject& o) {
  return glm::translate(glm::mat4(1), o.transform().position()) * glm::mat4_cast(o.transform().rotation());
}

// The model must be invertible, so none of its sizes may be zero.
bool InsideUnitCube(const glm::mat4& model, Vec3 p) {
  const Vec3 local = Vec3(glm::inverse(model) * glm::vec4(p, 1));
  return std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f;
}

float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of no length, such as a capsule no taller than its width, is measured as a point
  // instead of dividing by zero.
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Turns one object at a time into shapes and items of the view it is given. The view's eye must be
// set before the first call to Object. part_ and emissive_ belong to the object in hand and are
// reset at its start.
class Collector {
 public:
  Collector(WorldView& view, const WorldOptions& options) : view_(view), options_(options) {}

  void Object(const GameObject& o) {
    const auto* renderer = o.GetComponent<MeshRenderer>();
    // A switched-off renderer also keeps the object out of the item list, so it gets no name.
    // CollectWorld still gathers its light and text.
    if (renderer && !renderer->enabled()) return;
    // Numbers restart with each object, so object and part together tell shapes apart.
    part_ = 0;
    const auto* light = o.GetComponent<Light>();
    emissive_ = light && light->enabled() && !light->directional() ? &light->color : nullptr;
    const ThingLook* look = FindThingLook(o);
    // A figure or an item is its look; its colliders are for the physics (triggers on request).
    const bool drawn = look && !look->parts.empty() && (look->role == ThingLook::Role::kFigure || look->role == ThingLook::Role::kItem);
    if (drawn) {
      if (look->role == ThingLook::Role::kFigure) Figure(o, *look);
      else Item(o, *look);
    } else if (look && look->role == ThingLook::Role::kItem) {
      // An item without parts of its own is drawn by its colliders below, but is still listed so
      // that its name can be shown.
      view_.items.push_back({&o, look->type, o.transform().position()});
    }
    bool any = false;
    for (const auto& c : o.components()) {
      const auto* collider = dynamic_cast<const Collider*>(c.get());
      if (!collider || !collider->enabled()) continue;
      // Set before the trigger test, so an object whose one collider is an undrawn trigger does
      // not get the plain box below either.
      any = true;
      if (collider->isTrigger && !options_.triggers) continue;
      if (drawn && !collider->isTrigger) continue;
      // The building colour is for fixed level geometry: a collider used for navigation with no
      // rigidbody attached. A renderer's own colour takes precedence over it.
      const bool building = collider->navigation && !collider->attachedRigidbody();
      Color color = renderer ? renderer->color : NameColor(o.name(), building);
      if (collider->isTrigger) color.a = 0.25f;
      AddCollider(o, *collider, color, look);
    }
    if (drawn) return;
    if (renderer && !any) {
      const glm::mat4 model = Placement(o) * glm::scale(glm::mat4(1), WorldScale(o));
      Add(ShapeKind::kBox, model, renderer->color, o, !emissive_);
    }
  }

 private:
  void AddCollider(const GameObject& o, const Collider& c, Color color, const ThingLook* look) {
    const Vec3 scale = WorldScale(o);
    const glm::mat4 place = Placement(o);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      // The minimum keeps a flat box invertible for InsideUnitCube, which could not give a usable
      // answer for a size of 0.
      const Vec3 size = glm::max(glm::abs(box->size) * scale, Vec3(1e-4f));
      const glm::mat4 model = place * glm::translate(glm::mat4(1), c.center * scale) * glm::scale(glm::mat4(1), size);
      if (InsideUnitCube(model, view_.eye)) return;
      Add(ShapeKind::kBox, model, color, o, true);
      if (look && look->role == ThingLook::Role::kDoor) DoorMarks(o, place, c.center * scale, size, color);
      if (look && look->role == ThingLook::Role::kBreakable && !c.isTrigger) Crack(o, place * glm::translate(glm::mat4(1), c.center * scale), size);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 3, 1) gives 1.5.
      const float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
      const Vec3 centre = Vec3(place * glm::vec4(c.center * scale, 1));
      if (glm::length(view_.eye - centre) <= r) return;
      Add(ShapeKind::kSphere, glm::translate(glm::mat4(1), centre) * glm::scale(glm::mat4(1), Vec3(r)), color, o, false);
    } else if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) {
      Capsule(o, glm::translate(glm::mat4(1), cc->worldCenter()), cc->worldRadius(), cc->worldHeight(), color);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float r = std::abs(capsule->radius) * std::max(scale.x, scale.z);
      // A capsule cannot be shorter than its two caps, so the height is at least twice the radius.
      const float h = std::max(std::abs(capsule->height) * scale.y, 2 * r);
      Capsule(o, place * glm::translate(glm::mat4(1), c.center * scale), r, h, color);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
      // Built by hand because Add takes no mesh. It therefore misses the lamp colour Add applies,
      // but must still take its number from part_.
      WorldShape s;
      s.kind = ShapeKind::kMesh;
      s.model = place * glm::scale(glm::mat4(1), scale);
      s.color = color;
      s.mesh = mesh;
      s.object = &o;
      s.part = part_++;
      view_.shapes.push_back(s);
    }
  }

  void Parts(const GameObject& o, const glm::mat4& frame, std::span<const LookPart> parts) {
    for (const LookPart& p : parts) {
      // Read from right to left: the part is sized, turned by its angles in degrees, moved to its
      // place and then put into the frame. Another order would skew it or swing it round the wrong
      // point.
      const glm::mat4 model = frame * glm::translate(glm::mat4(1), p.at) *
                              glm::mat4_cast(glm::quat(glm::radians(p.turn))) * glm::scale(glm::mat4(1), p.size);
      Add(p.kind, model, p.color, o, false, p.glow);
    }
  }

  // Placed by the object's transform, from its feet. Not drawn around an eye inside it.
  void Figure(const GameObject& o, const ThingLook& look) {
    const Vec3 scale = WorldScale(o);
    // The eye is brought into the look's own units, so the cylinder tested below grows with the
    // figure: at scale 2 its radius of 0.35 covers 0.7 in the world. The minimum avoids dividing
    // by a zero scale.
    const Vec3 local = Vec3(glm::inverse(Placement(o)) * glm::vec4(view_.eye, 1)) / glm::max(scale, Vec3(1e-4f));
    if (local.x * local.x + local.z * local.z < 0.35f * 0.35f && local.y > -0.1f && local.y < 1.9f) return;
    Parts(o, Placement(o) * glm::scale(glm::mat4(1), scale), look.parts);
  }

  // Laid on the bottom of its collider's box (the tap's target), or on its origin without one.
  void Item(const GameObject& o, const ThingLook& look) {
    Vec3 base{0};
    const Vec3 scale = WorldScale(o);
    if (const auto* box = o.GetComponent<BoxCollider>())
      base = box->center * scale - Vec3(0, std::abs(box->size.y * scale.y) * 0.5f, 0);
    const glm::mat4 frame = Placement(o) * glm::translate(glm::mat4(1), base);
    // The frame carries no scale, so an item's parts keep the size they have in the table however
    // its object is scaled.
    Parts(o, frame, look.parts);
    // The anchor sits 0.3 above the base; the name is placed there and its sight line is tested
    // against that point.
    view_.items.push_back({&o, look.type, Vec3(frame * glm::vec4(0, 0.3f, 0, 1))});
  }

  // The box's own axes, widest first, the thinnest last: a door leaf or a wall's face is a and b.
  struct Faces {
    int a = 0, b = 1, t = 2;
  };
  static Faces FacesOf(Vec3 size) {
    Faces f;
    // For a door of size (0.1, 2, 1), x is thinnest, so t = 0, b = 1 and a = 3 - 0 - 1 = 2. The
    // three indices add up to 3, which leaves the last one for a.
    f.t = size.x < size.y ? (size.x < size.z ? 0 : 2) : (size.y < size.z ? 1 : 2);
    f.b = f.t == 1 ? 2 : 1;  // upright unless it lies flat
    f.a = 3 - f.t - f.b;
    return f;
  }
  static glm::mat4 Basis(const glm::mat4& frame, Faces f) {
    glm::mat4 m(0);
    m[0][f.a] = 1;
    m[1][f.b] = 1;
    m[2][f.t] = 1;
    m[3][3] = 1;
    return frame * m;  // local x along a, y along b, z along t
  }

  // A darker frame round the leaf and a brass handle on both faces, on the side away from the
  // hinge (the object's origin).
  void DoorMarks(const GameObject& o, const glm::mat4& place, Vec3 centre, Vec3 size, Color color) {
    const Faces f = FacesOf(size);
    const glm::mat4 frame = Basis(place * glm::translate(glm::mat4(1), centre), f);
    const float da = size[f.a], db = size[f.b], dt = size[f.t];
    // A leaf 0.9 wide gets a rim of 0.08 and one 0.3 wide gets 0.06. The rim is 0.03 thicker than
    // the leaf, so it stands out 0.015 on each face and does not share a plane with it.
    const float w = std::min(0.08f, 0.2f * std::min(da, db)), proud = dt + 0.03f;
    const Color edge{color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, color.a};
    // Side bars run the full height, and the other two are shorter by two rim widths so they meet
    // without overlapping: on a leaf 0.9 wide they are 0.74 long.
    const LookPart rim[] = {
        {ShapeKind::kBox, {(da - w) / 2, 0, 0}, {w, db, proud}, {0, 0, 0}, edge},
        {ShapeKind::kBox, {-(da - w) / 2, 0, 0}, {w, db, proud}, {0, 0, 0}, edge},
        {ShapeKind::kBox, {0, (db - w) / 2, 0}, {da - 2 * w, w, proud}, {0, 0, 0}, edge},
        {ShapeKind::kBox, {0, -(db - w) / 2, 0}, {da - 2 * w, w, proud}, {0, 0, 0}, edge},
    };
    Parts(o, frame, rim);
    const float ca = centre[f.a], cb = centre[f.b];
    Vec2 at{0, 0};
    // The collider's centre points away from the hinge. With ca 0.45 and da 0.9 the handle goes to
    // x = 0.45 - 0.15 = 0.3. A centre displaced along b alone means a hinge at the top or bottom
    // edge, so the handle moves along b instead.
    if (std::abs(ca) > 0.05f || std::abs(cb) <= 0.05f) {
      at.x = (ca < 0 ? -1.0f : 1.0f) * std::max(0.0f, da / 2 - 0.15f);
      if (f.b == 1 && db > 1.4f) at.y = 1.0f - db / 2;  // at hand height
    } else {
      at.y = (cb < 0 ? -1.0f : 1.0f) * std::max(0.0f, db / 2 - 0.15f);
    }
    const Color brass{0.86f, 0.68f, 0.26f, 1};
    const LookPart handle[] = {
        {ShapeKind::kSphere, {at.x, at.y, dt / 2 + 0.04f}, {0.045f, 0.045f, 0.045f}, {0, 0, 0}, brass},
        {ShapeKind::kSphere, {at.x, at.y, -dt / 2 - 0.04f}, {0.045f, 0.045f, 0.045f}, {0, 0, 0}, brass},
    };
    Parts(o, frame, handle);
  }

  // A dark zig-zag crack with a branch across both broad faces.
  void Crack(const GameObject& o, const glm::mat4& centreFrame, Vec3 size) {
    const Faces f = FacesOf(size);
    const glm::mat4 frame = Basis(centreFrame, f);
    const float da = size[f.a], db = size[f.b], dt = size[f.t];
    // Points are fractions of the face measured from its centre: on a face 1 by 2, the first lies
    // at (-0.36, 0.88). The branch starts at the fourth point of the path, and moving one means
    // moving the other.
    static constexpr Vec2 kPath[] = {{-0.36f, 0.44f}, {-0.12f, 0.16f}, {0.10f, 0.22f}, {0.02f, -0.12f}, {0.30f, -0.42f}};
    static constexpr Vec2 kBranch[] = {{0.02f, -0.12f}, {-0.22f, -0.30f}};
    const Color dark{0.05f, 0.04f, 0.035f, 1};
    const float thick = std::clamp(0.025f * std::max(da, db), 0.02f, 0.05f);
    std::vector<LookPart> lines;
    auto segment = [&](Vec2 p, Vec2 q, float side) {
      const Vec2 a{p.x * da, p.y * db}, b{q.x * da, q.y * db};
      const Vec2 mid = (a + b) * 0.5f, d = b - a;
      // The extra `thick` extends each stroke by half its thickness at both ends, closing the
      // joints. Centred 0.004 off the face and 0.006 deep, a stroke spans 0.001 to 0.007 above it
      // and does not sink in.
      lines.push_back({ShapeKind::kBox, {mid.x, mid.y, side * (dt / 2 + 0.004f)}, {glm::length(d) + thick, thick, 0.006f},
                       {0, 0, glm::degrees(std::atan2(d.y, d.x))}, dark});
    };
    for (float side : {1.0f, -1.0f}) {
      for (std::size_t i = 0; i + 1 < std::size(kPath); ++i) segment(kPath[i], kPath[i + 1], side);
      segment(kBranch[0], kBranch[1], side);
    }
    Parts(o, frame, lines);
  }

  // Along the frame's Y axis: a cylinder and two half-covered spheres.
  void Capsule(const GameObject& o, const glm::mat4& frame, float r, float h, Color color) {
    // With r 0.5 and h 2, half is 0.5: a cylinder 1 tall, plus a cap of 0.5 at each end, makes 2.
    // When half is 0 the cylinder is skipped and both spheres coincide.
    const float half = std::max(0.0f, h / 2 - r);
    const Vec3 a = Vec3(frame * glm::vec4(0, -half, 0, 1)), b = Vec3(frame * glm::vec4(0, half, 0, 1));
    if (SegmentDistance(view_.eye, a, b) <= r) return;  // the body we look out of
    if (half > 0) Add(ShapeKind::kCylinder, frame * glm::scale(glm::mat4(1), Vec3(r, 2 * half, r)), color, o, false);
    for (const Vec3& end : {a, b})
      Add(ShapeKind::kSphere, glm::translate(glm::mat4(1), end) * glm::scale(glm::mat4(1), Vec3(r)), color, o, false);
  }

  void Add(ShapeKind kind, const glm::mat4& model, Color color, const GameObject& o, bool outlined, bool glow = false) {
    WorldShape s;
    s.kind = kind;
    s.model = model;
    s.color = color;
    s.outlined = outlined;
    s.object = &o;
    s.part = part_++;
    s.emissive = glow;
    // Everything added for an object with a lit lamp glows in the lamp's colour and keeps just its
    // own alpha, so a see-through shape stays see-through.
    if (emissive_) {
      s.emissive = true;
      s.color = {emissive_->r, emissive_->g, emissive_->b, color.a};
    }
    view_.shapes.push_back(s);
  }

  WorldView& view_;
  const WorldOptions& options_;
  int part_ = 0;
  // Points into the current object's Light, or is null when it has no enabled, non-directional
  // one.
  const Color* emissive_ = nullptr;
};

void AddLabel(Engine& engine, WorldView& view, const GameObject& o, const TextMesh& text, Vec2 viewport,
              const GameObject* cameraObject) {
  const Vec3 p = o.transform().position();
  const glm::vec4 clip = view.projection * view.view * glm::vec4(p, 1);
  // With this projection, w is the depth in front of the eye. Testing it before the division keeps
  // out zero and the mirrored points behind the camera.
  if (clip.w <= kNear) return;  // behind the eye
  const Vec3 ndc = Vec3(clip) / clip.w;
  // The range reaches past 1 so that a text whose centre is just outside the view can still show
  // the part that reaches in.
  if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) return;
  // Hidden behind a wall: the first thing the sight line hits is nearer than the text.
  const Vec3 to = p - view.eye;
  const float distance = glm::length(to);
  RaycastHit hit;
  // The ray stops 0.05 short, so the surface a text is mounted on does not hide it. Very near
  // texts skip the test, which also avoids dividing by a zero distance.
  if (distance > 0.1f && engine.physics().Raycast(view.eye, to / distance, distance - 0.05f, hit, kAllLayers, cameraObject))
    return;
  // Pixels per world unit at depth 1. At a 60 degree view and 1080 pixels this is about 935, so a
  // line of 0.25 at depth 5 stands about 47 pixels tall.
  const float focal = viewport.y * 0.5f * view.projection[1][1];
  WorldLabel label;
  label.text = text.text;
  label.color = text.color;
  label.screen = {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y};
  label.pixels = kTextLineHeight * std::max(0.0f, text.characterSize) * focal / clip.w;
  view.labels.push_back(std::move(label));
}
// The name of an item within the player's reach, on a plate, a fixed size on screen; hidden behind
// anything but the item itself.
void AddItemName(Engine& engine, WorldView& view, const WorldItem& item, Vec2 viewport, const GameObject* cameraObject) {
  const std::string& name = VariblesGlobalText::ItemName(item.type);
  if (name.empty()) return;
  const glm::vec4 clip = view.projection * view.view * glm::vec4(item.anchor, 1);
  if (clip.w <= kNear) return;
  const Vec3 ndc = Vec3(clip) / clip.w;
  if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) return;
  const Vec3 to = item.anchor - view.eye;
  const float distance = glm::length(to);
  RaycastHit hit;
  // Here the ray may hit the item's own collider, since the anchor can lie inside it; anything
  // else in between hides the name.
  if (distance > 0.1f && engine.physics().Raycast(view.eye, to / distance, distance - 0.05f, hit, kAllLayers, cameraObject) &&
      hit.gameObject != item.object)
    return;
  WorldLabel label;
  label.text = name;
  label.color = {1, 0.95f, 0.78f, 1};
  label.screen = {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y};
  label.pixels = std::clamp(viewport.y * 0.034f, 14.0f, 40.0f);
  label.backed = true;
  label.object = item.object;
  view.labels.push_back(std::move(label));
}
}  // namespace

Color NameColor(std::string_view name, bool building) {
  std::uint32_t h = 2166136261u;  // FNV-1a: the same name gives the same colour in every run
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  const float u = static_cast<float>(h & 0xffff) / 65535.0f;
  const float v = static_cast<float>((h >> 16) & 0xff) / 255.0f;
  if (building) {
    // Greys run from 0.62 to 0.84, with green and blue held slightly below red for a warm tone.
    const float grey = 0.62f + 0.22f * u;
    return {grey, grey * (0.96f + 0.03f * v), grey * (0.88f + 0.06f * v), 1};
  }
  // Hue wheel at full saturation, kept bright: items and doors stand out from the walls.
  const float hue = u * 6.0f;
  const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
  Vec3 rgb = hue < 1 ? Vec3(1, x, 0) : hue < 2 ? Vec3(x, 1, 0) : hue < 3 ? Vec3(0, 1, x)
           : hue < 4 ? Vec3(0, x, 1) : hue < 5 ? Vec3(x, 0, 1) : Vec3(1, 0, x);
  // Lifts each channel to at least 0.25. For u = 0.25 the hue is 1.5 and x is 0.5, so (0.5, 1, 0)
  // becomes (0.625, 1, 0.25).
  rgb = 0.25f + 0.75f * rgb;
  return {rgb.x, rgb.y, rgb.z, 1};
}

WorldView CollectWorld(Engine& engine, Vec2 viewport, const WorldOptions& options) {
  WorldView view;
  Camera* camera = engine.hasScene() ? Camera::Showing(engine) : nullptr;
  // Without a camera or a viewport the view goes back in its default state, before the aspect
  // ratio could divide by zero.
  if (!camera || viewport.x <= 0 || viewport.y <= 0) return view;
  const Transform& eye = camera->transform();
  view.hasCamera = true;
  view.scene = engine.sceneLoads();
  view.eye = eye.position();
  // Placement ignores scale, so a scaled camera object does not stretch the picture.
  const glm::mat4 cameraToWorld = Placement(camera->gameObject());
  // The world's +Z is forward; OpenGL's eye space looks down -Z.
  view.view = glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
  // The projection breaks down at 0 and 180 degrees, so the angle is kept inside them.
  const float fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
  view.projection = glm::perspective(glm::radians(fov), viewport.x / viewport.y, kNear, kFar);

  Collector collector(view, options);
  for (GameObject* o : engine.scene().AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    collector.Object(*o);
    if (const auto* light = o->GetComponent<Light>(); light && light->enabled()) {
      WorldLight l;
      l.directional = light->directional();
      l.position = o->transform().position();
      l.direction = Normalized(o->transform().forward());
      // An infinite or NaN intensity counts as 0, as does a negative one; a single such value
      // would spoil the lighting sums. Range gets the same treatment.
      const float k = std::isfinite(light->intensity) ? std::max(0.0f, light->intensity) : 0.0f;
      l.color = Vec3(light->color.r, light->color.g, light->color.b) * k;
      l.range = std::isfinite(light->range) ? std::max(0.0f, light->range) : 0.0f;
      view.lights.push_back(l);
    }
    if (const auto* text = o->GetComponent<TextMesh>(); text && text->enabled() && !text->text.empty())
      AddLabel(engine, view, *o, *text, viewport, &camera->gameObject());
  }
  // Names are added after all the world texts, so PaintLabels, which draws in list order, puts
  // their plates on top. Without a player object no names are shown.
  if (const GameObject* player = engine.Find(rig::Player); player && !view.items.empty())
    for (const WorldItem& item : view.items)
      if (WithinReach(player, item.object->transform(), kItemNameReach))
        AddItemName(engine, view, item, viewport, &camera->gameObject());
  return view;
}

}  // namespace cw
