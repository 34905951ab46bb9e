// The reports that calculate as they write: the display of a point's area splitting, the protocol
// of a composite source's companion point with its report command, the impact report of one
// source on every point, and the two tables of sources with their own workbooks. They ask the
// propagation and the emission through the answers they are handed.

#include "noise/calculation/SourceReports.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "noise/emission/SourcePower.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/NoiseReports.h"
#include "noise/model/RequiredReductions.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/PointProtocol.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/QuickEstimate.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/RoomFloorWall.h"

TDayNightVals TSourceReportAnswers::AskOutdoorLevels(const TSoundObj& snd, const TMicrofObj& mic,
                                                    const TDayNightVals& sumSoFar, TCalcContext& ctx) const {
  if (OutdoorLevels) return OutdoorLevels(snd, mic, sumSoFar, ctx);
  return AirReduce(snd, mic, sumSoFar, ctx);
}

TSurfacePointsArray TSourceReportAnswers::AskSplitArea(const TAXYZ& polygon, const TXYZ& receiver,
                                                       double surface) const {
  if (SplitArea) return SplitArea(polygon, receiver, surface);
  return SplitAreaToPoints(polygon, receiver, surface);
}

double TSourceReportAnswers::AskDistance(const TSoundObj& snd, const TXYZ& point) const {
  if (Distance) return Distance(snd, point);
  return GetMinimumDistanceToPoint(snd, point);
}

TDayNightVals TSourceReportAnswers::AskSoundPower(TInitialSoundVals& data, bool doInitComplexSounds) const {
  if (SoundPower) return SoundPower(data, doInitComplexSounds);
  return EmissionSoundPower(data, doInitComplexSounds);
}

const TSourceReportAnswers& DirectSourceReportAnswers() {
  static const TSourceReportAnswers direct;
  return direct;
}

namespace {

constexpr double kValueRowHeight = 40;
constexpr double kSectionRowHeight = 50;
constexpr double kSectionFontSize = 11;
constexpr double kReportTitleHeight = 60;
constexpr double kReportTitleFontSize = 13;
constexpr double kPointTitleHeight = 40;
constexpr double kPointTitleFontSize = 11;

const char* const kLevelsPattern = "0.0";
const char* const kCoordinatePattern = "0.00";
const char* const kPropagationCaption = "Расчёт распространения";

// PeriodOf and PeriodWord are the propagation protocol's (PointProtocol.h).
bool Evaluates(int TimeTip, bool day) {
  return day ? EvaluatesDay(TimeTip) : EvaluatesNight(TimeTip);
}

// " (координаты точки, м: x = 1.00, y = 2.00, z = 3.00)" after a line feed.
std::string CoordinatesText(const TXYZ& p) {
  return "\n (координаты точки, м: x = " + FormatFloat(kCoordinatePattern, p.x) +
         ", y = " + FormatFloat(kCoordinatePattern, p.y) + ", z = " + FormatFloat(kCoordinatePattern, p.z) +
         ")";
}

// A report or a display that stops at a failure keeps what it has written and says why it stopped.
std::string StoppedText(const std::string& what, const std::exception& failure) {
  return what + "\n" + failure.what();
}

// A report whose workbook could not be started.
TReportOutcome InitFailure() {
  TReportOutcome outcome;
  outcome.Tell(kExcelInitError);
  return outcome;
}

}  // namespace

// ---- Display of area splitting -----------------------------------------------------------------

std::string ShowAreaSplitForPoint(TMicrofObj& point, const TSourceReportAnswers& answers) {
  TWorld* world = point.ParentWorld;
  if (world == nullptr) return {};
  std::string stopped;
  try {
    world->TempPoints.clear();
    for (const auto& area : world->WPolygonBodyes) {
      const TSurfacePointsArray points = answers.AskSplitArea(area->Perimeter, point.Coord, area->Surface);
      for (const TSurfacePoint& piece : points) world->TempPoints.push_back(piece.p);
    }
  } catch (const std::exception& e) {
    // The display shows what was split before the failure.
    stopped = StoppedText("Разбиение площадных источников для точки \"" + point.Name + "\" прервано:", e);
  }
  world->ReDrawMirrors();
  return stopped;
}

// ---- Protocol of a composite source's companion point ------------------------------------------

namespace {

const char* const kSumOrigin = "ф-ла (19) [1]";
const char* const kRequiredReductionOrigin = "ф-лы (15),(16) [6]";
const char* const kPointExceedanceOrigin = "Lрт - Lдоп";
constexpr double kIntroRowHeight = 50;

// The construction the composite source passes through, as the intro row names it.
std::string ConstructionWord(const TSoundObj& snd) {
  if (snd.ParentRWGap != nullptr) return "проёма";
  if (snd.ParentRoomFloorWall != nullptr) {
    if (snd.ParentFloorGap != nullptr) return "проёма";
    return snd.ParentRoomFloorWall->isFloor ? "пола" : "потолка";
  }
  if (snd.ParentRoomWall != nullptr) return "стены";
  return "";
}

// The position (from 1, in characters) of the "D" that stands for a capital delta.
int DeltaPosition(const std::string& caption) {
  return platform::Utf8Length(std::string_view(caption).substr(0, caption.find("DL"))) + 1;
}

// "Требуемое снижение днём/ночью, DLтреб, дБ" with the entry's required reduction by band, in the
// bands where the levels just written for its source hold a level.
void WriteRequiredReductionRows(TExcelReport& report, const TSoundCalcResults& entry, const TDayNightVals& levels,
                                int TimeTip) {
  for (const bool day : {true, false}) {
    if (!Evaluates(TimeTip, day)) continue;
    const std::string caption = std::string("Требуемое снижение ") + PeriodWord(day) + ", DLтреб, дБ";
    report.NextRow()
        .Height(kValueRowHeight)
        .Merge(1, 3)
        .Text(1, caption)
        .Symbol(1, DeltaPosition(caption))
        .Text(kOriginColumn, kRequiredReductionOrigin)
        .Bands(ReductionsWhereHeard(PeriodOf(entry.ReduceTerr, day).Okt, PeriodOf(levels, day).Okt), kLevelsPattern);
  }
}

void WriteSumRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                 const TSoundVals& levels) {
  report.ValueRow(caption, origin).Bold().Height(kValueRowHeight).Levels(levels, kLevelsPattern);
}

void WriteBackgroundRow(TExcelReport& report, const std::string& caption, const TSoundVals& levels) {
  report.ValueRow(caption, "исходные данные").Bold().Height(kValueRowHeight).Levels(levels, kLevelsPattern);
}

// The summed levels of one period: without the background, the background and the sum with it;
// or the sum alone when the background is not counted.
void WriteSumBlock(TExcelReport& report, const TDayNightVals& withoutFon, const TDayNightVals& fon,
                   const TDayNightVals& sum, bool useFon, bool day) {
  const std::string period = PeriodWord(day);
  if (!useFon) {
    WriteSumRow(report,
                "Суммарные уровни звукового давления в расчётной точке от всех источников шума " + period +
                    ", Lрт, дБ",
                kSumOrigin, PeriodOf(sum, day));
    return;
  }
  WriteSumRow(report,
              "Суммарные уровни звукового давления в расчётной точке от всех источников шума " + period +
                  " без учёта фона, Lрт, дБ",
              kSumOrigin, PeriodOf(withoutFon, day));
  WriteBackgroundRow(report, "Октавные уровни фонового шума в расчётной точке " + period + ", Lф, дБ",
                     PeriodOf(fon, day));
  WriteSumRow(report,
              "Суммарные уровни звукового давления в расчётной точке c учётом фона " + period + ", Lрт, дБ",
              kSumOrigin, PeriodOf(sum, day));
}

// The background as the summation counts it: its maxima are its equivalent levels. A working
// copy: the point's stored background is the person's input and stays as entered.
TDayNightVals BackgroundForSum(const TDayNightVals& stored) {
  TDayNightVals fon = stored;
  fon.Day.MaxLa = fon.Day.La;
  fon.Night.MaxLa = fon.Night.La;
  return fon;
}

// Every enabled source of the point's CalcResults (its last calculation) propagated with its rows
// and its required reductions, added into `sum`; false when the person stopped it.
bool SumCompanionSources(TMicrofObj& point, TCalcContext& context, platform::IFeedback& feedback,
                         const TSourceReportAnswers& answers, TDayNightVals& sum) {
  platform::IProgress& progress = feedback.Progress();
  TExcelReport& report = *context.Report();
  const bool growMax = point.Commander->SoundParams.DoGrowMax;
  for (std::size_t i = 0; i < point.CalcResults.size(); ++i) {
    const TSoundCalcResults& entry = point.CalcResults[i];
    if (entry.Snd == nullptr || entry.Snd->Disabled) continue;
    // The protocol shows each source whole: none is cut against the ones before it.
    const TDayNightVals levels = answers.AskOutdoorLevels(*entry.Snd, point, TDayNightVals{}, context);
    if (!point.NoPrintLtreb) WriteRequiredReductionRows(report, entry, levels, point.TimeTip);
    sum.EnSum(levels, growMax);
    progress.SetPGVal(static_cast<int>(i));
    if (progress.BreakCalc()) return false;
  }
  return true;
}

}  // namespace

void WriteCompanionPointProtocol(TMicrofObj& point, platform::IFeedback& feedback,
                                 const TSourceReportAnswers& answers) {
  const TSoundObj* complex = point.ComplexSound;
  if (complex == nullptr || point.ParentWorld == nullptr || point.ParentWorld->ExcelReport == nullptr ||
      point.Commander == nullptr)
    return;
  TExcelReport& report = *point.ParentWorld->ExcelReport;
  platform::IProgress& progress = feedback.Progress();
  try {
    point.Lp.Clear();
    point.FlatIsolation.Clear();
    point.NeedableFlatIsolation.Clear();
    point.Get_HeightToGround(false);
    point.GetPDU();

    report.ForceNewSheet();
    report.ForceNoiseHeader(
        "Определение уровней звукового давления в точке " + complex->Name + CoordinatesText(point.Coord),
        kPointsHeader);
    if (report.CurSheet != nullptr) report.CurSheet->SetName(complex->Name);
    progress.Init(kPropagationCaption, 0, static_cast<int>(point.CalcResults.size()) - 1);
    progress.Show();
    report.NoteRow(
        "Расчётная точка расположена в 2 м от " + ConstructionWord(*complex) + " защищаемого помещения," +
            " результаты расчёта используются для вычисления УЗМ проникающего в помещение источника шума: " +
            complex->Name,
        kIntroRowHeight);

    const TSoundCalcParams& params = point.Commander->SoundParams;
    TCalcContext context(&report);
    context.InitCalcParams(params);
    TDayNightVals sum;
    sum.Clear();
    const bool cancelled = !SumCompanionSources(point, context, feedback, answers, sum);
    // The point takes the sources whose contribution failed, its sum being theirs less.
    TContributionFailures failures;
    failures.TakePoint(point, context);
    TellContributionFailures(failures, feedback);
    if (cancelled) {
      ExcelProtocolOn = false;
      report.ShowExcel();
      progress.Close();
      return;
    }

    sum.CalcLa();
    const TDayNightVals withoutFon = sum;
    const TDayNightVals fon = BackgroundForSum(point.TerrFon);
    if (params.UseFon) {
      sum.EnSum(fon, params.DoGrowMax);
      sum.CalcLa();
    }
    report.TitleRow("Уровни звукового давления в расчётной точке", kSectionRowHeight, kSectionFontSize);
    for (const bool day : {true, false}) {
      if (Evaluates(point.TimeTip, day)) WriteSumBlock(report, withoutFon, fon, sum, params.UseFon, day);
    }
    WritePermissibleRows(report, point.PDUTerr, point.TimeTip);
    WriteCorrectionNote(report, point.UseMinus5, point.UsePlus10);
    WriteExceedanceRows(report, sum, point.PDUTerr, point.TimeTip, kPointExceedanceOrigin);
    point.Lp = sum;
    report.ForceNoisePageEnd();
  } catch (const std::exception& e) {
    // The rows written stay; the report ends here.
    ExcelProtocolOn = false;
    progress.Close();
    report.Outcome.Tell(StoppedText("Протокол расчётной точки \"" + point.Name + "\" прерван:", e));
  }
}

TReportOutcome CompanionPointReportToExcel(TMicrofObj& point, platform::IFeedback& feedback,
                                           const TSourceReportAnswers& answers) {
  if (point.ComplexSound == nullptr || point.ParentWorld == nullptr ||
      point.ParentWorld->ExcelReport == nullptr)
    return {};
  TExcelReport& report = *point.ParentWorld->ExcelReport;
  SetExcelProtocol(true);
  if (!report.Init()) {
    SetExcelProtocol(false);
    return InitFailure();
  }
  const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
  platform::IProgress& progress = feedback.Progress();
  WriteCompanionPointProtocol(point, feedback, answers);
  if (!ExcelProtocolOn) {
    // Cancelled (the rows written are shown already) or failed (shown now).
    const bool cancelled = progress.BreakCalc();
    SetExcelProtocol(false);
    if (!cancelled) report.ShowExcel();
    return report.Outcome;
  }
  progress.Close();
  point.LiteratureToExcel();
  SetExcelProtocol(false);
  return report.ShowExcel();
}

// ---- Impact report of a source -----------------------------------------------------------------

namespace {

// CalcFlat's short protocol.
constexpr int kShortFlatProtocol = 4;

// The point as the impact report calculates at it: its settings, position, links and
// permissible levels, with levels of its own. The source's contribution alone is propagated at
// it (no level summed at the point cuts it) and its protected room is evaluated on it, so the
// point's stored results stay those of its last calculation.
std::unique_ptr<TMicrofObj> ImpactWorkingCopy(const TMicrofObj& point) {
  auto copy = std::make_unique<TMicrofObj>(point.ParentWorld);
  copy->Assign(point, true);
  copy->Commander = point.Commander;
  copy->Name = point.Name;
  copy->Index = point.Index;
  copy->ParentRoom = point.ParentRoom;
  copy->ComplexRoom = point.ComplexRoom;
  copy->ComplexSound = point.ComplexSound;
  copy->ParentBody = point.ParentBody;
  copy->ParentFloor = point.ParentFloor;
  copy->ParentWall = point.ParentWall;
  copy->ParentFace = point.ParentFace;
  copy->GapWidth = point.GapWidth;
  copy->GapHeight = point.GapHeight;
  copy->HeightToGround = point.HeightToGround;
  copy->PDUTerr = point.PDUTerr;
  copy->PDUFlat = point.PDUFlat;
  return copy;
}

// The rows of one outdoor point: its title, the source's propagation protocol, the permissible
// levels, the exceedance of the source's levels over them and the protected room.
// The point is calculated in a context of its own, so that a failed contribution is the point's;
// it is listed in `failures` under the point, whose stored results stay as they are.
void WritePointImpact(const TSoundObj& snd, TMicrofObj& point, TExcelReport& report,
                      const TSourceReportAnswers& answers, TContributionFailures& failures) {
  report.TitleRow("Уровни звукового давления в расчётной точке " + point.Name + CoordinatesText(point.Coord),
                  kPointTitleHeight, kPointTitleFontSize);
  TCalcContext context(&report);
  context.InitCalcParams(snd.Commander->SoundParams);
  const std::unique_ptr<TMicrofObj> work = ImpactWorkingCopy(point);
  const TDayNightVals levels = answers.AskOutdoorLevels(snd, *work, TDayNightVals{}, context);
  failures.ListPoint(point, context.FailedContributions());
  point.GetPDU();
  WritePermissibleRows(report, point.PDUTerr, point.TimeTip);
  WriteCorrectionNote(report, point.UseMinus5, point.UsePlus10);
  WriteExceedanceRows(report, levels, point.PDUTerr, point.TimeTip, kPointExceedanceOrigin);
  if (point.useBarier) {
    // The room behind the facade as the source alone makes it, in the short form.
    work->PDUTerr = point.PDUTerr;
    work->PDUFlat = point.PDUFlat;
    work->Lp = levels;
    work->CalcFlat(kShortFlatProtocol, context);
  }
}

}  // namespace

TReportOutcome SourceImpactReportToExcel(TSoundObj& snd, platform::IFeedback& feedback,
                                         const TSourceReportAnswers& answers) {
  if (snd.ParentRoom != nullptr || snd.ParentWorld == nullptr || snd.ParentWorld->ExcelReport == nullptr ||
      snd.Commander == nullptr)
    return {};
  TExcelReport& report = *snd.ParentWorld->ExcelReport;
  SetExcelProtocol(true);
  std::vector<TMicrofObj*> points;
  snd.Commander->MakeActiveMicrofsList(points);
  if (!report.Init()) {
    ExcelProtocolOn = false;
    return InitFailure();
  }
  const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
  platform::IProgress& progress = feedback.Progress();
  TContributionFailures failures;
  bool cancelled = false;
  try {
    report.ForceNewSheet();
    report.ForceNoiseHeader("Исходные данные и определение уровней звуковой мощности источника шума",
                            kPointsHeader);
    if (report.CurSheet != nullptr) report.CurSheet->SetName("Расчет");
    snd.PrepareForCalc();
    progress.Init(kPropagationCaption, 0, static_cast<int>(points.size()));
    progress.Show();
    report.TitleRow("Отчёт о воздействии источника шума в расчётных точках", kReportTitleHeight,
                    kReportTitleFontSize);
    for (std::size_t i = 0; i < points.size() && !cancelled; ++i) {
      if (points[i]->ParentRoom != nullptr) continue;
      WritePointImpact(snd, *points[i], report, answers, failures);
      progress.SetPGVal(static_cast<int>(i));
      cancelled = progress.BreakCalc();
    }
  } catch (const std::exception& e) {
    // The rows written stay; no page end and no bibliography.
    SetExcelProtocol(false);
    report.Outcome.Tell(StoppedText("Протокол источника шума \"" + snd.Name + "\" прерван:", e));
  }
  // The points whose rows lack the source's levels, told once before the workbook is shown.
  TellContributionFailures(failures, feedback);
  if (cancelled) {
    SetExcelProtocol(false);
    report.ShowExcel();
    progress.Close();
    return report.Outcome;
  }
  progress.Close();
  if (ExcelProtocolWithDetail()) report.ForceNoisePageEnd();
  // Every point of the world shares the world's report and list of data sources: the
  // bibliography is the world's, with calculation points or without.
  LiteratureToExcel(report, snd.Commander->SourcesList);
  SetExcelProtocol(false);
  return report.ShowExcel();
}

// ---- Tables of sources -------------------------------------------------------------------------

namespace {

constexpr int kSummaryColumnCount = 25;
constexpr int kFirstTableRow = 3;
const char* const kCoordinatesCaption = "Координаты ИШ (x:y:z), м";
const char* const kCommentCaption = "Комментарий";

// The geometry of the source as text: its vertex, polyline or polygon positions.
std::string GeometryText(const TSoundObj& snd) {
  switch (snd.GeomTip) {
    case kSoundPoint:
      if (const TMyVertex* vertex = snd.PointGeometry()) return vertex->MakeXYZStr();
      break;
    case kSoundLine:
      if (const TPolyLineBody* line = snd.LineGeometry()) return line->MakeXYZStr();
      break;
    case kSoundArea:
      if (const TPolygonBody* area = snd.AreaGeometry()) return area->MakeXYZStr();
      break;
    default:
      break;
  }
  return "";
}

bool ListsASource(const std::vector<TWorldBasis*>& list) {
  for (const TWorldBasis* item : list) {
    if (dynamic_cast<const TSoundObj*>(item) != nullptr) return true;
  }
  return false;
}

// A table's workbook: one sheet, shown by the desktop's spreadsheet program at the end.
class TTableWorkbook {
 public:
  TTableWorkbook() : sheet_(&book_.AddSheet()) {}
  platform::Worksheet& Sheet() { return *sheet_; }
  // The table stopped at a failure: what it has stays, and the person is told why.
  void Stopped(const std::string& what, const std::exception& failure) {
    outcome_.Tell(StoppedText(what, failure));
  }
  // Something the person is told with the table.
  void Tell(const std::string& text) { outcome_.Tell(text); }
  // The table's rows are written (or ended by an error): show it, or say it cannot be.
  TReportOutcome Show() {
    if (!ShowWorkbook(book_, outcome_)) outcome_.Tell(kExcelTableError);
    return outcome_;
  }

 private:
  TReportOutcome outcome_;
  platform::Workbook book_;
  platform::Worksheet* sheet_;
};

void MergedText(platform::Worksheet& sheet, int row, int firstCol, int lastCol, const std::string& text) {
  sheet.Range(row, firstCol, row, lastCol).Merge();
  sheet.SetText(row, firstCol, text);
}

// A group's heading across the whole table, in italics.
void WriteGroupRow(platform::Worksheet& sheet, int row, int lastCol, const TSoundsGroup& group) {
  MergedText(sheet, row, 1, lastCol, "Источники группы: " + group.GroupName);
  sheet.Row(row).SetItalic(true);
}

// The frame both tables end with: bold headings and names, lines, selection and fitted columns.
void FinishTable(platform::Worksheet& sheet, int lastRow, int lastCol) {
  sheet.Rows(1, 2).SetBold(true);
  sheet.Column(1).SetBold(true);
  sheet.Range(1, 1, lastRow, lastCol).SetBorders(true).Select();
}

void WriteSummaryHeading(platform::Worksheet& sheet) {
  MergedText(sheet, 1, 1, 2, "Сводная таблица источников шума");
  MergedText(sheet, 1, 3, 13, "День");
  MergedText(sheet, 1, 14, 24, "Ночь");
  sheet.SetText(2, 2, kCoordinatesCaption);
  for (const int first : {3, 14}) {
    for (int band = 0; band < kOktavCount; ++band)
      sheet.SetText(2, first + band,
                    FormatFloat("0.#", kOktavFrequencies[static_cast<std::size_t>(band)]) + " Гц");
    sheet.SetText(2, first + kOktavCount, "La");
    sheet.SetText(2, first + kOktavCount + 1, "Lmax");
  }
  sheet.SetText(2, kSummaryColumnCount, kCommentCaption);
}

// A period's bands, La and MaxLa from column first on.
void WritePowerCells(platform::Worksheet& sheet, int row, int first, const TSoundVals& power) {
  const FloatPattern format("0.#");
  for (int band = 0; band < kOktavCount; ++band)
    sheet.SetText(row, first + band, format.Format(power.Okt[static_cast<std::size_t>(band)]));
  sheet.SetText(row, first + kOktavCount, format.Format(power.La));
  sheet.SetText(row, first + kOktavCount + 1, format.Format(power.MaxLa));
}

void WriteSummarySource(const TSourceReportAnswers& answers, platform::Worksheet& sheet, int row,
                        TSoundObj& snd) {
  sheet.SetText(row, 1, snd.Name);
  sheet.SetText(row, 2, GeometryText(snd));
  const TDayNightVals power = answers.AskSoundPower(snd.InitialData, false);
  WritePowerCells(sheet, row, 3, power.Day);
  WritePowerCells(sheet, row, 14, power.Night);
  sheet.SetText(row, kSummaryColumnCount, snd.Comment);
}

void WriteDistanceSource(const TSourceReportAnswers& answers, platform::Worksheet& sheet, int row,
                         const TSoundObj& snd, const std::vector<TMicrofObj*>& points) {
  sheet.SetText(row, 1, snd.Name);
  sheet.SetText(row, 2, GeometryText(snd));
  for (std::size_t j = 0; j < points.size(); ++j) {
    // A distance that cannot be found (a source without geometry) leaves its cell empty.
    const double distance = answers.AskDistance(snd, points[j]->Coord);
    if (distance >= 0) sheet.SetText(row, static_cast<int>(j) + 3, FormatFloat("0.##", distance));
  }
  sheet.SetText(row, static_cast<int>(points.size()) + 3, snd.Comment);
}

}  // namespace

TReportOutcome SourcesPowerTableToExcel(TSoundCommander& commander, platform::IFeedback& feedback,
                                        const TSourceReportAnswers& answers) {
  TTableWorkbook table;
  platform::Worksheet& sheet = table.Sheet();
  // A composite source's power calculates its companion point: the sources whose contribution
  // failed there are told with the table.
  TContributionFailures failures;
  try {
    const TCalculationRunning running(commander, &failures, &feedback);
    // The sources are prepared inside the table's guard: a power that cannot be found is told
    // as the table's failure.
    std::vector<TWorldBasis*> list;
    commander.MakeActiveSoundsList(list, feedback);
    if (!ListsASource(list)) return {};
    const int lastRow = static_cast<int>(list.size()) + kFirstTableRow - 1;
    WriteSummaryHeading(sheet);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const int row = static_cast<int>(k) + kFirstTableRow;
      if (auto* group = dynamic_cast<TSoundsGroup*>(list[k]))
        WriteGroupRow(sheet, row, kSummaryColumnCount, *group);
      if (auto* snd = dynamic_cast<TSoundObj*>(list[k]))
        WriteSummarySource(answers, sheet, row, *snd);
    }
    FinishTable(sheet, lastRow, kSummaryColumnCount);
    sheet.AllColumns().AutoFitColumns();
  } catch (const std::exception& e) {
    // The table ends where it is.
    table.Stopped("Таблица источников шума не дописана:", e);
  }
  if (!failures.Empty()) table.Tell(failures.Text());
  return table.Show();
}

TReportOutcome SourcePointDistancesTableToExcel(TSoundCommander& commander, platform::IFeedback& feedback,
                                                const TSourceReportAnswers& answers) {
  TTableWorkbook table;
  platform::Worksheet& sheet = table.Sheet();
  try {
    std::vector<TWorldBasis*> list;
    commander.MakeActiveSoundsList(list, feedback);
    std::vector<TMicrofObj*> points;
    commander.MakeActiveMicrofsList(points);
    if (!ListsASource(list) || points.empty()) return {};
    const int lastCol = static_cast<int>(points.size()) + 3;
    const int lastRow = static_cast<int>(list.size()) + kFirstTableRow - 1;
    MergedText(sheet, 1, 1, lastCol, "Таблица дистанций между источниками шума и расчётными точками, м");
    sheet.SetText(2, 2, kCoordinatesCaption);
    for (std::size_t j = 0; j < points.size(); ++j)
      sheet.SetText(2, static_cast<int>(j) + 3, points[j]->Name);
    sheet.SetText(2, lastCol, kCommentCaption);
    for (std::size_t k = 0; k < list.size(); ++k) {
      const int row = static_cast<int>(k) + kFirstTableRow;
      if (auto* group = dynamic_cast<TSoundsGroup*>(list[k])) WriteGroupRow(sheet, row, lastCol, *group);
      if (auto* snd = dynamic_cast<TSoundObj*>(list[k]))
        WriteDistanceSource(answers, sheet, row, *snd, points);
    }
    FinishTable(sheet, lastRow, lastCol);
    MergedText(
        sheet, lastRow + 1, 1, lastCol,
        "* для линейных и полигональных источников приведены минимальные дистанции от контура источника до "
        "расчётной точки.");
    sheet.AllColumns().AutoFitColumns();
  } catch (const std::exception& e) {
    // The table ends where it is.
    table.Stopped("Таблица дистанций между источниками шума и расчётными точками не дописана:", e);
  }
  return table.Show();
}
