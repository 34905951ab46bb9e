#pragma once
// A Motion-JPEG AVI file written frame by frame: RIFF "AVI " with the main header (avih), one
// video stream ("vids", "MJPG", with a BITMAPINFOHEADER), the frames as "00dc" chunks in the
// "movi" list, and the index "idx1". Frames arrive already encoded as JPEG. Closing writes the
// index and patches the sizes and frame counts; aborting deletes the file.
//
// A file stays below the 1 GiB limit of a RIFF file: the frame that would pass it is refused,
// and the caller ends the recording.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

class TAviWriter {
 public:
  TAviWriter() = default;
  // A recording still open is closed (what was recorded is kept).
  ~TAviWriter();
  TAviWriter(const TAviWriter&) = delete;
  TAviWriter& operator=(const TAviWriter&) = delete;

  // Creates the file for frames of width x height pixels at that rate, at 72 dots per inch.
  // Throws std::runtime_error when the file cannot be written, std::invalid_argument for a size
  // or rate of 0 or less or while a recording is open.
  void Create(const std::string& path, int width, int height, int framesPerSecond = 25);
  // Appends one JPEG frame. False, with nothing written, when the file would pass its size
  // limit. Throws std::invalid_argument for data that is no JPEG (not starting with FF D8),
  // std::runtime_error when writing fails or no recording is open.
  bool AddFrame(const std::vector<std::uint8_t>& jpeg);
  // Writes the index and the final sizes and closes the file. Throws std::runtime_error when
  // writing fails (the file is then closed as it is).
  void Close();
  // Ends the recording and deletes its file (nothing without an open recording).
  void Abort();

  bool Recording() const { return file_.is_open(); }
  int FrameCount() const { return static_cast<int>(index_.size()); }
  const std::string& FileName() const { return path_; }
  // The size limit of a file in bytes (1 GiB; smaller in tests).
  void SetMaxFileSize(std::uint64_t bytes) { maxFileSize_ = bytes; }

 private:
  struct TIndexEntry {
    std::uint32_t offset;
    std::uint32_t length;
  };
  void WriteHeaders();
  void Patch(std::uint64_t position, std::uint32_t value);
  void Check(const char* what);

  std::ofstream file_;
  std::string path_;
  int width_ = 0;
  int height_ = 0;
  int rate_ = 25;
  std::uint64_t size_ = 0;
  std::uint32_t largestFrame_ = 0;
  std::vector<TIndexEntry> index_;
  std::uint64_t maxFileSize_ = 1ull << 30;
};

}  // namespace platform
