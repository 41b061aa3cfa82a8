#pragma once
// One-time hint volumes: the player walks in, a hint opens (unless one is already on screen) and
// the volume removes itself, so each fires at most once per scene load. `HelpSafeZona2` opens the
// safe-zone panel instead. The volumes are invisible: each hides its own mesh at start. No data keys.

#include <string>

#include "platform/engine.h"

namespace cw {

class Registry;

class HintTrigger : public Component {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  explicit HintTrigger(const std::string& slot) : slot_(slot) {}

 private:
  const std::string& slot_;
};

class HelpShkaff : public HintTrigger { public: HelpShkaff(); };
class HelpCar : public HintTrigger { public: HelpCar(); };
class HelpDiraPol : public HintTrigger { public: HelpDiraPol(); };
class HelpSafeZona : public HintTrigger { public: HelpSafeZona(); };

// No check for an open panel: every entry before the volume goes creates one.
class HelpSafeZona2 : public Component {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

void RegisterHintTriggers(Registry& r);

}  // namespace cw
