#include "platform/navigation/nav_mesh_bake.h"

#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace cw {

namespace {

// The browser build's libc++ has no std::bit_cast.
std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float FromBits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

constexpr char kMagic[8] = {'C', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kHeaderBytes = 72;
// Far more than a scene could need, and small enough that no size below overflows an int.
constexpr int kMaxTileItems = 1 << 20;

// 64-bit FNV-1a taken over 32-bit words: change detection, not a defence (CheckNavTile is that).
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;
constexpr std::uint64_t kHashPrime = 0x100000001b3ull;
void HashWord(std::uint64_t& h, std::uint32_t word) { h = (h ^ word) * kHashPrime; }

std::uint64_t HashBytes(const unsigned char* p, std::size_t n) {
  std::uint64_t h = kHashStart;
  for (std::size_t i = 0; i + 4 <= n; i += 4)
    HashWord(h, std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 | std::uint32_t(p[i + 2]) << 16 |
                    std::uint32_t(p[i + 3]) << 24);
  for (std::size_t i = n & ~std::size_t(3); i < n; ++i) HashWord(h, p[i]);
  return h;
}

struct Writer {
  std::vector<unsigned char>& out;
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void F32(float v) { U32(Bits(v)); }
};

struct Reader {
  const unsigned char* p;
  std::uint32_t U32() {
    const std::uint32_t v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                            std::uint32_t(p[3]) << 24;
    p += 4;
    return v;
  }
  std::uint64_t U64() {
    const std::uint64_t lo = U32();
    return lo | std::uint64_t(U32()) << 32;
  }
  float F32() { return FromBits(U32()); }
};

bool Fails(std::string& why, const std::string& what) {
  why = what;
  return false;
}

// Finite and within the extent a scene may span (with room for the detail mesh's rounding), so no
// sum or quotient Detour forms from it overflows.
bool InWorld(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!(std::abs(v[i]) <= 2 * kMaxWorldExtent)) return false;
  return true;
}

// memcpy with a null pointer is undefined even for no bytes.
template <class T>
std::vector<T> Section(const unsigned char* at, int count) {
  std::vector<T> items(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(items.data(), at, items.size() * sizeof(T));
  return items;
}

int Align4(long long n) { return static_cast<int>((n + 3) & ~3LL); }

}  // namespace

bool NavBakeKey::operator==(const NavBakeKey& o) const {
  const auto bits = Bits;
  return pipeline == o.pipeline && bits(agentRadius) == bits(o.agentRadius) &&
         bits(agentHeight) == bits(o.agentHeight) && bits(agentMaxClimb) == bits(o.agentMaxClimb) &&
         bits(agentMaxSlope) == bits(o.agentMaxSlope) && bits(cellSize) == bits(o.cellSize) &&
         bits(cellHeight) == bits(o.cellHeight) && vertexCount == o.vertexCount &&
         triangleCount == o.triangleCount && geometryHash == o.geometryHash;
}

NavBakeKey MakeNavBakeKey(const NavGeometry& g, const NavigationSettings& s) {
  NavBakeKey key;
  key.agentRadius = s.agentRadius;
  key.agentHeight = s.agentHeight;
  key.agentMaxClimb = s.agentMaxClimb;
  key.agentMaxSlope = s.agentMaxSlope;
  key.cellSize = s.cellSize;
  key.cellHeight = s.cellHeight;
  key.vertexCount = static_cast<std::uint32_t>(g.vertices.size());
  key.triangleCount = static_cast<std::uint32_t>(g.indices.size() / 3);
  // On a grid of 1/8192 m (a binary fraction, so the scaling is exact): the browser build's float
  // sin and cos differ from the desktop's in the last bit now and then, which moves a rotated
  // vertex by far less than a step, and authored places (multiples of a centimetre) never lie
  // halfway. A rotated vertex within a hair of halfway still tells the builds apart: then the
  // browser builds its mesh, as it did before bakes.
  std::uint64_t h = kHashStart;
  const auto grid = [](float x) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(x * 8192.0))); };
  for (const Vec3& v : g.vertices) {
    HashWord(h, grid(v.x));
    HashWord(h, grid(v.y));
    HashWord(h, grid(v.z));
  }
  for (int i : g.indices) HashWord(h, static_cast<std::uint32_t>(i));
  key.geometryHash = h;
  return key;
}

std::vector<unsigned char> EncodeNavBake(const NavBakeKey& key, const std::vector<unsigned char>& tile) {
  std::vector<unsigned char> out(kMagic, kMagic + sizeof kMagic);
  out.reserve(kHeaderBytes + tile.size());
  Writer w{out};
  w.U32(kFormatVersion);
  w.U32(key.pipeline);
  for (float f : {key.agentRadius, key.agentHeight, key.agentMaxClimb, key.agentMaxSlope, key.cellSize, key.cellHeight})
    w.F32(f);
  w.U32(key.vertexCount);
  w.U32(key.triangleCount);
  w.U64(key.geometryHash);
  w.U32(static_cast<std::uint32_t>(tile.size()));
  w.U32(0);
  w.U64(HashBytes(tile.data(), tile.size()));
  out.insert(out.end(), tile.begin(), tile.end());
  return out;
}

NavMeshPtr DecodeNavBake(const unsigned char* bytes, std::size_t size, const NavBakeKey& expected, std::string& why) {
  // The tile is Detour's own layout, written on a little-endian machine.
  if constexpr (std::endian::native != std::endian::little) {
    why = "is little-endian and this machine is not";
    return nullptr;
  }
  if (size < kHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    why = size < sizeof kMagic || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ? "is not a baked navmesh"
                                                                                 : "is truncated";
    return nullptr;
  }
  Reader r{bytes + sizeof kMagic};
  if (const std::uint32_t version = r.U32(); version != kFormatVersion) {
    why = "has format version " + std::to_string(version) + ", this build reads " + std::to_string(kFormatVersion);
    return nullptr;
  }
  NavBakeKey key;
  key.pipeline = r.U32();
  key.agentRadius = r.F32();
  key.agentHeight = r.F32();
  key.agentMaxClimb = r.F32();
  key.agentMaxSlope = r.F32();
  key.cellSize = r.F32();
  key.cellHeight = r.F32();
  key.vertexCount = r.U32();
  key.triangleCount = r.U32();
  key.geometryHash = r.U64();
  const std::uint32_t tileSize = r.U32();
  const std::uint32_t reserved = r.U32();
  const std::uint64_t checksum = r.U64();
  if (reserved != 0) {
    why = "is not a baked navmesh (reserved field set)";
    return nullptr;
  }
  if (size - kHeaderBytes != tileSize) {
    why = size - kHeaderBytes < tileSize ? "is truncated" : "has bytes after its mesh";
    return nullptr;
  }
  if (key.pipeline != expected.pipeline) {
    why = "was baked by another revision of the navmesh builder";
    return nullptr;
  }
  NavBakeKey sameGeometry = expected;
  sameGeometry.vertexCount = key.vertexCount;
  sameGeometry.triangleCount = key.triangleCount;
  sameGeometry.geometryHash = key.geometryHash;
  if (!(key == sameGeometry)) {
    why = "was baked with other navigation settings";
    return nullptr;
  }
  if (!(key == expected)) {
    why = "was baked from other geometry";
    return nullptr;
  }
  const unsigned char* tile = bytes + kHeaderBytes;
  if (HashBytes(tile, tileSize) != checksum) {
    why = "is damaged (its checksum does not match)";
    return nullptr;
  }
  if (!CheckNavTile(tile, tileSize, why)) return nullptr;
  std::string error;
  NavMeshPtr mesh = NavMeshFromTile(tile, tileSize, error);
  if (!mesh) why = "was refused by Detour: " + error;
  return mesh;
}

bool CheckNavTile(const unsigned char* tile, std::size_t size, std::string& why) {
  // Read through aligned copies: the caller's bytes may sit anywhere.
  if (size < sizeof(dtMeshHeader)) return Fails(why, "has a tile shorter than its header");
  dtMeshHeader h;
  std::memcpy(&h, tile, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
    return Fails(why, "has no Detour tile of version " + std::to_string(DT_NAVMESH_VERSION));
  const int counts[] = {h.polyCount,      h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > kMaxTileItems) return Fails(why, "has a tile count out of range");
  // One tile of ground polygons, as the builder writes it: no off-mesh links, a detail mesh a polygon.
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1 || h.offMeshConCount != 0 ||
      h.offMeshBase != h.polyCount || h.detailMeshCount != h.polyCount || h.x != 0 || h.y != 0 || h.layer != 0)
    return Fails(why, "has a tile this game does not build");
  if (!InWorld(h.bmin, 3) || !InWorld(h.bmax, 3) || !std::isfinite(h.walkableHeight) ||
      !std::isfinite(h.walkableRadius) || !std::isfinite(h.walkableClimb) || !(h.bvQuantFactor > 0))
    return Fails(why, "has a tile with bad bounds");
  // Detour quantizes points inside the bounds to 16 bits for its tree.
  for (int a = 0; a < 3; ++a)
    if (!(h.bmin[a] <= h.bmax[a]) || !((h.bmax[a] - h.bmin[a]) * h.bvQuantFactor < 65535.0f))
      return Fails(why, "has a tile with bad bounds");

  // The sections in Detour's order, each padded to four bytes.
  const int headerSize = Align4(sizeof(dtMeshHeader));
  const int vertsSize = Align4(12LL * h.vertCount);
  const int polysSize = Align4(static_cast<long long>(sizeof(dtPoly)) * h.polyCount);
  const int linksSize = Align4(static_cast<long long>(sizeof(dtLink)) * h.maxLinkCount);
  const int detailMeshesSize = Align4(static_cast<long long>(sizeof(dtPolyDetail)) * h.detailMeshCount);
  const int detailVertsSize = Align4(12LL * h.detailVertCount);
  const int detailTrisSize = Align4(4LL * h.detailTriCount);
  const int bvSize = Align4(static_cast<long long>(sizeof(dtBVNode)) * h.bvNodeCount);
  const long long total = static_cast<long long>(headerSize) + vertsSize + polysSize + linksSize + detailMeshesSize +
                          detailVertsSize + detailTrisSize + bvSize;
  if (total != static_cast<long long>(size)) return Fails(why, "has a tile whose sections do not add up to its size");

  const unsigned char* at = tile + headerSize;
  const std::vector<float> verts = Section<float>(at, 3 * h.vertCount);
  at += vertsSize;
  const std::vector<dtPoly> polys = Section<dtPoly>(at, h.polyCount);
  at += polysSize + linksSize;
  const std::vector<dtPolyDetail> details = Section<dtPolyDetail>(at, h.detailMeshCount);
  at += detailMeshesSize;
  const std::vector<float> detailVerts = Section<float>(at, 3 * h.detailVertCount);
  at += detailVertsSize;
  const unsigned char* tris = at;
  at += detailTrisSize;
  const std::vector<dtBVNode> nodes = Section<dtBVNode>(at, h.bvNodeCount);

  if (!InWorld(verts.data(), static_cast<int>(verts.size())) ||
      !InWorld(detailVerts.data(), static_cast<int>(detailVerts.size())))
    return Fails(why, "has a tile with a vertex that is not a number or far outside the world");
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON || poly.getType() != DT_POLYTYPE_GROUND)
      return Fails(why, "has a tile with a bad polygon");
    for (int j = 0; j < poly.vertCount; ++j) {
      const unsigned short nei = poly.neis[j];
      const bool inside = nei != 0 && !(nei & DT_EXT_LINK);
      if (poly.verts[j] >= h.vertCount || (inside && nei - 1 >= h.polyCount))
        return Fails(why, "has a tile with a polygon index out of range");
    }
    const dtPolyDetail& d = details[p];
    // Detour finds a height on the detail triangles, falling back to their nearest edge, and a
    // nearest point off the polygon on their outline: without a triangle, with one whose corners
    // coincide or with no edge on the outline, it finds no edge and reads through a null pointer.
    if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount ||
        static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount || d.triCount == 0)
      return Fails(why, "has a tile with a detail mesh out of range");
    bool outline = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      const unsigned char* c = tris + (static_cast<std::size_t>(d.triBase) + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (c[k] >= poly.vertCount + d.vertCount || c[k] == c[(k + 1) % 3])
          return Fails(why, "has a tile with a detail triangle out of range");
        outline = outline || (dtGetDetailTriEdgeFlags(c[3], k) & DT_DETAIL_EDGE_BOUNDARY);
      }
    }
    if (!outline) return Fails(why, "has a tile with a detail mesh that has no outline");
  }
  // Detour walks a ray across the polygons by their shared edges and stops only at a wall or the
  // ray's end: a polygon that is not convex, or a neighbour that does not share the edge back,
  // could send it round in a circle for ever.
  for (int p = 0; p < h.polyCount; ++p) {
    const dtPoly& poly = polys[p];
    const int n = poly.vertCount;
    float turn = 0;
    for (int j = 0; j < n; ++j) {
      const float* a = &verts[poly.verts[j] * 3];
      const float* b = &verts[poly.verts[(j + 1) % n] * 3];
      const float* c = &verts[poly.verts[(j + 2) % n] * 3];
      const float cross = (b[0] - a[0]) * (c[2] - b[2]) - (b[2] - a[2]) * (c[0] - b[0]);
      if (cross * turn < 0) return Fails(why, "has a tile with a polygon that is not convex");
      if (cross != 0) turn = cross;
    }
    for (int j = 0; j < n; ++j) {
      const unsigned short nei = poly.neis[j];
      if (nei == 0 || (nei & DT_EXT_LINK)) continue;
      const dtPoly& other = polys[nei - 1];
      const unsigned short va = poly.verts[j], vb = poly.verts[(j + 1) % n];
      bool back = false;
      for (int k = 0; k < other.vertCount && !back; ++k)
        back = other.neis[k] == p + 1 && other.verts[k] == vb && other.verts[(k + 1) % other.vertCount] == va;
      if (!back) return Fails(why, "has a tile with a neighbour that does not share its edge");
    }
  }
  // A leaf names a polygon; an escape skips forward over the nodes below it, never past the end.
  for (int n = 0; n < h.bvNodeCount; ++n) {
    const int i = nodes[n].i;
    if (i >= 0 ? i >= h.polyCount : i < -(h.bvNodeCount - n))
      return Fails(why, "has a tile with a bounding-volume node out of range");
  }
  return true;
}

}  // namespace cw
