#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace cw {

// Thrown by every store operation that fails; game code catches it and stays silent.
class StoreError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// The file calls a crash-safe write is made of. The base class is the real thing (POSIX); tests
// derive from it and override one step to make a write fail part-way. Every call returns an empty
// error_code on success.
struct FileOps {
  virtual ~FileOps() = default;
  // Creates a new file for writing; fails with file_exists if the name is taken.
  virtual std::error_code CreateExclusive(const std::filesystem::path& path, int& fd);
  // May write fewer bytes than given (`written` says how many), like write(2).
  virtual std::error_code Write(int fd, std::string_view bytes, std::size_t& written);
  virtual std::error_code Sync(int fd);
  virtual std::error_code Close(int fd);
  // Replaces `to` if it exists.
  virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual std::error_code SyncDirectory(const std::filesystem::path& directory);
  virtual std::error_code Remove(const std::filesystem::path& path);
};

FileOps& RealFileOps();

// Crash-safe replace: temp file in the same directory, write all, fsync, close, rename over, fsync the
// directory. Up to the rename any failure removes the temp file, leaves the old file untouched and
// throws StoreError. The rename is the commit point: if only the directory fsync fails, the new bytes
// are already in place but may not survive a power cut, and StoreError is still thrown.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileOps& ops = RealFileOps());

// The whole file, or nullopt if there is no file at `path`. Throws StoreError if it cannot be read.
std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path);

// Renames a damaged file to "<path>.bad" (replacing an older one) so a fresh write cannot destroy it.
// A file that is already gone is not an error. Throws StoreError if the rename fails.
void MoveFileAside(const std::filesystem::path& path);

// Removes the temporary files that writers killed mid-write left in `directory` (".NAME.PID-N.tmp"
// of a process that no longer runs). Live writers' files stay. Never throws; errors are ignored.
void RemoveStaleTemporaries(const std::filesystem::path& directory);

}  // namespace cw
