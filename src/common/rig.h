#pragma once
// The player rig's object names as the scenes write them, as item:: holds the items' names:
// whoever looks a part of the rig up uses these.

namespace cw::rig {

inline constexpr char Player[] = "FPSController";         // the body: capsule, controller, hand
inline constexpr char Camera[] = "FirstPersonCharacter";  // its view, a child of the body
inline constexpr char Head[] = "PlayerHead";              // the tag of the collider the pursuers' sight meets
inline constexpr char Joystick[] = "Fixed Joystick";      // the on-screen stick
inline constexpr char LookField[] = "TouchField";         // the look field a finger drags

}  // namespace cw::rig
