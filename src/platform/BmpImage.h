#pragma once
// The pixel size of a Windows bitmap picture, read from its headers without reading the pixels:
// what a scene raster needs of a ".bmp" file.

#include <string>

namespace platform {

struct BmpSize {
  int Width = 0;
  int Height = 0;
};

// Reads the size from the file header ("BM") and the information header that follows it: the
// old core header (16-bit sizes) or any of the later ones (32-bit sizes; a negative height marks
// rows stored top down and counts by its magnitude). False when the file cannot be read, does not
// start as a bitmap, ends inside its headers or gives a size of 0.
bool ReadBmpSize(const std::string& path, BmpSize& size);

}  // namespace platform
