#pragma once
// The routines behind the buttons of the developer test bench ("tests"): each takes the typed
// inputs and gives the lines the bench writes into its memo (and whether the memo is cleared
// first). A number typed where one is wanted that is no number throws EConvertError and the
// button writes nothing.
//
// Plain C++: the window reads its edits into TBenchInputs and shows the lines. Buttons that make
// a spreadsheet fill a workbook the window then shows.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

namespace platform {
class Workbook;
}
class TMicrofsGrid;
class TPointAntenna;

// The bench's edits, as typed.
struct TBenchInputs {
  // Rows "1" ... "7" of the columns X, Y, Z.
  std::array<std::array<std::string, 3>, 7> points{};
  std::string floatText = "0";
  std::string formatText;
  std::string uklon = "0";
  std::string track = "0";
  bool useODM = false;
  std::string razdWidth = "0";
  std::string roomTemperature = "20";
  std::string roomHumidity = "50";
  std::string roomOktav = "5";
  std::string environmentName = "APPDATA";
  // The two angles of the ray counts, degrees.
  std::string lowLeft = "0";
  std::string upRight = "0";
  // The date picker.
  int year = 2000;
  int month = 1;
  int day = 1;
};

// What a button writes.
struct TBenchLines {
  bool clearMemo = false;
  std::vector<std::string> lines;
};

// p1 ... p7 of the rows (GetPnt).
std::array<TXYZ, 7> BenchPoints(const TBenchInputs& in);
// A point as the bench writes it: x | y | z, each "0.###".
std::string BenchPoint(const TXYZ& p);

TBenchLines BenchAngs(const TBenchInputs& in);
TBenchLines BenchRotate(const TBenchInputs& in);
TBenchLines BenchRotateAround(const TBenchInputs& in);
TBenchLines BenchLinesDist(const TBenchInputs& in);
TBenchLines BenchFormatFloat(const TBenchInputs& in);
TBenchLines BenchFormat(const TBenchInputs& in);
TBenchLines BenchPointInPoly(const TBenchInputs& in);
TBenchLines BenchSegmentIntersect(const TBenchInputs& in);
TBenchLines BenchDet(const TBenchInputs& in);
TBenchLines BenchPlaneToXY(const TBenchInputs& in);
TBenchLines BenchPlaneToXY4x4(const TBenchInputs& in);
TBenchLines BenchVectorDistance(const TBenchInputs& in);
TBenchLines BenchSingle(const TBenchInputs& in);
// "SaveFile": p1, p2, p3 as nine 8-byte reals into the file; throws when it cannot be written.
TBenchLines BenchSaveFile(const TBenchInputs& in, const std::string& fileName);
// "LoadFile": the three points back, numbered from 1; throws when the file cannot be read whole.
TBenchLines BenchLoadFile(const std::string& fileName);
TBenchLines BenchExtendLineByAngle(const TBenchInputs& in);
TBenchLines BenchCycleFor();
TBenchLines BenchFindDUklon(const TBenchInputs& in);
TBenchLines BenchUklonVal(const TBenchInputs& in);
TBenchLines BenchButton19(const TBenchInputs& in);
TBenchLines BenchFindODMRazdWidth(const TBenchInputs& in);
TBenchLines BenchAirAttenuation(const TBenchInputs& in);
// "Load TIN (.obj)": the summary of the mesh file.
TBenchLines BenchLoadTIN(const std::string& fileName);
// "from clipboard": the text, then its pieces between tabs, blanks and ";".
TBenchLines BenchFromClipboard(const std::string& text);
TBenchLines BenchEnvironmentVariable(const TBenchInputs& in);
// "N1", "N2": the ray counts between the angles "Low/Left" and "Up/Right"; "N3": the plan
// graph's function of "Low/Left".
TBenchLines BenchN1(const TBenchInputs& in);
TBenchLines BenchN2(const TBenchInputs& in);
TBenchLines BenchN3(const TBenchInputs& in);
// "InvertRing": the ring p1 ... p4 as made, then run the other way.
TBenchLines BenchInvertRing(const TBenchInputs& in);

// "NOAA Solar Calc": a new sheet of the book with the day table of the astronomical sun model for
// the picked date at latitude p1.x, longitude p1.y and time zone p1.z. Nothing is added when a
// number is no number.
void BenchSolarCalc(const TBenchInputs& in, platform::Workbook& book);

// "loadMSIfile", first step: an antenna at the origin with the power X and the gain (times) Y of
// row 1, checked before the file is asked for.
std::unique_ptr<TPointAntenna> BenchAntenna(const TBenchInputs& in);
// Second step: the antenna's pattern read from the file; the lines of the horizontal pattern by
// degree, "Vertical", those of the vertical pattern; and a new sheet of the book with the angle,
// both patterns and the field strength at kBenchAntennaDistance in the horizontal and in the
// vertical plane. A file the pattern reader refuses throws with its reason; nothing is written.
TBenchLines BenchLoadMSIFile(TPointAntenna& antenna, const std::string& fileName, platform::Workbook& book);
inline constexpr double kBenchAntennaDistance = 20;

// The values of the panel "MicrofLines", each with its own "set" button.
enum class TBenchGridValue { LeftShift, GapCount, GapWidth, DownShift, FloorCount, FloorHeight };

// The facade point grid of the bench (ml): made from p1, p2, p3 without a world when a button
// first needs it, then kept.
class TBenchFacadeGrid {
 public:
  TBenchFacadeGrid();
  ~TBenchFacadeGrid();
  TBenchFacadeGrid(const TBenchFacadeGrid&) = delete;
  TBenchFacadeGrid& operator=(const TBenchFacadeGrid&) = delete;

  // "make points": lays the points out again and lists the layout and the points per floor.
  TBenchLines MakePoints(const TBenchInputs& in);
  // "set": offers the typed value to the grid (which keeps it only when it fits) and gives the
  // text the edit shows after: the value the grid kept.
  std::string Set(TBenchGridValue value, const TBenchInputs& in, const std::string& text);
  // "Button31": the points brought to world coordinates once more, listed per floor; nothing
  // while no grid was made.
  TBenchLines BringToWorld();
  const TMicrofsGrid* Grid() const { return ml_.get(); }

 private:
  TMicrofsGrid& Ensure(const TBenchInputs& in);
  std::unique_ptr<TMicrofsGrid> ml_;
};

// The pattern of "format" filled with the three numbers: "%f", "%e", "%g" and "%n" with an
// optional width and precision ("%8.3f"), "%%" for a percent sign; %f and %n have two decimals
// unless given. Throws EConvertError for any other directive or a fourth number.
std::string BenchFormatPattern(const std::string& pattern, const std::array<double, 3>& values);
