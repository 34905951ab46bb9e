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
