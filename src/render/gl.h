#pragma once
// The one place that picks the OpenGL flavour: OpenGL 3.3 core on the desktop, WebGL2 (OpenGL ES
// 3.0) in the browser. Everything in src/render and src/window includes GL through this header and
// starts its shaders with kGlslHeader.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace cw {

#ifdef __EMSCRIPTEN__
// ES shaders have no default float precision in the fragment stage.
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kGlName = "WebGL2";
inline constexpr bool kGlEs = true;
inline constexpr int kGlMajor = 3, kGlMinor = 0;
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslHeader = "#version 330 core\n";
inline constexpr const char* kGlName = "OpenGL 3.3 core";
inline constexpr bool kGlEs = false;
inline constexpr int kGlMajor = 3, kGlMinor = 3;
#endif

}  // namespace cw
