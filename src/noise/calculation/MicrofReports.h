#pragma once
// The spreadsheet reports of one calculation point, written into a new workbook of the point's
// world and shown, each calculating the point as it writes: kind 0 the step-by-step protocol of
// the point's calculation with every contributing source, kind 1 the same in two sections
// (constant sources, then non-constant ones), kind 2 only the resulting levels, the permissible
// levels and the exceedances. Each ends with the bibliography of the data sources cited.

#include "noise/calculation/PointCalculation.h"
#include "noise/model/ExcelReport.h"

class TMicrofObj;

inline constexpr int kMicrofReportAllSources = 0;
inline constexpr int kMicrofReportPulseApart = 1;
inline constexpr int kMicrofReportSummary = 2;

// Gives what the report met, for the command to tell: the reason when no report could be
// written, or how the written one was shown. The point is calculated for the report (with the
// answers given) under the busy cursor of the command's feedback, the window events let run
// through it between sources; what a calculation that keeps the point's levels tells goes to the
// feedback as it arises.
TReportOutcome MicrofReportToExcel(TMicrofObj& point, int kind, platform::IFeedback& feedback,
                                   const TPointAnswers& answers = DirectAnswers());
