#include "platform/OpenMark.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/SideFiles.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// One program holds the mark of a project; another finds it held and reads who holds it; once the
// holder lets go, its mark file is gone and the next program finds the project free.
TEST(OpenMark, OneProgramHoldsTheMarkAndAnotherSeesWhoHoldsIt) {
  testsupport::TempDir dir;
  const std::string project = (dir / "квартал.hgw").string();
  std::ofstream(project) << "<World/>";
  {
    const platform::OpenMark first(project);
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.HeldElsewhere());
    const platform::OpenMark second(project);
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_TRUE(second.Holder().starts_with("пользователь ")) << second.Holder();
    EXPECT_TRUE(second.Holder().ends_with(", процесс " + std::to_string(::getpid()))) << second.Holder();
  }
  EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1);
  // A program killed while the project was open leaves its mark file; nobody holds it, and the
  // next program to look removes it.
  std::ofstream(platform::OpenMarkOf(project, "Ab12Cd")) << "пользователь x, компьютер y, процесс 1\n";
  {
    const platform::OpenMark next(project);
    EXPECT_TRUE(next.Held());
    EXPECT_FALSE(next.HeldElsewhere());
    EXPECT_FALSE(fs::exists(platform::OpenMarkOf(project, "Ab12Cd")));
  }
  EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1);
  // In a folder that cannot be written into, nothing is marked and nothing stands in the way.
  const platform::OpenMark nowhere((dir / "нет" / "a.hgw").string());
  EXPECT_FALSE(nowhere.Held());
  EXPECT_FALSE(nowhere.HeldElsewhere());
}

// A second program that opens the project anyway holds a mark of its own: once the first lets go,
// a third still finds the project open in the second.
TEST(OpenMark, EveryProgramThatHasTheProjectOpenIsKnown) {
  testsupport::TempDir dir;
  const std::string project = (dir / "квартал.hgw").string();
  std::ofstream(project) << "<World/>";
  auto first = std::make_unique<platform::OpenMark>(project);
  const platform::OpenMark second(project);
  ASSERT_TRUE(second.HeldElsewhere());
  EXPECT_TRUE(second.Held());
  first.reset();
  const platform::OpenMark third(project);
  EXPECT_TRUE(third.HeldElsewhere());
  EXPECT_TRUE(third.Holder().starts_with("пользователь ")) << third.Holder();
}

// What stands under a mark's name but is no mark of the program's (a symbolic link to a file of
// the person's, a file holding anything but a holder line) is neither followed, emptied nor
// removed.
TEST(OpenMark, WhatIsNoMarkIsLeftAsItIs) {
  testsupport::TempDir dir;
  const std::string project = (dir / "квартал.hgw").string();
  std::ofstream(project) << "<World/>";
  const fs::path persons = dir / "отчёт.txt";
  const std::string text = "данные человека\n";
  std::ofstream(persons) << text;
  const fs::path link = platform::OpenMarkOf(project, "Zz0912");
  fs::create_symlink(persons, link);
  const fs::path foreign = platform::OpenMarkOf(project, "Yy0913");
  std::ofstream(foreign) << text;
  // The one mark name earlier versions gave every program, planted as a link to the person's file
  // and as one to where no file is yet.
  const fs::path single = dir / ".квартал.hgw.~hgopen";
  fs::create_symlink(persons, single);
  const fs::path nowhere = dir / "нет.txt";
  const fs::path dangling = platform::OpenMarkOf(project, "Xx0914");
  fs::create_symlink(nowhere, dangling);
  {
    const platform::OpenMark mark(project);
    EXPECT_TRUE(mark.Held());
    EXPECT_FALSE(mark.HeldElsewhere());
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(single));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(nowhere));
  EXPECT_EQ(testsupport::FileBytes(persons), text);
  EXPECT_EQ(testsupport::FileBytes(foreign), text);
}

}  // namespace
