#pragma once
// The protocol rows of what the construction of a composite source does to its sound: the sound
// insulation R of the wall, slab, window, door or slab opening with its material and data source,
// the vent part of an opening, the total insulation of an opening by formula (15) of
// SNiP 23-03-2003 or of a whole construction by formula (14), and the area correction 10Lg(S).
// The values come from the building model; these rows only show them.
//
// The writers below append to the report they are given and leave CurRow on their last row; the
// room levels call them with their calculation's report. They do not test the protocol switches
// (their callers do); a failure of the spreadsheet reaches the caller.

class TExcelReport;
class TSoundCommander;
class TSoundObj;
class TGap;
class TFloorGap;

// The rows of the construction snd passes through: a sound channel's area correction; a window or
// door's rows (WriteGapIsolationRows); a slab opening's; else the insulation and area rows of the
// slab or wall; nothing without a link. An area of 0 or less has no 10Lg(S): its area row holds
// its texts only and the block ends there.
void WriteIsolationRows(TExcelReport& report, const TSoundObj& snd);
// The rows of a window or door (of a slab opening): the opening alone, or every opening of its
// wall (slab) with the wall (slab) itself when the construction's UseFullIsolation is set.
void WriteGapIsolationRows(TExcelReport& report, const TGap& Gap);
void WriteFloorGapIsolationRows(TExcelReport& report, const TFloorGap& FloorGap);

// The same rows of the composite source, of a window or door and of a slab opening, into the
// report of the commander's world (nothing without one); callers test the protocol switches.
void IsolationToExcel(TSoundCommander& commander, const TSoundObj& snd);
void GapIsolationToExcel(TSoundCommander& commander, const TGap& Gap);
void FloorGapIsolationToExcel(TSoundCommander& commander, const TFloorGap& FloorGap);
