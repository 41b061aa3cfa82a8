// The scene author's commands run as a player of the build would run them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tools/scene_tools.h"
#include "support/harness.h"

namespace cw::test {
namespace {

int RunBinary(const std::string& args, const std::filesystem::path& output) {
  const std::string command = std::string(CREAKWOOD_BINARY) + " " + args + " > " + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CheckScenes, AMissExitsThreeNamingSceneObjectAndName) {
  const auto dir = FreshTempDir("check-scenes");
  const auto assets = dir / "assets";
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directory_symlink(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "resources",
                                            assets / "resources");
  std::filesystem::create_directory_symlink(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "text", assets / "text");
  WriteFile(assets / "scenes" / "typo.json",
            R"({"objects": [{"name": "FPSController"},
                            {"name": "DoorRed", "components": [{"type": "BoxCollider"}, {"type": "Door"}]},
                            {"name": "Key1", "components": [{"type": "BoxCollider"}, {"type": "CODE", "NameB": "1"}]},
                            {"name": "CodeColorRed"}, {"name": "CodeColourGreen"}]})");
  WriteFile(assets / "scenes" / "fine.json", R"({"objects": []})");
  const auto out = dir / "out.txt";
  EXPECT_EQ(RunBinary("check-scenes --assets " + assets.string(), out), 3);
  EXPECT_NE(ReadFile(out).find("typo: Key1: CODE looks up missing object 'CodeColorGreen'"), std::string::npos)
      << ReadFile(out);
  EXPECT_EQ(RunBinary("check-scenes fine --assets " + assets.string(), out), 0) << ReadFile(out);
  EXPECT_EQ(RunBinary("check-scenes nosuch --assets " + assets.string(), out), 2) << "named on the command line";
  EXPECT_NE(ReadFile(out).find("no scene named 'nosuch'"), std::string::npos) << ReadFile(out);
}

TEST(Map, DrawsEveryShippedSceneAsAPng) {
#ifndef CREAKWOOD_MAP
  GTEST_SKIP() << "this build has no cairo";
#else
  const auto dir = FreshTempDir("map");
  for (const auto& name : ShippedScenes({})) {
    const auto png = dir / (name + ".png");
    ASSERT_EQ(RunBinary("map --scene " + name + " --out " + png.string(), dir / "out.txt"), 0)
        << name << ": " << ReadFile(dir / "out.txt");
    const std::string bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 8u) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
  }
  EXPECT_EQ(RunBinary("map --scene game --floor 3.2 --out " + (dir / "up.png").string(), dir / "out.txt"), 0);
  EXPECT_EQ(RunBinary("map --scene nosuch --out " + (dir / "x.png").string(), dir / "out.txt"), 2);
  EXPECT_EQ(RunBinary("map --scene game --out " + (dir / "no" / "dir" / "x.png").string(), dir / "out.txt"), 5);
#endif
}

}  // namespace
}  // namespace cw::test
