/*
 * Checks settings against a fixed table of keys and keeps the accepted ones as text. Problem is
 * the single gate: LoadFile and Set both call it before they write to values_, and each wraps its
 * message in its own exception type. A later write replaces an earlier one, so overrides have to
 * be applied after the file. Find and Get do no checking and return copies.
 */
#include "platform/device/settings.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/resources.h"

namespace cw {

namespace {
enum class Kind { kText, kSeconds, kChoice };

// min and max matter only for kSeconds, and choices only for kChoice; a kText key accepts any
// text, even an empty one.
struct Key {
  const char* name;
  Kind kind = Kind::kText;
  double min = 0, max = 0;  // kSeconds; min itself excluded when minExclusive
  bool minExclusive = false;
  std::vector<const char*> choices = {};  // kChoice
};

const std::vector<Key>& Keys() {
  static const std::vector<const char*> outcomes = {"filled", "nofill", "offline", "never"};
  static const std::vector<Key> keys = {
      {"applicationIdentifier"},
      {"privacyPolicyAddress"},
      {"adUnitBanner"},
      {"adUnitInterstitial"},
      {"adUnitRewarded"},
      {"adOutcome", Kind::kChoice, 0, 0, false, outcomes},
      {"adOutcome.banner", Kind::kChoice, 0, 0, false, outcomes},
      {"adOutcome.interstitial", Kind::kChoice, 0, 0, false, outcomes},
      {"adOutcome.rewarded", Kind::kChoice, 0, 0, false, outcomes},
      {"adLoadSeconds", Kind::kSeconds, 0, 3600},
      {"adShowSeconds", Kind::kSeconds, 0, 3600},
      {"pushApplicationIdentifier"},
      {"analysePushApplicationIdentifier"},
      {"pushRegistration", Kind::kChoice, 0, 0, false, {"ok", "offline"}},
      {"pushPermission", Kind::kChoice, 0, 0, false, {"accepted", "refused", "never"}},
      {"pushAnswerSeconds", Kind::kSeconds, 0, 3600},
      {"probeAddress"},
      {"probeTimeoutSeconds", Kind::kSeconds, 0, 600, true},
  };
  return keys;
}

std::string Number(double v) {
  char buf[32];
  // Without a precision, to_chars gives the shortest text that reads back to the same double,
  // which fits in 32 characters. It writes no terminator, so the length comes from r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

std::optional<std::string> Settings::Problem(const std::string& key, const std::string& value) {
  const Key* found = nullptr;
  for (const Key& k : Keys())
    if (key == k.name) found = &k;
  if (!found) {
    std::string known;
    for (const Key& k : Keys()) known += std::string(known.empty() ? "" : ", ") + k.name;
    return "unknown setting '" + key + "' (known: " + known + ")";
  }
  if (found->kind == Kind::kSeconds) {
    double v = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    const bool aboveMin = found->minExclusive ? v > found->min : v >= found->min;
    // The whole text must be consumed: "5s" parses as 5 but stops before the s and is refused.
    // from_chars also reads inf and nan, which isfinite turns away. For probeTimeoutSeconds 0
    // fails and 600 passes, and the message shows the range as (0, 600].
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v) || !aboveMin || v > found->max)
      return "setting '" + key + "': '" + value + "' is not a number of seconds in " +
             (found->minExclusive ? "(" : "[") + Number(found->min) + ", " + Number(found->max) + "]";
  } else if (found->kind == Kind::kChoice) {
    std::string choices;
    for (const char* c : found->choices) {
      if (value == c) return std::nullopt;
      choices += std::string(choices.empty() ? "" : ", ") + c;
    }
    return "setting '" + key + "': '" + value + "' is not one of " + choices;
  }
  return std::nullopt;
}

void Settings::LoadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  auto doc = ReadJsonFile(file);
  if (!doc.is_object()) throw LoadError(file.string() + ": settings must be a JSON object");
  for (auto& [key, value] : doc.items()) {
    std::string text;
    // Integers become their decimal text, so 30 and "30" store the same; a fraction such as 2.5
    // has to be written as a string.
    if (value.is_string())
      text = value.get<std::string>();
    else if (value.is_number_integer() || value.is_number_unsigned())
      text = value.dump();
    else
      throw LoadError(file.string() + ": key '" + key + "': expected a string or an integer");
    if (auto problem = Problem(key, text)) throw LoadError(file.string() + ": key '" + key + "': " + *problem);
    // Keys are stored as they pass, so a fault further on leaves the earlier ones set.
    values_[key] = std::move(text);
  }
}

void Settings::Set(const std::string& key, std::string value) {
  if (auto problem = Problem(key, value)) throw std::invalid_argument(*problem);
  values_[key] = std::move(value);
}

std::optional<std::string> Settings::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) const {
  // The fallback covers an unset key only; a key stored with empty text returns that text.
  return Find(key).value_or(fallback);
}

}  // namespace cw
