/*
 * Exercises SaveStore on real directories, from opening a document to committing it, and compares
 * file bytes and directory listings. Most tests plant a file with WriteRaw, go through a reader or
 * a writer, and then look at the disk behind the store's back. SaveState is the usual commit, and
 * FailingFileOps sits between the store and the disk to break one chosen step of it. Each test has
 * its own root, and table tests give each case its own store directory, so no case sees another's
 * leftovers.
 */
#include "platform/store/save_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "support/harness.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// These are the bytes SaveState produces for 0.4, 0, 0 in an empty store, so the member order here
// must follow the order of its Set calls. It also serves as the old file in the failure tests.
constexpr std::string_view kDefaultDocument =
    R"({"Sensitivity":0.4,"Level":0,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})";

// Fails one step of a write the way a full disk or a dying card would.
struct FailingFileOps : FileOps {
  // One step fails at a time; the others go to the real disk, so the files a failure leaves behind
  // are real too.
  enum class Step { kNone, kWrite, kSync, kClose, kRename, kSyncDirectory };
  Step fail = Step::kNone;
  std::size_t bytes_before_failure = 0;  // for kWrite
  // Upper limit on the bytes one Write call accepts. A small value forces short writes that
  // succeed, which the caller must continue by itself.
  std::size_t max_chunk = std::numeric_limits<std::size_t>::max();

  // A write failure can come late. With bytes_before_failure at 10, the first call writes at most
  // 10 bytes and reports success; once the count has dropped to 0, the next call writes nothing
  // and returns the error. That relies on the caller coming back with the rest after a short
  // write.
  std::error_code Write(int fd, std::string_view bytes, std::size_t& written) override {
    bytes = bytes.substr(0, max_chunk);
    if (fail == Step::kWrite) {
      if (bytes_before_failure == 0) {
        written = 0;
        return std::make_error_code(std::errc::no_space_on_device);
      }
      // Trimming to the remaining count also keeps the subtraction below from wrapping around,
      // since written cannot exceed it.
      bytes = bytes.substr(0, bytes_before_failure);
    }
    std::error_code ec = FileOps::Write(fd, bytes, written);
    if (fail == Step::kWrite) bytes_before_failure -= written;
    return ec;
  }
  std::error_code Sync(int fd) override { return Failing(Step::kSync) ? Failure() : FileOps::Sync(fd); }
  std::error_code Close(int fd) override {
    // Close for real either way, or the test leaks a descriptor.
    std::error_code ec = FileOps::Close(fd);
    return Failing(Step::kClose) ? Failure() : ec;
  }
  std::error_code Rename(const fs::path& from, const fs::path& to) override {
    // A failing rename is not carried out at all, so the temporary is still there for the store to
    // clean up.
    return Failing(Step::kRename) ? Failure() : FileOps::Rename(from, to);
  }
  std::error_code SyncDirectory(const fs::path& directory) override {
    return Failing(Step::kSyncDirectory) ? Failure() : FileOps::SyncDirectory(directory);
  }

 private:
  bool Failing(Step step) const { return fail == step; }
  static std::error_code Failure() { return std::make_error_code(std::errc::io_error); }
};

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::FreshTempDir("store");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Two levels below root_, neither made here, so a store opened on it has to create the parent as
  // well. Case names are used as directory names and must therefore be unique within a test.
  fs::path StoreDir(const std::string& name = "saves") const { return root_ / name / "store"; }

  static void WriteRaw(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Sorted because directory iteration has no defined order. Names starting with a dot are listed
  // too, so a leftover temporary would show up in comparisons.
  static std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // What the game writes at every save, in its order.
  static void SaveState(SaveStore& store, float sensitivity, int level, int achievement1) {
    // The writer starts from the members already in the document, so these calls replace values in
    // place and append only what is absent.
    SaveWriter w = store.OpenForWriting("save.txt");
    store.Set(w, "Sensitivity", sensitivity);
    store.Set(w, "Level", level);
    store.Set(w, "Achievement1", achievement1);
    store.Set(w, "Achievement2", 0);
    store.Set(w, "Achievement3", 0);
    store.Set(w, "Achievement4", 0);
    store.Commit(w);
  }

  fs::path root_;
};

TEST_F(SaveStoreTest, FirstSaveWritesTheDefaultDocumentExactly) {
  SaveStore store(StoreDir());
  EXPECT_FALSE(store.Exists("save.txt"));

  SaveState(store, 0.4f, 0, 0);

  EXPECT_TRUE(store.Exists("save.txt"));
  EXPECT_EQ(ReadRaw(StoreDir() / "save.txt.json"), kDefaultDocument);
  // An exact listing, so this also shows that the commit left no temporary beside the document.
  EXPECT_EQ(Listing(StoreDir()), std::vector<std::string>{"save.txt.json"});
}

TEST_F(SaveStoreTest, ResaveKeepsMemberPlacesAndAppendsWhatWasMissing) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;  // once sensitivity 0.45, level 1 and the first achievement are saved
  };
  const Case cases[] = {
      {"default document", std::string(kDefaultDocument),
       R"({"Sensitivity":0.45,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0})"},
      {"members in another order",
       R"({"Achievement4":0,"Level":0,"Achievement2":0,"Sensitivity":0.4,"Achievement1":0,"Achievement3":0})",
       R"({"Achievement4":0,"Level":1,"Achievement2":0,"Sensitivity":0.45,"Achievement1":1,"Achievement3":0})"},
      {"no Level",
       R"({"Sensitivity":0.4,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})",
       R"({"Sensitivity":0.45,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0,"Level":1})"},
      {"extra members",
       "{\"Sensitivity\":0.4,\"Extra\": { \"a\" : [1, 2.50, \"x y\\u00e9\\\"\"] },\"Level\":0,"
       "\"Note\":\"caf\\u00e9\",\"Achievement1\":0,\"Achievement2\":0,\"Achievement3\":0,\"Achievement4\":0,"
       "\"Big\":99999999999}",
       "{\"Sensitivity\":0.45,\"Extra\":{\"a\":[1,2.50,\"x y\\u00e9\\\"\"]},\"Level\":1,"
       "\"Note\":\"caf\\u00e9\",\"Achievement1\":1,\"Achievement2\":0,\"Achievement3\":0,\"Achievement4\":0,"
       "\"Big\":99999999999}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveStore store(StoreDir(c.name));
    WriteRaw(store.directory() / "save.txt.json", c.before);

    SaveState(store, 0.45f, 1, 1);

    EXPECT_EQ(ReadRaw(store.directory() / "save.txt.json"), c.after);
  }
}

TEST_F(SaveStoreTest, ReadTextGivesTheStoredText) {
  SaveStore store(StoreDir());
  WriteRaw(
      store.directory() / "save.txt.json",
      R"({"Sensitivity":0.40,"Level":-0,"Name":"caf\u00e9 \"x\"","Flag":true,"None":null,"List":[1, 2]})");

  SaveReader r = store.OpenForReading("save.txt");

  // Numbers come back as spelt in the file: 0.40 keeps its zero and -0 its sign, which a trip
  // through a float or an int would lose.
  EXPECT_EQ(store.ReadText(r, "Sensitivity"), "0.40");
  EXPECT_EQ(store.ReadText(r, "Level"), "-0");
  EXPECT_EQ(store.ReadText(r, "Name"), "caf\xC3\xA9 \"x\"");
  EXPECT_EQ(store.ReadText(r, "Flag"), "true");
  EXPECT_EQ(store.ReadText(r, "None"), "null");
  // Arrays are returned as JSON text without the space that followed the comma.
  EXPECT_EQ(store.ReadText(r, "List"), "[1,2]");
  // A member that is absent is an error, not an empty text or a default.
  EXPECT_THROW(store.ReadText(r, "Achievement1"), StoreError);
}

TEST_F(SaveStoreTest, MissingOrEmptyFileCannotBeReadButStartsAFreshDocument) {
  SaveStore store(StoreDir());
  EXPECT_THROW(store.OpenForReading("save.txt"), StoreError);
  EXPECT_TRUE(fs::is_directory(StoreDir())) << "the store makes its directory before reading";

  WriteRaw(store.directory() / "save.txt.json", "");
  // Exists goes by the file being there, not by its content, so a true result does not promise
  // that OpenForReading will succeed.
  EXPECT_TRUE(store.Exists("save.txt"));
  EXPECT_THROW(store.OpenForReading("save.txt"), StoreError);
  EXPECT_TRUE(store.OpenForWriting("save.txt").members().empty());
  // The listing also shows that opening a writer without committing puts nothing new in the
  // directory.
  EXPECT_EQ(Listing(StoreDir()), std::vector<std::string>{"save.txt.json"}) << "an empty file is not damage";
}

TEST_F(SaveStoreTest, DocumentNamesStayInsideTheStore) {
  SaveStore store(StoreDir());
  // The length 3 keeps the NUL inside the last name; built from the bare literal, the view would
  // be just "a".
  for (std::string_view name :
       {std::string_view(""), std::string_view("../save.txt"), std::string_view("a\0b", 3)}) {
    EXPECT_THROW(store.Exists(name), StoreError);
    EXPECT_THROW(store.OpenForWriting(name), StoreError);
  }
}

TEST_F(SaveStoreTest, OddFilesAreReadOrSetAside) {
  using M = std::vector<SaveMember>;
  // A damaged case leaves members and rewritten empty, and the loop never looks at them.
  struct Case {
    const char* name;
    std::string bytes;
    bool damaged;
    M members;              // when readable
    std::string rewritten;  // when readable: the bytes a commit without changes writes back
  };
  // The enclosing object counts as a level: 9999 arrays make 10000 levels, and kMaxDocumentDepth -
  // 1 arrays land exactly on the limit, the deepest document still accepted.
  auto nested = [](int arrays) {
    return "{\"a\":" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
  };
  // With duplicate keys the last value wins but stays at the place of the first: Level 1,
  // Sensitivity, Level 2 reads as Level 2, Sensitivity. Numbers too large for a double are kept as
  // text, so 1e400 is not damage. String members hold their raw form, quotes included, unlike what
  // ReadText returns.
  const Case cases[] = {
      {"truncated", R"({"Sensitivity":0.4,"Lev)", true, {}, ""},
      {"top-level array", "[1,2]", true, {}, ""},
      {"top-level number", "5", true, {}, ""},
      {"whitespace only", " \n", true, {}, ""},
      {"trailing garbage", R"({"Level":1}x)", true, {}, ""},
      {"NUL after the object", std::string("{\"Level\":1}\0garbage", 19), true, {}, ""},
      {"invalid UTF-8", "{\"Name\":\"\xFF\"}", true, {}, ""},
      {"10000 levels deep", nested(9999), true, {}, ""},
      {"at the depth limit", nested(kMaxDocumentDepth - 1), false,
       M{{"a", std::string(kMaxDocumentDepth - 1, '[') + std::string(kMaxDocumentDepth - 1, ']')}},
       nested(kMaxDocumentDepth - 1)},
      {"one past the depth limit", nested(kMaxDocumentDepth), true, {}, ""},
      {"byte-order mark", "\xEF\xBB\xBF{\"Level\":3}", false, M{{"Level", "3"}}, R"({"Level":3})"},
      {"duplicate keys", R"({"Level":1,"Sensitivity":0.4,"Level":2})", false,
       M{{"Level", "2"}, {"Sensitivity", "0.4"}}, R"({"Level":2,"Sensitivity":0.4})"},
      {"huge number", R"({"Level":99999999999})", false, M{{"Level", "99999999999"}},
       R"({"Level":99999999999})"},
      {"empty object", " { } ", false, M{}, "{}"},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"Level\":3}", true, {}, ""},
      {"number beyond double range", R"({"Level":2,"other":1e400,"neg":[-1E+999]})", false,
       M{{"Level", "2"}, {"other", "1e400"}, {"neg", "[-1E+999]"}}, R"({"Level":2,"other":1e400,"neg":[-1E+999]})"},
      {"digits inside a string stay text", R"({"s":"1e400\"1e400"})", false, M{{"s", R"("1e400\"1e400")"}},
       R"({"s":"1e400\"1e400"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveStore store(StoreDir(c.name));
    const fs::path file = store.directory() / "save.txt.json";
    const fs::path bad = store.directory() / "save.txt.json.bad";
    WriteRaw(file, c.bytes);
    // An older .bad file is planted for each case: damage must replace it, and a readable document
    // must leave it alone.
    WriteRaw(bad, "an older damaged file");

    if (c.damaged) {
      EXPECT_THROW(store.OpenForReading("save.txt"), StoreError);
      SaveWriter w = store.OpenForWriting("save.txt");
      EXPECT_TRUE(w.members().empty());
      // The damaged file has moved by the time the writer is open, before any commit. From here
      // until Commit the store holds no document under this name.
      EXPECT_FALSE(fs::exists(file));
      EXPECT_EQ(ReadRaw(bad), c.bytes);
      store.Set(w, "Level", 1);
      store.Commit(w);
      EXPECT_EQ(ReadRaw(file), R"({"Level":1})");
    } else {
      EXPECT_EQ(store.OpenForReading("save.txt").members(), c.members);
      SaveWriter w = store.OpenForWriting("save.txt");
      EXPECT_EQ(w.members(), c.members);
      // Committing unchanged members still rewrites the file in compact form, dropping a
      // byte-order mark, duplicates and outer spaces.
      store.Commit(w);
      EXPECT_EQ(ReadRaw(file), c.rewritten);
      EXPECT_EQ(ReadRaw(bad), "an older damaged file");
    }
  }
}

TEST_F(SaveStoreTest, ADoubledByteOrderMarkSaysSo) {
  try {
    // The table above only shows that such a file counts as damaged; here the parser is called
    // directly to check the wording of its message.
    ParseMembers("\xEF\xBB\xBF\xEF\xBB\xBF{}");
    FAIL();
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find("more than one byte-order mark"), std::string::npos) << e.what();
  }
}

TEST_F(SaveStoreTest, OpeningRemovesTemporariesOfKilledWritersOnly) {
  const fs::path dir = StoreDir("stale");
  fs::create_directories(dir);
  // A pid that has certainly exited: a child we have waited for.
  const pid_t dead = fork();
  // _exit ends the child at once, so it neither runs the remaining tests nor flushes output
  // buffers copied from the parent.
  if (dead == 0) _exit(0);
  // Until it is waited for, an exited child keeps its pid as a zombie and could still look alive.
  waitpid(dead, nullptr, 0);
  const std::string killed = ".save.txt.json." + std::to_string(dead) + "-3.tmp";
  // The parent process stands in for another live writer. The number in the name before the dash
  // is the writer's pid, and the sweep has to judge by that, not by the .tmp ending alone.
  const std::string live = ".save.txt.json." + std::to_string(getppid()) + "-0.tmp";
  const std::string mine = ".save.txt.json." + std::to_string(getpid()) + "-7.tmp";
  for (const std::string& name : {killed, live, mine, std::string(".notes.tmp"), std::string("save.txt.json")})
    WriteRaw(dir / name, "x");
  // The sweep happens in the constructor; no document has to be opened for it.
  SaveStore store(dir);
  EXPECT_FALSE(fs::exists(dir / killed));
  for (const std::string& name : {live, mine, std::string(".notes.tmp"), std::string("save.txt.json")})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
}

TEST_F(SaveStoreTest, ADocumentThatCannotBeLookedForCountsAsThere) {
  const fs::path dir = StoreDir("loop");
  fs::create_directories(dir);
  // A link that points to itself makes the lookup fail with an error, which is neither "found" nor
  // "not there".
  fs::create_symlink("save.txt.json", dir / "save.txt.json");
  SaveStore store(dir);
  EXPECT_TRUE(store.Exists("save.txt")) << "so nobody writes defaults over it";
  EXPECT_FALSE(store.Exists("other"));
  EXPECT_THROW(store.OpenForReading("save.txt"), StoreError);
}

TEST_F(SaveStoreTest, FailedCommitLeavesThePreviousFileAndNoTemporary) {
  using Step = FailingFileOps::Step;
  struct Case {
    const char* name;
    Step step;
    std::size_t bytes_before_failure;
  };
  const Case cases[] = {
      {"disk full at once", Step::kWrite, 0}, {"disk full after 10 bytes", Step::kWrite, 10},
      {"fsync fails", Step::kSync, 0},        {"close fails", Step::kClose, 0},
      {"rename fails", Step::kRename, 0},
  };
  for (const Case& c : cases) {
    // Both starting states matter: with an old file its bytes must survive, and on a first save no
    // partial document may appear.
    for (bool had_file : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (had_file ? ", over an old file" : ", first save"));
      FailingFileOps ops;
      SaveStore store(StoreDir(std::string(c.name) + (had_file ? "-old" : "-new")), ops);
      const fs::path file = store.directory() / "save.txt.json";
      if (had_file) WriteRaw(file, kDefaultDocument);
      // Armed only once the store exists and the old file is planted, so the failure strikes
      // inside SaveState.
      ops.fail = c.step;
      ops.bytes_before_failure = c.bytes_before_failure;

      EXPECT_THROW(SaveState(store, 0.45f, 1, 1), StoreError);

      if (had_file) {
        EXPECT_EQ(ReadRaw(file), kDefaultDocument);
        EXPECT_EQ(Listing(store.directory()), std::vector<std::string>{"save.txt.json"});
      } else {
        // The directory itself stays, as listing a missing one would throw; only its contents must
        // be gone.
        EXPECT_TRUE(Listing(store.directory()).empty());
      }
    }
  }
}

TEST_F(SaveStoreTest, DirectorySyncFailureIsReportedAfterTheNewFileIsInPlace) {
  FailingFileOps ops;
  SaveStore store(StoreDir(), ops);
  WriteRaw(store.directory() / "save.txt.json", kDefaultDocument);
  ops.fail = FailingFileOps::Step::kSyncDirectory;

  // The directory sync comes after the rename, so this StoreError does not mean the old document
  // is still there. A caller cannot take every failed commit as "nothing changed".
  EXPECT_THROW(SaveState(store, 0.4f, 2, 0), StoreError);

  EXPECT_EQ(
      ReadRaw(store.directory() / "save.txt.json"),
      R"({"Sensitivity":0.4,"Level":2,"Achievement1":0,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
  EXPECT_EQ(Listing(store.directory()), std::vector<std::string>{"save.txt.json"});
}

TEST_F(SaveStoreTest, ShortWritesStillWriteEverything) {
  FailingFileOps ops;
  // The document is 97 bytes long, so at 3 bytes a call it takes at least 33 writes to get it all
  // out.
  ops.max_chunk = 3;
  SaveStore store(StoreDir(), ops);

  SaveState(store, 0.4f, 0, 0);

  EXPECT_EQ(ReadRaw(store.directory() / "save.txt.json"), kDefaultDocument);
}

TEST_F(SaveStoreTest, NumbersAreWrittenInShortestRoundTripForm) {
  SaveStore store(StoreDir());
  SaveWriter w = store.OpenForWriting("save.txt");
  const std::pair<float, std::string_view> floats[] = {
      {0.4f, "0.4"},    {0.45f, "0.45"},  {3.0f, "3"},
      {-0.0f, "-0"},    {1e-7f, "1e-07"}, {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {1e10f, "1e+10"},
  };
  for (auto [value, text] : floats) {
    store.Set(w, "f", value);
    // back() is the member f on every pass, since setting it again replaces its value instead of
    // adding a member.
    EXPECT_EQ(w.members().back().raw, text);
    float back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // -0 and 0 compare equal, so the comparison below would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(value));
    EXPECT_EQ(back, value) << text;
  }
  store.Set(w, "i", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(w.members().back().raw, "-2147483648");

  // JSON has no number form for NaN or infinity, so Set refuses them before they can reach the
  // document.
  EXPECT_THROW(store.Set(w, "f", std::numeric_limits<float>::quiet_NaN()), StoreError);
  EXPECT_THROW(store.Set(w, "f", std::numeric_limits<float>::infinity()), StoreError);
  // The two are f and i, both set before the refused values.
  EXPECT_EQ(w.members().size(), 2u) << "a rejected number leaves the writer as it was";
}

}  // namespace
}  // namespace cw
