#pragma once
// Small steps the menus and panels share: labels filled from text slots, objects shown, hidden or
// removed by name, and the two outside pages (the store page and the privacy-policy page).

#include <string>
#include <string_view>

#include "platform/engine.h"

namespace cw {

// Sets the text of the label on the active object `name`. False when there is none: the caller
// stops its sequence at that step.
bool SetLabel(Engine& engine, std::string_view name, const std::string& text);
// Shows or hides an object held by reference; false when the reference is empty or gone.
bool ShowObject(const ObjectRef& object, bool visible);
// Removes the first active object of that name at the end of the frame; nothing if there is none.
void RemoveByName(Engine& engine, std::string_view name);

// "market://details?id=" followed by the application identifier, opened through the device.
void OpenStorePage(Engine& engine);
// The address of the setting privacyPolicyAddress, opened through the device.
void OpenPrivacyPolicy(Engine& engine);

// The shortest decimal form that reads back to the same float: 0.45, 3.
std::string DecimalText(float value);

}  // namespace cw
