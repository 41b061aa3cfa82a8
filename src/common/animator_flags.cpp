/*
 * Lowers a set of animator flags, then raises one; raising last leaves it true even when the set
 * contains it.
 */
#include "common/animator_flags.h"

namespace cw {

void SetExclusiveFlag(Animator& animator, std::span<const char* const> flags, const std::string& flag, ClearFlags clear) {
  for (const char* f : flags)
    if (clear == ClearFlags::kAll || animator.GetBool(f)) animator.SetBool(f, false);
  animator.SetBool(flag, true);
}

}  // namespace cw
