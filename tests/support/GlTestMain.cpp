// Test entry for tests that need a real OpenGL context. The offscreen platform has none, so
// these run on an X display; without one the process runs itself again under xvfb-run, which
// brings a virtual display with Mesa's software renderer.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "project/Calculations.h"
#include "support/EachTestAfresh.h"
#include "support/ReportFilesLeft.h"

namespace {

bool OnlyListing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  }
  return false;
}

// Replaces this process by the same command under xvfb-run; returns only when that fails.
void RunUnderVirtualDisplay(int argc, char** argv) {
  std::vector<char*> args;
  std::string runner = "xvfb-run";
  std::string autoServer = "-a";
  args.push_back(runner.data());
  args.push_back(autoServer.data());
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::setenv("HG_UNDER_XVFB", "1", 1);
  ::execvp("xvfb-run", args.data());
}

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
  const char* display = std::getenv("DISPLAY");
  bool noDisplay = display == nullptr || *display == '\0';
  bool listing = OnlyListing(argc, argv);  // read before GoogleTest takes its flags out
  if (noDisplay && !listing && std::getenv("HG_UNDER_XVFB") == nullptr) {
    RunUnderVirtualDisplay(argc, argv);
    std::fprintf(stderr, "No X display and xvfb-run could not be started\n");
    return 1;
  }
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  if (listing) return RUN_ALL_TESTS();

  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  InstallCalculations();
  const int result = RUN_ALL_TESTS();
  KeepOpenGlDriversLoaded();
  return result;
}
