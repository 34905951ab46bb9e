// What a report command tells after the model wrote its report: the messages in their order and,
// for a report no program opened, where it is and a copy where the person chooses.
#include "views/kit/ReportTelling.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "noise/model/ExcelReport.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"

namespace {

// Fixture that puts a scripted person in place for the test's lifetime and writes a small report
// file into a temporary directory. A test queues the answers first, then calls TellReport and
// reads what was shown.
class ReportTelling : public ::testing::Test {
 protected:
  ReportTelling() {
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    // The plain pointer is taken before the move, because owned is null afterwards.
    person = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
    // The unnamed stream closes at the end of this statement, so the text is on disk before a test
    // body runs.
    std::ofstream(written) << "отчёт";
  }

  std::string ReadBack(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Must stay declared before written, whose initializer uses it.
  const testsupport::TempDir dir;
  const std::filesystem::path written = dir / "Отчёт_1.xlsx";
  platform::ScriptedUserInteraction* person = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

TEST_F(ReportTelling, TheStepsAreToldInTheirOrderAndACopyIsSavedWhereThePersonChose) {
  TReportOutcome outcome;
  outcome.Tell("Первое");
  outcome.FileNotOpened(written);
  outcome.Tell("Второе");
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName((dir / "Копия.xlsx").string());
  TellReport(outcome);
  const std::vector<platform::ShownText>& shown = person->Shown();
  // Two messages and the question, which stands where FileNotOpened was called, between them.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Первое");
  EXPECT_EQ(shown[1].kind, platform::ShownText::Kind::Question);
  EXPECT_EQ(shown[1].text, ReportNotOpenedQuestion(written.string()));
  EXPECT_EQ(shown[2].text, "Второе");
  EXPECT_EQ(ReadBack(dir / "Копия.xlsx"), "отчёт");
  EXPECT_EQ(person->PendingAnswers(), 0);
}

TEST_F(ReportTelling, ADeclinedOrCancelledCopyKeepsOnlyTheWrittenReportAndAFailedOneIsNamed) {
  TReportOutcome outcome;
  outcome.FileNotOpened(written);
  person->QueueAnswer(platform::Answer::No);
  TellReport(outcome);
  // The same outcome is told again; this time the copy is accepted but the file name is cancelled.
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(std::nullopt);
  TellReport(outcome);
  EXPECT_TRUE(person->Messages().empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
      << "only the written report";

  // The folder in this path is never created, so the copy cannot be written there.
  const std::string lost = (dir / "нет" / "Копия.xlsx").string();
  person->QueueAnswer(platform::Answer::Yes);
  person->QueueFileName(lost);
  TellReport(outcome);
  ASSERT_EQ(person->Messages().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the reason after the line break open.
  EXPECT_EQ(person->Messages()[0].rfind("Не удалось сохранить копию отчёта в файл " + lost + ":\n", 0), 0u)
      << person->Messages()[0];
  EXPECT_TRUE(std::filesystem::exists(written));
}

}  // namespace
