// The yard walkthrough end to end: real physics and navigation, the scripted input of
// assets/scripts/yard.txt, from the locked door to the car escape.
#include <gtest/gtest.h>

#include "state/varibles_global.h"
#include "support/harness.h"
#include "world/world_fixture.h"

namespace cw::test {
namespace {

// Plays the whole yard script once and checks the result in two stages, just before the last tap
// on the car and just after it. The first stage reads object poses from a dump and progress from
// the static game state; the second reads events, statics and the save file. The dump is a
// snapshot, so a null from the helper means the object was gone when it was taken.
const nlohmann::ordered_json* Object(const nlohmann::ordered_json& dump, const std::string& name) {
  for (auto& o : dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

TEST(YardWalkthrough, KeyDoorCodeWallBoltsAndTheCarEscape) {
  Harness h(EnglishRun());
  h.SceneNamed("yard");
  h.driver().SetScript(ReadScriptFile(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scripts" / "yard.txt"));
  h.Seconds(151.9f);  // every step but the last tap on the car
  const auto dump = h.driver().Dump();
  auto* door = Object(dump, "DoorRed");
  ASSERT_NE(door, nullptr);
  EXPECT_NEAR((*door)["rotation"][1].get<double>(), 270, 1e-3) << "the locked door stands open";
  EXPECT_EQ(Object(dump, "WallWeak"), nullptr) << "the wall is broken";
  EXPECT_EQ(Object(dump, "Krishka"), nullptr) << "the cover fell and went";
  for (const char* bolt : {"Bolt1", "Bolt2", "Bolt3", "Bolt4"}) EXPECT_EQ(Object(dump, bolt), nullptr) << bolt;
  EXPECT_EQ(VariblesGlobal::CODEnumberGenerateOpen, "OPEN");
  EXPECT_NEAR((*Object(dump, "DoorCodeYard"))["rotation"][1].get<double>(), 270, 1e-3);
  EXPECT_EQ(VariblesGlobal::carKoleso, 2);
  EXPECT_EQ(VariblesGlobal::carBenzin, 1);
  EXPECT_EQ(VariblesGlobal::SelectObject, "keycar");

  // 151.9 + 1.1 = 153 seconds in all, enough for the last tap and the change to the final scene.
  h.Seconds(1.1f);
  EXPECT_EQ(h.Count("scene", "name", "final"), 1);
  EXPECT_EQ(VariblesGlobal::Level, 1);
  EXPECT_EQ(VariblesGlobal::Achievement1, 1);
  EXPECT_EQ(ReadFile(h.dataDir() / "saves" / "save.txt.json"),
            R"({"Sensitivity":0.4,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  // The message is evaluated only on failure, when the list has an entry, so front() is not called
  // on an empty list.
  EXPECT_TRUE(h.Events("log").empty()) << h.Events("log").front().dump();
}

}  // namespace
}  // namespace cw::test
