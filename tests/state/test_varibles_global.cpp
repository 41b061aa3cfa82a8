/*
 * Checks the game's static state fields through their access by name: a JSON dump, a setter and a
 * reset. The fields outlive a test, so the first test resets before it reads and the second ends
 * with a reset. Names and positions are pinned, so adding or moving a field means updating the
 * numbers here.
 */
#include <gtest/gtest.h>

#include "state/varibles_global.h"

namespace cw {
namespace {

TEST(VariblesGlobal, AllFieldsInDeclarationOrderWithProcessStartValues) {
  VariblesGlobal::Reset();
  auto j = VariblesGlobal::ToJson();
  ASSERT_EQ(VariblesGlobal::FieldCount(), 57);
  std::vector<std::string> names;
  for (auto& [k, v] : j.items()) names.push_back(k);
  EXPECT_EQ(names.front(), "MouseLookControll");
  EXPECT_EQ(names[16], "SelectObject");
  EXPECT_EQ(names[50], "game2_meatCoor");
  EXPECT_EQ(names.back(), "Achievement4");
  EXPECT_EQ(j["SelectObject"], "");
  EXPECT_EQ(j["GameMode"], 1);
  // 0.4f widened to double is not equal to 0.4, so the dump must give the short decimal value.
  EXPECT_EQ(j["Sensitivity"], 0.4);
  EXPECT_EQ(j["SpeedKick"], 350.0);
  EXPECT_EQ(j["CODEnumberGenerateOpen"], "CLOSE");
  EXPECT_EQ(j["infoboxText"], "Test");
  EXPECT_EQ(j["MouseLookControll"], true);
  EXPECT_EQ(j["PositionUP"], false);
  EXPECT_EQ(j["game2_meatCoor"], nlohmann::json({0.0, 0.0, 0.0}));
}

TEST(VariblesGlobal, ResetRestoresAndSetChecksTypes) {
  VariblesGlobal::Set("Level", 2);
  VariblesGlobal::Set("game2_meatCoor", {1, 2, 3});
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, Vec3(1, 2, 3));
  EXPECT_FALSE(VariblesGlobal::Set("Level", "two"));
  // Too large for a 32-bit int, so it must be refused rather than wrapped.
  EXPECT_FALSE(VariblesGlobal::Set("Level", 99999999999));
  EXPECT_FALSE(VariblesGlobal::Set("NoSuchField", 1));
  VariblesGlobal::Reset();
  EXPECT_EQ(VariblesGlobal::Level, 0);
  EXPECT_EQ(VariblesGlobal::game2_meatCoor, Vec3(0));
}

}  // namespace
}  // namespace cw
