// The diffraction paths around obstacles and their attenuation per band, ISO 9613-2 clause 7.4.

#include "noise/propagation/ScreeningPaths.h"

#include <algorithm>
#include <cmath>

#include "core/IeeeArithmetic.h"
#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/PropagationState.h"

namespace {

// Source, one diffraction point, receiver.
constexpr std::size_t kLeastPathPoints = 3;
// Fonts of the detail rows.
constexpr double kPointsFontSize = 7;

std::string PointText(const TXYZ& p) {
  return "(" + FormatFloat("0.00", p.x) + "," + FormatFloat("0.00", p.y) + "," + FormatFloat("0.00", p.z) + ")";
}

// Point 0 of a trace is the source, so point 1 is the first diffraction point. The path must be a
// used one, otherwise that point may not exist.
double LateralDistance(const TTraceResult& Trace, TScreeningSide side) {
  return DistanceToSegment3D(Trace.pBeg, Trace.pEnd, PathOf(Trace, side).TracePoints[1]);
}

}  // namespace

bool IsLateral(TScreeningSide side) {
  return side == TScreeningSide::Left || side == TScreeningSide::Right;
}

// Down is returned after the switch so that every way through the function returns a trace.
TTrace& PathOf(TTraceResult& Trace, TScreeningSide side) {
  switch (side) {
    case TScreeningSide::Up:
      return Trace.UpTrace;
    case TScreeningSide::Left:
      return Trace.LeftTrace;
    case TScreeningSide::Right:
      return Trace.RightTrace;
    case TScreeningSide::Down:
      break;
  }
  return Trace.DownTrace;
}

// Casting away const is sound here because the other overload only selects a member and writes
// nothing.
const TTrace& PathOf(const TTraceResult& Trace, TScreeningSide side) {
  return PathOf(const_cast<TTraceResult&>(Trace), side);
}

bool IsUsedPath(const TTrace& path) {
  return !path.OffTrace && path.TracePoints.size() >= kLeastPathPoints;
}

// A path already off stays off, whatever its number of points; marking only ever adds to the paths
// left out.
bool MarkEmptyPaths(TTraceResult& Trace) {
  bool anyUsed = false;
  for (TScreeningSide side : kScreeningSides) {
    TTrace& path = PathOf(Trace, side);
    if (path.TracePoints.size() < kLeastPathPoints) path.OffTrace = true;
    // The loop goes on after the first used path, because the remaining sides still have to be
    // marked.
    anyUsed = anyUsed || IsUsedPath(path);
  }
  return anyUsed;
}

// For distances of 4 m on the left and 6 m on the right the size is 10 m, or 4 m for near-miss
// paths. The left path alone gives 4 + 11 = 15 m, or 4 m as a near miss.
double ScreenWidth(const TTraceResult& Trace) {
  const bool left = IsUsedPath(Trace.LeftTrace);
  const bool right = IsUsedPath(Trace.RightTrace);
  const double extra = Trace.NoShieldsTraces ? 0 : kLoneLateralPathExtra;
  if (left && right) {
    const double lL = LateralDistance(Trace, TScreeningSide::Left);
    const double lR = LateralDistance(Trace, TScreeningSide::Right);
    if (!Trace.NoShieldsTraces) return lL + lR;
    // A distance of 0 means the point lies on the direct segment and gives no size, so the other
    // side decides. If both are 0 the result is 0.
    if (lL == 0) return lR;
    if (lR == 0) return lL;
    return std::min(lL, lR);
  }
  if (left) return LateralDistance(Trace, TScreeningSide::Left) + extra;
  if (right) return LateralDistance(Trace, TScreeningSide::Right) + extra;
  return 0;
}

// The path must be used (IsUsedPath): the point indices below rely on at least three points. Kmet,
// C3 and Dz keep their defaults until DiffractPath fills them.
TScreeningPath MeasurePath(const TTraceResult& Trace, TScreeningSide side, TEdgeDistance edges) {
  const TTrace& trace = PathOf(Trace, side);
  const TAXYZ& points = trace.TracePoints;
  TScreeningPath path;
  path.Side = side;
  path.Pss = points[1];
  // With exactly three points this is the same point as Pss, so a single edge gives a straight e
  // of 0.
  path.Psr = points[points.size() - 2];
  if (edges == TEdgeDistance::Straight) {
    path.e = Distance3D(path.Pss, path.Psr);
  } else {
    path.e = trace.TraceE();
    // Edges up to 0.3 m apart become one edge at Pss. Psr has to move before dsr is measured
    // below, or z would mix a path over two edges with an e of 0.
    if (path.e <= kSingleEdgeDistance) {
      path.e = 0;
      path.Psr = path.Pss;
    }
  }
  path.d = Distance3D(Trace.pBeg, Trace.pEnd);
  path.dss = Distance3D(Trace.pBeg, path.Pss);
  path.dsr = Distance3D(Trace.pEnd, path.Psr);
  // The detour over the direct way. An edge 7.5 m above the middle of a 20 m line gives dss = dsr
  // = 12.5 and e = 0, so z = 12.5 + 12.5 - 20 = 5 m.
  path.z = path.dss + path.dsr + path.e - path.d;
  // A near-miss path passes beside the obstacle: its path difference counts as negative.
  if (Trace.NoShieldsTraces) path.z = -path.z;
  return path;
}

// When no path is used the result has no paths, a width of 0 and a default shape; callers test
// Paths.empty() before computing terms, since ScreeningOf expects at least one path.
TScreens MeasureScreens(TTraceResult& Trace, TEdgeDistance edges) {
  TScreens screens;
  if (!MarkEmptyPaths(Trace)) return screens;
  screens.ScreenWidth = ScreenWidth(Trace);
  screens.Shape = TraceShapeOf(Trace);
  // Of a path over and a path under the obstacle the barrier variant counts only the one over it.
  const bool overAndUnder = IsUsedPath(Trace.UpTrace) && IsUsedPath(Trace.DownTrace);
  const bool onlyOver = edges == TEdgeDistance::AlongPath && overAndUnder;
  for (TScreeningSide side : kScreeningSides) {
    // Paths are added in the order of kScreeningSides, which the combination and the protocol rows
    // then follow. Each side is visited once, so the room of four in TPathsPerSide is enough.
    if (!IsUsedPath(PathOf(Trace, side)) || (side == TScreeningSide::Down && onlyOver)) continue;
    screens.Paths.push_back(MeasurePath(Trace, side, edges));
  }
  return screens;
}

// The correction weakens screening over long distances with a small detour. For dss = dsr = 50, d
// = 100 and z = 0.5 the root is 500 and Kmet = exp(-0.25), about 0.78.
double ScreeningKmet(double dss, double dsr, double d, double z) {
  // Guards the division by z and the root of a negative number; near-miss paths, with their
  // negative z, therefore get 1.
  if (z <= 0) return 1;
  // The 1.0 matters: 1 / 2000 in integers is 0 and would make Kmet 1 everywhere.
  return std::exp(-(1.0 / 2000) * std::sqrt(dss * dsr * d / (2 * z)));
}

// Runs from 1, for edges close together against the wavelength, towards 3 for edges far apart.
// With lambda = 1 and e = 5 the ratio is 1 and C3 = 2 / (4/3) = 1.5.
double ScreeningC3(double lambda, double e) {
  // Written as a negation so that a NaN also ends here; e = 0 would divide by zero below.
  if (!(e > 0)) return 1;
  const double ratio = 5 * lambda / e;
  return (1 + ratio * ratio) / (1.0 / 3 + ratio * ratio);
}

// At z = 0 the argument is 3 and Dz is 4.8 dB: grazing the edge already screens. With C2 = 20 and
// lambda, C3 and Kmet all 1, z = 0.1 gives 10 lg 5 = 7.0 dB and z = -0.1 gives 10 lg 1 = 0.
double ScreeningDz(double lambda, double C2, double C3, double z, double Kmet) {
  const double argument = 3 + (C2 / lambda) * C3 * z * Kmet;
  if (!(argument > 0)) return 0;
  const double Dz = 10 * std::log10(argument);
  // An argument between 0 and 1 has a negative logarithm, which would turn screening into
  // amplification.
  return Dz > 0 ? Dz : 0;
}

// Needs the geometry from MeasurePath and the width of the whole screen, not of this path. Kmet is
// one value per path and must be set before the loop, which uses it in each band.
void DiffractPath(TScreeningPath& path, const TPropagationState& state, double screenWidth) {
  const bool lateral = IsLateral(path.Side);
  // Formula (18) concerns paths over (or under) the obstacle only.
  path.Kmet = lateral ? 1 : ScreeningKmet(path.dss, path.dsr, path.d, path.z);
  // The width test is made band by band, so a lateral path can screen high bands and not low ones:
  // a 2 m screen gives 0 at a wavelength of 2.7 m and the full Dz at 1.4 m.
  for (int band = 0; band < kOktavCount; ++band) {
    const double lambda = state.WaveLength[band];
    path.C3[band] = ScreeningC3(lambda, path.e);
    // A screen narrower than the wavelength does not screen sideways.
    path.Dz[band] = lateral && lambda > screenWidth ? 0 : ScreeningDz(lambda, state.C2, path.C3[band], path.z, path.Kmet);
  }
}

// The first path is added plainly because a cleared total of 0 dB would enter the inverse sum as
// an unscreened path. Further paths lower the total, since each lets more sound round: two of 10
// dB give about 7 dB.
void CombinePath(TSoundVals& total, bool first, const TOktavArray& path) {
  if (first) {
    total.PlusToOkt(path);
  } else {
    total.EnMinusSumToOkt(path);
  }
}

// A NaN band compares false and so does not count as above zero.
bool AnyBandAboveZero(const TOktavArray& bands) {
  return std::any_of(bands.begin(), bands.end(), [](double v) { return v > 0; });
}

// ---- Protocol rows -------------------------------------------------------------------------------

std::string PathCaptionStart(TScreeningSide side, bool nearMiss) {
  const std::string start = "Снижение уровня звукового давления ";
  switch (side) {
    case TScreeningSide::Up:
      return start + (nearMiss ? "на пути над экраном" : "препятствием сверху от трассы ИШ-РТ");
    case TScreeningSide::Left:
      return start + (nearMiss ? "на пути слева от экрана" : "препятствием слева от трассы ИШ-РТ");
    case TScreeningSide::Right:
      return start + (nearMiss ? "на пути справа от экрана" : "препятствием справа от трассы ИШ-РТ");
    case TScreeningSide::Down:
      break;
  }
  return start + (nearMiss ? "на пути под экраном" : "препятствием снизу от трассы ИШ-РТ");
}

// The near-miss titles speak of a trajectory beside the screen instead of an obstacle, as nothing
// blocks the line of sight there.
std::string PathTitle(TScreeningSide side, bool nearMiss) {
  switch (side) {
    case TScreeningSide::Up:
      return nearMiss ? "Траектория над экраном" : "Препятствие сверху от трассы ИШ-РТ";
    case TScreeningSide::Left:
      return nearMiss ? "Траектория слева от экрана" : "Препятствие слева от трассы ИШ-РТ";
    case TScreeningSide::Right:
      return nearMiss ? "Траектория справа от экрана" : "Препятствие справа от трассы ИШ-РТ";
    case TScreeningSide::Down:
      break;
  }
  return nearMiss ? "Траектория под экраном" : "Препятствие снизу от трассы ИШ-РТ";
}

std::string PathDifferenceText(double z) {
  return "z = " + FormatFloat("#0.00м", z) + " (разность путей)";
}

void WriteScreeningTitleRow(TExcelReport& report) {
  report.NextRow()
      .Bold()
      .Merge(1, kProtocolColumnCount)
      .Text(1, "Снижение уровня звукового давления из-за влияния застройки между источником шума и расчетной точкой");
}

void WriteWaveLengthRow(TExcelReport& report, const TPropagationState& state) {
  report.NextRow()
      .Merge(1, kOriginColumn)
      .Text(1, "Длина звуковой волны для среднегеометрической частоты октавной полосы, λ, м")
      .Bands(state.WaveLength, "0.00");
}

void WriteScreenWidthRow(TExcelReport& report, const TPropagationState& state, double screenWidth) {
  // The row is kept in a variable because its band cells are filled one at a time in the loop
  // below.
  TProtocolRow row = report.NextRow();
  row.Merge(2, 3)
      .Text(1, "Критерий наличия экранирования в горизонтальной плоскости")
      .Text(2, "Горизонтальный размер экрана,\nlэкр = " + FormatFloat("0.00 м", screenWidth))
      .Text(kOriginColumn, "lэкр > λ");
  for (int band = 0; band < kOktavCount; ++band)
    row.Text(kFirstBandColumn + band, screenWidth > state.WaveLength[band] ? "да" : "нет");
}

// Writes four rows: geometry, C2, C3 and Kmet. titleRows must count these plus the rows the caller
// adds under the same title, or the merged title cell will not match the block.
void WritePathDetailRows(TExcelReport& report, const TScreeningPath& path, bool nearMiss, double C2,
                         int titleRows) {
  report.NextRow()
      .MergeDown(1, titleRows)
      .Text(1, PathTitle(path.Side, nearMiss))
      .Text(2, "Промежуточные точки:")
      .Text(3, "Pss(x,y,z) = " + PointText(path.Pss))
      .Text(4, "Psr(x,y,z) = " + PointText(path.Psr))
      .Merge(5, 6)
      .Text(5, "dss = " + FormatFloat("0.00 м", path.dss))
      .Merge(7, 8)
      .Text(7, "dsr = " + FormatFloat("0.00 м", path.dsr))
      .Merge(9, 10)
      .Text(9, "e = " + FormatFloat("0.00 м", path.e))
      .Merge(11, 12)
      .Text(11, "z = " + FormatFloat("0.00 м", path.z))
      .CellFontSize(3, 11, kPointsFontSize);
  // C2 does not depend on the band; it is spread over an array because Bands takes one value per
  // octave column. Kmet below is treated the same way.
  TOktavArray constant{};
  constant.fill(C2);
  report.NextRow()
      .Merge(2, kOriginColumn)
      .Text(2, "Константа С2, учитывающая эффект отражения от земли возле экрана")
      .Bands(constant, "##0.0");
  report.NextRow()
      .Merge(2, 3)
      .Text(2, "Константа С3 (дифракция на кромках)")
      .Text(kOriginColumn, "ф-ла (15) [10]")
      .Bands(path.C3, "##0.0");
  TOktavArray Kmet{};
  Kmet.fill(path.Kmet);
  report.NextRow()
      .Merge(2, 3)
      .Text(2, "Kmet (влияние метеоусловий)")
      .Subscript(2, 2, 3)
      .Text(kOriginColumn, "ф-ла (18) [10]")
      .Bands(Kmet, "##0.0");
}

void WriteNearMissNoteRow(TExcelReport& report) {
  report
      .NoteRow("* отрицательное значение z означает прохождение траектории вблизи экрана, в этом случае "
               "дополнительно производится учёт снижения подстилающей поверхностью (см.ниже)")
      .FontSize(kSmallFontSize);
}

// BothSides asks IsUsedPath, so a lateral trace that is off or has no diffraction point does not
// count, even before MarkEmptyPaths has run.
TTraceShape TraceShapeOf(const TTraceResult& Trace) {
  return {Trace.NoShieldsTraces, IsUsedPath(Trace.LeftTrace) && IsUsedPath(Trace.RightTrace)};
}
