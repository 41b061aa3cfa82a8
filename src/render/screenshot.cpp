/*
 * Copies the GL back buffer into an opaque RGBA picture and writes such pictures as PNG files.
 */
#include "render/screenshot.h"

#include "render/gl.h"

#include <cstring>
#include <stdexcept>

#include <stb_image_write.h>

namespace cw {

Pixels ReadFramebuffer(int width, int height) {
  Pixels p;
  // No area gives an empty Pixels, which WritePng refuses with an exception.
  if (width <= 0 || height <= 0) return p;
  p.width = width;
  p.height = height;
  // The width is widened before multiplying, so a large size cannot overflow int.
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // OpenGL's rows start at the bottom; pictures start at the top.
  p.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // The rows are flipped: with a height of 3, row 0 takes row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&p.rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

void WritePng(const std::filesystem::path& file, const Pixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) throw std::runtime_error("no picture to write to " + file.string());
  // The last argument is the stride, width * 4 because rows have no padding.
  if (!stbi_write_png(file.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4))
    throw std::runtime_error("cannot write the screenshot " + file.string());
}

}  // namespace cw
