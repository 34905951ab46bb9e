/*
 * Writes a Motion JPEG video as an AVI file with one stream, frame by frame, without holding the
 * pictures in memory. Create lays down a fixed header with zeros where totals belong, AddFrame
 * appends one chunk per picture and remembers its place, and Close appends the index and goes back
 * to fill in the totals. The running size_ links these steps: it gives each frame's offset, the
 * size check and the final sizes. Abort drops the recording and deletes its file instead.
 */
#include "platform/AviWriter.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"

namespace platform {

namespace {

// Positions in the header this writer lays out (see WriteHeaders).
constexpr std::uint64_t kRiffSizeAt = 4;
constexpr std::uint64_t kMaxBytesPerSecAt = 36;
constexpr std::uint64_t kTotalFramesAt = 48;
constexpr std::uint64_t kMainBufferSizeAt = 60;
constexpr std::uint64_t kStreamLengthAt = 140;
constexpr std::uint64_t kStreamBufferSizeAt = 144;
constexpr std::uint64_t kMoviSizeAt = 216;
// The "movi" FOURCC: index offsets count from here.
constexpr std::uint64_t kMoviFourccAt = 220;
// The first frame's chunk starts here, right after the "movi" FOURCC at 220.
constexpr std::uint64_t kHeaderSize = 224;

constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAviifKeyFrame = 0x10;
// 72 dots per inch in dots per metre.
constexpr std::uint32_t kPelsPerMeter72Dpi = 2835;
constexpr std::uint32_t kIndexEntrySize = 16;
constexpr std::uint32_t kChunkHeaderSize = 8;

class TBytes {
 public:
  // Copies exactly four characters, so a shorter code needs its space, as in "AVI ".
  void Fourcc(const char* f) { bytes_.insert(bytes_.end(), f, f + 4); }
  // Low byte first, as RIFF requires, whatever the machine's own order: 0x10 becomes 10 00 00 00.
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  }
  void U16(std::uint16_t v) {
    bytes_.push_back(static_cast<char>(v & 0xFF));
    bytes_.push_back(static_cast<char>(v >> 8));
  }
  const std::vector<char>& Data() const { return bytes_; }
  std::size_t Size() const { return bytes_.size(); }

 private:
  std::vector<char> bytes_;
};

// RIFF chunks start at even offsets, so an odd length takes one more byte: 1001 gives 1002, while
// 1002 stays.
std::uint32_t Padded(std::size_t n) {
  return static_cast<std::uint32_t>(n + (n & 1));
}

}  // namespace

TAviWriter::~TAviWriter() {
  if (!Recording()) return;
  try {
    Close();
  } catch (...) {
    // A destructor passes no failure on: the file stays as far as it was written, and the person
    // is told that it is not whole.
    ShowMessage("Видеофайл " + path_ + " записан не полностью: " + CurrentErrorText());
  }
}

// A stream's error state persists, so one call after several writes catches a failure in any of
// them.
void TAviWriter::Check(const char* what) {
  if (!file_) throw std::runtime_error(std::string("AVI: ") + what + " failed: " + path_);
}

void TAviWriter::Create(const std::string& path, int width, int height, int framesPerSecond) {
  if (Recording()) throw std::invalid_argument("AVI: a recording is open");
  if (width <= 0 || height <= 0 || framesPerSecond <= 0) throw std::invalid_argument("AVI: bad frame size or rate");
  path_ = path;
  width_ = width;
  height_ = height;
  rate_ = framesPerSecond;
  // The index and the largest frame belong to one recording and start afresh when the writer is
  // used again.
  index_.clear();
  largestFrame_ = 0;
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_.is_open()) throw std::runtime_error("AVI: cannot create " + path);
  WriteHeaders();
  Check("writing the header");
  size_ = kHeaderSize;
}

void TAviWriter::WriteHeaders() {
  const std::uint32_t w = static_cast<std::uint32_t>(width_);
  const std::uint32_t h = static_cast<std::uint32_t>(height_);
  TBytes b;
  b.Fourcc("RIFF");
  b.U32(0);  // patched at closing
  b.Fourcc("AVI ");
  b.Fourcc("LIST");
  // Counts from "hdrl" at 20 to the end of the stream format at 212.
  b.U32(192);
  b.Fourcc("hdrl");
  b.Fourcc("avih");
  b.U32(56);
  // Microseconds per frame, rounded down: 30 frames per second give 33333. The stream header below
  // holds the exact rate.
  b.U32(static_cast<std::uint32_t>(1000000 / rate_));
  b.U32(0);  // maximum bytes per second, patched
  b.U32(0);
  b.U32(kAvifHasIndex);
  b.U32(0);  // total frames, patched
  b.U32(0);
  b.U32(1);  // one stream
  b.U32(0);  // suggested buffer size, patched
  b.U32(w);
  b.U32(h);
  for (int i = 0; i < 4; ++i) b.U32(0);
  b.Fourcc("LIST");
  // Counts from "strl" at 96 to the same end at 212.
  b.U32(116);
  b.Fourcc("strl");
  b.Fourcc("strh");
  b.U32(56);
  b.Fourcc("vids");
  b.Fourcc("MJPG");
  b.U32(0);
  b.U16(0);
  b.U16(0);
  b.U32(0);
  b.U32(1);  // scale: rate / scale frames per second
  b.U32(static_cast<std::uint32_t>(rate_));
  b.U32(0);
  b.U32(0);  // length in frames, patched
  b.U32(0);  // suggested buffer size, patched
  b.U32(0xFFFFFFFFu);
  b.U32(0);
  b.U16(0);
  b.U16(0);
  b.U16(static_cast<std::uint16_t>(w));
  b.U16(static_cast<std::uint16_t>(h));
  b.Fourcc("strf");
  b.U32(40);
  b.U32(40);  // BITMAPINFOHEADER
  b.U32(w);
  b.U32(h);
  b.U16(1);
  b.U16(24);
  b.Fourcc("MJPG");
  b.U32(w * h * 3);
  b.U32(kPelsPerMeter72Dpi);
  b.U32(kPelsPerMeter72Dpi);
  b.U32(0);
  b.U32(0);
  b.Fourcc("LIST");
  b.U32(0);  // movi size, patched
  b.Fourcc("movi");
  // The patch positions are constants, so a field added or dropped above would send the totals to
  // wrong places; this catches a changed length.
  if (b.Size() != kHeaderSize) throw std::logic_error("AVI: header layout");
  file_.write(b.Data().data(), static_cast<std::streamsize>(b.Size()));
}

// Returns false, with nothing written, when the frame would take the finished file over the limit;
// the recording can then still be closed with the frames it has.
bool TAviWriter::AddFrame(const std::vector<std::uint8_t>& jpeg) {
  if (!Recording()) throw std::runtime_error("AVI: no recording is open");
  // FF D8 is the marker every JPEG starts with; the rest of the picture is not examined.
  if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::invalid_argument("AVI: the frame is no JPEG");
  const std::uint32_t chunk = kChunkHeaderSize + Padded(jpeg.size());
  // The file after this frame and the index with its entry.
  const std::uint64_t after =
      size_ + chunk + kChunkHeaderSize + static_cast<std::uint64_t>(index_.size() + 1) * kIndexEntrySize;
  // A first frame of 1001 bytes makes a chunk of 1010, so the file would end at 224 + 1010 + 8 +
  // 16 = 1258.
  if (after > maxFileSize_) return false;
  TBytes head;
  head.Fourcc("00dc");
  // The true length, without the padding byte written after an odd frame.
  head.U32(static_cast<std::uint32_t>(jpeg.size()));
  file_.write(head.Data().data(), static_cast<std::streamsize>(head.Size()));
  file_.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  if (jpeg.size() & 1) file_.put('\0');
  Check("writing a frame");
  // Must come before size_ grows, since the offset is that of this chunk's header: 224 - 220 = 4
  // for the first frame.
  index_.push_back({static_cast<std::uint32_t>(size_ - kMoviFourccAt), static_cast<std::uint32_t>(jpeg.size())});
  size_ += chunk;
  largestFrame_ = std::max(largestFrame_, static_cast<std::uint32_t>(jpeg.size()));
  return true;
}

// Leaves the write position inside the header, so nothing can be appended after a patch without
// seeking back.
void TAviWriter::Patch(std::uint64_t position, std::uint32_t value) {
  TBytes b;
  b.U32(value);
  file_.seekp(static_cast<std::streamoff>(position));
  file_.write(b.Data().data(), 4);
}

void TAviWriter::Close() {
  if (!Recording()) return;
  // Taken before the index is added, because the index lies outside the "movi" list.
  const std::uint64_t moviEnd = size_;
  TBytes idx;
  idx.Fourcc("idx1");
  idx.U32(static_cast<std::uint32_t>(index_.size() * kIndexEntrySize));
  for (const TIndexEntry& entry : index_) {
    idx.Fourcc("00dc");
    idx.U32(kAviifKeyFrame);
    idx.U32(entry.offset);
    idx.U32(entry.length);
  }
  // Goes out before the first patch, while the write position is still at the end of the frames.
  file_.write(idx.Data().data(), static_cast<std::streamsize>(idx.Size()));
  size_ += idx.Size();
  const std::uint32_t frames = static_cast<std::uint32_t>(index_.size());
  const std::uint32_t buffer = largestFrame_ + kChunkHeaderSize;
  // A RIFF size leaves out its own eight bytes, the FOURCC and the size field.
  Patch(kRiffSizeAt, static_cast<std::uint32_t>(size_ - 8));
  // An upper estimate, as if each frame were the largest: 50000 bytes at 25 frames per second give
  // 1250000.
  Patch(kMaxBytesPerSecAt, largestFrame_ * static_cast<std::uint32_t>(rate_));
  Patch(kTotalFramesAt, frames);
  Patch(kMainBufferSizeAt, buffer);
  Patch(kStreamLengthAt, frames);
  Patch(kStreamBufferSizeAt, buffer);
  // The list size includes its FOURCC: one chunk of 1010 bytes gives 1234 - 220 = 1014.
  Patch(kMoviSizeAt, static_cast<std::uint32_t>(moviEnd - kMoviFourccAt));
  // Closing flushes buffered bytes and can fail itself, so the state is read before and after, and
  // the file is closed before anything is thrown.
  const bool ok = static_cast<bool>(file_);
  file_.close();
  if (!ok || file_.fail()) throw std::runtime_error("AVI: closing failed: " + path_);
}

void TAviWriter::Abort() {
  if (!file_.is_open()) return;
  file_.close();
  // Drops error flags left by a failed write, which closing does not reset.
  file_.clear();
  {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing; the file then simply stays.
    std::filesystem::remove(path_, ignored);
  }
  index_.clear();
}

}  // namespace platform
