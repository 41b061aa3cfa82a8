#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/store/atomic_file.h"
#include "platform/store/save_store.h"

namespace cw {

// Integer preferences in one small JSON file, e.g. {"enemy":2}, read once at construction and
// rewritten atomically on every change. A missing, unreadable or damaged file reads as empty; a
// damaged one is moved aside to "<file>.bad" before the first write replaces it. Only members holding
// a 32-bit integer count as set; any other member is ignored but written back unchanged.
class Prefs {
 public:
  explicit Prefs(std::filesystem::path file, FileOps& ops = RealFileOps());

  const std::filesystem::path& file() const { return file_; }

  int GetInt(std::string_view key, int fallback = 0) const;
  bool HasKey(std::string_view key) const;

  // Throws StoreError if the file cannot be written; the new value is still held in memory.
  void SetInt(std::string_view key, int value);
  // Forgets every key and writes an empty file; throws StoreError like SetInt.
  void DeleteAll();

 private:
  void Write();

  std::filesystem::path file_;
  FileOps* ops_;
  std::vector<SaveMember> members_;
  bool damaged_ = false;
};

}  // namespace cw
