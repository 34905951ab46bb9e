#pragma once
// The hidden files the program keeps beside a file it writes, and the state of a file on the disk.
//
// Beside a target "district.hgw" stand, while they are needed: the lock of its saves
// (".district.hgw.~hglock"), the temporary files of a save (".district.hgw.~hg" + six letters or
// digits + "." + eight hexadecimal digits) and the mark of a project open in a running program
// (".district.hgw.~hgopen." + six letters or digits + "." + eight hexadecimal digits, one per
// running program). The marker "~hg" is no name a person gives a file, and the last part of a
// temporary file's or mark's name is a check of the target's name and of its six letters: a file
// is taken for the program's own only when the check holds, so that a person's
// ".district.hgw.backup" or ".district.hgw.~hgA1b2C3" is never removed as a leftover. No side
// file is followed through a symbolic link, and none that is not a plain file is used, emptied or
// removed. Every name fits the 255 bytes a name
// may have: the target's name is cut (at a character's end) and followed by a hash of it when
// the whole would not fit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The longest name a file may have, in bytes.
inline constexpr std::size_t kLongestFileName = 255;

// A file as the disk holds it: another save replaces it (another file in its place), a program
// writing into it changes its size or time. Equal stamps: the file is as it was.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file the path names (a symbolic link followed); none when there is no file.
std::optional<FileStamp> StampOf(const std::string& path);
// The stamp of an open file.
std::optional<FileStamp> StampOfOpenFile(int fd);

// A name that fits into room bytes: the name itself when it does, else cut at the end of a
// character and followed by "~" and eight hexadecimal digits of a hash of the whole name, so that
// two long names that begin alike are not cut to one.
std::string NameWithin(const std::string& name, std::size_t room);

// Why a side file is not used: at its name stands something that is no plain file (a symbolic
// link, a folder), which the program never follows, empties or removes. Names the path.
std::string NotAPlainFile(const std::string& path);

// Opens a side file for reading and writing: made new (O_EXCL) when there is none, and never
// through a symbolic link (O_NOFOLLOW); one that stands is taken only when it is a plain file of
// one name (not a link to, nor a second name of, another file). -1 with error set, naming the
// file, otherwise.
int OpenSideFile(const std::string& path, std::string& error);

// The lock file of the saves of a target, in the target's folder.
std::string LockFileOf(const std::string& targetPath);
// The mark of a project open in a running program with these six letters or digits; each running
// program that has the project open keeps a mark of its own.
std::string OpenMarkOf(const std::string& targetPath, std::string_view unique);
// Whether a file name in the target's folder is one of the target's open marks.
bool IsOpenMarkOf(const std::string& targetPath, std::string_view fileName);
// The path a write of the target gives its temporary file with these six letters or digits.
std::string TemporaryFileOf(const std::string& targetPath, std::string_view unique);
// Whether a file name in the target's folder is one of the target's temporary files: the marker,
// six letters or digits and the check that only a save computes.
bool IsTemporaryFileOf(const std::string& targetPath, std::string_view fileName);
// The six letters or digits of a new temporary file, at random.
std::string NewTemporaryUnique();

}  // namespace platform
