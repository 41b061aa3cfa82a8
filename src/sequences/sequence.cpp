/*
 * Holds the common machinery of the scripted sequences: step timing, turning, volume fades and the
 * halt on a missing object. Need and Still both end in Halt, which logs once and disables the
 * component; from then on both return null, so callers can chain lookups and test the result once.
 */
#include "sequences/sequence.h"

#include "platform/engine.h"
#include "platform/media.h"

namespace cw {

bool AdvanceStep(std::span<const TimedStep> steps, int& step, float dt, NextStep next) {
  const int before = step;
  while (step >= 0 && step < static_cast<int>(steps.size())) {
    const TimedStep& running = steps[static_cast<std::size_t>(step)];
    // Each step gets the full `dt`, not what the previous one left over.
    if (!CountDown(*running.left, dt, running.rule)) break;
    ++step;
    if (next == NextStep::kNextFrame) break;
  }
  return step != before;
}

void LookAt(Transform& t, Vec3 target) { t.SetRotation(LookFromTo(t.position(), target, t.rotation())); }

void TurnToward(Transform& transform, Quat target, float t) {
  transform.SetRotation(Slerp(transform.rotation(), target, t));
}

Quat LookFromTo(Vec3 from, Vec3 to, Quat fallback) {
  const Vec3 d = to - from;
  // Points this close give no usable direction, so the caller's rotation is kept.
  if (Magnitude(d) < 1e-6f) return fallback;
  return LookRotation(d);
}

bool LowerVolume(GameObject* object, float amount) {
  AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
  if (!source) return false;
  // Clamped at 0: a volume of 0.3 lowered by 0.5 becomes 0.
  source->volume = source->volume - amount > 0 ? source->volume - amount : 0;
  return true;
}

GameObject* Sequence::Need(std::string_view name) {
  if (halted_) return nullptr;
  if (GameObject* found = engine().Find(name)) return found;
  Halt("no object named '" + std::string(name) + "'");
  return nullptr;
}

GameObject* Sequence::Still(const ObjectRef& ref, std::string_view what) {
  if (halted_) return nullptr;
  if (GameObject* o = ref.get()) return o;
  Halt("'" + std::string(what) + "' is gone");
  return nullptr;
}

void Sequence::Halt(const std::string& why) {
  if (halted_) return;
  halted_ = true;
  engine().Log(typeName() + " on '" + gameObject().name() + "' stopped: " + why);
  SetEnabled(false);
}

}  // namespace cw
