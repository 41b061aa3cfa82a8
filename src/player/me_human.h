#pragma once
// The held-item controller: turns the held-item name into the first-person hand, its model and pose,
// the drop control and the pistol's controls, and puts the previous item back into the world at the
// drop point when the name changes. Other components only write the name (and the pending action);
// this reacts in its next update, working from the difference with the name it saw last.
//
// Every reference is found by its own name at start, while the objects are still active (finds see
// active objects only), then the hand, its models and the controls are hidden. Data keys: the field
// names below (all overwritten at start), `AnimT2`, `TMP_selectObject`.

#include <string>

#include "platform/engine.h"

namespace cw {

class Registry;
struct HeldItem;

class MeHuman : public Component {
 public:
  ObjectRef MyHand;      // "FPSHand2", carries the hand's Animator
  ObjectRef FPSimpulse;  // drop point, moves with the view

  // Hand models, in field order.
  ObjectRef FPS_keyDark, FPS_keyGreen, FPS_keyRed, FPS_saw, FPS_pistol, FPS_crowbar, FPS_axe,
      FPS_screwdriver, FPS_knife, FPS_wrench01, FPS_kusachki, FPS_wood, FPS_tabcode, FPS_molotok,
      FPS_wheel, FPS_jerrycan, FPS_keycar, FPS_canoe_paddle, FPS_map, FPS_meat;

  // World objects, in field order.
  ObjectRef gm_KeyDark, gm_KeyGreen, gm_KeyRed, gm_Saw, gm_Pistol, gm_crowbar, gm_axe, gm_screwdriver,
      gm_knife, gm_wrench01, gm_kusachki, gm_wood, gm_tabcode, gm_molotok, gm_wheel1, gm_wheel2,
      gm_jerrycan, gm_keycar, gm_canoe_paddle, gm_map, gm_meat;

  std::string AnimT2;            // pose last applied; "" forces the next one
  std::string TMP_selectObject;  // the item this frame's update works on

  ObjectRef IcoShoot, IcoDropDown, IcoBullet, CanvasBlood, icoDownUp;

  void Start() override;
  void Update() override;
  // Applies a pose ("pistol", "keypos", "sawpos", "wood") unless it is the one applied last.
  void SetAnimate(const std::string& AnimT);
  static void Register(Registry& r);

 private:
  void CountDownEnergy();
  void DetectChange();
  void Show(const HeldItem& item);
  bool UsedUp(const HeldItem& item) const;
  void EmptyHand(const HeldItem& item);
  void PutDown(const HeldItem& item);
};


}  // namespace cw
