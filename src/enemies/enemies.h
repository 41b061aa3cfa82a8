#pragma once
// The enemies subsystem's component types (the granny, the grandpa, the dog) and their class-level
// fields (goal points, the grandpa's home flag and call).

namespace cw {

class Registry;

void RegisterEnemiesComponents(Registry& r);
// The pursuers' class-level fields back to their process-start values.
void ResetEnemiesClassFields();

}  // namespace cw
