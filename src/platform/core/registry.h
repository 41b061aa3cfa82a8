#pragma once
// Every component type the scenes may name: how to create it, its fields settable from data and its
// public operations callable by name (button bindings, scripted calls). Scenes load through it.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/value_sink.h"

namespace cw {

class GameObject;

// A value in scene data that does not fit its field; the loader adds the file, object and key.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lets a field setter defer work until the whole tree is built (object references by name).
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  // Finds an object by name among the objects being built (active or not), then in the scene.
  virtual GameObject* Resolve(const std::string& name) = 0;
  virtual void Defer(std::function<void()> step) = 0;
  // False while a template is instantiated into a running scene: its button bindings may name the
  // instance by the name its maker gives it afterwards.
  virtual bool loadingScene() const { return true; }
};

// The one argument a button binding may carry ("argument": 2 or "argument": "Ghost").
using OpArgument = std::variant<int, std::string>;

// A field reads from scene data (`set`, empty for public state the data cannot give) and writes its
// value for the dump and the state hash (`get`), under the key the scene files use.
struct FieldInfo {
  std::function<void(Component&, const nlohmann::json&, BuildContext&)> set;
  std::function<void(const Component&, ValueSink&)> get;
};

// The per-frame hooks a type overrides; each frame phase calls only the types that have its hook.
enum HookBits : unsigned { kHookStart = 1, kHookFixedUpdate = 2, kHookUpdate = 4, kHookOnGUI = 8, kHookContacts = 16 };

template <class T>
constexpr unsigned OverriddenHooks() {
  using Hook = void (Component::*)();
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), Hook>) hooks |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Hook>) hooks |= kHookOnGUI;
  // Any of the contact hooks: physics pairs some colliders only with objects that hear contacts.
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)> ||
                !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>)
    hooks |= kHookContacts;
  return hooks;
}

struct ComponentType {
  std::string name;
  int executionOrder = 0;  // lower runs first in every phase; 0 for most types
  unsigned hooks = 0;      // HookBits
  // Moves its object along the navmesh (NavMeshAgent): a kinematic body on that object is a
  // navigation agent's, which physics pairs only with what it must meet.
  bool steersObject = false;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // Puts a used component back as its constructor left it, so a pooled instance can be used again
  // (a class opts in with a `Rewind()` member); empty for types that cannot be pooled.
  std::function<void(Component&)> rewind;
  std::map<std::string, FieldInfo, std::less<>> fields;  // settable from scene data
  std::map<std::string, FieldInfo, std::less<>> state;   // public state that is only read
  std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
  // Operations taking one argument; false when the argument is of the wrong kind.
  std::map<std::string, std::function<bool(Component&, const OpArgument&)>, std::less<>> argumentOperations;
};

// How a field type reads from JSON. Throws FieldError with what was expected.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& j, bool& out, BuildContext&);
  static void Write(const bool& v, ValueSink& out);
};
template <>
struct FieldCodec<int> {
  static void Read(const nlohmann::json& j, int& out, BuildContext&);
  static void Write(const int& v, ValueSink& out);
};
template <>
struct FieldCodec<float> {
  static void Read(const nlohmann::json& j, float& out, BuildContext&);
  static void Write(const float& v, ValueSink& out);
};
template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, BuildContext&);
  static void Write(const std::string& v, ValueSink& out);
};
template <>
struct FieldCodec<Vec2> {
  static void Read(const nlohmann::json& j, Vec2& out, BuildContext&);
  static void Write(const Vec2& v, ValueSink& out);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const nlohmann::json& j, Vec3& out, BuildContext&);
  static void Write(const Vec3& v, ValueSink& out);
};
template <>
struct FieldCodec<Quat> {  // written as Euler angles in degrees
  static void Read(const nlohmann::json& j, Quat& out, BuildContext&);
  static void Write(const Quat& v, ValueSink& out);
};
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& j, Color& out, BuildContext&);
  static void Write(const Color& v, ValueSink& out);
};
template <>
struct FieldCodec<ObjectRef> {  // the name of an object of the same scene or template
  static void Read(const nlohmann::json& j, ObjectRef& out, BuildContext&);
  static void Write(const ObjectRef& v, ValueSink& out);
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, BuildContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array");
    out.assign(j.size(), T{});
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::Read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static void Write(const std::vector<T>& v, ValueSink& out) {
    out.BeginArray();
    for (const T& e : v) FieldCodec<T>::Write(e, out);
    out.EndArray();
  }
};

// Named flags (an animator's parameters): written as an object in name order.
template <>
struct FieldCodec<std::map<std::string, bool>> {
  static void Write(const std::map<std::string, bool>& v, ValueSink& out);
};
template <>
struct FieldCodec<std::int64_t> {
  static void Write(std::int64_t v, ValueSink& out) { out.Int(v); }
};
template <>
struct FieldCodec<double> {
  static void Write(double v, ValueSink& out) { out.Double(v); }
};

// The range of a number that sizes work (a shape's extent, an agent's reach, a count): outside it
// the load fails with the key, so no scene can make a frame take minutes. docs/scenes.md lists them.
// Given as a field's check: Field("radius", &T::radius, Bounds{0, 10}).
struct Bounds {
  double min, max;
  // Throw FieldError saying the accepted range; a vector is checked axis by axis.
  void operator()(double v) const;
  void operator()(Vec3 v) const;
};

// Reads a plain value (number, vector, colour) outside a component, with its codec's checks:
// scene settings and object transforms go through the same rules as fields.
BuildContext& PlainValueContext();
template <class T>
T ReadPlainValue(const nlohmann::json& j) {
  T out{};
  FieldCodec<T>::Read(j, out, PlainValueContext());
  return out;
}

// The fields of a plain struct a component holds (a nested object in scene data, such as the look
// control's settings), described once like a component's: read by key, an unknown key refused with
// the keys it may be, and written for the dump and the hash in the order listed.
template <class S>
class NestedFields {
 public:
  explicit NestedFields(std::string what) : what_(std::move(what)) {}
  template <class M>
  NestedFields& Field(const char* key, M S::*member) {
    entries_.push_back({key, [member](S& s, const nlohmann::json& j, BuildContext& ctx) { FieldCodec<M>::Read(j, s.*member, ctx); },
                        [member](const S& s, ValueSink& out) { FieldCodec<M>::Write(s.*member, out); }});
    return *this;
  }
  void Read(S& s, const nlohmann::json& j, BuildContext& ctx) const {
    if (!j.is_object()) throw FieldError("expected an object of " + what_ + " settings");
    for (auto& [key, value] : j.items()) {
      try {
        Entry(key).read(s, value, ctx);
      } catch (const FieldError& e) {
        throw FieldError(key + ": " + e.what());
      }
    }
  }
  void Write(const S& s, ValueSink& out) const {
    out.BeginObject();
    for (const auto& entry : entries_) {
      out.Key(entry.key);
      entry.write(s, out);
    }
    out.EndObject();
  }

 private:
  struct Described {
    const char* key;
    std::function<void(S&, const nlohmann::json&, BuildContext&)> read;
    std::function<void(const S&, ValueSink&)> write;
  };
  const Described& Entry(const std::string& key) const {
    for (const auto& entry : entries_)
      if (key == entry.key) return entry;
    std::string keys;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      keys += std::string(i == 0 ? "" : i + 1 == entries_.size() ? " or " : ", ") + entries_[i].key;
    throw FieldError("unknown key (expected " + keys + ")");
  }
  std::string what_;
  std::vector<Described> entries_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  // The member may belong to a base class of T (shared protocol fields).
  template <class M, class B>
  TypeBuilder& Field(const std::string& key, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    type_.fields[key].set = [member](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    type_.fields[key].get = Getter(member);
    return *this;
  }
  // A field whose data value is checked first; `check` throws FieldError.
  template <class M, class B, class Check>
  TypeBuilder& Field(const std::string& key, M B::*member, Check check) {
    static_assert(std::is_base_of_v<B, T>);
    type_.fields[key].set = [member, check](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      M v{};
      FieldCodec<M>::Read(j, v, ctx);
      check(v);
      static_cast<T&>(c).*member = std::move(v);
    };
    type_.fields[key].get = Getter(member);
    return *this;
  }
  // A field read and written by functions of its own (nested structures).
  TypeBuilder& Custom(const std::string& key, std::function<void(T&, const nlohmann::json&, BuildContext&)> read,
                      std::function<void(const T&, ValueSink&)> write) {
    type_.fields[key].set = [read](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      read(static_cast<T&>(c), j, ctx);
    };
    type_.fields[key].get = [write](const Component& c, ValueSink& out) { write(static_cast<const T&>(c), out); };
    return *this;
  }
  // A struct member whose fields are given as a nested object of the scene data.
  template <class S, class B>
  TypeBuilder& Nested(const std::string& key, S B::*member, NestedFields<S> fields) {
    static_assert(std::is_base_of_v<B, T>);
    auto shared = std::make_shared<const NestedFields<S>>(std::move(fields));
    type_.fields[key].set = [member, shared](Component& c, const nlohmann::json& j, BuildContext& ctx) {
      shared->Read(static_cast<T&>(c).*member, j, ctx);
    };
    type_.fields[key].get = [member, shared](const Component& c, ValueSink& out) { shared->Write(static_cast<const T&>(c).*member, out); };
    return *this;
  }
  // Public state the dump and the hash show but scene data cannot set: `read(const T&)` returns a
  // value of a type with a FieldCodec.
  template <class Read>
  TypeBuilder& State(const std::string& key, Read read) {
    type_.state[key].get = [read](const Component& c, ValueSink& out) {
      const auto v = read(static_cast<const T&>(c));
      FieldCodec<std::decay_t<decltype(v)>>::Write(v, out);
    };
    return *this;
  }
  // A data member the scene cannot set (found or captured at start), shown under its own name.
  template <class M, class B>
  TypeBuilder& State(const std::string& key, M B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    type_.state[key].get = Getter(member);
    return *this;
  }
  template <class B>
  TypeBuilder& Op(const std::string& name, void (B::*fn)()) {
    static_assert(std::is_base_of_v<B, T>);
    type_.operations[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  template <class B>
  TypeBuilder& Op(const std::string& name, void (B::*fn)(int)) {
    static_assert(std::is_base_of_v<B, T>);
    type_.argumentOperations[name] = [fn](Component& c, const OpArgument& a) {
      const int* v = std::get_if<int>(&a);
      if (v) (static_cast<T&>(c).*fn)(*v);
      return v != nullptr;
    };
    return *this;
  }
  template <class B>
  TypeBuilder& Op(const std::string& name, void (B::*fn)(const std::string&)) {
    static_assert(std::is_base_of_v<B, T>);
    type_.argumentOperations[name] = [fn](Component& c, const OpArgument& a) {
      const std::string* v = std::get_if<std::string>(&a);
      if (v) (static_cast<T&>(c).*fn)(*v);
      return v != nullptr;
    };
    return *this;
  }
  TypeBuilder& SteersObject() {
    type_.steersObject = true;
    return *this;
  }
  TypeBuilder& Order(int executionOrder) {
    type_.executionOrder = executionOrder;
    return *this;
  }

 private:
  template <class M, class B>
  static std::function<void(const Component&, ValueSink&)> Getter(M B::*member) {
    return [member](const Component& c, ValueSink& out) { FieldCodec<M>::Write(static_cast<const T&>(c).*member, out); };
  }
  ComponentType& type_;
};

// A class-level field of a game class (`HumanMa.PositionGo`): one value for the process.
struct ClassField {
  std::string className;
  std::string key;
  std::function<void(ValueSink&)> get;
};

class Registry {
 public:
  template <class T>
  TypeBuilder<T> Add(const std::string& name) {
    auto& type = types_[name];
    type.name = name;
    type.cppType = typeid(T);
    type.hooks = OverriddenHooks<T>();
    type.create = [] { return std::make_unique<T>(); };
    if constexpr (requires(T& t) { t.Rewind(); }) type.rewind = [](Component& c) { static_cast<T&>(c).Rewind(); };
    byCpp_.insert_or_assign(std::type_index(typeid(T)), &type);
    return TypeBuilder<T>(type);
  }
  // One class under several type names, each made by its own factory (a component configured by a
  // row of data). The names are the types; the class alone names none of them, so TypeOf<T> and
  // Find(typeid(T)) do not find it.
  template <class T>
  TypeBuilder<T> AddVariant(const std::string& name, std::function<std::unique_ptr<T>()> make) {
    auto& type = types_[name];
    type.name = name;
    type.cppType = typeid(T);
    type.hooks = OverriddenHooks<T>();
    type.create = [make = std::move(make)]() -> std::unique_ptr<Component> { return make(); };
    return TypeBuilder<T>(type);
  }
  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index cpp) const;
  template <class T>
  const ComponentType& TypeOf() const {
    auto* t = Find(std::type_index(typeid(T)));
    if (!t)
      throw std::logic_error(std::string("component type not registered by its class: ") + typeid(T).name() +
                             " (a class added only as configured variants is asked for by a type name)");
    return *t;
  }
  std::unique_ptr<Component> Create(const ComponentType& type) const;
  std::vector<std::string> Names() const;

  // Declares a class-level field for the dump and the state hash; a class's fields keep this order.
  template <class M>
  void AddClassField(const std::string& className, const std::string& key, const M* field) {
    classFields_.push_back({className, key, [field](ValueSink& out) { FieldCodec<M>::Write(*field, out); }});
  }
  const std::vector<ClassField>& classFields() const { return classFields_; }

 private:
  std::vector<ClassField> classFields_;
  std::map<std::string, ComponentType, std::less<>> types_;
  std::map<std::type_index, const ComponentType*> byCpp_;
};

}  // namespace cw
