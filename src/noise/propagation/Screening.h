#pragma once
// Screening of the sound path by buildings and other obstacles, ISO 9613-2 clause 7.4, formulas
// (14) to (18): the attenuation Dz of each of up to four diffraction paths of a trace (over,
// left of, right of and under the obstacles), combined by an inverse energy sum and, with the
// calculation's Use2025, capped at 20 dB (25 dB once a path runs over a thick obstacle). The
// default screening; with UseGOST56234 the barrier variant of BarrierAttenuation.h is used instead.
//
// Near-miss paths (the trace's NoShieldsTraces: the line of sight is free but passes close to an
// obstacle) count with a negative path difference; their Dz lies between 0 and 10·lg 3 dB.
//
// The tracing measures the paths (MeasureScreens, ScreeningPaths.h); ScreeningOf computes the terms
// from those screens and the rules alone.

#include "noise/model/SoundValues.h"
#include "noise/propagation/ScreeningPaths.h"
#include "world/queries/TraceResult.h"

class TCalcContext;
class TExcelReport;
struct TPropagationState;

// The terms of the screens recorded: each path's Kmet, C3 and Dz in the atmosphere air, the cap
// (with use2025) raised by a path over a thick obstacle, the total before and after the cap.
// Reads nothing else. The screens hold at least one path.
TScreeningOutcome ScreeningOf(const TScreens& screens, bool use2025, const TPropagationState& air);

// The rows of the screening are written unless the screens only pass close by and screen nothing.
bool ScreeningRowsShown(const TTraceShape& shape, const TOktavArray& total);

// Dz: the total per band in dB, isempty false; isempty true when no path leads around the
// obstacle (the source is then enclosed by it); a failure reaches the calculation's boundary.
// Every path of Trace with no diffraction point is marked OffTrace. Use2025: the cap of clause 7.4;
// Context the wavelengths and C2 of its propagation state and the protocol; ShortDifractions
// chooses the short protocol form.
void CalcScreeningDz(TSoundVals& Dz, TTraceResult& Trace, bool Use2025, bool ShortDifractions,
                     const TCalcContext& Context);

// The total Dz of the screens recorded: the inverse energy sum of the paths' Dz in the order they
// were recorded, then the outcome's cap on it; the total before the cap, whether the cap acted
// and the total go into the outcome. Reads nothing else.
TOktavArray ScreeningTotalOf(TScreeningOutcome& outcome);

// The screening rows of the way: its paths (in short form with shortForm), their total Dz and the
// total after the cap of clause 7.4, in the calculation's atmosphere.
void WriteScreeningRows(TExcelReport& report, const TScreeningOutcome& outcome, const TOktavArray& total,
                        bool shortForm, const TPropagationState& State);
