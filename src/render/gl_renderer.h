#pragma once
// Draws a WorldView with OpenGL 3.3 core (or OpenGL ES 3.0): lit by the scene's own lights with
// distance falloff, a dim ambient term and fog, so a room without a lamp is dark. What stays
// still is baked into a few world-space meshes (vertex colours, one per block of space, uploaded
// once and culled against the view); what moved is drawn one shape at a time and leaves the baked
// meshes for good. Needs a current context for its whole life.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/world_view.h"

namespace cw {

class GlRenderer {
 public:
  static constexpr int kMostLights = 8;  // the nearest lights that reach the view
  // The night the house stands in: the sky, and the fog everything fades into with distance.
  static constexpr Color kNight{0.020f, 0.024f, 0.040f, 1};
  static constexpr float kFogDensity = 0.06f;
  // What a surface shows with no light on it: dark, but not black.
  static constexpr Color kAmbient{0.045f, 0.045f, 0.06f, 1};

  GlRenderer();  // throws std::runtime_error when a shader does not build
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears the viewport and draws the world; a zero-sized viewport draws nothing.
  void Draw(const WorldView& view, int width, int height);

  struct Figures {
    int drawCalls = 0;
    int batchedShapes = 0;   // drawn from the baked meshes
    int movingShapes = 0;    // drawn one by one
    int culledShapes = 0;    // moving shapes outside the view, not drawn
    int blocksDrawn = 0, blocks = 0;
    int uploads = 0;         // buffers filled this frame
    int lights = 0;
  };
  const Figures& figures() const { return figures_; }  // of the last Draw
  int drawCalls() const { return figures_.drawCalls; }

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
    unsigned mode = 0;
  };
  struct Vertex {
    float x, y, z;
    std::uint8_t rgba[4];
  };
  struct Block {  // baked shapes in one cell of space
    Mesh faces, edges;
    Vec3 lo{0}, hi{0};
  };
  struct Key {
    const GameObject* object;
    int part;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.object) * 31u + static_cast<std::size_t>(k.part);
    }
  };
  struct Baked {
    glm::mat4 model;
    Color color;
    bool seen = false;
  };

  // The buffers and vertex array every upload shares; the caller describes the vertex layout.
  Mesh BeginUpload(const void* vertices, std::size_t bytes, const std::vector<unsigned>& indices, unsigned mode);
  Mesh Upload(const std::vector<float>& xyz, const std::vector<unsigned>& indices, unsigned mode);
  Mesh UploadVertices(const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices, unsigned mode);
  void Free(Mesh& m);
  const Mesh& MeshFor(const MeshCollider& collider);
  const Mesh& UnitMesh(const WorldShape& s);
  void DrawMesh(const Mesh& m, const glm::mat4& model, Color color, int shading);
  void DrawDepth(const Mesh& m, const glm::mat4& model);
  void Bake(const WorldView& view);
  void FreeBlocks();
  void UseLights(const WorldView& view, const glm::mat4& viewProj);

  unsigned program_ = 0, depthProgram_ = 0;
  int uDepthModel_ = -1, uDepthViewProj_ = -1;
  int uModel_ = -1, uViewProj_ = -1, uTint_ = -1, uEye_ = -1, uShading_ = -1, uAmbient_ = -1, uFog_ = -1,
      uLightCount_ = -1, uLightPos_ = -1, uLightColor_ = -1, uLightDir_ = -1;
  Mesh box_, boxEdges_, sphere_, cylinder_;
  // The unit meshes' vertices and triangles, to bake them into world space.
  std::vector<float> boxXyz_, sphereXyz_, cylinderXyz_;
  std::vector<unsigned> boxIdx_, boxEdgeIdx_, sphereIdx_, cylinderIdx_;
  struct Cached {
    Mesh mesh;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Cached> meshes_;  // by content hash
  std::int64_t frame_ = 0;

  std::int64_t scene_ = -1;
  std::unordered_map<Key, Baked, KeyHash> baked_;
  std::unordered_set<Key, KeyHash> moving_;  // moved, vanished or see-through: never baked again in this scene
  std::vector<Block> blocks_;
  bool rebake_ = true;
  int stillFrames_ = 0;
  Figures figures_;
};

}  // namespace cw
