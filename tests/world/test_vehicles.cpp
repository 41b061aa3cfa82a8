// The escape vehicles: the car's parts one at a time and its hints, the escapes with their level,
// achievements, save file and scene load, the boat's reach and paddle, and the driving car.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "state/varibles_global_text.h"
#include "world/vehicles.h"
#include "world/world_fixture.h"

namespace cw::test {
namespace {

using T = VariblesGlobalText;

// Objects separated by commas, without outer brackets, because `Yard` pastes them into its own
// array. The car looks its wheels up by these names, so renaming a child breaks the fitting.
constexpr const char* kCar = R"(
  {"name": "Car", "position": [0, 0.75, 0], "components": [{"type": "BoxCollider", "size": [2, 1.5, 4]}, {"type": "ActionCar"}],
   "children": [{"name": "NormalCar1_FrontLeftWheel", "position": [-1, -0.4, 1.3]},
                {"name": "NormalCar1_FrontRightWheel", "position": [1, -0.4, 1.3]}]},
  {"name": "canoe", "position": [10, 0.3, 0], "components": [{"type": "BoxCollider", "size": [1, 0.5, 3]}, {"type": "canoe"}]})";

class VehicleTest : public WorldTest {
 protected:
  // Stands the player inside the car's reach of 5. A test that calls `Yard` again gets the player
  // back at z = -20 and must place it anew before tapping the car.
  void SetUp() override {
    Yard(kCar);
    PlayerAt("Car", 3);
  }
  // A tap on the car with `held` in hand; the hint box of the last tap is gone first.
  void TapWith(const std::string& object, const std::string& held) {
    Settle();
    Hold(held);
    Tap(object);
  }
  // The empty case is handled first because `back()` on an empty list is undefined.
  std::string LastHint() { return h.Events("hint").empty() ? "" : h.Events("hint").back()["text"].get<std::string>(); }
  std::filesystem::path SaveFile() { return h.dataDir() / "saves" / "save.txt.json"; }
  // Exactly one load: a second load of the same scene fails the check as well.
  bool Loaded(const std::string& scene) { return h.Count("scene", "name", scene) == 1; }
};

TEST_F(VehicleTest, CarStartHidesTheWheelsAndClearsItsCounters) {
  EXPECT_FALSE(h.Get("NormalCar1_FrontLeftWheel").activeSelf());
  EXPECT_FALSE(h.Get("NormalCar1_FrontRightWheel").activeSelf());
  // The counters are static and outlive the scene, so it takes the new car's start to bring them
  // back to 0.
  VariblesGlobal::carKoleso = 2;
  VariblesGlobal::carBenzin = 1;
  Yard(kCar);
  EXPECT_EQ(VariblesGlobal::carKoleso, 0);
  EXPECT_EQ(VariblesGlobal::carBenzin, 0);
}

// Each tap fits at most one part (it empties the hand) and then tells what is missing next.
TEST_F(VehicleTest, PartsOneAtATimeAndTheHintForWhatIsMissing) {
  // The rows run in order on one car, each building on the counters of the row before. After
  // `wheel2` they stand at 2 and 1, and the hint moves from Text5 to Text7; the axe then changes
  // nothing.
  const struct {
    const char* held;
    const std::string* hint;
    int wheels, petrol;
  } steps[] = {
      {"", &T::Text5, 0, 0},         {"keycar", &T::Text5, 0, 0},  // the key before the parts
      {"wheel1", &T::Text5, 1, 0},   {"jerrycan", &T::Text5, 1, 1},
      {"wheel2", &T::Text7, 2, 1},   {"Axe", &T::Text7, 2, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.held);
    // Sound events add up over the whole test, so each row compares with the count just before its
    // tap.
    const int completes = Sounds("Sound/SoundComplete");
    TapWith("Car", s.held);
    EXPECT_EQ(LastHint(), *s.hint);
    EXPECT_EQ(VariblesGlobal::carKoleso, s.wheels);
    EXPECT_EQ(VariblesGlobal::carBenzin, s.petrol);
    // `rfind` from position 0 is a prefix test, so it matches both `wheel1` and `wheel2`.
    const bool fitted = std::string(s.held).rfind("wheel", 0) == 0 || std::string(s.held) == "jerrycan";
    EXPECT_EQ(Sounds("Sound/SoundComplete") - completes, fitted ? 1 : 0);
    EXPECT_EQ(VariblesGlobal::SelectObject, fitted ? "" : s.held);
  }
  EXPECT_TRUE(h.Get("NormalCar1_FrontLeftWheel").activeSelf());
  EXPECT_TRUE(h.Get("NormalCar1_FrontRightWheel").activeSelf());
  // The key was tried before the parts were on, and that try is not remembered: a complete car
  // still waits for a new tap with it.
  EXPECT_FALSE(Loaded("final"));
}

TEST_F(VehicleTest, BothWheelsWithoutPetrolAskForPetrol) {
  TapWith("Car", "wheel1");
  TapWith("Car", "wheel2");
  EXPECT_EQ(LastHint(), T::Text6);
}

TEST_F(VehicleTest, CarEscapeRecordsLevelAndAchievementSavesAndLoadsTheEnding) {
  TapWith("Car", "wheel1");
  TapWith("Car", "wheel2");
  TapWith("Car", "jerrycan");
  // Changed just before the escape, so the file shows that the current value is saved. It must
  // come out as 0.45, not as the longer decimal a float widened to double would give.
  VariblesGlobal::Sensitivity = 0.45f;
  TapWith("Car", "keycar");
  EXPECT_EQ(VariblesGlobal::Level, 1);
  EXPECT_EQ(VariblesGlobal::Achievement1, 1);
  EXPECT_EQ(VariblesGlobal::SelectObject, "keycar") << "the key stays in hand";
  EXPECT_TRUE(Loaded("final"));
  EXPECT_EQ(h.engine().activeSceneName(), "final");
  EXPECT_EQ(h.Count("instantiate", "name", "PanelLoad"), 1);
  EXPECT_EQ(ReadFile(SaveFile()),
            R"({"Sensitivity":0.45,"Level":1,"Achievement1":1,"Achievement2":0,"Achievement3":0,"Achievement4":0})");
}

TEST_F(VehicleTest, CarEscapeKeepsAHigherLevel) {
  VariblesGlobal::Level = 2;
  // Set directly to skip the fitting taps. This has to come after the yard is built, because the
  // car's start zeroes both counters.
  VariblesGlobal::carKoleso = 2;
  VariblesGlobal::carBenzin = 1;
  TapWith("Car", "keycar");
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::Achievement1, 1);
  EXPECT_TRUE(Loaded("final"));
}

// The file may not grow past a few bytes, so the save's temporary file cannot be written: the old
// document stays as it was and the escape goes on.
TEST_F(VehicleTest, AFailedSaveKeepsTheOldFileAndTheEscapeStillHappens) {
  // This scene writes a first save file. Without it the comparison at the end would have no old
  // document to check.
  h.Scene(R"([{"name": "m", "components": [{"type": "SaveLoadG"}]}])");
  h.Frame(kDt);
  const std::string before = ReadFile(SaveFile());
  ASSERT_FALSE(before.empty());
  Yard(kCar);
  PlayerAt("Car", 3);
  VariblesGlobal::carKoleso = 2;
  VariblesGlobal::carBenzin = 1;
  Settle();
  Hold("keycar");
  // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with an
  // error that the save code can handle.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be put back without
  // privileges.
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  Tap("Car");
  // The limit covers the whole process, so it is lifted before the checks, which may print. The
  // signal handler comes back second, so no write can meet the small limit with the default action
  // in place.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(Loaded("final"));
  EXPECT_EQ(VariblesGlobal::Achievement1, 1);
  EXPECT_EQ(ReadFile(SaveFile()), before);
}

TEST_F(VehicleTest, AMissingWheelModelStopsTheStepAndIsNamed) {
  Yard(R"({"name": "Car", "position": [0, 0.75, 0], "components": [{"type": "ActionCar"}],
           "children": [{"name": "NormalCar1_FrontLeftWheel"}]})");
  EXPECT_EQ(h.Count("log", "text", "ActionCar on Car: no scene object 'NormalCar1_FrontRightWheel'"), 1);
  PlayerAt("Car", 3);
  TapWith("Car", "wheel2");
  // With no model to show, the step stops before it counts the wheel or empties the hand, so the
  // part is not lost.
  EXPECT_EQ(VariblesGlobal::carKoleso, 0);
  EXPECT_EQ(VariblesGlobal::SelectObject, "wheel2") << "still in hand";
  EXPECT_EQ(h.Count("log", "text", "ActionCar on Car: no wheel model for wheel2"), 1);
  TapWith("Car", "wheel1");
  EXPECT_EQ(VariblesGlobal::carKoleso, 1) << "the other wheel still fits";
}

TEST_F(VehicleTest, CarTakesTapsFromFiveAndTheBoatFromFour) {
  const struct {
    const char* object;
    float distance;
    bool acts;
  } cases[] = {{"Car", 5.0f, true}, {"Car", 5.05f, false}, {"canoe", 4.0f, true}, {"canoe", 4.05f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + std::to_string(c.distance));
    // Hint events pile up across the cases, so only the difference around this tap counts.
    const std::size_t hints = h.Events("hint").size();
    PlayerAt(c.object, c.distance);
    TapWith(c.object, "");  // both answer an empty hand with a hint
    EXPECT_EQ(h.Events("hint").size() - hints, c.acts ? 1u : 0u);
  }
}

TEST_F(VehicleTest, BoatNeedsThePaddleAndEscapesToTheBoatEnding) {
  PlayerAt("canoe", 3);
  TapWith("canoe", "");
  EXPECT_EQ(LastHint(), T::Text46);
  // Set to a nonzero value so that the check below sees the escape reset it.
  VariblesGlobal::game2_Final = 1;
  VariblesGlobal::Level = 1;
  TapWith("canoe", "canoePaddle");
  EXPECT_EQ(VariblesGlobal::Achievement3, 1);
  EXPECT_EQ(VariblesGlobal::Level, 2);
  EXPECT_EQ(VariblesGlobal::game2_Final, 0);
  EXPECT_EQ(Sounds("Sound/SoundComplete"), 1);
  EXPECT_EQ(h.Count("instantiate", "name", "PanelLoad"), 1);
  EXPECT_TRUE(Loaded("final2"));
  EXPECT_EQ(ReadFile(SaveFile()),
            R"({"Sensitivity":0.4,"Level":2,"Achievement1":0,"Achievement2":0,"Achievement3":1,"Achievement4":0})");
}

TEST_F(VehicleTest, DrivingCarSpeedsUpByThreeAndHoldsAtTheCap) {
  Yard(R"({"name": "bmw", "components": [{"type": "bmwx5", "Speed": 10}]})");
  auto& car = h.Component<bmwx5>("bmw");
  // The yard's warm-up second has already sped the car up, so the speed is set back to a known
  // value.
  car.Speed = 10;
  float x = Pos("bmw").x;
  h.Frame(kDt);
  EXPECT_NEAR(car.Speed, 10.3f, 1e-5);
  // The frame moves with the speed already raised: 10 + 3 * 0.1 = 10.3, then 10.3 * 0.1 = 1.03
  // along x.
  EXPECT_NEAR(Pos("bmw").x - x, 10.3f * kDt, 1e-5);
  car.Speed = 60.5f;
  x = Pos("bmw").x;
  h.Frame(kDt);
  EXPECT_EQ(car.Speed, 60.0f);
  EXPECT_EQ(Pos("bmw").x, x) << "the capped frame does not move";
  h.Frame(kDt);
  EXPECT_GT(Pos("bmw").x, x);
}

TEST_F(VehicleTest, ANegativeSpeedFailsTheLoad) {
  try {
    h.Scene(R"([{"name": "bmw", "components": [{"type": "bmwx5", "Speed": -1}]}])", "reverse");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    // The message has to lead a scene author to the file, the object and the field.
    for (const char* part : {"reverse.json", "bmw", "Speed"}) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cw::test
