/*
 * Tells the registry which data keys, live values and callable operations the engine's component
 * types have. Plain fields go through member pointers, while a button's click bindings and an
 * animator's flags have shapes of their own and get hand-written readers and writers. Bindings are
 * checked in two stages: their form while the button is read, and what they refer to in a deferred
 * call, since a target may be built later than its button. Faults in the data are thrown as
 * FieldError.
 */
#include "platform/engine/platform_components.h"

#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/media/media.h"
#include "platform/ui/ui.h"

namespace cw {

namespace {
// Once every object of the load exists: a binding that could never run is a fault in the data.
void CheckBinding(Button& b, std::size_t index, BuildContext& ctx) {
  const ButtonBinding& binding = b.onClick[index];
  // Messages count from one, so index 0 with type Door and operation Open reads "binding 1
  // (Door.Open)".
  const std::string which = "binding " + std::to_string(index + 1) + " (" + binding.type + "." + binding.operation + ")";
  // An operation with an argument is looked up among those that take one, as a click does.
  auto hasOperation = [&](const ComponentType& t) {
    return binding.argument ? t.argumentOperations.count(binding.operation) > 0 : t.operations.count(binding.operation) > 0;
  };
  const std::string missing = binding.type + " has no operation " + binding.operation + (binding.argument ? " taking an argument" : "");
  // The type and operation are checked before the target, so a misspelt call is still reported
  // when a template's target cannot be resolved yet and the check returns early below.
  const ComponentType* type = b.engine().registry().Find(binding.type);
  if (!type) throw FieldError(which + ": no component type " + binding.type);
  if (!hasOperation(*type)) throw FieldError(which + ": " + missing);
  // An empty target means the button's own object.
  GameObject* target = binding.target.empty() ? &b.gameObject() : ctx.Resolve(binding.target);
  if (!target && !ctx.loadingScene()) return;  // may be the instance's own name, given after it is built
  if (!target) throw FieldError(which + ": target '" + binding.target + "' names no object");
  Component* c = target->GetComponent(binding.type);
  if (!c) throw FieldError(which + ": '" + target->name() + "' has no component " + binding.type);
  // Asked again of the component actually found, by its own type rather than the one looked up by
  // name.
  if (!hasOperation(c->type())) throw FieldError(which + ": " + missing);
}

void ReadBindings(Button& b, const nlohmann::json& j, BuildContext& ctx) {
  if (!j.is_array()) throw FieldError("expected an array of {\"target\", \"call\"} bindings");
  // Reading replaces the list; without this, bindings already on the button would stay in front of
  // the new ones.
  b.onClick.clear();
  for (auto& e : j) {
    if (!e.is_object() || !e.contains("call") || !e["call"].is_string())
      throw FieldError("a binding is {\"target\": OBJECT, \"call\": \"Type.Operation\"}");
    ButtonBinding binding;
    if (e.contains("target")) {
      if (!e["target"].is_string()) throw FieldError("binding target must be an object name");
      binding.target = e["target"].get<std::string>();
    }
    if (auto arg = e.find("argument"); arg != e.end()) {
      // An argument is a string or whatever the int codec accepts. The codec's own complaint is
      // kept and extended, so the message names both allowed forms.
      int number = 0;
      if (arg->is_string()) {
        binding.argument = arg->get<std::string>();
      } else {
        try {
          FieldCodec<int>::Read(*arg, number, ctx);
        } catch (const FieldError& why) {
          throw FieldError(std::string("binding argument: ") + why.what() + " or a string");
        }
        binding.argument = number;
      }
    }
    // An unknown key is an error, because a slip such as "arguments" would otherwise be dropped
    // and the click would run without its argument.
    for (auto& [k, v] : e.items())
      if (k != "target" && k != "call" && k != "argument") throw FieldError("unknown binding key '" + k + "'");
    std::string call = e["call"].get<std::string>();
    // Splits at the first dot: "Door.Open" has its dot at 4 and gives type "Door" and operation
    // "Open", while "A.b.c" gives "A" and "b.c". The tests below refuse a call with no dot,
    // ".Open" (dot at 0) and "Door." (dot at the end).
    auto dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
      throw FieldError("binding call '" + call + "' must be Type.Operation");
    binding.type = call.substr(0, dot);
    binding.operation = call.substr(dot + 1);
    b.onClick.push_back(std::move(binding));
    // Captures the index and not a reference to the binding, because a later push_back may move
    // the vector's elements. The button and the context are held by reference, so both must still
    // be alive when the deferred checks run.
    ctx.Defer([&b, &ctx, index = b.onClick.size() - 1] { CheckBinding(b, index, ctx); });
  }
}

// Writes the form ReadBindings accepts. An empty target and an absent argument are left out rather
// than written as empty values: a missing target reads back as the button's own object, and a
// missing argument selects the operations that take none.
void WriteBindings(const Button& b, ValueSink& out) {
  out.BeginArray();
  for (const ButtonBinding& binding : b.onClick) {
    out.BeginObject();
    if (!binding.target.empty()) {
      out.Key("target");
      out.String(binding.target);
    }
    out.Key("call");
    out.String(binding.type + "." + binding.operation);
    if (binding.argument) {
      out.Key("argument");
      if (const int* n = std::get_if<int>(&*binding.argument))
        out.Int(*n);
      else
        out.String(std::get<std::string>(*binding.argument));
    }
    out.EndObject();
  }
  out.EndArray();
}

// Fills the starting flags and not the live ones, which Animator::Awake copies from them. Names
// already present are overwritten and others stay, since nothing is cleared first. Numbers are
// refused, so 1 does not stand for true.
void ReadAnimatorParameters(Animator& a, const nlohmann::json& j, BuildContext&) {
  if (!j.is_object()) throw FieldError("expected an object of parameter names to true or false");
  for (auto& [k, v] : j.items()) {
    if (!v.is_boolean()) throw FieldError("parameter '" + k + "' must be true or false");
    a.initial[k] = v.get<bool>();
  }
}
}  // namespace

// Declared by hand here, so the signatures must stay in step with the definitions in those areas.
void RegisterPhysicsComponents(Registry& registry);     // physics/
void RegisterNavigationComponents(Registry& registry);  // navigation/

// The strings are the names that data and click bindings use, so renaming one breaks the scenes
// that mention it. Operations given with Op are what a binding may call: "AudioSource.Play" passes
// CheckBinding because of the entry below.
void RegisterPlatformComponents(Registry& r) {
  r.Add<Canvas>("Canvas").Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
  r.Add<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
  r.Add<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("raycastTarget", &Text::raycastTarget);
  r.Add<Image>("Image").Field("sprite", &Image::sprite).Field("color", &Image::color).Field("raycastTarget", &Image::raycastTarget);
  r.Add<Button>("Button").Field("interactable", &Button::interactable).Custom("onClick", ReadBindings, WriteBindings);
  r.Add<TextMesh>("TextMesh").Field("text", &TextMesh::text).Field("color", &TextMesh::color).Field("characterSize", &TextMesh::characterSize);
  r.Add<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("removeWhenDone", &AudioSource::removeWhenDone)
      .Field("clipLength", &AudioSource::clipLength)
      .State("playing", [](const AudioSource& a) { return a.isPlaying(); })
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
  // The data gives the flags a scene starts with; the dump shows the flags as they stand.
  r.Add<Animator>("Animator").Custom("parameters", ReadAnimatorParameters, [](const Animator& a, ValueSink& out) {
    FieldCodec<std::map<std::string, bool>>::Write(a.parameters(), out);
  });
  r.Add<Camera>("Camera").Field("depth", &Camera::depth).Field("fieldOfView", &Camera::fieldOfView);
  r.Add<Light>("Light")
      .Field("kind", &Light::kind)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
  r.Add<MeshRenderer>("MeshRenderer").Field("color", &MeshRenderer::color);
  RegisterPhysicsComponents(r);
  RegisterNavigationComponents(r);
}

}  // namespace cw
