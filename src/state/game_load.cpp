#include "state/game_load.h"

#include <cstdio>

#include "common/countdown.h"
#include "common/execution_order.h"
#include "common/on_canvas.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/varibles_global.h"

namespace cw {

int GameLoad::RandomNumber(int min, int max) {
  Engine* engine = Engine::Current();
  Random::Fresh generator(engine ? engine->random().NextSeed() : 0);
  return generator.Range(min, max);
}

void GameLoad::Start() {
  // A play run starts clean: the per-run fields go back to their start values.
  VariblesGlobal::PlayerHide = 0;
  VariblesGlobal::SelectObject = "";
  VariblesGlobal::SelectObjectOld = "";
  VariblesGlobal::Death = 0;
  VariblesGlobal::Ammo = 0;
  VariblesGlobal::BankaEnergy = 0;
  VariblesGlobal::EnergySpeed = 0;
  VariblesGlobal::PauseGame = false;
  VariblesGlobal::carKoleso = 0;
  VariblesGlobal::carBenzin = 0;
  VariblesGlobal::carKluch = 0;
  VariblesGlobal::game2_Gvozdi = 0;
  VariblesGlobal::Wrench = 0;
  VariblesGlobal::Wrench2 = 0;
  VariblesGlobal::Wrench3 = 0;
  VariblesGlobal::Wrench4 = 0;
  VariblesGlobal::game2_OpenDoor = 0;
  VariblesGlobal::game2_PosGrandPA = 0;
  StateSoundDog = 0;
  TimeAll = 0;

  // The dog's barks belong to chapter 2 only.
  sceneName = engine().activeSceneName();

  // Chapter 2 remembers where the meat lies; elsewhere the blocking panel goes (in chapter 2 the
  // promo sequence removes it).
  if (sceneName == "game2") {
    if (GameObject* meat = engine().Find("gm_meat")) VariblesGlobal::game2_meatCoor = meat->transform().position();
  } else if (GameObject* panel = engine().Find("PanelBlock")) {
    engine().Destroy(panel);
  }

  // Switch the play camera off and at once on again.
  if (GameObject* cam = engine().Find("CameraFPS"))
    if (auto* camera = cam->GetComponent<Camera>()) {
      camera->SetEnabled(false);
      camera->SetEnabled(true);
    }

  // A fresh door code, shown on the wall: 1001 <= n <= 9998, always four digits.
  const int code = RandomNumber(1001, 9999);
  VariblesGlobal::CODEnumberGenerate = std::to_string(code);
  if (GameObject* text = engine().Find("textcode"))
    if (auto* mesh = text->GetComponent<TextMesh>()) mesh->text = VariblesGlobal::CODEnumberGenerate;

  // Each item goes to one of its tagged spots, and the spots go.
  PlaceItem("GreenKey", "gm_KeyGreen");
  PlaceItem("RedKey", "gm_KeyRed");
  PlaceItem("SpawnScrewdriver", "gm_screwdriver");
  PlaceItem("Kusachki", "gm_kusachki");
  PlaceItem("SpawnWheel", "gm_wheel1");

  // The mark of the game mode, and how hard a catch throws the view in it.
  if (VariblesGlobal::GameMode == 0) CreateOnCanvas(engine(), "UI/icoGhost", "icoGhost");
  if (VariblesGlobal::GameMode == 2) {
    CreateOnCanvas(engine(), "UI/icoDevil", "icoDevil");
    VariblesGlobal::SpeedKick = 750;
  }
  if (VariblesGlobal::GameMode == 3) {
    CreateOnCanvas(engine(), "UI/IcoChick", "IcoChick");
    VariblesGlobal::SpeedKick = 250;
  }
}

// A scene without spots of this tag, or without the item, skips this one placement only.
void GameLoad::PlaceItem(const char* spotTag, const char* itemName) {
  respawns.clear();
  for (GameObject* spot : engine().FindAllWithTag(spotTag)) respawns.emplace_back(spot);
  GameObject* item = engine().Find(itemName);
  if (!respawns.empty()) {
    SelectSpawn = engine().random().Range(0, static_cast<int>(respawns.size()));
    if (item) item->transform().SetPosition(respawns[static_cast<std::size_t>(SelectSpawn)]->transform().position());
  }
  for (auto& spot : respawns)
    if (spot) engine().Destroy(spot.get());
}

void GameLoad::Update() {
  TimeAll += engine().deltaTime();
  const bool chapter2 = sceneName == "game2";
  if (TimeAll > 15 && StateSoundDog == 0 && chapter2) {
    StateSoundDog = 1;
    Bark();
  }
  if (TimeAll > 38 && StateSoundDog == 1 && chapter2) {
    StateSoundDog = 2;
    Bark();
  }
  if (TimeAll > 50) {
    StateSoundDog = 0;
    TimeAll = 0;
  }
}

void GameLoad::Bark() {
  GameObject* dog = engine().Find("DogGrandPa");
  const Template* sound = engine().LoadResource("sound/soundDogVoice");
  if (!dog || !sound) return;
  engine().Instantiate(*sound, dog->transform().position(), kIdentity);
}

void enemymanager::Start() {
  const int index = engine().prefs().GetInt("enemy", 0);
  if (index < 0 || index >= static_cast<int>(enemyList.size())) return;
  if (GameObject* set = enemyList[static_cast<std::size_t>(index)].get()) set->SetActive(true);
}

void Destroy::Update() {
  if (CountDownToZero(DestroyTimer, engine().deltaTime())) engine().Destroy(&gameObject());
}

void GameLoad::Register(Registry& r) { r.Add<GameLoad>("GameLoad").State("respawns", &GameLoad::respawns).State("SelectSpawn", &GameLoad::SelectSpawn).State("sceneName", &GameLoad::sceneName).State("StateSoundDog", &GameLoad::StateSoundDog).State("TimeAll", &GameLoad::TimeAll).Order(execution_order::kPlaySceneStart); }

void enemymanager::Register(Registry& r) {
  r.Add<enemymanager>("enemymanager").Field("enemyList", &enemymanager::enemyList);
}

void Destroy::Register(Registry& r) { r.Add<Destroy>("Destroy").Field("DestroyTimer", &Destroy::DestroyTimer); }

}  // namespace cw
