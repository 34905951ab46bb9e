#pragma once
// What a report command does after the model wrote and showed its report: the messages the
// report met, and for a report no program of the desktop opened, the question where it is and a
// copy saved where the person chooses.

#include "noise/model/ExcelReport.h"

namespace platform {
class Workbook;
}

// Tells the outcome step by step, in its order.
void TellReport(const TReportOutcome& outcome);
// A table in a workbook of its own, written by the command, shown and told: a workbook that
// cannot be saved tells kExcelTableError.
void ShowTableWorkbook(const platform::Workbook& book);
