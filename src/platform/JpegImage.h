#pragma once
// The pixel size of a JPEG picture, read from its frame header without decoding the picture:
// what the plan import needs of a background photograph.

#include <string>

namespace platform {

struct JpegSize {
  int Width = 0;
  int Height = 0;
};

// Reads the size from the first frame header (SOF0 to SOF15 but the table markers) that follows
// the start-of-image marker. False when the file cannot be read, does not start as a JPEG stream,
// ends before a frame header or gives a size of 0.
bool ReadJpegSize(const std::string& path, JpegSize& size);

}  // namespace platform
