// The three spreadsheet reports of a calculation point.
#include "noise/calculation/MicrofReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/DesktopShell.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/Workbook.h"
#include "support/ThePerson.h"
#include "world/Architect.h"

namespace {

// A report written and opened without a word for the person.
::testing::AssertionResult Quiet(const TReportOutcome& outcome) {
  // An outcome without steps counts as quiet. A step can be a message or a written file that no
  // program opened, so both make the check fail.
  if (outcome.Steps.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  // A step carries either a path in NotOpened or a text in Message. The path wins when it is set,
  // so the failure names the file that stayed unopened.
  for (const TReportStep& step : outcome.Steps)
    failure << (step.NotOpened.empty() ? step.Message : step.NotOpened.string()) << "\n";
  return failure;
}

// La and MaxLa are taken as given and are not worked out from the bands, so the three numbers need
// not agree with one another.
TSoundVals Flat(double v, double La, double MaxLa) {
  TSoundVals s;
  s.Okt.fill(v);
  s.La = La;
  s.MaxLa = MaxLa;
  return s;
}

// Builds a world with one constant source, one pulse source and one outdoor point, and replaces
// the propagation with a stub. The stub leaves its own caption in the sheet and its own entry in
// propagated_, so a test can check both what was printed and what was calculated.
class MicrofReportsTest : public ::testing::Test {
 protected:
  MicrofReportsTest() {
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    uiScope_ = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
    auto desktop = std::make_unique<platform::RecordingDesktopShell>();
    // The raw pointer is taken before the move, because the scope owns the shell afterwards. It
    // stays valid as long as desktopScope_ lives, which includes the body of the destructor.
    desktop_ = desktop.get();
    desktopScope_ = std::make_unique<platform::ScopedDesktopShell>(std::move(desktop));
    TNMicrofTips kind;
    kind.Tip = kDefaultMicrofTip;
    kind.Name = "Территория жилой застройки";
    kind.Day = Flat(55, 55, 70);
    kind.Night = Flat(45, 45, 60);
    Commander().MicrofTips = {kind};
    Commander().SoundPower = [](TInitialSoundVals&, bool) {
      TDayNightVals v;
      v.Day = Flat(80, 85, 90);
      v.Night = Flat(70, 75, 80);
      return v;
    };
    // Each call is recorded, but a row is written only when the context asks for detail. That
    // separates "calculated" from "printed": the summary test expects two calls and no such rows.
    answers_.OutdoorLevels = [this](const TSoundObj& snd, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
      propagated_.push_back(snd.Name);
      if (ctx.WritesDetail()) ctx.Report()->NoteRow("распространение " + snd.Name);
      TDayNightVals v;
      // The constant source gives 50 dB by day and the pulse one 40 dB, so a band of the sum holds
      // 10·log10(1e5 + 1e4), about 50.4 dB.
      v.Day = Flat(snd.InitialData.isPulse ? 40 : 50, snd.InitialData.isPulse ? 40 : 50, 60);
      v.Night = Flat(30, 30, 40);
      return v;
    };
    // The order matters: the constant source becomes Sounds[0] and the pulse one Sounds[1], and
    // the test of the Disabled marks addresses them by these indices.
    for (const auto& [name, pulse] :
         {std::pair<const char*, bool>{"Постоянный", false}, {"Непостоянный", true}}) {
      auto snd = std::make_unique<TSoundObj>(&world_);
      snd->Name = name;
      snd->SetPointGeometry(MakeXYZ(1, 2, 3));
      snd->InitialData.isPulse = pulse;
      TSoundObj* added = Commander().AddSoundToList(std::move(snd));
      Commander().RootSoundsGroup()->AddSoundToGroup(added, false);
    }
    auto mic = std::make_unique<TMicrofObj>(&world_);
    mic->Name = "Т1";
    mic->Coord = MakeXYZ(10, 0, 1.5);
    point_ = Commander().AddMicrofToList(std::move(mic));
  }
  ~MicrofReportsTest() override {
    // The protocol switches are global, so a test that ended early would otherwise leave them on
    // for the next one. The workbooks handed to the desktop are real files and are deleted here
    // too.
    SetExcelProtocol(false);
    for (const auto& file : desktop_->Opened()) std::filesystem::remove(file);
  }
  TSoundCommander& Commander() { return *world_.SoundCommander; }
  // Reads column 1 of the first sheet and leaves out blank cells, so an index in the result gives
  // the order of the captions, not their row numbers.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    const platform::Worksheet& sheet = *world_.ExcelReport->Sheets.at(0);
    const auto used = sheet.UsedArea();
    // A sheet without any written cell has no used area. Testing it in the loop condition keeps
    // the dereference from happening then and gives an empty list.
    for (int row = 1; used && row <= used->LastRow; ++row)
      if (!sheet.Text(row, 1).empty()) captions.push_back(sheet.Text(row, 1));
    return captions;
  }
  bool Has(const std::string& caption) {
    const auto c = Captions();
    return std::find(c.begin(), c.end(), caption) != c.end();
  }
  // A caption that is not in the sheet gives the number of captions, one past the last valid
  // index.
  std::ptrdiff_t IndexOf(const std::string& caption) {
    const auto c = Captions();
    return std::find(c.begin(), c.end(), caption) - c.begin();
  }

  // Members are destroyed in reverse order, so the two scopes below go first and the world last.
  TWorld world_;
  TPointAnswers answers_;
  TMicrofObj* point_ = nullptr;
  std::vector<std::string> propagated_;
  platform::RecordingDesktopShell* desktop_ = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope_;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope_;
};

TEST_F(MicrofReportsTest, AllSourcesGivesTheProtocolTheLimitsAndTheBibliography) {
  ASSERT_TRUE(
      Quiet(MicrofReportToExcel(*point_, kMicrofReportAllSources, testsupport::ThePerson(), answers_)));
  EXPECT_TRUE(Has("распространение Постоянный"));
  EXPECT_TRUE(Has("распространение Непостоянный"));
  EXPECT_TRUE(Has("Уровни звукового давления в расчётной точке Т1"));
  ASSERT_EQ(world_.ExcelReport->Sheets.size(), 2u);
  EXPECT_EQ(world_.ExcelReport->Sheets[0]->Name(), "Расчет");
  EXPECT_EQ(world_.ExcelReport->Sheets[1]->Name(), "Список литературы");
  EXPECT_EQ(desktop_->Opened().size(), 1u);
  // The report command switches the protocol on for its own run and has to leave it off when it
  // returns.
  EXPECT_FALSE(ExcelProtocolOn);
  EXPECT_EQ(point_->CalcResults.size(), 2u);
}

TEST_F(MicrofReportsTest, ConstantSourcesComeFirstThenTheOthersAndThePointKeepsTheWholeSum) {
  ASSERT_TRUE(
      Quiet(MicrofReportToExcel(*point_, kMicrofReportPulseApart, testsupport::ThePerson(), answers_)));
  // The four positions are compared as a chain: heading, its source, next heading, its source. A
  // source printed under the wrong heading breaks one of the links.
  const auto constant = IndexOf("Постоянные источники шума");
  const auto other = IndexOf("Непостоянные источники шума");
  const auto first = IndexOf("распространение Постоянный");
  const auto second = IndexOf("распространение Непостоянный");
  EXPECT_LT(constant, first);
  EXPECT_LT(first, other);
  EXPECT_LT(other, second);
  EXPECT_EQ(std::count(propagated_.begin(), propagated_.end(), "Постоянный"), 2)
      << "its section and the final sum";
  // Each section covers one source, so a point left with the results of the last section would
  // hold one entry here instead of two.
  EXPECT_EQ(point_->CalcResults.size(), 2u);
}

// A band no source reaches holds no level: the point's result rows print "—" there, as the
// point's window and the exceedance rows do, never a 0 that reads as a level.
TEST_F(MicrofReportsTest, ABandWithoutALevelIsPrintedAsNoneInTheResultRows) {
  // The fixture's stub is copied before it is replaced. The new lambda holds that copy, so calling
  // it cannot lead back into the lambda itself.
  const auto propagate = answers_.OutdoorLevels;
  answers_.OutdoorLevels = [propagate](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar, TCalcContext& ctx) {
    TDayNightVals v = propagate(snd, mic, sumSoFar, ctx);
    // Zero stands for "no level" in a band. Both sources lose the same band in both periods, so
    // nothing is left there to add up.
    v.Day.Okt[0] = 0;
    v.Night.Okt[0] = 0;
    return v;
  };
  ASSERT_TRUE(Quiet(MicrofReportToExcel(*point_, kMicrofReportSummary, testsupport::ThePerson(), answers_)));
  ASSERT_DOUBLE_EQ(point_->Lp.Day.Okt[0], 0) << "no level at 31.5 Hz";
  const platform::Worksheet& sheet = *world_.ExcelReport->Sheets.at(0);
  for (const char* caption :
       {"Уровни звукового давления днём, Lрт, дБ", "Уровни звукового давления ночью, Lрт, дБ",
        "Превышение днём, дБ", "Превышение ночью, дБ"}) {
    SCOPED_TRACE(caption);
    // Rows are counted from 1, so 0 can mean "not found yet". The loop ends at the first match
    // because its condition also tests row.
    int row = 0;
    for (int r = 1; r <= sheet.UsedArea()->LastRow && row == 0; ++r)
      if (sheet.Text(r, 1) == caption) row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(sheet.Text(row, kFirstBandColumn), kNoLevelText);
    // The next band does hold a level, which shows that the dash belongs to the empty band and not
    // to the whole row.
    EXPECT_NE(sheet.Text(row, kFirstBandColumn + 1), kNoLevelText);
  }
}

TEST_F(MicrofReportsTest, TheSummaryHoldsTheResultRowsOnly) {
  ASSERT_TRUE(Quiet(MicrofReportToExcel(*point_, kMicrofReportSummary, testsupport::ThePerson(), answers_)));
  EXPECT_FALSE(Has("распространение Постоянный"));
  EXPECT_TRUE(Has("Уровни звукового давления днём, Lрт, дБ"));
  EXPECT_EQ(propagated_.size(), 2u) << "the point was calculated once";
  EXPECT_GT(point_->Lp.Day.La, 50);
}

}  // namespace

namespace {

TEST_F(MicrofReportsTest, TheSectionsLeaveEverySourcesOwnMarkAsItWas) {
  // The two marks start out different, so a report that reset all sources to one common value
  // would be caught whichever value it chose.
  Commander().Sounds[0]->Disabled = false;
  Commander().Sounds[1]->Disabled = true;
  ASSERT_TRUE(
      Quiet(MicrofReportToExcel(*point_, kMicrofReportPulseApart, testsupport::ThePerson(), answers_)));
  EXPECT_FALSE(Commander().Sounds[0]->Disabled);
  EXPECT_TRUE(Commander().Sounds[1]->Disabled);
  EXPECT_EQ(std::count(propagated_.begin(), propagated_.end(), "Непостоянный"), 0)
      << "switched off by the person";
}

// Every kind of report tells the person once that a source's contribution failed, naming the
// point and the source: the protocol and the levels lack that source.
TEST_F(MicrofReportsTest, EveryKindTellsOnceTheSourceWhoseContributionFailed) {
  const auto propagate = answers_.OutdoorLevels;
  answers_.OutdoorLevels = [propagate](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar, TCalcContext& ctx) {
    if (snd.Name != "Непостоянный") return propagate(snd, mic, sumSoFar, ctx);
    // The failure is reported through the context and not thrown, so the calculation goes on with
    // the other source. The cleared levels add nothing to the sum.
    ctx.ContributionFailed(snd);
    TDayNightVals none;
    none.Clear();
    return none;
  };
  for (const int kind : {kMicrofReportAllSources, kMicrofReportPulseApart, kMicrofReportSummary}) {
    SCOPED_TRACE(kind);
    // The list is new for each kind, so a size of 1 means once per report. FailedSources lives on
    // in the same point, and its single entry below shows that each run replaces the list.
    std::vector<std::string> told;
    testsupport::TellingInto<> command(told);
    const TReportOutcome outcome = MicrofReportToExcel(*point_, kind, command, answers_);
    ASSERT_TRUE(Quiet(outcome));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("РТ «Т1»: Непостоянный"), std::string::npos) << told[0];
    EXPECT_EQ(point_->FailedSources, std::vector<std::string>{"Непостоянный"});
    EXPECT_TRUE(point_->HasTroubles);
  }
}

// A point whose calculation fails is told, with its cause, by every kind of report (once: the
// sections of the pulse kind are told by the recalculation after them), and marked: the
// protocol and the levels are partial.
TEST_F(MicrofReportsTest, EveryKindTellsOnceThatThePointsCalculationFailedAndWhy) {
  answers_.PrepareRooms = [](TSoundCommander&) { throw std::runtime_error("нет данных помещения"); };
  for (const int kind : {kMicrofReportAllSources, kMicrofReportPulseApart, kMicrofReportSummary}) {
    SCOPED_TRACE(kind);
    // The mark is taken back before each kind, so that each report has to set it again by itself.
    point_->HasTroubles = false;
    std::vector<std::string> told;
    testsupport::TellingInto<> command(told);
    const TReportOutcome outcome = MicrofReportToExcel(*point_, kind, command, answers_);
    EXPECT_TRUE(Quiet(outcome));
    EXPECT_EQ(told, std::vector<std::string>{"Ошибка расчёта точки «Т1»: нет данных помещения\n"
                                             "Уровни в точке рассчитаны не полностью."});
    EXPECT_TRUE(point_->CalcFailed);
    EXPECT_TRUE(point_->HasTroubles);
  }
}

}  // namespace
