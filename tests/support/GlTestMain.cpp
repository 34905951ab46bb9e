// Test entry for tests that need a real OpenGL context. The offscreen platform has none, so
// these run on an X display of the process's own (a virtual one, drawn by Mesa's software
// renderer), whatever display the session names. No window manager frames their windows: the
// window tests that need one are the label desktop's.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "project/Calculations.h"
#include "support/DisplayTestMain.h"
#include "support/EachTestAfresh.h"
#include "support/ReportFilesLeft.h"

namespace {

// Keeps Mesa's OpenGL drivers (the dri folder's *_dri.so) loaded to the end of the process. The
// software driver holds two small blocks of its screen from its own globals and does not free
// them when the application closes its display and the driver is unloaded, before the leak
// check runs: the check then finds the blocks held by nothing and reports them with no module
// to name. Kept loaded, the driver still holds them when the check runs, as it did all along.
void KeepOpenGlDriversLoaded() {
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

}  // namespace

int main(int argc, char** argv) {
  const bool listing = testsupport::OnlyListing(argc, argv);  // read before GoogleTest takes its flags out
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  std::unique_ptr<testsupport::PrivateDisplay> display;
  if (!listing) display = testsupport::OwnDisplayOrExit(testsupport::PrivateDisplay::WindowManager::None);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  if (listing) return RUN_ALL_TESTS();
  testsupport::KeepScreenOfFailedTests();

  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  int result = 0;
  {
    // The application closes its connection before the display ends.
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallCalculations();
    result = RUN_ALL_TESTS();
    KeepOpenGlDriversLoaded();
  }
  return result;
}
