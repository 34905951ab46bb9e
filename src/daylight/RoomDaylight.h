#pragma once
// The daylight factor of a room at its calculation point.

#include <string>

class TRoom;

// The room's daylight factor at the calculation point PointHeight above the floor: one TGapRays
// per window in the room's HorizCuts and their sum in GlobalKEO. A view through a loggia that
// cannot be resolved, or any error, leaves the room not calculated (GlobalKEO 0, no records, no
// rays). A window that sees a facade whose table values are not known is refused: the room keeps
// its records but no factor (KEORefusal says which windows, facades and rows of table Б.6).
// Gives the message the command tells for a room left without a factor; empty when calculated
// (then the room command asks kKeoReportQuestion).
std::string GetRays(TRoom& room, double PointHeight);
// GetRays at the room's CalcPointHeight.
std::string DoKEOCalc(TRoom& room);
