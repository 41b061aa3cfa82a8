// The save document parser: never crashes, and what it reads, it writes back to the same members.
#include <cstdlib>
#include <string_view>

#include "platform/store/save_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<cw::SaveMember> members;
  try {
    members = cw::ParseMembers(text);
  } catch (const cw::StoreError&) {
    return 0;
  }
  std::string written;
  try {
    written = cw::SerializeMembers(members);
  } catch (const cw::StoreError&) {
    return 0;  // a key that is not valid UTF-8 cannot be written
  }
  if (cw::ParseMembers(written) != members) std::abort();
  return 0;
}
