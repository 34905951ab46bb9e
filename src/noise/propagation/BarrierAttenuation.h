#pragma once
// Barrier attenuation by ISO 9613-2 formulas (12) and (13) with the corrections of
// GOST R 56234.3 (the world's UseGOST56234): for a path over or under the obstacle
// Abar = Dz - Agr, for a lateral path Abar = Dz, where Dz is formula (14) as in Screening.h and
// Agr the ground attenuation of the direct path, which the caller has already subtracted. The
// 20/25 dB cap of clause 7.4 (Use2025) acts on the Dz of the upper and lower paths before Agr is
// taken off; the total is not capped. Of an upper and a lower path only the upper one counts;
// e is measured along the path, and edges closer than 0.3 m count as one.

#include "noise/model/SoundValues.h"
#include "noise/propagation/ScreeningPaths.h"
#include "world/queries/TraceResult.h"

class TSoundObj;
class TMicrofObj;
class TCalcContext;
class TExcelReport;
struct TPropagationState;

// The terms of the screens recorded in the barrier variant: each path's Kmet, C3, Dz (the upper
// and lower paths' capped) and Abar in the atmosphere air, with the ground attenuation Agr of the
// direct way, the cap of clause 7.4 with use2025 and the strict switch; the total Abar. Reads
// nothing else. The screens hold at least one path.
TBarrierOutcome BarrierOf(const TScreens& screens, bool use2025, bool strict, const TOktavArray& Agr,
                          const TPropagationState& air);

// Abar: the total per band in dB, isempty false; isempty true when no path leads around the
// obstacle. A failure reaches the calculation's boundary. Every path of Trace with no diffraction point is
// marked OffTrace. Sound gives the calculation parameters (Use2025, UseStrictGOST56234), Microf its
// ShortDifractions (the short protocol form); Agr: the ground attenuation of the direct path;
// Context the wavelengths and C2 of its propagation state and the protocol.
void CalcScreeningAbar(TSoundVals& Abar, TTraceResult& Trace, const TSoundObj& Sound,
                       const TMicrofObj& Microf, const TSoundVals& Agr, const TCalcContext& Context);

// The total Abar of the screens recorded, from their paths alone in the order they were recorded,
// the ground attenuation Agr of the direct way and the strict switch. The record's Cap is the cap
// in force before the first path; a path over a thick obstacle (e above kThickScreenEdgeDistance)
// raises it to kThickScreeningCap for itself and the paths after it, never lowering it, so an
// earlier path keeps the lower cap. Each upper or lower path's Dz is capped in the record at the
// cap in force when it is reached; each path's Abar goes into the record, and so do the cap in
// force after the last path and whether a cap acted. The paths' Abar are combined by the inverse
// energy sum.
TOktavArray BarrierTotalOf(TBarrierOutcome& outcome, const TOktavArray& Agr, bool strict);

// Abar of one band of an upper or lower path from its (capped) Dz: Dz - Agr, or Dz itself when
// strict and Agr is negative (a negative ground term must not raise Abar above Dz); 0 when Dz is
// not above 0; never negative.
double OverBarrierAbar(double Dz, double Agr, bool strict);

// The barrier rows of the way: its paths (in short form with shortForm) and their total Abar, in
// the calculation's atmosphere.
void WriteBarrierRows(TExcelReport& report, const TBarrierOutcome& outcome, const TOktavArray& total,
                      bool shortForm, const TPropagationState& State);
