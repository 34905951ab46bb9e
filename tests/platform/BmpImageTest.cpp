/*
 * Builds bitmap headers byte by byte, writes each to a file and checks the width and height read
 * back, or the refusal. The files hold no pixels, so the size must come from the headers alone.
 */
#include "platform/BmpImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

// Appends the low bytes of value, lowest first. A negative size arrives as its two's complement,
// so -300 in four bytes reads back as -300.
void Put(std::string& b, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) b += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A bitmap's file header and an information header of that size with the width and height.
std::string BmpHead(std::int32_t width, std::int32_t height, std::uint32_t infoSize = 40) {
  // The file header takes 14 bytes: the two letters and three four-byte fields. The stated file
  // size of 1000 does not match the real length, and the reader has to accept that.
  std::string b = "BM";
  Put(b, 1000, 4);
  Put(b, 0, 4);
  Put(b, 14 + infoSize, 4);
  Put(b, infoSize, 4);
  // The 12-byte core header keeps width and height in two bytes each, the others in four.
  if (infoSize == 12) {
    Put(b, static_cast<std::uint32_t>(width), 2);
    Put(b, static_cast<std::uint32_t>(height), 2);
    Put(b, 1, 2);
    Put(b, 24, 2);
  } else {
    Put(b, static_cast<std::uint32_t>(width), 4);
    Put(b, static_cast<std::uint32_t>(height), 4);
    Put(b, 1, 2);
    Put(b, 24, 2);
    // Sixteen bytes of the information header are written by now, so 40 leaves 24 zero bytes. Any
    // infoSize below 16 other than 12 would wrap round in this subtraction.
    b += std::string(infoSize - 16, '\0');
  }
  return b;
}

TEST(BmpImage, ReadsTheSizeFromTheHeadersAndRefusesWhatIsNoBitmap) {
  testsupport::TempDir dir;
  struct Case {
    const char* label;
    std::string bytes;
    bool ok;
    int width;
    int height;
  };
  std::string cut = BmpHead(640, 480);
  // Twenty bytes end two bytes into the width: 14 of file header, 4 of header size and 2 more.
  cut.resize(20);
  const std::vector<Case> cases = {
      {"info header", BmpHead(400, 300), true, 400, 300},
      {"top down", BmpHead(400, -300), true, 400, 300},
      {"version 5 header", BmpHead(17, 9, 124), true, 17, 9},
      {"core header", BmpHead(64, 32, 12), true, 64, 32},
      {"zero height", BmpHead(10, 0), false, 0, 0},
      {"negative width", BmpHead(-10, 5), false, 0, 0},
      {"unknown header", BmpHead(10, 5, 20), false, 0, 0},
      {"cut inside the header", cut, false, 0, 0},
      {"jpeg", std::string("\xFF\xD8\xFF\xE0", 4), false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  // The label doubles as the file name, so labels must differ and be valid in a path. The size is
  // compared only after a success.
  for (const Case& c : cases) {
    const std::filesystem::path path = dir / (std::string(c.label) + ".bmp");
    std::ofstream(path, std::ios::binary) << c.bytes;
    platform::BmpSize size;
    EXPECT_EQ(platform::ReadBmpSize(path.string(), size), c.ok) << c.label;
    if (c.ok) {
      EXPECT_EQ(size.Width, c.width) << c.label;
      EXPECT_EQ(size.Height, c.height) << c.label;
    }
  }
  platform::BmpSize size;
  EXPECT_FALSE(platform::ReadBmpSize((dir / "нет.bmp").string(), size));
}

}  // namespace
