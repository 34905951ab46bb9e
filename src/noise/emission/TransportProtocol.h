#pragma once
// The row layouts that the protocols of the transport emission branches share: a quantity with
// one value over cells 5 to 15, a quantity by day and by night, the octave scale that spreads an
// A-level over the bands, and the octave levels of a period.

#include <string>
#include <string_view>

#include "noise/model/ExcelReport.h"

struct TNRoad;

// Height of the rows of given quantities, points.
inline constexpr double kTransportValueRowHeight = 16;
// Height of the rows of octave levels, points.
inline constexpr double kTransportTallRowHeight = 40;

// Caption (cells 1-3) and origin (cell 4), the value text in cell 5 over cells 5-15.
TProtocolRow TransportValueRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                               const std::string& value);

// Caption (cells 1-3) and origin (cell 4), the day text in cell 5 (cells 5-7) and the night
// text in cell 8 (cells 8-10); cells 11-15 merged.
TProtocolRow TransportDayNightRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                                  const std::string& dayText, const std::string& nightText);

// prefix + value by the pattern, as "Днём - 68.7".
std::string PeriodValueText(std::string_view prefix, double value, std::string_view pattern);

// The octave scale of a flow: small, cells 1-2 merged, its name in cell 3 with the D of "Dкорр"
// set in the font "Symbol", the origin in cell 4, the scale in the bands (a band without data shown as "—").
TProtocolRow TransportScaleRow(TExcelReport& report, const std::string& name, const std::string& origin,
                               const TOktavArray& scale);

// Octave levels of a period: small, cells 1-3 merged, the formula in cell 4 with its character
// symbolAt set in the font "Symbol" (none for 0), the bands, La and MaxLa.
TProtocolRow TransportLevelsRow(TExcelReport& report, const std::string& caption, const std::string& formula,
                                int symbolAt, const TSoundVals& levels);

// Font size 8 for cells 5 to 15 of the row.
void SmallValues(TProtocolRow& row);

// The closing rows of both motor-road branches: the note that the gradient is corrected for at
// each equivalent point, the equivalent and maximum levels at 7.5 m by day and by night with
// their origins, the road scale and the octave levels of both periods.
void WriteRoadLevelRows(TExcelReport& report, const std::string& levelOrigin, const std::string& maxOrigin,
                        double La, double LaNight, double Lmax, double LmaxNight,
                        const TDayNightVals& result);

// ---- Rows of the flows with one equivalent level a period (trams, trolleybuses, vessels, metro)

// Caption (cells 1-3) and origin (cell 4), the day text in cell 5 (cells 5-6) and the night text
// in cell 7 (cells 7-8); cells 9-15 merged.
TProtocolRow TransportPairRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                              const std::string& dayText, const std::string& nightText);
// The intensities given by day and by night, "днём = 60".
void WriteFlowIntensityRow(TExcelReport& report, const std::string& caption, const TNRoad& road);
// The equivalent levels Road.La and Road.LaNight at the distance ("7.5 м"), "днём - 72.8".
void WriteFlowLevelRow(TExcelReport& report, const std::string& distance, const std::string& origin,
                       const TNRoad& road);
// The maxima Road.Lmax and Road.LmaxNight at the distance, "днём = 86.0".
void WriteFlowMaximumRow(TExcelReport& report, const std::string& distance, const std::string& origin,
                         const TNRoad& road);
// The octave levels of both periods: captionStart + " днём: L, дБ" (" ночью: L, дБ"), the
// formula with its D shown as Δ, 40 points high.
void WriteFlowOctaveRows(TExcelReport& report, const std::string& captionStart, const std::string& formula,
                         const TDayNightVals& result);
