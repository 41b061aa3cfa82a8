/*
 * Wraps engine lookups and device calls in single steps that menu code can chain, with a missing
 * object handled here.
 */
#include "common/ui_support.h"

#include <charconv>

#include "platform/device.h"
#include "platform/ui.h"

namespace cw {

bool SetLabel(Engine& engine, std::string_view name, const std::string& text) {
  GameObject* object = engine.Find(name);
  // An object without a Text component counts as missing too, so text is written only when both
  // lookups succeed.
  Text* label = object ? object->GetComponent<Text>() : nullptr;
  if (!label) return false;
  label->text = text;
  return true;
}

bool ShowObject(const ObjectRef& object, bool visible) {
  GameObject* o = object.get();
  if (!o) return false;
  o->SetActive(visible);
  return true;
}

void RemoveByName(Engine& engine, std::string_view name) {
  if (GameObject* o = engine.Find(name)) engine.Destroy(o);
}

void OpenStorePage(Engine& engine) {
  engine.device().OpenURL("market://details?id=" + engine.device().applicationIdentifier());
}

void OpenPrivacyPolicy(Engine& engine) { engine.device().OpenURL(engine.settings().Get("privacyPolicyAddress")); }

std::string DecimalText(float value) {
  char buffer[32];
  // to_chars ignores the locale and writes no terminator, so the string is built from the start
  // and the returned end.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace cw
