#pragma once
// The emission branches of a transport flow, one unit each, and what they work on. The frame
// (TransportFrame.h) runs one of them when the levels are computed from the traffic.
//
// What a branch leaves for the frame's conversion:
//   - Road.La, Road.LaNight: the period's equivalent A-level at the branch's reference distance,
//     0 for a period without traffic; Road.Lmax, Road.LmaxNight as its method says, and
//     Road.EffectiveLmax, Road.EffectiveLmaxNight: the maxima at that distance the run took;
//   - for a period with traffic, the result's period with the octave levels at that distance
//     (small bands cleared), isempty false, La its A-level and MaxLa its maximum, and the
//     period's MaxSpectr bands with the octave levels of the maximum sound; a period without
//     traffic stays as the frame cleared it;
//   - Ro, the reference distance of those levels (7.5 m, or 25 m for railways);
//   - its protocol rows, levels before the conversion, while the protocol is on.
// A branch never converts to sound power itself.

#include "noise/emission/TransportFrame.h"

class TExcelReport;
struct TInitialSoundVals;

struct TTransportRun {
  TInitialSoundVals& data;
  TDayNightVals& result;
  // The report the rows go to while the protocol switch is on; null otherwise.
  TExcelReport* protocol;
};

// Trams by the handbook (formula (23.8), table 23.4): guards itself whole; an error ends the
// operation before Ro is set.
TTransportStage TramEmission(TTransportRun& run);
// Railways by GOST 33325-2015: four train categories. Its rows are not guarded.
void RailwayGostEmission(TTransportRun& run);
// Railways by the handbook: three train categories. Its rows are not guarded.
void RailwayHandbookEmission(TTransportRun& run);
// Motor roads by ODM 218.2.013-2011 from the daily intensity. Its rows are not guarded.
void RoadOdmEmission(TTransportRun& run);
// Motor roads by the handbook (formula (23.5)): guarded whole but for its surface look-up.
TTransportStage RoadHandbookEmission(TTransportRun& run);
