/*
 * Works out how much a screen lowers the noise inside a room, band by band, from the traced ways
 * round it, and can write the working into a spreadsheet report. GetRoomScreenReduction drives the
 * rest: it drops the unusable traces, has EvaluatePath turn each remaining one into lengths and
 * reductions, then combines these into one total. The rows are written last, from the same figures
 * that are returned, so the report cannot differ from the result.
 */
#include "noise/rooms/RoomScreens.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "noise/model/ExcelReport.h"

namespace {

// Octave centre frequencies, Hz.
constexpr std::array<double, kOktavCount> kBandFrequencies = {31.5, 63, 125, 250, 500, 1000, 2000, 4000, 8000};

// The paths in the order they are numbered 1 to 4, with their rows.
struct TPathRows {
  TTrace TTraceResult::*trace;
  const char* shortLabel;
  // Position of the D of "DLэкр." in shortLabel, counted in characters from 1, so it must follow
  // any change of the wording: 57 for "над экраном", 61 for the longer "слева от экрана".
  int shortSymbolPosition;
  const char* longLabel;
};
// The order matters: a path's number is its index here plus 1, and the row writers look the labels
// up again by number - 1.
constexpr std::array<TPathRows, 4> kPaths = {{
    {&TTraceResult::UpTrace, "Снижение уровня звукового давления на пути над экраном, DLэкр.1, дБ", 57,
     "Траектория над экраном"},
    {&TTraceResult::LeftTrace, "Снижение уровня звукового давления на пути слева от экрана, DLэкр.2, дБ", 61,
     "Траектория слева от экрана"},
    {&TTraceResult::RightTrace, "Снижение уровня звукового давления на пути справа от экрана, DLэкр.3, дБ", 62,
     "Траектория справа от экрана"},
    {&TTraceResult::DownTrace, "Снижение уровня звукового давления на пути под экраном, DLэкр.4, дБ", 57,
     "Траектория под экраном"},
}};

// A path the formula can take: the source, at least one edge point, the receiver.
constexpr std::size_t kMinPathPoints = 3;

// One available path: its number (1 to 4), its lengths and its reduction per band.
struct TScreenPath {
  int number = 0;
  TXYZ firstEdge;
  double a = 0;  // source to the first edge point
  double b = 0;  // last edge point to the receiver
  double c = 0;  // first to last edge point
  double delta = 0;
  TOktavArray reduction{};
};

// Needs at least kMinPathPoints points. With exactly three, E1 and E2 are the same point and c is
// 0: a = 5, b = 5 and d = 6 give a delta of 4. With more, c is the straight line between the outer
// edge points, whatever lies between them.
TScreenPath EvaluatePath(int number, const TAXYZ& points, double d) {
  TScreenPath path;
  path.number = number;
  const TXYZ& S = points.front();
  const TXYZ& R = points.back();
  const TXYZ& E1 = points[1];
  const TXYZ& E2 = points[points.size() - 2];
  path.firstEdge = E1;
  path.a = Distance3D(S, E1);
  path.b = Distance3D(R, E2);
  path.c = Distance3D(E1, E2);
  path.delta = path.a + path.b + path.c - d;
  for (int k = 0; k < kOktavCount; ++k) path.reduction[k] = RoomScreenPathReduction(kBandFrequencies[k], path.delta);
  return path;
}

void WriteShortPathRow(TExcelReport& report, const TScreenPath& path) {
  const TPathRows& rows = kPaths[path.number - 1];
  report.NextRow()
      .Merge(1, 2)
      .Text(1, rows.shortLabel)
      .Symbol(1, rows.shortSymbolPosition)
      .Text(3, "d = " + FormatFloat("#0.00м", path.delta) + " (разность путей)")
      .Symbol(3, 1)
      .Text(kOriginColumn, "ф-ла (43) [21]")
      .Bands(path.reduction, "##0.0");
}

// Column 7 shows b + c as "b", so that the printed a + b - d agrees with the printed difference
// also for a path with several edge points.
void WriteLongPathRows(TExcelReport& report, const TScreenPath& path, double d) {
  const TXYZ& E = path.firstEdge;
  report.NextRow()
      .Text(1, kPaths[path.number - 1].longLabel)
      .Merge(2, 4)
      .Text(2, "Координаты кромки (x,y,z): = (" + FormatFloat("0.00", E.x) + "," + FormatFloat("0.00", E.y) + "," +
                   FormatFloat("0.00", E.z) + ")")
      .Merge(5, 6)
      .Text(5, "a = " + FormatFloat("0.00 м", path.a))
      .Merge(7, 8)
      .Text(7, "b = " + FormatFloat("0.00 м", path.b + path.c))
      .Merge(9, 10)
      .Text(9, "d = " + FormatFloat("0.00 м", d))
      .Merge(11, 13)
      .Text(11, "d = a+b-d = " + FormatFloat("0.00 м", path.delta))
      .Symbol(11, 1)
      .CellFontSize(3, 11, 7);
  report.NextRow()
      .Merge(2, 3)
      .Text(2, "Снижение УЗД, DLэкр." + std::to_string(path.number) + ", дБ")
      .Symbol(2, 15)
      .Text(kOriginColumn, "ф-ла (43) [21]")
      .Bands(path.reduction, "##0.0");
}

void WriteScreenRows(TExcelReport& report, const std::vector<TScreenPath>& paths, double d, bool ShortDifractions,
                     const TOktavArray& total) {
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, "Снижение уровня звукового давления экраном между источником шума и расчетной точкой")
      .Bold();
  for (const TScreenPath& path : paths) {
    if (ShortDifractions) {
      WriteShortPathRow(report, path);
    } else {
      WriteLongPathRows(report, path, d);
    }
  }
  // With a single path its own row already holds the total.
  if (paths.size() < 2) return;
  report.ValueRow("Общее снижение уровня звука препятствием DLэкр., дБ", "ф-ла (42) [21]")
      .Symbol(1, 42)
      .Bands(total, "##0.0");
}

}  // namespace

// The negated test also turns a NaN product into 0. From the threshold on the result is above 5
// dB, since s / tanh(s) exceeds 1; for x = 100, s is about 1.92 and the reduction about 11 dB.
double RoomScreenPathReduction(double f, double delta) {
  const double x = f * delta;
  if (!(x >= kRoomScreenMinFrequencyDelta)) return 0;
  const double s = std::sqrt(0.037 * x);
  const double reduction = 20 * std::log10(s / std::tanh(s)) + 5;
  return std::isfinite(reduction) ? reduction : 0;
}

// Changes Trace: a path without points is marked OffTrace. Without a usable path the cleared
// result comes back and nothing is written, even when a protocol is given.
TSoundVals GetRoomScreenReduction(TTraceResult& Trace, bool ShortDifractions, TExcelReport* protocol) {
  TSoundVals result;
  result.Clear();
  for (const TPathRows& rows : kPaths) {
    TTrace& trace = Trace.*rows.trace;
    if (trace.TracePoints.empty()) trace.OffTrace = true;
  }
  // The direct length comes from pBeg and pEnd, while the path lengths start and end at the outer
  // trace points; delta is a true detour only if these coincide.
  const double d = Distance3D(Trace.pBeg, Trace.pEnd);
  std::vector<TScreenPath> paths;
  for (std::size_t i = 0; i < kPaths.size(); ++i) {
    const TTrace& trace = Trace.*kPaths[i].trace;
    if (trace.OffTrace || trace.TracePoints.size() < kMinPathPoints) continue;
    // Numbered by table place, not by count: if only the upper and right paths remain, they stay 1
    // and 3.
    paths.push_back(EvaluatePath(static_cast<int>(i) + 1, trace.TracePoints, d));
  }
  if (paths.empty()) return result;
  // Formula (42): a band that one path does not reduce has no total reduction.
  TSoundVals total;
  total.Clear();
  total.Okt = paths.front().reduction;
  for (std::size_t i = 1; i < paths.size(); ++i) total.EnMinusSumToOkt(paths[i].reduction);
  result.Okt = total.Okt;
  result.isempty = false;
  if (protocol != nullptr) WriteScreenRows(*protocol, paths, d, ShortDifractions, total.Okt);
  return result;
}
