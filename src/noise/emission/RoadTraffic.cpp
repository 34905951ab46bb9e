/*
 * Turns a road's daily traffic into hourly intensities and A-levels, and writes the protocol rows
 * that show them. When the calculation starts from the daily figure, SetDesignHourIntensities has
 * to run first, because the standard level and its row read the Na and NaNight it stores. The
 * level functions do no input checks, so callers must rule out zero traffic and zero speed. The
 * row functions only format values passed in or already stored in the road.
 */
#include "noise/emission/RoadTraffic.h"

#include <cmath>

#include "core/NumberText.h"
#include "noise/emission/TransportProtocol.h"
#include "noise/model/TransportRecords.h"

namespace {

// Shares of the daily intensity in the design hour of the day and of the night.
constexpr double kDayHourShare = 0.076;
constexpr double kNightHourShare = 0.039;

// Positions count characters from 1, not bytes, so rewording a caption means recounting symbolAt.
// The table text ends in a space because the source reference is appended to it.
struct TCorrectionRowTexts {
  const char* caption;
  const char* table;
  const char* pattern;
  // The position of the D shown as Δ and the length of the index after "DL".
  int symbolAt;
  int indexLength;
};

const TCorrectionRowTexts& CorrectionTexts(TTrafficCorrection correction) {
  static const TCorrectionRowTexts kLorries = {"Поправка на долю грузового транспорта в потоке DLAгруз, дБА",
                                               "Табл. 6.2 ", "0.#", 48, 5};
  static const TCorrectionRowTexts kSpeed = {"Поправка на отличие фактической скорости потока DLAск, дБА",
                                             "Табл. 6.3 ", "0.#", 49, 3};
  static const TCorrectionRowTexts kSurface = {"Поправка на вид дорожного покрытия DLАпок, дБА", "Табл. 6.5 ",
                                               "0.##", 36, 4};
  static const TCorrectionRowTexts kStrip = {"Поправка на ширину разделительной полосы DLАрп, дБА",
                                             "Табл. 6.6 ", "0.##", 42, 3};
  switch (correction) {
    case TTrafficCorrection::Lorries:
      return kLorries;
    case TTrafficCorrection::Speed:
      return kSpeed;
    case TTrafficCorrection::Surface:
      return kSurface;
    case TTrafficCorrection::DividingStrip:
      // Leaving the switch here lets the final return also cover a value outside the enumerators,
      // so a reference is always returned.
      break;
  }
  return kStrip;
}

}  // namespace

// Overwrites both hourly fields: 10000 vehicles a day become 760 and 390 an hour.
void SetDesignHourIntensities(TNRoad& road) {
  road.Na = kDayHourShare * road.NaSut;
  road.NaNight = kNightHourShare * road.NaSut;
}

double StandardTrafficLevel(double N) {
  // N must be above 0, since the logarithm of 0 is minus infinity; 1000 vehicles an hour give
  // 76.4.
  return 8.8 * std::log10(N) + 50;
}

double TrafficMaximumLevel(const TNRoad& road) {
  // Any lorry share above 0 adds the full 6 dBA. At 50 km/h the logarithm vanishes, and 100 km/h
  // adds about 9.6. Intensity plays no part, so the caller must handle a period without traffic.
  return 32 * std::log10(road.Va / 50) + (road.TrackPercent > 0 ? 80 : 74);
}

std::string TrafficSurfaceText(int SurfaceTip) {
  switch (SurfaceTip) {
    case 0:
      return "шероховатая поверхностная обработка";
    case 1:
      return "асфальтобетон";
    case 2:
      return "щебеночно-мастичный асфальтобетон";
    default:
      return "не задано";
  }
}

TProtocolRow TrafficInputRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                             const std::string& value) {
  return TransportValueRow(report, caption, origin, value).Height(kTransportValueRowHeight);
}

std::string TrafficLevelText(const char* prefix, bool hasLevel, double level) {
  // Without a level the number is ignored, so callers may pass the minus infinity that zero
  // traffic produces.
  return hasLevel ? PeriodValueText(prefix, level, "0.#") : std::string(prefix) + "0";
}

TProtocolRow StandardTrafficLevelRow(TExcelReport& report, const std::string& origin, const TNRoad& road) {
  // Characters 84 to 90 are the index "Атрп7.5" of "LАтрп7.5".
  constexpr int kIndexAt = 84;
  constexpr int kIndexLength = 7;
  return TransportDayNightRow(
             report,
             "Расчетный эквивалентный уровень звука на расстоянии 7.5 м для стандартных условий LАтрп7.5, "
             "дБА ",
             origin, TrafficLevelText("Днём: ", road.Na > 0, StandardTrafficLevel(road.Na)),
             TrafficLevelText("Ночью: ", road.NaNight > 0, StandardTrafficLevel(road.NaNight)))
      .Subscript(1, kIndexAt, kIndexLength);
}

void TrafficCorrectionRow(TExcelReport& report, TTrafficCorrection correction, const std::string& source,
                          double value) {
  const TCorrectionRowTexts& texts = CorrectionTexts(correction);
  // The index starts two characters after the D, past the L: for lorries the D is at 48 and the
  // subscript covers 50 to 54.
  TrafficInputRow(report, texts.caption, texts.table + source, FormatFloat(texts.pattern, value))
      .Symbol(1, texts.symbolAt)
      .Subscript(1, texts.symbolAt + 2, texts.indexLength);
}
