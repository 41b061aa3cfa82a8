/*
 * Binds one set of Pursuer members to data keys on whichever class's TypeBuilder is passed in, so
 * the pursuer classes share one registration.
 */
#pragma once
// The data keys every pursuer shares; the catch camera's fields go by each class's own names.

#include "enemies/pursuer.h"

namespace cw {

struct CatchFieldNames {
  const char* camera;
  const char* cameraPos;
  const char* cameraRot;
  const char* returnPos;
};

// A template because each class registers on its own builder, though the member pointers all
// belong to Pursuer. Passing false for adverts leaves out both advert keys, interstitialAds and
// StateAD, while the members themselves still exist. Four keys come from names; the rest are
// fixed.
template <class T>
void AddPursuerFields(TypeBuilder<T>& type, CatchFieldNames names, bool adverts = true) {
  using P = Pursuer;
  if (adverts) type.Field("interstitialAds", &P::interstitialAds);
  type.Field("Player", &P::Player)
      .Field(names.camera, &P::CameraGrandMA)
      .Field(names.cameraPos, &P::CameraGrandMApos)
      .Field(names.cameraRot, &P::CameraGrandMArot)
      .Field(names.returnPos, &P::HumanMaPos)
      .Field("AnimT2", &P::AnimT2)
      .Field("State", &P::State);
  if (adverts) type.Field("StateAD", &P::StateAD);
  type.Field("TimerSearch", &P::TimerSearch)
      .Field("TimerDie", &P::TimerDie)
      .Field("TimerZastryala", &P::TimerZastryala)
      .Field("TimerAttack", &P::TimerAttack)
      .Field("TimerAttackOfftime", &P::TimerAttackOfftime)
      .Field("TimerSee", &P::TimerSee)
      .Field("AngleSee", &P::AngleSee)
      .State("sceneName", &P::sceneName);
}

}  // namespace cw
