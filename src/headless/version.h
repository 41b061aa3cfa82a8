#pragma once
// The build's version: a recording names it, and a replay under another build is refused.

namespace cw {

inline constexpr const char* kCreakwoodVersion = "0.18.0";

}  // namespace cw
