/*
 * Fires one bullet per tap: it spends a round, refreshes the counter, then creates the bullet at
 * the muzzle and pushes it along the camera's forward direction. Start finds the camera and the
 * muzzle; without a muzzle the bullet stays where it was created, and without a camera it gets no
 * push.
 */
#include "player/ico_shoot.h"

#include <string>

#include "common/rig.h"
#include "common/sound.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "state/hint.h"
#include "state/varibles_global.h"
#include "state/varibles_global_text.h"

namespace cw {

using G = VariblesGlobal;

namespace {
// For a body of mass 1 and a step of 0.02 s this adds a speed of 26.
constexpr float kShotForce = 1300;  // ordinary force mode, for one step
}  // namespace

void IcoShoot::Start() {
  PlayerC = engine().Find(rig::Camera);
  BulletPos = engine().Find("BulletPos");
}

void IcoShoot::Shoot() {
  // Hidden or being caught: no shot and nothing spent.
  if (G::PlayerHide == 1) return;
  // An empty pistol opens a hint instead, so a shot cannot take Ammo below zero.
  if (G::Ammo < 1) {
    OpenHint(engine(), VariblesGlobalText::Text1);
    return;
  }
  G::Ammo -= 1;
  if (GameObject* label = engine().Find("IcoBulletText"))
    if (auto* text = label->GetComponent<Text>()) text->text = std::to_string(G::Ammo);
  GameObject* muzzle = BulletPos.get();
  GameObject* view = PlayerC.get();
  if (GameObject* bullet = engine().Instantiate("bullet")) {
    if (muzzle) bullet->transform().SetPosition(muzzle->transform().position());
    if (auto* body = bullet->GetComponent<Rigidbody>(); body && view)
      body->AddForce(view->transform().forward() * kShotForce, ForceMode::kForce);
  } else {
    engine().Log("IcoShoot: no template \"bullet\"");
  }
  PlaySound(engine(), "Sound/electricsound", transform().position());
}

void IcoShoot::Register(Registry& r) {
  r.Add<IcoShoot>("IcoShoot").State("PlayerC", &IcoShoot::PlayerC).State("BulletPos", &IcoShoot::BulletPos).Op("Shoot", &IcoShoot::Shoot);
  r.Add<ShootBool>("ShootBool");
}

}  // namespace cw
