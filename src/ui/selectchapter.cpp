#include "ui/selectchapter.h"

#include "common/scene_load.h"

namespace cw {

void selectchapter::Register(Registry& r) {
  r.Add<selectchapter>("selectchapter")
      .Op("Chapter1", &selectchapter::Chapter1)
      .Op("Chapter2", &selectchapter::Chapter2)
      .Op("Chapter3", &selectchapter::Chapter3)
      .Op("SetLoading", &selectchapter::SetLoading);
}

// The request repeats each frame (state goes back to 1) until the engine has switched scenes.
void selectchapter::Update() {
  if (!NameChapter.empty()) {
    state = 1;
    timerLoad += engine().deltaTime();
  }
  if (timerLoad > kLoadDelay && state == 1) {
    state = 2;
    engine().LoadScene(NameChapter);
  }
}

// A second choice during the wait only changes the scene and adds another overlay.
void selectchapter::Chapter1() {
  SetLoading();
  NameChapter = "game";
}

void selectchapter::Chapter2() {
  SetLoading();
  NameChapter = "game2";
}

void selectchapter::Chapter3() {
  SetLoading();
  NameChapter = "game3";
}

void selectchapter::SetLoading() { ShowLoadingOverlay(engine()); }

}  // namespace cw
