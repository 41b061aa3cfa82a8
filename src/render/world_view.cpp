#include "render/world_view.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/media.h"
#include "platform/ui.h"

namespace cw {

namespace {
constexpr float kNear = 0.05f;
constexpr float kFar = 500.0f;
// A TextMesh line with characterSize 1 stands this tall in the world.
constexpr float kTextLineHeight = 0.25f;

// The lossy scale the physics shapes use: local scales multiplied up the parent chain.
Vec3 WorldScale(const GameObject& object) {
  Vec3 s{1};
  for (const GameObject* o = &object; o; o = o->parent()) s *= o->transform().localScale();
  return glm::abs(s);
}

glm::mat4 Placement(const GameObject& o) {
  return glm::translate(glm::mat4(1), o.transform().position()) * glm::mat4_cast(o.transform().rotation());
}

bool InsideUnitCube(const glm::mat4& model, Vec3 p) {
  const Vec3 local = Vec3(glm::inverse(model) * glm::vec4(p, 1));
  return std::abs(local.x) <= 0.5f && std::abs(local.y) <= 0.5f && std::abs(local.z) <= 0.5f;
}

float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

class Collector {
 public:
  Collector(WorldView& view, const WorldOptions& options) : view_(view), options_(options) {}

  void Object(const GameObject& o) {
    const auto* renderer = o.GetComponent<MeshRenderer>();
    if (renderer && !renderer->enabled()) return;
    part_ = 0;
    const auto* light = o.GetComponent<Light>();
    emissive_ = light && light->enabled() && !light->directional() ? &light->color : nullptr;
    bool any = false;
    for (const auto& c : o.components()) {
      const auto* collider = dynamic_cast<const Collider*>(c.get());
      if (!collider || !collider->enabled()) continue;
      any = true;
      if (collider->isTrigger && !options_.triggers) continue;
      const bool building = collider->navigation && !collider->attachedRigidbody();
      Color color = renderer ? renderer->color : NameColor(o.name(), building);
      if (collider->isTrigger) color.a = 0.25f;
      AddCollider(o, *collider, color);
    }
    if (renderer && !any) {
      const glm::mat4 model = Placement(o) * glm::scale(glm::mat4(1), WorldScale(o));
      Add(ShapeKind::kBox, model, renderer->color, o, !emissive_);
    }
  }

 private:
  void AddCollider(const GameObject& o, const Collider& c, Color color) {
    const Vec3 scale = WorldScale(o);
    const glm::mat4 place = Placement(o);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
      const glm::mat4 model = place * glm::translate(glm::mat4(1), c.center * scale) *
                              glm::scale(glm::mat4(1), glm::max(glm::abs(box->size) * scale, Vec3(1e-4f)));
      if (InsideUnitCube(model, view_.eye)) return;
      Add(ShapeKind::kBox, model, color, o, true);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
      const float r = std::abs(sphere->radius) * std::max({scale.x, scale.y, scale.z});
      const Vec3 centre = Vec3(place * glm::vec4(c.center * scale, 1));
      if (glm::length(view_.eye - centre) <= r) return;
      Add(ShapeKind::kSphere, glm::translate(glm::mat4(1), centre) * glm::scale(glm::mat4(1), Vec3(r)), color, o, false);
    } else if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) {
      Capsule(o, glm::translate(glm::mat4(1), cc->worldCenter()), cc->worldRadius(), cc->worldHeight(), color);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
      const float r = std::abs(capsule->radius) * std::max(scale.x, scale.z);
      const float h = std::max(std::abs(capsule->height) * scale.y, 2 * r);
      Capsule(o, place * glm::translate(glm::mat4(1), c.center * scale), r, h, color);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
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

  // Along the frame's Y axis: a cylinder and two half-covered spheres.
  void Capsule(const GameObject& o, const glm::mat4& frame, float r, float h, Color color) {
    const float half = std::max(0.0f, h / 2 - r);
    const Vec3 a = Vec3(frame * glm::vec4(0, -half, 0, 1)), b = Vec3(frame * glm::vec4(0, half, 0, 1));
    if (SegmentDistance(view_.eye, a, b) <= r) return;  // the body we look out of
    if (half > 0) Add(ShapeKind::kCylinder, frame * glm::scale(glm::mat4(1), Vec3(r, 2 * half, r)), color, o, false);
    for (const Vec3& end : {a, b})
      Add(ShapeKind::kSphere, glm::translate(glm::mat4(1), end) * glm::scale(glm::mat4(1), Vec3(r)), color, o, false);
  }

  void Add(ShapeKind kind, const glm::mat4& model, Color color, const GameObject& o, bool outlined) {
    WorldShape s;
    s.kind = kind;
    s.model = model;
    s.color = color;
    s.outlined = outlined;
    s.object = &o;
    s.part = part_++;
    if (emissive_) {
      s.emissive = true;
      s.color = {emissive_->r, emissive_->g, emissive_->b, color.a};
    }
    view_.shapes.push_back(s);
  }

  WorldView& view_;
  const WorldOptions& options_;
  int part_ = 0;
  const Color* emissive_ = nullptr;
};

void AddLabel(Engine& engine, WorldView& view, const GameObject& o, const TextMesh& text, Vec2 viewport,
              const GameObject* cameraObject) {
  const Vec3 p = o.transform().position();
  const glm::vec4 clip = view.projection * view.view * glm::vec4(p, 1);
  if (clip.w <= kNear) return;  // behind the eye
  const Vec3 ndc = Vec3(clip) / clip.w;
  if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) return;
  // Hidden behind a wall: the first thing the sight line hits is nearer than the text.
  const Vec3 to = p - view.eye;
  const float distance = glm::length(to);
  RaycastHit hit;
  if (distance > 0.1f && engine.physics().Raycast(view.eye, to / distance, distance - 0.05f, hit, kAllLayers, cameraObject))
    return;
  const float focal = viewport.y * 0.5f * view.projection[1][1];
  WorldLabel label;
  label.text = text.text;
  label.color = text.color;
  label.screen = {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y};
  label.pixels = kTextLineHeight * std::max(0.0f, text.characterSize) * focal / clip.w;
  view.labels.push_back(std::move(label));
}
}  // namespace

Color NameColor(std::string_view name, bool building) {
  std::uint32_t h = 2166136261u;  // FNV-1a: the same name gives the same colour in every run
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  const float u = static_cast<float>(h & 0xffff) / 65535.0f;
  const float v = static_cast<float>((h >> 16) & 0xff) / 255.0f;
  if (building) {
    const float grey = 0.62f + 0.22f * u;
    return {grey, grey * (0.96f + 0.03f * v), grey * (0.88f + 0.06f * v), 1};
  }
  // Hue wheel at full saturation, kept bright: items and doors stand out from the walls.
  const float hue = u * 6.0f;
  const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
  Vec3 rgb = hue < 1 ? Vec3(1, x, 0) : hue < 2 ? Vec3(x, 1, 0) : hue < 3 ? Vec3(0, 1, x)
           : hue < 4 ? Vec3(0, x, 1) : hue < 5 ? Vec3(x, 0, 1) : Vec3(1, 0, x);
  rgb = 0.25f + 0.75f * rgb;
  return {rgb.x, rgb.y, rgb.z, 1};
}

WorldView CollectWorld(Engine& engine, Vec2 viewport, const WorldOptions& options) {
  WorldView view;
  Camera* camera = engine.hasScene() ? Camera::Showing(engine) : nullptr;
  if (!camera || viewport.x <= 0 || viewport.y <= 0) return view;
  const Transform& eye = camera->transform();
  view.hasCamera = true;
  view.scene = engine.sceneLoads();
  view.eye = eye.position();
  const glm::mat4 cameraToWorld = Placement(camera->gameObject());
  // The world's +Z is forward; OpenGL's eye space looks down -Z.
  view.view = glm::scale(glm::mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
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
      const float k = std::isfinite(light->intensity) ? std::max(0.0f, light->intensity) : 0.0f;
      l.color = Vec3(light->color.r, light->color.g, light->color.b) * k;
      l.range = std::isfinite(light->range) ? std::max(0.0f, light->range) : 0.0f;
      view.lights.push_back(l);
    }
    if (const auto* text = o->GetComponent<TextMesh>(); text && text->enabled() && !text->text.empty())
      AddLabel(engine, view, *o, *text, viewport, &camera->gameObject());
  }
  return view;
}

}  // namespace cw
