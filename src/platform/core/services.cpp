#include "platform/core/services.h"

#include <stdexcept>

namespace cw {

// A world asked for before the engine provided it is a wiring fault, not a game state.
void Services::Missing() { throw std::logic_error("no world of the requested type is provided"); }

}  // namespace cw
