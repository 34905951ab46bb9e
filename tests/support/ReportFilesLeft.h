#pragma once
// A test that shows a report leaves its spreadsheet («Отчёт_*.xlsx») in the temporary folder,
// where the program writes it for the desktop to open: each test takes away what it wrote. The
// check gives each test program a temporary folder of its own (test programs run side by side),
// fails the run for a test that leaves a report there, names the test and the files, and removes
// them so that the tests after it start clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace testsupport {

// The report spreadsheets in the temporary folder now.
std::set<std::filesystem::path> ReportFilesInTemp();

class ReportFilesLeftCheck : public ::testing::EmptyTestEventListener {
 public:
  // The program's temporary folder (TMPDIR) becomes one of its own under the one it was given.
  void OnTestProgramStart(const ::testing::UnitTest&) override;
  void OnTestStart(const ::testing::TestInfo&) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;
  // The program's own temporary folder goes when it is empty.
  void OnTestProgramEnd(const ::testing::UnitTest&) override;

 private:
  std::set<std::filesystem::path> before_;
};

// Takes away, when it goes, the report spreadsheets written while it lived: a test that shows
// reports holds one for its whole body.
class ReportFilesCleanup {
 public:
  ReportFilesCleanup();
  ~ReportFilesCleanup();
  ReportFilesCleanup(const ReportFilesCleanup&) = delete;
  ReportFilesCleanup& operator=(const ReportFilesCleanup&) = delete;

 private:
  std::set<std::filesystem::path> before_;
};

// Installs the check on every test of the program.
void InstallReportFilesLeftCheck();

}  // namespace testsupport
