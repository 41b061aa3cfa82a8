#pragma once
// A small yard for obstacle tests: the English text slots, a canvas for hints, a floor the navmesh
// is built from, and a bare player capsule ("FPSController", tagged "Player") that stays where the
// test puts it. Tests add their obstacles as JSON objects.

#include <string>

#include "platform/engine.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {

inline RunOptions EnglishRun() {
  RunOptions o;
  o.language = "English";
  return o;
}

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : h(EnglishRun()) {}

  // `objects`: further objects, comma-separated JSON. The clock then runs a second, so a release
  // is not quick merely because no press has stamped `clickTime` yet (it starts at 0).
  void Yard(const std::string& objects, const std::string& sceneName = "fixture", bool warmUp = true) {
    h.Scene(R"({"name": ")" + sceneName + R"(", "settings": {"navigation": {"agentRadius": 0.3}}, "objects": [
      {"name": "GameManager", "components": [{"type": "VariblesGlobalText"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}]},
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [40, 0.2, 40], "navigation": true}]},
      {"name": "FPSController", "tag": "Player", "position": [0, 1, -20],
       "components": [{"type": "CharacterController", "radius": 0.4, "height": 1.8}]},
      {"name": "SpawnPoint", "position": [0, 1, -15]}
      )" + (objects.empty() ? "" : "," + objects) + "]}",
            sceneName);
    h.Frame(kDt);
    if (warmUp) h.Seconds(1, kDt);
  }

  GameObject& player() { return h.Get("FPSController"); }
  // The player `distance` units from the object along -z, at the object's height.
  void PlayerAt(const std::string& object, float distance) {
    const Vec3 p = h.Get(object).transform().position();
    player().transform().SetPosition(p - Vec3(0, 0, distance));
  }
  // A press, `holdFrames` frames of kDt, and the release routed in the frame after; one more
  // frame lets what the tap created (a hint box) start.
  void Tap(const std::string& object, int holdFrames = 1) {
    h.Press(object);
    h.Frame(kDt);
    h.Frames(holdFrames - 1, kDt);
    h.Release();
    h.Frames(2, kDt);
  }
  void Hold(const std::string& object) { VariblesGlobal::SelectObject = object; }
  // Lets every earlier press go stale and every hint box close.
  void Settle() { h.Seconds(6, kDt); }
  int Sounds(const std::string& resource) { return h.Count("sound", "resource", resource); }
  int Hints(const std::string& text) { return h.Count("hint", "text", text); }
  Vec3 Pos(const std::string& object) { return h.Get(object).transform().position(); }
  Vec3 Euler(const std::string& object) { return h.Get(object).transform().eulerAngles(); }

  static constexpr float kDt = 0.1f;
  Harness h;
};

}  // namespace cw::test
