#include "items/hint.h"
#include "platform/core/registry.h"

namespace cw {

void RegisterItemComponents(Registry& r) {
  r.Add<infoboxText>("infoboxText").Field("TimeLeft", &infoboxText::TimeLeft);
}

void ResetItemClassFields() {}

}  // namespace cw
