#pragma once
// The character gallery ("infocharacter"): one display model shown at a time, each walking on a
// turntable; and the way back to the main menu.

#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/media.h"

namespace cw {

class ChInfoMain : public Component {
 public:
  ObjectRef Ma;
  ObjectRef Pa;
  ObjectRef Dog;

  static void Register(Registry& r);

  // The granny is shown first.
  void Start() override;

  void SelectMa();
  void SelectPa();
  void SelectDog();
  void SelectSon();
  void HideAll();
  void BackMenu();
};

// What the three display models share; each class gives its camera, walking flag and flags.
class ChInfoModel : public Component {
 public:
  AudioSource* StepSound = nullptr;
  std::string AnimT2;  // the flag last raised
  float Yrot = 0;      // turntable yaw, degrees

  static constexpr float kTurnSpeed = 40;  // degrees a second

  void Start() override;
  // A model shown again starts walking anew.
  void OnEnable() override;
  void Update() override;
  void SetAnimate(const std::string& AnimT);

 protected:
  struct Kind {
    const char* camera;
    const char* walk;
    std::span<const char* const> flags;  // cleared in this order before one is raised
    bool mute;                       // the granny and the grandpa walk silently
  };
  explicit ChInfoModel(Kind kind) : kind_(std::move(kind)) {}
  ObjectRef camera_;

 private:
  Kind kind_;
};

class ChInfoMa : public ChInfoModel {
 public:
  ChInfoMa();
  ObjectRef& CameraGrandMA = camera_;
  static void Register(Registry& r);
};

class ChInfoPa : public ChInfoModel {
 public:
  ChInfoPa();
  ObjectRef& CameraGrandPA = camera_;
  static void Register(Registry& r);
};

class ChInfoDog : public ChInfoModel {
 public:
  ChInfoDog();
  ObjectRef& CameraGrandMA = camera_;
  static void Register(Registry& r);
};

}  // namespace cw
