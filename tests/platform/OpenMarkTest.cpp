#include "platform/OpenMark.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SideFiles.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

// One program holds the mark of a project; another finds it held and reads who holds it; once the
// holder lets go, the mark file is gone and the next program takes the mark.
TEST(OpenMark, OneProgramHoldsTheMarkAndAnotherSeesWhoHoldsIt) {
  testsupport::TempDir dir;
  const std::string project = (dir / "квартал.hgw").string();
  std::ofstream(project) << "<World/>";
  {
    const platform::OpenMark first(project);
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.HeldElsewhere());
    const platform::OpenMark second(project);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_TRUE(second.Holder().starts_with("пользователь ")) << second.Holder();
    EXPECT_TRUE(second.Holder().ends_with(", процесс " + std::to_string(::getpid()))) << second.Holder();
  }
  EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1);
  // A program killed while the project was open leaves its mark file; nobody holds it.
  std::ofstream(platform::OpenMarkOf(project)) << "пользователь x, компьютер y, процесс 1\n";
  {
    const platform::OpenMark next(project);
    EXPECT_TRUE(next.Held());
  }
  EXPECT_EQ(testsupport::EntryCount(dir.Path()), 1);
  // In a folder that cannot be written into, nothing is marked and nothing stands in the way.
  const platform::OpenMark nowhere((dir / "нет" / "a.hgw").string());
  EXPECT_FALSE(nowhere.Held());
  EXPECT_FALSE(nowhere.HeldElsewhere());
}

}  // namespace
