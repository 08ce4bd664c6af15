#pragma once
// A PNG read back whole as RGB with libpng, for the writers' tests; empty
// (0 by 0) when libpng cannot read it.
#include <png.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel
  std::array<std::uint8_t, 3> at(int x, int y) const {
    const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return {p[0], p[1], p[2]};
  }
};

inline DecodedPng decodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  DecodedPng d;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return d;
  d.width = int(image.width);
  d.height = int(image.height);
  return d;
}
