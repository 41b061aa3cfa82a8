// Baked navmeshes: a bake is used only when it matches what the scene would build, gives the
// same paths as the build, and any damaged, truncated or forged file is refused for a build.
#include <gtest/gtest.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

#include "platform/navigation/nav_mesh_bake.h"
#include "platform/navigation/navigation_world.h"
#include "support/detour_workout.h"
#include "support/harness.h"
#include "support/run_binary.h"

namespace cw::test {
namespace {

// Offset of the first tile byte in a bake. The tests split a good file here, and Resealed copies
// header bytes from 56 up to it, so a change in the header's length must be made here too or every
// forged edit lands in the wrong place.
constexpr std::size_t kHeader = 72;  // the baked file's own header, before the Detour tile

using Bytes = std::string;

// A copy of a scene in a folder of its own, with its bake beside it as the tool writes it.
struct BakedScene {
  // Declared before `scene` because members are initialised in declaration order and the
  // constructor builds `scene` from `dir`.
  std::filesystem::path dir = FreshTempDir("bake");
  std::filesystem::path scene;
  Bytes bake;

  // Loads the copy through a real engine and bakes from the scene that engine holds. The result
  // stays in `bake` and nothing is written to disk, so a test that wants the file found must write
  // it to navFile() first.
  explicit BakedScene(const std::filesystem::path& source) : scene(dir / source.filename()) {
    std::filesystem::copy_file(source, scene);
    Harness h;
    h.SceneFile(scene);
    const std::vector<unsigned char> bytes = NavigationWorld::Bake(h.engine().scene(), scene.string());
    bake.assign(bytes.begin(), bytes.end());
  }
  // replace_extension edits the path it is called on, so it works on a copy and `scene` keeps its
  // .json name.
  std::filesystem::path navFile() const { return std::filesystem::path(scene).replace_extension(".nav"); }
};

// Straight paths between every pair of `points`, as one list, for comparing two meshes exactly.
std::vector<Vec3> AllPaths(NavigationWorld& nav, const std::vector<Vec3>& points) {
  // `corners` is reused for each search. With n points there are n * n searches, since each pair
  // is tried in both directions and each point also with itself.
  std::vector<Vec3> all, corners;
  for (Vec3 a : points)
    for (Vec3 b : points) {
      // The result is not checked: a pair without a path adds whatever the search leaves in
      // `corners`, then its separator, so both meshes must also agree on the failures.
      nav.FindPath(a, b, corners);
      all.insert(all.end(), corners.begin(), corners.end());
      all.push_back(Vec3(NAN));  // between paths, so two lists cannot line up by chance
    }
  return all;
}

// Compares bytes because the separators are NaN, which is unequal to itself under ==. It is
// stricter than float equality, as 0.0 and -0.0 count as different. The size test comes first so
// that memcmp stays inside both lists.
bool SameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
}

// The file with its tile replaced and its size and checksum made to match again: what a forger
// (or a fuzzer) hands the loader, past the checksum.
Bytes Resealed(const Bytes& bake, const Bytes& tile) {
  // Encoding the new tile yields a header whose size and checksum fit it. Only bytes 56 to 71 are
  // taken from that header; the first 56 stay those of the real bake, so the loader gets past them
  // and judges the tile itself.
  const std::vector<unsigned char> sealed = EncodeNavBake({}, std::vector<unsigned char>(tile.begin(), tile.end()));
  return bake.substr(0, 56) + Bytes(sealed.begin() + 56, sealed.begin() + kHeader) + tile;
}

// Overwrites sizeof(T) bytes in place. The type of the argument sets how many, which is why
// callers name it, as in Put<int>. Nothing checks the range: `at` plus that size must lie inside
// `b`.
template <class T>
void Put(Bytes& b, std::size_t at, T v) {
  // memcpy, because a string's bytes need not be aligned for T.
  std::memcpy(b.data() + at, &v, sizeof v);
}
// Returns a copy, so a changed struct has to be stored again with Put. T must be trivially
// copyable.
template <class T>
T Get(const Bytes& b, std::size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// Where each section of a Detour tile starts.
struct TileLayout {
  // Byte offsets from the start of the tile, not of the file.
  std::size_t verts, polys, details, detailTris, bvNodes;
  // Walks the sections in the order Detour stores them, each starting where the one before ends
  // after rounding to four bytes. The counts come from the tile's own header, so it has to be
  // given an undamaged tile.
  explicit TileLayout(const Bytes& tile) {
    const auto h = Get<dtMeshHeader>(tile, 0);
    verts = Align4(sizeof(dtMeshHeader));
    // A vertex is three floats, 12 bytes, so five vertices take 60.
    polys = verts + Align4(12 * h.vertCount);
    // The links lie between the polygons and the detail meshes. No case edits them, so they are
    // stepped over without an offset of their own.
    details = polys + Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount);
    // The detail vertices are stepped over in the same way.
    detailTris = details + Align4(sizeof(dtPolyDetail) * h.detailMeshCount) + Align4(12 * h.detailVertCount);
    // A detail triangle is four bytes: three corner indices and one byte of edge flags.
    bvNodes = detailTris + Align4(4 * h.detailTriCount);
  }
};

// Loads one scene twice, with and without its bake, and compares the paths bit for bit. The
// meshSource checks come first because two built meshes would also agree and prove nothing about
// the bake.
TEST(NavigationBake, AShippedChapterLoadsItsBakeAndWalksTheSamePathsAsTheBuild) {
  const auto shipped = std::filesystem::path(CREAKWOOD_SOURCE_DIR) / "assets" / "scenes" / "game2.json";
  Harness baked;
  baked.SceneFile(shipped);
  EXPECT_EQ(baked.engine().navigation().meshSource(),
            "baked mesh " + std::filesystem::path(shipped).replace_extension(".nav").string());
  // The same scene where no bake lies beside it.
  const auto dir = FreshTempDir("unbaked");
  std::filesystem::copy_file(shipped, dir / "game2.json");
  Harness built;
  built.SceneFile(dir / "game2.json");
  EXPECT_EQ(built.engine().navigation().meshSource(), "built (no baked mesh)");

  // Every agent's place and every landmark, as both sides see them.
  std::vector<Vec3> points;
  // The points come from one engine only and are put to both meshes, so a difference can come only
  // from the meshes.
  for (const GameObject* o : baked.engine().scene().AllObjects())
    if (o->tag() != "Untagged" || o->GetComponent("NavMeshAgent")) points.push_back(o->transform().position());
  // Keeps the comparison from passing on an almost empty list.
  ASSERT_GE(points.size(), 10u);
  // The number of searches grows with the square of the points; 40 points already mean 1600 on
  // each mesh.
  if (points.size() > 40) points.resize(40);
  const std::vector<Vec3> a = AllPaths(baked.engine().navigation(), points);
  // A pair with a path adds at least its two ends and a separator, three entries, while a pair
  // that adds no corners leaves one. An average above two therefore needs many real paths: with 40
  // points, more than 3200 entries.
  EXPECT_GT(a.size(), points.size() * points.size() * 2) << "most pairs have a path";
  EXPECT_TRUE(SameBits(a, AllPaths(built.engine().navigation(), points)));
}

// The command a scene author runs: it writes what is committed, byte for byte, checks it, and a
// `run --verbose` says which mesh each load used.
TEST(NavigationBake, BakeNavWritesTheCommittedBytesAndCheckNamesTheStaleOnes) {
  namespace fs = std::filesystem;
  const fs::path source = fs::path(CREAKWOOD_SOURCE_DIR) / "assets";
  const fs::path assets = FreshTempDir("bake-assets");
  // The large folders are linked, but `scenes` is a real directory, so the bakes written below go
  // to the temporary folder and not into the source tree.
  for (const char* sub : {"resources", "text"}) fs::create_directory_symlink(source / sub, assets / sub);
  fs::copy_file(source / "settings.json", assets / "settings.json");
  fs::create_directories(assets / "scenes");
  // Only the scene is copied, not its .nav, which is what makes the first check report it missing.
  fs::copy_file(source / "scenes" / "demo.json", assets / "scenes" / "demo.json");
  const std::string data = " --data-dir " + (assets / "data").string();
  const std::string where = " --assets " + assets.string();
  const std::string nav = (assets / "scenes" / "demo.nav").string();

  // Exit code 3 stands for a missing or stale bake, 0 for success and 2 for a scene name that is
  // not known.
  CommandResult r = RunCreakwood("bake-nav --check" + where);
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_NE(r.out.find("demo: scenes/demo.nav is missing; rebake with: creakwood bake-nav demo"), std::string::npos) << r.out;
  r = RunCreakwood("run --quiet --verbose --scene demo --frames 1" + where + data);
  EXPECT_NE(r.out.find("navigation: built (no baked mesh)"), std::string::npos) << r.out;

  r = RunCreakwood("bake-nav" + where);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("demo: wrote scenes/demo.nav ("), std::string::npos) << r.out;
  // Compares with the committed file, so a change that alters the baked bytes fails here until
  // demo.nav is baked again.
  EXPECT_EQ(ReadFile(nav), ReadFile(source / "scenes" / "demo.nav")) << "the bake is reproducible";
  r = RunCreakwood("bake-nav --check demo" + where);
  EXPECT_EQ(r.code, 0) << r.out;
  r = RunCreakwood("run --quiet --verbose --scene demo --frames 1" + where + data);
  EXPECT_NE(r.out.find("navigation: baked mesh " + nav), std::string::npos) << r.out;

  // Another scene's bake in its place: out of date, and a load builds instead.
  fs::copy_file(source / "scenes" / "yard.nav", nav, fs::copy_options::overwrite_existing);
  r = RunCreakwood("bake-nav --check" + where);
  EXPECT_EQ(r.code, 3) << r.out;
  EXPECT_NE(r.out.find("demo: scenes/demo.nav is out of date; rebake with: creakwood bake-nav demo"), std::string::npos) << r.out;
  r = RunCreakwood("run --quiet --verbose --scene demo --frames 1" + where + data);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("navigation: built (" + nav + " was baked from other geometry)"), std::string::npos) << r.out;
  EXPECT_EQ(RunCreakwood("bake-nav nosuch" + where).code, 2);
}

TEST(NavigationBake, ABakeIsUsedOnlyForTheSettingsAndGeometryItWasBakedFrom) {
  BakedScene room(FixturePath("navigation/wall_room.json"));
  // Written once: the bake stays the same through all the cases while the scene file beside it
  // changes.
  WriteFile(room.navFile(), room.bake);
  // Each case edits this original text, so no edit carries over into the next case.
  const std::string text = ReadFile(room.scene);
  struct Case {
    const char* label;
    std::string from, to;  // an edit of the scene file
    std::string source;    // what the load says
  };
  const std::string file = room.navFile().string();
  // Empty `from` means no edit. The crowd settings and a wall shifted by a millionth leave the
  // bake in use; a new agent radius or a wall moved by half a metre makes the load build.
  for (const Case& c : {Case{"as baked", "", "", "baked mesh " + file},
                        Case{"the crowd's settings are no part of it", R"("cellHeight": 0.1})",
                             R"("cellHeight": 0.1, "maxAgents": 3, "avoidance": "low"})", "baked mesh " + file},
                        Case{"another agent radius", R"("agentRadius": 0.4)", R"("agentRadius": 0.5)",
                             "built (" + file + " was baked with other navigation settings)"},
                        // As a last-bit difference of the browser build's sin and cos would move it.
                        Case{"the wall a micrometre up", R"("position": [0, 1, 0])", R"("position": [0, 1.000001, 0])",
                             "baked mesh " + file},
                        Case{"the wall moved", R"("position": [0, 1, 0])", R"("position": [0, 1, 0.5])",
                             "built (" + file + " was baked from other geometry)"}}) {
    SCOPED_TRACE(c.label);
    Bytes edited = text;
    if (!c.from.empty()) {
      // Without this, a fixture that no longer holds the text would make replace throw on npos
      // instead of naming the case.
      ASSERT_NE(edited.find(c.from), std::string::npos);
      edited.replace(edited.find(c.from), c.from.size(), c.to);
    }
    WriteFile(room.scene, edited);
    Harness h;
    h.SceneFile(room.scene);
    EXPECT_EQ(h.engine().navigation().meshSource(), c.source);
    std::vector<Vec3> corners;
    // Holds for a refused bake as well, since the load then builds a mesh from the edited scene.
    EXPECT_TRUE(h.engine().navigation().FindPath({0, 0, -5}, {0, 0, 5}, corners)) << "walks round the wall either way";
  }
}

// Each case puts one broken file beside the scene and loads it. The load must not throw, must name
// the exact reason, and must end with the same path as a scene that has no bake.
TEST(NavigationBake, ADamagedTruncatedOrForgedBakeIsRefusedAndTheMeshBuilt) {
  BakedScene room(FixturePath("navigation/wall_room.json"));
  const Bytes& good = room.bake;
  const Bytes tile = good.substr(kHeader);
  // Measured on the good tile. The offsets stay right in each forged copy because the edits
  // overwrite bytes and never change the tile's length.
  const TileLayout at(tile);
  // The header opens the tile, so a member's offset in dtMeshHeader is also its offset in the
  // tile.
  const auto header = [](auto member) { return static_cast<std::size_t>(member); };
  // A copy of the tile changed by `edit`, resealed so only the tile checks can refuse it.
  const auto forged = [&](const std::function<void(Bytes&)>& edit) {
    // Edits a copy, so the cases do not affect one another.
    Bytes t = tile;
    edit(t);
    return Resealed(good, t);
  };
  // Changes one byte of the whole file and leaves the checksum as it was, so a change inside the
  // tile is caught by the checksum and not by the tile checks.
  const auto flipped = [&](std::size_t i) {
    Bytes b = good;
    // Flips a single bit. On the format version's byte this turns 1 into 65, the number the
    // refusal quotes.
    b[i] = static_cast<char>(b[i] ^ 0x40);
    return b;
  };
  struct Case {
    const char* label;
    Bytes file;
    // The words that follow the file's path in meshSource(). They are compared in full, so a case
    // refused for a different reason fails.
    const char* why;
  };
  const Case cases[] = {
      {"empty", "", "is not a baked navmesh"},
      {"another format", "{\"navmesh\": []}\n" + good, "is not a baked navmesh"},
      {"cut inside its header", good.substr(0, 40), "is truncated"},
      {"cut inside its tile", good.substr(0, good.size() / 2), "is truncated"},
      {"one byte short", good.substr(0, good.size() - 1), "is truncated"},
      {"one byte long", good + '\0', "has bytes after its mesh"},
      {"a later format version", flipped(8), "has format version 65, this build reads 1"},
      {"another builder", flipped(12), "was baked by another revision of the navmesh builder"},
      {"a changed byte in the tile", flipped(kHeader + tile.size() / 2), "is damaged (its checksum does not match)"},
      {"the reserved field", flipped(60), "is not a baked navmesh (reserved field set)"},
      {"not Detour's magic", forged([](Bytes& t) { Put<int>(t, 0, 0x12345678); }), "has no Detour tile of version 7"},
      {"a negative count", forged([&](Bytes& t) { Put<int>(t, header(offsetof(dtMeshHeader, vertCount)), -1); }),
       "has a tile count out of range"},
      {"a polygon count that overflows", forged([&](Bytes& t) { Put<int>(t, header(offsetof(dtMeshHeader, polyCount)), 1 << 30); }),
       "has a tile count out of range"},
      {"sections that do not add up",
       forged([&](Bytes& t) { Put<int>(t, header(offsetof(dtMeshHeader, detailTriCount)), Get<int>(t, header(offsetof(dtMeshHeader, detailTriCount))) + 1); }),
       "has a tile whose sections do not add up to its size"},
      {"no links to link with", forged([&](Bytes& t) { Put<int>(t, header(offsetof(dtMeshHeader, maxLinkCount)), 0); }),
       "has a tile this game does not build"},
      {"an off-mesh link", forged([&](Bytes& t) { Put<int>(t, header(offsetof(dtMeshHeader, offMeshConCount)), 1); }),
       "has a tile this game does not build"},
      {"a bound that is not a number", forged([&](Bytes& t) { Put<float>(t, header(offsetof(dtMeshHeader, bmax)), NAN); }),
       "has a tile with bad bounds"},
      {"a vertex that is not a number", forged([&](Bytes& t) { Put<float>(t, at.verts + 4, INFINITY); }),
       "has a tile with a vertex that is not a number or far outside the world"},
      {"a vertex far outside the world", forged([&](Bytes& t) { Put<float>(t, at.verts, 1e30f); }),
       "has a tile with a vertex that is not a number or far outside the world"},
      {"a tree too fine for its bounds",
       forged([&](Bytes& t) { Put<float>(t, header(offsetof(dtMeshHeader, bvQuantFactor)), 1e30f); }),
       "has a tile with bad bounds"},
      {"a polygon of nine corners", forged([&](Bytes& t) { t[at.polys + offsetof(dtPoly, vertCount)] = 9; }),
       "has a tile with a bad polygon"},
      {"a corner past the vertices", forged([&](Bytes& t) { Put<unsigned short>(t, at.polys + offsetof(dtPoly, verts), 0xfff0); }),
       "has a tile with a polygon index out of range"},
      {"a neighbour past the polygons",
       forged([&](Bytes& t) { Put<unsigned short>(t, at.polys + offsetof(dtPoly, neis), 0x7ff0); }),
       "has a tile with a polygon index out of range"},
      {"a neighbour that does not share the edge",
       forged([&](Bytes& t) {
         const int polyCount = Get<dtMeshHeader>(t, 0).polyCount;
         auto poly = Get<dtPoly>(t, at.polys);
         // Detour stores a neighbour as its polygon index plus one; 0 is a border edge and
         // DT_EXT_LINK marks an edge to another tile. Only a neighbour inside this tile can be
         // swapped for a wrong one.
         for (unsigned short& nei : poly.neis)
           if (nei != 0 && !(nei & DT_EXT_LINK)) {
             // Stays within 1 to polyCount, so the range check passes and only the shared-edge
             // check can refuse it. With six polygons, 3 becomes 4 and 6 wraps round to 1.
             nei = static_cast<unsigned short>(nei % polyCount + 1);  // the next polygon along instead
             break;
           }
         // `poly` is a copy, so the edit counts only once it is stored back.
         Put<dtPoly>(t, at.polys, poly);
       }),
       "has a tile with a neighbour that does not share its edge"},
      {"a detail mesh past its vertices",
       forged([&](Bytes& t) { Put<unsigned>(t, at.details + offsetof(dtPolyDetail, vertBase), 1u << 31); }),
       "has a tile with a detail mesh out of range"},
      {"a detail mesh without triangles", forged([&](Bytes& t) { t[at.details + offsetof(dtPolyDetail, triCount)] = 0; }),
       "has a tile with a detail mesh out of range"},
      {"a detail triangle with two corners alike", forged([&](Bytes& t) { t[at.detailTris + 1] = t[at.detailTris]; }),
       "has a tile with a detail triangle out of range"},
      {"a detail mesh without an outline",
       forged([&](Bytes& t) {
         const auto d = Get<dtPolyDetail>(t, at.details);
         // The fourth byte of each triangle flags which of its edges lie on the polygon's border.
         // Clearing it for the first polygon's triangles leaves that polygon without an outline.
         // With triBase 0, the second triangle's flags are 7 bytes into the section.
         for (unsigned k = 0; k < d.triCount; ++k) t[at.detailTris + (d.triBase + k) * 4 + 3] = 0;
       }),
       "has a tile with a detail mesh that has no outline"},
      {"a detail triangle past its corners", forged([&](Bytes& t) { t[at.detailTris] = static_cast<char>(250); }),
       "has a tile with a detail triangle out of range"},
      {"a tree leaf past the polygons", forged([&](Bytes& t) { Put<int>(t, at.bvNodes + offsetof(dtBVNode, i), 1 << 20); }),
       "has a tile with a bounding-volume node out of range"},
      {"a tree escape past its end", forged([&](Bytes& t) { Put<int>(t, at.bvNodes + offsetof(dtBVNode, i), -(1 << 20)); }),
       "has a tile with a bounding-volume node out of range"},
  };
  // Must load before the loop writes its first .nav: until then no bake lies beside the scene, so
  // this mesh is built and gives the path the cases are measured against.
  Harness reference;
  reference.SceneFile(room.scene);
  std::vector<Vec3> expected;
  ASSERT_TRUE(reference.engine().navigation().FindPath({0, 0, -5}, {0, 0, 5}, expected));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Replaces the file of the case before, so each load sees its own damage only.
    WriteFile(room.navFile(), c.file);
    Harness h;
    // A bad bake has to end in a built mesh, not in an exception out of the scene load.
    ASSERT_NO_THROW(h.SceneFile(room.scene));
    EXPECT_EQ(h.engine().navigation().meshSource(), "built (" + room.navFile().string() + " " + c.why + ")");
    std::vector<Vec3> corners;
    EXPECT_TRUE(h.engine().navigation().FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_TRUE(SameBits(corners, expected)) << "the built mesh, as without a bake";
  }
}

// Every byte of a tile changed in turn, resealed past the checksum: each is refused, or makes a mesh
// that answers the queries the game asks without crashing.
TEST(NavigationBake, EveryForgedByteOfATileIsRefusedOrHarmless) {
  BakedScene room(FixturePath("navigation/wall_room.json"));
  const Bytes tile = room.bake.substr(kHeader);
  const NavGeometry none;
  int accepted = 0;
  // Three masks for each byte: the lowest bit, the highest bit and all eight. The tile goes
  // straight to the checks in memory, with no header or checksum, which keeps the many rounds free
  // of file work.
  for (std::size_t i = 0; i < tile.size(); ++i)
    for (unsigned char x : {0x01, 0x80, 0xff}) {
      Bytes t = tile;
      t[i] = static_cast<char>(t[i] ^ x);
      std::string why;
      // A refusal is a good outcome, here or when the mesh is made below; only tiles that pass
      // both go on to the queries.
      if (!CheckNavTile(reinterpret_cast<const unsigned char*>(t.data()), t.size(), why)) continue;
      std::string error;
      NavMeshPtr mesh = NavMeshFromTile(reinterpret_cast<const unsigned char*>(t.data()), t.size(), error);
      if (!mesh) continue;
      ++accepted;
      // Declared after `mesh`, so it is destroyed first; the query holds a pointer to the mesh.
      dtNavMeshQuery query;
      // 256 is the most search nodes the query may use.
      ASSERT_TRUE(dtStatusSucceed(query.init(mesh.get(), 256)));
      const float a[3] = {0, 0, -5}, b[3] = {0, 0, 5};
      ASSERT_TRUE(WorkDetourMesh(mesh.get(), query, a, b, 10));
    }
  // If each changed tile were refused, the queries above would never run and the loop would say
  // nothing about them.
  EXPECT_GT(accepted, 0) << "some bytes (flags, areas, heights) are harmless to change";
}

}  // namespace
}  // namespace cw::test
