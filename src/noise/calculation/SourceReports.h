#pragma once
// The reports that calculate as they write (bodies in SourceReports.cpp): the display of a
// point's area splitting, the protocol of a composite source's companion point with its report
// command, the impact report of one source on every point, and the two tables of sources with
// their own workbooks. Each asks the propagation and the emission directly; a test hands a record
// of answers of its own instead. Each takes the feedback of the command that started it (its
// progress and stop, the busy cursor, the window events let run between its steps) and gives
// what it met for the command to tell; the reports that propagate tell the sources whose
// contribution failed to that feedback.

#include <functional>
#include <string>

#include "noise/calculation/PointCalculation.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/PropagationServices.h"
#include "noise/model/SoundPowerHook.h"

class TMicrofObj;
class TSoundObj;
class TSoundCommander;
struct TInitialSoundVals;

// The shortest distance from the source to the point, m (to its point, its line as it is cut, the
// nearest equivalent point of its area); -1 when none can be found.
using TMinimumDistanceHook = std::function<double(const TSoundObj& Snd, const TXYZ& Point)>;

// What the reports ask: the levels of a source at a point outdoors (AirReduce), an area's
// equivalent points for a point (SplitAreaToPoints), the shortest distance of a source from a
// point (GetMinimumDistanceToPoint) and a source's sound power (EmissionSoundPower). A test's
// seam: each member a test leaves empty is the direct call, and the program hands none.
struct TSourceReportAnswers {
  TAirReduceHook OutdoorLevels;
  TAreaSplitHook SplitArea;
  TMinimumDistanceHook Distance;
  TSoundPowerHook SoundPower;

  // Each asks the test's answer when it gave one, else calls the propagation or the emission.
  TDayNightVals AskOutdoorLevels(const TSoundObj& snd, const TMicrofObj& mic, const TDayNightVals& sumSoFar,
                                 TCalcContext& ctx) const;
  TSurfacePointsArray AskSplitArea(const TAXYZ& polygon, const TXYZ& receiver, double surface) const;
  double AskDistance(const TSoundObj& snd, const TXYZ& point) const;
  TDayNightVals AskSoundPower(TInitialSoundVals& data, bool doInitComplexSounds) const;
};

// The record without a test's answers: the program's.
const TSourceReportAnswers& DirectSourceReportAnswers();

// A diagnostic display: the world's TempPoints become the equivalent points every polygon object
// of the world is split into for the point; the views repaint. A split that fails keeps the
// points found before and gives the message, for the command to tell; empty otherwise.
std::string ShowAreaSplitForPoint(TMicrofObj& point,
                                  const TSourceReportAnswers& answers = DirectSourceReportAnswers());

// The protocol page of a composite source's companion point in the world's started report: every
// enabled source of CalcResults (the last calculation) propagated with its rows and its required
// reduction, the sum with and without the background, the permissible levels and the exceedance;
// the sum stays in Lp. Nothing for a point without ComplexSound. The feedback's progress runs over
// the sources; the stop asked there or an error clears ExcelProtocolOn and ends it (a stop shows
// what was written; an error is recorded in the report's Outcome). The stored background is not
// changed. The point takes the sources whose contribution failed (FailedSources, marked as having
// troubles) and they are told once to the feedback, before the workbook is shown: the protocol
// lacks their rows, the sum their levels.
void WriteCompanionPointProtocol(TMicrofObj& point, platform::IFeedback& feedback,
                                 const TSourceReportAnswers& answers = DirectSourceReportAnswers());
// The report command of that protocol: starts the world's report with both switches set, writes
// the protocol and, unless it ended early, the bibliography; clears the switches and shows the
// workbook. Gives what the report met, for the command to tell.
TReportOutcome CompanionPointReportToExcel(TMicrofObj& point, platform::IFeedback& feedback,
                                           const TSourceReportAnswers& answers = DirectSourceReportAnswers());

// The report of an outdoor source's impact on every shown calculation point outdoors: its initial
// data and power, then for each point the propagation protocol, the permissible levels, the
// exceedance of the source's own contribution and, for a protected room, the room levels.
// Written into the world's report and shown; the points' results stay as they are. Nothing for a
// source in a room. Each point is propagated in a context of its own; the points where the
// source's contribution failed are told once to the feedback, before the workbook is shown (their
// rows lack its levels; their stored results are not this report's and stay unmarked); the
// feedback's progress runs over the points, and a stop asked there ends the report. Gives what the
// report met, for the command to tell.
TReportOutcome SourceImpactReportToExcel(TSoundObj& snd, platform::IFeedback& feedback,
                                         const TSourceReportAnswers& answers = DirectSourceReportAnswers());

// The tables of sources. Each makes a workbook of its own and shows it (the world's report and
// the protocol switches are not used); kExcelTableError when the workbook cannot be made or
// shown. Nothing when there is nothing to list. The sources are prepared with the window events
// let run through the command's feedback. Each gives what the table met, for the command to tell.
// The shown groups and sources with their day and night sound power, 25 columns.
TReportOutcome SourcesPowerTableToExcel(TSoundCommander& commander, platform::IFeedback& feedback,
                                        const TSourceReportAnswers& answers = DirectSourceReportAnswers());
// The shown groups and sources against the shown points: the smallest distance of each source to
// each point.
TReportOutcome SourcePointDistancesTableToExcel(
    TSoundCommander& commander, platform::IFeedback& feedback,
    const TSourceReportAnswers& answers = DirectSourceReportAnswers());
