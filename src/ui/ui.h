#pragma once
// The menus-and-panels subsystem's component types. It keeps no class-level fields of its own.

namespace cw {

class Registry;

void RegisterUiComponents(Registry& r);

}  // namespace cw
