#pragma once
// The game-mode screen ("pregame"): the four mode radio buttons, the enemy chooser and the start.
//
// Scene keys: enemySelect (the enemy chooser panel), ImgCheck, ImgUnCheck (the ticked and unticked
// pictures of the radio buttons).

#include <string>

#include "platform/engine.h"

namespace cw {

class pregame : public Component {
 public:
  ObjectRef enemySelect;
  std::string ImgCheck;
  std::string ImgUnCheck;
  bool ClickStart = false;

  static void Register(Registry& r);

  // The mode goes back to Classic every time the screen opens; the pictures stay as authored.
  void Start() override;
  // While the start is requested, asks for "chapters" every frame until the scene changes.
  void Update() override;

  void SelectGhost();
  void SelectEasy();
  void SelectClassic();
  void SelectHard();
  void selectenemy(int id);
  void StartGame();
  void AllUnCheck(const std::string& CheckName);

 private:
  bool UnCheckAll(const std::string& checkName);
  void Select(const char* button, int mode, const std::string& description);
};

}  // namespace cw
