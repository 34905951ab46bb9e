#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/SideFiles.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

using testsupport::EntryCount;
using testsupport::FileBytes;

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions) {
  testsupport::TempDir dir;
  const fs::path target = dir / "проект.hgw";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "first"));
  EXPECT_EQ(FileBytes(target), "first");
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "second, longer"));
  EXPECT_EQ(FileBytes(target), "second, longer");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(AtomicFile, ATargetThatCannotBeReplacedStaysAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  const fs::path folderTarget = dir / "folder.hgw";
  fs::create_directory(folderTarget);
  std::ofstream(folderTarget / "inside.txt") << "kept";
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(folderTarget.string(), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folderTarget));
  EXPECT_EQ(FileBytes(folderTarget / "inside.txt"), "kept");
  EXPECT_EQ(EntryCount(dir.Path()), 1);

  EXPECT_FALSE(platform::WriteFileAtomically((dir / "missing" / "a.hgw").string(), "new"));
  EXPECT_EQ(EntryCount(dir.Path()), 1);
}

TEST(AtomicFile, AnUncommittedStagedFileIsRemovedAndTheTargetKept) {
  testsupport::TempDir dir;
  const fs::path target = dir / "a.hgd";
  std::ofstream(target) << "old";
  {
    platform::StagedFile staged(target.string());
    ASSERT_FALSE(staged.Failed());
    EXPECT_EQ(fs::path(staged.TemporaryPath()).parent_path(), dir.Path());
    ASSERT_TRUE(staged.Write("new"));
    ASSERT_TRUE(staged.Finish());
    EXPECT_TRUE(fs::exists(staged.TemporaryPath()));
  }
  EXPECT_EQ(FileBytes(target), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 1);
  platform::StagedFile unfinished(target.string());
  EXPECT_FALSE(unfinished.Commit());
  EXPECT_EQ(FileBytes(target), "old");
}

TEST(AtomicFile, ALinkedTargetIsReplacedThroughItsLink) {
  testsupport::TempDir dir;
  const fs::path real = dir / "real.hgw";
  const fs::path link = dir / "link.hgw";
  std::ofstream(real) << "old";
  fs::create_symlink(real, link);
  ASSERT_TRUE(platform::WriteFileAtomically(link.string(), "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(real), "new");
}

}  // namespace

namespace {

// Hidden temporary files that killed writes left beside a target go with the next write of that
// target that succeeds; files of other names, other targets or other kinds stay.
TEST(AtomicFile, TheNextSuccessfulWriteRemovesTheTemporaryFilesOfKilledWrites) {
  testsupport::TempDir dir;
  const fs::path target = dir / "проект.hgw";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "old"));
  const auto own = [&](const fs::path& of, const char* unique) {
    return fs::path(platform::TemporaryFileOf(of.string(), unique)).filename().string();
  };
  struct Entry {
    std::string name;
    bool leftover;
  };
  const std::string ownName = own(target, "a1B2c3");
  const std::vector<Entry> entries = {
      {ownName, true},
      {own(target, "999999"), true},
      {own(dir / "другой.hgw", "a1B2c3"), false},
      {own(dir / "проект.hgd", "a1B2c3"), false},
      // The marker and six letters, but a check the save did not compute.
      {ownName.substr(0, ownName.size() - 1) + (ownName.back() == '0' ? "1" : "0"), false},
      {ownName.substr(1), false},
      {ownName + "0", false},
  };
  for (const Entry& e : entries) std::ofstream(dir / e.name) << "cut off";
  fs::create_directory(dir / own(target, "Folder"));
  std::vector<std::string> expected;
  for (const Entry& e : entries)
    if (e.leftover) expected.push_back((dir / e.name).string());
  std::vector<std::string> found = platform::LeftoverTemporaryFiles(target.string());
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "new"));
  EXPECT_EQ(FileBytes(target), "new");
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(target.string()).empty());
  for (const Entry& e : entries) EXPECT_EQ(fs::exists(dir / e.name), !e.leftover) << e.name;
  EXPECT_TRUE(fs::is_directory(dir / own(target, "Folder")));
}

// A person's own files beside the project are never taken for what a save left: neither the
// names the temporary files once had (the name, a point and six letters or digits) nor the lock
// file's, nor a name with the marker and no check.
TEST(AtomicFile, ASaveNeverRemovesAPersonsFilesBesideItsTarget) {
  testsupport::TempDir dir;
  const fs::path target = dir / "district.hgw";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "old"));
  const std::vector<std::string> persons = {".district.hgw.backup",    ".district.hgw.old123",
                                            ".district.hgw.A1b2C3",    ".district.hgw.lock",
                                            ".district.hgw.~hgA1b2C3", ".district.hgw.~hgA1b2C3.00000000"};
  for (const std::string& name : persons) std::ofstream(dir / name) << "a person's own";
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "new"));
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "newer"));
  EXPECT_EQ(FileBytes(target), "newer");
  for (const std::string& name : persons) {
    ASSERT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(FileBytes(dir / name), "a person's own") << name;
  }
  EXPECT_EQ(EntryCount(dir.Path()), 1 + static_cast<int>(persons.size()));
}

// A name as long as a folder holds (255 bytes; 127 Cyrillic letters and a point) is saved: the
// temporary file and the lock fit beside it, and a killed save's leftover is found and removed.
TEST(AtomicFile, ANameOfAsManyBytesAsANameMayHaveIsSaved) {
  testsupport::TempDir dir;
  for (std::size_t letters : {120u, 124u, 125u, 126u, 127u}) {
    std::string name;
    for (std::size_t i = 0; i < letters; ++i) name += "ж";
    name += letters % 2 == 0 ? ".hgw" : "a";
    if (name.size() > 255) name.resize(255);
    SCOPED_TRACE(name.size());
    const fs::path target = dir / name;
    ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "first"));
    ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "second"));
    EXPECT_EQ(FileBytes(target), "second");
    const fs::path leftover = platform::TemporaryFileOf(target.string(), "Zz0912");
    EXPECT_LE(leftover.filename().string().size(), 255u);
    EXPECT_LE(fs::path(platform::LockFileOf(target.string())).filename().string().size(), 255u);
    std::ofstream(leftover) << "cut off";
    ASSERT_EQ(platform::LeftoverTemporaryFiles(target.string()), std::vector<std::string>{leftover.string()});
    ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "third"));
    EXPECT_FALSE(fs::exists(leftover));
    fs::remove(target);
    EXPECT_EQ(EntryCount(dir.Path()), 0);
  }
}

}  // namespace

namespace {

// A writer that replaces several files undoes a replacement by putting the old file back; when
// there was none, the new one goes. A kept old file is a leftover of the target until the
// writer is done.
TEST(AtomicFile, AReplacedTargetCanBePutBack) {
  for (const bool hadOldFile : {true, false}) {
    testsupport::TempDir dir;
    const fs::path target = dir / "a.hgC";
    if (hadOldFile) std::ofstream(target) << "old";
    {
      platform::StagedFile staged(target.string());
      ASSERT_TRUE(staged.Write("new") && staged.Finish());
      ASSERT_TRUE(staged.KeepOldTarget()) << staged.Error();
      ASSERT_TRUE(staged.Replace()) << staged.Error();
      EXPECT_EQ(FileBytes(target), "new");
      EXPECT_EQ(platform::LeftoverTemporaryFiles(target.string()).size(), hadOldFile ? 1u : 0u);
      ASSERT_TRUE(staged.PutOldTargetBack()) << staged.Error();
    }
    EXPECT_EQ(fs::exists(target), hadOldFile);
    if (hadOldFile) EXPECT_EQ(FileBytes(target), "old");
    EXPECT_EQ(EntryCount(dir.Path()), hadOldFile ? 1 : 0) << hadOldFile;
  }
}

// The old file kept and not needed goes with the writer: the target was not replaced, or the
// writer removed the leftovers after its replacements.
TEST(AtomicFile, AKeptOldTargetGoesWhenItIsNotNeeded) {
  testsupport::TempDir dir;
  const fs::path target = dir / "a.hgC";
  std::ofstream(target) << "old";
  {
    platform::StagedFile staged(target.string());
    ASSERT_TRUE(staged.Write("new") && staged.Finish() && staged.KeepOldTarget());
  }
  EXPECT_EQ(FileBytes(target), "old");
  EXPECT_EQ(EntryCount(dir.Path()), 1);
  {
    platform::StagedFile staged(target.string());
    ASSERT_TRUE(staged.Write("new") && staged.Finish() && staged.KeepOldTarget() && staged.Replace());
    staged.RemoveLeftovers();
  }
  EXPECT_EQ(FileBytes(target), "new");
  EXPECT_EQ(EntryCount(dir.Path()), 1);
}

}  // namespace

namespace {

// A symbolic link bearing a temporary file's name is no leftover of a save: a successful save
// leaves it and the file it links to as they were.
TEST(AtomicFile, ALinkBearingATemporaryFilesNameIsNoLeftover) {
  testsupport::TempDir dir;
  const fs::path target = dir / "проект.hgw";
  const fs::path persons = dir / "отчёт.txt";
  const std::string text = "данные человека\n";
  testsupport::WriteFileBytes(persons, text);
  const fs::path link = platform::TemporaryFileOf(target.string(), "Zz0912");
  fs::create_symlink(persons, link);
  EXPECT_TRUE(platform::LeftoverTemporaryFiles(target.string()).empty());
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "проект"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(FileBytes(persons), text);
}

// A side file of the program's (an auto-save copy) is never written through a link: a link
// planted in its place is refused, naming it, and the file linked to stays byte for byte; a
// person's own link to a file is followed as before.
TEST(AtomicFile, ASideFileIsNeverWrittenThroughALink) {
  testsupport::TempDir dir;
  const fs::path persons = dir / "отчёт.txt";
  const std::string text = "данные человека\n";
  testsupport::WriteFileBytes(persons, text);
  const fs::path copy = dir / "проект (автосохранение).hgw";
  fs::create_symlink(persons, copy);
  platform::WriteGuard guard;
  guard.target = platform::StagedFile::TTarget::SideFile;
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(copy.string(), "копия", &error, &guard));
  EXPECT_NE(error.find(copy.string()), std::string::npos) << error;
  EXPECT_EQ(FileBytes(persons), text);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(copy)));
  fs::remove(copy);
  ASSERT_TRUE(platform::WriteFileAtomically(copy.string(), "копия", &error, &guard)) << error;
  EXPECT_EQ(FileBytes(copy), "копия");
  const fs::path ownLink = dir / "мой.hgw";
  fs::create_symlink(persons, ownLink);
  ASSERT_TRUE(platform::WriteFileAtomically(ownLink.string(), "проект"));
  EXPECT_EQ(FileBytes(persons), "проект");
}

}  // namespace
