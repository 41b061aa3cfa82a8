// The scene author's commands run as a player of the build would run them.
#include <gtest/gtest.h>

#ifdef CREAKWOOD_MAP
#include <cairo.h>
#endif

#include <cstdlib>

#include "tools/scene_tools.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Runs the built binary from a shell and judges its exit code, its printed text and the pictures
// it writes. RunBinary sends both output streams to a file that is replaced on each call, so a
// later read sees just the last run; it returns -1 when the shell did not exit normally. The
// check-scenes test feeds it a small made-up assets folder, while the map tests draw the real
// scenes. Pixels decodes a drawing so that it can be compared with the committed plan point by
// point.
int RunBinary(const std::string& args, const std::filesystem::path& output) {
  const std::string command = std::string(CREAKWOOD_BINARY) + " " + args + " > " + output.string() + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CheckScenes, AMissExitsThreeNamingSceneObjectAndName) {
  const auto dir = FreshTempDir("check-scenes");
  const auto assets = dir / "assets";
  // Creating scenes also creates its parent, which must exist before the two links below can be
  // placed in it.
  std::filesystem::create_directories(assets / "scenes");
  // The resources and text are links to the real ones, while scenes is a real folder holding just
  // the two files written below, so a check without a scene name meets no shipped scene.
  std::filesystem::create_directory_symlink(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "resources",
                                            assets / "resources");
  std::filesystem::create_directory_symlink(std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "text", assets / "text");
  // The misspelling is CodeColourGreen: Key1 looks up CodeColorGreen and misses it, while
  // CodeColorRed is there to be found. The Sign names a picture that has no look, so one run has
  // to report two different kinds of miss.
  WriteFile(assets / "scenes" / "typo.json",
            R"({"objects": [{"name": "FPSController"},
                            {"name": "DoorRed", "components": [{"type": "BoxCollider"}, {"type": "Door"}]},
                            {"name": "Key1", "components": [{"type": "BoxCollider"}, {"type": "CODE", "NameB": "1"}]},
                            {"name": "CodeColorRed"}, {"name": "CodeColourGreen"},
                            {"name": "Sign", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "btn_nosuch"}]}]})");
  WriteFile(assets / "scenes" / "fine.json", R"({"objects": []})");
  const auto out = dir / "out.txt";
  EXPECT_EQ(RunBinary("check-scenes --assets " + assets.string(), out), 3);
  EXPECT_NE(ReadFile(out).find("typo: Key1: CODE looks up missing object 'CodeColorGreen'"), std::string::npos)
      << ReadFile(out);
  EXPECT_NE(ReadFile(out).find("typo: Sign: picture 'btn_nosuch' has no look"), std::string::npos) << ReadFile(out);
  // Naming fine leaves typo out of the check, so the folder that gave 3 above now gives 0. A name
  // that matches no scene gives 2, distinct from a miss found inside a scene.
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
    // A PNG begins with an eight-byte signature whose bytes 1 to 3 spell PNG. The size check comes
    // first because substr throws when its start lies past the end.
    ASSERT_GT(bytes.size(), 8u) << name;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
  }
  EXPECT_EQ(RunBinary("map --scene game --floor 3.2 --out " + (dir / "up.png").string(), dir / "out.txt"), 0);
  EXPECT_EQ(RunBinary("map --scene nosuch --out " + (dir / "x.png").string(), dir / "out.txt"), 2);
  // The folders no and dir are never made, so this expects 5 for an output that cannot be written,
  // apart from the 2 for an unknown scene.
  EXPECT_EQ(RunBinary("map --scene game --out " + (dir / "no" / "dir" / "x.png").string(), dir / "out.txt"), 5);
#endif
}

#ifdef CREAKWOOD_MAP
// The pixels of a PNG, or empty when it does not read.
std::vector<std::uint32_t> Pixels(const std::filesystem::path& png, int& width, int& height) {
  // Cairo hands back an error surface rather than null when the file does not read, so the status
  // decides, and the destroy below is right in both cases. On failure width and height keep the
  // caller's values.
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.string().c_str());
  std::vector<std::uint32_t> out;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    width = cairo_image_surface_get_width(s);
    height = cairo_image_surface_get_height(s);
    // Rows are stepped by the stride in bytes, since cairo may pad them. With a stride of 1200,
    // row 2 starts at byte 2400, and x then counts four-byte pixels from there.
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) out.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
  }
  cairo_surface_destroy(s);
  return out;
}
#endif

// The plans in docs/ are what `creakwood map` draws from the scenes as they are now.
TEST(Map, TheCommittedPlansAreWhatTheMapCommandDrawsNow) {
#ifndef CREAKWOOD_MAP
  GTEST_SKIP() << "this build has no cairo";
#else
  const auto dir = FreshTempDir("plans");
  const std::filesystem::path docs = std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "docs" / "plans";
  for (const auto& [file, args] : std::vector<std::pair<std::string, std::string>>{
           {"game-ground.png", "--scene game --floor 0"}, {"game-upper.png", "--scene game --floor 3.2"},
           {"game2.png", "--scene game2 --floor 0"}}) {
    ASSERT_EQ(RunBinary("map " + args + " --out " + (dir / file).string(), dir / "out.txt"), 0) << file;
    int w = 0, h = 0, cw = 0, ch = 0;
    const auto drawn = Pixels(dir / file, w, h);
    const auto committed = Pixels(docs / file, cw, ch);
    // Two unreadable pictures would both be empty and 0 by 0, and so would pass as equal without
    // this check.
    ASSERT_FALSE(drawn.empty()) << file;
    // Equal sizes must be settled before the loop, which uses one index for both pictures. A
    // committed plan that does not read keeps 0 by 0 and stops here.
    ASSERT_EQ(std::make_pair(w, h), std::make_pair(cw, ch)) << file << ": run creakwood map " << args << " --out docs/plans/" << file;
    std::size_t differ = 0;
    // Decoded pixels are compared, not file bytes, so a different PNG compression of the same
    // drawing still passes. Each mismatch adds 1.
    for (std::size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != committed[i];
    EXPECT_EQ(differ, 0u) << file << ": run creakwood map " << args << " --out docs/plans/" << file;
  }
#endif
}

}  // namespace
}  // namespace cw::test
