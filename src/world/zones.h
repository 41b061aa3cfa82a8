#pragma once
// Zones of the play scenes, on the trigger events of the player's capsule and the pursuers' bodies:
// the camera zones that call the grandpa while he stands at home, the village post the grandpa
// reaches, the fall under the bridge and the ventilation duct. All but the duct hide their own mesh
// at start. No data keys; `game2MostDeathTtrigger` finds `Player` at start.

#include "platform/engine.h"

namespace cw {

class Registry;

struct GrandpaCallRules {
  bool needsLiveCamera;  // only while the red cable is uncut (`Camera01` 0)
  bool icon;             // shows the pulsing camera icon
};

// Fires at every entry; a call needs the grandpa at home, so it cannot repeat while he is on his way.
class GrandpaCall : public Component {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 protected:
  explicit GrandpaCall(const GrandpaCallRules& rules) : rules_(rules) {}

 private:
  const GrandpaCallRules& rules_;
};

class Zone1 : public GrandpaCall { public: Zone1(); };
class Zone2 : public GrandpaCall { public: Zone2(); };
class game2PaTrigger2 : public GrandpaCall { public: game2PaTrigger2(); };

// The grandpa's second post in the village: the first pursuer to reach it flags it for the dog.
class game2PaTrigger : public Component {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Reached(const Collider& other);
};

// Under the bridge: a player who falls in is put back at the spawn point, every time.
class game2MostDeathTtrigger : public Component {
 public:
  ObjectRef Player;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
};

// The ventilation duct: the crouch control hides while the player is inside.
class Ventilyaciya : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

void RegisterZones(Registry& r);

}  // namespace cw
