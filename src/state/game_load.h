#pragma once
// The start of a play scene: per-run resets, the code draw, random item placement and the mode
// mark; then the dog's distant bark in chapter 2. With it, the pursuer-set switch and the
// self-removal timer of short-lived objects.

#include <string>
#include <vector>

#include "platform/engine.h"

namespace cw {

class GameLoad : public Component {
 public:
  static void Register(Registry& r);
  std::vector<ObjectRef> respawns;
  int SelectSpawn = 0;
  std::string sceneName;
  int StateSoundDog = 0;
  float TimeAll = 0;

  // A uniformly drawn integer, min <= n < max, from a freshly seeded generator.
  static int RandomNumber(int min, int max);

  void Start() override;
  void Update() override;

 private:
  void PlaceItem(const char* spotTag, const char* itemName);
  void Bark();
};

class enemymanager : public Component {
 public:
  static void Register(Registry& r);
  std::vector<ObjectRef> enemyList;
  void Start() override;
};

class Destroy : public Component {
 public:
  static void Register(Registry& r);
  float DestroyTimer = 0;
  void Update() override;
};

}  // namespace cw
