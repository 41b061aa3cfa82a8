#pragma once
// The endings, intros, camera moves and bad ends: their component types, and the two class-level
// actor cues the bad-end views set.

namespace cw {

class Registry;

void RegisterSequencesComponents(Registry& r);
void ResetSequencesClassFields();

}  // namespace cw
