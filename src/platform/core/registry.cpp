/*
 * Looks up component types by name or C++ class, creates components from them, and converts fields
 * between JSON and typed values. A setter built by TypeBuilder calls a codec's Read, which throws
 * FieldError when the JSON does not fit. Object references finish later, in a step handed to the
 * BuildContext that must run once the named objects exist. Write goes the other way, into a
 * ValueSink.
 */
#include "platform/core/registry.h"


#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/game_object.h"

namespace cw {

const ComponentType* Registry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* Registry::Find(std::type_index cpp) const {
  // These pointers lead into types_, whose map nodes stay put as further types are added.
  auto it = byCpp_.find(cpp);
  return it == byCpp_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::Create(const ComponentType& type) const {
  auto c = type.create();
  // Only the address is stored, so the type must outlive the component.
  c->type_ = &type;
  return c;
}

std::vector<std::string> Registry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, type] : types_) out.push_back(name);
  return out;
}

// --- Field codecs ------------------------------------------------------------------------------

BuildContext& PlainValueContext() {
  struct NoReferences : BuildContext {
    GameObject* Resolve(const std::string&) override { return nullptr; }
    // An ObjectRef given a name ends here; given null, its codec returns before deferring, so null
    // passes.
    void Defer(std::function<void()>) override { throw FieldError("an object reference is not allowed here"); }
  };
  static NoReferences context;
  return context;
}

namespace {
float ReadFloat(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + std::string(j.type_name()));
  double d = j.get<double>();
  // Checked as a double before the cast, since converting 1e39 to float is undefined; a tiny value
  // such as 1e-50 passes and becomes 0.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    throw FieldError("number out of range for a 32-bit float");
  return static_cast<float>(d);
}

template <int N>
glm::vec<N, float> ReadVector(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != N) throw FieldError("expected an array of " + std::to_string(N) + " numbers");
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = ReadFloat(j[static_cast<std::size_t>(i)]);
  return v;
}
}  // namespace

void FieldCodec<bool>::Read(const nlohmann::json& j, bool& out, BuildContext&) {
  if (!j.is_boolean()) throw FieldError("expected true or false, got " + std::string(j.type_name()));
  out = j.get<bool>();
}

// A number written 2.0 parses as floating point and is refused, although its value is whole.
void FieldCodec<int>::Read(const nlohmann::json& j, int& out, BuildContext&) {
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw FieldError("integer out of range for 32 bits");
    out = static_cast<int>(v);
    return;
  }
  if (j.is_number_unsigned()) throw FieldError("integer out of range for 32 bits");
  throw FieldError("expected an integer, got " + std::string(j.type_name()));
}

void Bounds::operator()(double v) const {
  // Both ends are accepted; NaN fails both comparisons and is refused.
  if (v >= min && v <= max) return;
  auto text = [](double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return std::string(buf);
  };
  throw FieldError(text(v) + " is outside the bounds [" + text(min) + ", " + text(max) + "]");
}

void Bounds::operator()(Vec3 v) const {
  for (int i = 0; i < 3; ++i) {
    // The message gains the axis: with Bounds{0, 10}, (1, 12, 3) gives "element 1: 12 is outside
    // the bounds [0, 10]".
    try {
      (*this)(static_cast<double>(v[i]));
    } catch (const FieldError& e) {
      throw FieldError("element " + std::to_string(i) + ": " + e.what());
    }
  }
}

void FieldCodec<float>::Read(const nlohmann::json& j, float& out, BuildContext&) { out = ReadFloat(j); }

void FieldCodec<std::string>::Read(const nlohmann::json& j, std::string& out, BuildContext&) {
  if (!j.is_string()) throw FieldError("expected a string, got " + std::string(j.type_name()));
  out.assign(j.get_ref<const std::string&>());  // into the text's own room: a pooled instance reads it again
}

void FieldCodec<Vec2>::Read(const nlohmann::json& j, Vec2& out, BuildContext&) { out = ReadVector<2>(j); }
void FieldCodec<Vec3>::Read(const nlohmann::json& j, Vec3& out, BuildContext&) { out = ReadVector<3>(j); }
void FieldCodec<Quat>::Read(const nlohmann::json& j, Quat& out, BuildContext&) { out = Euler(ReadVector<3>(j)); }

void FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, BuildContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw FieldError("expected a colour [r, g, b] or [r, g, b, a]");
  // Three elements give alpha 1; channels are not limited to [0, 1].
  out = {ReadFloat(j[0]), ReadFloat(j[1]), ReadFloat(j[2]), j.size() == 4 ? ReadFloat(j[3]) : 1.0f};
}

struct FieldCodecAccess {
  static void SetName(ObjectRef& r, std::string name) { r.sourceName_ = std::move(name); }
};

void FieldCodec<ObjectRef>::Read(const nlohmann::json& j, ObjectRef& out, BuildContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) throw FieldError("expected the name of an object, got " + std::string(j.type_name()));
  std::string name = j.get<std::string>();
  // Set at once, so the name can be reported before the deferred step has run.
  FieldCodecAccess::SetName(out, name);
  // The step writes through this address later, so out must neither move nor die before it runs,
  // and ctx must live as long. The vector codec meets this by sizing its storage before it reads
  // the elements.
  ObjectRef* target = &out;
  ctx.Defer([target, name, &ctx] {
    GameObject* found = ctx.Resolve(name);
    if (!found) throw FieldError("no object named '" + name + "'");
    // Assigning a new ObjectRef also replaces the name with an empty one, so it is saved and put
    // back.
    std::string keep = target->sourceName();
    *target = ObjectRef(found);
    FieldCodecAccess::SetName(*target, keep);
  });
}

// --- Field writers: the dump and the hash see a field as the scene file gives it --------------

void FieldCodec<bool>::Write(const bool& v, ValueSink& out) { out.Bool(v); }
void FieldCodec<int>::Write(const int& v, ValueSink& out) { out.Int(v); }
void FieldCodec<float>::Write(const float& v, ValueSink& out) { out.Float(v); }
void FieldCodec<std::string>::Write(const std::string& v, ValueSink& out) { out.String(v); }
void FieldCodec<Vec2>::Write(const Vec2& v, ValueSink& out) { out.Floats({v.x, v.y}); }
void FieldCodec<Vec3>::Write(const Vec3& v, ValueSink& out) { out.Floats({v.x, v.y, v.z}); }
void FieldCodec<Quat>::Write(const Quat& v, ValueSink& out) {
  // Different angles can describe one rotation, so these may not be the numbers the scene file
  // gave.
  const Vec3 e = EulerAngles(v);
  out.Floats({e.x, e.y, e.z});
}
void FieldCodec<Color>::Write(const Color& v, ValueSink& out) { out.Floats({v.r, v.g, v.b, v.a}); }

// The name of the object it points at; null once that object is gone (or was never given).
void FieldCodec<ObjectRef>::Write(const ObjectRef& v, ValueSink& out) {
  if (GameObject* o = v.get())
    out.String(o->name());
  else
    out.Null();
}

// There is no matching Read, so a map of flags can be shown as State but not given to Field.
void FieldCodec<std::map<std::string, bool>>::Write(const std::map<std::string, bool>& v, ValueSink& out) {
  out.BeginObject();
  for (const auto& [k, b] : v) {
    out.Key(k);
    out.Bool(b);
  }
  out.EndObject();
}

}  // namespace cw
