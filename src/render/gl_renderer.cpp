/*
 * Draws a WorldView with OpenGL: a depth pass, then lit opaque shapes, their edges and the
 * see-through shapes. Draw tracks which shapes are unchanged since the scene began; Bake merges
 * those into world-space blocks, and the rest are drawn one by one. ChooseLights picks the frame's
 * lights, and DrawMesh narrows them for each mesh and takes the shader built for that count. The
 * frame counter decides when a program needs its per-frame uniforms again and when a cached mesh
 * has gone unused too long. Construction, drawing and destruction need a current GL context.
 */
#include "render/gl_renderer.h"

#include "render/gl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <tuple>
#include <stdexcept>
#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace cw {

namespace {
// The sources carry no #version line because Compile puts one in front. Both vertex shaders
// compute gl_Position by the same steps and mark it invariant, so the lit pass meets exactly the
// depths the depth pass wrote; a change to one has to be made in the other.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
flat out vec4 vColor;  // a shape is one colour: nothing to interpolate
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// The depth pass: the same positions, nothing else. With the nearest depth of every pixel laid
// down first, the lit shader runs about once a pixel however many walls stand behind each other.
const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
}
)";
// The colour written here goes nowhere, as Draw masks colour writes during the depth pass.
const char* kDepthFragmentShader = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// Flat shading from the screen-space derivatives: the shapes need no normals, and a face is lit
// from whichever side the eye sees it. Lamps fade to nothing at their range; the moon reaches
// everywhere; a faint glow from the eye lets the player make out what is at arm's length.
// MOONS and LAMPS are defined before this text: one program for each count a draw needs, since a
// software rasteriser runs a loop bounded by a uniform to its longest length for every pixel.
const char* kLitFragmentShader = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec4 uTint;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec4 uFog;     // colour, the density times -log2(e)
#if MOONS > 0
uniform vec3 uMoonColor[MOONS];  // rgb times intensity
uniform vec3 uMoonDir[MOONS];
#endif
#if LAMPS > 0
uniform vec4 uLampPos[LAMPS];    // xyz, w: 1 / range
uniform vec3 uLampColor[LAMPS];  // rgb times intensity
#endif
out vec4 fragColor;
void main() {
  vec4 base = vColor * uTint;
  vec3 toEye = uEye - vWorld;
  float eyeInv = inversesqrt(max(dot(toEye, toEye), 1e-6));
  float dist = dot(toEye, toEye) * eyeInv;
  vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
  float facing = dot(n, toEye);
  if (facing < 0.0) {
    n = -n;
    facing = -facing;
  }
  vec3 light = uAmbient;
#if MOONS > 0
  for (int i = 0; i < MOONS; ++i) light += uMoonColor[i] * (0.2 + 0.8 * max(dot(n, -uMoonDir[i]), 0.0));
#endif
#if LAMPS > 0
  for (int i = 0; i < LAMPS; ++i) {
    vec3 l = uLampPos[i].xyz - vWorld;
    float q = dot(l, l);
    float inv = inversesqrt(max(q, 1e-6));
    float fall = clamp(1.0 - q * inv * uLampPos[i].w, 0.0, 1.0);
    light += uLampColor[i] * (fall * fall * (0.25 + 0.75 * max(dot(n, l) * inv, 0.0)));
  }
#endif
  float near = clamp(1.0 - dist * (1.0 / 7.0), 0.0, 1.0);
  light += vec3(0.26, 0.26, 0.30) * (near * near * (0.3 + 0.7 * facing * eyeInv));
  vec3 c = mix(base.rgb * light, uFog.rgb, clamp(1.0 - exp2(uFog.a * dist), 0.0, 1.0));
  fragColor = vec4(c, base.a);
}
)";

// Edges and what glows: its own colour, fogged.
const char* kPlainFragmentShader = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec4 uTint;
uniform vec3 uEye;
uniform vec4 uFog;
out vec4 fragColor;
void main() {
  vec4 base = vColor * uTint;
  vec3 c = mix(base.rgb, uFog.rgb, clamp(1.0 - exp2(uFog.a * length(uEye - vWorld)), 0.0, 1.0));
  fragColor = vec4(c, base.a);
}
)";

unsigned Compile(GLenum kind, const char* source, const std::string& defines) {
  const unsigned s = glCreateShader(kind);
  // The order matters: #version has to come first, and MOONS and LAMPS must be defined before the
  // body tests them with #if.
  const char* parts[] = {kGlslHeader, defines.c_str(), source};
  glShaderSource(s, 3, parts, nullptr);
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

// A ball of radius 1 as stacks + 1 rings from the +y pole to the -y pole. Each ring has slices + 1
// points, the last repeating the first, so the index arithmetic needs no wrap-around. With 20
// slices and 12 stacks that is 273 points and 480 triangles.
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
      // b is the point below a in the next ring. With 20 slices, i = 1 and j = 0 give a = 21 and b
      // = 42, hence triangles 21, 42, 22 and 22, 42, 43.
      const unsigned a = static_cast<unsigned>(i * (slices + 1) + j), b = a + static_cast<unsigned>(slices + 1);
      idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
}

// The side wall of a cylinder with radius 1 and height 1, centred on the origin. Step j adds a
// bottom point at index 2j and a top point at 2j + 1, and the first pair is repeated at the end to
// close the wall.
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

// The triangles the physics keeps: none when any index is out of range or the count is not whole.
std::vector<unsigned> ValidTriangles(const MeshCollider& collider) {
  std::vector<unsigned> idx;
  if (collider.triangles.size() % 3 != 0) return idx;
  for (int i : collider.triangles) {
    // One bad index drops those already collected too. The mesh then has a count of 0, which the
    // draw methods skip.
    if (i < 0 || static_cast<std::size_t>(i) >= collider.vertices.size()) return {};
    idx.push_back(static_cast<unsigned>(i));
  }
  return idx;
}

// Names a mesh by its content, so colliders with equal vertices and triangles share one upload in
// MeshFor. The whole mesh is read on each call, so the cost grows with its size.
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

namespace {
unsigned Link(const char* vertex, const char* fragment, const std::string& defines = {}) {
  const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, defines);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, defines);
  const unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps a deleted shader alive while it is attached, so these go away together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    throw std::runtime_error("the world shader does not link");
  }
  return program;
}
}  // namespace

GlRenderer::GlRenderer() {
  plain_ = MakeProgram(kPlainFragmentShader, "");
  // One slot for each pair of moon and lamp counts from 0 to kMostLights. The slots start without
  // a program and Lit fills them on demand. The table is sized here once, so the references Lit
  // returns stay good.
  lit_.resize(static_cast<std::size_t>((kMostLights + 1) * (kMostLights + 1)));
  depthProgram_ = Link(kDepthVertexShader, kDepthFragmentShader);
  uDepthModel_ = glGetUniformLocation(depthProgram_, "uModel");
  uDepthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");

  // The bits of a corner's number choose its side: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
  // is (0.5, -0.5, 0.5). Both index lists below rely on this numbering, and Bake uses the same
  // lists.
  for (int i = 0; i < 8; ++i)
    boxXyz_.insert(boxXyz_.end(), {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  boxIdx_ = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  // Corner pairs that differ in one bit: four edges along x, then four along y, then four along z.
  boxEdgeIdx_ = {0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 3, 4, 6, 5, 7, 0, 4, 1, 5, 2, 6, 3, 7};
  box_ = Upload(boxXyz_, boxIdx_, GL_TRIANGLES);
  boxEdges_ = Upload(boxXyz_, boxEdgeIdx_, GL_LINES);
  // The points and indices stay in members after the upload because Bake copies them into its
  // blocks.
  Sphere(sphereXyz_, sphereIdx_, 20, 12);
  sphere_ = Upload(sphereXyz_, sphereIdx_, GL_TRIANGLES);
  Sphere(smallSphereXyz_, smallSphereIdx_, 10, 6);
  smallSphere_ = Upload(smallSphereXyz_, smallSphereIdx_, GL_TRIANGLES);
  Cylinder(cylinderXyz_, cylinderIdx_, 20);
  cylinder_ = Upload(cylinderXyz_, cylinderIdx_, GL_TRIANGLES);
  // Comes last, since it draws with the box meshes and the plain program made above.
  Warm();
}

// A software rasteriser compiles a shader for each state it is drawn in the first time it is
// drawn so, which takes a frame or more: every program is drawn once here, in each state the
// frame uses, as a shape of no size. A shader that does not build fails here, not mid-game.
void GlRenderer::Warm() {
  // A zero model matrix sends all vertices to one point, so the draws run the full pipeline
  // without covering a pixel.
  const glm::mat4 none(0);
  glm::mat4 viewProj(1);
  // viewProj_ points at a local that Use reads, so it is set back to null before this returns. The
  // new frame number makes Use send the per-frame uniforms.
  viewProj_ = &viewProj;
  ++frame_;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glVertexAttrib4f(1, 1, 1, 1, 1);
  for (int blended = 0; blended < 2; ++blended) {
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(1, 1);
    }
    // At most one moon is prepared here; Lit builds a program for more when a frame first asks for
    // it.
    for (int moons = 0; moons <= 1; ++moons)
      for (int lamps = 0; lamps + moons <= kMostLights; ++lamps) {
        Program& p = Lit(moons, lamps);
        Use(p);
        Issue(p, box_, none, {0, 0, 0, 0});
      }
    Use(plain_);
    Issue(plain_, box_, none, {0, 0, 0, 0});
    glDisable(GL_POLYGON_OFFSET_FILL);
    Issue(plain_, boxEdges_, none, {0, 0, 0, 0});
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Waits until the driver has done the work, so its cost falls here and not on the first real
  // frame.
  glFinish();
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  current_ = 0;
  viewProj_ = nullptr;
  // The uploads and draws of the setup are not counted in the first frame's figures.
  figures_ = {};
}

GlRenderer::~GlRenderer() {
  for (Mesh* m : {&box_, &boxEdges_, &sphere_, &smallSphere_, &cylinder_}) Free(*m);
  for (auto& [hash, cached] : meshes_) Free(cached.mesh);
  FreeBlocks();
  if (plain_.id) glDeleteProgram(plain_.id);
  // Slots for light counts that were not needed still have id 0.
  for (const Program& p : lit_)
    if (p.id) glDeleteProgram(p.id);
  if (depthProgram_) glDeleteProgram(depthProgram_);
}

GlRenderer::Program GlRenderer::MakeProgram(const char* fragment, const std::string& defines) {
  Program p;
  p.id = Link(kVertexShader, fragment, defines);
  // A uniform the shader lacks gives location -1, and GL ignores writes to that. This lets Use
  // treat plain and lit programs alike, though the plain one has no ambient light.
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.model = at("uModel");
  p.viewProj = at("uViewProj");
  p.tint = at("uTint");
  p.eye = at("uEye");
  p.ambient = at("uAmbient");
  p.fog = at("uFog");
  p.moonColor = at("uMoonColor");
  p.moonDir = at("uMoonDir");
  p.lampPos = at("uLampPos");
  p.lampColor = at("uLampColor");
  return p;
}

GlRenderer::Program& GlRenderer::Lit(int moons, int lamps) {
  // Rows are moons and columns are lamps. If kMostLights were 4, one moon and two lamps would be
  // slot 1 * 5 + 2 = 7. Neither count may exceed kMostLights.
  Program& p = lit_[static_cast<std::size_t>(moons * (kMostLights + 1) + lamps)];
  if (!p.id)
    p = MakeProgram(kLitFragmentShader, "#define MOONS " + std::to_string(moons) + "\n#define LAMPS " +
                                            std::to_string(lamps) + "\n");
  return p;
}

// Makes a program current and, on its first use in a frame, sends what stays the same for the
// whole frame. viewProj_ and eye_ must be set before that first use, as later calls in the frame
// return early.
void GlRenderer::Use(Program& p) {
  if (current_ != p.id) {
    glUseProgram(p.id);
    current_ = p.id;
  }
  // Uniform values belong to the program and survive a switch to another one, so once a frame is
  // enough.
  if (p.frame == frame_) return;
  p.frame = frame_;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(*viewProj_));
  glUniform3f(p.eye, eye_.x, eye_.y, eye_.z);
  glUniform3f(p.ambient, kAmbient.r, kAmbient.g, kAmbient.b);
  // The factor is log2(e). With a density of 0.1 at distance 10 the shader computes exp2(-1.4427),
  // about 0.368, the same as exp(-1).
  glUniform4f(p.fog, kNight.r, kNight.g, kNight.b, -kFogDensity * 1.44269504f);  // exp(-kx) as exp2
}

GlRenderer::Mesh GlRenderer::BeginUpload(const void* vertices, std::size_t bytes, const std::vector<unsigned>& indices,
                                         unsigned mode) {
  Mesh m;
  m.mode = mode;
  m.count = static_cast<int>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  // The vertex array records this binding, so its array must be bound first; drawing later needs
  // only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  ++figures_.uploads;
  return m;  // its vertex array stays bound for the caller's attributes
}

GlRenderer::Mesh GlRenderer::Upload(const std::vector<float>& xyz, const std::vector<unsigned>& indices, unsigned mode) {
  Mesh m = BeginUpload(xyz.data(), xyz.size() * sizeof(float), indices, mode);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glBindVertexArray(0);
  return m;
}

GlRenderer::Mesh GlRenderer::UploadVertices(const std::vector<Vertex>& vertices, const std::vector<unsigned>& indices,
                                            unsigned mode) {
  // A block can have faces without edges or edges without faces; the empty half gets no GL
  // objects.
  if (indices.empty()) {
    Mesh empty;
    empty.mode = mode;
    return empty;
  }
  Mesh m = BeginUpload(vertices.data(), vertices.size() * sizeof(Vertex), indices, mode);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
  glBindVertexArray(0);
  return m;
}

void GlRenderer::Free(Mesh& m) {
  if (m.ebo) glDeleteBuffers(1, &m.ebo);
  if (m.vbo) glDeleteBuffers(1, &m.vbo);
  if (m.vao) glDeleteVertexArrays(1, &m.vao);
  // Clearing the ids makes a second Free of the same mesh do nothing.
  m = {};
}

void GlRenderer::FreeBlocks() {
  for (Block& b : blocks_) {
    Free(b.faces);
    Free(b.edges);
  }
  blocks_.clear();
}

// Finds the uploaded copy of a scene mesh, or makes it on first sight. The points stay in the
// mesh's own space, so the caller supplies the model matrix.
const GlRenderer::Mesh& GlRenderer::MeshFor(const MeshCollider& collider) {
  const std::uint64_t key = Hash(collider);
  auto it = meshes_.find(key);
  if (it == meshes_.end()) {
    std::vector<float> xyz;
    xyz.reserve(collider.vertices.size() * 3);
    for (const Vec3& p : collider.vertices) xyz.insert(xyz.end(), {p.x, p.y, p.z});
    it = meshes_.emplace(key, Cached{Upload(xyz, ValidTriangles(collider), GL_TRIANGLES), 0}).first;
  }
  // Each request renews the stamp, which keeps the mesh out of the sweep at the end of Draw.
  it->second.lastUsed = frame_;
  return it->second.mesh;
}

// A ball a few centimetres across shows no more of 480 triangles than of 120, and every triangle
// costs the rasteriser's calling thread its setup in both passes.
bool GlRenderer::SmallBall(const WorldShape& s) {
  // The first three columns are the shape's axes in the world, so their lengths are the ball's
  // radii. The longest decides, and a stretched ball counts as small only if it is small along all
  // three.
  return std::max({glm::length(Vec3(s.model[0])), glm::length(Vec3(s.model[1])), glm::length(Vec3(s.model[2]))}) < kSmallBall;
}

const GlRenderer::Mesh& GlRenderer::UnitMesh(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::kBox: return box_;
    case ShapeKind::kSphere: return SmallBall(s) ? smallSphere_ : sphere_;
    case ShapeKind::kCylinder: return cylinder_;
    case ShapeKind::kMesh: return MeshFor(*s.mesh);
  }
  return box_;
}

void GlRenderer::DrawDepth(const Mesh& m, const glm::mat4& model) {
  if (m.count == 0) return;
  // Needs depthProgram_ in use, with its view matrix already sent by Draw.
  glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, glm::value_ptr(model));
  glBindVertexArray(m.vao);
  glDrawElements(m.mode, m.count, GL_UNSIGNED_INT, nullptr);
  ++figures_.drawCalls;
}

// Needs p to be in use, since glUniform writes to the current program. The tint multiplies the
// vertex colour: white keeps a block's own colours, while a unit mesh has white vertices and takes
// its colour from the tint.
void GlRenderer::Issue(const Program& p, const Mesh& m, const glm::mat4& model, Color color) {
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniform4f(p.tint, color.r, color.g, color.b, color.a);
  glBindVertexArray(m.vao);
  glDrawElements(m.mode, m.count, GL_UNSIGNED_INT, nullptr);
  ++figures_.drawCalls;
}

void GlRenderer::DrawPlain(const Mesh& m, const glm::mat4& model, Color color) {
  if (m.count == 0) return;
  Use(plain_);
  Issue(plain_, m, model, color);
}

// Lit by the frame's lights that reach the shape: a lamp adds nothing beyond its range, so leaving
// it out changes no pixel and saves its cost on every one.
void GlRenderer::DrawMesh(const Mesh& m, const glm::mat4& model, Color color, Reach reach) {
  if (m.count == 0) return;
  // ChooseLights caps lights_ at kMostLights, moons and lamps together, which keeps these arrays
  // from overflowing.
  float moonColor[3 * kMostLights], moonDir[3 * kMostLights], lampPos[4 * kMostLights], lampColor[3 * kMostLights];
  auto put = [](float* out, Vec3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  };
  int moons = 0, lamps = 0;
  for (const FrameLight& l : lights_) {
    if (l.directional) {
      put(moonColor + 3 * moons, l.color);
      put(moonDir + 3 * moons, l.direction);
      ++moons;
      continue;
    }
    // For a block, Bake has already tested this lamp against each shape, which is tighter than the
    // block's box. Bit i stands for bakeLamps_[i]: a mask of 5 lets lamps 0 and 2 through and
    // drops lamp 1.
    if (reach.baked && l.baked >= 0) {
      if (!(*reach.baked >> l.baked & 1)) continue;
    } else {
      // Clamping finds the point of the box nearest the lamp. A box from x = 2 to 4 and a lamp at
      // x = 0 leave a gap of 2, so a range of 3 reaches it (4 < 9). A lamp inside the box has no
      // gap.
      const Vec3 gap = glm::clamp(l.position, reach.lo, reach.hi) - l.position;
      if (glm::dot(gap, gap) >= l.range * l.range) continue;
    }
    put(lampPos + 4 * lamps, l.position);
    // The inverse spares the shader a division. A lamp of range 10 at distance 5 fades to 1 - 5 *
    // 0.1 = 0.5, which is then squared to 0.25.
    lampPos[4 * lamps + 3] = 1 / std::max(l.range, 0.001f);
    put(lampColor + 3 * lamps, l.color);
    ++lamps;
  }
  Program& p = Lit(moons, lamps);
  Use(p);
  // A program built for no moons or no lamps has no such arrays, so there is nothing to send.
  if (moons > 0) {
    glUniform3fv(p.moonColor, moons, moonColor);
    glUniform3fv(p.moonDir, moons, moonDir);
  }
  if (lamps > 0) {
    glUniform4fv(p.lampPos, lamps, lampPos);
    glUniform3fv(p.lampColor, lamps, lampColor);
  }
  figures_.lightsDrawn += moons + lamps;
  Issue(p, m, model, color);
}

// The shapes that have not moved since the scene began, in world space, a mesh per block of space.
void GlRenderer::Bake(const WorldView& view) {
  FreeBlocks();
  // Stored in the order that gives the lamps their bits. The mask has 64 bits, so lamps past the
  // 64th get no index, and DrawMesh tests them by distance instead.
  bakeLamps_.clear();
  for (const WorldLight& l : view.lights)
    if (!l.directional && l.range > 0 && bakeLamps_.size() < 64) bakeLamps_.push_back({l.position, l.range});
  constexpr float kCell = 12;
  struct Building {
    std::vector<Vertex> faces, edges;
    std::vector<unsigned> faceIdx, edgeIdx;
    // An inside-out box: the first point replaces both corners.
    Vec3 lo{1e30f}, hi{-1e30f};
  };
  // The lamp mask is part of the key, so the faces in a block are reached by the same lamps.
  // Neighbours lit differently land in separate blocks.
  std::map<std::tuple<int, int, int, std::uint64_t>, Building> cells;
  std::vector<Vertex> placed;
  // Moves a unit shape into the world, fills `placed` and widens lo and hi. `add` then copies
  // `placed` into a block, so it must run before the next `place` overwrites it.
  auto place = [&](const std::vector<float>& xyz, const glm::mat4& model, Color c, Vec3& lo, Vec3& hi) {
    // Rounds to the nearest step: 0.5 becomes 128, and 1.2 is held at 255. Alpha is fixed at 255
    // because see-through shapes are not baked.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    placed.clear();
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
      const Vec3 p = Vec3(model * glm::vec4(xyz[i], xyz[i + 1], xyz[i + 2], 1));
      placed.push_back({p.x, p.y, p.z, {byte(c.r), byte(c.g), byte(c.b), 255}});
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  };
  auto add = [&](std::vector<Vertex>& out, std::vector<unsigned>& idx, const std::vector<unsigned>& unitIdx, Building& b,
                 Vec3 lo, Vec3 hi) {
    // Indices are shifted past the points already there: for a second box in a block, corner 3
    // becomes 8 + 3 = 11.
    const auto base = static_cast<unsigned>(out.size());
    out.insert(out.end(), placed.begin(), placed.end());
    for (unsigned i : unitIdx) idx.push_back(base + i);
    b.lo = glm::min(b.lo, lo);
    b.hi = glm::max(b.hi, hi);
  };
  std::vector<float> meshXyz;
  for (const WorldShape& s : view.shapes) {
    const Key key{s.object, s.part};
    auto it = baked_.find(key);
    // Moving, glowing and see-through shapes are not in baked_; Draw handles them one by one.
    if (it == baked_.end()) continue;
    const std::vector<float>* xyz = nullptr;
    const std::vector<unsigned>* idx = nullptr;
    std::vector<unsigned> meshIdx;
    switch (s.kind) {
      case ShapeKind::kBox: xyz = &boxXyz_, idx = &boxIdx_; break;
      case ShapeKind::kSphere:
        // The same choice as UnitMesh makes, so a ball keeps its look when it leaves the bake.
        xyz = SmallBall(s) ? &smallSphereXyz_ : &sphereXyz_, idx = SmallBall(s) ? &smallSphereIdx_ : &sphereIdx_;
        break;
      case ShapeKind::kCylinder: xyz = &cylinderXyz_, idx = &cylinderIdx_; break;
      case ShapeKind::kMesh:
        meshXyz.clear();
        for (const Vec3& p : s.mesh->vertices) meshXyz.insert(meshXyz.end(), {p.x, p.y, p.z});
        meshIdx = ValidTriangles(*s.mesh);
        xyz = &meshXyz, idx = &meshIdx;
        break;
    }
    Vec3 lo{1e30f}, hi{-1e30f};
    place(*xyz, s.model, s.color, lo, hi);
    std::uint64_t lamps = 0;
    for (std::size_t i = 0; i < bakeLamps_.size(); ++i) {
      // The same nearest-point test as in DrawMesh, here for one shape's exact bounds. Lamps 0 and
      // 2 in reach give a mask of 5.
      const Vec3 gap = glm::clamp(bakeLamps_[i].position, lo, hi) - bakeLamps_[i].position;
      if (glm::dot(gap, gap) < bakeLamps_[i].range * bakeLamps_[i].range) lamps |= std::uint64_t{1} << i;
    }
    const Vec3 at(s.model[3]);
    // floor keeps the two sides of zero apart: x = -1 falls in cell -1, where a plain cast would
    // put it in cell 0. The shape's origin picks the cell, so a long wall can stick out of it;
    // culling uses the block's real bounds instead.
    const int cx = static_cast<int>(std::floor(at.x / kCell)), cy = static_cast<int>(std::floor(at.y / kCell)),
              cz = static_cast<int>(std::floor(at.z / kCell));
    Building& b = cells[{cx, cy, cz, lamps}];
    add(b.faces, b.faceIdx, *idx, b, lo, hi);
    if (s.kind == ShapeKind::kBox && s.outlined) {
      // Edges are drawn unlit, so one block of them per cell will do.
      Building& e = cells[{cx, cy, cz, 0}];
      // Places the same corners again in a darker colour, so lo and hi do not change. The block
      // with mask 0 may also hold faces no lamp reaches, and its bounds grow to cover both.
      place(boxXyz_, s.model, {s.color.r * 0.35f, s.color.g * 0.35f, s.color.b * 0.35f, 1}, lo, hi);
      add(e.edges, e.edgeIdx, boxEdgeIdx_, e, lo, hi);
    }
  }
  for (auto& [cell, b] : cells) {
    Block block;
    block.faces = UploadVertices(b.faces, b.faceIdx, GL_TRIANGLES);
    block.edges = UploadVertices(b.edges, b.edgeIdx, GL_LINES);
    block.lo = b.lo;
    block.hi = b.hi;
    // DrawMesh gets a pointer to this mask through Reach, with bits that refer to the current
    // bakeLamps_; the two are rebuilt together.
    block.lamps = std::get<3>(cell);
    blocks_.push_back(block);
  }
}

namespace {
// Whether a box in the world can show: not wholly beyond one plane of the view's frustum.
bool BoxInView(const glm::mat4& viewProj, Vec3 lo, Vec3 hi) {
  // Counts, for each of the six planes, how many of the eight corners lie beyond it. Comparing
  // with w before any division also works for corners behind the eye. A box near a corner of the
  // view can pass without showing, which costs a draw but loses nothing.
  int outside[6] = {};
  for (int i = 0; i < 8; ++i) {
    const glm::vec4 c = viewProj * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  for (int n : outside)
    if (n == 8) return false;
  return true;
}
}  // namespace

// A box around a shape: its unit shape lies within [-1, 1] on each axis (a box within half that),
// so a ball through the corners of that cube, carried by the shape's axes, holds it. Meshes reach
// everywhere.
GlRenderer::Reach GlRenderer::ReachOf(const WorldShape& s) {
  if (s.kind == ShapeKind::kMesh) return {};
  const float extent = s.kind == ShapeKind::kBox ? 0.5f : 1.0f;
  // Uses the lengths of the axes alone, so turning the shape does not change it. A box scaled 2 by
  // 2 by 1 gets 0.5 * sqrt(4 + 4 + 1) = 1.5.
  const float r = extent * std::sqrt(glm::dot(Vec3(s.model[0]), Vec3(s.model[0])) + glm::dot(Vec3(s.model[1]), Vec3(s.model[1])) +
                                     glm::dot(Vec3(s.model[2]), Vec3(s.model[2])));
  const Vec3 c(s.model[3]);
  return {c - Vec3(r), c + Vec3(r)};
}

// Fills lights_ for the frame. Runs after any rebake, because it matches lamps against bakeLamps_.
void GlRenderer::ChooseLights(const WorldView& view, const glm::mat4& viewProj) {
  // The moon first, then the lamps whose light reaches nearest the eye, and only those that can
  // light something in view.
  std::vector<std::pair<float, const WorldLight*>> order;
  for (const WorldLight& l : view.lights) {
    if (l.directional) {
      // Far below any lamp's key in practice, so directional lights come first and survive the
      // cut.
      order.emplace_back(-1e9f, &l);
      continue;
    }
    // A lamp without range or brightness adds nothing and would waste a place.
    if (l.range <= 0 || glm::dot(l.color, Vec3(1)) <= 0) continue;
    if (!BoxInView(viewProj, l.position - Vec3(l.range), l.position + Vec3(l.range))) continue;
    // The distance to the edge of the lamp's light, negative when the eye is inside it. A lamp 10
    // away with range 8 has key 2 and goes before one 5 away with range 1, whose key is 4.
    order.emplace_back(glm::length(l.position - view.eye) - l.range, &l);
  }
  // Stable, so lights with equal keys keep the view's order and the cut does not swap them between
  // frames.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (order.size() > kMostLights) order.resize(kMostLights);
  lights_.clear();
  for (const auto& [key, l] : order) {
    FrameLight f{l->position, l->color, l->direction, l->range, l->directional};
    // Finds the lamp's bit in the block masks. A lamp that has moved or changed range since the
    // bake finds no match and is tested by distance, so it needs no rebake.
    for (std::size_t i = 0; i < bakeLamps_.size() && !f.directional; ++i)
      if (bakeLamps_[i].position == f.position && bakeLamps_[i].range == f.range) {
        f.baked = static_cast<int>(i);
        break;
      }
    lights_.push_back(f);
  }
  figures_.lights = static_cast<int>(lights_.size());
}

// Draws one frame into the open rows of the window. The order is fixed: update the bake, cull,
// depth pass, lights, opaque shapes, edges, see-through shapes, then the sweep of unused meshes.
void GlRenderer::Draw(const WorldView& view, int width, int height, ViewRows open) {
  ++frame_;
  figures_ = {};
  if (width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glClearColor(kNight.r, kNight.g, kNight.b, 1);
  // Cleared before the scissor is set, so the rows under the UI are cleared too. Without a camera
  // or open rows, this plain background is the whole frame.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  open.bottom = std::max(open.bottom, 0);
  open.top = std::min(open.top, height);
  if (!view.hasCamera || open.bottom >= open.top) return;
  // What the UI covers is not rasterised.
  const bool scissored = open.bottom > 0 || open.top < height;
  if (scissored) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, open.bottom, width, open.top - open.bottom);
  }
  // Turns the scissor off however Draw is left, including when a shader fails to build and throws.
  struct Unscissor {
    bool on;
    ~Unscissor() {
      if (on) glDisable(GL_SCISSOR_TEST);
    }
  } unscissor{scissored};

  // A new scene starts with everything baked; what moves or goes leaves the bake.
  if (view.scene != scene_) {
    scene_ = view.scene;
    baked_.clear();
    moving_.clear();
    for (const WorldShape& s : view.shapes)
      if (s.color.a >= 1 && !s.emissive) baked_[{s.object, s.part}] = {s.model, s.color, false};
    rebake_ = true;
  } else {
    // Marks the shapes found in the view; those left unmarked are gone from the scene and are
    // dropped below.
    for (auto& [key, b] : baked_) b.seen = false;
    for (const WorldShape& s : view.shapes) {
      auto it = baked_.find({s.object, s.part});
      if (it == baked_.end()) continue;
      if (it->second.model != s.model || !(it->second.color == s.color)) {
        // A shape that moves or changes colour stays out of the bake until the scene changes.
        // Something that moves all the time thus costs one rebake, not one a frame.
        moving_.insert(it->first);
        baked_.erase(it);
        rebake_ = true;
      } else {
        it->second.seen = true;
      }
    }
    for (auto it = baked_.begin(); it != baked_.end();) {
      if (!it->second.seen) {
        moving_.insert(it->first);
        it = baked_.erase(it);
        rebake_ = true;
      } else {
        ++it;
      }
    }
  }
  // One rebake covers whatever left in this frame, and it has to come before the blocks are culled
  // and drawn.
  if (rebake_) {
    Bake(view);
    rebake_ = false;
  }

  glEnable(GL_DEPTH_TEST);
  // Equal depths must pass, since the lit pass draws the same faces at the depths the depth pass
  // laid down.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // scene meshes come wound either way
  const glm::mat4 viewProj = view.projection * view.view;
  const glm::mat4 identity(1);
  figures_.blocks = static_cast<int>(blocks_.size());
  // Nearest first: what a near wall hides is never shaded.
  std::vector<std::pair<float, const Block*>> nearFirst;
  for (const Block& b : blocks_)
    if (BoxInView(viewProj, b.lo, b.hi))
      nearFirst.emplace_back(glm::length(glm::clamp(view.eye, b.lo, b.hi) - view.eye), &b);
  std::sort(nearFirst.begin(), nearFirst.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Block*> visible;
  for (const auto& [d, b] : nearFirst) visible.push_back(b);
  figures_.blocksDrawn = static_cast<int>(visible.size());
  figures_.batchedShapes = static_cast<int>(baked_.size());

  // Each with where it reaches: what culls it also picks the lamps that light it.
  struct Shown {
    const WorldShape* s;
    Reach reach;
  };
  std::vector<Shown> moving, seeThrough;
  for (const WorldShape& s : view.shapes) {
    // Already part of a block; drawing it here would show it twice.
    if (baked_.count({s.object, s.part})) continue;
    const Reach r = ReachOf(s);
    if (s.kind != ShapeKind::kMesh && !BoxInView(viewProj, r.lo, r.hi)) {  // meshes are not culled
      ++figures_.culledShapes;
      continue;
    }
    (s.color.a < 1 ? seeThrough : moving).push_back({&s, r});
  }
  figures_.movingShapes = static_cast<int>(moving.size() + seeThrough.size());

  // Opaque faces pushed back a little so the edges drawn over them win the depth test; the depth
  // pass pushes them back the same.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1, 1);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // See-through shapes are left out, because their depth would hide what stands behind them.
  for (const Shown& m : moving) DrawDepth(UnitMesh(*m.s), m.s->model);
  for (const Block* b : visible) DrawDepth(b->faces, identity);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  viewProj_ = &viewProj;
  eye_ = view.eye;
  // The depth pass bound its program without going through Use, so the remembered one is no longer
  // right; 0 makes the next Use bind again.
  current_ = 0;
  ChooseLights(view, viewProj);
  glVertexAttrib4f(1, 1, 1, 1, 1);  // the unit meshes carry no colours: the tint is theirs

  for (const auto& [s, reach] : moving) {
    if (s->emissive)
      DrawPlain(UnitMesh(*s), s->model, s->color);
    else
      DrawMesh(UnitMesh(*s), s->model, s->color, reach);
  }
  // A white tint leaves the baked colours as they are, and the block's mask picks its lamps.
  for (const Block* b : visible) DrawMesh(b->faces, identity, {1, 1, 1, 1}, {b->lo, b->hi, &b->lamps});
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Drawing blocks with a colour array can leave the constant value undefined, and the edges of
  // moving shapes below rely on white.
  glVertexAttrib4f(1, 1, 1, 1, 1);
  for (const Block* b : visible) DrawPlain(b->edges, identity, {1, 1, 1, 1});
  for (const Shown& m : moving)
    if (m.s->outlined)
      DrawPlain(boxEdges_, m.s->model, {m.s->color.r * 0.35f, m.s->color.g * 0.35f, m.s->color.b * 0.35f, 1});
  // See-through shapes last, without writing depth.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The depth test stays on, so walls in front still hide these shapes, but they do not block one
  // another.
  glDepthMask(GL_FALSE);
  for (const auto& [s, reach] : seeThrough) DrawMesh(UnitMesh(*s), s->model, s->color, reach);
  // The depth mask also governs glClear, so leaving it off would keep the next frame from clearing
  // its depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  current_ = 0;
  // It pointed at a local of this call.
  viewProj_ = nullptr;
  glDisable(GL_DEPTH_TEST);

  // Meshes no scene has shown for a while go.
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A mesh last asked for in frame 100 is freed in frame 701. One that comes back later is
    // uploaded again by MeshFor.
    if (frame_ - it->second.lastUsed > 600) {
      Free(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cw
