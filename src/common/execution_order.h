#pragma once
// Every execution order the game declares, in one place. Lower runs first in every phase; types
// not listed run at 0. Within one order, components run in creation order. The game relies on these
// orders and on nothing else about the order of components inside a phase.

namespace cw::execution_order {

// The text table fills the text slots before anything copies one at start.
inline constexpr int kTextTable = -200;
// The play-scene start resets the per-run state, draws the code and places the items before any
// other component starts and reads them.
inline constexpr int kPlaySceneStart = -100;
// The touch field and the joystick turn this frame's pointers into look and move input before the
// movement reads it, so a lifted finger gives zero input in the same frame.
inline constexpr int kPointerControls = -20;
// The movement script sets the walk speed before the controller moves the body with it.
inline constexpr int kMoveScript = -10;

}  // namespace cw::execution_order
