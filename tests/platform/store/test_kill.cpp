// A save killed at any point of its commit leaves the previous or the next document whole, never a
// torn or empty one, and the temporaries of killed writers do not pile up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/save_store.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr int kMembers = 40;

std::string Key(int i) { return "k" + std::to_string(i); }

// Every member is derived from the generation, so a torn or mixed document cannot pass.
void CommitGeneration(SaveStore& store, int gen) {
  SaveWriter w = store.OpenForWriting("doc");
  store.Set(w, "gen", gen);
  for (int i = 0; i < kMembers; ++i) store.Set(w, Key(i), gen * 1000 + i);
  store.Commit(w);
}

int ReadGeneration(SaveStore& store) {
  SaveReader r = store.OpenForReading("doc");
  const int gen = std::stoi(store.ReadText(r, "gen"));
  EXPECT_EQ(r.members().size(), kMembers + 1u);
  for (int i = 0; i < kMembers; ++i) EXPECT_EQ(store.ReadText(r, Key(i)), std::to_string(gen * 1000 + i));
  return gen;
}

// The file calls of one commit, each a point a kill can land on: before the call, or (for a write)
// with half its bytes on disk. The process really dies there, by SIGKILL, at the same point on every
// run however loaded the machine is.
struct KillPoint {
  std::size_t call;  // index among the commit's file calls; past the last: after the commit
  bool halfWritten;
};

class KillingOps : public FileOps {
 public:
  explicit KillingOps(std::optional<KillPoint> at) : at_(at) {}
  std::vector<std::string> calls;  // the calls made, by name

  std::error_code CreateExclusive(const std::filesystem::path& path, int& fd) override {
    Before("create");
    return FileOps::CreateExclusive(path, fd);
  }
  std::error_code Write(int fd, std::string_view bytes, std::size_t& written) override {
    if (Here() && at_->halfWritten) {
      FileOps::Write(fd, bytes.substr(0, bytes.size() / 2), written);
      ::raise(SIGKILL);
    }
    Before("write");
    return FileOps::Write(fd, bytes, written);
  }
  std::error_code Sync(int fd) override { return Before("fsync"), FileOps::Sync(fd); }
  std::error_code Close(int fd) override { return Before("close"), FileOps::Close(fd); }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return Before("rename"), FileOps::Rename(from, to);
  }
  std::error_code SyncDirectory(const std::filesystem::path& directory) override {
    return Before("fsync directory"), FileOps::SyncDirectory(directory);
  }
  std::error_code Remove(const std::filesystem::path& path) override { return Before("remove"), FileOps::Remove(path); }
  // After the commit returned.
  void Done() {
    if (Here()) ::raise(SIGKILL);
  }

 private:
  bool Here() const { return at_ && at_->call == calls.size(); }
  void Before(const char* name) {
    if (Here() && !at_->halfWritten) ::raise(SIGKILL);
    calls.push_back(name);
  }
  std::optional<KillPoint> at_;
};

TEST(SaveKills, EveryKillLeavesTheOldOrTheNewGenerationWhole) {
  const auto dir = FreshTempDir("kill") / "saves";
  // One commit watched, not killed, gives the points and where its rename (the commit point) is.
  KillingOps watch(std::nullopt);
  {
    SaveStore store(dir / "watched", watch);
    CommitGeneration(store, 0);
  }
  const auto rename = std::find(watch.calls.begin(), watch.calls.end(), "rename");
  ASSERT_NE(rename, watch.calls.end());
  const std::size_t renameAt = static_cast<std::size_t>(rename - watch.calls.begin());
  std::vector<KillPoint> points;
  for (std::size_t i = 0; i <= watch.calls.size(); ++i) {
    points.push_back({i, false});
    if (i < watch.calls.size() && watch.calls[i] == "write") points.push_back({i, true});
  }
  {
    SaveStore store(dir);
    CommitGeneration(store, 0);
  }
  int gen = 0;
  for (const KillPoint& point : points) {
    const std::string where = (point.call < watch.calls.size() ? watch.calls[point.call] : std::string("after the commit")) +
                              (point.halfWritten ? ", half written" : "");
    SCOPED_TRACE("killed at call " + std::to_string(point.call) + " (" + where + ")");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillingOps ops(point);
      SaveStore store(dir, ops);
      CommitGeneration(store, gen + 1);
      ops.Done();
      _exit(0);  // not reached: the parent sees an exit, not the kill, and fails
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child must die by the kill, not on its own";

    auto temporaries = [&] {
      return std::count_if(std::filesystem::directory_iterator(dir), {}, [](const auto& e) { return e.path().extension() == ".tmp"; });
    };
    // Between creating its temporary and renaming it, the killed writer leaves it behind.
    EXPECT_EQ(temporaries(), point.call > 0 && point.call <= renameAt ? 1 : 0);
    SaveStore store(dir);  // opening clears the killed writer's temporary
    const int now = ReadGeneration(store);
    // Up to the rename the old document stands; from the rename on, the new one.
    const bool renamed = !point.halfWritten && point.call > renameAt;
    EXPECT_EQ(now, renamed ? gen + 1 : gen);
    gen = now;
    EXPECT_EQ(temporaries(), 0);
  }
  EXPECT_GT(gen, 0) << "some kills came after a commit";
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace cw::test
