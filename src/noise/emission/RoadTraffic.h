#pragma once
// What the road-traffic methods of ODM 218.2.013-2011 and SP 276.1325800.2016 share: the design
// hourly intensities from the daily one, the level for standard conditions, the maximum level,
// the road-surface kinds, and the protocol rows of those quantities and of the four corrections
// (lorries, speed, surface, dividing strip).

#include <string>

#include "noise/model/ExcelReport.h"

struct TNRoad;

// Na and NaNight: the design hours of the day and of the night from the daily intensity NaSut
// (ODM formulas (6.3), (6.4); SP 276 formulas (3), (4)).
void SetDesignHourIntensities(TNRoad& road);

// The equivalent level at 7.5 m of N vehicles an hour for standard conditions, 8.8 lg N + 50
// (ODM formula (6.2), SP 276 formula (2)).
double StandardTrafficLevel(double N);

// The maximum level at 7.5 m at the flow's speed, 32 lg(Va / 50) + 80 with lorries in the flow,
// + 74 without (ODM formula (6.6), SP 276 formula (6)).
double TrafficMaximumLevel(const TNRoad& road);

// The surface kinds of both methods: 0 rough surface dressing, 1 asphalt concrete, 2 stone mastic
// asphalt; "не задано" for any other.
std::string TrafficSurfaceText(int SurfaceTip);

// A given quantity: cells 1-3 and 5-15 merged, 16 points high.
TProtocolRow TrafficInputRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                             const std::string& value);

// The level for standard conditions of the day and night intensities ("Днём: 0" without traffic),
// its index "Атрп7.5" as subscript; the caller sets the height.
TProtocolRow StandardTrafficLevelRow(TExcelReport& report, const std::string& origin, const TNRoad& road);

// prefix + the level by the pattern "0.#" ("Днём: 75.4"), or prefix + "0" for a period without
// a level.
std::string TrafficLevelText(const char* prefix, bool hasLevel, double level);

enum class TTrafficCorrection { Lorries, Speed, Surface, DividingStrip };

// The row of a correction, cited as its table of the method whose reference is source ("[16]",
// "[19]"): its D shown as Δ, its index as subscript.
void TrafficCorrectionRow(TExcelReport& report, TTrafficCorrection correction, const std::string& source,
                          double value);
