#pragma once
// The chapter screen ("chapters"): a choice shows the loading overlay, and the chapter's scene is
// requested on the first frame on which more than one second has gone by since.

#include <string>

#include "platform/engine.h"

namespace cw {

class selectchapter : public Component {
 public:
  std::string NameChapter;  // the scene to load; "" while none is chosen
  int state = 0;            // 0 idle, 1 counting, 2 load requested
  float timerLoad = 0;      // seconds since the first choice; never reset

  static constexpr float kLoadDelay = 1.0f;

  static void Register(Registry& r);
  void Update() override;

  void Chapter1();
  void Chapter2();
  void Chapter3();
  void SetLoading();
};

}  // namespace cw
