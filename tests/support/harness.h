#pragma once
// The test harness: a fresh process state, a temporary data directory, a fixture scene from a
// string or a file, frames with a chosen dt, taps and clicks, and reads of fields, journals and files.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_driver.h"
#include "platform/engine/engine.h"
#include "platform/ui/input.h"
#include "state/varibles_global.h"

namespace cw::test {

// Every folder FreshTempDir made, removed when the test that made it ends, pass or fail (or at the
// end of the program for one made outside a test), so a run leaves the temporary folder as it was.
class TempDirs : public ::testing::EmptyTestEventListener {
 public:
  static void Add(const std::filesystem::path& dir) {
    std::lock_guard<std::mutex> lock(Mutex());
    Dirs().push_back(dir);
  }
  static void RemoveAll() {
    std::lock_guard<std::mutex> lock(Mutex());
    for (const auto& dir : Dirs()) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);  // links inside go, never what they point to
    }
    Dirs().clear();
  }
  static bool Install() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempDirs);
    return true;
  }
  void OnTestEnd(const ::testing::TestInfo&) override { RemoveAll(); }
  void OnTestProgramEnd(const ::testing::UnitTest&) override { RemoveAll(); }

 private:
  static std::vector<std::filesystem::path>& Dirs() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
  }
  static std::mutex& Mutex() {
    static std::mutex m;
    return m;
  }
};
inline const bool kTempDirsInstalled = TempDirs::Install();

inline std::filesystem::path FreshTempDir(const std::string& label) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("creakwood-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TempDirs::Add(dir);
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline std::filesystem::path FixturePath(const std::string& relative) {
  return std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "tests" / "fixtures" / relative;
}

class Harness {
 public:
  explicit Harness(RunOptions options = {}) : dir_(FreshTempDir("test")) {
    if (options.dataDir.empty()) options.dataDir = dir_ / "data";
    driver_ = std::make_unique<HeadlessDriver>(std::move(options));
  }
  ~Harness() {
    driver_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A scene from JSON text: the objects array alone, or a whole scene document.
  Harness& Scene(const std::string& json, const std::string& name = "fixture") {
    std::string text = json;
    auto first = text.find_first_not_of(" \n\t");
    if (first != std::string::npos && text[first] == '[')
      text = R"({"name": ")" + name + R"(", "objects": )" + text + "}";
    auto file = dir_ / (name + ".json");
    WriteFile(file, text);
    driver_->LoadSceneFile(file);
    return *this;
  }
  Harness& SceneFile(const std::filesystem::path& file) {
    driver_->LoadSceneFile(file);
    return *this;
  }
  Harness& SceneNamed(const std::string& name) {
    driver_->LoadScene(name);
    return *this;
  }

  void Frame(float dt = kDt) { driver_->Step(dt); }
  void Frames(int n, float dt = kDt) { driver_->StepFrames(n, dt); }
  void Seconds(float s, float dt = kDt) { driver_->StepSeconds(s, dt); }

  GameObject* Find(const std::string& name) { return engine().Find(name); }
  GameObject& Get(const std::string& name) {
    GameObject* o = engine().hasScene() ? engine().scene().FindIncludingInactive(name) : nullptr;
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  template <class T>
  T& Component(const std::string& objectName) {
    T* c = Get(objectName).GetComponent<T>();
    if (!c) throw std::runtime_error(objectName + " lacks the component");
    return *c;
  }

  void Press(const std::string& name) { engine().input().QueueWorldPress(Get(name)); }
  void Release(const WorldPointerEvent& event = {}) { engine().input().QueueWorldRelease(event); }
  void Run(const std::string& scriptLine) {
    for (auto& step : ParseScript("0 " + scriptLine)) driver_->Execute(step);
  }

  std::vector<nlohmann::ordered_json> Events(const std::string& kind) { return engine().journal().OfKind(kind); }
  int Count(const std::string& kind, const std::string& key, const std::string& value) {
    int n = 0;
    for (auto& e : Events(kind))
      if (e.contains(key) && e[key] == value) ++n;
    return n;
  }

  Engine& engine() { return driver_->engine(); }
  HeadlessDriver& driver() { return *driver_; }
  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path dataDir() { return engine().config().dataDir; }

  static constexpr float kDt = 1.0f / 60.0f;

 private:
  std::filesystem::path dir_;
  std::unique_ptr<HeadlessDriver> driver_;
};

}  // namespace cw::test
