// Test entry for the window tests on a real window system: Qt's xcb platform on an X display of
// the process's own with a window manager, where a drop-down list, a menu or a modal dialog is a
// window of its own that the window manager and the X server give the keyboard to, as on a
// person's desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "factors/ui/MicRisk.h"
#include "project/Calculations.h"
#include "support/DisplayTestMain.h"
#include "support/EachTestAfresh.h"
#include "platform/LongWork.h"
#include "support/ReportFilesLeft.h"
#include "support/ThreadsAtExit.h"

int main(int argc, char** argv) {
  testsupport::EndThreadsBeforeTheLeakCheck();
  const bool listing = testsupport::OnlyListing(argc, argv);
  ::setenv("QT_QPA_PLATFORM", listing ? "offscreen" : "xcb", 1);
  std::unique_ptr<testsupport::PrivateDisplay> display;
  if (!listing) display = testsupport::OwnDisplayOrExit(testsupport::PrivateDisplay::WindowManager::Openbox);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  // A long work begun inside another is a fault: the test program ends naming both.
  platform::AbortOnNestedWork(true);
  testsupport::KeepScreenOfFailedTests();
  int result = 0;
  {
    // The application closes its connection before the display ends.
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The windows other windows embed, installed as the main window installs them.
    InstallMicRiskPage();
    InstallCalculations();
    result = RUN_ALL_TESTS();
    testsupport::EndTestThreads();
    // The scene window's tests draw with OpenGL here too.
    testsupport::KeepOpenGlDriversLoaded();
  }
  return result;
}
