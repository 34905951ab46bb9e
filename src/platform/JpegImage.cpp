/*
 * Reads the whole file into memory and walks its marker segments from the start, skipping each by
 * its length field until a frame header gives the size. Each read is preceded by a bounds check,
 * so a truncated file ends in false.
 */
#include "platform/JpegImage.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr unsigned char kMarkerStart = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;
// Markers without a length field: TEM and the restart markers.
constexpr unsigned char kTem = 0x01;
constexpr unsigned char kFirstRestart = 0xD0;
constexpr unsigned char kLastRestart = 0xD7;

// SOF0..SOF15, leaving out DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The casts keep bytes from 0x80 up from turning negative: 0x02 0x80 gives 640. The caller makes
// sure that both bytes exist.
int BigEndian16(const std::string& bytes, std::size_t at) {
  return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

}  // namespace

bool ReadJpegSize(const std::string& path, JpegSize& size) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != kMarkerStart ||
      static_cast<unsigned char>(bytes[1]) != kStartOfImage)
    return false;
  std::size_t at = 2;
  while (at < bytes.size()) {
    if (static_cast<unsigned char>(bytes[at]) != kMarkerStart) return false;
    // Fill bytes: any number of 0xFF before the marker code.
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == kMarkerStart) ++at;
    if (at >= bytes.size()) return false;
    const unsigned char marker = static_cast<unsigned char>(bytes[at++]);
    if (marker == kTem || (marker >= kFirstRestart && marker <= kLastRestart)) continue;
    // Compressed data follows a start of scan and has no segment lengths to walk by; the frame
    // header has to come before it.
    if (marker == kEndOfImage || marker == kStartOfScan || marker == kStartOfImage) return false;
    if (at + 2 > bytes.size()) return false;
    const int length = BigEndian16(bytes, at);
    // The length counts its own two bytes, so less than 2 is invalid and would let the walk stall
    // or misread.
    if (length < 2 || at + static_cast<std::size_t>(length) > bytes.size()) return false;
    if (IsFrameHeader(marker)) {
      // Length, sample precision, height, width.
      if (length < 7) return false;
      // Two bytes of length and one of precision come first, hence offsets 3 and 5; the seven
      // bytes checked above reach the end of the width.
      size.Height = BigEndian16(bytes, at + 3);
      size.Width = BigEndian16(bytes, at + 5);
      return size.Width > 0 && size.Height > 0;
    }
    // The position still stands on the length field: a first segment with its length at 4 and a
    // length of 16 puts the next marker at 20.
    at += static_cast<std::size_t>(length);
  }
  return false;
}

}  // namespace platform
