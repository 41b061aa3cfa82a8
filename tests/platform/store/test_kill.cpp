// A save killed at any moment leaves the previous or the next document whole, never a torn or
// empty one, and the temporaries of killed writers do not pile up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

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

TEST(SaveKills, EveryKillLeavesTheOldOrTheNewGenerationWhole) {
  const auto dir = FreshTempDir("kill") / "saves";
  {
    SaveStore store(dir);
    CommitGeneration(store, 0);
  }
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> pause(0, 1500);  // microseconds
  int gen = 0, advanced = 0;
  for (int kill = 0; kill < 300; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The next generation, committed over and over, so the kill lands inside a commit.
      SaveStore store(dir);
      for (;;) CommitGeneration(store, gen + 1);
    }
    usleep(static_cast<useconds_t>(pause(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must die by the kill, not on its own";

    SaveStore store(dir);  // opening clears the killed writer's temporary
    const int now = ReadGeneration(store);
    ASSERT_TRUE(now == gen || now == gen + 1) << "kill " << kill << ": generation " << now << " after " << gen;
    advanced += now != gen;
    gen = now;
    for (auto& entry : std::filesystem::directory_iterator(dir))
      ASSERT_NE(entry.path().extension(), ".tmp") << "kill " << kill << " left " << entry.path();
  }
  EXPECT_GT(advanced, 0) << "some kills came after a commit";
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace cw::test
