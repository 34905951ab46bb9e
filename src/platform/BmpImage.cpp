/*
 * Reads just enough of a bitmap's first bytes to learn its pixel size, and writes the caller's
 * size only on success. The zero-filled buffer may be filled short, so each kind of header has its
 * byte count checked before its fields are used.
 */
#include "platform/BmpImage.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// The file header, the information header's size and the four size bytes of either kind.
constexpr std::size_t kHeadersRead = kFileHeaderSize + 4 + 8;

// Assembles a little-endian number from the last byte down: the hex bytes 40 01 give 1, then 256 +
// 64 = 320.
std::uint32_t Unsigned(const unsigned char* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace

bool ReadBmpSize(const std::string& path, BmpSize& size) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::array<unsigned char, kHeadersRead> head{};
  file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  const auto got = static_cast<std::size_t>(file.gcount());
  if (got < kFileHeaderSize + 4 || head[0] != 'B' || head[1] != 'M') return false;
  const std::uint32_t infoSize = Unsigned(&head[kFileHeaderSize], 4);
  const unsigned char* sizes = &head[kFileHeaderSize + 4];
  int width = 0;
  int height = 0;
  if (infoSize == kCoreHeaderSize) {
    // A core header's sizes end at byte 22, so a file shorter than the full 26 bytes asked for can
    // still pass.
    if (got < kFileHeaderSize + 8) return false;
    width = static_cast<std::int16_t>(Unsigned(sizes, 2));
    height = static_cast<std::int16_t>(Unsigned(sizes + 2, 2));
  } else if (infoSize >= kInfoHeaderSize) {
    if (got < kHeadersRead) return false;
    width = static_cast<std::int32_t>(Unsigned(sizes, 4));
    height = std::abs(static_cast<std::int32_t>(Unsigned(sizes + 4, 4)));
  } else {
    return false;
  }
  if (width <= 0 || height <= 0) return false;
  size = {width, height};
  return true;
}

}  // namespace platform
