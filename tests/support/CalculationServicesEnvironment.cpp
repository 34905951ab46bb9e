// Linked into the test programs that take GoogleTest's own main: the calculations' operations are
// installed before the first test, as the program installs them at its start, and every test is
// checked for the report files it leaves.
#include <gtest/gtest.h>

#include "platform/LongWork.h"
#include "project/Calculations.h"
#include "support/ReportFilesLeft.h"

namespace {

class TCalculationServicesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { InstallCalculations(); }
};

const ::testing::Environment* const kCalculationServices =
    ::testing::AddGlobalTestEnvironment(new TCalculationServicesEnvironment);

const bool kReportFilesChecked = [] {
  testsupport::InstallReportFilesLeftCheck();
  // A long work begun inside another is a fault: the test program ends naming both.
  platform::AbortOnNestedWork(true);
  return true;
}();

}  // namespace
