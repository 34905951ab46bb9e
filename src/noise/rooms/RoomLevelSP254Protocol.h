#pragma once
// The calculation-protocol block of the room level by SP 254.1325800.2016 for one source or
// equivalent piece at one point: the title and the power the source enters with (a composite
// source's companion level, insulation and power), the parameters of the direct and reflected
// fields, the screen rows and the day and night levels. It shows the values of the evaluation and
// changes nothing in the result.

#include <string>

class TExcelReport;
class TSoundObj;
class TMicrofObj;
struct TSP254Level;
struct TTraceResult;
struct TXYZ;

// The single red row of a source shut in by an obstacle (nothing else of the block).
void WriteSP254EnclosedRow(TExcelReport& report);
// The block; Trace is the source's path to the point, whose screen rows are written again here.
void WriteSP254LevelRows(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                         const std::string& SubName, const TSP254Level& e, TTraceResult& Trace);
