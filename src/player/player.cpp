#include "platform/core/registry.h"

namespace cw {
void RegisterPlayerComponents(Registry&) {}
void ResetPlayerClassFields() {}
}  // namespace cw
