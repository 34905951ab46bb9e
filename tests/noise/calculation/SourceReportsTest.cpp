// The reports of points and sources: the bibliography sheet, the display of area splitting, the
// protocol of a composite source's point, the impact report of a source and the two tables of
// sources. The world's report is read from the workbook in memory, the tables from the file the
// desktop was asked to open. The propagation and the emission answer what the test hands the
// reports.

#include "noise/calculation/SourceReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/NoiseReports.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "noise/propagation/PropagationEntry.h"
#include "platform/DesktopShell.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/Workbook.h"
#include "support/PointMatchers.h"
#include "support/ThePerson.h"
#include "support/XlsxReader.h"
#include "world/Architect.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using platform::Worksheet;

namespace {

// Levels of every band v, La and MaxLa as given.
TSoundVals Flat(double v, double La, double MaxLa) {
  TSoundVals s;
  s.Okt.fill(v);
  s.La = La;
  s.MaxLa = MaxLa;
  return s;
}

// Joins separate day and night levels, so that a test can give the two periods different numbers
// and notice when a row takes the wrong one.
TDayNightVals DayNight(const TSoundVals& day, const TSoundVals& night) {
  TDayNightVals v;
  v.Day = day;
  v.Night = night;
  return v;
}

// The common ground of the report tests: a world with one kind of point, one cited document, a
// recording desktop and stubbed answers for power and propagation. A test adds sources and points,
// sets what each source yields in levels_, runs a report and then reads the workbook, the recorded
// calls and what was told.
class ReportsFixture : public ::testing::Test {
 protected:
  ReportsFixture() {
    auto ui = std::make_unique<platform::ScriptedUserInteraction>();
    // Both raw pointers are taken before the objects are moved into their scopes, which own them
    // from then on. The tests script cancels and read progress through them.
    ui_ = ui.get();
    uiScope_ = std::make_unique<platform::ScopedUserInteraction>(std::move(ui));
    auto desktop = std::make_unique<platform::RecordingDesktopShell>();
    desktop_ = desktop.get();
    desktopScope_ = std::make_unique<platform::ScopedDesktopShell>(std::move(desktop));
    // A kind of point with its norms, and the literature cited.
    TNMicrofTips kind;
    // The kind is given separate day and night norms, and its first day band stands apart with 90
    // against 55 in the others.
    kind.Tip = kDefaultMicrofTip;
    kind.Name = "Территория жилой застройки";
    kind.Day = Flat(55, 55, 70);
    kind.Day.Okt[0] = 90;
    kind.Night = Flat(45, 45, 60);
    Commander().MicrofTips = {kind};
    Commander().SourcesList.AddSource("СП 51.13330.2011 Защита от шума", 9101);
    // The power the sources are prepared with and the one the tables ask.
    Commander().SoundPower = [](TInitialSoundVals&, bool) {
      return DayNight(Flat(80, 85, 90), Flat(70, 75, 80));
    };
    // This is a copy of the function above. A test that replaces answers_.SoundPower changes what
    // the tables ask, while the power the sources are prepared with stays the same.
    answers_.SoundPower = Commander().SoundPower;
    // Every source gives the levels the test set for it and leaves a row of its own.
    answers_.OutdoorLevels = [this](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                                    TCalcContext& ctx) {
      // The four lists grow together, one entry per call, so the same index in each describes the
      // same propagation. They are filled before the levels are returned and thus show the state
      // the report had at the moment of asking.
      propagated_.push_back(snd.Name);
      lpAtPropagation_.push_back(mic.Lp);
      sumAtPropagation_.push_back(sumSoFar);
      busyAtPropagation_.push_back(ui_->BusyCursorDepth());
      // The row appears only in a protocol with detail. Tests use it as an anchor: they find it
      // with RowOf and count the rows that follow it.
      if (ctx.WritesDetail()) ctx.Report()->NoteRow("распространение " + snd.Name);
      // A source the test gave no levels is still recorded and simply answers with default values.
      const auto found = levels_.find(&snd);
      return found != levels_.end() ? found->second : TDayNightVals{};
    };
  }
  ~ReportsFixture() override {
    // The switches are global and outlive the fixture, so they are put back even after a test that
    // set them by hand. The opened workbooks are files on disk and are removed.
    SetExcelProtocol(false);
    for (const auto& file : desktop_->Opened()) std::filesystem::remove(file);
  }

  TSoundCommander& Commander() { return *world_.SoundCommander; }
  // The command's feedback: the person's progress and busy cursor the fixture installed, what a
  // report tells the person kept in told_.
  platform::IFeedback& Command() { return command_; }
  TExcelReport& Report() { return *world_.ExcelReport; }

  // The commander's list takes ownership, and the group only files the source under itself. The
  // pointer returned is therefore valid as long as the source stays in the list.
  TSoundObj* AddSound(TSoundsGroup& group, const std::string& name, const TXYZ& at = MakeXYZ(1, 2, 3)) {
    auto snd = std::make_unique<TSoundObj>(&world_);
    snd->Name = name;
    snd->SetPointGeometry(at);
    TSoundObj* added = Commander().AddSoundToList(std::move(snd));
    group.AddSoundToGroup(added, false);
    return added;
  }
  // The point belongs to the commander's list and the caller gets a plain pointer to it. The
  // default position lies outdoors, since no ParentRoom is set here.
  TMicrofObj* AddPoint(const std::string& name, const TXYZ& at = MakeXYZ(10, 0, 1.5)) {
    auto mic = std::make_unique<TMicrofObj>(&world_);
    mic->Name = name;
    mic->Coord = at;
    return Commander().AddMicrofToList(std::move(mic));
  }

  // Column 1 of every written row of the sheet, in order (merged rows keep their text there).
  static std::vector<std::string> Captions(const Worksheet& sheet) {
    std::vector<std::string> captions;
    // An empty sheet has no used area, and the early return gives an empty list for it.
    const auto used = sheet.UsedArea();
    if (!used) return captions;
    for (int row = 1; row <= used->LastRow; ++row) {
      const std::string text = sheet.Text(row, 1);
      if (!text.empty()) captions.push_back(text);
    }
    return captions;
  }
  // The row of the sheet whose column 1 holds the text; 0 when none.
  static int RowOf(const Worksheet& sheet, const std::string& caption, int from = 1) {
    // The text has to match in full. A heading that continues with the point's name and
    // coordinates is not found by its first words alone. Rows count from 1, which leaves 0 free to
    // mean "none".
    const auto used = sheet.UsedArea();
    for (int row = from; used && row <= used->LastRow; ++row)
      if (sheet.Text(row, 1) == caption) return row;
    return 0;
  }
  static int CountOf(const Worksheet& sheet, const std::string& caption) {
    const std::vector<std::string> captions = Captions(sheet);
    return static_cast<int>(std::count(captions.begin(), captions.end(), caption));
  }

  // The world is declared first and is therefore destroyed last, after the feedback, the answers
  // and the scopes that the tests use together with it.
  TWorld world_;
  TSourceReportAnswers answers_;
  std::vector<std::string> told_;
  // The feedback writes into told_, which has to be declared before it: members are initialised in
  // the order of declaration.
  testsupport::TellingInto<platform::DeskFeedback> command_{told_};
  std::map<const TSoundObj*, TDayNightVals> levels_;
  std::vector<std::string> propagated_;
  std::vector<TDayNightVals> lpAtPropagation_;
  std::vector<TDayNightVals> sumAtPropagation_;
  std::vector<int> busyAtPropagation_;
  platform::ScriptedUserInteraction* ui_ = nullptr;
  platform::RecordingDesktopShell* desktop_ = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> uiScope_;
  std::unique_ptr<platform::ScopedDesktopShell> desktopScope_;
};

// ---- Bibliography ------------------------------------------------------------------------------

using Bibliography = ReportsFixture;

TEST_F(Bibliography, ThePointWritesTheWorldsListOfDataSources) {
  Commander().SourcesList.AddSource("Первый источник", 9001);
  Commander().SourcesList.AddSource("Второй источник", 9002);
  TMicrofObj* point = AddPoint("Т1");
  // The test starts the workbook and sets the switch itself, because LiteratureToExcel writes into
  // a report that is already running and only while the protocol is on.
  ASSERT_TRUE(Report().Init());
  ExcelProtocolOn = true;
  point->LiteratureToExcel();
  ASSERT_NE(Report().CurSheet, nullptr);
  const Worksheet& sheet = *Report().CurSheet;
  EXPECT_EQ(sheet.Name(), "Список литературы");
  const TSourceList& sources = Commander().SourcesList;
  ASSERT_GE(sources.Count(), 3);
  // Item 0 is not printed, and the heading takes row 1 instead. Item i therefore stands in row i +
  // 1, and the last row equals Count: with four items, items 1 to 3 fill rows 2 to 4.
  EXPECT_EQ(Report().CurRow, sources.Count());
  EXPECT_EQ(sheet.Text(1, 1), "Список литературы");
  for (int i = 1; i < sources.Count(); ++i)
    EXPECT_EQ(sheet.Text(i + 1, 1), std::to_string(i) + ". " + sources.Item(i)->SourceName);
  // The frame has to reach the last source, not just the heading.
  EXPECT_TRUE(sheet.Format(sources.Count(), 1).Border);
}

TEST_F(Bibliography, NothingWithoutTheProtocolSwitch) {
  TMicrofObj* point = AddPoint("Т1");
  ASSERT_TRUE(Report().Init());
  ExcelProtocolOn = false;
  point->LiteratureToExcel();
  // Init opens a workbook without sheets, so a count of 0 shows that not even an empty
  // bibliography sheet was added.
  EXPECT_EQ(Report().Excel->SheetCount(), 0);
}

// ---- Display of area splitting -----------------------------------------------------------------

struct AreaSplitDisplay : ReportsFixture {
  // An area source of the world: the rectangle (0, 0)-(width, height) and its surface.
  void AddArea(double width, double height, double surface) {
    // The surface is handed over separately and is not calculated from the perimeter, so a caller
    // has to pass a value that fits the rectangle.
    auto area = std::make_unique<TPolygonBody>();
    area->Perimeter = interiortest::Rect(0, 0, width, height);
    area->Surface = surface;
    world_.WPolygonBodyes.push_back(std::move(area));
  }
};

// Checks both directions of the exchange: what the split is asked with for each area, and how its
// answers are joined into TempPoints in the order of the areas.
TEST_F(AreaSplitDisplay, TempPointsBecomeTheSplitOfEveryPolygonForThePoint) {
  struct Call {
    TAXYZ polygon;
    TXYZ receiver;
    double surface;
  };
  std::vector<Call> calls;
  answers_.SplitArea = [&calls](const TAXYZ& polygon, const TXYZ& receiver, double surface) {
    calls.push_back({polygon, receiver, surface});
    // The surface is written into x of both points, so each point in the result shows which area
    // it came from: 4 for the first and 9 for the second.
    TSurfacePointsArray points(2);
    points[0].p = MakeXYZ(surface, 0, 0);
    points[1].p = MakeXYZ(surface, 1, 0);
    return points;
  };
  for (const double surface : {4.0, 9.0}) AddArea(surface, 1, surface);
  // A point left from an earlier display must be gone afterwards: the list is replaced, not
  // extended.
  world_.TempPoints = {MakeXYZ(100, 100, 100)};
  TMicrofObj* point = AddPoint("Т1", MakeXYZ(5, 6, 7));
  // An empty string means that every area was split; otherwise the string is the text to tell the
  // person.
  EXPECT_EQ(ShowAreaSplitForPoint(*point, answers_), "");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].polygon, interiortest::Rect(0, 0, 9, 1));
  EXPECT_EQ(calls[0].receiver, MakeXYZ(5, 6, 7));
  EXPECT_EQ(calls[1].surface, 9);
  EXPECT_EQ(world_.TempPoints,
            (TAXYZ{MakeXYZ(4, 0, 0), MakeXYZ(4, 1, 0), MakeXYZ(9, 0, 0), MakeXYZ(9, 1, 0)}));
}

TEST_F(AreaSplitDisplay, AFailedSplitKeepsWhatWasSplitAndSaysWhy) {
  answers_.SplitArea = [](const TAXYZ&, const TXYZ&, double surface) {
    // The limit of 5 lies between the two surfaces. The area of 4 is split and the area of 9
    // throws, so the failure comes after something has already been kept.
    if (surface > 5) throw std::runtime_error("контур площадки вырожден");
    TSurfacePointsArray points(1);
    points[0].p = MakeXYZ(surface, 0, 0);
    return points;
  };
  for (const double surface : {4.0, 9.0}) AddArea(surface, 1, surface);
  TMicrofObj* point = AddPoint("Т1");
  EXPECT_EQ(ShowAreaSplitForPoint(*point, answers_),
            "Разбиение площадных источников для точки \"Т1\" прервано:\nконтур площадки вырожден");
  EXPECT_EQ(world_.TempPoints, (TAXYZ{MakeXYZ(4, 0, 0)}));
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

TEST_F(AreaSplitDisplay, TheRealSplitCoversTheSquare) {
  // SplitArea is left as the answers have it by default, so the real splitting runs here. The
  // surface of 400 matches the 20 by 20 square.
  AddArea(20, 20, 400);
  TMicrofObj* point = AddPoint("Т1", MakeXYZ(30, 10, 1.5));
  ShowAreaSplitForPoint(*point, answers_);
  ASSERT_GT(world_.TempPoints.size(), 1u);
  // The bounds are inclusive, since a point may lie on the edge. More than one point is required
  // above, because a single one would also pass these checks without any splitting.
  for (const TXYZ& p : world_.TempPoints) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 20);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 20);
  }
}

// ---- Protocol of a composite source's point ----------------------------------------------------

const char* const kDayReduction = "Требуемое снижение днём, DLтреб, дБ";
// The captions are compared as whole strings, so a changed comma or space in the report's text
// fails the tests that look for them.
const char* const kNightReduction = "Требуемое снижение ночью, DLтреб, дБ";
const char* const kDaySum = "Суммарные уровни звукового давления в расчётной точке от всех источников шума днём, Lрт, дБ";
const char* const kNightSum =
    "Суммарные уровни звукового давления в расчётной точке от всех источников шума ночью, Lрт, дБ";
// This caption replaces the plain sum when the background counts. The period then has three rows:
// the sum without the background, the background itself and the sum with it.
const char* const kDaySumWithoutFon =
    "Суммарные уровни звукового давления в расчётной точке от всех источников шума днём без учёта фона, Lрт, дБ";
const char* const kDayFon = "Октавные уровни фонового шума в расчётной точке днём, Lф, дБ";
const char* const kDaySumWithFon = "Суммарные уровни звукового давления в расчётной точке c учётом фона днём, Lрт, дБ";
const char* const kNightFon = "Октавные уровни фонового шума в расчётной точке ночью, Lф, дБ";
const char* const kDayPermissible = "Допускаемые УЗД днём, Lдоп, дБ";
const char* const kNightPermissible = "Допускаемые УЗД ночью, Lдоп, дБ";
const char* const kDayExceedance = "Превышение днём, дБ";
const char* const kNightExceedance = "Превышение ночью, дБ";

// Prepares a composite source, its companion point and three ordinary sources already listed in
// the point's CalcResults. The protocol takes the sources to propagate from that list, so the
// composite source, which has no entry there, is not propagated.
class ComplexPointProtocol : public ReportsFixture {
 protected:
  ComplexPointProtocol() {
    complex_ = AddSound(*Commander().RootSoundsGroup(), "вкИШ-1");
    point_ = AddPoint("Т-вкИШ", MakeXYZ(1, 2, 3));
    // This link makes the point a companion point. Without it the protocol writes nothing and
    // leaves the point as it is.
    point_->ComplexSound = complex_;
    for (const char* name : {"И1", "И2", "И3"}) {
      TSoundObj* snd = AddSound(*Commander().RootSoundsGroup(), name);
      // Equal levels keep the sums easy to follow: n sources of 60 dB give 60 + 10·log10(n), which
      // is 64.77 for three and 63.01 for two.
      levels_[snd] = DayNight(Flat(60, 65, 70), Flat(50, 55, 60));
      TSoundCalcResults entry;
      entry.InUse = true;
      entry.Snd = snd;
      // The reductions differ by period, 3 dB by day and 4 dB by night, so a swapped row shows. La
      // and MaxLa are zero, and the La cell of the printed row is expected to be blank.
      entry.ReduceTerr = DayNight(Flat(3, 0, 0), Flat(4, 0, 0));
      point_->CalcResults.push_back(entry);
    }
  }
  // A started report with both switches set, as the report command has it.
  void StartReport() {
    // WriteCompanionPointProtocol works inside a report that its caller has started, so the
    // workbook and the switches have to be ready before it is called.
    ASSERT_TRUE(Report().Init());
    SetExcelProtocol(true);
  }
  const Worksheet& Sheet() { return *Report().CurSheet; }

  TSoundObj* complex_ = nullptr;
  TMicrofObj* point_ = nullptr;
};

TEST_F(ComplexPointProtocol, NothingForAPointWithoutComplexSound) {
  point_->ComplexSound = nullptr;
  // Levels other than zero are set because the protocol clears them at its start. Finding La still
  // at 2 afterwards shows that it returned before that step.
  point_->Lp = DayNight(Flat(1, 2, 3), Flat(4, 5, 6));
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  EXPECT_EQ(Report().Excel->SheetCount(), 0);
  EXPECT_TRUE(propagated_.empty());
  EXPECT_EQ(point_->Lp.Day.La, 2);
  EXPECT_TRUE(ExcelProtocolOn);
}

TEST_F(ComplexPointProtocol, OnePageWithEverySourceTheSumAndTheExceedance) {
  // With both parameters off each period has a single sum row and the maxima add by energy: 70 +
  // 10·log10(3) is 74.77, printed as 74.8. With DoGrowMax on, the greatest single maximum would
  // stand there instead.
  Commander().SoundParams.UseFon = false;
  Commander().SoundParams.DoGrowMax = false;
  // Set to a value other than zero so that the check near the end can see the protocol reset it.
  point_->FlatIsolation = Flat(20, 20, 20);
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  ASSERT_EQ(Report().Sheets.size(), 1u);
  const Worksheet& sheet = Sheet();
  EXPECT_EQ(sheet.Name(), "вкИШ-1");
  EXPECT_EQ(sheet.Text(1, 1),
            "Определение уровней звукового давления в точке вкИШ-1\n (координаты точки, м: x = 1.00, y = 2.00, z = 3.00)");
  EXPECT_EQ(sheet.Text(7, 1),
            "Расчётная точка расположена в 2 м от  защищаемого помещения, результаты расчёта используются для "
            "вычисления УЗМ проникающего в помещение источника шума: вкИШ-1");
  // The four numbers are first row, first column, last row and last column, so the text spans all
  // fifteen columns of the table.
  EXPECT_EQ(sheet.MergeAreaOf(7, 1), (platform::TCellRange{7, 1, 7, 15}));
  EXPECT_EQ(propagated_, (std::vector<std::string>{"И1", "И2", "И3"}));
  // The second source is looked at, because by then the first one has been propagated and could
  // have left its levels in the point.
  EXPECT_TRUE(lpAtPropagation_[1].Day.La == 0) << "the point's levels are cleared while its sources are propagated";
  for (const TDayNightVals& sum : sumAtPropagation_)
    EXPECT_EQ(sum.Day.MaxLa, 0) << "each source is shown whole, cut against none before it";
  EXPECT_EQ(CountOf(sheet, kDayReduction), 3);
  EXPECT_EQ(CountOf(sheet, kNightReduction), 3);

  // Every source's propagation rows are followed by its required reductions.
  const int first = RowOf(sheet, "распространение И1");
  ASSERT_GT(first, 0);
  EXPECT_EQ(sheet.Text(first + 1, 1), kDayReduction);
  // In these rows column 4 names the formula, columns 5 to 13 hold the nine bands from 31.5 to
  // 8000 Hz, column 14 La and column 15 the maximum.
  EXPECT_EQ(sheet.Text(first + 1, 4), "ф-лы (15),(16) [6]");
  EXPECT_EQ(sheet.Text(first + 1, 5), "3.0");
  EXPECT_EQ(sheet.Text(first + 1, 14), "");
  EXPECT_EQ(sheet.Text(first + 2, 1), kNightReduction);
  EXPECT_EQ(sheet.Text(first + 2, 13), "4.0");
  EXPECT_EQ(sheet.MergeAreaOf(first + 1, 1), (platform::TCellRange{first + 1, 1, first + 1, 3}));
  EXPECT_DOUBLE_EQ(sheet.RowHeight(first + 1), 40);
  // Position 26, counted from 1, is the D of "DLтреб", which the Symbol font draws as a delta. The
  // character before it keeps the normal font. The night caption has a word one letter longer, so
  // its D stands at 27.
  EXPECT_EQ(sheet.CharacterFont(first + 1, 1, 26).Name, kSymbolFontName);
  EXPECT_NE(sheet.CharacterFont(first + 1, 1, 25).Name, kSymbolFontName);
  EXPECT_EQ(sheet.CharacterFont(first + 2, 1, 27).Name, kSymbolFontName);

  // Three sources of 60 dB: 64.77 dB in every band; the maxima add by energy.
  const int section = RowOf(sheet, "Уровни звукового давления в расчётной точке");
  // The closing block has a fixed order, and the checks below count from its heading: sums at +1
  // and +2, permissible levels at +3 and +4, exceedances at +5 and +6.
  ASSERT_GT(section, first);
  EXPECT_TRUE(sheet.Format(section, 1).Font.Bold);
  EXPECT_EQ(sheet.Text(section + 1, 1), kDaySum);
  EXPECT_EQ(sheet.Text(section + 1, 4), "ф-ла (19) [1]");
  EXPECT_EQ(sheet.Text(section + 1, 5), "64.8");
  EXPECT_EQ(sheet.Text(section + 1, 15), "74.8");
  EXPECT_TRUE(sheet.Format(section + 1, 5).Font.Bold);
  EXPECT_EQ(sheet.Text(section + 2, 1), kNightSum);
  EXPECT_EQ(sheet.Text(section + 3, 1), kDayPermissible);
  EXPECT_EQ(sheet.Text(section + 3, 2), point_->PDUTerr.Name);
  EXPECT_EQ(sheet.MergeAreaOf(section + 3, 2), (platform::TCellRange{section + 3, 2, section + 3, 3}));
  EXPECT_DOUBLE_EQ(sheet.Format(section + 3, 2).Font.Size, 8);
  EXPECT_EQ(sheet.Text(section + 4, 1), kNightPermissible);
  EXPECT_EQ(sheet.Text(section + 5, 1), kDayExceedance);
  // Column 10 belongs to band index 5, since the bands begin in column 5. The expected text is
  // worked out from the point's own levels and limits, so it does not depend on a particular norm.
  EXPECT_EQ(sheet.Text(section + 5, 4), "Lрт - Lдоп");
  EXPECT_EQ(sheet.Text(section + 5, 10),
            FormatFloat("0.0", point_->Lp.Day.Okt[5] - point_->PDUTerr.Day.Okt[5]));
  EXPECT_EQ(sheet.Text(section + 6, 1), kNightExceedance);
  EXPECT_EQ(Report().CurRow, section + 6);

  // The point keeps the full value, while the sheet shows it with one decimal; hence the narrow
  // tolerance here and the text "64.8" above.
  EXPECT_NEAR(point_->Lp.Day.Okt[0], 60 + 10 * std::log10(3.0), 1e-9);
  EXPECT_NEAR(point_->Lp.Day.MaxLa, 70 + 10 * std::log10(3.0), 1e-9);
  EXPECT_GT(point_->Lp.Day.La, 0) << "A-levels recomputed from the sum";
  EXPECT_EQ(point_->FlatIsolation.La, 0);
  // The landscape setting is made when the page is closed, so it serves as the sign of a finished
  // page. The tests of a cancel expect it to be absent.
  EXPECT_TRUE(sheet.PageSetup().Landscape) << "the page is ended";
  EXPECT_TRUE(ExcelProtocolOn);
}

TEST_F(ComplexPointProtocol, ADayOnlyPointGetsDayRowsOnly) {
  // A TimeTip of 1 limits the point to the day; the impact report's cases use 2 for the night. The
  // fixture's points otherwise get rows for both periods.
  point_->TimeTip = 1;
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  const std::vector<std::string> captions = Captions(Sheet());
  for (const char* night : {kNightReduction, kNightSum, kNightPermissible, kNightExceedance})
    EXPECT_EQ(std::count(captions.begin(), captions.end(), night), 0) << night;
  for (const char* day : {kDaySum, kDayPermissible, kDayExceedance})
    EXPECT_EQ(std::count(captions.begin(), captions.end(), day), 1) << day;
  EXPECT_EQ(CountOf(Sheet(), kDayReduction), 3);
}

TEST_F(ComplexPointProtocol, NoRequiredReductionRowsWhenThePointAsksSo) {
  // Only the printing is switched off. Each of the three sources is still propagated, as the last
  // check shows.
  point_->NoPrintLtreb = true;
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  EXPECT_EQ(CountOf(Sheet(), kDayReduction), 0);
  EXPECT_EQ(propagated_.size(), 3u);
}

TEST_F(ComplexPointProtocol, WithTheBackgroundThreeRowsPerPeriodAndTheStoredBackgroundStays) {
  // With the background on, a period takes three rows. The day fills +1 to +3 after the heading
  // and the night +4 to +6, which moves the permissible levels from +3 to +7.
  Commander().SoundParams.UseFon = true;
  Commander().SoundParams.DoGrowMax = true;
  // The background's maximum of 58 differs from its La of 45 on purpose: the row has to print 45
  // in the maximum's column, while the stored 58 has to survive the report.
  point_->TerrFon = DayNight(Flat(40, 45, 58), Flat(30, 35, 48));
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  const Worksheet& sheet = Sheet();
  const int section = RowOf(sheet, "Уровни звукового давления в расчётной точке");
  ASSERT_GT(section, 0);
  EXPECT_EQ(sheet.Text(section + 1, 1), kDaySumWithoutFon);
  EXPECT_EQ(sheet.Text(section + 1, 15), "70.0") << "the greatest single maximum";
  EXPECT_EQ(sheet.Text(section + 2, 1), kDayFon);
  EXPECT_EQ(sheet.Text(section + 2, 4), "исходные данные");
  EXPECT_EQ(sheet.Text(section + 2, 14), "45.0");
  EXPECT_EQ(sheet.Text(section + 2, 15), "45.0") << "the background's maximum is its La";
  EXPECT_EQ(sheet.Text(section + 3, 1), kDaySumWithFon);
  EXPECT_EQ(sheet.Text(section + 5, 1), kNightFon);
  EXPECT_EQ(sheet.Text(section + 5, 15), "35.0");
  EXPECT_EQ(sheet.Text(section + 7, 1), kDayPermissible);
  // Three sources of 60 dB and a background of 40 dB give 10·log10(3·1e6 + 1e4), about 64.79 dB,
  // against 64.77 without the background. The tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(point_->Lp.Day.Okt[0], 10 * std::log10(3 * 1e6 + 1e4), 1e-9);
  // With DoGrowMax on, the three equal maxima do not add up, and the lower maximum of the
  // background does not raise the result either.
  EXPECT_DOUBLE_EQ(point_->Lp.Day.MaxLa, 70);
  EXPECT_DOUBLE_EQ(point_->TerrFon.Day.MaxLa, 58) << "the entered maximum of the background is kept";
  EXPECT_DOUBLE_EQ(point_->TerrFon.Night.MaxLa, 48);
}

TEST_F(ComplexPointProtocol, DisabledSourcesAreSkippedEntirely) {
  // The middle source is switched off, so skipping it must not end the walk: the third one still
  // has to be propagated.
  point_->CalcResults[1].Snd->Disabled = true;
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  EXPECT_EQ(propagated_, (std::vector<std::string>{"И1", "И3"}));
  EXPECT_EQ(CountOf(Sheet(), kDayReduction), 2);
  EXPECT_NEAR(point_->Lp.Day.Okt[0], 60 + 10 * std::log10(2.0), 1e-9);
  // The length of the progress is the number of enabled sources. Counting all three would leave
  // the bar short of its end.
  EXPECT_EQ(ui_->ScriptedProgressRun().Max(), 2);
  EXPECT_EQ(ui_->ScriptedProgressRun().Steps(), 2);
  EXPECT_EQ(ui_->ScriptedProgressRun().Caption(), "Расчёт распространения");
}

TEST_F(ComplexPointProtocol, ACancelShowsTheRowsWrittenWithoutTheSumAndThePageEnd) {
  // The stop takes effect after the first source, so one propagation is recorded and the other two
  // never start.
  ui_->ScriptedProgressRun().CancelAfterSteps(1);
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  EXPECT_EQ(propagated_.size(), 1u);
  // The protocol ends the report by itself on a cancel: it switches the protocol off and hands the
  // workbook to the desktop. A caller that showed it again would open it twice.
  EXPECT_FALSE(ExcelProtocolOn);
  EXPECT_EQ(RowOf(Sheet(), "Уровни звукового давления в расчётной точке"), 0);
  EXPECT_FALSE(Sheet().PageSetup().Landscape);
  EXPECT_EQ(desktop_->Opened().size(), 1u);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  EXPECT_TRUE(point_->Lp.isEmpty() || point_->Lp.Day.La == 0) << "cleared at the start";
}

TEST_F(ComplexPointProtocol, AFailedPropagationEndsTheReportAndSaysWhy) {
  // The return type is spelled out because the body only throws, and it would otherwise be deduced
  // as void.
  answers_.OutdoorLevels = [](const TSoundObj&, const TMicrofObj&, const TDayNightVals&, TCalcContext&) -> TDayNightVals {
    throw std::runtime_error("нет рельефа под источником");
  };
  StartReport();
  WriteCompanionPointProtocol(*point_, Command(), answers_);
  EXPECT_FALSE(ExcelProtocolOn);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  // The text is kept in the outcome of the running report, where the command finds it later. It
  // names the point and ends with the text of the exception.
  EXPECT_EQ(
      Report().Outcome.Messages(),
      (std::vector<std::string>{"Протокол расчётной точки \"Т-вкИШ\" прерван:\nнет рельефа под источником"}));
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

// A source whose propagation failed leaves the protocol without its rows and the sum without its
// levels: the person is told once, the point and the source named, and the point is marked. A
// protocol without a failure tells nothing and the point keeps no failure of an earlier run.
TEST_F(ComplexPointProtocol, ASourceWhoseContributionFailedIsToldOnceAndThePointMarked) {
  const auto propagate = answers_.OutdoorLevels;
  std::string failing;
  // The name is captured by reference, so each case below chooses the failing source by assigning
  // to it, and an empty name lets all sources through.
  answers_.OutdoorLevels = [&failing, propagate](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                                                 TCalcContext& ctx) {
    if (snd.Name != failing) return propagate(snd, mic, sumSoFar, ctx);
    ctx.ContributionFailed(snd);
    TDayNightVals none;
    none.Clear();
    return none;
  };
  struct Case {
    std::string failing;
    bool command;
    std::vector<std::string> told;
    std::vector<std::string> failedSources;
  };
  const std::string failedI2 = std::string(kFailedContributionsMessage) + "\nРТ «Т-вкИШ»: И2";
  // Both entrances are tried, the protocol inside a started report and the complete command, each
  // with a failure and without one. The runs share one point, so the clean cases also follow runs
  // that failed.
  for (const Case& c : std::vector<Case>{{"И2", false, {failedI2}, {"И2"}},
                                         {"И2", true, {failedI2}, {"И2"}},
                                         {"", false, {}, {}},
                                         {"", true, {}, {}}}) {
    SCOPED_TRACE(c.failing + (c.command ? " by the command" : " in a started report"));
    failing = c.failing;
    told_.clear();
    // An invented name from an earlier run is planted here. It has to disappear in each case, also
    // when no source fails and the list ends up empty.
    point_->FailedSources = {"старый"};
    point_->HasTroubles = false;
    if (c.command) {
      CompanionPointReportToExcel(*point_, Command(), answers_);
    } else {
      StartReport();
      WriteCompanionPointProtocol(*point_, Command(), answers_);
    }
    EXPECT_EQ(told_, c.told);
    EXPECT_EQ(point_->FailedSources, c.failedSources);
    EXPECT_EQ(point_->HasTroubles, !c.failedSources.empty());
    // The sum holds only the sources that answered: 64.77 dB with all three and 63.01 dB when one
    // has failed.
    EXPECT_NEAR(point_->Lp.Day.Okt[0], 60 + 10 * std::log10(c.failing.empty() ? 3.0 : 2.0), 1e-9);
  }
  EXPECT_TRUE(ui_->Messages().empty()) << "the command's teller tells";
}

TEST_F(ComplexPointProtocol, TheConstructionTheSourcePassesThroughIsNamed) {
  // The constructions are local objects without a parent. They only have to exist so that the
  // source can point at them, since the protocol picks its word from which links are set.
  TRoomWall wall(nullptr);
  TGap gap(&wall);
  TRoomFloorWall floor(nullptr);
  // A slab is a floor or a ceiling depending on this flag alone. The second slab leaves it unset
  // and is named a ceiling.
  floor.isFloor = true;
  TRoomFloorWall ceiling(nullptr);
  TFloorGap floorGap(&floor);
  struct Case {
    TRoomWall* wall;
    TGap* gap;
    TRoomFloorWall* slab;
    TFloorGap* slabGap;
    std::string word;
  };
  // An opening takes precedence over the wall or slab that holds it: the first and fourth cases
  // set both links and expect the word for an opening. With no link at all the word is empty,
  // which leaves two spaces in the sentence.
  for (const Case& c : std::vector<Case>{{&wall, &gap, nullptr, nullptr, "проёма"},
                                         {nullptr, nullptr, &floor, nullptr, "пола"},
                                         {nullptr, nullptr, &ceiling, nullptr, "потолка"},
                                         {nullptr, nullptr, &floor, &floorGap, "проёма"},
                                         {&wall, nullptr, nullptr, nullptr, "стены"},
                                         {nullptr, nullptr, nullptr, nullptr, ""}}) {
    complex_->ParentRoomWall = c.wall;
    complex_->ParentRWGap = c.gap;
    complex_->ParentRoomFloorWall = c.slab;
    complex_->ParentFloorGap = c.slabGap;
    StartReport();
    WriteCompanionPointProtocol(*point_, Command(), answers_);
    // Searching backwards from position 0 can match only at the start of the text, so this
    // compares the beginning of the sentence and ignores what follows.
    EXPECT_EQ(Sheet().Text(7, 1).rfind("Расчётная точка расположена в 2 м от " + c.word + " защищаемого помещения,", 0),
              0u)
        << c.word;
  }
  // The source lives in the world and outlasts the local constructions, so the links are cut
  // before those go out of scope.
  complex_->ParentRoomWall = nullptr;
  complex_->ParentRWGap = nullptr;
  complex_->ParentRoomFloorWall = nullptr;
  complex_->ParentFloorGap = nullptr;
}

TEST_F(ComplexPointProtocol, TheReportCommandEndsWithTheBibliographyAndShowsTheWorkbook) {
  // The command needs no StartReport: it starts the workbook, sets the switches, writes the
  // protocol and the bibliography, shows the file and switches everything off again.
  CompanionPointReportToExcel(*point_, Command(), answers_);
  ASSERT_EQ(Report().Sheets.size(), 2u);
  EXPECT_EQ(Report().Sheets[0]->Name(), "вкИШ-1");
  EXPECT_EQ(Report().Sheets[1]->Name(), "Список литературы");
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  EXPECT_EQ(desktop_->Opened().size(), 1u);
  // A depth of exactly 1 during the propagation and 0 afterwards shows that the cursor is set once
  // and also released.
  EXPECT_EQ(busyAtPropagation_.at(0), 1) << "the busy cursor stands while the report is written";
  EXPECT_EQ(ui_->BusyCursorDepth(), 0);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  EXPECT_GT(CountOf(*Report().Sheets[0], "распространение И2"), 0) << "the detail rows were written";
}

TEST_F(ComplexPointProtocol, ACancelledReportCommandWritesNoBibliography) {
  // The stop comes after two of the three sources. The protocol has then shown the workbook
  // already, so the command has to leave without adding a sheet or opening it again.
  ui_->ScriptedProgressRun().CancelAfterSteps(2);
  CompanionPointReportToExcel(*point_, Command(), answers_);
  EXPECT_EQ(Report().Sheets.size(), 1u);
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "shown once, by the protocol";
  EXPECT_EQ(ui_->BusyCursorDepth(), 0);
}

// ---- Impact report of a source -------------------------------------------------------------------

class ImpactReport : public ReportsFixture {
 protected:
  // The source stands outdoors and has the same level of 40 dB in each day band and 35 dB in each
  // night band, so an exceedance can be worked out by subtracting the limit from one number.
  ImpactReport() {
    source_ = AddSound(*Commander().RootSoundsGroup(), "ИШ-1", MakeXYZ(0, 0, 1));
    levels_[source_] = DayNight(Flat(40, 45, 50), Flat(35, 40, 45));
  }
  // The building stands far from the default points and sources, which are placed near the origin.
  // A source or point counts as indoors through its ParentRoom, which the tests set by hand.
  TRoom* AddRoomToWorld() {
    TBody* building = bodytest::AddBuilding(world_, 100, 100, 110, 110, 0, 6);
    TFloor* floor = interiortest::AddPlainFloor(*building, interiortest::Rect(100, 100, 110, 110), 0, 3);
    return interiortest::AddRoom(*floor, interiortest::Rect(100, 100, 110, 110), "П1");
  }
  const Worksheet& Protocol() { return *Report().Sheets.at(0); }

  TSoundObj* source_ = nullptr;
};

TEST_F(ImpactReport, ASourceInARoomGivesNoReport) {
  AddPoint("Т1");
  source_->ParentRoom = AddRoomToWorld();
  SourceImpactReportToExcel(*source_, Command(), answers_);
  // No workbook exists at all: the report has to refuse a source in a room before it starts
  // anything, so there is no file to show and no switch to reset.
  EXPECT_EQ(Report().Excel, nullptr);
  EXPECT_TRUE(desktop_->Opened().empty());
  EXPECT_TRUE(propagated_.empty());
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  source_->ParentRoom = nullptr;
}

TEST_F(ImpactReport, EveryPointGetsItsPropagationPermissibleLevelsAndExceedance) {
  TMicrofObj* point = AddPoint("Т1", MakeXYZ(10, 20, 1.5));
  SourceImpactReportToExcel(*source_, Command(), answers_);
  ASSERT_EQ(Report().Sheets.size(), 2u);
  const Worksheet& sheet = Protocol();
  EXPECT_EQ(sheet.Name(), "Расчет");
  EXPECT_EQ(sheet.Text(1, 1), "Исходные данные и определение уровней звуковой мощности источника шума");
  // The rows above the title belong to the source's own data and their number is not fixed here,
  // so the checks below count from the title.
  const int title = RowOf(sheet, "Отчёт о воздействии источника шума в расчётных точках");
  ASSERT_GT(title, 6) << "after the header and the source's own block";
  EXPECT_DOUBLE_EQ(sheet.RowHeight(title), 60);
  EXPECT_DOUBLE_EQ(sheet.Format(title, 1).Font.Size, 13);
  EXPECT_TRUE(sheet.Format(title, 1).Font.Bold);
  EXPECT_EQ(sheet.MergeAreaOf(title, 1), (platform::TCellRange{title, 1, title, 15}));
  EXPECT_EQ(sheet.Text(title + 1, 1),
            "Уровни звукового давления в расчётной точке Т1\n (координаты точки, м: x = 10.00, y = 20.00, z = 1.50)");
  EXPECT_DOUBLE_EQ(sheet.RowHeight(title + 1), 40);
  // With the stub the propagation takes exactly one row. The permissible levels therefore stand at
  // +3 and +4 and the exceedances at +5 and +6.
  EXPECT_EQ(sheet.Text(title + 2, 1), "распространение ИШ-1");
  EXPECT_EQ(sheet.Text(title + 3, 1), kDayPermissible);
  EXPECT_EQ(sheet.Text(title + 3, 2), point->PDUTerr.Name);
  EXPECT_EQ(sheet.Text(title + 3, 4), point->PDUTerr.Source.Alias());
  EXPECT_EQ(sheet.Text(title + 3, 5), FormatFloat("0.0", point->PDUTerr.Day.Okt[0]));
  EXPECT_EQ(sheet.Text(title + 3, 15), FormatFloat("0.0", point->PDUTerr.Day.MaxLa));
  EXPECT_EQ(sheet.Text(title + 4, 1), kNightPermissible);
  EXPECT_EQ(sheet.Text(title + 5, 1), kDayExceedance);
  EXPECT_EQ(sheet.Text(title + 5, 4), "Lрт - Lдоп");
  EXPECT_TRUE(sheet.Format(title + 5, 1).Font.Bold);
  // The source alone stays below the limit: the negative exceedance is printed as it is.
  ASSERT_LT(40, point->PDUTerr.Day.Okt[5]);
  // Column 10 is band index 5. The value is the source's 40 dB less the limit, so a limit of 55
  // would give -15.0, and the sign has to be printed.
  EXPECT_EQ(sheet.Text(title + 5, 10), FormatFloat("0.0", 40 - point->PDUTerr.Day.Okt[5]));
  EXPECT_EQ(sheet.Text(title + 5, 10).front(), '-');
  EXPECT_EQ(sheet.Text(title + 5, 14), FormatFloat("0.0", 45 - point->PDUTerr.Day.La));
  EXPECT_EQ(sheet.Text(title + 6, 1), kNightExceedance);
  // Column 15 compares maxima: the source's night maximum of 45 against the night limit for
  // maxima, not against the one for La.
  EXPECT_EQ(sheet.Text(title + 6, 15), FormatFloat("0.0", 45 - point->PDUTerr.Night.MaxLa));
  EXPECT_EQ(sheet.Text(title + 7, 1), "");
  EXPECT_TRUE(sheet.Format(title + 6, 15).Border) << "the page end frames the last row";

  EXPECT_TRUE(sheet.PageSetup().Landscape) << "the page is ended";
  EXPECT_EQ(Report().Sheets[1]->Name(), "Список литературы");
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  EXPECT_EQ(desktop_->Opened().size(), 1u);
  EXPECT_EQ(busyAtPropagation_.at(0), 1) << "the busy cursor stands while the report is written";
  EXPECT_EQ(ui_->BusyCursorDepth(), 0);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  // The 85 comes from the commander's SoundPower stub and shows that the report worked out the
  // source's power before propagating it.
  EXPECT_DOUBLE_EQ(source_->Lw.Day.La, 85) << "the source is prepared";
}

TEST_F(ImpactReport, ThePeriodsAndTheCorrectionNoteFollowThePoint) {
  struct Case {
    int timeTip;
    bool minus5, plus10;
    std::vector<std::string> rows;
  };
  const std::string minus5 = kMinus5Note;
  const std::string plus10 = kPlus10Note;
  // The first two cases check the periods alone, the last two the note between the permissible
  // levels and the exceedance. When both corrections are set, only the note for minus 5 is
  // printed.
  for (const Case& c : std::vector<Case>{
           {2, false, false, {kNightPermissible, kNightExceedance}},
           {1, false, false, {kDayPermissible, kDayExceedance}},
           {2, true, true, {kNightPermissible, minus5, kNightExceedance}},
           {2, false, true, {kNightPermissible, plus10, kNightExceedance}}}) {
    // The points of earlier cases stay in the world. Hiding them leaves the new point as the only
    // one reported, so the first match in the sheet belongs to the current case.
    for (const auto& mic : Commander().Microfs) mic->Visible = false;
    TMicrofObj* point = AddPoint("Т");
    point->TimeTip = c.timeTip;
    point->UseMinus5 = c.minus5;
    point->UsePlus10 = c.plus10;
    SourceImpactReportToExcel(*source_, Command(), answers_);
    const Worksheet& sheet = Protocol();
    const int first = RowOf(sheet, "распространение ИШ-1") + 1;
    std::vector<std::string> rows;
    // The rows of the point are read up to the first blank cell in column 1, so an extra row would
    // appear in the list and fail the comparison.
    for (int row = first; !sheet.Text(row, 1).empty(); ++row) rows.push_back(sheet.Text(row, 1));
    EXPECT_EQ(rows, c.rows) << c.timeTip << c.minus5 << c.plus10;
    // RowOf gives 0 when there is no note, as in the first two cases, and the checks of its format
    // are then skipped.
    const int note = RowOf(sheet, c.minus5 ? minus5 : plus10);
    if (note > 0) {
      EXPECT_EQ(sheet.MergeAreaOf(note, 1), (platform::TCellRange{note, 1, note, 13}));
      EXPECT_DOUBLE_EQ(sheet.RowHeight(note), 16);
      EXPECT_DOUBLE_EQ(sheet.Format(note, 1).Font.Size, 8);
    }
  }
}

TEST_F(ImpactReport, PointsInRoomsGetNoRowsButCountInTheProgress) {
  AddPoint("Т1");
  TMicrofObj* inRoom = AddPoint("Т2", MakeXYZ(105, 105, 1));
  // This point has a room and stays visible, whereas the fourth one is hidden. The two are treated
  // differently: neither gets rows, but the one in the room is still part of the progress.
  inRoom->ParentRoom = AddRoomToWorld();
  AddPoint("Т3");
  AddPoint("скрытая")->Visible = false;
  SourceImpactReportToExcel(*source_, Command(), answers_);
  const std::vector<std::string> captions = Captions(Protocol());
  EXPECT_EQ(std::count_if(captions.begin(), captions.end(),
                          [](const std::string& c) { return c.rfind("Уровни звукового давления в расчётной точке", 0) == 0; }),
            2);
  EXPECT_EQ(propagated_.size(), 2u);
  // Three of the four points count: the two outdoors and the one in the room. The hidden one is
  // left out.
  EXPECT_EQ(ui_->ScriptedProgressRun().Max(), 3);
  EXPECT_EQ(ui_->ScriptedProgressRun().Position(), 2);
  inRoom->ParentRoom = nullptr;
}

TEST_F(ImpactReport, ACancelShowsTheRowsWithoutPageEndOrBibliography) {
  AddPoint("Т1");
  AddPoint("Т2");
  // The first point is complete when the stop is read, so its rows are kept and shown. The page is
  // not closed and no bibliography follows.
  ui_->ScriptedProgressRun().CancelAfterSteps(1);
  SourceImpactReportToExcel(*source_, Command(), answers_);
  EXPECT_EQ(propagated_.size(), 1u);
  EXPECT_EQ(Report().Sheets.size(), 1u);
  EXPECT_FALSE(Protocol().PageSetup().Landscape);
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  EXPECT_EQ(desktop_->Opened().size(), 1u);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  EXPECT_EQ(ui_->BusyCursorDepth(), 0);
}

// The report runs on the feedback its command hands it: its progress and the stop asked there, and
// its busy cursor; the desk's own progress and cursor stay untouched.
TEST_F(ImpactReport, TheStopAskedInTheCommandsFeedbackEndsTheReportAndTheDeskIsNotReached) {
  AddPoint("Т1");
  AddPoint("Т2");
  // This feedback is separate from the fixture's Command(), which passes progress and cursor on to
  // the scripted desk. Using it shows whether the report reaches around the feedback it was given.
  platform::HeadlessFeedback command;
  command.ProgressRun().CancelAfterSteps(1);
  std::vector<int> waitsAtPropagation;
  const auto propagate = answers_.OutdoorLevels;
  answers_.OutdoorLevels = [&](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                               TCalcContext& ctx) {
    waitsAtPropagation.push_back(command.OpenWaits());
    return propagate(snd, mic, sumSoFar, ctx);
  };
  SourceImpactReportToExcel(*source_, command, answers_);
  EXPECT_EQ(propagated_.size(), 1u) << "stopped after the first point";
  EXPECT_EQ(waitsAtPropagation, std::vector<int>{1}) << "under the command's busy cursor";
  EXPECT_EQ(command.OpenWaits(), 0);
  EXPECT_EQ(command.ProgressRun().Caption(), "Расчёт распространения");
  EXPECT_FALSE(command.ProgressRun().Shown());
  EXPECT_EQ(command.ProgressRun().Steps(), 1) << "the progress moved after the first point, where the stop was read";
  // The fixture's stub notes the depth of the desk's cursor. It is 1 in the tests that run on
  // Command() and has to be 0 here.
  EXPECT_EQ(busyAtPropagation_, std::vector<int>{0}) << "the desk's cursor was not asked";
  EXPECT_EQ(ui_->ScriptedProgressRun().Steps(), 0);
  EXPECT_TRUE(ui_->Shown().empty());
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "what was written is shown";
}

TEST_F(ImpactReport, AFailedPropagationEndsTheReportAndSaysWhy) {
  AddPoint("Т1");
  answers_.OutdoorLevels = [](const TSoundObj&, const TMicrofObj&, const TDayNightVals&, TCalcContext&) -> TDayNightVals {
    throw std::runtime_error("нет рельефа под источником");
  };
  const TReportOutcome outcome = SourceImpactReportToExcel(*source_, Command(), answers_);
  EXPECT_FALSE(ExcelProtocolOn || ExcelProtocolDetail);
  EXPECT_FALSE(ui_->ScriptedProgressRun().Shown());
  // The message names the source, since this report belongs to a source and not to a point, and it
  // is returned in the outcome without being shown.
  EXPECT_EQ(outcome.Messages(), std::vector<std::string>{"Протокол источника шума \"" + source_->Name +
                                                         "\" прерван:\nнет рельефа под источником"});
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "the rows written are shown";
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

// The points where the source's propagation failed are told once, each with the source: their
// rows hold the exceedance without it. Each point is told, however many failed before it; the
// points' stored results stay those of their last calculation.
TEST_F(ImpactReport, ThePointsWhereTheSourcesContributionFailedAreToldOnce) {
  for (const char* name : {"Т1", "Т2", "Т3"}) AddPoint(name);
  const auto propagate = answers_.OutdoorLevels;
  answers_.OutdoorLevels = [propagate](const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar, TCalcContext& ctx) {
    // One point answers and the two after it fail, so the message has to list more than one
    // failure and leave out the point that went well.
    if (mic.Name == "Т1") return propagate(snd, mic, sumSoFar, ctx);
    ctx.ContributionFailed(snd);
    TDayNightVals none;
    none.Clear();
    return none;
  };
  const TReportOutcome outcome = SourceImpactReportToExcel(*source_, Command(), answers_);
  EXPECT_TRUE(outcome.Messages().empty());
  EXPECT_EQ(told_, std::vector<std::string>{std::string(kFailedContributionsMessage) +
                                            "\nРТ «Т2»: ИШ-1\nРТ «Т3»: ИШ-1"});
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "the rows written are shown";
  // The report only reads the points. A failure met here is told to the person but not written
  // into the points, unlike in the protocol of a companion point.
  for (const auto& mic : Commander().Microfs) {
    EXPECT_TRUE(mic->FailedSources.empty()) << mic->Name;
    EXPECT_FALSE(mic->HasTroubles) << mic->Name;
  }
  EXPECT_TRUE(ui_->Messages().empty()) << "the command's teller tells";
}

TEST_F(ImpactReport, NothingIsToldWhenEveryContributionWasFound) {
  AddPoint("Т1");
  AddPoint("Т2");
  SourceImpactReportToExcel(*source_, Command(), answers_);
  EXPECT_TRUE(told_.empty());
}

TEST_F(ImpactReport, WithoutAnyPointTheBibliographyIsStillWritten) {
  SourceImpactReportToExcel(*source_, Command(), answers_);
  ASSERT_EQ(Report().Sheets.size(), 2u);
  EXPECT_GT(RowOf(Protocol(), "Отчёт о воздействии источника шума в расчётных точках"), 0);
  EXPECT_EQ(Report().Sheets[1]->Name(), "Список литературы");
  // Row 1 holds the heading, and item 0 of the list is not printed, so the first numbered entry is
  // item 1 in row 2.
  EXPECT_EQ(Report().Sheets[1]->Text(2, 1), "1. " + Commander().SourcesList.Item(1)->SourceName);
  EXPECT_EQ(ui_->ScriptedProgressRun().Max(), 0);
}

TEST_F(ImpactReport, ThePointsStoredResultsStayAsTheyAre) {
  TMicrofObj* point = AddPoint("Т1");
  // Each stored result gets its own value, so a report that cleared or recalculated one of them
  // would be noticed. HasTroubles is set as well and has to stay set, although nothing fails in
  // this run.
  point->Lp = DayNight(Flat(70, 75, 90), Flat(65, 70, 85));
  point->LpFlat = DayNight(Flat(30, 35, 40), Flat(25, 30, 35));
  point->FlatIsolation = Flat(25, 25, 25);
  point->NeedableFlatIsolation = Flat(12, 12, 12);
  point->HasTroubles = true;
  const TDayNightVals lp = point->Lp;
  SourceImpactReportToExcel(*source_, Command(), answers_);
  // The running sum handed to the propagation has to be empty. The point's stored maximum of 90
  // would otherwise count as noise already present beside this source.
  ASSERT_EQ(sumAtPropagation_.size(), 1u);
  EXPECT_DOUBLE_EQ(sumAtPropagation_[0].Day.MaxLa, 0)
      << "the source alone is propagated: the total of the last calculation cuts nothing";
  EXPECT_EQ(point->Lp.Day.Okt, lp.Day.Okt);
  EXPECT_DOUBLE_EQ(point->Lp.Night.MaxLa, 85);
  EXPECT_DOUBLE_EQ(point->LpFlat.Day.La, 35);
  EXPECT_DOUBLE_EQ(point->FlatIsolation.La, 25);
  EXPECT_DOUBLE_EQ(point->NeedableFlatIsolation.La, 12);
  EXPECT_TRUE(point->HasTroubles);
}

TEST_F(ImpactReport, AScenePropagatedForRealReportsTheSourcesOwnLevels) {
  // The stub is replaced by the propagation itself, so the report goes through the real
  // calculation and writes real detail rows.
  answers_.OutdoorLevels = AirReduce;
  TMicrofObj* point = AddPoint("Т1", MakeXYZ(50, 0, 1.5));
  SourceImpactReportToExcel(*source_, Command(), answers_);
  // The expected levels come from a second, independent call with the same parameters and an empty
  // running sum, as the report has to make it.
  TCalcContext context;
  context.InitCalcParams(Commander().SoundParams);
  const TDayNightVals expected = AirReduce(*source_, *point, TDayNightVals{}, context);
  ASSERT_GT(expected.Day.La, 0);
  const Worksheet& sheet = Protocol();
  const int title = RowOf(sheet, "Уровни звукового давления в расчётной точке Т1\n (координаты точки, м: x = 50.00, y = "
                                 "0.00, z = 1.50)");
  const int exceedance = RowOf(sheet, kDayExceedance);
  ASSERT_GT(title, 0);
  // Here the title is the point's own heading. With the stub the permissible levels would stand
  // two rows below it, so a greater distance shows that the real propagation wrote rows of its
  // own.
  EXPECT_GT(RowOf(sheet, kDayPermissible), title + 5) << "the propagation's own rows stand between";
  EXPECT_EQ(sheet.Text(exceedance, 14), FormatFloat("0.0", expected.Day.La - point->PDUTerr.Day.La));
  EXPECT_EQ(sheet.Text(exceedance, 9), FormatFloat("0.0", expected.Day.Okt[4] - point->PDUTerr.Day.Okt[4]));
}

// ---- Tables of sources ----------------------------------------------------------------------------

class SourceTables : public ReportsFixture {
 protected:
  // The only workbook the desktop was asked to open: its first sheet's cells and package XML.
  testsupport::XlsxCells Cells() {
    // The tables go to a workbook of their own and not to the world's report, so they are read
    // back from the file. A test that opened more than one would be reading the wrong one, hence
    // the count.
    EXPECT_EQ(desktop_->Opened().size(), 1u);
    const auto sheets = testsupport::ReadCellsWithGdal(desktop_->Opened().back());
    EXPECT_EQ(sheets.size(), 1u);
    return sheets.at(0).second;
  }
  testsupport::XlsxSheetXml Xml() { return testsupport::ReadSheetXml(desktop_->Opened().back(), 1); }
  // A cell that was never written is absent from the map and reads as an empty text, so a test can
  // check for blank cells in the same way as for filled ones.
  static std::string At(const testsupport::XlsxCells& cells, int row, int col) {
    const auto found = cells.find({row, col});
    return found != cells.end() ? found->second : std::string();
  }
  static bool Merged(const testsupport::XlsxSheetXml& xml, const std::string& range) {
    return std::find(xml.merges.begin(), xml.merges.end(), range) != xml.merges.end();
  }

  // The root with a source, group A with a source and a hidden one, an empty group E, a hidden
  // group H with a subgroup, group B with subgroup B1 holding a source.
  void MakeTree() {
    TSoundsGroup& root = *Commander().RootSoundsGroup();
    root.GroupName = "Все";
    r1_ = AddSound(root, "r1", MakeXYZ(1, 2, 3));
    r1_->Comment = "у дороги";
    TSoundsGroup* a = root.NewChildGroup("A");
    AddSound(*a, "a1", MakeXYZ(10, 0, 0));
    AddSound(*a, "скрытый")->Visible = false;
    root.NewChildGroup("E");
    TSoundsGroup* hidden = root.NewChildGroup("H");
    AddSound(*hidden, "h1");
    AddSound(*hidden->NewChildGroup("H1"), "h2");
    // Hiding the group has to hide everything below it: neither its own source nor the one in its
    // subgroup may appear, although both are visible themselves.
    hidden->Visible = false;
    TSoundsGroup* b = root.NewChildGroup("B");
    // Group B has no source of its own. It is still listed, because its subgroup holds one, while
    // the group E with nothing in it is left out.
    AddSound(*b->NewChildGroup("B1"), "b1", MakeXYZ(0, 30, 0));
  }

  TSoundObj* r1_ = nullptr;
};

TEST_F(SourceTables, TheSummaryListsShownGroupsAndSourcesWithTheirPower) {
  MakeTree();
  // The values test the rounding to one decimal: 80.25 becomes 80.3, 85.04 becomes 85 and 80.96
  // becomes 81. The first day band is set apart so that columns 3 and 4 can be told from each
  // other.
  answers_.SoundPower = [](TInitialSoundVals&, bool doInitComplexSounds) {
    EXPECT_FALSE(doInitComplexSounds);
    TDayNightVals power = DayNight(Flat(80.25, 85.04, 90), Flat(70, 75, 80.96));
    power.Day.Okt[0] = 60;
    return power;
  };
  SourcesPowerTableToExcel(Commander(), Command(), answers_);
  const testsupport::XlsxCells cells = Cells();
  EXPECT_EQ(At(cells, 1, 1), "Сводная таблица источников шума");
  EXPECT_EQ(At(cells, 1, 3), "День");
  EXPECT_EQ(At(cells, 1, 14), "Ночь");
  const std::vector<std::string> heading{"", "Координаты ИШ (x:y:z), м", "31.5 Гц", "63 Гц", "125 Гц", "250 Гц",
                                         "500 Гц", "1000 Гц", "2000 Гц", "4000 Гц", "8000 Гц", "La", "Lmax"};
  for (int col = 2; col <= 13; ++col) {
    EXPECT_EQ(At(cells, 2, col), heading[static_cast<std::size_t>(col - 1)]) << col;
    // The night repeats the day's eleven columns, nine bands and two totals, so each night column
    // lies 11 to the right of its day column: 3 to 13 and 14 to 24.
    if (col >= 3) EXPECT_EQ(At(cells, 2, col + 11), heading[static_cast<std::size_t>(col - 1)]) << col;
  }
  EXPECT_EQ(At(cells, 2, 25), "Комментарий");

  // Entries: [Все] r1 [A] a1 [B] [B1] b1.
  const std::vector<std::string> firstColumn{"Источники группы: Все", "r1", "Источники группы: A", "a1",
                                             "Источники группы: B", "Источники группы: B1", "b1"};
  // Two heading rows come first, so entry k stands in row k + 3. The seven entries end in row 9
  // and row 10 has to be empty.
  for (std::size_t k = 0; k < firstColumn.size(); ++k)
    EXPECT_EQ(At(cells, static_cast<int>(k) + 3, 1), firstColumn[k]) << k;
  EXPECT_EQ(At(cells, 10, 1), "");
  EXPECT_EQ(At(cells, 4, 2), "1.00:2.00:3.00");
  EXPECT_EQ(At(cells, 4, 3), "60");
  EXPECT_EQ(At(cells, 4, 4), "80.3");
  EXPECT_EQ(At(cells, 4, 12), "85");
  EXPECT_EQ(At(cells, 4, 13), "90");
  EXPECT_EQ(At(cells, 4, 14), "70");
  EXPECT_EQ(At(cells, 4, 24), "81");
  EXPECT_EQ(At(cells, 4, 25), "у дороги");

  const testsupport::XlsxSheetXml xml = Xml();
  // The table is 25 columns wide, A to Y. The title covers the first two, the day C to M and the
  // night N to X, and each group's row is merged across the full width.
  for (const char* range : {"A1:B1", "C1:M1", "N1:X1", "A3:Y3", "A5:Y5", "A7:Y7", "A8:Y8"})
    EXPECT_TRUE(Merged(xml, range)) << range;
  EXPECT_TRUE(xml.cellFonts.at({3, 1}).italic);
  EXPECT_TRUE(xml.cellFonts.at({3, 1}).bold) << "column 1 is bold";
  EXPECT_FALSE(xml.cellFonts.at({4, 3}).italic);
  EXPECT_FALSE(xml.cellFonts.at({4, 3}).bold);
  EXPECT_TRUE(xml.cellFonts.at({2, 5}).bold);
  EXPECT_TRUE(xml.borders.at({9, 25}));
  EXPECT_TRUE(xml.borders.at({1, 1}));
  EXPECT_EQ(xml.borders.count({10, 1}), 0u);
  EXPECT_TRUE(ui_->Messages().empty());
}

TEST_F(SourceTables, NoWorkbookWhenEverySourceIsHidden) {
  MakeTree();
  // The groups stay visible while their sources are hidden, so a group without a shown source must
  // not be enough to start a table.
  for (const auto& snd : Commander().Sounds) snd->Visible = false;
  // A shown point is added so that the distance table has no other reason to stay away than the
  // missing sources.
  AddPoint("Т1");
  EXPECT_TRUE(SourcesPowerTableToExcel(Commander(), Command(), answers_).Steps.empty());
  EXPECT_TRUE(SourcePointDistancesTableToExcel(Commander(), Command(), answers_).Steps.empty());
  EXPECT_TRUE(desktop_->Opened().empty());
  EXPECT_TRUE(ui_->Messages().empty());
}

TEST_F(SourceTables, NoDistanceTableWithoutAShownPoint) {
  MakeTree();
  // The only point is hidden. The distance table needs both a shown source and a shown point,
  // whereas the power table needs sources alone and is still written.
  AddPoint("Т1")->Visible = false;
  SourcePointDistancesTableToExcel(Commander(), Command(), answers_);
  EXPECT_TRUE(desktop_->Opened().empty());
  SourcesPowerTableToExcel(Commander(), Command(), answers_);
  EXPECT_EQ(desktop_->Opened().size(), 1u);
}

// The distances are the outdoor propagation's: without it the table stops and says so.
TEST_F(SourceTables, TheDistanceTableWithoutThePropagationStopsAndSaysWhy) {
  MakeTree();
  AddPoint("Т1");
  // The stand for the distance throws at the first cell asked. The end of the expected message is
  // taken from a fresh exception of the same type, so the test does not repeat its text.
  answers_.Distance = [](const TSoundObj&, const TXYZ&) -> double { throw EPropagationMissing(); };
  const TReportOutcome outcome = SourcePointDistancesTableToExcel(Commander(), Command(), answers_);
  EXPECT_EQ(outcome.Messages(),
            std::vector<std::string>{"Таблица дистанций между источниками шума и расчётными "
                                     "точками не дописана:\n" +
                                     std::string(EPropagationMissing().what())});
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

TEST_F(SourceTables, TheDistanceTableHasAColumnPerShownPoint) {
  MakeTree();
  AddPoint("Т1", MakeXYZ(1, 2, 3));
  // The hidden point lies between the two shown ones in the list. It must not leave a gap, so the
  // second shown point moves up to column 4 and the comment follows in column 5.
  AddPoint("скрытая")->Visible = false;
  AddPoint("Т2", MakeXYZ(10, 4, 3));
  SourcePointDistancesTableToExcel(Commander(), Command(), answers_);
  const testsupport::XlsxCells cells = Cells();
  EXPECT_EQ(At(cells, 1, 1), "Таблица дистанций между источниками шума и расчётными точками, м");
  EXPECT_EQ(At(cells, 2, 2), "Координаты ИШ (x:y:z), м");
  EXPECT_EQ(At(cells, 2, 3), "Т1");
  EXPECT_EQ(At(cells, 2, 4), "Т2");
  EXPECT_EQ(At(cells, 2, 5), "Комментарий");
  EXPECT_EQ(At(cells, 3, 1), "Источники группы: Все");
  EXPECT_EQ(At(cells, 4, 1), "r1");
  EXPECT_EQ(At(cells, 4, 3), "0") << "a point source at the calculation point";
  // GDAL reads the stored numbers back in full.
  EXPECT_DOUBLE_EQ(std::stod(At(cells, 4, 4)), 9.22);
  EXPECT_EQ(At(cells, 4, 5), "у дороги");
  // Row 6 is the source a1 at (10, 0, 0). Its distance to the first point is √(81 + 4 + 9), about
  // 9.695, which two decimals turn into 9.70.
  EXPECT_DOUBLE_EQ(std::stod(At(cells, 6, 3)), 9.7);
  // The footnote follows directly after the seven entries in rows 3 to 9.
  EXPECT_EQ(At(cells, 10, 1),
            "* для линейных и полигональных источников приведены минимальные дистанции от контура источника до "
            "расчётной точки.");
  const testsupport::XlsxSheetXml xml = Xml();
  for (const char* range : {"A1:E1", "A3:E3", "A8:E8", "A10:E10"}) EXPECT_TRUE(Merged(xml, range)) << range;
  EXPECT_TRUE(xml.cellFonts.at({5, 1}).italic);
  EXPECT_TRUE(xml.borders.at({9, 5}));
  // The footnote is merged across the table but stands outside its frame. The cell may have no
  // border record or one that says false; both are accepted.
  EXPECT_EQ(xml.borders.count({10, 1}) > 0 && xml.borders.at({10, 1}), false);
}

TEST_F(SourceTables, ASourceWhosePowerCannotBeFoundEndsTheTableAndSaysWhy) {
  MakeTree();
  answers_.SoundPower = [](TInitialSoundVals&, bool) -> TDayNightVals {
    throw std::runtime_error("нет данных о мощности");
  };
  const TReportOutcome outcome = SourcesPowerTableToExcel(Commander(), Command(), answers_);
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "the rows written are still shown";
  EXPECT_EQ(outcome.Messages(),
            (std::vector<std::string>{"Таблица источников шума не дописана:\nнет данных о мощности"}));
}

// The power of a composite source calculates its companion point: the sources whose contribution
// failed there are told once with the table, whose rows hold the power as it came out.
TEST_F(SourceTables, TheCompanionsFailedContributionsAreToldWithThePowerTable) {
  MakeTree();
  TPointAnswers companionHears;
  companionHears.Estimate = [](const TSoundObj& src, const TXYZ&, TCalcContext& ctx) {
    ctx.State(src).DistToTarget = 10;
  };
  companionHears.OutdoorLevels = [](const TSoundObj& src, const TMicrofObj&, const TDayNightVals&, TCalcContext& ctx) {
    // One source alone fails at the companion point, so the message shows whether the source is
    // named correctly and the others are left out.
    if (src.Name == "b1") ctx.ContributionFailed(src);
    return TDayNightVals{};
  };
  TMicrofObj companion(&world_);
  companion.Name = "вкИШ-1";
  companion.Coord = MakeXYZ(0, 5, 1.5);
  const auto power = answers_.SoundPower;
  // The companion point is calculated while the row of r1 is being filled, as a stand for a
  // composite source's power. The other rows skip it, so the failure arises once. The owner is
  // tested first because the data may come without one.
  answers_.SoundPower = [&companion, &companionHears, power](TInitialSoundVals& data, bool init) {
    if (data.Owner != nullptr && data.Owner->Name == "r1") CalculateCompanionPoint(companion, companionHears);
    return power(data, init);
  };
  const TReportOutcome outcome = SourcesPowerTableToExcel(Commander(), Command(), answers_);
  // The failure is added to the table's outcome without stopping the table: the power is still
  // returned and the finished file is opened.
  EXPECT_EQ(outcome.Messages(),
            std::vector<std::string>{std::string(kFailedContributionsMessage) + "\nРТ «вкИШ-1»: b1"});
  EXPECT_EQ(desktop_->Opened().size(), 1u) << "the table is shown";
  EXPECT_TRUE(ui_->Messages().empty()) << "the command tells";
}

// A written table that no program of the desktop takes is no failure: the outcome names the file,
// for the command to say where it was written (and offer a copy).
TEST_F(SourceTables, ATableNoProgramTakesNamesWhereItWasWritten) {
  MakeTree();
  // The recording desktop refuses the file but still notes that it was asked, so Opened holds the
  // path for the checks below and for the cleanup in the destructor.
  desktop_->RefuseToOpen(true);
  const TReportOutcome outcome = SourcesPowerTableToExcel(Commander(), Command(), answers_);
  // The text after the check is evaluated only when the check fails, so front() is called only on
  // a list that has an entry.
  EXPECT_TRUE(outcome.Messages().empty()) << outcome.Messages().front();
  ASSERT_EQ(desktop_->Opened().size(), 1u);
  // The outcome has one step but no message: Messages leaves out a step that only names an
  // unopened file, so the command has to look at NotOpened as well.
  ASSERT_EQ(outcome.Steps.size(), 1u);
  EXPECT_EQ(outcome.Steps[0].NotOpened, desktop_->Opened().front());
  EXPECT_TRUE(std::filesystem::exists(desktop_->Opened().front()));
}

}  // namespace
