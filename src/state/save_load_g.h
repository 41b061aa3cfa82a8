#pragma once
// The save document "save.txt": look sensitivity, furthest escape and the four achievements.
// Both operations are class-level and swallow every failure: nothing is shown, nothing retried.

#include "platform/engine.h"

namespace cw {

class SaveLoadG : public Component {
 public:
  static void Register(Registry& r);
  static void SaveData();
  static void LoadData();

  // Loads the document if it exists, else creates it from the current state block.
  void Start() override;
};

}  // namespace cw
