#include "platform/OpenMark.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/SideFiles.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// How often a mark is made anew when its name is taken or it was removed under the hand.
constexpr int kAttempts = 5;
// The longest holder line read back.
constexpr std::size_t kLongestHolderLine = 512;
// Every holder line begins so; a mark file holding anything else is no mark of this program's.
constexpr std::string_view kHolderLineStart = "пользователь ";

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

// Whether the open file is still the plain file of one name that the path names.
bool StillStands(int fd, const std::string& path) {
  struct stat held {};
  struct stat standing {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &standing) == 0 && S_ISREG(held.st_mode) &&
         held.st_nlink == 1 && held.st_dev == standing.st_dev && held.st_ino == standing.st_ino;
}

// What a mark holds: nothing yet (a program killed before it wrote its line) or one holder line.
bool HoldsAHolderLine(const std::string& content) {
  return content.empty() || (content.starts_with(kHolderLineStart) && content.find('\n') == std::string::npos);
}

}  // namespace

OpenMark::OpenMark(const std::string& projectPath) {
  // This program's mark comes first, so that of two programs opening the project at once each
  // finds the other's.
  Make(projectPath);
  ReadOtherMarks(projectPath);
}

OpenMark::~OpenMark() {
  if (fd_ < 0) return;
  // A file that holds another line is no mark of this program's and stays.
  if (StillStands(fd_, path_) && ContentOf(fd_) == written_) ::unlink(path_.c_str());
  ::close(fd_);
}

std::string OpenMark::Holder() const {
  std::string text;
  for (const std::string& holder : holders_) text += (text.empty() ? "" : "; ") + holder;
  return text;
}

void OpenMark::Make(const std::string& projectPath) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string path = OpenMarkOf(projectPath, NewTemporaryUnique());
    // Always a new file, never through a link: nothing that stands is taken over.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A mark that cannot be made (a read-only folder) marks nothing: the project opens as before.
      if (errno == EEXIST) continue;
      return;
    }
    // Another program looking at the marks took this one, not locked yet, for a dead program's
    // and removes it: a new one is made.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillStands(fd, path)) {
      ::close(fd);
      continue;
    }
    written_ = "пользователь " + UserName() + ", компьютер " + HostName() + ", процесс " + std::to_string(::getpid());
    const std::string line = written_ + "\n";
    if (::pwrite(fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) written_.clear();
    fd_ = fd;
    path_ = path;
    return;
  }
}

void OpenMark::ReadOtherMarks(const std::string& projectPath) {
  const fs::path project(projectPath);
  const fs::path folder = project.parent_path().empty() ? fs::path(".") : project.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string path = (project.parent_path() / name).string();
    if (!IsOpenMarkOf(projectPath, name) || path == path_) continue;
    // Read without following a link and without waiting on anything that is not a plain file;
    // what is not a plain file of one name is no mark and is left as it is.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (!StillStands(fd, path)) {
      ::close(fd);
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) holders_.push_back(ContentOf(fd));
      ::close(fd);
      continue;
    }
    // No running program holds it: the mark of a program that died, removed while held.
    if (StillStands(fd, path) && HoldsAHolderLine(ContentOf(fd))) ::unlink(path.c_str());
    ::close(fd);
  }
}

}  // namespace platform
