#pragma once
// Files written so that their target is either replaced whole or left as it was: the bytes go to
// a temporary file in the target's folder, which is flushed to the disk and renamed over the
// target only once all of it was written. A failure at any step leaves the old file untouched and
// no temporary file behind.
//
// StagedFile is the step-by-step form for writers that replace several files together (write
// all, then replace all); WriteFileAtomically is the one-file form.
//
// A StagedFile holds the target's FileLock from its creation to its end, so that two writes of one
// target, in this process or another, follow each other. The temporary file is hidden beside its
// target under a name only a save makes (platform/SideFiles.h). A process killed while writing
// leaves it behind; the next write of the target that succeeds removes every such leftover: it
// holds the lock, so no writer of those files is still at work. A file the save cannot prove its
// own by its name is never removed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileLock.h"
#include "platform/SideFiles.h"

namespace platform {

class StagedFile {
 public:
  // What the target is: a file of the person's, whose symbolic link is followed so that the file
  // it points to is replaced, or a side file of the program's (an auto-save copy), which is never
  // written through a link: a target that stands as anything but a plain file is refused.
  enum class TTarget { PersonsFile, SideFile };
  // Waits for the target's lock, then creates the temporary file beside the target. Failed()
  // tells whether that worked.
  explicit StagedFile(const std::string& targetPath, TTarget kind = TTarget::PersonsFile);
  // Removes the temporary file unless it replaced the target, and the old target's link made by
  // KeepOldTarget while the target was not replaced; then lets go of the lock.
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
  // Replace, then RemoveLeftovers.
  bool Commit();
  // Under the lock, before Replace: whether the target still stands as the stamp says (none: no
  // file); when it does not, the staged file fails, naming the target as changed by another
  // program.
  bool TargetStandsAs(const std::optional<FileStamp>& expected);
  // The stamp of the finished file, which the target has once replaced.
  const std::optional<FileStamp>& WrittenStamp() const { return written_; }

  // Renames the finished temporary file over the target; false (the target untouched) when the
  // target cannot be replaced, for example because it is a folder.
  bool Replace();
  // Removes the temporary files that earlier writes of the target left behind, the old target's
  // link among them. A leftover that cannot be removed costs only its space: the next successful
  // write tries again.
  void RemoveLeftovers();

  // Before Replace, for a writer that must be able to undo it: links the target as it stands
  // under a hidden temporary name beside it (nothing when there is no target yet). The link is a
  // leftover like any other, so that a process killed after Replace leaves the old file where a
  // reader looking for the temporary files of the target finds it.
  bool KeepOldTarget();
  // After Replace: puts the old target back (nothing was kept when there was none: the new target
  // is then removed).
  bool PutOldTargetBack();

 private:
  bool Fail(const std::string& what);
  void CloseFile();
  std::string targetPath_;
  std::string tempPath_;
  std::string oldTargetPath_;
  std::optional<FileLock> lock_;
  int fd_ = -1;
  bool failed_ = false;
  bool finished_ = false;
  bool committed_ = false;
  std::optional<FileStamp> written_;
  std::string error_;
};

// The temporary files that writes of the target cut off before their rename left beside it (the
// target's symbolic link followed), in no particular order: plain files only, never a link that
// bears such a name.
std::vector<std::string> LeftoverTemporaryFiles(const std::string& targetPath);

// Whether a killed write of the target may have left anything beside it: a temporary file or a
// lock file stands.
bool LeftoversStand(const std::string& targetPath);

// Removes what killed writes of the target left beside it, as far as it is provably theirs and no
// write of the target is at work (nothing is waited for): the temporary files and the lock file.
// Not for a target whose temporary files a reader may still need (a calculated field's pair).
void RemoveLeftoversOf(const std::string& targetPath);

// What a one-file write checks beyond writing, and what it tells.
struct WriteGuard {
  // When set, the target must stand as this says (none: no file) when it is replaced: a target
  // that changed since (another program saved it) is left as it is, the write fails and changed
  // is set.
  std::optional<std::optional<FileStamp>> expectedTarget;
  bool changed = false;
  // The stamp of the file written, once the write succeeded.
  std::optional<FileStamp> written;
  // A side file of the program's is never written through a link (StagedFile::TTarget).
  StagedFile::TTarget target = StagedFile::TTarget::PersonsFile;
};

// Writes the bytes to the file through a StagedFile; error, when given, says what went wrong.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         WriteGuard* guard = nullptr);

}  // namespace platform
