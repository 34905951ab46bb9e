/*
 * Runs single calculation routines on typed text and returns what they give as lines to show. Most
 * functions follow one path: BenchPoints or a checked conversion turns the text into numbers, the
 * routine is called, and Append or Replace wraps the formatted results. Failed conversions and
 * file errors leave as exceptions, so a caller must be ready to catch them. Some functions put
 * their results into a workbook given by the caller. TBenchFacadeGrid is the part with a memory:
 * it makes one grid on first need and keeps it between calls.
 */
#include "app/dialogs/TestBench.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "core/Angles.h"
#include "core/PolygonRings.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "daylight/KEOLib.h"
#include "daylight/SolarPosition.h"
#include "factors/EMILib.h"
#include "factors/InsolationCommands.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/TransportRecords.h"
#include "noise/rooms/RoomConstantSP254.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace {

// At most three decimals, with trailing zeros dropped: 1.2346 is shown as 1.235 and 2 as 2.
constexpr const char* kPointPattern = "0.###";
constexpr double kFullTurn = 360.0;

std::string Bool(bool value) {
  // True is written as -1, not 1.
  return value ? "-1" : "0";
}

std::string Real(double value) {
  return FloatToStr(value);
}

int CheckedStrToInt(const std::string& text) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' - недопустимое целое число");
  return value;
}

// Append and Replace differ only in the leading flag, which tells the caller whether these lines
// join those already shown or take their place.
TBenchLines Append(std::vector<std::string> lines) {
  return {false, std::move(lines)};
}

TBenchLines Replace(std::vector<std::string> lines) {
  return {true, std::move(lines)};
}

}  // namespace

// Converts all seven rows, whichever of them the calling function goes on to use, so a cell that
// fails to convert stops functions that never look at that point. Points count from 0 here and
// from 1 in the labels: p[0] is p1.
std::array<TXYZ, 7> BenchPoints(const TBenchInputs& in) {
  std::array<TXYZ, 7> points{};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto& row = in.points[i];
    points[i] = MakeXYZ(CheckedStrToFloat(row[0]), CheckedStrToFloat(row[1]), CheckedStrToFloat(row[2]));
  }
  return points;
}

std::string BenchPoint(const TXYZ& p) {
  return FormatFloat(kPointPattern, p.x) + " | " + FormatFloat(kPointPattern, p.y) + " | " +
         FormatFloat(kPointPattern, p.z);
}

TBenchLines BenchAngs(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  // The first two lines give the same angle between p1-p2 and p1-p3 in degrees and in radians, so
  // they can be checked against each other. The argument order differs from line to line on
  // purpose of the labels: "Vert ang (p2,p1)" passes the points swapped, while "Vert angRad" does
  // not.
  return Append({"ang°=" + Real(AngleBetweenSegments(p[0], p[1], p[0], p[2])),
                 "ang_rad=" + Real(AngleBetweenSegmentsRad(p[0], p[1], p[0], p[2])),
                 "ang_sec=" + Real(AngleAtVertex(p[0], p[1], p[2])),
                 "Horiz ang=" + Real(DirectionAngle2D(p[0], p[1])),
                 "Vert ang (p2,p1)=" + Real(SlopeAngle(p[1], p[0])),
                 "Vert angRad=" + Real(SlopeAngleRad(p[0], p[1])),
                 "angPlusMinus=" + Real(SignedAngleAtVertex(p[0], p[1], p[2])),
                 "VertAnglePlusMinus=" + Real(VerticalAngleDifference(p[0], p[1], p[2])),
                 "HorizAnglePlusMinus=" + Real(SignedAngleAtVertex2D(p[0], p[1], p[2])),
                 "SectorAngleP1P2P3=" + Real(AngleAtVertex(p[1], p[0], p[2]))});
}

TBenchLines BenchRotate(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  // The fourth point is not a place here: its x, y and z are passed as the three turns.
  return Append({BenchPoint(RotatePointXYZ(p[0], p[3].x, p[3].y, p[3].z))});
}

TBenchLines BenchRotateAround(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  return Append({BenchPoint(RotatePointAround(p[0], p[1], p[3].x, p[3].y, p[3].z))});
}

TBenchLines BenchLinesDist(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  std::vector<std::string> lines;
  double dist = 0;
  TXYZ a;
  TXYZ b;
  // The distance and the two closest points are listed only when the routine reports success; the
  // second way below is listed regardless. The result therefore has four lines or one.
  if (LinesClosestPoints3D(p[0], p[1], p[2], p[3], dist, a, b)) {
    lines.push_back("Dist between lines =" + FormatFloat(kPointPattern, dist));
    lines.push_back(BenchPoint(a));
    lines.push_back(BenchPoint(b));
  }
  lines.push_back("Dist between lines (2 way) =" + Real(SegmentsDistance3D(p[0], p[1], p[2], p[3])));
  return Append(std::move(lines));
}

TBenchLines BenchFormatFloat(const TBenchInputs& in) {
  return Append({FormatFloat(in.formatText, CheckedStrToFloat(in.floatText))});
}

TBenchLines BenchFormat(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  return Append({BenchFormatPattern(in.formatText, {p[0].x, p[0].y, p[0].z})});
}

TBenchLines BenchPointInPoly(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  // The first point is repeated at the end to close the ring of four; the fifth typed point is the
  // one tested.
  const TAXYZ ring{p[0], p[1], p[2], p[3], p[0]};
  return Append({Bool(PointInPolygon2D(ring, p[4]))});
}

TBenchLines BenchSegmentIntersect(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  using TRoutine = bool (*)(const TXYZ&, const TXYZ&, const TXYZ&, const TXYZ&, TXYZ&);
  // The four routines share one signature, so a table of labels and pointers runs them all on the
  // same two segments, p1-p2 and p3-p4, for comparison.
  const std::pair<const char*, TRoutine> routines[] = {
      {"SegmentIntersect:", SegmentsIntersection2D},
      {"SegmentIntersectOrParralel:", SegmentsIntersectionOverlap2D},
      {"PureSegmentIntersect:", SegmentsCrossInner2D},
      {"PureSegmentIntersectOrParallel:", SegmentsIntersectionStrict2D}};
  std::vector<std::string> lines;
  for (const auto& [label, routine] : routines) {
    TXYZ x;
    const bool met = routine(p[0], p[1], p[2], p[3], x);
    lines.push_back(std::string(label) + " " + Bool(met) + " " + BenchPoint(x));
  }
  return Append(std::move(lines));
}

TBenchLines BenchDet(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  return Append({"Det = " + Real(CrossSum3D(p[0], p[1], p[2])), "CrossProduct:" + BenchPoint(TriangleNormal(p[0], p[1], p[2]))});
}

namespace {

// Prints each point as typed, in the local frame and brought back. The size of typed drives the
// loop, so the other two arrays must be at least as long.
std::vector<std::string> FrameLines(const TAXYZ& typed, const TAXYZ& local, const TAXYZ& restored) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < typed.size(); ++i)
    lines.push_back(BenchPoint(typed[i]) + " --> " + BenchPoint(local[i]) + " --> " + BenchPoint(restored[i]));
  return lines;
}

}  // namespace

TBenchLines BenchPlaneToXY(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  // The first three points set the plane and p1 is the origin of the frame. The fourth point is
  // free, so it can show what happens to a point off the plane. The last column should repeat the
  // first up to rounding, which is the check.
  const TXYZ normal = PlaneUnitNormal(p[0], p[1], p[2]);
  const TAXYZ typed{p[0], p[1], p[2], p[3]};
  const TAXYZ local = PointsToLocalFrame(p[0], normal, typed);
  return Append(FrameLines(typed, local, PointsFromLocalFrame(p[0], normal, local)));
}

TBenchLines BenchPlaneToXY4x4(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  const double turn = CheckedStrToFloat(in.floatText);
  TMatrix4x4 toFrame{};
  TMatrix4x4 back{};
  BuildLocalFrame(toFrame, back, p[0], PlaneUnitNormal(p[0], p[1], p[2]), turn);
  const TAXYZ typed{p[0], p[1], p[2], p[3]};
  TAXYZ local;
  TAXYZ restored;
  for (const TXYZ& q : typed) {
    local.push_back(TransformPoint(q, toFrame));
    // The way back starts from the converted point, not the typed one, so the errors of both
    // matrices show in the result.
    restored.push_back(TransformPoint(local.back(), back));
  }
  return Append(FrameLines(typed, local, restored));
}

TBenchLines BenchVectorDistance(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  const double hypot = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z);
  return Replace({"new: " + Real(hypot), "old: " + Real(Distance3D(p[0], p[1]))});
}

TBenchLines BenchSingle(const TBenchInputs& in) {
  const double x = CheckedStrToFloat(in.points[0][0]);
  const double y = CheckedStrToFloat(in.points[0][1]);
  // Both operands are rounded to float before the division, so the single results show the loss
  // beside the double ones: 0.1 as a float is about 0.10000000149.
  const float a = static_cast<float>(x);
  const float b = static_cast<float>(y);
  const float c = a / b;
  return Append({"single a: " + Real(a), "single b: " + Real(b), "single c: " + Real(c), "real a: " + Real(x),
                 "real b: " + Real(y), "real c: " + Real(x / y)});
}

TBenchLines BenchSaveFile(const TBenchInputs& in, const std::string& fileName) {
  const auto p = BenchPoints(in);
  // Opening truncates the file, so the points are converted first: a failed conversion leaves an
  // existing file as it was. Three points of three doubles make 72 bytes in the machine's own byte
  // order, which BenchLoadFile reads back the same way.
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < 3; ++i) {
    const double xyz[3] = {p[static_cast<std::size_t>(i)].x, p[static_cast<std::size_t>(i)].y,
                           p[static_cast<std::size_t>(i)].z};
    out.write(reinterpret_cast<const char*>(xyz), sizeof xyz);
  }
  out.close();
  // Checked after close, because buffered bytes may fail to reach the disk only then.
  if (!out) throw std::runtime_error("Не удалось записать файл " + fileName);
  return Append({});
}

TBenchLines BenchLoadFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::vector<std::string> lines;
  for (int i = 1; i <= 3; ++i) {
    double xyz[3] = {};
    // A file that did not open fails at the first read, so a missing file and one shorter than 72
    // bytes end in the same message.
    if (!in.read(reinterpret_cast<char*>(xyz), sizeof xyz)) throw std::runtime_error("Не удалось прочитать файл " + fileName);
    lines.push_back(std::to_string(i) + "|" + BenchPoint(MakeXYZ(xyz[0], xyz[1], xyz[2])));
  }
  return Replace(std::move(lines));
}

TBenchLines BenchExtendLineByAngle(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  return Replace({BenchPoint(RotateTowardsByAngle(p[0], p[1], p[2], CheckedStrToFloat(in.floatText)))});
}

TBenchLines BenchCycleFor() {
  std::vector<std::string> lines{"while..."};
  std::vector<int> items{0, 1, 2, 3, 4};
  // Shows a loop over a list that grows while it is walked. Five items cover i from 0 to 4; at i =
  // 4 the value 5 is appended at index 5, just in time for the next pass, and so on to 9. Starting
  // to append any later would read past the end.
  for (int i = 0; i <= 9; ++i) {
    lines.push_back(std::to_string(i) + ":" + std::to_string(items[static_cast<std::size_t>(i)]));
    if (i >= 4) items.push_back(i + 1);
  }
  return Append(std::move(lines));
}

TBenchLines BenchFindDUklon(const TBenchInputs& in) {
  // Only the three fields set here come from this function; the rest of the road keeps its
  // defaults.
  TNRoad road;
  road.RoadTip = kRoadTipMotorway;
  road.TrackPercent = CheckedStrToFloat(in.track);
  road.useODM = in.useODM;
  return Append({"Поправка на уклон = " + Real(road.FindDUklon(CheckedStrToFloat(in.uklon)))});
}

TBenchLines BenchUklonVal(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  return Append({"Уклон линии (p1-p2)=" + FormatFloat("0 %", SlopePercent(p[0], p[1]))});
}

TBenchLines BenchButton19(const TBenchInputs& in) {
  // Whole turns off, the sign kept: 370 gives 10, -370 gives -10.
  const double angle = std::fmod(CheckedStrToFloat(in.points[0][0]), kFullTurn);
  return Append({FormatFloat(kPointPattern, angle)});
}

TBenchLines BenchFindODMRazdWidth(const TBenchInputs& in) {
  TNRoad road;
  road.RazdWidth = CheckedStrToFloat(in.razdWidth);
  return Append({Real(road.FindODMdRazdWidth())});
}

TBenchLines BenchAirAttenuation(const TBenchInputs& in) {
  return Append({Real(GetSP254AirAttenuation(CheckedStrToFloat(in.roomTemperature), CheckedStrToFloat(in.roomHumidity),
                                             CheckedStrToInt(in.roomOktav)))});
}

TBenchLines BenchLoadTIN(const std::string& fileName) {
  TINData mesh;
  if (!mesh.LoadTIN(fileName)) throw std::runtime_error("Не удалось прочитать сетку из файла " + fileName);
  return Append({mesh.Describe()});
}

TBenchLines BenchFromClipboard(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // First pass: whole lines. Carriage returns are dropped, blank lines are kept, and a last line
  // without a line break is added after the loop.
  for (const char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  std::vector<std::string> pieces;
  std::string piece;
  // Second pass: the same text cut into numbered pieces at tabs, spaces, semicolons and line
  // breaks, with empty pieces skipped. The added tab flushes the last piece. "1 2\r\n3" gives the
  // lines "1 2" and "3", then "0 | 1", "1 | 2" and "2 | 3".
  for (const char c : text + "\t") {
    if (c == '\t' || c == ' ' || c == ';' || c == '\n' || c == '\r') {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) lines.push_back(std::to_string(i) + " | " + pieces[i]);
  return Replace(std::move(lines));
}

TBenchLines BenchEnvironmentVariable(const TBenchInputs& in) {
  const char* value = std::getenv(in.environmentName.c_str());
  // getenv returns null for an unset variable, and a string cannot be built from null; unset and
  // empty variables both give an empty line.
  return Append({value != nullptr ? value : ""});
}

TBenchLines BenchN1(const TBenchInputs& in) {
  return Append({"N1=" + Real(RaysCountN1(CheckedStrToFloat(in.lowLeft), CheckedStrToFloat(in.upRight)))});
}

TBenchLines BenchN2(const TBenchInputs& in) {
  return Append({"N2=" + Real(RaysCountN2(CheckedStrToFloat(in.lowLeft), CheckedStrToFloat(in.upRight)))});
}

TBenchLines BenchN3(const TBenchInputs& in) {
  return Append({"N3=" + Real(RaysCountN2Func(CheckedStrToFloat(in.lowLeft)))});
}

namespace {

void AppendRing(std::vector<std::string>& lines, PPoint start) {
  PPoint node = start;
  int walked = 0;
  // The start node is listed before any test, so start must not be null. The walk ends on
  // returning to the start, on a broken link or after kRingWalkLimit nodes, which keeps a ring
  // that never comes back to its start from looping forever.
  do {
    lines.push_back(BenchPoint(node->pnt));
    node = node->Next;
  } while (node != nullptr && node != start && ++walked < kRingWalkLimit);
}

}  // namespace

TBenchLines BenchInvertRing(const TBenchInputs& in) {
  const auto p = BenchPoints(in);
  TPolyRingPool pool(4);
  const PPoint ring = MakePolyRing(pool, TAXYZ{p[0], p[1], p[2], p[3]});
  std::vector<std::string> lines{"--forward---"};
  AppendRing(lines, ring);
  ReversePolyRing(ring);
  lines.push_back("--inverted---");
  // Walked from the same node as before, so the two listings differ only by what the reversal did
  // to the ring.
  AppendRing(lines, ring);
  return Append(std::move(lines));
}

void BenchSolarCalc(const TBenchInputs& in, platform::Workbook& book) {
  const auto p = BenchPoints(in);
  const double date = DateTimeOfDate(in.year, in.month, in.day);
  WriteSolarCalcDayTable(book.AddSheet(), p[0].x, p[0].y, p[0].z, date);
}

std::unique_ptr<TPointAntenna> BenchAntenna(const TBenchInputs& in) {
  // The first row's cells serve as power and gain, and the antenna stands at the origin.
  const double power = CheckedStrToFloat(in.points[0][0]);
  const double gain = CheckedStrToFloat(in.points[0][1]);
  auto antenna = std::make_unique<TPointAntenna>(MakeXYZ(0, 0, 0));
  antenna->EMPower = power;
  antenna->Ga = gain;
  return antenna;
}

TBenchLines BenchLoadMSIFile(TPointAntenna& antenna, const std::string& fileName, platform::Workbook& book) {
  std::string why;
  // Loaded before anything is added to the book, so a failed file leaves no sheet behind. The
  // pattern stays in the caller's antenna, and GetE below is asked of that same antenna.
  if (!antenna.AntDiagram.LoadFromMSIFile(fileName, why))
    throw std::runtime_error("Не удалось загрузить диаграмму направленности из файла " + fileName + ":\n\r" + why);
  const TAntDiagramm& pattern = antenna.AntDiagram;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i)
    lines.push_back(std::to_string(i) + ": " + FormatFloat(kPointPattern, pattern.HorVals[i]));
  lines.push_back("Vertical");
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i)
    lines.push_back(std::to_string(i) + ": " + FormatFloat(kPointPattern, pattern.VertVals[i]));

  platform::Worksheet& sheet = book.AddSheet();
  const char* titles[] = {"angle", "HorDiag", "VertDiag", "HorE", "VertE"};
  for (int c = 0; c < 5; ++c) sheet.SetText(1, c + 1, titles[c]);
  for (std::size_t i = 0; i < kAntDiagrammValueCount; ++i) {
    // Row 1 holds the titles, so index 0 goes to row 2. The index doubles as the angle; each of
    // the last two columns varies one angle of GetE and holds the other at 0.
    const int row = static_cast<int>(i) + 2;
    const double angle = static_cast<double>(i);
    sheet.SetNumber(row, 1, angle);
    sheet.SetNumber(row, 2, pattern.HorVals[i]);
    sheet.SetNumber(row, 3, pattern.VertVals[i]);
    sheet.SetNumber(row, 4, antenna.GetE(kBenchAntennaDistance, angle, 0));
    sheet.SetNumber(row, 5, antenna.GetE(kBenchAntennaDistance, 0, angle));
  }
  sheet.AllColumns().AutoFitColumns();
  return Append(std::move(lines));
}

// ---- Facade point grid ----

namespace {

std::vector<std::string> FloorLines(const TMicrofsGrid& grid) {
  std::vector<std::string> lines;
  for (std::size_t floor = 0; floor < grid.Points.size(); ++floor) {
    lines.push_back(std::to_string(floor + 1) + " - й этаж");
    for (const TXYZ& point : grid.Points[floor]) lines.push_back(BenchPoint(point));
  }
  return lines;
}

std::string Pattern(double value) {
  return FormatFloat(kPointPattern, value);
}

}  // namespace

TBenchFacadeGrid::TBenchFacadeGrid() = default;
// Defined here, where TMicrofsGrid is a complete type, as destroying the grid requires.
TBenchFacadeGrid::~TBenchFacadeGrid() = default;

TMicrofsGrid& TBenchFacadeGrid::Ensure(const TBenchInputs& in) {
  // The points are read only when the grid is made. Later edits of the typed points do not reach
  // an existing grid.
  if (!ml_) {
    const auto p = BenchPoints(in);
    ml_ = std::make_unique<TMicrofsGrid>(p[0], p[1], p[2], nullptr);
  }
  return *ml_;
}

TBenchLines TBenchFacadeGrid::MakePoints(const TBenchInputs& in) {
  BenchPoints(in);  // the points are read first, as by every point button
  TMicrofsGrid& grid = Ensure(in);
  grid.recalcPoints();
  std::vector<std::string> lines{
      "w = " + Pattern(grid.GapWidth()) + " shift = " + Pattern(grid.LeftShift()) + " count = " + Pattern(grid.GapCount()),
      "delta = " + Pattern(grid.GapsDelta()),
      "h = " + Pattern(grid.FloorHeight()) + " Vshift = " + Pattern(grid.DownShift()) +
          " fcount = " + Pattern(grid.FloorCount()),
      "delta = " + Pattern(grid.FloorsDelta())};
  for (std::string& line : FloorLines(grid)) lines.push_back(std::move(line));
  return Replace(std::move(lines));
}

std::string TBenchFacadeGrid::Set(TBenchGridValue value, const TBenchInputs& in, const std::string& text) {
  const bool whole = value == TBenchGridValue::GapCount || value == TBenchGridValue::FloorCount;
  // Converted before Ensure, so a failed conversion neither makes a grid nor changes one. The two
  // counts accept whole numbers only; passing them through a double loses nothing, since a double
  // holds every 32-bit int exactly.
  const double number = whole ? CheckedStrToInt(text) : CheckedStrToFloat(text);
  TMicrofsGrid& grid = Ensure(in);
  switch (value) {
    case TBenchGridValue::LeftShift:
      grid.SetLeftShift(number);
      // Each case returns the value read back from the grid rather than the typed text, so the
      // caller shows what the grid now holds.
      return Real(grid.LeftShift());
    case TBenchGridValue::GapCount:
      grid.SetGapCount(static_cast<int>(number));
      return std::to_string(grid.GapCount());
    case TBenchGridValue::GapWidth:
      grid.SetGapWidth(number);
      return Real(grid.GapWidth());
    case TBenchGridValue::DownShift:
      grid.SetDownShift(number);
      return Real(grid.DownShift());
    case TBenchGridValue::FloorCount:
      grid.SetFloorCount(static_cast<int>(number));
      return std::to_string(grid.FloorCount());
    case TBenchGridValue::FloorHeight:
      grid.SetFloorHeight(number);
      return Real(grid.FloorHeight());
  }
  return text;
}

TBenchLines TBenchFacadeGrid::BringToWorld() {
  // Without a grid there is nothing to convert, and none is made for it.
  if (!ml_) return {};
  ml_->BringToWorld();
  return Append(FloorLines(*ml_));
}

// Formats values by a pattern of the printf kind, taking them in order; values left over are
// ignored. "%5.1f" with 3.14159 gives "  3.1", and "%%" gives a percent sign without using a
// value.
std::string BenchFormatPattern(const std::string& pattern, const std::array<double, 3>& values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[width][.precision]kind
    std::size_t j = i + 1;
    std::string width;
    while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) != 0) width += pattern[j++];
    std::string precision;
    if (j < pattern.size() && pattern[j] == '.') {
      ++j;
      while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])) != 0) precision += pattern[j++];
    }
    // The pattern ended before its kind letter, as in a lone "%" or "%5.".
    if (j >= pattern.size()) throw EConvertError("Формат '" + pattern + "' недопустим");
    const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[j])));
    // Only these four kinds pass on to snprintf, all of which take a double; a letter for another
    // type would misread the argument. Flags such as "-" are refused here too, since they stand
    // where the letter is expected.
    if (kind != 'f' && kind != 'e' && kind != 'g' && kind != 'n') throw EConvertError("Формат '" + pattern + "' недопустим");
    if (next >= values.size()) throw EConvertError("Формат '" + pattern + "' требует больше чисел");
    // An omitted precision means two decimals for f and n, so "%f" with 1.5 gives "1.50"; e and g
    // are left to the C default of six.
    if (precision.empty() && (kind == 'f' || kind == 'n')) precision = "2";
    // The n kind is written as f, because in C "%n" stores a count through a pointer instead of
    // printing a number.
    const std::string spec = "%" + width + (precision.empty() ? "" : "." + precision) + (kind == 'n' ? 'f' : kind);
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, spec.c_str(), values[next++]);
    // Numbers have "." as the decimal separator whatever the process locale says.
    std::string number = buffer;
    const char localePoint = *std::localeconv()->decimal_point;
    if (localePoint != '.') std::replace(number.begin(), number.end(), localePoint, '.');
    out += number;
    // Moves to the kind letter; the loop's own increment then steps past it.
    i = j;
  }
  return out;
}
