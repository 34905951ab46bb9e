// Test entry for window tests: one QApplication for the whole run, on Qt's offscreen platform, or
// with HG_GUI_PLATFORM=xcb on an X display of the process's own with a window manager, as a person
// meets the windows (pop-ups then open windows of their own and take the keyboard).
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
  const bool onX = testsupport::AsOnAPersonsDesktop() && !testsupport::OnlyListing(argc, argv);
  // Whatever platform the session names (a desktop's Wayland, say), the tests run on this one.
  ::setenv("QT_QPA_PLATFORM", onX ? "xcb" : "offscreen", 1);
  std::unique_ptr<testsupport::PrivateDisplay> display;
  if (onX) display = testsupport::OwnDisplayOrExit(testsupport::PrivateDisplay::WindowManager::Openbox);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  // A long work begun inside another is a fault: the test program ends naming both.
  platform::AbortOnNestedWork(true);
  if (onX) testsupport::KeepScreenOfFailedTests();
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
  }
  return result;
}
