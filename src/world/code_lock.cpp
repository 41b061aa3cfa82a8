/*
 * Types keypad characters into a shared text and unlocks a door when the text equals the generated
 * code. Each CODE button handles its own press and release, but all write to CODEnumber; the
 * button that completes the code sets CODEnumberGenerateOpen, the only thing DoorCode looks at.
 */
#include "world/code_lock.h"

#include "common/rig.h"
#include "common/scene_lookup.h"
#include "common/sound.h"
#include "items/tap_gesture.h"
#include "platform/engine.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
// The time limit must keep a value, since OnMouseUp dereferences it.
constexpr TapGesture kKeyTap{TapRules{.reach = 3}};
constexpr float kPushDepth = 0.015f;
// This is also the longest code that can match, as the typed text is cut to this length before it
// is compared.
constexpr std::size_t kWindow = 4;
}  // namespace

// Every button switches the green lamp off, so a play scene always begins red.
void CODE::Start() {
  Player = engine().Find(rig::Player);
  PositionX = transform().position().x;
  CodeColorRed = FindOrLog(*this, "CodeColorRed");
  CodeColorGreen = FindOrLog(*this, "CodeColorGreen");
  SetRendererEnabled(*this, CodeColorGreen.get(), false);
}

// Computes from the resting X instead of the current one, so repeated calls never add up.
void CODE::SetPushedIn(bool in) {
  Vec3 p = transform().position();
  p.x = PositionX + (in ? kPushDepth : 0.0f);
  transform().SetPosition(p);
}

void CODE::OnMouseDown(const WorldPointerEvent& event) {
  if (kKeyTap.Press(engine(), Player.get(), transform(), clickTime)) SetPushedIn(true);
}

// A late release lets the key out without typing; one from beyond reach leaves it pushed in
// until a later release.
void CODE::OnMouseUp(const WorldPointerEvent& event) {
  // Time is tested before reach, so a late release frees the key from any distance.
  if (engine().time() - clickTime > *kKeyTap.rules().timeLimit) {
    SetPushedIn(false);
    return;
  }
  if (!WithinReach(Player.get(), transform(), kKeyTap.rules().reach)) return;
  SetPushedIn(false);
  TakeObject();
}

void CODE::TakeObject() {
  if (!ActivateCode) {
    std::string& typed = VariblesGlobal::CODEnumber;
    typed += NameB;
    // Drops the oldest characters: "1234" plus "5" becomes "2345", so wrong keys before the right
    // four do no harm.
    if (typed.size() > kWindow) typed.erase(0, typed.size() - kWindow);
    if (typed == VariblesGlobal::CODEnumberGenerate) {
      ActivateCode = true;
      SetRendererEnabled(*this, CodeColorRed.get(), false);
      SetRendererEnabled(*this, CodeColorGreen.get(), true);
      // Nothing here takes this back, so typing on other buttons later does not lock the door
      // again.
      VariblesGlobal::CODEnumberGenerateOpen = "OPEN";
      PlaySound(engine(), "Sound/openCode", transform().position());
    }
  }
  PlaySound(engine(), "Sound/soundBeep", transform().position());
}

void CODE::Register(Registry& r) {
  r.Add<CODE>("CODE").State("Player", &CODE::Player).State("CodeColorRed", &CODE::CodeColorRed).State("CodeColorGreen", &CODE::CodeColorGreen)
      .Field("NameB", &CODE::NameB)
      .Field("PositionX", &CODE::PositionX)
      .Field("ActivateCode", &CODE::ActivateCode)
      .Field("clickTime", &CODE::clickTime)
      .Op("TakeObject", &CODE::TakeObject);
}

// The name "door" picks the sound played at the door's position in ToggleLikeDoor.
void DoorCode::OpenClose() {
  if (VariblesGlobal::CODEnumberGenerateOpen != "OPEN") return;
  ToggleLikeDoor("door");
}

void DoorCode::Register(Registry& r) {
  r.Add<DoorCode>("DoorCode")
      .Field("Open", &DoorBase::Open)
      .Field("Angle", &DoorBase::Angle)
      .Field("AngleY", &DoorCode::AngleY)
      .Field("clickTime", &DoorBase::clickTime)
      .Op("OpenClose", static_cast<void (DoorCode::*)()>(&DoorCode::OpenClose));
}

}  // namespace cw
