#pragma once
// The daylight factor of a room at its calculation point.

class TRoom;

// The room's daylight factor at the calculation point PointHeight above the floor: one TGapRays
// per window in the room's HorizCuts and their sum in GlobalKEO. A view through a loggia that
// cannot be resolved, or any error, leaves the room not calculated (GlobalKEO 0, no records, no
// rays) and tells the user. A window that sees a facade whose table values are not known is
// refused: the room keeps its records but no factor (KEORefusal says which windows, facades and
// rows of table Б.6), and the user is told. With PromptForExcel a completed calculation asks
// whether to write the protocol (SendKeoToExcel).
void GetRays(TRoom& room, double PointHeight, bool PromptForExcel);
// GetRays at the room's CalcPointHeight, without the report question.
void DoKEOCalc(TRoom& room);
