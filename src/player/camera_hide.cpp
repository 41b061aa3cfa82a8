#include "player/camera_hide.h"

#include "common/on_canvas.h"
#include "common/rig.h"
#include "common/sound.h"
#include "platform/media.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/pursuer_calls.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

using G = VariblesGlobal;

namespace {
constexpr TapGesture kCabinetTap{TapRules{.reach = 4}};
constexpr int kCallDraw = 3;  // the granny comes on a 0 of three

void SetCameraEnabled(GameObject* object, bool enabled) {
  if (auto* camera = object ? object->GetComponent<Camera>() : nullptr) camera->SetEnabled(enabled);
}
}  // namespace

void CameraHide::Start() {
  Player = engine().Find(rig::Player);
  Cam = gameObject().GetComponent<Camera>();
  if (Cam) Cam->SetEnabled(false);
  else engine().Log("CameraHide on '" + gameObject().name() + "': no Camera on its object; hiding here shows no view");
}

// Beyond reach nothing happens; seen, the press only tells why and records nothing.
void CameraHide::OnMouseDown(const WorldPointerEvent& event) {
  if (!WithinReach(Player.get(), transform(), kCabinetTap.rules().reach)) return;
  if (G::MaSee == 0 && G::PaSee == 0) kCabinetTap.Press(engine(), Player.get(), transform(), clickTime);
  else OpenHint(engine(), VariblesGlobalText::Text4);
}

void CameraHide::OnMouseUp(const WorldPointerEvent& event) {
  if (kCabinetTap.Release(engine(), event, Player.get(), transform(), clickTime)) HideMe();
}

void CameraHide::HideMe() {
  // 1. The noise may bring the granny.
  if (CallGrandMA && engine().random().Range(0, kCallDraw) == 0)
    if (GameObject* player = Player.get()) CallGrannyTo(player->transform().position());
  // 2. The come-out control, bound to this cabinet's camera.
  if (GameObject* control = CreateOnCanvas(engine(), "UI/icoShowMe", "icoShowMe"))
    if (auto* showMe = control->GetComponent<ShowMe>()) showMe->Cam = &gameObject();
  // 3-5. The door, the hiding, the view from inside.
  PlaySound(engine(), "Sound/SoundCabinet");
  G::PlayerHide = 1;
  if (Cam) Cam->SetEnabled(true);
}

void ShowMe::ShowMePls() {
  G::PlayerHide = 0;
  SetCameraEnabled(Cam.get(), false);
  engine().Destroy(&gameObject());
}

void IcoCamera::Update() {
  if (auto* rect = rect_.Of(&gameObject())) rect->sizeDelta = Vec2(Size, Size);
  // The step is taken only at the two turning points and kept in between.
  if (Size <= 140) SizePlus = engine().deltaTime() * 70;
  if (Size >= 180) SizePlus = engine().deltaTime() * -70;
  Size += SizePlus;
}

void CameraHide::Register(Registry& r) {
  r.Add<CameraHide>("CameraHide").State("Player", &CameraHide::Player)
      .Field("clickTime", &CameraHide::clickTime)
      .Field("CallGrandMA", &CameraHide::CallGrandMA)
      .Op("HideMe", &CameraHide::HideMe);
}

void ShowMe::Register(Registry& r) { r.Add<ShowMe>("ShowMe").Op("ShowMePls", &ShowMe::ShowMePls); }

void IcoCamera::Register(Registry& r) {
  r.Add<IcoCamera>("IcoCamera")
      .Field("State", &IcoCamera::State)
      .Field("Size", &IcoCamera::Size)
      .Field("SizePlus", &IcoCamera::SizePlus);
}

}  // namespace cw
