#pragma once
// Draws a WorldView with OpenGL 3.3 core (or OpenGL ES 3.0): lit by the scene's own lights with
// distance falloff, a dim ambient term and fog, so a room without a lamp is dark. What stays
// still is baked into a few world-space meshes (vertex colours, one per block of space and set of
// lamps reaching it, uploaded once and culled against the view); what moved is drawn one shape at
// a time and leaves the baked meshes for good. Each draw is lit by a program made for the number
// of lights that reach it. Needs a current context for its whole life.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "render/world_view.h"

namespace cw {

// The rows of a viewport (from the bottom) the world is seen through; the rest is covered.
struct ViewRows {
  int bottom = 0, top = 1 << 30;
};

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

  // Clears the viewport's open rows and draws the world in them; a zero-sized viewport or no open
  // row draws nothing.
  void Draw(const WorldView& view, int width, int height, ViewRows open = {});

  struct Figures {
    int drawCalls = 0;
    int batchedShapes = 0;   // drawn from the baked meshes
    int movingShapes = 0;    // drawn one by one
    int culledShapes = 0;    // moving shapes outside the view, not drawn
    int blocksDrawn = 0, blocks = 0;
    int uploads = 0;         // buffers filled this frame
    int lights = 0;          // that can light something in view
    int lightsDrawn = 0;     // summed over the lit draws: what the pixels pay for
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
  // Baked shapes in one cell of space that the same lamps reached when they were baked: a block
  // is lit by those alone while they stay where they were, and by what reaches its box otherwise.
  struct Block {
    Mesh faces, edges;
    Vec3 lo{0}, hi{0};
    std::uint64_t lamps = 0;  // bits of bakeLamps_
  };
  struct BakeLamp {
    Vec3 position{0};
    float range = 0;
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
  // A world shader and where its uniforms are. The view's uniforms are set once a frame, the
  // first time the frame uses it.
  struct Program {
    unsigned id = 0;
    int model = -1, viewProj = -1, tint = -1, eye = -1, ambient = -1, fog = -1;
    int moonColor = -1, moonDir = -1, lampPos = -1, lampColor = -1;
    std::int64_t frame = -1;
  };
  // Where a shape can reach: a box in the world, or everywhere.
  struct Reach {
    Vec3 lo{-1e30f}, hi{1e30f};
    const std::uint64_t* baked = nullptr;  // a block's lamps, when it has them
  };
  static Reach ReachOf(const WorldShape& s);
  void Warm();
  Program MakeProgram(const char* fragment, const std::string& defines);
  Program& Lit(int moons, int lamps);  // built the first time a draw needs it
  void Use(Program& p);
  void DrawMesh(const Mesh& m, const glm::mat4& model, Color color, Reach reach);  // lit
  void DrawPlain(const Mesh& m, const glm::mat4& model, Color color);
  void Issue(const Program& p, const Mesh& m, const glm::mat4& model, Color color);
  void DrawDepth(const Mesh& m, const glm::mat4& model);
  void Bake(const WorldView& view);
  void FreeBlocks();
  void ChooseLights(const WorldView& view, const glm::mat4& viewProj);

  // The frame's lights: the moons, then the lamps whose light reaches nearest the eye.
  struct FrameLight {
    Vec3 position{0}, color{0}, direction{0};
    float range = 0;
    bool directional = false;
    int baked = -1;  // where it is in bakeLamps_ while it has not moved
  };
  std::vector<BakeLamp> bakeLamps_;  // the lamps as the blocks were baked
  std::vector<FrameLight> lights_;
  const glm::mat4* viewProj_ = nullptr;
  Vec3 eye_{0};
  Program plain_;
  std::vector<Program> lit_;  // by moons * (kMostLights + 1) + lamps
  unsigned current_ = 0;      // the program in use
  unsigned depthProgram_ = 0;
  int uDepthModel_ = -1, uDepthViewProj_ = -1;
  Mesh box_, boxEdges_, sphere_, smallSphere_, cylinder_;
  // The unit meshes' vertices and triangles, to bake them into world space.
  std::vector<float> boxXyz_, sphereXyz_, smallSphereXyz_, cylinderXyz_;
  std::vector<unsigned> boxIdx_, boxEdgeIdx_, sphereIdx_, smallSphereIdx_, cylinderIdx_;
  // Balls smaller than this (a door's knob) are drawn from the coarser sphere.
  static constexpr float kSmallBall = 0.1f;
  static bool SmallBall(const WorldShape& s);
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
