#pragma once
// One walk over a value for two readers: the dump (JSON) and the state hash (bit patterns). Each
// field writes itself once; what the dump shows the hash covers, and no text formatting enters the
// hash.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace cw {

class ValueSink {
 public:
  virtual ~ValueSink() = default;
  virtual void Null() = 0;
  virtual void Bool(bool v) = 0;
  virtual void Int(std::int64_t v) = 0;
  virtual void Float(float v) = 0;
  virtual void Double(double v) = 0;
  virtual void String(std::string_view v) = 0;
  virtual void BeginArray() = 0;
  virtual void EndArray() = 0;
  virtual void BeginObject() = 0;
  virtual void Key(std::string_view key) = 0;  // inside an object, before each value
  virtual void EndObject() = 0;
  // False for the hash: the parts only a reader needs (names of what a reference points at) may skip.
  virtual bool forPeople() const { return true; }

  void Floats(std::initializer_list<float> values) {
    BeginArray();
    for (float v : values) Float(v);
    EndArray();
  }
  // An existing JSON value (the state block's own table), walked as values.
  void Json(const nlohmann::ordered_json& j);
  template <class J>
  void Json(const J& j) {
    Json(nlohmann::ordered_json(j));
  }
};

// Builds JSON; floats are written as the shortest text that reads back to the same float.
class JsonSink final : public ValueSink {
 public:
  void Null() override { Put(nullptr); }
  void Bool(bool v) override { Put(v); }
  void Int(std::int64_t v) override { Put(v); }
  void Float(float v) override;
  void Double(double v) override { Put(v); }
  void String(std::string_view v) override { Put(std::string(v)); }
  void BeginArray() override;
  void EndArray() override { stack_.pop_back(); }
  void BeginObject() override;
  void Key(std::string_view key) override { key_ = std::string(key); }
  void EndObject() override { stack_.pop_back(); }

  nlohmann::ordered_json& value() { return root_; }

 private:
  nlohmann::ordered_json* Put(nlohmann::ordered_json v);
  nlohmann::ordered_json root_;
  std::vector<nlohmann::ordered_json*> stack_;
  std::string key_;
  bool rootSet_ = false;
};

// FNV-1a over a tag byte and the bit pattern of each value: equal states hash equal on every machine.
class HashSink final : public ValueSink {
 public:
  void Null() override { Tag('n'); }
  void Bool(bool v) override;
  void Int(std::int64_t v) override;
  void Float(float v) override;
  void Double(double v) override;
  void String(std::string_view v) override;
  void BeginArray() override { Tag('['); }
  void EndArray() override { Tag(']'); }
  void BeginObject() override { Tag('{'); }
  void Key(std::string_view key) override;
  void EndObject() override { Tag('}'); }
  bool forPeople() const override { return false; }

  // Raw bytes of what only determinism needs (a generator's state).
  void Bytes(const void* data, std::size_t size);
  std::uint64_t value() const { return h_; }

 private:
  void Tag(char c) { Bytes(&c, 1); }
  std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace cw
