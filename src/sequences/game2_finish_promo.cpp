/*
 * Brings up the two win panels of the ending on timers and serves their buttons. Start fills the
 * labels, resets State and hides the first panel; Update then moves State from 0 to 1 to 2,
 * showing one panel at each change and fading the music in between.
 */
#include "sequences/game2_finish_promo.h"

#include "common/countdown.h"
#include "common/ui_support.h"
#include "platform/device.h"
#include "platform/ui.h"
#include "state/varibles_global_text.h"

namespace cw {

void Game2FinishPromo::Start() {
  for (auto [name, text] : {std::pair{"TextRate", &VariblesGlobalText::Text30},
                            std::pair{"TextMain", &VariblesGlobalText::Text31},
                            std::pair{"FinishText", &VariblesGlobalText::Text29}}) {
    if (!SetLabel(engine(), name, *text)) return Halt(std::string("no label '") + name + "'");
  }
  State = 0;
  GameObject* first = Still(Panel1, "Panel1");
  if (first) first->SetActive(false);
}

void Game2FinishPromo::Update() {
  const float dt = engine().deltaTime();
  // The countdown stands left of the State test so that it runs every frame; State makes the panel
  // appear once.
  if (CountDownBelowZero(Timer1, dt) && State == 0) {
    GameObject* first = Still(Panel1, "Panel1");
    if (!first) return;
    State = 1;
    first->SetActive(true);
  }
  if (State == 1) {
    // Passing dt lowers the volume by one unit a second, down to 0. An absent object is skipped
    // without a halt.
    LowerVolume(engine().Find("Finish1"), dt);
    LowerVolume(engine().Find("Finish2"), dt);
  }
  // Timer2 runs alongside Timer1 from the first frame, so the defaults put the second panel 28 -
  // 18 = 10 s after the first.
  if (CountDownBelowZero(Timer2, dt) && State == 1) {
    GameObject* second = Still(Panel2, "Panel2");
    if (!second) return;
    State = 2;
    second->SetActive(true);
  }
}

void Game2FinishPromo::ButtonMainMenu() { ShowLoadingAndLoad(engine(), "main"); }

void Game2FinishPromo::RateGame() { OpenStorePage(engine()); }

void Game2FinishPromo::Register(Registry& r) {
  r.Add<Game2FinishPromo>("Game2FinishPromo")
      .Field("Panel1", &Game2FinishPromo::Panel1)
      .Field("Panel2", &Game2FinishPromo::Panel2)
      .Field("Timer1", &Game2FinishPromo::Timer1)
      .Field("Timer2", &Game2FinishPromo::Timer2)
      .Field("State", &Game2FinishPromo::State)
      .Op("ButtonMainMenu", &Game2FinishPromo::ButtonMainMenu)
      .Op("RateGame", &Game2FinishPromo::RateGame);
}

}  // namespace cw
