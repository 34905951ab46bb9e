#pragma once
// An advisory lock on a file that is being saved, so that two saves of one file, in this process
// or in another, never run at the same time.
//
// The lock is taken on a hidden file beside the target (platform/SideFiles.h), not on
// the target itself: a save replaces the target by a rename, and a lock on the old file would not
// keep the next save off the new one. The holder removes the lock file before it lets go; a waiter
// that then holds a removed or replaced lock file starts over on the file that stands, so that two
// holders of one target never exist. A process that dies lets go of its lock (the system closes
// its files); its lock file stays and is used again by the next save.

#include <chrono>
#include <string>

namespace platform {

class FileLock {
 public:
  // How long a save waits for another save of the same file before it gives up.
  static constexpr std::chrono::seconds kLongestWait{120};

  // Waits for the lock of the target (a symbolic link is followed) up to longestWait; Held()
  // tells whether it was taken, Error() why not. The lock file is never a symbolic link followed
  // nor anything but a plain file: such a lock file is refused, naming it, and left as it is.
  explicit FileLock(const std::string& targetPath, std::chrono::milliseconds longestWait = kLongestWait);
  // Removes the lock file (when it is still the one taken, empty and of one name) and lets go.
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

  // The lock file of a target.
  static std::string LockPathOf(const std::string& targetPath);

 private:
  enum class Attempt { Held, Busy, Stale, Failed };
  Attempt TryOnce();
  std::string lockPath_;
  int fd_ = -1;
  std::string error_;
};

// The file a path finally names: symbolic links are followed as far as they lead.
std::string ResolvedTarget(const std::string& path);

// Removes the lock file that a save killed while it held it left beside the target: only when no
// save holds it now (nothing is waited for) and it is a plain empty file of that name.
void RemoveStaleLock(const std::string& targetPath);

}  // namespace platform
