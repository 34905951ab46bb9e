/*
 * Checks that the pixel size of a JPEG is read from its header bytes, and that other input is
 * refused with false. JpegHead makes a short stream without image data; the test writes it, and
 * several malformed texts, to files that ReadJpegSize then opens.
 */
#include "platform/JpegImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

// A JPEG stream's markers up to its frame header: SOI, an APP0 segment, then SOF with the size.
std::string JpegHead(int width, int height, unsigned char sof = 0xC0) {
  // The segment length 0x0010 is 16: its own two bytes and the 14 that follow.
  std::string b = {'\xFF', '\xD8', '\xFF', '\xE0', '\x00', '\x10'};
  // The count is given because the literal holds zero bytes, which would otherwise end the string
  // early.
  b += std::string("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14);
  // Length 0x11 is 17: two length bytes, one precision byte, four of size and ten of filler.
  b += {'\xFF', static_cast<char>(sof), '\x00', '\x11', '\x08'};
  // Height comes before width, high byte first: 480 is 01 E0 and 640 is 02 80.
  b += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF)};
  b += {static_cast<char>(width >> 8), static_cast<char>(width & 0xFF)};
  b += std::string(10, '\x01');
  b += {'\xFF', '\xD9'};
  return b;
}

TEST(JpegImage, ReadsTheSizeFromTheFrameHeaderAndRefusesWhatIsNoJpeg) {
  testsupport::TempDir dir;
  struct Case {
    const char* label;
    std::string bytes;
    bool ok;
    int width;
    int height;
  };
  std::string cut = JpegHead(640, 480);
  // The first 20 bytes are SOI and APP0, so 24 keeps the frame's marker and length but none of its
  // size.
  cut.resize(24);
  const std::vector<Case> cases = {
      {"baseline", JpegHead(640, 480), true, 640, 480},
      {"progressive", JpegHead(1200, 30, 0xC2), true, 1200, 30},
      {"png", "\x89PNG\r\n\x1a\n0000", false, 0, 0},
      {"empty", "", false, 0, 0},
      {"cut before the frame", cut, false, 0, 0},
      {"zero height", JpegHead(10, 0), false, 0, 0},
      {"scan before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8), false, 0, 0},
      {"text", "JPEG", false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::filesystem::path path = dir / (std::string(c.label) + ".jpg");
    std::ofstream(path, std::ios::binary) << c.bytes;
    platform::JpegSize size;
    EXPECT_EQ(platform::ReadJpegSize(path.string(), size), c.ok) << c.label;
    if (c.ok) {
      EXPECT_EQ(size.Width, c.width) << c.label;
      EXPECT_EQ(size.Height, c.height) << c.label;
    }
  }
  platform::JpegSize size;
  EXPECT_FALSE(platform::ReadJpegSize((dir / "нет.jpg").string(), size));
}

}  // namespace
