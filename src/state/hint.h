#pragma once
// The one way every opener shows a hint: at most one box at a time, five seconds, dropped (not
// queued) while another is open.

#include <string>

#include "platform/engine.h"

namespace cw {

class Engine;
class Registry;

// Opens a hint box with `text` (a text slot's current wording). False if one was already open.
bool OpenHint(Engine& engine, const std::string& text);

// Root of the "UI/infobox" template: shows the sentence and removes the box after TimeLeft.
class infoboxText : public Component {
 public:
  float TimeLeft = 5.0f;
  static void Register(Registry& r);
  void Start() override;
  void Update() override;
};

}  // namespace cw
