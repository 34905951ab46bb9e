#include "project/StoredPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestPaths.h"

namespace {

TEST(StoredPaths, BareFileNamesOfWindowsAndUnixPaths) {
  EXPECT_EQ(BareFileName("C:\\old\\карта.jpg"), "карта.jpg");
  EXPECT_EQ(BareFileName("/home/a/b.bmp"), "b.bmp");
  EXPECT_EQ(BareFileName("C:\\mixed/dir\\c.jpg"), "c.jpg");
  EXPECT_EQ(BareFileName("plain.jpg"), "plain.jpg");
  EXPECT_EQ(BareFileName("C:\\folder\\"), "");
}

TEST(StoredPaths, TheStoredPathFirstThenBesideTheProject) {
  testsupport::TempDir dir;
  const std::filesystem::path stored = dir / "sub";
  std::filesystem::create_directory(stored);
  std::ofstream(stored / "a.jpg") << "x";
  std::ofstream(dir / "a.jpg") << "y";
  std::ofstream(dir / "b.jpg") << "z";
  const std::string project = dir.Path().string();
  EXPECT_EQ(LocateStoredFile((stored / "a.jpg").string(), project), (stored / "a.jpg").string());
  EXPECT_EQ(LocateStoredFile("C:\\gone\\b.jpg", project), (dir / "b.jpg").string());
  EXPECT_EQ(LocateStoredFile("C:\\gone\\c.jpg", project), "");
  EXPECT_EQ(LocateStoredFile("", project), "");
  EXPECT_EQ(LocateStoredFile("C:\\gone\\sub", project), "");  // a folder is no file
}

TEST(StoredPaths, TheFirstProjectExtensionIsCutInAnyLetterCase) {
  EXPECT_EQ(WithoutProjectExtension("Квартал.hgw"), "Квартал");
  EXPECT_EQ(WithoutProjectExtension("Plan.HGW copy"), "Plan copy");
  EXPECT_EQ(WithoutProjectExtension("a.Hgw.hgw"), "a.hgw");
  EXPECT_EQ(WithoutProjectExtension("Дом"), "Дом");
  EXPECT_EQ(WithoutProjectExtension("x.hg"), "x.hg");
}

}  // namespace
