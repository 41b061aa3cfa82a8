// The narrated play tells each change once, in the order it happened.
#include <gtest/gtest.h>

#include <sstream>

#include "headless/narrator.h"
#include "state/varibles_global.h"
#include "support/harness.h"
#include "world/door.h"

namespace cw::test {
namespace {

// Changes game state between frames of a small scene and checks that the narrator writes a single
// line per change. The frame lambda runs the engine before the narrator, so the narrator sees the
// state that frame left.
TEST(Narrator, TellsEachStepOnceInOrder) {
  Harness h;
  h.Scene(R"([{"name": "FPSController"},
              {"name": "DoorRed", "components": [{"type": "BoxCollider"}, {"type": "Door", "Lock": true, "LockNameKey": "KeyRed"}]}])",
          "game");
  std::ostringstream told;
  Narrator narrator(told);
  auto frame = [&] {
    h.Frame();
    narrator.Frame(h.engine());
  };
  frame();
  VariblesGlobal::SelectObject = "KeyRed";
  frame();
  frame();  // nothing new: nothing told
  // The door opens first here but is told last of this frame's three changes, so the order inside
  // one frame is not the order of assignment.
  h.Component<Door>("DoorRed").Open = true;
  VariblesGlobal::carKoleso = 1;
  VariblesGlobal::MaSee = 1;
  frame();
  VariblesGlobal::game2_Final = 0;
  h.Scene("[]", "final");
  frame();
  std::vector<std::string> lines;
  std::istringstream in(told.str());
  // Two characters past the first ']' drops the bracketed prefix and its separator.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(']') + 2));
  EXPECT_EQ(lines, (std::vector<std::string>{"in \"game\"", "took the red key", "fitted a wheel to the car (1 of 2)",
                                             "the granny saw you", "opened DoorRed", "drove away"}));
}

}  // namespace
}  // namespace cw::test
