// Zones and hint triggers on real trigger events: the player's capsule walking in and out, a
// pursuer's body walking in, and what each volume does then.
#include <gtest/gtest.h>

#include "platform/media.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/varibles_global_text.h"
#include "world/world_fixture.h"

#include "enemies/human_pa.h"

namespace cw::test {
namespace {

using T = VariblesGlobalText;

// A 2 x 2 x 2 volume at the origin with a visible mesh that the volume hides.
std::string Volume(const std::string& name, const std::string& type) {
  // Centred at y = 1, the box covers y from 0 to 2 and x and z from -1 to 1. The component gets no
  // fields, so it runs on its defaults.
  return R"({"name": ")" + name + R"(", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "MeshRenderer"}, {"type": ")" + type + R"("}]})";
}

class ZoneTest : public WorldTest {
 protected:
  // The capsule steps into the volume at the origin (or out of it) and a physics step sees it.
  void PlayerInside(bool inside) {
    // A jump, not a walk: (0, 1, 0) is the centre of the volume, and z = -6 is five units clear of
    // its near face.
    player().transform().SetPosition(inside ? Vec3(0, 1, 0) : Vec3(0, 1, -6));
    h.Frames(2, kDt);
  }
};

TEST_F(ZoneTest, HintVolumesShowTheirHintOnceAndGo) {
  const struct {
    const char* type;
    const std::string* slot;
  } cases[] = {{"HelpShkaff", &T::Text13}, {"HelpCar", &T::Text14}, {"HelpDiraPol", &T::Text22}, {"HelpSafeZona", &T::Text28}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Yard(Volume("zone", c.type));
    EXPECT_FALSE(h.Component<MeshRenderer>("zone").enabled()) << "invisible in play";
    PlayerInside(true);
    // Counts run over the whole test, but each case has its own text slot, so 1 is right for each
    // of them.
    EXPECT_EQ(Hints(*c.slot), 1);
    EXPECT_EQ(h.Find("zone"), nullptr);
  }
}

TEST_F(ZoneTest, AHintVolumeMeetingAnOpenBoxIsLostAndOtherBodiesAreIgnored) {
  Yard(Volume("zone", "HelpCar") + R"(, {"name": "crate", "position": [0, 1, -5], "components": [
         {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "isKinematic": true}]})");
  // Moved in only after the yard has run, so the volume sees a body entering and not one that was
  // there from the start.
  h.Get("crate").transform().SetPosition({0, 1, 0});
  h.Frames(2, kDt);
  EXPECT_NE(h.Find("zone"), nullptr) << "a body that is not the player";
  OpenHint(h.engine(), "busy");
  PlayerInside(true);
  // The volume is used up even though its hint could not be shown.
  EXPECT_EQ(h.Find("zone"), nullptr);
  EXPECT_EQ(Hints(T::Text14), 0);
}

TEST_F(ZoneTest, SafeZoneOpensItsPanelUnderTheCanvas) {
  Yard(Volume("zone", "HelpSafeZona2"));
  PlayerInside(true);
  GameObject* panel = h.Find("PanelSafeZone");
  // An ASSERT, because the next line would dereference a null panel.
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent()->name(), "Canvas");
  EXPECT_EQ(h.Find("zone"), nullptr);
}

TEST_F(ZoneTest, CameraZonesCallTheGrandpaAtEveryEntryWithOneIcon) {
  // `Zone1` acts only while `Camera01` is 0, `Zone2` acts with either value, and `game2PaTrigger2`
  // calls without an icon.
  const struct {
    const char* type;
    int camera01;
    bool calls, icon;
  } cases[] = {
      {"Zone1", 0, true, true},  {"Zone1", 1, false, false},          {"Zone2", 1, true, true},
      {"Zone2", 0, true, true},  {"game2PaTrigger2", 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " Camera01 " + std::to_string(c.camera01));
    VariblesGlobal::Camera01 = c.camera01;
    // Static state that the previous case may have left at 1; it is reset so that a call seen
    // below belongs to this case.
    HumanPa::State2 = 0;
    HumanPa::CameraPosition = true;
    Yard(Volume("zone", c.type));
    const int icons = h.Count("instantiate", "name", "IcoCamera");
    // Two entries with an exit between them: the second must not add another icon.
    PlayerInside(true);
    PlayerInside(false);
    PlayerInside(true);
    EXPECT_NE(h.Find("zone"), nullptr) << "zones stay";
    EXPECT_EQ(h.Count("instantiate", "name", "IcoCamera") - icons, c.icon ? 1 : 0) << "never a second icon";
    EXPECT_EQ(HumanPa::State2, c.calls ? 1 : 0);
  }
}

TEST_F(ZoneTest, AZoneDoesNothingWhileTheGrandpaIsAway) {
  HumanPa::State2 = 0;
  HumanPa::CameraPosition = false;
  // `Zone2` acts with either `Camera01` value, so its silence here can only come from
  // `CameraPosition`.
  Yard(Volume("zone", "Zone2"));
  PlayerInside(true);
  EXPECT_EQ(HumanPa::State2, 0);
  EXPECT_EQ(h.Find("IcoCamera"), nullptr);
}

// The pursuer is a navmesh agent with a kinematic body; the player is not a pursuer.
TEST_F(ZoneTest, TheVillagePostIsFlaggedByThePursuerThatReachesIt) {
  Yard(Volume("post", "game2PaTrigger") + R"(, {"name": "Grandpa", "tag": "Bot", "position": [0, 1, -5], "components": [
         {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true},
         {"type": "NavMeshAgent", "speed": 3, "radius": 0.3}]})");
  // The player enters first and must leave both the flag and the post alone, or the pursuer would
  // find nothing to reach.
  PlayerInside(true);
  EXPECT_EQ(VariblesGlobal::game2_PosGrandPA, 0);
  h.Component<NavMeshAgent>("Grandpa").SetDestination({0, 0, 0});
  // At speed 3 this is time for up to 9 units; the volume's near face is 4 units from the start.
  h.Seconds(3, kDt);
  EXPECT_EQ(VariblesGlobal::game2_PosGrandPA, 1);
  EXPECT_EQ(h.Find("post"), nullptr);
}

TEST_F(ZoneTest, TheBridgeTriggerPutsThePlayerBackAtTheSpawnPointEveryTime) {
  Yard(Volume("river", "game2MostDeathTtrigger"));
  // The second round shows that the trigger is not used up by the first fall.
  for (int fall = 0; fall < 2; ++fall) {
    PlayerInside(true);
    EXPECT_EQ(Pos("FPSController"), Pos("SpawnPoint"));
    // The capsule must end up enabled after the jump, or the player could no longer walk.
    EXPECT_TRUE(player().GetComponent<CharacterController>()->enabled());
  }
  EXPECT_EQ(VariblesGlobal::Death, 0) << "no catch counted";
}

TEST_F(ZoneTest, TheDuctFlagsThePlayerWhileInside) {
  Yard(Volume("duct", "Ventilyaciya"));
  EXPECT_TRUE(h.Component<MeshRenderer>("duct").enabled()) << "the duct keeps its mesh";
  PlayerInside(true);
  EXPECT_EQ(VariblesGlobal::tCanvasUpDown, 1);
  // Leaving has to clear the flag, so the duct needs the exit event as well as the entry.
  PlayerInside(false);
  EXPECT_EQ(VariblesGlobal::tCanvasUpDown, 0);
}

}  // namespace
}  // namespace cw::test
