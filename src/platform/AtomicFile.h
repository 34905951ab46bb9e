#pragma once
// Files written so that their target is either replaced whole or left as it was: the bytes go to
// a temporary file in the target's folder, which is flushed to the disk and renamed over the
// target only once all of it was written. A failure at any step leaves the old file untouched and
// no temporary file behind.
//
// StagedFile is the step-by-step form for writers that replace several files together (write
// all, then commit all); WriteFileAtomically is the one-file form.
//
// The temporary file is hidden beside its target as "." + the target's name + "." + six letters
// or digits. A process killed while writing leaves it behind; the next write of the target that
// succeeds removes every such leftover.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StagedFile {
 public:
  // Creates the temporary file beside the target (a symbolic link is followed, so that the file
  // it points to is replaced). Failed() tells whether that worked.
  explicit StagedFile(const std::string& targetPath);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  bool Failed() const { return failed_; }
  // What went wrong first, for logs and messages.
  const std::string& Error() const { return error_; }
  const std::string& TemporaryPath() const { return tempPath_; }

  // Appends the bytes to the temporary file.
  bool Write(std::string_view bytes);
  // Flushes the temporary file to the disk and closes it; the target keeps the old permissions.
  bool Finish();
  // Renames the finished temporary file over the target; false (the target untouched) when the
  // target cannot be replaced, for example because it is a folder. Then removes the temporary
  // files that earlier writes of the target left behind.
  bool Commit();

 private:
  bool Fail(const std::string& what);
  void CloseFile();
  std::string targetPath_;
  std::string tempPath_;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
  bool committed_ = false;
  std::string error_;
};

// The temporary files that writes of the target cut off before their rename left beside it (the
// target's symbolic link followed), in no particular order.
std::vector<std::string> LeftoverTemporaryFiles(const std::string& targetPath);

// Writes the bytes to the file through a StagedFile; error, when given, says what went wrong.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace platform
