/*
 * Moves its object along x from where it stands at start, which replaces any `Xpos` from the data;
 * y and z stay free for others.
 */
#include "sequences/game2_finish_taxi.h"

namespace cw {

void game2FinishTaxi::Start() { Xpos = transform().position().x; }

void game2FinishTaxi::Update() {
  Xpos += Speed * engine().deltaTime();
  const Vec3 p = transform().position();
  transform().SetPosition({Xpos, p.y, p.z});
}

void game2FinishTaxi::Register(Registry& r) {
  r.Add<game2FinishTaxi>("game2FinishTaxi").Field("Xpos", &game2FinishTaxi::Xpos).Field("Speed", &game2FinishTaxi::Speed);
}

}  // namespace cw
