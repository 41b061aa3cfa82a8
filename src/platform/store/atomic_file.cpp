#include "platform/store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <csignal>
#include <cerrno>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cw {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Check(int result) { return result < 0 ? LastError() : std::error_code{}; }

// Who wrote a temporary: the process id natively. In the browser every page's process id is 42 and
// the page is the only writer, so a number drawn once per page load stands in for it.
long WriterId() {
#ifdef __EMSCRIPTEN__
  static const long id = [] {
    std::random_device device;
    return static_cast<long>(std::uniform_int_distribution<long>(1, 2147483647)(device));
  }();
  return id;
#else
  return static_cast<long>(::getpid());
#endif
}

// In the browser the files live in memory until the page copies them to its lasting storage.
void Persist() {
#ifdef __EMSCRIPTEN__
  EM_ASM({ if (Module.cwFlushSoon) Module.cwFlushSoon(); });
#endif
}

// Unique per process and call, so two writers in one process never share a temp file.
std::filesystem::path TempPathFor(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::string name = "." + path.filename().string() + "." + std::to_string(WriterId()) + "-" +
                     std::to_string(counter.fetch_add(1)) + ".tmp";
  return path.parent_path() / name;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view step, std::error_code ec) {
  throw StoreError("cannot save " + path.string() + ": " + std::string(step) + " failed: " + ec.message());
}

std::error_code WriteAll(FileOps& ops, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t written = 0;
    std::error_code ec = ops.Write(fd, bytes, written);
    if (ec == std::errc::interrupted) continue;
    if (ec) return ec;
    // A write that makes no progress would loop forever; treat it like a full disk.
    if (written == 0 || written > bytes.size()) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace

std::error_code FileOps::CreateExclusive(const std::filesystem::path& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return Check(fd);
}

std::error_code FileOps::Write(int fd, std::string_view bytes, std::size_t& written) {
  ssize_t n = ::write(fd, bytes.data(), bytes.size());
  if (n < 0) {
    written = 0;
    return LastError();
  }
  written = static_cast<std::size_t>(n);
  return {};
}

std::error_code FileOps::Sync(int fd) { return Check(::fsync(fd)); }

std::error_code FileOps::Close(int fd) { return Check(::close(fd)); }

std::error_code FileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return Check(::rename(from.c_str(), to.c_str()));
}

std::error_code FileOps::SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code ec = Check(::fsync(fd));
  ::close(fd);
  return ec;
}

std::error_code FileOps::Remove(const std::filesystem::path& path) { return Check(::unlink(path.c_str())); }

FileOps& RealFileOps() {
  static FileOps ops;
  return ops;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileOps& ops) {
  std::filesystem::path temp;
  int fd = -1;
  std::error_code ec;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = TempPathFor(path);
    ec = ops.CreateExclusive(temp, fd);
    if (ec != std::errc::file_exists) break;
  }
  if (ec) Fail(path, "creating a temporary file", ec);

  // Until the rename, the old file has not been touched: undo by dropping the temp file.
  auto abandon = [&](std::string_view step, std::error_code cause) {
    if (fd >= 0) ops.Close(fd);
    ops.Remove(temp);
    Fail(path, step, cause);
  };
  if ((ec = WriteAll(ops, fd, bytes))) abandon("writing", ec);
  if ((ec = ops.Sync(fd))) abandon("fsync", ec);
  ec = ops.Close(fd);
  fd = -1;
  if (ec) abandon("closing", ec);
  if ((ec = ops.Rename(temp, path))) abandon("renaming", ec);

  Persist();
  if ((ec = ops.SyncDirectory(DirectoryOf(path)))) Fail(path, "fsync of the directory", ec);
}

std::optional<std::string> ReadFileIfExists(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw StoreError("cannot read " + path.string() + ": " + LastError().message());
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::error_code ec = LastError();
      ::close(fd);
      throw StoreError("cannot read " + path.string() + ": " + ec.message());
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

void MoveFileAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".bad";
  if (::rename(path.c_str(), aside.c_str()) < 0 && errno != ENOENT) {
    throw StoreError("cannot move damaged " + path.string() + " aside: " + LastError().message());
  }
  Persist();
}

namespace {
// The writer's pid in ".NAME.PID-N.tmp", or -1 if the name is not one of our temporaries.
pid_t WriterOf(const std::string& name) {
  if (name.size() < 8 || name[0] != '.' || !name.ends_with(".tmp")) return -1;
  const std::string_view stem(name.data(), name.size() - 4);
  const auto dash = stem.rfind('-');
  const auto dot = stem.rfind('.', dash);
  if (dash == std::string_view::npos || dot == std::string_view::npos || dot == 0) return -1;
  const std::string_view counter = stem.substr(dash + 1), pid = stem.substr(dot + 1, dash - dot - 1);
  if (counter.empty() || counter.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  long value = 0;
  auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
  if (ec != std::errc() || end != pid.data() + pid.size() || value <= 0) return -1;
  return static_cast<pid_t>(value);
}

bool Running(pid_t pid) {
#ifdef __EMSCRIPTEN__
  return pid == WriterId();  // no other writer can be running: an older page's files are stale
#else
  return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
#endif
}
}  // namespace

void RemoveStaleTemporaries(const std::filesystem::path& directory) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const pid_t writer = WriterOf(name);
    if (writer <= 0 || Running(writer)) continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored)) std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace cw
