#pragma once
// "Clear these animator flags, raise one": how every figure shows one animation at a time. The
// flag sets of the humans and the dog, as their animators name them, are written here once.

#include <array>
#include <span>
#include <string>

#include "platform/media.h"

namespace cw {

namespace anim {
inline constexpr std::array<const char*, 5> kHumanFlags = {"die", "search", "idle", "attack", "walk"};
inline constexpr std::array<const char*, 5> kDogFlags = {"isIdle", "isWalking", "isWalking2", "isAttacking", "isEat"};
}  // namespace anim

enum class ClearFlags {
  kAll,         // every flag of the set, raised or not
  kRaisedOnly,  // only those raised: a clear flag stays untouched (and unjournaled)
};

// Clears `flags` in order, then raises `flag`.
void SetExclusiveFlag(Animator& animator, std::span<const char* const> flags, const std::string& flag,
                      ClearFlags clear = ClearFlags::kAll);

}  // namespace cw
