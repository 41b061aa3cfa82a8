#pragma once
// The frame buffer as pixels, and pixels as a PNG file.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace cw {

struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads the current GL frame buffer (the back buffer, before the swap).
Pixels ReadFramebuffer(int width, int height);
// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const Pixels& pixels);

}  // namespace cw
