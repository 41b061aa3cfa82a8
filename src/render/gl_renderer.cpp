#include "render/gl_renderer.h"

#include "render/gl.h"

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace cw {

namespace {
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// Flat shading from the screen-space derivatives: the shapes need no normals, and a face is lit
// from whichever side the eye sees it.
const char* kFragmentShader = R"(
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec3 c = uColor.rgb;
  if (uLit == 1) {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;
    float sun = max(dot(n, -uLightDir), 0.0);
    float head = max(dot(n, normalize(toEye)), 0.0);
    c *= 0.30 + 0.50 * sun * uLightColor + 0.25 * head;
    float fog = clamp(length(toEye) / 60.0, 0.0, 0.6);
    c = mix(c, vec3(0.16, 0.17, 0.20), fog);
  }
  fragColor = vec4(c, uColor.a);
}
)";

unsigned Compile(GLenum kind, const char* source) {
  const unsigned s = glCreateShader(kind);
  const char* parts[] = {kGlslHeader, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("the world shader does not compile: ") + log);
  }
  return s;
}

void Sphere(std::vector<float>& v, std::vector<unsigned>& idx, int slices, int stacks) {
  for (int i = 0; i <= stacks; ++i) {
    const float phi = static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(stacks);
    for (int j = 0; j <= slices; ++j) {
      const float theta = 2 * static_cast<float>(M_PI) * static_cast<float>(j) / static_cast<float>(slices);
      v.insert(v.end(), {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)});
    }
  }
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      const unsigned a = static_cast<unsigned>(i * (slices + 1) + j), b = a + static_cast<unsigned>(slices + 1);
      idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

void Cylinder(std::vector<float>& v, std::vector<unsigned>& idx, int slices) {
  for (int j = 0; j <= slices; ++j) {
    const float theta = 2 * static_cast<float>(M_PI) * static_cast<float>(j) / static_cast<float>(slices);
    v.insert(v.end(), {std::cos(theta), -0.5f, std::sin(theta), std::cos(theta), 0.5f, std::sin(theta)});
  }
  for (int j = 0; j < slices; ++j) {
    const unsigned a = static_cast<unsigned>(2 * j);
    idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
}

std::uint64_t Hash(const MeshCollider& m) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(m.vertices.data(), m.vertices.size() * sizeof(Vec3));
  mix(m.triangles.data(), m.triangles.size() * sizeof(int));
  return h;
}
}  // namespace

GlRenderer::GlRenderer() {
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("the world shader does not link");
  uModel_ = glGetUniformLocation(program_, "uModel");
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uColor_ = glGetUniformLocation(program_, "uColor");
  uLightDir_ = glGetUniformLocation(program_, "uLightDir");
  uLightColor_ = glGetUniformLocation(program_, "uLightColor");
  uEye_ = glGetUniformLocation(program_, "uEye");
  uLit_ = glGetUniformLocation(program_, "uLit");

  std::vector<float> corners;
  for (int i = 0; i < 8; ++i)
    corners.insert(corners.end(), {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  box_ = Upload(corners, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3},
                GL_TRIANGLES);
  boxEdges_ = Upload(corners, {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7}, GL_LINES);
  std::vector<float> v;
  std::vector<unsigned> idx;
  Sphere(v, idx, 20, 12);
  sphere_ = Upload(v, idx, GL_TRIANGLES);
  v.clear();
  idx.clear();
  Cylinder(v, idx, 20);
  cylinder_ = Upload(v, idx, GL_TRIANGLES);
}

GlRenderer::~GlRenderer() {
  for (Mesh* m : {&box_, &boxEdges_, &sphere_, &cylinder_}) Free(*m);
  for (auto& [hash, cached] : meshes_) Free(cached.mesh);
  if (program_) glDeleteProgram(program_);
}

GlRenderer::Mesh GlRenderer::Upload(const std::vector<float>& xyz, const std::vector<unsigned>& indices, unsigned mode) {
  Mesh m;
  m.mode = mode;
  m.count = static_cast<int>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(xyz.size() * sizeof(float)), xyz.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return m;
}

void GlRenderer::Free(Mesh& m) {
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  m = {};
}

const GlRenderer::Mesh& GlRenderer::MeshFor(const MeshCollider& collider) {
  const std::uint64_t key = Hash(collider);
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    std::vector<float> xyz;
    xyz.reserve(collider.vertices.size() * 3);
    for (const Vec3& p : collider.vertices) xyz.insert(xyz.end(), {p.x, p.y, p.z});
    std::vector<unsigned> idx;
    const bool valid = collider.triangles.size() % 3 == 0;
    for (int i : collider.triangles) {
      if (i < 0 || static_cast<std::size_t>(i) >= collider.vertices.size()) {
        idx.clear();
        break;
      }
      idx.push_back(static_cast<unsigned>(i));
    }
    if (!valid) idx.clear();  // the physics leaves such a mesh out too
    it = meshes_.emplace(key, Cached{Upload(xyz, idx, GL_TRIANGLES), 0}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.mesh;
}

void GlRenderer::DrawMesh(const Mesh& m, const glm::mat4& model, Color color, bool lit) {
  if (m.count == 0) return;
  glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(uColor_, color.r, color.g, color.b, color.a);
  glUniform1i(uLit_, lit ? 1 : 0);
  glBindVertexArray(m.vao);
  glDrawElements(m.mode, m.count, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void GlRenderer::Draw(const WorldView& view, int width, int height) {
  ++frame_;
  drawCalls_ = 0;
  if (width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glClearColor(0.16f, 0.17f, 0.20f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!view.hasCamera) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // scene meshes come wound either way
  glUseProgram(program_);
  const glm::mat4 viewProj = view.projection * view.view;
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3f(uLightDir_, view.lightDirection.x, view.lightDirection.y, view.lightDirection.z);
  const float k = view.lightIntensity;
  glUniform3f(uLightColor_, view.lightColor.r * k, view.lightColor.g * k, view.lightColor.b * k);
  glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);

  auto meshOf = [&](const WorldShape& s) -> const Mesh& {
    switch (s.kind) {
      case ShapeKind::kBox: return box_;
      case ShapeKind::kSphere: return sphere_;
      case ShapeKind::kCylinder: return cylinder_;
      case ShapeKind::kMesh: return MeshFor(*s.mesh);
    }
    return box_;
  };
  // Opaque faces pushed back a little so the edges drawn over them win the depth test.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  for (const WorldShape& s : view.shapes)
    if (s.color.a >= 1) DrawMesh(meshOf(s), s.model, s.color, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  for (const WorldShape& s : view.shapes)
    if (s.outlined && s.color.a >= 1)
      DrawMesh(boxEdges_, s.model, {s.color.r * 0.35f, s.color.g * 0.35f, s.color.b * 0.35f, 1}, false);
  // See-through shapes last, without writing depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const WorldShape& s : view.shapes)
    if (s.color.a < 1) DrawMesh(meshOf(s), s.model, s.color, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);

  // Meshes no scene has shown for a while go.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      Free(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cw
