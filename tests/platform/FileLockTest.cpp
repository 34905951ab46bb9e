#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

using testsupport::EntryCount;
using testsupport::FileBytes;

// A write of a file that another write holds begins only when that one has ended, and the
// folder keeps no lock file afterwards.
TEST(FileLock, ASecondWriteOfAFileWaitsForTheFirstToEnd) {
  testsupport::TempDir dir;
  const fs::path target = dir / "проект.hgw";
  auto first = std::make_unique<platform::StagedFile>(target.string());
  ASSERT_FALSE(first->Failed());
  EXPECT_TRUE(fs::exists(platform::FileLock::LockPathOf(target.string())));
  std::atomic<bool> secondDone{false};
  std::string secondError;
  std::thread second([&] {
    EXPECT_TRUE(platform::WriteFileAtomically(target.string(), "second", &secondError)) << secondError;
    secondDone = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(secondDone) << "the second write ran while the first held the file";
  ASSERT_TRUE(first->Write("first") && first->Finish() && first->Commit());
  EXPECT_EQ(FileBytes(target), "first");
  first.reset();
  second.join();
  EXPECT_EQ(FileBytes(target), "second");
  EXPECT_EQ(EntryCount(dir.Path()), 1);
}

// A killed save leaves its lock file; nobody holds it, so the next save takes it and removes it.
TEST(FileLock, TheLockFileOfAKilledSaveIsTakenAndRemoved) {
  testsupport::TempDir dir;
  const fs::path target = dir / "a.hgd";
  std::ofstream(platform::FileLock::LockPathOf(target.string())) << "";
  {
    const platform::FileLock lock(target.string());
    EXPECT_TRUE(lock.Held()) << lock.Error();
  }
  EXPECT_EQ(EntryCount(dir.Path()), 0);
  ASSERT_TRUE(platform::WriteFileAtomically(target.string(), "new"));
  EXPECT_EQ(EntryCount(dir.Path()), 1);
}

// A link and the file it names share one lock.
TEST(FileLock, ALinkAndItsFileShareTheLock) {
  testsupport::TempDir dir;
  const fs::path real = dir / "real.hgw";
  std::ofstream(real) << "old";
  fs::create_symlink(real, dir / "link.hgw");
  EXPECT_EQ(platform::FileLock::LockPathOf((dir / "link.hgw").string()),
            platform::FileLock::LockPathOf(real.string()));
}

TEST(FileLock, AFolderThatCannotBeWrittenIntoIsNamed) {
  testsupport::TempDir dir;
  const platform::FileLock lock((dir / "нет" / "a.hgw").string());
  EXPECT_FALSE(lock.Held());
  EXPECT_NE(lock.Error().find((dir / "нет").string()), std::string::npos) << lock.Error();
}

}  // namespace

namespace {

// A symbolic link planted as a save's lock file, to a file of the person's or to a place where no
// file is yet, is neither followed nor removed: the save is refused, naming the lock file, and the
// file linked to stays byte for byte as it was (or is not made).
TEST(FileLock, ALinkPlantedAsTheLockFileIsNotFollowed) {
  for (const bool linkedFileStands : {true, false}) {
    SCOPED_TRACE(linkedFileStands ? "a file of the person's" : "no file yet");
    testsupport::TempDir dir;
    const fs::path target = dir / "проект.hgw";
    const fs::path persons = dir / "отчёт.txt";
    const std::string text = "данные человека\n";
    if (linkedFileStands) testsupport::WriteFileBytes(persons, text);
    const fs::path lock = platform::FileLock::LockPathOf(target.string());
    fs::create_symlink(persons, lock);
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(target.string(), "проект", &error));
    EXPECT_NE(error.find(lock.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(lock)));
    EXPECT_EQ(fs::exists(persons), linkedFileStands);
    if (linkedFileStands) EXPECT_EQ(FileBytes(persons), text);
    // Nor is a lock file that is a second name of another file emptied or removed.
    fs::remove(lock);
    if (!linkedFileStands) continue;
    testsupport::WriteFileBytes(dir / "пустой.txt", "");
    fs::create_hard_link(dir / "пустой.txt", lock);
    EXPECT_FALSE(platform::WriteFileAtomically(target.string(), "проект", &error));
    EXPECT_TRUE(fs::exists(lock));
    EXPECT_TRUE(fs::exists(dir / "пустой.txt"));
  }
}

// What killed saves left beside a file, its lock file and its temporary files, goes with any
// later cleanup that finds no save at work; a save at work keeps its files.
TEST(FileLock, TheLeftoversOfKilledSavesAreRemovedWhenNoSaveIsAtWork) {
  testsupport::TempDir dir;
  const fs::path target = dir / "проект.hgw";
  testsupport::WriteFileBytes(target, "проект");
  testsupport::WriteFileBytes(platform::FileLock::LockPathOf(target.string()), "");
  testsupport::WriteFileBytes(platform::TemporaryFileOf(target.string(), "Ab12Cd"), "cut off");
  EXPECT_EQ(EntryCount(dir.Path()), 3);
  {
    const platform::FileLock atWork(target.string());
    platform::RemoveLeftoversOf(target.string());
    EXPECT_EQ(EntryCount(dir.Path()), 3);
  }
  testsupport::WriteFileBytes(platform::FileLock::LockPathOf(target.string()), "");
  platform::RemoveLeftoversOf(target.string());
  EXPECT_EQ(EntryCount(dir.Path()), 1);
  EXPECT_EQ(FileBytes(target), "проект");
}

}  // namespace
