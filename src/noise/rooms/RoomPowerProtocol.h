#pragma once
// The sound-power protocol of one room: the sources that bring sound into it, the composite
// sources that carry its sound out with their levels at 2 m, insulation, corrections and power
// (the full form), and the summed power of its own sources with its outward sources (the short
// form). The rows below are shared with the window sources of a room (WindowSources.cpp).
//
// Defined in RoomPowerProtocol.cpp: TSoundCommander::SoundRoomToExcel, SimpleSoundRoomToExcel
// and the row writers below. They append to the report they are given and throw on a failure of
// the spreadsheet.

#include <string>
#include <string_view>

#include "noise/model/SoundValues.h"

class TExcelReport;
class TRoom;
class TSoundCommander;

// The report of the commander's world; throws when there is none.
TExcelReport& CommanderReport(const TSoundCommander& commander);
// "<room> (этаж: <storey>; здание: <building>)"; throws when the room lacks its storey or
// building.
std::string RoomProtocolLabel(const TRoom& r);
// "Расчёт уровней звуковой мощности источников шума в помещении " and the label: cells 1 to 15
// merged, cell 1 bold (in fontSize when above 0), the row that high.
void WriteRoomTitleRow(TExcelReport& report, const TRoom& r, double height, double fontSize);
// The two rows of the room's total power, day and night: cells 1 to 3 merged, bold, 40 high, the
// origin in column 4, the levels in the pattern.
void WriteRoomTotalRows(TExcelReport& report, const TDayNightVals& total, const std::string& origin,
                        std::string_view pattern);
