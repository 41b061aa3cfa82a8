#pragma once
// The chapter-1 intro: the view walks on the navmesh to the bench "benchCushion782q1" behind the
// blood overlay and the black curtain "UI/CanvasBlack"; within 2 units of it the overlay goes off and
// the curtain and the intro object go. An intro that never gets there keeps both on screen.
//
// Needs a NavMeshAgent on the same object.

#include "common/component_ref.h"
#include "platform/engine.h"
#include "sequences/sequence.h"

namespace cw {

class RectTransform;

class NavMeshAgent;
class Registry;

class PromoStart : public Sequence {
 public:
  NavMeshAgent* navMeshAgent = nullptr;
  Vec3 toPos{0};
  ObjectRef mCanvasBlack;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);
};

// One half of the curtain, in screen-space UI units: `Parametr` 1 moves down, 2 moves up, at a
// thirtieth of the screen height per second, until its vertical position is within 4 of 0. The
// chapter title "UI/Chapter1" goes up under "CanvasBlack" after `TimeChapter` seconds, or earlier
// when the half gets there; each half asks at most once, and one title is on screen at a time.
//
// Data keys: `Parametr`, `Speed`, `PositionTop`, `PositionBottom`, `StateChapter`, `TimeChapter`.
class CanvasBlack : public Sequence {
 public:
  int Parametr = 0;
  float Speed = 16;
  float PositionTop = 0;
  float PositionBottom = 0;
  bool StateChapter = false;
  float TimeChapter = 10;

  void Start() override;
  void Update() override;
  static void Register(Registry& r);

 private:
  ComponentRef<RectTransform> rect_;
  void CreateChapter();
};

}  // namespace cw
