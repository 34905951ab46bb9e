#include "platform/AviWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The binary mode and the stream buffer iterators keep every byte as it is, with no whitespace
// skipped, so vector indices are file offsets.
std::vector<std::uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes with the lowest first. There is no bounds check, so at + 4 must not pass the
// end of b. Each byte is widened to unsigned before its shift, since a plain byte would become a
// signed int and a high top byte would reach the sign bit.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Like U32At, this trusts the caller that four bytes are there.
std::string FourccAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// The position of the first chunk or list with that FOURCC at or after from.
std::size_t Find(const std::vector<std::uint8_t>& b, const std::string& fourcc, std::size_t from = 0) {
  for (std::size_t i = from; i + 4 <= b.size(); ++i)
    if (FourccAt(b, i) == fourcc) return i;
  return std::string::npos;
}

// A JPEG stand-in of n bytes: the start-of-image marker, filler, the end marker.
std::vector<std::uint8_t> Jpeg(std::size_t n) {
  // n must be at least 4, or the two markers overlap or fall outside the vector.
  std::vector<std::uint8_t> data(n, 0x55);
  data[0] = 0xFF;
  data[1] = 0xD8;
  data[n - 2] = 0xFF;
  data[n - 1] = 0xD9;
  return data;
}

class AviWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture do not share a cap.avi.
    dir = fs::temp_directory_path() / ("hg_avi_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    path = dir / "cap.avi";
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  fs::path path;
};

TEST_F(AviWriterTest, FiveFramesGiveConsistentSizesCountsAndIndex) {
  platform::TAviWriter avi;
  avi.Create(path.string(), 320, 200);
  // Odd and even sizes: odd frames are padded to an even chunk.
  const std::size_t sizes[] = {101, 200, 57, 64, 333};
  for (std::size_t n : sizes) ASSERT_TRUE(avi.AddFrame(Jpeg(n)));
  avi.Close();
  const std::vector<std::uint8_t> b = ReadAll(path);

  ASSERT_EQ(FourccAt(b, 0), "RIFF");
  // The RIFF size leaves out the code and the size field themselves, which are 8 bytes.
  EXPECT_EQ(U32At(b, 4), b.size() - 8);
  EXPECT_EQ(FourccAt(b, 8), "AVI ");
  const std::size_t avih = Find(b, "avih");
  ASSERT_NE(avih, std::string::npos);
  // An offset of 8 after a chunk's code skips the code and the size field to reach its data. The
  // first header field is microseconds per frame: 1000000 / 25 = 40000.
  EXPECT_EQ(U32At(b, avih + 8), 40000u) << "25 frames per second";
  EXPECT_EQ(U32At(b, avih + 8 + 16), 5u) << "total frames";
  EXPECT_EQ(U32At(b, avih + 8 + 32), 320u);
  EXPECT_EQ(U32At(b, avih + 8 + 36), 200u);
  const std::size_t strh = Find(b, "strh");
  EXPECT_EQ(FourccAt(b, strh + 8), "vids");
  EXPECT_EQ(FourccAt(b, strh + 12), "MJPG");
  EXPECT_EQ(U32At(b, strh + 8 + 24), 25u) << "rate";
  EXPECT_EQ(U32At(b, strh + 8 + 32), 5u) << "stream length";
  const std::size_t strf = Find(b, "strf");
  EXPECT_EQ(U32At(b, strf + 8), 40u) << "BITMAPINFOHEADER";
  EXPECT_EQ(FourccAt(b, strf + 8 + 16), "MJPG");

  const std::size_t movi = Find(b, "movi");
  ASSERT_EQ(FourccAt(b, movi - 8), "LIST");
  // The search starts at movi because the index follows the frames.
  const std::size_t idx1 = Find(b, "idx1", movi);
  ASSERT_NE(idx1, std::string::npos);
  // A list's size field stands just before its type code and counts from that code on, so it
  // equals the distance from movi to idx1.
  EXPECT_EQ(U32At(b, movi - 4), idx1 - movi) << "the movi list ends where the index begins";
  // Each index entry takes 16 bytes: code, flags, offset and size.
  ASSERT_EQ(U32At(b, idx1 + 4), 5u * 16);
  EXPECT_EQ(idx1 + 8 + 5 * 16, b.size());
  for (int i = 0; i < 5; ++i) {
    const std::size_t entry = idx1 + 8 + 16 * static_cast<std::size_t>(i);
    EXPECT_EQ(FourccAt(b, entry), "00dc");
    // Index offsets count from the movi code, not from the start of the file.
    const std::size_t chunk = movi + U32At(b, entry + 8);
    // Guards the reads below, which go as far as chunk + 9.
    ASSERT_LT(chunk + 10, b.size());
    EXPECT_EQ(FourccAt(b, chunk), "00dc") << "frame " << i;
    // The chunk states the unpadded size: the 101-byte frame takes 102 bytes in the file but is
    // recorded as 101, here and in the index.
    EXPECT_EQ(U32At(b, chunk + 4), sizes[i]);
    EXPECT_EQ(U32At(b, entry + 12), sizes[i]);
    EXPECT_EQ(b[chunk + 8], 0xFF);
    EXPECT_EQ(b[chunk + 9], 0xD8);
  }
}

TEST_F(AviWriterTest, AbortLeavesNoFile) {
  platform::TAviWriter avi;
  avi.Create(path.string(), 64, 48);
  ASSERT_TRUE(avi.AddFrame(Jpeg(40)));
  avi.Abort();
  EXPECT_FALSE(avi.Recording());
  EXPECT_FALSE(fs::exists(path));
}

// Once Close has finished the file, Abort has no recording left to discard and must not delete the
// result.
TEST_F(AviWriterTest, AbortAfterCloseKeepsTheFinishedFile) {
  platform::TAviWriter avi;
  avi.Create(path.string(), 64, 48);
  ASSERT_TRUE(avi.AddFrame(Jpeg(40)));
  avi.Close();
  avi.Abort();
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(AviWriterTest, TheFrameThatWouldPassTheLimitIsRefusedAndTheFileStaysValid) {
  platform::TAviWriter avi;
  avi.SetMaxFileSize(1000);
  avi.Create(path.string(), 64, 48);
  int added = 0;
  while (avi.AddFrame(Jpeg(100))) ++added;
  // 224 bytes of header, 108 per frame and 16 per index entry, 8 for the index header.
  EXPECT_EQ(added, 6);
  // With six frames the file takes 224 + 8 + 6 * (108 + 16) = 976 bytes; a seventh would make it
  // 1100, over the limit of 1000. The refusal is a false return, not an exception, and leaves the
  // count at 6 and the recording able to close.
  EXPECT_EQ(avi.FrameCount(), 6);
  avi.Close();
  const std::vector<std::uint8_t> b = ReadAll(path);
  EXPECT_LE(b.size(), 1000u);
  EXPECT_EQ(U32At(b, 4), b.size() - 8);
  EXPECT_EQ(U32At(b, Find(b, "avih") + 8 + 16), 6u);
}

TEST_F(AviWriterTest, RefusesDataThatIsNoJpegAndFramesWithoutARecording) {
  platform::TAviWriter avi;
  // The data would pass as a JPEG, so the error comes from the lack of an open recording.
  EXPECT_THROW(avi.AddFrame(Jpeg(20)), std::runtime_error);
  avi.Create(path.string(), 64, 48);
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0, 0};
  EXPECT_THROW(avi.AddFrame(png), std::invalid_argument);
  EXPECT_EQ(avi.FrameCount(), 0);
  // The refused picture did not end the recording, so a second Create is still an error.
  EXPECT_THROW(avi.Create(path.string(), 64, 48), std::invalid_argument) << "a recording is open";
}

TEST_F(AviWriterTest, AFileThatCannotBeCreatedIsAnError) {
  platform::TAviWriter avi;
  EXPECT_THROW(avi.Create((dir / "missing" / "cap.avi").string(), 64, 48), std::runtime_error);
  EXPECT_FALSE(avi.Recording());
  // The failed Create left no recording open, so this refusal is due to the zero width.
  EXPECT_THROW(avi.Create(path.string(), 0, 48), std::invalid_argument);
}

}  // namespace
