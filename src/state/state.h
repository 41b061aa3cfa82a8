#pragma once
// The state subsystem's component types (with the hint box, whose sentence is a state field) and
// class-level fields.

namespace cw {

class Registry;

void RegisterStateComponents(Registry& r);
// The state block and the text slots back to their process-start values.
void ResetStateClassFields();

}  // namespace cw
