/*
 * Turns a room's surface and absorber sums into absorption, mean coefficient, acoustic constant
 * and diffuseness per band, and reports them. CalcBpom picks the method; the SNiP branch computes
 * all values first, stores them in the room's SoundProps, then writes rows if there is a protocol
 * to write to. DoCalcBpom wraps the calculation in a workbook of its own, with both protocol
 * switches forced on meanwhile.
 */
#include "noise/rooms/RoomConstantSnip.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "core/NumberText.h"
#include "core/TableInterpolation.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomConstantSP254.h"
#include "noise/rooms/RoomSurfaces.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Room.h"

namespace {

// The points of table 4 of SNiP 23-03-2003: mean absorption coefficient and k.
struct TKdifPoint {
  double alfa;
  double k;
};
// The coefficients must stay in ascending order: GetKdifByAlfaMean takes the first point above its
// argument as the segment's upper end.
constexpr std::array<TKdifPoint, 5> kKdifTable = {{{0, 1.0}, {0.2, 1.25}, {0.4, 1.6}, {0.5, 2.0}, {0.6, 2.5}}};

// The values one call of the SNiP method computes, stored in the room all at once.
struct TSnipConstant {
  TRoomSurfaceSums sums;
  // The total with the absorbers added, while sums.A stays without them.
  TOktavArray A{};
  TOktavArray alfa{};
  TOktavArray B{};
  TOktavArray k{};
};

TSnipConstant ComputeSnipConstant(const TRoom& r) {
  TSnipConstant c;
  c.sums = SumRoomSurfaces(r);
  c.A = c.sums.A;
  const double S = c.sums.S;
  for (int i = 0; i < kOktavCount; ++i) {
    // Absorbers add to A but not to S, so α can reach 1 and B become infinite. With A = 20 m² and
    // S = 100 m², α is 0.2, B is 25 m² and k is 1.25; with S = 0, α is 0, B equals A and k is 1.
    c.A[i] += c.sums.AbsorbersSum[i];
    c.alfa[i] = S > 0 ? c.A[i] / S : 0;
    c.B[i] = RoomConstantOf(c.A[i], c.alfa[i]);
    c.k[i] = GetKdifByAlfaMean(c.alfa[i]);
  }
  return c;
}

void StoreSnipConstant(TRoomSoundProps& props, const TSnipConstant& c) {
  props.AbsorbersSum = c.sums.AbsorbersSum;
  props.Sogr = c.sums.S;
  // Asurf already contains the absorbers stored in AbsorbersSum, so adding the two would count
  // them twice.
  props.Asurf = c.A;
  props.AlfaMean = c.alfa;
  props.Bpom = c.B;
  props.Kdiff = c.k;
}

TOktavArray TenLg(const TOktavArray& values) {
  TOktavArray result{};
  for (int i = 0; i < kOktavCount; ++i) result[i] = 10 * std::log10(values[i]);
  return result;
}

void WriteSnipResultRows(TExcelReport& report, const TRoom& r, const TSnipConstant& c) {
  // Sources in the room change the captions only; the values are the same either way.
  const bool withSources = RoomHasNoiseSources(r);
  report.ValueRow("Эквивалентная площадь звукопоглощения A, м2", "ф-ла (3) [1]").Bands(c.A, "#0.0");
  report.NextRow()
      .Merge(1, 2)
      .Text(1, "Средний коэффициент звукопоглощения aср")
      .Symbol(1, 37)
      .Subscript(1, 38, 2)
      .Text(3, "Sогр. = " + FormatFloat("0.0 м2", c.sums.S))
      .Text(kOriginColumn, "ф-ла (4) [1]")
      .Bands(c.alfa, "#0.00");
  report.ValueRow(withSources ? "Акустическая постоянная помещения с источниками шума Bш, м2"
                              : "Акустическая постоянная помещения B, м2",
                  "ф-ла (2) [1]")
      .Bands(c.B, "#0.0");
  report.ValueRow(withSources ? "10Lg(Bш), дБ" : "10Lg(В), дБ", "").Bands(TenLg(c.B), "#0.0");
  report.ValueRow(withSources
                      ? "Коэффициент нарушения диффузности звукового поля в помещении с источниками шума kш"
                      : "Коэффициент нарушения диффузности звукового поля в помещении k",
                  "Табл. 4 [1]")
      .Bands(c.k, "#0.00");
  report.ValueRow(withSources ? "10Lg(kш), дБ" : "10Lg(k), дБ", "Табл. 4 [1]").Bands(TenLg(c.k), "#0.00");
}

// Restores both protocol switches as they stood when it was made.
class TProtocolSwitchesKeeper {
 public:
  TProtocolSwitchesKeeper() : on_(ExcelProtocolOn.load()), detail_(ExcelProtocolDetail.load()) {}
  ~TProtocolSwitchesKeeper() {
    ExcelProtocolOn.store(on_);
    ExcelProtocolDetail.store(detail_);
  }
  TProtocolSwitchesKeeper(const TProtocolSwitchesKeeper&) = delete;
  TProtocolSwitchesKeeper& operator=(const TProtocolSwitchesKeeper&) = delete;

 private:
  bool on_;
  bool detail_;
};

}  // namespace

double GetKdifByAlfaMean(double AlfaMean) {
  // A value that is not a number fails every comparison and falls through to the last k. For α =
  // 0.3 the segment from 0.2 to 0.4 gives 1.25 + 0.5·0.35 = 1.425.
  for (std::size_t i = 1; i < kKdifTable.size(); ++i) {
    if (AlfaMean < kKdifTable[i].alfa) {
      const TKdifPoint& lo = kKdifTable[i - 1];
      const TKdifPoint& hi = kKdifTable[i];
      return InterpolateClamped(lo.k, lo.alfa, hi.k, hi.alfa, AlfaMean);
    }
  }
  return kKdifTable.back().k;
}

double RoomConstantOf(double A, double alfa) {
  // Without this test α = 1 would divide by zero and a larger α would give a negative constant.
  if (alfa >= 1) return std::numeric_limits<double>::infinity();
  return A / (1 - alfa);
}

TOktavArray CalcBpom(TSoundCommander& commander, TRoom& r) {
  if (r.SoundProps.CalcMethod == 1) return CalcBpomSP254(commander, r);
  return CalcBpomSNIP(commander, r);
}

TOktavArray CalcBpomSNIP(TSoundCommander& commander, TRoom& r) {
  TSnipConstant c;
  c = ComputeSnipConstant(r);
  // Stored before the report is looked at, so the room gets its values without a protocol too.
  StoreSnipConstant(r.SoundProps, c);
  if (TExcelReport* report = RoomConstantProtocol(commander)) {
    WriteRoomHeadingRow(*report, r);
    WriteRoomSurfaceRows(*report, r, c.sums, "0.# м2");
    WriteSnipResultRows(*report, r, c);
  }
  return c.B;
}

TReportOutcome DoCalcBpom(TRoom& room) {
  TWorld* world = room.ParentWorld();
  if (world == nullptr || world->ExcelReport == nullptr || world->SoundCommander == nullptr) return {};
  // Must be made before SetExcelProtocol changes the switches; its destructor puts them back after
  // ShowExcel has run, or when an exception leaves the function.
  TProtocolSwitchesKeeper switches;
  SetExcelProtocol(true);
  TExcelReport& report = *world->ExcelReport;
  report.Init();
  report.ForceNewSheet();
  report.ForceNoiseHeader("Постоянная помещения", kPointsHeader);
  if (report.CurSheet != nullptr) report.CurSheet->SetName("Bpom");
  CalcBpom(*world->SoundCommander, room);
  report.ForceNoisePageEnd();
  return report.ShowExcel();
}
