#include "sequences/game2_finish_most.h"

#include "common/rig.h"
#include "platform/physics.h"
#include "state/save_load_g.h"
#include "state/varibles_global.h"

namespace cw {

namespace {
constexpr int kBridgeLevel = 2;
constexpr int kBridgeEnding = 1;
}  // namespace

// The volume has no mesh of its own to hide: the engine draws none for trigger volumes.
void Game2FinishMost::Start() { Player = engine().Find(rig::Player); }

void Game2FinishMost::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  VariblesGlobal::Achievement2 = 1;
  if (VariblesGlobal::Level <= kBridgeLevel) VariblesGlobal::Level = kBridgeLevel;
  SaveLoadG::SaveData();
  VariblesGlobal::game2_Final = kBridgeEnding;
  ShowLoadingOverlay(engine());
  SoundComplete();
  engine().LoadScene("final2");
}

void Game2FinishMost::SoundComplete() { PlaySound(engine(), "Sound/SoundComplete"); }

void Game2FinishMost::Register(Registry& r) {
  r.Add<Game2FinishMost>("Game2FinishMost")
      .Field("Player", &Game2FinishMost::Player)
      .Op("SoundComplete", &Game2FinishMost::SoundComplete);
}

}  // namespace cw
