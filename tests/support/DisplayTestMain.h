#pragma once
// What the test programs that run on an X display share (GlTestMain, DesktopTestMain and
// GuiTestMain on xcb): an X display of the process's own, a picture of the whole screen, with
// the window manager's frames and the pop-ups on it, when a test fails, and Mesa's drivers kept
// loaded for the leak check at the end.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/PrivateDisplay.h"
#include "support/ThreadsAtExit.h"

namespace testsupport {

// True when the program is only asked for its tests' names: no display is needed for that.
inline bool OnlyListing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

// True when HG_GUI_PLATFORM=xcb asks for the window tests as a person meets them: on Qt's xcb
// platform with a window manager.
inline bool AsOnAPersonsDesktop() {
  const char* platform = std::getenv("HG_GUI_PLATFORM");
  return platform != nullptr && std::strcmp(platform, "xcb") == 0;
}

// The process's own display (see PrivateDisplay.h); a process that cannot have one says why and
// ends, since none of its tests could run.
inline std::unique_ptr<PrivateDisplay> OwnDisplayOrExit(PrivateDisplay::WindowManager manager) {
  std::string failure;
  std::unique_ptr<PrivateDisplay> display = PrivateDisplay::Start(manager, failure);
  if (display == nullptr) {
    std::fprintf(stderr, "No X display of the tests' own: %s\n", failure.c_str());
    std::exit(1);
  }
  return display;
}

// Keeps Mesa's OpenGL drivers (the dri folder's *_dri.so) loaded to the end of the process. The
// software driver holds two small blocks of its screen from its own globals and does not free
// them when the application closes its display and the driver is unloaded, before the leak
// check runs: the check then finds the blocks held by nothing and reports them with no module
// to name. Kept loaded, the driver still holds them when the check runs, as it did all along.
inline void KeepOpenGlDriversLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.find("/dri/") != std::string::npos && path.ends_with("_dri.so"))
          static_cast<std::vector<std::string>*>(found)->push_back(path);
        return 0;
      },
      &drivers);
  for (const std::string& driver : drivers) {
    if (::dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) == nullptr)
      std::fprintf(stderr, "The OpenGL driver %s could not be kept loaded: %s\n", driver.c_str(), ::dlerror());
  }
}

// Ends the threads the tests started: Qt's pooled threads and the task workers. Called after the
// tests, before the application ends (the pool's threads may hold Qt's objects).
inline void EndTestThreads() {
  QThreadPool::globalInstance()->waitForDone();
  EndTaskWorkers();
}

// Keeps a picture of the screen at a test's first failure as <Suite>.<Test>.png in the folder
// HG_FAILURE_SHOTS names (CTest names build/window-failures); nothing without it.
class ScreenOfFailedTests : public ::testing::EmptyTestEventListener {
 public:
  explicit ScreenOfFailedTests(QString folder) : folder_(std::move(folder)) {}

  void OnTestStart(const ::testing::TestInfo& test) override {
    test_ = QString::fromUtf8(test.test_suite_name()) + "." + QString::fromUtf8(test.name());
    test_.replace('/', '_');
    shot_ = false;
  }
  void OnTestEnd(const ::testing::TestInfo&) override { test_.clear(); }

  // Called with GoogleTest's lock held: asks it nothing.
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed() || test_.isEmpty() || shot_) return;
    shot_ = true;
    const QString name = test_;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || !QDir().mkpath(folder_)) return;
    const QString file = folder_ + "/" + name + ".png";
    if (screen->grabWindow(0).save(file))
      std::fprintf(stderr, "The screen at the failure: %s\n", file.toLocal8Bit().constData());
  }

 private:
  QString folder_;
  QString test_;
  bool shot_ = false;
};

inline void KeepScreenOfFailedTests() {
  const char* folder = std::getenv("HG_FAILURE_SHOTS");
  if (folder == nullptr || *folder == '\0') return;
  ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenOfFailedTests(QString::fromUtf8(folder)));
}

}  // namespace testsupport
