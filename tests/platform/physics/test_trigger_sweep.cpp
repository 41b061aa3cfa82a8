// A body moved by game code passes through the trigger volumes between where it was and where it is:
// each one hears it enter and leave, in that order, within the step that follows.
#include <gtest/gtest.h>

#include "platform/engine/platform_components.h"
#include "platform/physics/collider.h"
#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> gHeard;

class Gate : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { gHeard.push_back(gameObject().name() + " enter " + other.gameObject().name()); }
  void OnTriggerExit(Collider& other) override { gHeard.push_back(gameObject().name() + " exit " + other.gameObject().name()); }
};

TEST(TriggerSweep, AJumpOverAVolumeEntersAndLeavesIt) {
  struct Case {
    float to;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {6, {"Gate enter Car", "Gate exit Car"}},  // over it, 2 m of volume between two frames
      {0, {"Gate enter Car"}},                   // into it: still inside
      {-4, {}},                                  // short of it
  };
  Registry registry;
  RegisterPlatformComponents(registry);
  registry.Add<Gate>("Gate");
  RunOptions o;
  o.registry = &registry;
  for (const Case& c : cases) {
    gHeard.clear();
    Harness h(o);
    h.Scene(R"([
      {"name": "Gate", "position": [0, 0, 0],
       "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]}, {"type": "Gate"}]},
      {"name": "Car", "position": [-6, 0, 0],
       "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                      {"type": "BoxCollider", "size": [1, 1, 1]}]}])");
    h.Frame(0.02f);
    h.Get("Car").transform().SetPosition(Vec3(c.to, 0, 0));
    h.Frames(3, 0.02f);
    EXPECT_EQ(gHeard, c.heard) << "to x " << c.to;
  }
}

}  // namespace
}  // namespace cw::test
