/*
 * Runs Prefs against a real file under a fresh temporary directory and compares the exact bytes on
 * disk after each change. The fixture only picks the path; config/prefs.json appears once WriteRaw
 * plants it or a setter writes it, so a test can also begin with no file. What persists is checked
 * by a second Prefs on the same path, and a failing disk is played by a FileOps subclass passed to
 * the constructor.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/harness.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A disk that is full until told otherwise.
struct FullDiskOps : FileOps {
  bool full = true;
  std::error_code Write(int fd, std::string_view bytes, std::size_t& written) override {
    if (full) {
      written = 0;
      return std::make_error_code(std::errc::no_space_on_device);
    }
    return FileOps::Write(fd, bytes, written);
  }
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::FreshTempDir("store");
    file_ = root_ / "config" / "prefs.json";
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteRaw(std::string_view bytes) const {
    fs::create_directories(file_.parent_path());
    std::ofstream(file_, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path root_;
  fs::path file_;
};

TEST_F(PrefsTest, ValuesSurviveANewInstanceInPlace) {
  {
    Prefs prefs(file_);
    EXPECT_FALSE(prefs.HasKey("enemy"));
    EXPECT_EQ(prefs.GetInt("enemy", 7), 7);
    prefs.SetInt("enemy", 2);
    // Read while prefs is still alive, so the setter itself must have written the file, not the
    // destructor.
    EXPECT_EQ(ReadRaw(file_), R"({"enemy":2})");
    prefs.SetInt("volume", -1);
    prefs.SetInt("enemy", 3);
  }
  // The second value for enemy takes the place of the first one, ahead of volume, instead of
  // moving to the end.
  EXPECT_EQ(ReadRaw(file_), R"({"enemy":3,"volume":-1})");

  Prefs reloaded(file_);
  EXPECT_TRUE(reloaded.HasKey("enemy"));
  EXPECT_EQ(reloaded.GetInt("enemy"), 3);
  EXPECT_EQ(reloaded.GetInt("volume", 5), -1);

  reloaded.DeleteAll();
  EXPECT_FALSE(reloaded.HasKey("enemy"));
  EXPECT_EQ(ReadRaw(file_), "{}");
  EXPECT_FALSE(Prefs(file_).HasKey("enemy"));
}

TEST_F(PrefsTest, OnlyThirtyTwoBitIntegersCountButOthersAreKept) {
  const std::string stored =
      R"({"a":1,"b":2.5,"c":"3","d":99999999999,"e":-2147483648,"f":2147483648,"g":1e2,"h":true,"i":2.0})";
  WriteRaw(stored);
  Prefs prefs(file_);

  EXPECT_EQ(prefs.GetInt("a", 9), 1);
  EXPECT_EQ(prefs.GetInt("e", 9), -2147483648);
  // d and f are out of range, f by just one; g and i are whole in value but spelt with an exponent
  // or a fraction.
  for (const char* ignored : {"b", "c", "d", "f", "g", "h", "i"}) {
    EXPECT_FALSE(prefs.HasKey(ignored)) << ignored;
    EXPECT_EQ(prefs.GetInt(ignored, 9), 9) << ignored;
  }

  prefs.SetInt("d", 4);
  EXPECT_EQ(ReadRaw(file_),
            R"({"a":1,"b":2.5,"c":"3","d":4,"e":-2147483648,"f":2147483648,"g":1e2,"h":true,"i":2.0})");
}

TEST_F(PrefsTest, DamagedFileReadsEmptyAndIsSetAsideOnFirstWrite) {
  // The explicit 13 counts the 11 bytes of the object, the NUL and the x. Without it the string
  // would end at the NUL and hold a valid document.
  for (std::string damaged : {std::string(R"({"enemy":2)"), std::string("{\"enemy\":2}\0x", 13)}) {
    WriteRaw(damaged);
    Prefs prefs(file_);
    EXPECT_FALSE(prefs.HasKey("enemy"));
    EXPECT_EQ(ReadRaw(file_), damaged) << "reading alone changes nothing";

    prefs.SetInt("enemy", 1);

    EXPECT_EQ(ReadRaw(file_), R"({"enemy":1})");
    // On the second pass a .bad file from the first already exists, so setting aside has to
    // replace it.
    EXPECT_EQ(ReadRaw(fs::path(file_) += ".bad"), damaged);
  }
}

TEST_F(PrefsTest, FailedWriteKeepsTheOldFileAndTheNewValueInMemory) {
  WriteRaw(R"({"enemy":2})");
  FullDiskOps ops;
  Prefs prefs(file_, ops);

  EXPECT_THROW(prefs.SetInt("enemy", 3), StoreError);

  EXPECT_EQ(prefs.GetInt("enemy"), 3);
  EXPECT_EQ(ReadRaw(file_), R"({"enemy":2})");
  EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";

  ops.full = false;
  prefs.SetInt("volume", 4);
  // Saving volume also brings enemy 3 to disk, the value whose own write had failed.
  EXPECT_EQ(ReadRaw(file_), R"({"enemy":3,"volume":4})");
}

}  // namespace
}  // namespace cw
