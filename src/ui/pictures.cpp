/*
 * Maps the numbers 1 to 7 to text slots and, at the start, copies the slot's current wording into
 * the TextMesh on the same object. With another number, or without a TextMesh, nothing changes.
 */
#include "ui/pictures.h"

#include "platform/ui.h"
#include "state/varibles_global_text.h"

namespace cw {

void Pictures::Register(Registry& r) { r.Add<Pictures>("Pictures").Field("Number", &Pictures::Number); }

const std::string* Pictures::Slot(int number) {
  using T = VariblesGlobalText;
  switch (number) {
    case 1: return &T::NO_translate1;
    case 2: return &T::NO_translate2;
    case 3: return &T::Text19;
    case 4: return &T::Text36;
    case 5: return &T::Text47;
    case 6: return &T::Text48;
    case 7: return &T::Text52;
    default: return nullptr;
  }
}

void Pictures::Start() {
  const std::string* slot = Slot(Number);
  TextMesh* caption = gameObject().GetComponent<TextMesh>();
  if (slot && caption) caption->text = *slot;
}

}  // namespace cw
