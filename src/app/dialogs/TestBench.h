#pragma once
// The routines behind the buttons of the developer test bench ("tests"): each takes the typed
// inputs and gives the lines the bench writes into its memo (and whether the memo is cleared
// first). A number typed where one is wanted that is no number throws EConvertError and the
// button writes nothing.
//
// Plain C++: the window reads its edits into TBenchInputs and shows the lines.

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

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

// The pattern of "format" filled with the three numbers: "%f", "%e", "%g" and "%n" with an
// optional width and precision ("%8.3f"), "%%" for a percent sign; %f and %n have two decimals
// unless given. Throws EConvertError for any other directive or a fourth number.
std::string BenchFormatPattern(const std::string& pattern, const std::array<double, 3>& values);
