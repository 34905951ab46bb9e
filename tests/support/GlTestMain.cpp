// Test entry for tests that need a real OpenGL context. The offscreen platform has none, so
// these run on an X display of the process's own (a virtual one, drawn by Mesa's software
// renderer), whatever display the session names. No window manager frames their windows (the
// window tests that need one are the label desktop's), unless HG_GUI_PLATFORM=xcb asks for the
// window tests on a person's desktop: then openbox frames them as it frames the label gui's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "project/Calculations.h"
#include "support/DisplayTestMain.h"
#include "support/EachTestAfresh.h"
#include "platform/LongWork.h"
#include "support/ReportFilesLeft.h"
#include "support/ThreadsAtExit.h"

int main(int argc, char** argv) {
  testsupport::EndThreadsBeforeTheLeakCheck();
  const bool listing = testsupport::OnlyListing(argc, argv);  // read before GoogleTest takes its flags out
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  std::unique_ptr<testsupport::PrivateDisplay> display;
  using Manager = testsupport::PrivateDisplay::WindowManager;
  const Manager manager = testsupport::AsOnAPersonsDesktop() ? Manager::Openbox : Manager::None;
  if (!listing) display = testsupport::OwnDisplayOrExit(manager);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  // A long work begun inside another is a fault: the test program ends naming both.
  platform::AbortOnNestedWork(true);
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
    testsupport::EndTestThreads();
    testsupport::KeepOpenGlDriversLoaded();
  }
  return result;
}
