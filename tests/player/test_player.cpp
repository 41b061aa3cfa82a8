// The first-person body in a small room: touch look, joystick walking, stances, slopes, pushes
// and footsteps, driven headlessly through the player and control templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/engine/engine.h"
#include "platform/device/device.h"
#include "platform/physics/collider.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "player/first_person_controller.h"
#include "player/fixed_touch_field.h"
#include "player/fps_overlay.h"
#include "player/ico_down.h"
#include "player/joystick.h"
#include "player/move_script.h"
#include "state/varibles_global.h"
#include "support/harness.h"

namespace cw::test {
namespace {

constexpr Vec2 kFieldPoint{1500, 500};  // inside the right half of the screen: the touch field

class PlayerRoom : public ::testing::Test {
 protected:
  // Loads the room without running a frame. Tests that depend on standing on the floor first run
  // some, often 30, to let the body settle.
  PlayerRoom() { h.SceneFile(FixturePath("player/room.json")); }

  GameObject& body() { return h.Get("FPSController"); }
  Transform& camera() { return h.Get("FirstPersonCharacter").transform(); }
  FirstPersonController& fpc() { return h.Component<FirstPersonController>("FPSController"); }
  CharacterController& capsule() { return h.Component<CharacterController>("FPSController"); }
  FixedJoystick& stick() { return h.Component<FixedJoystick>("Fixed Joystick"); }
  FixedTouchField& field() { return h.Component<FixedTouchField>("TouchField"); }

  // Replaces the whole touch list with a single finger of id 0, so any other finger is gone
  // afterwards.
  void Finger(Vec2 p) { h.engine().input().SetTouches({Touch{0, p}}); }
  // Calls the handler directly and so bypasses the routing of screen presses, which
  // ScreenPressesReachTheTouchFieldAndTheJoystick covers. The touch is listed first because the
  // field looks it up by pointer id.
  void PressField(Vec2 p) {
    Finger(p);
    field().OnPointerDown(PointerEventData{0, p, &field().gameObject()});
  }
  void ReleaseField(Vec2 p) {
    field().OnPointerUp(PointerEventData{0, p, &field().gameObject()});
    h.engine().input().SetTouches({});
  }
  // One frame with the finger moved by `delta` from where it was.
  void Drag(Vec2& at, Vec2 delta) {
    // The caller's point is updated through the reference, so successive drags continue from one
    // another and each frame sees only its own delta.
    at += delta;
    Finger(at);
    h.Frame();
  }
  // Euler angles are read in the range from 0 to 360, so a turn left of zero reads as 350 and not
  // as -10.
  float Yaw() { return body().transform().eulerAngles().y; }
  // Degrees above the horizon the camera looks.
  float Pitch() { return glm::degrees(std::asin(std::clamp(camera().forward().y, -1.0f, 1.0f))); }
  Vec3 Position() { return body().transform().position(); }
  // Horizontal distance walked in `seconds` with the stick at `input`, after a short run-up.
  float Walk(Vec2 input, float seconds) {
    stick().SetInput(input);
    // The run-up is kept out of the measurement. With seconds at 1 the result can be compared
    // directly with a speed.
    h.Frames(10);
    const Vec3 a = Position();
    h.Seconds(seconds);
    const Vec3 b = Position();
    stick().SetInput({0, 0});
    // Height is left out, so settling or falling does not count as walking.
    return glm::length(Vec2(b.x - a.x, b.z - a.z));
  }
  std::vector<std::string> Footsteps() {
    std::vector<std::string> out;
    // Landings are journalled as sounds too. The rfind from position 0 accepts only names that
    // begin with Footstep.
    for (auto& e : h.Events("sound"))
      if (e["resource"].get<std::string>().rfind("Footstep", 0) == 0) out.push_back(e["resource"]);
    return out;
  }

  Harness h;
};

TEST_F(PlayerRoom, StartsStandingWithAnInvisibleTouchFieldAndTheStandUpControlHidden) {
  h.Frames(30);
  EXPECT_TRUE(VariblesGlobal::PositionUP);
  EXPECT_EQ(h.Find("IcoUp"), nullptr);
  EXPECT_NE(h.Find("IcoDown"), nullptr);
  EXPECT_EQ(h.Component<Image>("TouchField").color.a, 0.0f);
  EXPECT_TRUE(capsule().isGrounded());
  // Standing height is 1.8, half of which is 0.9.
  EXPECT_NEAR(Position().y, 0.9f, 0.1f) << "the capsule's middle rests half its height above the floor";
  EXPECT_EQ(h.Count("sound", "resource", "Land"), 1) << "the first touch of the ground is a landing";
}

TEST_F(PlayerRoom, DraggingRightTurnsTheBodyBySensitivityDegreesPerPixel) {
  h.Frames(5);
  Vec2 at = kFieldPoint;
  PressField(at);
  // A frame with the finger at rest takes in the press before any movement is measured.
  h.Frame();
  Drag(at, {100, 0});
  EXPECT_NEAR(Yaw(), 40.0f, 0.01f) << "0.4 degrees per pixel, to the right";
  EXPECT_NEAR(Pitch(), 0.0f, 0.01f);
  h.Frames(3);
  EXPECT_NEAR(Yaw(), 40.0f, 0.01f) << "a resting finger turns nothing";

  VariblesGlobal::Sensitivity = 1.0f;
  Drag(at, {-50, 0});
  // 50 pixels left at 1 degree each take 40 to -10, which reads as 350. The 40 degrees already
  // turned are not rescaled.
  EXPECT_NEAR(Yaw(), 350.0f, 0.01f) << "the saved sensitivity applies at once";
}

TEST_F(PlayerRoom, DraggingUpTiltsTheCameraUpAndStopsAtTheVertical) {
  h.Frames(5);
  Vec2 at = kFieldPoint;
  PressField(at);
  h.Frame();
  Drag(at, {0, 100});
  EXPECT_NEAR(Pitch(), 40.0f, 0.01f) << "dragging up looks up";
  EXPECT_NEAR(Yaw(), 0.0f, 0.01f) << "pitch goes to the camera, not the body";
  Drag(at, {0, 120});
  // 120 pixels add 48 degrees to the 40. The margin is wider from here on because the sine is
  // almost flat near the vertical: a rounding of 6e-8 below 1 already reads as 0.02 degrees.
  EXPECT_NEAR(Pitch(), 88.0f, 0.05f);
  Drag(at, {0, 20});
  // 88 + 8 would be 96, so this is the first drag that meets the limit.
  EXPECT_NEAR(Pitch(), 90.0f, 0.05f);
  for (int i = 0; i < 3; ++i) Drag(at, {0, 100});
  EXPECT_NEAR(Pitch(), 90.0f, 0.05f) << "never beyond straight up";
  // Each drag asks for 80 degrees down, 400 in all, far more than the 180 available.
  for (int i = 0; i < 5; ++i) Drag(at, {0, -200});
  EXPECT_NEAR(Pitch(), -90.0f, 0.05f) << "nor beyond straight down";
  Drag(at, {0, 100});
  // 100 pixels up give 40 degrees from -90. Had the excess been stored, the target would be -310
  // and this drag would still leave the view at the bottom.
  EXPECT_NEAR(Pitch(), -50.0f, 0.05f) << "the clamp keeps no excess to unwind";
}

TEST_F(PlayerRoom, LiftingTheFingerStopsTheLookInTheNextFrame) {
  h.Frames(5);
  Vec2 at = kFieldPoint;
  PressField(at);
  h.Frame();
  Drag(at, {30, 0});
  ReleaseField(at);
  h.engine().input().SetMousePosition({0, 0});  // a far-away pointer must not read as movement
  h.Frame();
  EXPECT_EQ(field().TouchDist, Vec2(0, 0));
  EXPECT_EQ(fpc().m_MouseLook.LookAxis, Vec2(0, 0));
  // 30 pixels at 0.4 make 12 degrees, all from before the lift.
  EXPECT_NEAR(Yaw(), 12.0f, 0.01f);
}

TEST_F(PlayerRoom, APressWithoutItsTouchFollowsTheMouse) {
  h.Frames(2);
  // With an empty touch list no entry can match pointer 3, which leaves the mouse as the source.
  h.engine().input().SetTouches({});
  h.engine().input().SetMousePosition({800, 400});
  field().OnPointerDown(PointerEventData{3, {800, 400}, &field().gameObject()});
  h.Frame();
  h.engine().input().SetMousePosition({810, 395});
  h.Frame();
  EXPECT_EQ(field().TouchDist, Vec2(10, -5)) << "pointer 3 is beyond the touch list: the mouse is read";
}

TEST_F(PlayerRoom, TheLookFingerKeepsTurningAfterTheFingerBeforeItLifts) {
  h.Frames(5);
  const Vec2 stickPoint{200, 200};
  Vec2 at = kFieldPoint;
  // Both fingers are listed, but only finger 1 presses the field, so its id and its place in the
  // list are both 1 at first.
  h.engine().input().SetTouches({Touch{0, stickPoint}, Touch{1, at}});
  field().OnPointerDown(PointerEventData{1, at, &field().gameObject()});
  h.Frame();
  // The point is moved inside the initialiser, so the lift of finger 0 and the movement of finger
  // 1 arrive in the same frame.
  h.engine().input().SetTouches({Touch{1, at += Vec2(10, 0)}});  // finger 0 lifted: finger 1 is first
  h.Frame();
  EXPECT_EQ(field().TouchDist, Vec2(10, 0)) << "finger 1 is read by its id, not the mouse or finger 0";
  EXPECT_NEAR(Yaw(), 4.0f, 0.01f);
}

TEST_F(PlayerRoom, SmoothLookEasesTowardTheTarget) {
  fpc().m_MouseLook.smooth = true;
  h.Frames(5);
  Vec2 at = kFieldPoint;
  PressField(at);
  h.Frame();
  Drag(at, {100, 0});
  const float first = Yaw();
  // A twelfth of 40 degrees is about 3.3. The bounds are loose and only rule out no turn at all
  // and an immediate one.
  EXPECT_GT(first, 1.0f);
  EXPECT_LT(first, 20.0f) << "5 per second over one 60th of a second is a twelfth of the way";
  h.Seconds(3);
  // After 180 more frames, each leaving eleven twelfths of the gap, what remains is far below the
  // margin.
  EXPECT_NEAR(Yaw(), 40.0f, 0.05f);
}

TEST_F(PlayerRoom, HiddenPlayerIgnoresTheJoystickButStillLooks) {
  h.Frames(30);
  VariblesGlobal::PlayerHide = 1;
  const Vec3 before = Position();
  stick().SetInput({0, 1});
  Vec2 at = kFieldPoint;
  PressField(at);
  h.Frame();
  Drag(at, {50, 0});
  h.Frames(30);
  // The heights are zeroed so that only horizontal movement is compared.
  EXPECT_NEAR(Distance(Vec3(before.x, 0, before.z), Vec3(Position().x, 0, Position().z)), 0.0f, 1e-3f);
  EXPECT_NEAR(Yaw(), 20.0f, 0.01f);
  VariblesGlobal::PlayerHide = 0;
  h.Frames(30);
  // Half a second at the standing speed of 4 covers about 2 units, so 1 leaves room for getting
  // under way.
  EXPECT_GT(Distance(before, Position()), 1.0f) << "walking resumes once out of hiding";
}

TEST_F(PlayerRoom, WalkingSpeedFollowsStanceAndDrink) {
  struct Case {
    bool standing;
    float energy;
    float speed;
  };
  auto& crouch = h.Component<IcoDown>("icoDownUp");
  h.Frames(30);
  int leg = 0;
  // A drink adds 2 while standing, 4 + 2 = 6. Crouching halves the total, (4 + 2) / 2 = 3.
  for (Case c : {Case{true, 0, 4}, Case{true, 2, 6}, Case{false, 0, 2}, Case{false, 2, 3}}) {
    if (c.standing) crouch.HumanUp();
    else crouch.HumanDown();
    // The held-item controller on the rig turns a running drink into the bonus.
    VariblesGlobal::BankaEnergyTime = c.energy > 0 ? 60.0f : 0.0f;
    // Gives the held-item controller time to set or clear EnergySpeed and the body time to drop to
    // its new height before the speed is measured. The 60 s drink is nowhere near its end by then.
    h.Frames(40);
    EXPECT_FLOAT_EQ(VariblesGlobal::EnergySpeed, c.energy);
    EXPECT_FLOAT_EQ(fpc().m_RunSpeed, c.speed);
    const float walked = Walk({0, 1}, 1.0f);
    EXPECT_NEAR(walked, c.speed, 0.05f * c.speed) << "standing " << c.standing << ", energy " << c.energy;
    // Turn about to stay in the middle of the room for the next case.
    body().transform().SetRotation(Euler({0, ++leg % 2 ? 180.0f : 0.0f, 0}));
    // The look keeps its own target rotation. Without this copy it would turn the body back to the
    // old heading.
    fpc().m_MouseLook.m_CharacterTargetRot = body().transform().localRotation();
  }
}

TEST_F(PlayerRoom, DiagonalInputIsNoFasterThanStraight) {
  h.Frames(30);
  const float straight = Walk({0, 1}, 1.0f);
  const float corner = Walk({1, 1}, 1.0f);
  EXPECT_NEAR(straight, 4.0f, 0.2f);
  // The joystick limits (1, 1) to its rim, so a corner gives no more than a full push ahead.
  EXPECT_LE(corner, straight + 0.02f);

  // Past the joystick's own clamp: the controller normalises whatever it is given.
  h.Component<MoveScript>("FPSController").SetEnabled(false);
  // MoveScript is switched off first because it would overwrite this axis with the joystick's.
  // Unnormalised, (1, 1) has length 1.41 and would walk at about 5.7 instead of 4.
  fpc().RunAxis = {1, 1};
  h.Frames(10);
  const Vec3 a = Position();
  h.Seconds(1);
  const Vec3 b = Position();
  EXPECT_NEAR(glm::length(Vec2(b.x - a.x, b.z - a.z)), 4.0f, 0.2f);
  EXPECT_NEAR(glm::length(fpc().m_Input), 1.0f, 1e-5f);
}

TEST_F(PlayerRoom, JoystickFollowsTheFingerWithinItsRadius) {
  h.Frames(2);
  UiRect r;
  // The rectangle is taken from the layout, so the test does not depend on where the fixture puts
  // the stick. Half its width serves as the radius.
  ASSERT_TRUE(stick().ScreenRect(r));
  const Vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
  const float radius = r.w / 2;
  auto& stickObject = h.Get("Fixed Joystick");
  h.engine().input().SetTouches({Touch{0, centre + Vec2(0, radius / 2)}});
  stick().OnPointerDown(PointerEventData{0, centre + Vec2(0, radius / 2), &stickObject});
  // The press alone sets the direction; no frame has run since. Half the radius gives half the
  // deflection.
  EXPECT_NEAR(stick().Direction().y, 0.5f, 1e-4f);
  h.engine().input().SetTouches({Touch{0, centre + Vec2(3 * radius, 0)}});
  h.Frame();
  EXPECT_NEAR(stick().Direction().x, 1.0f, 1e-4f) << "a finger beyond the rim reads as full deflection";
  EXPECT_NEAR(stick().Direction().y, 0.0f, 1e-4f);
  stick().OnPointerUp(PointerEventData{0, centre, &stickObject});
  EXPECT_EQ(stick().Direction(), Vec2(0, 0));
}

TEST_F(PlayerRoom, ScreenPressesReachTheTouchFieldAndTheJoystick) {
  h.Frames(2);
  UiRect r;
  ASSERT_TRUE(stick().ScreenRect(r));
  const Vec2 stickAt(r.x + r.w / 2, r.y + r.h);  // top rim: straight ahead
  auto& input = h.engine().input();
  input.SetTouches({Touch{0, kFieldPoint}, Touch{1, stickAt}});
  // The presses go through the input queue here, so they take effect in the next frame, and each
  // must find its own target by position.
  input.QueuePointerDown(0, kFieldPoint);
  input.QueuePointerDown(1, stickAt);
  h.Frame();
  EXPECT_TRUE(field().Pressed);
  EXPECT_NEAR(stick().Direction().y, 1.0f, 1e-4f);
  input.SetTouches({Touch{0, kFieldPoint + Vec2(25, 0)}, Touch{1, stickAt}});
  h.Frame();
  // 25 pixels at 0.4 degrees.
  EXPECT_NEAR(Yaw(), 10.0f, 0.01f);
  input.QueuePointerUp(0, kFieldPoint + Vec2(25, 0));
  input.QueuePointerUp(1, stickAt);
  h.Frame();
  EXPECT_FALSE(field().Pressed);
  EXPECT_EQ(stick().Direction(), Vec2(0, 0));
}

TEST_F(PlayerRoom, CrouchingTwiceCrouchesOnceAndStandingUpRestores) {
  h.Frames(30);
  auto& impulse = h.Get("FPSimpulse").transform();
  // Crouching raises the drop point within the body by 0.7. The starting height is kept to detect
  // a second raise and to check the way back.
  const float impulseY = impulse.localPosition().y;
  h.Component<Button>("IcoDown").Click();
  ASSERT_FALSE(VariblesGlobal::PositionUP);
  EXPECT_FLOAT_EQ(capsule().height, 0.2f);
  EXPECT_NE(h.Find("IcoUp"), nullptr);
  EXPECT_EQ(h.Find("IcoDown"), nullptr);
  EXPECT_NEAR(impulse.localPosition().y, impulseY + 0.7f, 1e-4f);

  // The crouch control is hidden now; its operation repeated only re-copies the state.
  VariblesGlobal::PositionUP = true;
  // The flag was set to standing by hand while the body is still crouched, so the call has only
  // the flag to put right.
  h.Component<IcoDown>("icoDownUp").HumanDown();
  EXPECT_FALSE(VariblesGlobal::PositionUP);
  EXPECT_NEAR(impulse.localPosition().y, impulseY + 0.7f, 1e-4f) << "the drop point is raised once";
  h.Frames(60);
  // A capsule shorter than twice its radius counts as a sphere, so its middle rests at the radius,
  // 0.4, and not at half of 0.2.
  EXPECT_NEAR(Position().y, 0.4f, 0.1f) << "crouched, the capsule is a sphere of its radius";
  EXPECT_NEAR(fpc().m_RunSpeed, 2.0f, 1e-5f);

  const float crouchedY = Position().y;
  h.Component<Button>("IcoUp").Click();
  EXPECT_TRUE(VariblesGlobal::PositionUP);
  // Without the lift the taller capsule would reach from 0.4 down to 0.4 - 0.9 = -0.5, into the
  // floor. Raised to 1.4 it starts 0.5 above it and falls the rest.
  EXPECT_NEAR(Position().y, crouchedY + 1.0f, 1e-4f) << "lifted clear of the floor";
  EXPECT_FLOAT_EQ(capsule().height, 1.8f);
  EXPECT_TRUE(capsule().enabled());
  h.Component<IcoDown>("icoDownUp").HumanUp();
  EXPECT_NEAR(Position().y, crouchedY + 1.0f, 1e-4f) << "a second stand-up lifts nothing";
  EXPECT_NEAR(impulse.localPosition().y, impulseY, 1e-4f);
  // Leaves time for the fall from the lift before the resting height is checked.
  h.Frames(90);
  EXPECT_NEAR(Position().y, 0.9f, 0.1f);
  EXPECT_TRUE(capsule().isGrounded());
}

TEST_F(PlayerRoom, WalksUpAndDownASlopeAtFullSpeed) {
  // The ramp rises 20 degrees toward +z through (20, 0, 5); start on its lower part.
  const float slope = glm::radians(20.0f);
  const float z = 6;
  // The first term is the height of the ramp's middle plane at this z, the second the vertical
  // distance to its upper face: 0.364 + 0.106, about 0.47. The body starts 0.95 above that,
  // slightly more than its half height of 0.9.
  const float surface = std::tan(slope) * (z - 5) + 0.1f / std::cos(slope);
  body().transform().SetPosition({20, surface + 0.95f, z});
  h.Frames(40);
  ASSERT_TRUE(capsule().isGrounded());
  stick().SetInput({0, 1});
  h.Frames(10);
  Vec3 a = Position();
  h.Seconds(1);
  Vec3 b = Position();
  // 4 units along a 20 degree slope rise 4 x sin 20, about 1.37.
  EXPECT_GT(b.y, a.y + 1.0f) << "climbing";
  // The distance is taken in all three axes. Horizontally it would be only about 3.76, so a speed
  // applied to the ground plane alone could not be told from this by height.
  EXPECT_NEAR(Distance(a, b), 4.0f, 0.25f) << "along the surface at the running speed";
  EXPECT_TRUE(capsule().isGrounded());

  body().transform().SetRotation(Euler({0, 180, 0}));
  // As in the speed test, the look's target has to follow a rotation set by hand.
  fpc().m_MouseLook.m_CharacterTargetRot = body().transform().localRotation();
  h.Frames(10);
  a = Position();
  h.Seconds(1);
  b = Position();
  EXPECT_LT(b.y, a.y - 1.0f) << "descending";
  EXPECT_NEAR(Distance(a, b), 4.0f, 0.25f);
  EXPECT_TRUE(capsule().isGrounded()) << "kept on the surface going down";
}

TEST_F(PlayerRoom, WalkingIntoALooseBodyPushesItWithATenthOfTheVelocity) {
  body().transform().SetPosition({-6, 1, 0});
  h.Frames(30);
  auto& crate = h.Component<Rigidbody>("Crate");
  stick().SetInput({0, 1});
  // One fixed step a frame, so the first push is the only one when it is seen.
  int frames = 0;
  while (Magnitude(crate.velocity()) == 0 && frames++ < 120) h.Frame(0.02f);
  ASSERT_LT(frames, 120) << "the crate was never reached";
  const Vec3 push = capsule().velocity() * 0.1f;  // the blocked step's own velocity, over 1 kg
  ASSERT_GT(push.z, 0.0f);
  EXPECT_NEAR(Distance(crate.velocity(), push), 0.0f, 1e-4f);
  const float crateZ = h.Get("Crate").transform().position().z;
  // Steps of 0.02 s continue the one fixed step a frame used for the first push.
  h.Seconds(1, 0.02f);
  EXPECT_GT(h.Get("Crate").transform().position().z, crateZ + 0.3f) << "kept walking, the player shoves it along";
}

TEST_F(PlayerRoom, KinematicBodiesAndTheFloorAreNotPushed) {
  body().transform().SetPosition({-12, 1, 0});
  h.Frames(30);
  auto& box = h.Get("KinematicBox");
  const Vec3 start = box.transform().position();
  stick().SetInput({0, 1});
  h.Seconds(2);
  // Two seconds of free walking would cover about 8 units from z = 0, so staying below 3 means
  // that the way was blocked.
  EXPECT_LT(Position().z, 3.0f) << "the box stops the player";
  // Compared exactly, since even the slightest push would be wrong for a kinematic body.
  EXPECT_EQ(box.transform().position(), start);
  EXPECT_EQ(box.GetComponent<Rigidbody>()->velocity(), Vec3(0));
}

TEST_F(PlayerRoom, OnlyAContactBelowPushesNothing) {
  h.Frames(30);
  auto& crate = h.Component<Rigidbody>("Crate");
  stick().SetInput({0, 1});
  // The body must be moving first: a push is a share of its velocity and would be zero at rest,
  // which would make the next check pass for nothing.
  h.Frames(5);
  ASSERT_GT(Magnitude(capsule().velocity()), 1.0f);
  // The hit is built by hand so that the collision flags can be chosen freely while the rest stays
  // the same.
  ControllerColliderHit hit;
  hit.controller = &capsule();
  hit.collider = h.Get("Crate").GetComponent<BoxCollider>();
  hit.gameObject = &h.Get("Crate");
  hit.point = h.Get("Crate").transform().position();
  fpc().m_CollisionFlags = kCollidedBelow;
  fpc().OnControllerColliderHit(hit);
  EXPECT_EQ(crate.velocity(), Vec3(0));
  // With the sides added the same hit does push, so only a contact that is purely below is left
  // out, not every one that includes the floor.
  fpc().m_CollisionFlags = kCollidedBelow | kCollidedSides;
  fpc().OnControllerColliderHit(hit);
  EXPECT_NEAR(Distance(crate.velocity(), capsule().velocity() * 0.1f), 0.0f, 1e-4f);
}

TEST_F(PlayerRoom, FootstepsNeverRepeatAClip) {
  h.Frames(30);
  // The input has length 1, so the walk is at full speed. The second leg uses the opposite
  // direction and returns the player through the room.
  stick().SetInput({0.6f, 0.8f});
  h.Seconds(8);
  stick().SetInput({-0.6f, -0.8f});
  h.Seconds(8);
  const auto steps = Footsteps();
  ASSERT_GE(steps.size(), 15u);
  std::set<std::string> used(steps.begin(), steps.end());
  // Four clips must all turn up, so simply alternating between two would fail.
  EXPECT_EQ(used.size(), 4u);
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << "step " << i;
}

TEST_F(PlayerRoom, OneFootstepClipStillPlaysAndNoneIsSilent) {
  // With a single clip a repeat cannot be avoided, and the steps must go on regardless.
  fpc().m_FootstepSounds = {"FootstepOnly"};
  h.Frames(30);
  stick().SetInput({0, 1});
  h.Seconds(3);
  EXPECT_GT(Footsteps().size(), 3u);
  fpc().m_FootstepSounds.clear();
  // The earlier steps are removed from the journal, so whatever is found afterwards was played
  // with the empty list. The stick is still held.
  h.engine().journal().Clear();
  h.Seconds(3);
  EXPECT_TRUE(Footsteps().empty());
}

TEST_F(PlayerRoom, CameraBobsWhileWalkingAndDipsAfterALanding) {
  h.Frames(40);
  // The controller's own stored camera height is the reference, so the test does not rely on a
  // number from the template.
  const float eye = fpc().m_OriginalCameraPosition.y;
  EXPECT_NEAR(camera().localPosition().y, eye, 1e-4f);
  stick().SetInput({0, 1});
  float low = eye, high = eye;
  for (int i = 0; i < 120; ++i) {
    h.Frame();
    low = std::min(low, camera().localPosition().y);
    high = std::max(high, camera().localPosition().y);
  }
  // The bob must go clearly to both sides of eye height, and the check below keeps its downward
  // part within 0.1.
  EXPECT_LT(low, eye - 0.05f);
  EXPECT_GT(high, eye + 0.05f);
  EXPECT_GE(low, eye - 0.1f - 1e-4f);
  stick().SetInput({0, 0});
  h.Frames(5);
  EXPECT_NEAR(camera().localPosition().y, eye, 1e-4f) << "standing still, the camera is back at eye height";

  // Lifts the body off the floor so that it falls and lands again. Clearing the journal keeps the
  // landing at the start out of the count.
  body().transform().Translate({0, 2, 0});
  h.engine().journal().Clear();
  low = eye;
  // 90 frames are 1.5 s, enough for the fall, the dip and the return.
  for (int i = 0; i < 90; ++i) {
    h.Frame();
    low = std::min(low, camera().localPosition().y);
  }
  EXPECT_EQ(h.Count("sound", "resource", "Land"), 1);
  EXPECT_LT(low, eye - 0.05f) << "the landing dips the view";
  EXPECT_NEAR(camera().localPosition().y, eye, 1e-4f) << "and it comes back up";
}

TEST_F(PlayerRoom, FrameRateOverlayReportsTheWindowsExtremes) {
  h.Frame(0.02f);
  auto& fps = h.Component<FPS>("Overlay");
  EXPECT_EQ(h.engine().device().vSyncCount, 0);
  EXPECT_EQ(h.engine().device().targetFrameRate, 900);
  // 1 / 0.02 is 50 frames a second. The minimum stays at 0 because no frame can go below the
  // starting value.
  EXPECT_EQ(fps.label, "FPS Min:0 Max:50") << "the first window starts from zero";
  // Runs past the end of the first window, after which the minimum starts from real frames.
  h.Seconds(2.0f, 0.02f);
  EXPECT_EQ(fps.label, "FPS Min:50 Max:50");
  h.Frame(0.05f);
  h.Frame(0.01f);
  // 1 / 0.05 = 20 and 1 / 0.01 = 100. The label follows a new extreme at once and does not wait
  // for the window to end.
  EXPECT_EQ(fps.label, "FPS Min:20 Max:100");
  EXPECT_EQ(fps.guiStyle.fontSize, 30);
}

TEST(PlayerData, ABodyWithoutCapsuleOrCameraSaysSoAndKeepsRunning) {
  Harness h;
  h.Scene(R"([{"name": "FPSController", "components": [{"type": "FirstPersonController"}, {"type": "MoveScript"}]}])");
  h.Frames(5);
  int logs = 0;
  for (auto& e : h.Events("log")) {
    const std::string text = e["text"];
    if (text.find("CharacterController") != std::string::npos || text.find("main camera") != std::string::npos) ++logs;
  }
  // One message for the missing capsule and one for the missing camera, over five frames, so
  // neither is repeated every frame.
  EXPECT_EQ(logs, 2);
}

TEST(PlayerData, AnUnknownLookSettingIsALoadError) {
  Harness h;
  try {
    // The unknown key sits inside the nested m_MouseLook object, so the message has to name both
    // the object and the key to be found in a scene.
    h.Scene(R"([{"name": "P", "components": [{"type": "FirstPersonController", "m_MouseLook": {"sensitivity": 2}}]}])");
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("m_MouseLook"), std::string::npos) << what;
    EXPECT_NE(what.find("sensitivity"), std::string::npos) << what;
  }
}

}  // namespace
}  // namespace cw::test
