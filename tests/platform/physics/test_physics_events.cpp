// Who hears of a physics event and in which order: the order must not depend on Bullet's.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/platform_components.h"
#include "platform/physics/collider.h"
#include "support/harness.h"

namespace cw::test {
namespace {

std::vector<std::string> gHeard;

// Records every event it hears, with its own object's name, in one log shared by all.
class Ear : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { Note("enter", other.gameObject()); }
  void OnCollisionEnter(const Collision& c) override { Note("collide", *c.gameObject); }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override { Note("hit", *hit.gameObject); }

 private:
  void Note(const char* what, const GameObject& other) {
    gHeard.push_back(gameObject().name() + " " + what + " " + other.name());
  }
};

// Moves the named capsules in the order given, which need not be their creation order.
class CapsuleDriver : public Component {
 public:
  std::vector<std::string> order;
  void FixedUpdate() override {
    for (const auto& name : order)
      if (GameObject* o = engine().Find(name)) o->GetComponent<CharacterController>()->Move({0, 0, 0.2f});
  }
};

class PhysicsEvents : public ::testing::Test {
 protected:
  PhysicsEvents() {
    gHeard.clear();
    RegisterPlatformComponents(registry_);
    registry_.Add<Ear>("Ear");
    registry_.Add<CapsuleDriver>("CapsuleDriver").Field("order", &CapsuleDriver::order);
    RunOptions o;
    o.registry = &registry_;
    h = std::make_unique<Harness>(o);
  }
  void Load(const std::string& objects) { h->Scene(objects, "events"); }
  void Steps(int n) { h->Frames(n, 0.02f); }

  Registry registry_;
  std::unique_ptr<Harness> h;
};

std::string Zone(int i, float x) {
  return R"({"name": "Z)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "Ear"}]})";
}

TEST_F(PhysicsEvents, TriggerEntersOfOneStepArriveInTheZonesCreationOrder) {
  // Zones listed far from their creation order in space, so Bullet's pair order differs.
  const int layout[] = {5, 2, 7, 0, 3, 6, 1, 4};
  std::string objects = "[";
  for (int i = 0; i < 8; ++i) objects += Zone(i, 0.1f * static_cast<float>(layout[i])) + ",";
  objects += R"({"name": "Body", "position": [0.35, 0, 0], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                {"type": "Rigidbody", "isKinematic": true}]}])";
  Load(objects);
  Steps(1);
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) expected.push_back("Z" + std::to_string(i) + " enter Body");
  EXPECT_EQ(gHeard, expected);
}

TEST_F(PhysicsEvents, ControllerHitsArriveInTheCapsulesCreationOrderWhateverOrderTheyMoved) {
  std::string objects = R"([{"name": "Wall", "position": [0, 0, 1.5], "components": [{"type": "BoxCollider", "size": [20, 4, 1]}]})";
  for (int i = 0; i < 4; ++i)
    objects += R"(, {"name": "C)" + std::to_string(i) + R"(", "position": [)" + std::to_string(2.0 * i) +
               R"(, 0, 0], "components": [{"type": "CharacterController", "radius": 0.5, "height": 2}, {"type": "Ear"}]})";
  objects += R"(, {"name": "Driver", "components": [{"type": "CapsuleDriver", "order": ["C3", "C1", "C2", "C0"]}]}])";
  Load(objects);
  Steps(10);
  ASSERT_FALSE(gHeard.empty());
  std::vector<std::string> firstRound(gHeard.begin(), gHeard.begin() + std::min<std::size_t>(4, gHeard.size()));
  EXPECT_EQ(firstRound, (std::vector<std::string>{"C0 hit Wall", "C1 hit Wall", "C2 hit Wall", "C3 hit Wall"}));
}

TEST_F(PhysicsEvents, TheBodysObjectHearsOfItsChildCollidersEvents) {
  Load(R"([{"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
           {"name": "Body", "position": [0, 0, 0], "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "Ear"}],
            "children": [{"name": "Part", "components": [{"type": "SphereCollider", "radius": 0.3}]}]}])");
  Steps(2);
  EXPECT_EQ(gHeard, std::vector<std::string>{"Body enter Zone"});
}

// Touching is not overlapping: a trigger enters on penetration only. The zone is turned 45 degrees so
// the shapes' bounding boxes overlap while the sphere stays half a millimetre off its face.
TEST_F(PhysicsEvents, ATriggerTouchedButNotEnteredStaysSilent) {
  const float offFace = (0.5f + 0.5f + 0.0005f) / std::sqrt(2.0f);
  Load(R"([{"name": "Zone", "rotation": [0, 0, 45],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]}, {"type": "Ear"}]},
           {"name": "Body", "position": [)" + std::to_string(offFace) + ", " + std::to_string(offFace) + R"(, 0],
            "components": [{"type": "SphereCollider", "radius": 0.5}, {"type": "Rigidbody", "useGravity": false}]}])");
  Steps(3);
  EXPECT_TRUE(gHeard.empty()) << gHeard.front();
  h->Get("Body").transform().SetPosition({0.69f, 0.69f, 0});
  Steps(2);
  EXPECT_EQ(gHeard, std::vector<std::string>{"Zone enter Body"});
}

}  // namespace
}  // namespace cw::test
