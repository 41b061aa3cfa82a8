#pragma once
// Breakables and repairs: objects the player changes with a tool in hand. They share the tool tap
// (world/tool_target.h) and differ only in reach, tool, hint and effect; each effect is one small
// function. Released parts and debris are real dynamic bodies that fall under gravity.
//
// Data keys: `clickTime` on all; `SoundKick` on `ActionBochka` and `ActionBox`. The references,
// `sceneName` and `CameraLadderDefaultPos` are set at start.

#include <string>

#include "platform/engine.h"
#include "world/tool_target.h"

namespace cw {

class Registry;
class AudioSource;

class WallBreak : public ToolTarget {
 public:
  WallBreak();
  void TakeObject() override;
};

// Barrels and boxes: chopped with the axe into debris; the noise calls the granny unless cleared.
class Chopped : public ToolTarget {
 public:
  bool SoundKick = true;
  void TakeObject() override;

 protected:
  Chopped(const char* debris, Vec3 offset);

 private:
  const char* debris_;
  Vec3 offset_;
};

class ActionBochka : public Chopped { public: ActionBochka(); };
class ActionBox : public Chopped { public: ActionBox(); };

// One of four bolts holding a part: the fourth undone releases it.
struct BoltSet {
  int* counter;       // the state-block count of bolts undone
  const char* part;   // the scene object held by the set
  bool push;          // a door: pushed away along the player's view
};

class Bolt : public ToolTarget {
 public:
  void TakeObject() override;
  // The scene object this bolt's set holds.
  const char* part() const { return set_.part; }

 protected:
  explicit Bolt(const BoltSet& set);

 private:
  void Release(GameObject& part);
  const BoltSet& set_;
};

class screwObject : public Bolt { public: screwObject(); };
class screwObject2 : public Bolt { public: screwObject2(); };
class screwObject3 : public Bolt { public: screwObject3(); };
class screwObject4 : public Bolt { public: screwObject4(); };

class RedCabel : public ToolTarget {
 public:
  ObjectRef CodeDoorGreen;  // chapter 2 only
  std::string sceneName;
  RedCabel();
  void Start() override;
  void TakeObject() override;
};

class ActionWood : public ToolTarget {
 public:
  ObjectRef set_wood;  // the board that covers the hole
  ActionWood();
  void Start() override;
  void OnMouseDown() override;
  void TakeObject() override;
};

class ladderBroken : public ToolTarget {
 public:
  ObjectRef ladderLong811u82;  // the mended ladder
  ladderBroken();
  void Start() override;
  void TakeObject() override;

 protected:
  bool ToolInHand() const override;
};

class ladder : public ToolTarget {
 public:
  Vec3 CameraLadderDefaultPos{0};
  ladder();
  void Start() override;
  void TakeObject() override;
};

// The plank: sawn off, it leaves the loose board to take.
class Wood : public ToolTarget {
 public:
  ObjectRef gm_wood;
  Wood();
  void Start() override;
  void TakeObject() override;
};

class meatbig : public ToolTarget {
 public:
  meatbig();
  void TakeObject() override;
};

class RadioAchiv : public ToolTarget {
 public:
  AudioSource* audio = nullptr;  // the radio's own
  RadioAchiv();
  void Start() override;
  void TakeObject() override;
};

void RegisterBreakables(Registry& r);

}  // namespace cw
