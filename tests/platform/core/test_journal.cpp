// The journal keeps the frame's events compact and shows them as JSON: readers, the file and the
// listener see the same events whichever way they were recorded.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/journal.h"
#include "support/counting_allocator.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Records the same kinds of events by both routes, ready-made JSON and compact fields, and
// requires one result in memory, in the file and at the listener. A second test counts allocations
// to show that the compact route costs none once its texts are known.
TEST(Journal, CompactAndJsonRecordsReadTheSameInOrderInMemoryTheFileAndTheListener) {
  const auto file = FreshTempDir("journal") / "journal.jsonl";
  Journal j;
  std::int64_t frame = 3;
  // The clock reads `frame` by reference, so raising the variable later moves the journal to frame
  // 4.
  j.SetClock([&] { return std::pair<std::int64_t, float>{frame, 0.1f}; });
  j.OpenFile(file.string());
  std::vector<std::string> heard;
  j.SetListener([&](const nlohmann::ordered_json& e) { heard.push_back(e.dump()); });

  // A plain 0.1f widened to double would print as 0.10000000149, so the JSON route needs the
  // shortened value to equal the compact one.
  j.Record("sound", {{"resource", "Sound/step"}, {"position", {ShortestDouble(0.1f), 1.0, -2.5}}});
  j.RecordFields("sound", {{"resource", "Sound/step"}, {"position", Vec3(0.1f, 1, -2.5f)}});
  ++frame;
  j.RecordFields("anim", {{"object", std::string("Door")}, {"param", "open"}, {"value", true}, {"speed", 0.5}});
  j.Record("log", {{"text", "done"}});

  const auto& events = j.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[1], events[0]) << "a compact record is the same event";
  EXPECT_EQ(events[2].dump(), R"({"frame":4,"t":0.1,"kind":"anim","object":"Door","param":"open","value":true,"speed":0.5})");
  EXPECT_EQ(events[3]["kind"], "log");
  EXPECT_EQ(j.OfKind("sound").size(), 2u);

  std::ostringstream lines;
  for (auto& e : events) lines << e.dump() << '\n';
  // The file is read while the journal still has it open, so each record must already have been
  // written out.
  EXPECT_EQ(ReadFile(file), lines.str());
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[2], events[2].dump());

  j.Clear();
  EXPECT_TRUE(j.events().empty());
  // Recording after Clear checks that new events resolve to their own texts and not to ones left
  // from before.
  j.RecordFields("sound", {{"resource", "Sound/again"}});
  ASSERT_EQ(j.events().size(), 1u);
  EXPECT_EQ(j.events()[0]["resource"], "Sound/again");
}

TEST(Journal, CompactRecordsOfTextsAlreadySeenAllocateNothing) {
  if (!CountingAllocations()) GTEST_SKIP() << "sanitizer builds keep their own allocator";
  Journal j;
  const std::string clip = "Sound/step_wood";
  // The first record may allocate, since its texts are new. The count begins after it.
  j.RecordFields("sound", {{"resource", clip}, {"position", Vec3(1, 2, 3)}});
  const std::uint64_t before = AllocationCount();
  for (int i = 0; i < 1000; ++i) j.RecordFields("sound", {{"resource", clip}, {"position", Vec3(i, 0, 0)}});
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_EQ(j.events().size(), 1001u);
  // The warm-up record holds index 0, so the last loop value, 999, is at index 1000. Events are
  // read only after the count is taken, because reading them may build JSON.
  EXPECT_EQ(j.events()[1000]["position"][0], 999.0);
}

}  // namespace
}  // namespace cw::test
