#pragma once
// The reduction of the direct sound inside a room by the bodies that stand between a source and
// a calculation point (SP 254.1325800.2016): per path round the obstacle (over, left of, right of,
// under it) formula (43)
//   ΔL = 20 lg(s / th s) + 5,  s = √(0.037·f·δ),  0 for f·δ < 34,
// with δ the path difference, and for all paths together formula (42), the inverse energy sum,
// with the screen block of the calculation protocol.

#include "noise/model/SoundValues.h"
#include "world/queries/TraceResult.h"

class TExcelReport;

// Threshold of f·δ below which a path gives no reduction (formula (43)).
inline constexpr double kRoomScreenMinFrequencyDelta = 34;

// ΔL of one path by formula (43) in the band of centre frequency f, for the path difference
// delta (m); 0 below the threshold and where the formula gives no finite value.
double RoomScreenPathReduction(double f, double delta);

// The total reduction per band in Okt (La and MaxLa 0), isempty false; isempty true when no
// path leads round the obstacle; a failure reaches the source's boundary. A path of Trace without points is marked
// OffTrace in the caller's record; a path of fewer than three points counts as off. The screen
// block goes to protocol (none: no rows); ShortDifractions gives one row per path instead of two.
TSoundVals GetRoomScreenReduction(TTraceResult& Trace, bool ShortDifractions, TExcelReport* protocol);
