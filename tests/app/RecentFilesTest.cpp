/*
 * Checks the recent-files list through its public calls alone: adding paths, reading the entries
 * back newest first, and loading and saving them as text. Tests that touch the disk work in a
 * temporary directory of their own.
 */
#include "app/RecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestPaths.h"

namespace {

TEST(RecentFiles, TheSameFileTwiceIsOneEntryOnTop) {
  TRecentFiles list;
  list.Add("/p/a.hgw");
  list.Add("/p/b.hgw");
  // Dropping "." and cancelling "x/.." leaves /p/a.hgw, already listed, so it moves to the top and
  // no third entry appears.
  list.Add("/p/./x/../a.hgw");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/p/a.hgw", "/p/b.hgw"}));
  // Letter case tells files apart here.
  list.Add("/p/A.hgw");
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/p/A.hgw", "/p/a.hgw", "/p/b.hgw"}));
}

TEST(RecentFiles, ASixteenthFileDropsTheOldest) {
  TRecentFiles list;
  // The sixteenth add pushes out /p/1.hgw, leaving 16 in front and 2 at the back.
  for (int i = 1; i <= 16; ++i) list.Add("/p/" + std::to_string(i) + ".hgw");
  ASSERT_EQ(list.Entries().size(), 15u);
  EXPECT_EQ(list.Entries().front(), "/p/16.hgw");
  EXPECT_EQ(list.Entries().back(), "/p/2.hgw");
}

TEST(RecentFiles, ARelativeNameBecomesAbsolute) {
  TRecentFiles list;
  list.Add("some/project.hgw");
  EXPECT_EQ(list.Entries().front(), (std::filesystem::current_path() / "some/project.hgw").string());
}

TEST(RecentFiles, LoadsUpToFifteenLinesOfEitherEndingAndSavesUtf8Lines) {
  testsupport::TempDir dir;
  std::string text;
  // Odd lines end in CR LF, even ones in LF; a CR left on an entry would break the comparison with
  // 1.hgw below.
  for (int i = 1; i <= 20; ++i) text += "/проекты/" + std::to_string(i) + ".hgw" + (i % 2 ? "\r\n" : "\n");
  {
    std::ofstream out(dir / "recentfiles.txt", std::ios::binary);
    out << text;
  }
  TRecentFiles list;
  list.Load((dir / "recentfiles.txt").string());
  // Stops the test on a wrong size, before index 14 is read.
  ASSERT_EQ(list.Entries().size(), 15u);
  EXPECT_EQ(list.Entries()[0], "/проекты/1.hgw");
  EXPECT_EQ(list.Entries()[14], "/проекты/15.hgw");
  list.Save((dir / "saved.txt").string());
  std::string expected;
  for (int i = 1; i <= 15; ++i) expected += "/проекты/" + std::to_string(i) + ".hgw\n";
  EXPECT_EQ(testsupport::FileBytes(dir / "saved.txt"), expected);
}

TEST(RecentFiles, FailuresToReadOrWriteAreRaised) {
  testsupport::TempDir dir;
  TRecentFiles list;
  EXPECT_THROW(list.Load((dir / "none.txt").string()), std::runtime_error);
  list.Add("/p/a.hgw");
  // A directory already holding the name makes the write fail; it must still be there afterwards.
  std::filesystem::create_directory(dir / "folder.txt");
  EXPECT_THROW(list.Save((dir / "folder.txt").string()), std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.txt"));
}

}  // namespace
