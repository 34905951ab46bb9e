// The file a scene recording goes to: named by the moment it starts, in the folder of recordings
// below the person's data folder, which is made when missing.

#include "views/scene/VideoCaptureName.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TestPaths.h"
#include "views/scene/SceneView.h"

namespace {

namespace fs = std::filesystem;

TEST(VideoCaptureName, TheFileIsNamedByTheStartInTheRecordingsFolderMadeWhenMissing) {
  testsupport::TempDir dir;
  // The data folder is redirected into the temporary directory before the first call, so the
  // recordings folder is looked for there and the person's own one stays untouched.
  const testsupport::ScopedEnvironmentVariable home("XDG_DATA_HOME", (dir / "data").string());
  const fs::path folder = dir / "data" / "hushgrove" / "Plots";
  ASSERT_FALSE(fs::exists(folder));
  struct Case {
    QDateTime started;
    const char* name;
  };
  // The name reads day, month, hour, minute, second, each padded to two digits: 4 July at 9:07:05
  // gives cap04-07-09-07-05. The year is left out, so the same moment a year later would give the
  // same name.
  for (const Case& c : {Case{QDateTime(QDate(2026, 12, 10), QTime(14, 5, 33)), "cap10-12-14-05-33.avi"},
                        Case{QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "cap01-01-00-00-00.avi"},
                        Case{QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)), "cap09-03-23-59-59.avi"},
                        Case{QDateTime(QDate(2026, 7, 4), QTime(9, 7, 5)), "cap04-07-09-07-05.avi"}}) {
    EXPECT_EQ(VideoCaptureFileNameAt(c.started), (folder / c.name).string()) << c.name;
  }
  // Asking for a name was enough to make the folder, which the test found absent at its start.
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(VideoCaptureFolder(), folder.string());
}

TEST(VideoCaptureName, AFolderThatCannotBeMadeIsAnError) {
  testsupport::TempDir dir;
  // A plain file stands where the data folder should be, so no directory can be made below it. The
  // temporary stream closes at the end of this statement, before the name is asked for.
  std::ofstream(dir / "blocked") << "x";
  const testsupport::ScopedEnvironmentVariable home("XDG_DATA_HOME", (dir / "blocked").string());
  EXPECT_THROW(VideoCaptureFileNameAt(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 33))), fs::filesystem_error);
}

}  // namespace
