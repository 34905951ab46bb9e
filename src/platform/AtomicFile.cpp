#include "platform/AtomicFile.h"

#include "platform/SideFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The permissions a new file gets: those of the file it replaces, else the usual ones less the
// process's mask.
mode_t PermissionsFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// What went wrong in the words of the system, after what the program tried.
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Makes a rename in the folder durable; a folder that cannot be synced changes nothing.
void SyncFolder(const std::string& target) {
  const fs::path folder = fs::path(target).parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// How often a new temporary name is tried when the one drawn is taken.
constexpr int kTemporaryNameTries = 100;

// A new, empty temporary file of the target: its descriptor and path; -1 when none was made.
int MakeTemporaryFile(const fs::path& target, std::string& path) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    const std::string candidate = TemporaryFileOf(target.string(), NewTemporaryUnique());
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      path = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace

std::vector<std::string> LeftoverTemporaryFiles(const std::string& targetPath) {
  const fs::path target(ResolvedTarget(targetPath));
  std::vector<std::string> found;
  if (target.filename().empty()) return found;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code typeError;
    // The entry itself, not what a link of that name points to.
    if (IsTemporaryFileOf(target.string(), entry.path().filename().string()) &&
        fs::is_regular_file(entry.symlink_status(typeError)))
      found.push_back((target.parent_path() / entry.path().filename()).string());
  }
  return found;
}

bool LeftoversStand(const std::string& targetPath) {
  std::error_code ec;
  return !LeftoverTemporaryFiles(targetPath).empty() ||
         fs::is_regular_file(fs::symlink_status(FileLock::LockPathOf(targetPath), ec));
}

void RemoveLeftoversOf(const std::string& targetPath) {
  if (!LeftoversStand(targetPath)) return;
  // Held, the lock shows that no write of the target is at work; let go, its file is removed.
  const FileLock lock(targetPath, std::chrono::milliseconds(0));
  if (!lock.Held()) return;
  for (const std::string& leftover : LeftoverTemporaryFiles(targetPath)) ::unlink(leftover.c_str());
}

StagedFile::StagedFile(const std::string& targetPath, TTarget kind)
    : targetPath_(kind == TTarget::SideFile ? targetPath : ResolvedTarget(targetPath)) {
  const fs::path target(targetPath_);
  if (target.filename().empty()) {
    Fail("нет имени файла в \"" + targetPath_ + "\"");
    return;
  }
  std::error_code ec;
  const fs::file_status standing = fs::symlink_status(targetPath_, ec);
  if (kind == TTarget::SideFile && fs::exists(standing) && !fs::is_regular_file(standing)) {
    Fail(NotAPlainFile(targetPath_));
    return;
  }
  lock_.emplace(targetPath_);
  if (!lock_->Held()) {
    Fail(lock_->Error());
    return;
  }
  fd_ = MakeTemporaryFile(target, tempPath_);
  if (fd_ < 0) Fail(SystemError("не удалось создать временный файл рядом с \"" + targetPath_ + "\""));
}

StagedFile::~StagedFile() {
  CloseFile();
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  if (!committed_ && !oldTargetPath_.empty()) ::unlink(oldTargetPath_.c_str());
}

bool StagedFile::Fail(const std::string& what) {
  if (!failed_) error_ = what;
  failed_ = true;
  return false;
}

void StagedFile::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool StagedFile::Write(std::string_view bytes) {
  if (failed_ || finished_ || fd_ < 0) return Fail("временный файл не открыт для записи");
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(SystemError("не удалось записать \"" + tempPath_ + "\""));
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool StagedFile::Finish() {
  if (failed_ || fd_ < 0) return Fail("временный файл не открыт");
  if (::fchmod(fd_, PermissionsFor(targetPath_)) != 0)
    return Fail(SystemError("не удалось задать права файла \"" + tempPath_ + "\""));
  if (::fsync(fd_) != 0) return Fail(SystemError("не удалось записать на диск \"" + tempPath_ + "\""));
  // The file keeps its stamp through the rename: it is the target's once it replaced it.
  written_ = StampOfOpenFile(fd_);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) return Fail(SystemError("не удалось закрыть \"" + tempPath_ + "\""));
  finished_ = true;
  return true;
}

bool StagedFile::TargetStandsAs(const std::optional<FileStamp>& expected) {
  if (StampOf(targetPath_) == expected) return true;
  return Fail("файл \"" + targetPath_ + "\" изменён другой программой");
}

bool StagedFile::Commit() {
  if (!Replace()) return false;
  RemoveLeftovers();
  return true;
}

bool StagedFile::Replace() {
  if (failed_ || !finished_) return Fail("временный файл не дописан");
  if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
    return Fail(SystemError("не удалось заменить \"" + targetPath_ + "\""));
  committed_ = true;
  SyncFolder(targetPath_);
  return true;
}

void StagedFile::RemoveLeftovers() {
  if (!lock_ || !lock_->Held()) return;
  for (const std::string& leftover : LeftoverTemporaryFiles(targetPath_)) ::unlink(leftover.c_str());
  oldTargetPath_.clear();
}

bool StagedFile::KeepOldTarget() {
  if (failed_ || committed_) return Fail("старый файл можно сохранить только до замены");
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(targetPath_, ec))) return true;
  // The name is taken by an empty file first, so that it is unique, and then given to the link.
  std::string name;
  const int fd = MakeTemporaryFile(fs::path(targetPath_), name);
  if (fd < 0) return Fail(SystemError("не удалось создать временный файл рядом с \"" + targetPath_ + "\""));
  ::close(fd);
  if (::unlink(name.c_str()) != 0 || ::link(targetPath_.c_str(), name.c_str()) != 0)
    return Fail(SystemError("не удалось сохранить старый файл \"" + targetPath_ + "\""));
  oldTargetPath_ = name;
  return true;
}

bool StagedFile::PutOldTargetBack() {
  if (!committed_) return Fail("файл не был заменён");
  const bool back = oldTargetPath_.empty() ? ::unlink(targetPath_.c_str()) == 0
                                           : ::rename(oldTargetPath_.c_str(), targetPath_.c_str()) == 0;
  if (!back) return Fail(SystemError("не удалось вернуть старый файл \"" + targetPath_ + "\""));
  oldTargetPath_.clear();
  SyncFolder(targetPath_);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         WriteGuard* guard) {
  StagedFile file(path, guard != nullptr ? guard->target : StagedFile::TTarget::PersonsFile);
  bool done = !file.Failed() && file.Write(bytes) && file.Finish();
  if (done && guard != nullptr && guard->expectedTarget) {
    done = file.TargetStandsAs(*guard->expectedTarget);
    guard->changed = !done;
  }
  done = done && file.Commit();
  if (done && guard != nullptr) guard->written = file.WrittenStamp();
  if (!done && error != nullptr) *error = file.Error();
  return done;
}

}  // namespace platform
