#include "platform/OpenMark.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/SideFiles.h"

namespace platform {

namespace {

// How often a mark removed under the hand is taken anew.
constexpr int kAttempts = 3;
// The longest holder line read back.
constexpr std::size_t kLongestHolderLine = 512;

std::string UserName() {
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_name != nullptr)
    return user->pw_name;
  return std::to_string(::getuid());
}

std::string HostName() {
  std::array<char, 256> host{};
  if (::gethostname(host.data(), host.size() - 1) != 0) return "?";
  return host.data();
}

std::string ContentOf(int fd) {
  std::string text(kLongestHolderLine, '\0');
  const ssize_t read = ::pread(fd, text.data(), text.size(), 0);
  text.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

OpenMark::OpenMark(const std::string& projectPath) : path_(OpenMarkOf(projectPath)) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // A mark that cannot be made (a read-only folder) marks nothing: the project opens as before.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      elsewhere_ = errno == EWOULDBLOCK;
      if (elsewhere_) holder_ = ContentOf(fd);
      ::close(fd);
      return;
    }
    // The holder before removed the file after it was opened here: the mark is taken anew.
    struct stat held {};
    struct stat standing {};
    if (::fstat(fd, &held) != 0 || ::stat(path_.c_str(), &standing) != 0 || !SameFile(held, standing)) {
      ::close(fd);
      continue;
    }
    written_ = "пользователь " + UserName() + ", компьютер " + HostName() + ", процесс " +
               std::to_string(::getpid());
    const std::string line = written_ + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size()))
      written_.clear();
    fd_ = fd;
    return;
  }
}

OpenMark::~OpenMark() {
  if (fd_ < 0) return;
  // A file that holds another line is no mark of this program's and stays.
  if (ContentOf(fd_) == written_) ::unlink(path_.c_str());
  ::close(fd_);
}

}  // namespace platform
