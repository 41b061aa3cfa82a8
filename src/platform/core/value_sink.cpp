/*
 * Turns a walk over values into either a JSON tree or a running 64-bit hash. ValueSink::Json
 * replays an existing JSON value as sink calls, so it reaches both readers the same way as fields
 * written one by one. JsonSink keeps a stack of open containers, and Put places each new value in
 * the innermost one. HashSink keeps no structure and folds a tag plus raw bytes into h_, so the
 * order of calls is part of the result.
 */
#include "platform/core/value_sink.h"

#include <bit>
#include <cstring>

#include "platform/core/math.h"

namespace cw {

void ValueSink::Json(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::null: Null(); break;
    case nlohmann::ordered_json::value_t::boolean: Bool(j.get<bool>()); break;
    case nlohmann::ordered_json::value_t::number_integer: Int(j.get<std::int64_t>()); break;
    case nlohmann::ordered_json::value_t::number_unsigned: Int(static_cast<std::int64_t>(j.get<std::uint64_t>())); break;
    case nlohmann::ordered_json::value_t::number_float: Double(j.get<double>()); break;
    case nlohmann::ordered_json::value_t::string: String(j.get_ref<const std::string&>()); break;
    case nlohmann::ordered_json::value_t::array:
      BeginArray();
      for (auto& e : j) Json(e);
      EndArray();
      break;
    case nlohmann::ordered_json::value_t::object:
      BeginObject();
      for (auto& [k, v] : j.items()) {
        Key(k);
        Json(v);
      }
      EndObject();
      break;
    default: String(j.dump()); break;
  }
}

// With nothing open, the value replaces the whole root. In an object it goes under the key last
// given to Key. The returned pointer can stay on the stack because the parent gets no new element
// until this container closes.
nlohmann::ordered_json* JsonSink::Put(nlohmann::ordered_json v) {
  if (stack_.empty()) {
    root_ = std::move(v);
    return &root_;
  }
  nlohmann::ordered_json& top = *stack_.back();
  if (top.is_array()) {
    top.push_back(std::move(v));
    return &top.back();
  }
  nlohmann::ordered_json& slot = top[key_];
  slot = std::move(v);
  return &slot;
}

void JsonSink::Float(float v) { Put(ShortestDouble(v)); }
void JsonSink::BeginArray() { stack_.push_back(Put(nlohmann::ordered_json::array())); }
void JsonSink::BeginObject() { stack_.push_back(Put(nlohmann::ordered_json::object())); }

void HashSink::Bytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h_ ^= p[i];
    h_ *= 1099511628211ull;
  }
}

void HashSink::Bool(bool v) {
  Tag(v ? 't' : 'f');
}

void HashSink::Int(std::int64_t v) {
  Tag('i');
  Bytes(&v, sizeof v);
}

void HashSink::Float(float v) {
  Tag('r');
  // The bit pattern is hashed, so 0.0 and -0.0 give different results.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  Bytes(&bits, sizeof bits);
}

void HashSink::Double(double v) {
  Tag('d');
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  Bytes(&bits, sizeof bits);
}

void HashSink::String(std::string_view v) {
  Tag('s');
  // The length goes in first: without it, "asb" and the pair "a", "b" would both feed the bytes s
  // a s b.
  const std::uint64_t n = v.size();
  Bytes(&n, sizeof n);
  Bytes(v.data(), v.size());
}

void HashSink::Key(std::string_view key) {
  Tag('k');
  const std::uint64_t n = key.size();
  Bytes(&n, sizeof n);
  Bytes(key.data(), key.size());
}

}  // namespace cw
