// Baked navmeshes: any bytes as a baked file are refused or loaded, and any bytes as its Detour tile
// are refused or make a mesh that answers the game's queries and steers a crowd, never a crash.
#include <cstdint>
#include <string>

#include "platform/navigation/nav_mesh_bake.h"
#include "support/detour_workout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace cw;
  std::string why;
  // As a whole file, against a key it cannot know: the header checks alone.
  DecodeNavBake(data, size, NavBakeKey{}, why);
  // As the tile, past the file's checksum.
  if (!CheckNavTile(data, size, why)) return 0;
  std::string error;
  NavMeshPtr mesh = NavMeshFromTile(data, size, error);
  if (!mesh) return 0;
  dtNavMeshQuery query;
  if (dtStatusFailed(query.init(mesh.get(), 256))) return 0;
  const dtMeshHeader* header = static_cast<const dtNavMesh*>(mesh.get())->getTile(0)->header;
  float a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    a[i] = header->bmin[i] + (header->bmax[i] - header->bmin[i]) * 0.25f;
    b[i] = header->bmin[i] + (header->bmax[i] - header->bmin[i]) * 0.75f;
  }
  cw::test::WorkDetourMesh(mesh.get(), query, a, b, 5);
  return 0;
}
