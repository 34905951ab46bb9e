/*
 * Starts a Qt application with an OpenGL format for the benchmarks, runs them and then calls the
 * registered releases. Without a display the process first replaces itself with the same command
 * under a virtual one.
 */
#include "support/GlBenchMain.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/LargeBlocks.h"
#include "project/Calculations.h"

namespace {

// A local static is made on first use, so registering does not depend on initialisation order
// between files.
std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}

// Replaces this process by the same command under xvfb-run; returns only when that fails.
void RunUnderVirtualDisplay(int argc, char** argv) {
  std::vector<char*> args;
  std::string runner = "xvfb-run";
  std::string autoServer = "-a";
  std::string screen = "-s";
  std::string screenSize = "-screen 0 1280x1024x24";
  args.push_back(runner.data());
  args.push_back(autoServer.data());
  args.push_back(screen.data());
  args.push_back(screenSize.data());
  for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
  // execvp needs a null pointer to end the list.
  args.push_back(nullptr);
  ::setenv("HG_UNDER_XVFB", "1", 1);
  ::execvp("xvfb-run", args.data());
}

}  // namespace

void AtGlBenchEnd(std::function<void()> release) {
  Releases().push_back(std::move(release));
}

int main(int argc, char** argv) {
  // The heap as the program has it (app/Program.cpp), so that its start and openings compare.
  platform::RestartWithLargePageHeap(argv);
  const char* display = std::getenv("DISPLAY");
  // The variable set before the relaunch prevents an endless chain of relaunches.
  if ((display == nullptr || *display == '\0') && std::getenv("HG_UNDER_XVFB") == nullptr) {
    RunUnderVirtualDisplay(argc, argv);
    std::fprintf(stderr, "No X display and xvfb-run could not be started\n");
    return 1;
  }
  // The default format must be set before the application is made.
  QSurfaceFormat format;
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  QApplication app(argc, argv);
  // QApplication may take the locale from the environment; this restores the decimal point.
  std::setlocale(LC_NUMERIC, "C");
  InstallCalculations();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Last registered, first released, while the application still exists.
  for (auto it = Releases().rbegin(); it != Releases().rend(); ++it) (*it)();
  Releases().clear();
  benchmark::Shutdown();
  return 0;
}
