#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/atomic_file.h"

namespace cw {

// One top-level member of a document. `key` is the decoded key; `raw` is the value's JSON text as
// stored, with whitespace outside strings removed (numbers, strings and their escapes kept exactly).
struct SaveMember {
  std::string key;
  std::string raw;

  bool operator==(const SaveMember&) const = default;
};

// Deepest nesting a document may have; the top-level object is level 1. Anything deeper rejects the
// whole document, since a damaged or hostile file must not get as far as a recursive copy.
inline constexpr int kMaxDocumentDepth = 64;

// Splits a whole document into its top-level members, in file order. A UTF-8 byte-order mark is
// skipped; a duplicated key is one member at its first position with its last value. Throws
// StoreError unless the text is a single JSON object with no NUL byte and no deeper nesting than
// kMaxDocumentDepth.
std::vector<SaveMember> ParseMembers(std::string_view text);

// The members as one JSON object on one line: no whitespace between tokens, no newline, no BOM.
// Throws StoreError if a key is not valid UTF-8.
std::string SerializeMembers(const std::vector<SaveMember>& members);

// The pending contents of one document; changed through SaveStore::Set, written by Commit.
class SaveWriter {
 public:
  const std::string& document() const { return document_; }
  const std::vector<SaveMember>& members() const { return members_; }

 private:
  friend class SaveStore;
  SaveWriter(std::string document, std::vector<SaveMember> members)
      : document_(std::move(document)), members_(std::move(members)) {}

  std::string document_;
  std::vector<SaveMember> members_;
};

// The members of one document as they were on disk when it was opened.
class SaveReader {
 public:
  const std::string& document() const { return document_; }
  const std::vector<SaveMember>& members() const { return members_; }

 private:
  friend class SaveStore;
  SaveReader(std::string document, std::vector<SaveMember> members)
      : document_(std::move(document)), members_(std::move(members)) {}

  std::string document_;
  std::vector<SaveMember> members_;
};

// Key-value documents, each the file "<document>.json" in the store's own directory, which is created
// whenever it is missing before a read or write. Member order is kept: existing members keep their
// places, a re-set member stays where it was, a new one is appended, and members nobody sets survive
// with their raw text. Commits are atomic (see WriteFileAtomically).
//
// A document that exists but cannot be parsed (truncated, not an object, NUL byte, too deep) is moved
// aside to "<document>.json.bad" by OpenForWriting, replacing an older one, and writing starts from
// an empty document; nothing is logged, since there is no log yet. OpenForReading throws instead.
//
// Document names are plain file names: empty names and names holding '/' or NUL throw StoreError.
// Every other failure throws StoreError. Opening the store removes temporaries of killed commits.
class SaveStore {
 public:
  explicit SaveStore(std::filesystem::path directory, FileOps& ops = RealFileOps());

  const std::filesystem::path& directory() const { return directory_; }

  // Throws only for a bad name. A document that cannot be looked for (a symlink loop, an unreadable directory)
  // counts as there, so nobody writes defaults over what they could not see; reading it fails.
  bool Exists(std::string_view document) const;

  // The document's current members; empty if there is no file or the file is empty.
  SaveWriter OpenForWriting(std::string_view document);

  // Shortest decimal that reads back to the same float, "." as separator whatever the locale
  // (0.4, 0.45, 3). NaN and infinities have no JSON form and throw.
  void Set(SaveWriter& w, std::string_view key, float value);
  void Set(SaveWriter& w, std::string_view key, std::int32_t value);

  void Commit(const SaveWriter& w);

  // Throws if the file is missing, empty, unreadable or damaged.
  SaveReader OpenForReading(std::string_view document);

  // A number's characters as stored ("0.40" stays "0.40"), a string's decoded contents, the JSON text
  // of anything else (true, null, objects, arrays). Throws if the key is missing.
  std::string ReadText(const SaveReader& r, std::string_view key);

 private:
  std::filesystem::path FileOf(std::string_view document) const;
  void EnsureDirectory() const;
  void SetRaw(SaveWriter& w, std::string_view key, std::string raw);

  std::filesystem::path directory_;
  FileOps* ops_;
};

}  // namespace cw
