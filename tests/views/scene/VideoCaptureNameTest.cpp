// The file a scene recording goes to: named by the moment it starts, in the folder of recordings
// below the person's data folder, which is made when missing.

#include "views/scene/VideoCaptureName.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TestPaths.h"
#include "views/scene/SceneView.h"

namespace {

namespace fs = std::filesystem;

// XDG_DATA_HOME set for the lifetime of the object, restored after it.
class DataHome {
 public:
  explicit DataHome(const fs::path& folder) {
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) old_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.string()));
  }
  ~DataHome() {
    if (old_) {
      qputenv("XDG_DATA_HOME", *old_);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

 private:
  std::optional<QByteArray> old_;
};

TEST(VideoCaptureName, TheFileIsNamedByTheStartInTheRecordingsFolderMadeWhenMissing) {
  testsupport::TempDir dir;
  const DataHome home(dir / "data");
  const fs::path folder = dir / "data" / "hushgrove" / "Plots";
  ASSERT_FALSE(fs::exists(folder));
  struct Case {
    QDateTime started;
    const char* name;
  };
  for (const Case& c : {Case{QDateTime(QDate(2026, 12, 10), QTime(14, 5, 33)), "cap10-12-14-05-33.avi"},
                        Case{QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0)), "cap01-01-00-00-00.avi"},
                        Case{QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)), "cap09-03-23-59-59.avi"},
                        Case{QDateTime(QDate(2026, 7, 4), QTime(9, 7, 5)), "cap04-07-09-07-05.avi"}}) {
    EXPECT_EQ(VideoCaptureFileNameAt(c.started), (folder / c.name).string()) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(VideoCaptureFolder(), folder.string());
}

TEST(VideoCaptureName, AFolderThatCannotBeMadeIsAnError) {
  testsupport::TempDir dir;
  std::ofstream(dir / "blocked") << "x";
  const DataHome home(dir / "blocked");
  EXPECT_THROW(VideoCaptureFileNameAt(QDateTime(QDate(2026, 12, 10), QTime(14, 5, 33))), fs::filesystem_error);
}

}  // namespace
