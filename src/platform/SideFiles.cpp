#include "platform/SideFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <array>
#include <cctype>
#include <filesystem>
#include <random>

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockMarker = ".~hglock";
constexpr std::string_view kOpenMarker = ".~hgopen.";
constexpr std::string_view kTemporaryMarker = ".~hg";
constexpr std::size_t kUniqueLetters = 6;
constexpr std::size_t kCheckDigits = 8;
// A temporary file's name after the target's: the marker, the unique letters, "." and the check;
// an open mark's the same with its own marker.
constexpr std::size_t kTemporaryTail = kTemporaryMarker.size() + kUniqueLetters + 1 + kCheckDigits;
constexpr std::size_t kOpenMarkTail = kOpenMarker.size() + kUniqueLetters + 1 + kCheckDigits;

// FNV-1a, 32 bits.
std::uint32_t Hash(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

std::string Hex(std::uint32_t value) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text(kCheckDigits, '0');
  for (std::size_t i = kCheckDigits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xFu];
  return text;
}

// The target's name as it stands in the name of a side file with that tail after it and "."
// before it.
std::string NameInSideFile(const std::string& name, std::size_t tail) {
  return NameWithin(name, kLongestFileName - 1 - tail);
}

std::string SideFile(const std::string& targetPath, std::string_view marker) {
  const fs::path target(targetPath);
  const std::string name = target.filename().string();
  return (target.parent_path() / ("." + NameInSideFile(name, marker.size()) + std::string(marker))).string();
}

std::string CheckOf(const std::string& name, std::string_view unique) {
  return Hex(Hash(name + "/" + std::string(unique)));
}

// Whether a file name is the prefix, six letters or digits, "." and the check of checked with
// them: a name only the program makes.
bool IsCheckedName(std::string_view fileName, const std::string& prefix, const std::string& checked) {
  if (fileName.size() != prefix.size() + kUniqueLetters + 1 + kCheckDigits || !fileName.starts_with(prefix))
    return false;
  const std::string_view unique = fileName.substr(prefix.size(), kUniqueLetters);
  for (const char c : unique)
    if (!std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7F) return false;
  return fileName.substr(prefix.size() + kUniqueLetters) == "." + CheckOf(checked, unique);
}

std::optional<FileStamp> StampOfStat(const struct stat& info) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(info.st_dev);
  stamp.inode = static_cast<std::uint64_t>(info.st_ino);
  stamp.size = static_cast<std::int64_t>(info.st_size);
  stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace

std::string NameWithin(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name;
  const std::string hash = "~" + Hex(Hash(name));
  std::size_t keep = room > hash.size() ? room - hash.size() : 0;
  // A byte 10xxxxxx continues a character: the cut moves back to the character's first byte.
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0u) == 0x80u) --keep;
  return name.substr(0, keep) + hash;
}

int OpenSideFile(const std::string& path, std::string& error) {
  // A file that stands when this one is made may be gone when it is opened (its holder removed
  // it): then it is made again.
  constexpr int kAttempts = 100;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // New: made here, never through a link.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      // A side file lies in its target's folder: what keeps it from being made keeps the target
      // from being written, and the person knows the folder.
      error = "не удалось создать файл в папке \"" + fs::path(path).parent_path().string() + "\": " +
              std::strerror(errno);
      return -1;
    }
    // Standing: taken only as a plain file of one name, opened without following a link and
    // without waiting on anything else that may stand there.
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      error = errno == ELOOP ? NotAPlainFile(path)
                             : "не удалось открыть файл \"" + path + "\": " + std::strerror(errno);
      return -1;
    }
    struct stat opened {};
    const bool statted = ::fstat(fd, &opened) == 0;
    // Removed by its holder between the opening and now: made again, as one gone before it.
    if (statted && S_ISREG(opened.st_mode) && opened.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    if (!statted || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
      ::close(fd);
      error = NotAPlainFile(path);
      return -1;
    }
    return fd;
  }
  error = "не удалось открыть файл \"" + path + "\": его всё время удаляет другая программа";
  return -1;
}

std::string NotAPlainFile(const std::string& path) {
  return "на месте служебного файла \"" + path + "\" стоит не обычный файл (например, ссылка); он оставлен как есть";
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return StampOfStat(info);
}

std::optional<FileStamp> StampOfOpenFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return StampOfStat(info);
}

std::string LockFileOf(const std::string& targetPath) {
  return SideFile(targetPath, kLockMarker);
}

std::string OpenMarkOf(const std::string& targetPath, std::string_view unique) {
  const fs::path target(targetPath);
  const std::string name = target.filename().string();
  const std::string file = "." + NameInSideFile(name, kOpenMarkTail) + std::string(kOpenMarker) +
                           std::string(unique) + "." + CheckOf(name + std::string(kOpenMarker), unique);
  return (target.parent_path() / file).string();
}

bool IsOpenMarkOf(const std::string& targetPath, std::string_view fileName) {
  const std::string name = fs::path(targetPath).filename().string();
  const std::string prefix = "." + NameInSideFile(name, kOpenMarkTail) + std::string(kOpenMarker);
  return IsCheckedName(fileName, prefix, name + std::string(kOpenMarker));
}

std::string TemporaryFileOf(const std::string& targetPath, std::string_view unique) {
  const fs::path target(targetPath);
  const std::string name = target.filename().string();
  const std::string file = "." + NameInSideFile(name, kTemporaryTail) + std::string(kTemporaryMarker) +
                           std::string(unique) + "." + CheckOf(name, unique);
  return (target.parent_path() / file).string();
}

bool IsTemporaryFileOf(const std::string& targetPath, std::string_view fileName) {
  const std::string name = fs::path(targetPath).filename().string();
  const std::string prefix = "." + NameInSideFile(name, kTemporaryTail) + std::string(kTemporaryMarker);
  return IsCheckedName(fileName, prefix, name);
}

std::string NewTemporaryUnique() {
  static constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
  std::string unique(kUniqueLetters, 'a');
  for (char& c : unique) c = kLetters[pick(random)];
  return unique;
}

}  // namespace platform
