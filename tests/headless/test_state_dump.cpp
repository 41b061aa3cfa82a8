// The dump shows each component's fields and the class-level fields under the scene files' keys,
// and the state hash covers the values behind them.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/human_ma.h"
#include "enemies/human_pa.h"
#include "platform/media.h"
#include "platform/navigation.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Checks the driver's two views of game state: the JSON dump, read by key, and the hash, compared
// before and after one change. The helper finds a component by object name and type, skips objects
// inactive in the hierarchy, and returns null when there is no match. Its result points into the
// dump passed in, so that dump must outlive it. The chapter tests share a fixture that loads the
// game scene and runs it before they look.
const nlohmann::ordered_json* Component(const nlohmann::ordered_json& dump, const std::string& object,
                                        const std::string& type) {
  for (auto& o : dump["objects"])
    if (o["name"] == object && o["activeInHierarchy"] == true)
      for (auto& c : o["components"])
        if (c["type"] == type) return &c;
  return nullptr;
}

class ChapterOneState : public ::testing::Test {
 protected:
  void SetUp() override {
    h.SceneNamed("game");
    // Dumps and hashes then describe a scene that has been running, not one just loaded.
    h.Frames(120);
  }
  Harness h;
};

TEST_F(ChapterOneState, ComponentsShowTheirFieldsUnderTheSceneKeys) {
  const auto dump = h.driver().Dump();
  const auto* granny = Component(dump, "GrandMA", "HumanMa");
  ASSERT_NE(granny, nullptr);
  EXPECT_EQ((*granny)["enabled"], true);
  for (const char* key : {"State", "TimerSee", "TimerAttack", "TimerSearch", "AngleSee", "Player"})
    EXPECT_TRUE((*granny)["fields"].contains(key)) << key;
  EXPECT_EQ((*granny)["fields"]["Player"], "FPSController") << "a reference shows the name of what it points at";

  const auto* agent = Component(dump, "GrandMA", "NavMeshAgent");
  ASSERT_NE(agent, nullptr);
  for (const char* key : {"speed", "destination", "isStopped", "velocity"}) EXPECT_TRUE((*agent)["fields"].contains(key)) << key;
  const auto* anim = Component(dump, "GrandMA", "Animator");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ((*anim)["fields"]["parameters"]["walk"].is_boolean(), true) << "the flags as they stand";

  const auto& classes = dump["classes"];
  EXPECT_EQ(classes["HumanPa"]["State2"], 0);
  EXPECT_EQ(classes["HumanPa"]["CameraPosition"], true);
  // Read after the dump, with no frame in between, so the static still holds the value that was
  // dumped. ShortestDouble is applied because the dump writes floats in their shortest form: 0.1f
  // widened directly to double is about 0.1000000015 and would not compare equal to 0.1.
  const Vec3 goal = HumanMa::PositionGo;
  EXPECT_EQ(classes["HumanMa"]["PositionGo"], nlohmann::ordered_json({ShortestDouble(goal.x), ShortestDouble(goal.y),
                                                                      ShortestDouble(goal.z)}));
}

TEST(StateDump, FloatsAreTheShortestTextThatReadsBack) {
  Harness h;
  // The colour gives three numbers and the dump shows four, the last being an alpha of 1.0.
  h.Scene(R"([{"name": "Lamp", "components": [{"type": "Light", "intensity": 0.1, "color": [0.3, 1, 1]}]}])");
  const std::string text = h.driver().Dump().dump();
  EXPECT_NE(text.find(R"("intensity":0.1)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("color":[0.3,1.0,1.0,1.0])"), std::string::npos) << text;
  EXPECT_EQ(h.driver().Dump().dump(), text) << "the dump is deterministic";
}

// One small change of state that the old text hash missed must change the hash of that frame.
TEST_F(ChapterOneState, OneChangedValueChangesTheHash) {
  struct Change {
    const char* what;
    std::function<void(Harness&)> apply;
  };
  const Change changes[] = {
      {"a pursuer timer", [](Harness& h) { h.Component<HumanMa>("GrandMA").TimerSearch += 0.001f; }},
      {"an animator flag", [](Harness& h) { h.Component<Animator>("GrandMA").SetBool("attack", true); }},
      {"an agent destination",
       [](Harness& h) {
         auto& agent = h.Component<NavMeshAgent>("GrandMA");
         agent.SetDestination(agent.destination() + Vec3(1, 0, 0));
       }},
      {"a class-level field", [](Harness&) { HumanPa::State2 = 1; }},
      {"the generator", [](Harness& h) { h.engine().random().Range(0, 10); }},
  };
  // The changes add up on one harness, so the hash is taken afresh before each. No frame runs
  // between the two hashes, so a difference can come only from the change applied.
  for (const Change& change : changes) {
    const std::uint64_t before = h.driver().StateHash();
    EXPECT_EQ(h.driver().StateHash(), before) << "hashing changes nothing";
    change.apply(h);
    EXPECT_NE(h.driver().StateHash(), before) << change.what;
  }
}

}  // namespace
}  // namespace cw::test
