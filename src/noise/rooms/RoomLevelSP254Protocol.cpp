/*
 * Turns a finished TSP254Level into report rows; no level is calculated here. WriteSP254LevelRows
 * fixes the order of the block: source head and power, near-field coefficient, field parameters,
 * screen rows, then the levels of each period the point is calculated for. Rows are appended to
 * the report as they are called, so the order of the calls is the order on the sheet. The helpers
 * return the row handle or chain on it, because symbols and subscripts are set by character
 * position after the caption is in place.
 */
#include "noise/rooms/RoomLevelSP254Protocol.h"

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/RoomLevelRows.h"
#include "noise/rooms/RoomLevelSP254.h"
#include "noise/rooms/RoomScreens.h"
#include "world/bodies/Room.h"

namespace {

// A group that is neither flat nor long gets the citation of the proportionate room, formula (8).
const char* ReflectedCitation(int RoomGeomType) {
  switch (RoomGeomType) {
    case kRoomFlat:
      return "ф-ла(9)[21]";
    case kRoomLong:
      return "ф-ла(10)[21]";
    default:
      return "ф-ла(8)[21]";
  }
}

// A row of one value per band with a Symbol character and subscripts in its caption.
TProtocolRow CoefficientRow(TExcelReport& report, const std::string& caption, const std::string& citation,
                            const TOktavArray& values, const char* pattern) {
  // The handle goes back to the caller, which marks characters of the caption by position from 1.
  // In the caption ending in "aпр" the letter a is character 57 and "пр" starts at 58, hence
  // Symbol(1, 57) and Subscript(1, 58, 2); rewording a caption means counting again.
  TProtocolRow row = report.ValueRow(caption, citation);
  row.Small(kOriginColumn).Bands(values, pattern);
  return row;
}

void WriteFieldRows(TExcelReport& report, const TMicrofObj& Mic, const TSP254Level& e) {
  report
      .ValueRow("Площадь поверхности, окружающей источник шума и проходящей через расчетную точку, S, м2",
                "п.5.2.3 [21]")
      .Superscript(1, 87)
      .Small(kOriginColumn)
      .SingleValue(FormatFloat("0.0", e.S));
  CoefficientRow(report, "Коэффициент, описывающий распространение прямого звука, aпр", "ф-ла(2)[21]", e.aDirect,
                 "0.#####")
      .Symbol(1, 57)
      .Subscript(1, 58, 2);
  // Mic.ParentRoom is read without a test, so the block may only be written for a point that has a
  // room.
  const int group = Mic.ParentRoom->SoundProps.RoomGeomType;
  // A proportionate room needs no r′ and J for its reflected field.
  if (group != kRoomProportionate) {
    CoefficientRow(report, "Приведенное расстояние от акустического центра до расчетной точки, r, м", "ф-ла(12)[21]",
                   e.reducedDistance, "0.###")
        .Symbol(1, 68);
    CoefficientRow(report, "Функция, описывающая поле отраженного звука в несоразмерных помещениях, J(α,r)",
                   "ф-ла(11)[21]", e.reflection, "0.###")
        .Symbol(1, 77);
  }
  CoefficientRow(report, "Коэффициент, описывающий распространение отражённого звука, aотр", ReflectedCitation(group),
                 e.aReflected, "0.#####")
      .Symbol(1, 61)
      .Subscript(1, 62, 3);
}

// The level rows of a period, each naming the source (or piece) it is about.
void WritePeriodLevelRows(TExcelReport& report, const std::string& source, const TSP254Level& e, bool night) {
  const std::string period = night ? "ночью" : "днём";
  const std::string at = " от источника " + source + " в расчётной точке " + period;
  const TDayNightVals& direct = e.direct;
  report.ValueRow("Уровни звукового давления прямого звука" + at + ", Lпр, дБ", "ф-ла(1)[21]")
      .Small(kOriginColumn)
      .LevelBands(night ? direct.Night.Okt : direct.Day.Okt);
  // The row exists only with an obstacle on the path, and the same flag switches the citation of
  // the total below from formula (13) to (46).
  if (e.screened) {
    report
        .ValueRow("Уровни звукового давления прямого звука" + at +
                      " с учетом снижения уровня звука препятствием, Lпр.экр, дБ",
                  "Lпр.экр = Lпр - DLэкр")
        .Small(kOriginColumn)
        .Symbol(kOriginColumn, 17)
        .LevelBands(night ? e.directScreened.Night.Okt : e.directScreened.Day.Okt);
  }
  report.ValueRow("Уровни звукового давления отражённого звука" + at + ", дБ", "ф-ла(7)[21]")
      .Small(kOriginColumn)
      .LevelBands(night ? e.reflected.Night.Okt : e.reflected.Day.Okt);
  report.ValueRow("Уровни звукового давления" + at + ", дБ", e.screened ? "ф-ла(46)[21]" : "ф-ла(13)[21]")
      .Bold()
      .Small(kOriginColumn)
      .Levels(night ? e.result.Night : e.result.Day);
}

}  // namespace

void WriteSP254EnclosedRow(TExcelReport& report) {
  report.MessageRow("Источник внутри препятствия. Не принят к расчёту.");
}

void WriteSP254LevelRows(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                         const std::string& SubName, const TSP254Level& e, TTraceResult& Trace) {
  WriteRoomSourceHead(report, snd, src, Mic, SubName, e, false);
  WriteRoomRadiationRows(report, snd, e);
  WriteNearFieldRow(report, e, e.c, "Табл.1 [21]");
  WriteFieldRows(report, Mic, e);
  // Called for its rows only: the returned reduction is dropped, since e already holds the
  // screened levels.
  GetRoomScreenReduction(Trace, Mic.ShortDifractions, &report);
  const TRoomPeriods periods = RoomPeriodsOf(Mic);
  const std::string source = RoomSourceName(snd, SubName);
  if (periods.day) WritePeriodLevelRows(report, source, e, false);
  if (periods.night) WritePeriodLevelRows(report, source, e, true);
}
