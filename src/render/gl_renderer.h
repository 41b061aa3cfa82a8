#pragma once
// Draws a WorldView with OpenGL 3.3 core: unit meshes for boxes, spheres and cylinders, triangle
// meshes uploaded once per content, flat shading from one light, dark edges on boxes. Needs a
// current GL 3.3 context for its whole life.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/world_view.h"

namespace cw {

class GlRenderer {
 public:
  GlRenderer();  // throws std::runtime_error when a shader does not build
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Clears the viewport and draws the world; a zero-sized viewport draws nothing.
  void Draw(const WorldView& view, int width, int height);
  int drawCalls() const { return drawCalls_; }  // of the last Draw

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int count = 0;
    unsigned mode = 0;
  };
  Mesh Upload(const std::vector<float>& xyz, const std::vector<unsigned>& indices, unsigned mode);
  void Free(Mesh& m);
  const Mesh& MeshFor(const MeshCollider& collider);
  void DrawMesh(const Mesh& m, const glm::mat4& model, Color color, bool lit);

  unsigned program_ = 0;
  int uModel_ = -1, uViewProj_ = -1, uColor_ = -1, uLightDir_ = -1, uLightColor_ = -1, uEye_ = -1, uLit_ = -1;
  Mesh box_, boxEdges_, sphere_, cylinder_;
  struct Cached {
    Mesh mesh;
    std::int64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, Cached> meshes_;  // by content hash
  std::int64_t frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace cw
