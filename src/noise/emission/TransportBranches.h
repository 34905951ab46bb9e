#pragma once
// The emission branches of a transport flow, one unit each, and what they work on. The frames
// (TransportFrame.h: GetRoadLw, and GetSP276RoadLw in SP276Transport.cpp) run one of them when
// the levels are computed from the traffic.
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

// Trams by the handbook (formula (23.8), table 23.4).
void TramEmission(TTransportRun& run);
// Railways by GOST 33325-2015: four train categories.
void RailwayGostEmission(TTransportRun& run);
// Railways by the handbook: three train categories.
void RailwayHandbookEmission(TTransportRun& run);
// Motor roads by ODM 218.2.013-2011 from the daily intensity.
void RoadOdmEmission(TTransportRun& run);
// Motor roads by the handbook (formula (23.5)).
void RoadHandbookEmission(TTransportRun& run);

// ---- By SP 276.1325800.2016 ----
// Motor roads from the daily intensity (formula (2)) or from the hourly ones (formula (7)).
void SP276RoadEmission(TTransportRun& run);
// Trams (TramEmission.cpp), trolleybuses, vessels and open metro lines (SP276Flows.cpp).
void SP276TramEmission(TTransportRun& run);
void SP276TrolleybusEmission(TTransportRun& run);
void SP276VesselEmission(TTransportRun& run);
void SP276MetroEmission(TTransportRun& run);

// The course of a flow with one equivalent level a period (trams by both methods, and the
// trolleybus, vessel and metro flows): from Road.La, LaNight, Lmax and LmaxNight at the reference
// distance, a period with a level lifts its maximum to that level, takes the level plus
// laneCorrection spread by the scale (its La that sum, its MaxLa the maximum) and the maximum
// spread by the scale for its maximum spectrum; a period without a level stays empty with the
// maximum 0. The source's given values (SoundVals) show the day's levels, when the day has one.
void FillFlowPeriods(TTransportRun& run, const TOktavArray& scale, double laneCorrection = 0);
