#pragma once
// The frame of a transport flow's sound power, and the steps that every transport frame shares.
//
// TInitialSoundVals::GetRoadLw (TransportFrame.cpp) computes the day and night octave sound
// power of a transport source by the handbook, ODM 218.2.013-2011 and GOST 33325-2015 methods,
// or from the levels the user gives:
//   1. StartTransportPower, then the header rows (WriteTransportHeaderRows);
//   2. with Road.CalcLa: TNRoad::CalcRe, one emission branch (TransportBranches.h) that leaves
//      the levels at its reference distance Ro, then CloseTransportPower; without it: the stage
//      of directly given levels, then FinishTransportPower.
// GetSP276RoadLw (SP276Transport.cpp), the SP 276.1325800.2016 frame, runs the same entry, header,
// closing and last step around its own branches.
//
// A failure anywhere in the frame reaches the caller of the frame, the preparation of the
// source's power, which tells it.

#include "noise/model/SoundValues.h"

class TExcelReport;
class TSoundObj;
struct TInitialSoundVals;

// Entry of a transport frame: isMaxFromNearestPoint set, both periods of the result cleared, the
// record's Teta copied to its source's. Raises std::logic_error for a record without its source.
void StartTransportPower(TInitialSoundVals& data, TDayNightVals& result);

// The header rows: the kind of the flow, its name and cross-section, the solid angle.
void WriteTransportHeaderRows(TExcelReport& report, const TInitialSoundVals& data);

// The closing after an emission branch: each period that holds levels at Ro becomes sound power
// per metre of line by the source's LineLwEquation, its MaxLa the power of the maximum sound and
// the period of MaxSpectr its octave power; the rows of the conversion while the protocol is on;
// then FinishTransportPower.
void CloseTransportPower(TInitialSoundVals& data, TDayNightVals& result);

// The last step: a period's MaxLa below its La is lifted to it (its MaxDelta then 0); a source
// working by day only (TimeTip 1) loses its night and the night's maximum spectrum, one working
// by night only (2) its day.
void FinishTransportPower(TInitialSoundVals& data, TDayNightVals& result);

// The length of the source's line, m; 0 for a source that is no line.
double TransportLineLength(const TSoundObj& source);

// The term that makes a level at distance Ro from a line of length l a sound power per metre:
// LineLwEquation 0 (finite line) 10 lg Ro + 8 - 10 lg(2 arctg(l / 2Ro)), 1 (infinite line)
// 10 lg Ro + 3, any other 0. Not finite for a finite line of no length or Ro of 0 or less.
double LinePowerTerm(int LineLwEquation, double Ro, double l);

// An A-level spread over the bands by an octave scale: the level plus the scale band by band,
// bands below 0.001 cleared (so a band whose scale entry is -999 holds no level).
TOktavArray SpreadByScale(double level, const TOktavArray& scale);

// A period of one equivalent level La and its maximum Lmax, both spread by the scale: the
// period's bands, La and MaxLa, isempty false; the bands of its maximum spectrum.
void SpreadPeriodByScale(double La, double Lmax, const TOktavArray& scale, TSoundVals& period,
                         TSoundVals& maxSpectrum);

