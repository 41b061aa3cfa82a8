// The save document as the game reads and writes it.
#include <gtest/gtest.h>

#include "state/save_load_g.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

// Compared byte for byte, so the order of the members and the absence of spaces are part of the
// expectation.
constexpr const char* kDefault =
    R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})";
constexpr const char* kSaverScene = R"([{"name": "Saver", "components": [{"type": "SaveLoadG"}]}])";

class SaveDocument : public ::testing::Test {
 protected:
  std::filesystem::path file() { return h.dataDir() / "saves" / "save.txt.json"; }
  // The bytes must be on disk before the scene loads, because the saver component reads the file
  // at its start; the frame lets that start run.
  void StartWith(const std::string& bytes) {
    WriteFile(file(), bytes);
    h.Scene(kSaverScene);
    h.Frame();
  }
  Harness h;
};

TEST_F(SaveDocument, FirstStartWritesTheDefaultDocument) {
  h.Scene(kSaverScene);
  h.Frame();
  EXPECT_EQ(ReadFile(file()), kDefault);
}

// The file has Level before Sensitivity and a member the game does not know. Saving must keep that
// order and that member and change only the values; spaces between tokens are dropped. 0.45f is
// written as 0.45, not with the longer digits of its exact binary value.
TEST_F(SaveDocument, ProgressRewritesMembersInTheirPlaces) {
  StartWith(R"({"Level":0,"Sensitivity":0.4,"Extra":[1, {"a": "b c"}],"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  VariblesGlobal::Sensitivity = 0.45f;
  VariblesGlobal::Level = 1;
  VariblesGlobal::Achievement1 = 1;
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadFile(file()),
            R"({"Level":1,"Sensitivity":0.45,"Extra":[1,{"a":"b c"}],"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
}

// Sensitivity is read before Level and the achievements after it. With Level absent the load takes
// 1.5, stops, and leaves Level at the 2 set here and Achievement1 at 0. The explicit save then
// writes those memory values over the 1s in the file.
TEST_F(SaveDocument, LoadStopsAtAMissingKeyAndWritesNothing) {
  const std::string partial = R"({"Sensitivity":1.5,"Achievement1":1,"Achievement2":1,"Achievement3":1,"Achievement4":1})";
  VariblesGlobal::Level = 2;
  StartWith(partial);
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 1.5f);
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::Achievement1, 0) << "fields after the missing key keep their values";
  EXPECT_EQ(ReadFile(file()), partial) << "the closing save does not run";
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadFile(file()),
            R"({"Sensitivity":1.5,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0,"Level":2})")
      << "the next save appends the missing member at the end";
}

TEST_F(SaveDocument, AFullLoadStoresEveryFieldAndSavesAgain) {
  // Sensitivity stands in the file as the integer 3; it must load as a float and be written back
  // as 3, not 3.0.
  StartWith(R"({"Sensitivity":3,"Level":2,"Achievement1":1,"Achievement2":0,"Achievement3":1,"Achievement4":1})");
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 3.0f);
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::Achievement3, 1);
  EXPECT_EQ(VariblesGlobal::Achievement4, 1);
  EXPECT_EQ(ReadFile(file()), R"({"Sensitivity":3,"Level":2,"Achievement1":1,"Achievement2":0,"Achievement3":1,"Achievement4":1})");
}

TEST_F(SaveDocument, DecimalsReadWithAPointWhateverTheLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  // German uses a decimal comma, so a reader that followed the locale would stop at the point in
  // 0.4 and yield 0.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // may not exist; the point is that nothing consults it
  StartWith(kDefault);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, 0.4f);
}

// One unusual file and the two fields the load must leave behind. An initial value means the load
// did not get as far as storing that field.
struct OddFile {
  const char* label;
  std::string bytes;
  float sensitivity;  // what the load leaves in the state block (initial 0.4)
  int level;          // initial 0
};

class OddSaveFiles : public ::testing::TestWithParam<OddFile> {};

TEST_P(OddSaveFiles, NeverCrashAndLoadWhatConverts) {
  // Each case builds its own harness, as this fixture has none, so no file or state carries over
  // from the case before.
  Harness h;
  VariblesGlobal::Level = 0;
  auto file = h.dataDir() / "saves" / "save.txt.json";
  WriteFile(file, GetParam().bytes);
  h.Scene(kSaverScene);
  h.Frame();
  EXPECT_FLOAT_EQ(VariblesGlobal::Sensitivity, GetParam().sensitivity);
  EXPECT_EQ(VariblesGlobal::Level, GetParam().level);
  // A later save always leaves a readable document.
  SaveLoadG::SaveData();
  auto text = ReadFile(file);
  EXPECT_EQ(text.front(), '{');
  EXPECT_EQ(text.back(), '}');
}

// Text that does not parse stores nothing, not even members before the break. In a document that
// parses, storing stops at the first value that does not convert: 1e39 exceeds a float, so Level
// stays 0 too, while 99999999999 exceeds an int after Sensitivity is already stored. Of duplicate
// keys the last wins. The "nul" case passes its length, 19 characters of JSON plus the zero byte
// and "xx", because a plain C string would end at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddSaveFiles,
    ::testing::Values(
        OddFile{"truncated", R"({"Sensitivity":0.8,"Level":1,"Achiev)", 0.4f, 0},
        OddFile{"not_an_object", "[0.8, 1]", 0.4f, 0},
        OddFile{"a_number", "5", 0.4f, 0},
        OddFile{"wrong_types", R"({"Sensitivity":"fast","Level":1})", 0.4f, 0},
        OddFile{"level_not_integer", R"({"Sensitivity":0.8,"Level":1.5})", 0.8f, 0},
        OddFile{"bom", "\xEF\xBB\xBF" + std::string(R"({"Sensitivity":0.8,"Level":1,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})"), 0.8f, 1},
        OddFile{"huge_number", R"({"Sensitivity":0.8,"Level":99999999999})", 0.8f, 0},
        OddFile{"huge_float", R"({"Sensitivity":1e39,"Level":1})", 0.4f, 0},
        OddFile{"duplicate_keys", R"({"Sensitivity":0.8,"Level":1,"Level":2,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})", 0.8f, 2},
        OddFile{"empty", "", 0.4f, 0},
        OddFile{"nul", std::string("{\"Sensitivity\":0.8}\0xx", 22), 0.4f, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveDocument, ADamagedDocumentIsKeptAsideNotLost) {
  StartWith(R"({"Sensitivity":0.8,"Lev)");
  // The failed load left the state at its initial values, so this save writes the default
  // document, while the damaged bytes move unchanged to the .bad file.
  SaveLoadG::SaveData();
  EXPECT_EQ(ReadFile(file().string() + ".bad"), R"({"Sensitivity":0.8,"Lev)");
  EXPECT_EQ(ReadFile(file()), kDefault);
}

}  // namespace
}  // namespace cw::test
