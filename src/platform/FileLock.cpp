#include "platform/FileLock.h"

#include "platform/SideFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The first pause between two tries, doubled up to the longest: a save of the same file by
// another process usually takes a few milliseconds.
constexpr std::chrono::milliseconds kFirstPause{1};
constexpr std::chrono::milliseconds kLongestPause{50};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string ResolvedTarget(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
  const fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path : resolved.string();
}

std::string FileLock::LockPathOf(const std::string& targetPath) {
  return LockFileOf(ResolvedTarget(targetPath));
}

FileLock::FileLock(const std::string& targetPath, std::chrono::milliseconds longestWait)
    : lockPath_(LockPathOf(targetPath)) {
  const auto deadline = std::chrono::steady_clock::now() + longestWait;
  std::chrono::milliseconds pause = kFirstPause;
  for (;;) {
    switch (TryOnce()) {
      case Attempt::Held:
      case Attempt::Failed:
        return;
      case Attempt::Stale:
        continue;
      case Attempt::Busy:
        if (std::chrono::steady_clock::now() >= deadline) {
          error_ = "файл \"" + ResolvedTarget(targetPath) + "\" сохраняет другая программа дольше " +
                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(longestWait).count()) + " с";
          return;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that a waiter never takes a file that is gone; a lock file that
  // cannot be removed is taken again by the next save and costs nothing. A lock file is empty: one
  // that holds anything, or that has another name too, is no lock of a save and stays.
  struct stat held {};
  struct stat standing {};
  if (::fstat(fd_, &held) == 0 && held.st_size == 0 && held.st_nlink == 1 &&
      ::lstat(lockPath_.c_str(), &standing) == 0 && SameFile(held, standing))
    ::unlink(lockPath_.c_str());
  ::close(fd_);
}

FileLock::Attempt FileLock::TryOnce() {
  std::string error;
  const int fd = OpenSideFile(lockPath_, error);
  if (fd < 0) {
    error_ = error;
    return Attempt::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK || reason == EINTR) return Attempt::Busy;
    error_ = "не удалось заблокировать файл \"" + lockPath_ + "\": " + std::strerror(reason);
    return Attempt::Failed;
  }
  // The holder before removed the file after this one opened it: the lock is on a file nobody
  // else will open again.
  struct stat held {};
  struct stat standing {};
  if (::fstat(fd, &held) != 0 || ::lstat(lockPath_.c_str(), &standing) != 0 || !SameFile(held, standing)) {
    ::close(fd);
    return Attempt::Stale;
  }
  fd_ = fd;
  return Attempt::Held;
}

void RemoveStaleLock(const std::string& targetPath) {
  struct stat standing {};
  if (::lstat(FileLock::LockPathOf(targetPath).c_str(), &standing) != 0 || !S_ISREG(standing.st_mode)) return;
  // Taken without waiting and let go at once: the lock's end removes its file.
  const FileLock lock(targetPath, std::chrono::milliseconds(0));
}

}  // namespace platform
