#pragma once
// The sound-power protocol of one room: the sources that bring sound into it, the composite
// sources that carry its sound out with their levels at 2 m, insulation, corrections and power
// (the full form), and the summed power of its own sources with its outward sources (the short
// form). The rows below are shared with the window sources of a room (WindowSources.cpp).
//
// The row writers append to the report they are given and throw on a failure of the spreadsheet.

#include <string>
#include <string_view>

#include "noise/model/SoundValues.h"
#include "noise/rooms/RoomAnswers.h"

class TExcelReport;
class TRoom;
class TMicrofObj;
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

// Operations for a report of one room; no command calls them. They write only while both
// protocol switches are set, into the current sheet of the report of the commander's world,
// read the powers the last room preparation left, and always refresh the room's acoustic
// constant (CalcBpom; `answers` are a test's). A failure reaches the caller.
// The full form: the sources that bring sound into the room from other rooms and from outdoors;
// then, unless Mic stands in the room, every active composite source that carries the room's
// sound out, with its levels at 2 m, its insulation, the corrections and its power.
void SoundRoomToExcel(TSoundCommander& commander, TRoom& r, const TMicrofObj& Mic,
                      const TRoomAnswers& answers = DirectRoomAnswers());
// The short form, for a room with a visible source: the summed power of those sources, then the
// power of every outward composite source of the room.
void SimpleSoundRoomToExcel(TSoundCommander& commander, TRoom& r,
                            const TRoomAnswers& answers = DirectRoomAnswers());
