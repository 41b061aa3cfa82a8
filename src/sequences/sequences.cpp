/*
 * Adds the endings, intros, camera moves and bad ends to the registry, each type through its own
 * static Register except the dogs, which share one free function. The reset is separate because
 * the two Action cues belong to the classes, not to objects, so destroying a scene's objects
 * leaves their values standing.
 */
#include "sequences/sequences.h"

#include "platform/engine.h"
#include "sequences/bad_end_actor.h"
#include "sequences/bad_end_dog.h"
#include "sequences/bad_end_view.h"
#include "sequences/camera_finish.h"
#include "sequences/camera_moves.h"
#include "sequences/chapter2_endings.h"
#include "sequences/finish_trigger.h"
#include "sequences/game2_finish_most.h"
#include "sequences/game2_finish_promo.h"
#include "sequences/game2_finish_taxi.h"
#include "sequences/promo_start.h"

namespace cw {

void RegisterSequencesComponents(Registry& r) {
  // Endings.
  Game2FinishMost::Register(r);
  CameraFinish::Register(r);
  Game2Canoe::Register(r);
  game2WalkFinish::Register(r);
  game2FinishTaxi::Register(r);
  Game2FinishPromo::Register(r);
  trigger::Register(r);
  // Intros and camera moves.
  PromoStart::Register(r);
  CanvasBlack::Register(r);
  PromoGame2::Register(r);
  CameraLadderDefaultPos::Register(r);
  CameraFilm::Register(r);
  LightChange::Register(r);
  // Bad ends.
  chapter1granny1::Register(r);
  chapter1grandpa1::Register(r);
  chapter1granny1granny::Register(r);
  chapter1grandpa1grandpa::Register(r);
  RegisterBadEndDogs(r);
  // The panels these scenes end on (the death panel, the finish panel) are menus' components.
}

void ResetSequencesClassFields() {
  // Without these two lines a cue set by an earlier bad end would still hold.
  chapter1granny1granny::Action = 0;
  chapter1grandpa1grandpa::Action = 0;
}

}  // namespace cw
