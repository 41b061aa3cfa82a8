// Instances kept ready out of the scene: using one is the same, to the journal, the dump and the
// state hash, as building the template then; its destroy puts it back; and it takes no heap.
#include <gtest/gtest.h>

#include "platform/media/media.h"
#include "support/counting_allocator.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr const char* kSound = "sound/kickSound";  // one object, an AudioSource that removes itself

// Two plays of the sound, the first one's volume changed by game code, frame by frame.
struct Play {
  std::vector<std::uint64_t> hashes;
  std::vector<nlohmann::ordered_json> journal;
  nlohmann::ordered_json dump;
  bool firstRefGone = false;
  std::uint64_t secondAllocations = 0;
};

Play PlayTwice(bool kept) {
  Harness h;
  h.Scene(R"({"objects": [{"name": "Floor"}]})");
  h.Frame();
  if (kept) {
    EXPECT_TRUE(h.engine().KeepInstances(kSound, 1));
    EXPECT_EQ(h.Find("kickSound"), nullptr) << "a spare is no part of the scene";
  }
  Play play;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      h.Frame();
      play.hashes.push_back(h.driver().StateHash());
    }
  };
  GameObject* first = h.engine().Instantiate(kSound);
  ObjectRef firstRef(first);
  first->GetComponent<AudioSource>()->volume = 0.25f;
  frames(60);  // it removes itself after 0.6 s
  play.firstRefGone = !firstRef;
  const std::uint64_t before = AllocationCount();
  GameObject* second = h.engine().Instantiate(kSound);
  play.secondAllocations = AllocationCount() - before;
  EXPECT_NE(second, nullptr);
  EXPECT_FALSE(firstRef) << "a reference to the first use stays empty";
  frames(10);
  play.dump = h.driver().Dump();
  play.journal = h.engine().journal().events();
  return play;
}

TEST(KeptInstances, UsingOneIsBuildingTheTemplate) {
  const Play built = PlayTwice(false);
  const Play kept = PlayTwice(true);
  EXPECT_EQ(kept.hashes, built.hashes);
  EXPECT_EQ(kept.journal, built.journal);
  EXPECT_EQ(kept.dump, built.dump) << "the second use starts from the template, not from the first's volume";
  EXPECT_TRUE(kept.firstRefGone);
  EXPECT_TRUE(built.firstRefGone);
  if (CountingAllocations()) EXPECT_EQ(kept.secondAllocations, 0u);
}

TEST(KeptInstances, OnlyTemplatesThatCanBeRewoundAreKept) {
  Harness h;
  h.Scene(R"({"objects": [{"name": "Floor"}]})");
  h.Frame();
  EXPECT_FALSE(h.engine().KeepInstances("UI/infobox", 1)) << "children and UI components build each time";
  EXPECT_FALSE(h.engine().KeepInstances("no/such/template", 1));
  EXPECT_NE(h.engine().Instantiate("UI/infobox"), nullptr);
}

}  // namespace
}  // namespace cw::test
