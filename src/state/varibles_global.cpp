/*
 * Implements reset, export, assignment and counting for the state block by expanding the one field
 * list with a different macro each time, so a field added to the list is covered by all four. The
 * overloads of ToJsonValue and FromJson pick the conversion from the field's type.
 */
#include "state/varibles_global.h"

#include <cmath>
#include <limits>

namespace cw {

namespace {
nlohmann::ordered_json ToJsonValue(const Vec3& v) {
  return {ShortestDouble(v.x), ShortestDouble(v.y), ShortestDouble(v.z)};
}
nlohmann::ordered_json ToJsonValue(float v) { return ShortestDouble(v); }
template <class T>
nlohmann::ordered_json ToJsonValue(const T& v) { return v; }

bool FromJson(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}
bool FromJson(const nlohmann::json& j, int& out) {
  // A JSON 3.0 is a floating-point number and is refused here, even though its value is whole.
  if (!j.is_number_integer()) return false;
  auto v = j.get<std::int64_t>();
  // Checked in 64 bits before narrowing: 2147483648 is refused instead of wrapping to a negative
  // int.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}
bool FromJson(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}
bool FromJson(const nlohmann::json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}
bool FromJson(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  // Filled locally first, so a bad third component leaves the field's x and y untouched.
  Vec3 v;
  for (int i = 0; i < 3; ++i)
    if (!FromJson(j[static_cast<std::size_t>(i)], v[i])) return false;
  out = v;
  return true;
}
}  // namespace

void VariblesGlobal::Reset() {
#define CW_RESET(type, name, initial) name = initial;
  CW_VARIBLES_GLOBAL_FIELDS(CW_RESET)
#undef CW_RESET
}

nlohmann::ordered_json VariblesGlobal::ToJson() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
#define CW_TO_JSON(type, name, initial) out[#name] = ToJsonValue(name);
  CW_VARIBLES_GLOBAL_FIELDS(CW_TO_JSON)
#undef CW_TO_JSON
  return out;
}

bool VariblesGlobal::Set(const std::string& field, const nlohmann::json& value) {
// Names match exactly, case included: bankaEnergyTime and BankaEnergyTime are two different
// fields.
#define CW_SET(type, name, initial) \
  if (field == #name) return FromJson(value, name);
  CW_VARIBLES_GLOBAL_FIELDS(CW_SET)
#undef CW_SET
  return false;
}

int VariblesGlobal::FieldCount() {
  int n = 0;
#define CW_COUNT(type, name, initial) ++n;
  CW_VARIBLES_GLOBAL_FIELDS(CW_COUNT)
#undef CW_COUNT
  return n;
}

}  // namespace cw
