/*
 * Tells which report spreadsheets a test wrote by listing the temporary folder before and after
 * and taking the difference. The folder is looked up anew at each listing, so the TMPDIR set at
 * program start holds for the later ones. The cleanup object removes new files silently, while the
 * listener also fails the test that left them.
 */
#include "support/ReportFilesLeft.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {

namespace {

// The stem of the spreadsheets the program writes for a report to show (ExcelReport.cpp).
constexpr const char* kReportStem = "Отчёт_";

}  // namespace

std::set<std::filesystem::path> ReportFilesInTemp() {
  std::set<std::filesystem::path> files;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return files;
  // A folder that cannot be opened gives an end iterator through the error argument, hence an
  // empty set.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // rfind with position 0 matches at the start of the name alone, so this is a prefix test.
    if (name.rfind(kReportStem, 0) == 0 && entry.path().extension() == ".xlsx") files.insert(entry.path());
  }
  return files;
}

ReportFilesCleanup::ReportFilesCleanup() : before_(ReportFilesInTemp()) {}

ReportFilesCleanup::~ReportFilesCleanup() {
  for (const std::filesystem::path& file : ReportFilesInTemp()) {
    std::error_code ignored;
    if (before_.count(file) == 0) std::filesystem::remove(file, ignored);
  }
}

void ReportFilesLeftCheck::OnTestProgramStart(const ::testing::UnitTest&) {
  std::error_code error;
  const std::filesystem::path given = std::filesystem::temp_directory_path(error);
  if (error) return;
  const std::filesystem::path own = given / ("hgtests-" + std::to_string(::getpid()));
  std::filesystem::create_directories(own, error);
  // If the folder cannot be made, TMPDIR stays as it was given.
  if (!error) ::setenv("TMPDIR", own.c_str(), 1);
}

void ReportFilesLeftCheck::OnTestStart(const ::testing::TestInfo&) {
  before_ = ReportFilesInTemp();
}

void ReportFilesLeftCheck::OnTestEnd(const ::testing::TestInfo& test) {
  std::string left;
  for (const std::filesystem::path& file : ReportFilesInTemp()) {
    if (before_.count(file) != 0) continue;
    left += " " + file.string();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  if (!left.empty())
    ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left report files:" << left;
}

void ReportFilesLeftCheck::OnTestProgramEnd(const ::testing::UnitTest&) {
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::temp_directory_path(ignored), ignored);
}

// Call it before the tests run, or the start event that sets the folder is missed. googletest owns
// the appended listener and deletes it.
void InstallReportFilesLeftCheck() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReportFilesLeftCheck);
}

}  // namespace testsupport
