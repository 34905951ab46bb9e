// Test entry for window tests: one QApplication for the whole run, on the offscreen platform
// unless the environment names another.
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "factors/ui/MicRisk.h"
#include "project/Calculations.h"
#include "support/EachTestAfresh.h"
#include "support/ReportFilesLeft.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::InstallFreshStartForEachTest();
  testsupport::InstallReportFilesLeftCheck();
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // The windows other windows embed, installed as the main window installs them.
  InstallMicRiskPage();
  InstallCalculations();
  return RUN_ALL_TESTS();
}
