#pragma once
// Running the ending scenes in tests: the shipped assets seen through a directory that also holds a
// tiny "main" (until the real main menu ships), so a panel's way back really loads a scene "main";
// and the journal reduced to what a player would notice, without times, to compare frame rates.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"

namespace cw::test {

// The shipped assets, with tests/fixtures/sequences/main.json as "main" when none ships.
inline std::filesystem::path AssetsWithMain() {
  namespace fs = std::filesystem;
  const fs::path real = fs::path(CREAKWOOD_SOURCE_DIR) / "assets";
  const fs::path dir = FreshTempDir("assets");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
  fs::create_directories(dir / "scenes");
  for (const auto& scene : fs::directory_iterator(real / "scenes"))
    fs::create_symlink(scene.path(), dir / "scenes" / scene.path().filename());
  if (!fs::exists(dir / "scenes" / "main.json")) fs::create_symlink(FixturePath("sequences/main.json"), dir / "scenes" / "main.json");
  return dir;
}

inline RunOptions EndingOptions() {
  RunOptions o;
  o.assetsDir = AssetsWithMain();
  return o;
}

// "kind key" per event of the kinds a player notices (sounds, created objects, animator flags,
// script steps, scene loads), in journal order.
inline std::vector<std::string> Trail(Harness& h) {
  std::vector<std::string> out;
  for (auto& e : h.engine().journal().events()) {
    const std::string kind = e["kind"];
    if (kind == "sound" || kind == "instantiate") out.push_back(kind + " " + e["resource"].get<std::string>());
    else if (kind == "anim") out.push_back(kind + " " + e["object"].get<std::string>() + "." + e["param"].get<std::string>() + "=" + (e["value"].get<bool>() ? "1" : "0"));
    else if (kind == "sequence") out.push_back(kind + " " + e["object"].get<std::string>() + " " + std::to_string(e["step"].get<int>()));
    else if (kind == "scene" || kind == "destroy") out.push_back(kind + " " + e["name"].get<std::string>());
  }
  return out;
}

inline std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Position of the first entry equal to `what`, or -1.
inline int IndexOf(const std::vector<std::string>& trail, const std::string& what) {
  auto it = std::find(trail.begin(), trail.end(), what);
  return it == trail.end() ? -1 : static_cast<int>(it - trail.begin());
}

// The game clock of the first event of `kind` whose `key` is `value`; -1 if none.
inline float FirstTime(Harness& h, const std::string& kind, const std::string& key, const std::string& value) {
  for (auto& e : h.Events(kind))
    if (e.contains(key) && e[key] == value) return e["t"].get<float>();
  return -1;
}

}  // namespace cw::test
