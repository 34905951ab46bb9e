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

// A project copied with its files into another folder finds the copies beside it, not the files
// its stored paths name; a stored path is taken only where nothing of that name lies beside the
// project, and a relative one is read from the project's folder, never from the working folder.
TEST(StoredPaths, BesideTheProjectFirstThenTheStoredPath) {
  testsupport::TempDir dir;
  const std::filesystem::path project = dir / "project";
  const std::filesystem::path elsewhere = dir / "elsewhere";
  std::filesystem::create_directories(project / "sub");
  std::filesystem::create_directories(elsewhere);
  for (const std::filesystem::path& file : {project / "a.jpg", elsewhere / "a.jpg", elsewhere / "b.jpg",
                                            project / "c.jpg", project / "sub" / "d.jpg"})
    std::ofstream(file) << "x";
  const std::string folder = project.string();
  const struct {
    std::string stored;
    std::string found;
  } cases[] = {
      {(elsewhere / "a.jpg").string(), (project / "a.jpg").string()},    // the copy beside the project
      {(elsewhere / "b.jpg").string(), (elsewhere / "b.jpg").string()},  // nothing beside: as stored
      {"C:\\gone\\c.jpg", (project / "c.jpg").string()},
      {"C:\\gone\\e.jpg", ""},
      {"sub/d.jpg", (project / "sub" / "d.jpg").string()},  // relative to the project's folder
      {"d.jpg", ""},
      {"", ""},
      {"C:\\gone\\sub", ""},  // a folder is no file
  };
  for (const auto& c : cases) EXPECT_EQ(LocateStoredFile(c.stored, folder), c.found) << c.stored;
}

// A file inside the project's folder is stored relative to it, so that the project and its files
// move together; any other keeps its path.
TEST(StoredPaths, AFileInsideTheProjectsFolderIsStoredRelativeToIt) {
  testsupport::TempDir dir;
  const std::filesystem::path project = dir / "project";
  std::filesystem::create_directories(project / "maps");
  const std::string folder = project.string() + "/";
  const struct {
    std::string path;
    std::string stored;
  } cases[] = {
      {(project / "district.hgd").string(), "district.hgd"},
      {(project / "maps" / "noise.hgd").string(), "maps/noise.hgd"},
      {(project / "maps" / ".." / "district.hgd").string(), "district.hgd"},
      {(dir / "other" / "noise.hgd").string(), (dir / "other" / "noise.hgd").string()},
      {(dir / "project2" / "noise.hgd").string(), (dir / "project2" / "noise.hgd").string()},
      {"district.hgd", "district.hgd"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StoredPathFor(c.path, folder), c.stored) << c.path;
  EXPECT_EQ(StoredPathFor((project / "a.hgd").string(), ""), (project / "a.hgd").string()) << "no folder";
}

TEST(StoredPaths, TheFirstProjectExtensionIsCutInAnyLetterCase) {
  EXPECT_EQ(WithoutProjectExtension("Квартал.hgw"), "Квартал");
  EXPECT_EQ(WithoutProjectExtension("Plan.HGW copy"), "Plan copy");
  EXPECT_EQ(WithoutProjectExtension("a.Hgw.hgw"), "a.hgw");
  EXPECT_EQ(WithoutProjectExtension("Дом"), "Дом");
  EXPECT_EQ(WithoutProjectExtension("x.hg"), "x.hg");
}

}  // namespace
