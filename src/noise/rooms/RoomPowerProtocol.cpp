/*
 * Writes the protocol of one room's sound power: what sounds in the room, then what leaves it
 * through its constructions. SoundRoomToExcel is the full form, with entering sources described
 * one by one and insulation rows for each outgoing one; SimpleSoundRoomToExcel is the short form,
 * with one summed power and outward sources only. Both ask for the room constant between the two
 * halves, through the TRoomAnswers they are given, whether or not detail is written. Rows are
 * appended in call order, so moving a call moves its rows. Inconsistent data, such as a room
 * without a building, ends the writing with an exception.
 */
#include "noise/rooms/RoomPowerProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/DuctNetwork.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/InsulationRows.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Row heights and font sizes of the block; the two title heights belong to the full and the short
// form.
constexpr double kTallRow = 40;
constexpr double kFullTitleHeight = 50;
constexpr double kShortTitleHeight = 40;
constexpr double kTitleFontSize = 12;
constexpr double kSourceTitleFontSize = 11;
// The room's calculation method SP 254.1325800.2016 (any other value: SNiP 23-03-2003).
constexpr int kMethodSP254 = 1;
// The correction dд of SNiP 23-03-2003 for sound falling on a construction from the room, dB.
constexpr double kIncidenceCorrection = 6;
// Positions (from 1) of the characters shown as δ and as subscript д in row K, and of the 2 of
// "1м2" in row U.
constexpr int kDeltaPosition = 10;
constexpr int kSubscriptPosition = 11;
// Counted in the caption of row U, where "Уровни удельной (на 1м" takes 22 characters; a change of
// that text must be followed here.
constexpr int kSquarePosition = 23;

const char* const kLevelPattern = "#0.0";
const char* const kSourceText = "Источник шума ";
const char* const kPassageText = ", образованный в результате прохождения шума через преграду: ";

// No room counts as SNiP, so callers need not test for null first.
bool UsesSP254(const TRoom* room) {
  return room != nullptr && room->SoundProps.CalcMethod == kMethodSP254;
}

std::string Period(bool day) {
  return day ? " днём" : " ночью";
}

// Returns a reference into the argument, so the levels must outlive its use; a temporary is fine
// only within the same expression.
const TSoundVals& Of(const TDayNightVals& levels, bool day) {
  return day ? levels.Day : levels.Night;
}

bool IsVisible(const TSoundObj* s) {
  return s != nullptr && s->Visible;
}
// Entering and outgoing sources of the full form must pass this stricter test, while the room's
// own sources need only be visible.
bool IsVisibleAndOn(const TSoundObj* s) {
  return IsVisible(s) && !s->Disabled;
}

template <typename T>
int PositionOf(const std::vector<std::unique_ptr<T>>& list, const T* item) {
  // Compares addresses, not contents, so two equal items keep different numbers. The first item
  // gives 1, and an item missing from the list throws rather than getting a false number.
  const auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (it == list.end()) throw std::runtime_error("not in its list");
  return static_cast<int>(it - list.begin()) + 1;
}

// A value row: cells 1 to 3 merged, 40 high, the caption, the origin, day or night levels.
TProtocolRow WriteLevelsRow(TExcelReport& report, const std::string& caption, const std::string& origin,
                            const TSoundVals& levels) {
  // The handle is returned so that a caller can add bold or a superscript to the row just written.
  TProtocolRow row = report.NextRow();
  row.Height(kTallRow).Text(1, caption).Merge(1, 3).Text(kOriginColumn, origin).Levels(levels, kLevelPattern);
  return row;
}

// A text row over the whole width, 40 high.
TProtocolRow WriteWideRow(TExcelReport& report, const std::string& text) {
  TProtocolRow row = report.NextRow();
  row.Height(kTallRow).Text(1, text).Merge(1, kProtocolColumnCount);
  return row;
}

// ---- The sources that bring sound into the room ----

// Row T: the source's name, bold, followed by where it is in small plain letters.
void WriteSourceTitleRow(TExcelReport& report, const TSoundObj& s) {
  const std::string note = s.PlaceNote();
  TProtocolRow row = WriteWideRow(report, s.Name + note);
  row.Bold().FontSize(kSourceTitleFontSize);
  // Positions are counted in characters, not bytes, since a Cyrillic letter takes two bytes in
  // UTF-8. A name of 4 Cyrillic letters fills 8 bytes, yet its note starts at character 5. The
  // whole row was made bold above, so the note has to be reset afterwards.
  if (!note.empty()) {
    row.Characters(1, platform::Utf8Length(s.Name) + 1, platform::Utf8Length(note))
        .SetFontSize(kSmallFontSize)
        .SetBold(false);
  }
}

// Rows PI or PA: the source's power, day and night.
void WriteEnteringPowerRows(TExcelReport& report, const TSoundObj& s, const std::string& origin) {
  for (const bool day : {true, false}) {
    WriteLevelsRow(report, "Октавные уровни звуковой мощности источника шума" + Period(day) + " Lw, дБ", origin,
                   Of(s.Lw, day));
  }
}

// Rows T, DI and PI of a source entering from another room.
void WriteFromRoomRows(TExcelReport& report, const TSoundObj& s) {
  // For an entering source ParentRoom is the room the sound comes from, not the one being
  // reported. Both the room and the storey must be set.
  const TRoom& from = *s.ParentRoom;
  const TFloor& floor = *s.ParentFloor;
  if (floor.ParentBody == nullptr) throw std::runtime_error("a storey outside a building");
  WriteSourceTitleRow(report, s);
  WriteWideRow(report, "Описание источника: источник образован шумом, проникающим из помещения " + from.Name +
                           " через ограждающую конструкцию (см. расчёт для помещения " + from.Name + " (этаж: " +
                           floor.Name + "; здание: " + floor.ParentBody->Name + ")");
  // The formula follows the method of the room of origin, because the power was found there.
  WriteEnteringPowerRows(report, s, UsesSP254(&from) ? "ф-ла (18) [21]" : "ф-ла (19) [1]");
}

// Rows T, DA and PA of a source bringing outdoor sound in.
void WriteFromOutdoorsRows(TExcelReport& report, const TSoundObj& s) {
  WriteSourceTitleRow(report, s);
  WriteWideRow(report,
               "Описание источника: источник образован шумом, проникающим из атмосферы  через ограждающую "
               "конструкцию помещения (см. расчёт для " +
                   s.Name + ")");
  WriteEnteringPowerRows(report, s, "ф-ла (19) [1]");
}

// ---- The composite sources that carry the room's sound out ----

// What row C says the sound passes through.
std::string PassageText(const TSoundObj& c) {
  // The order of the tests matters: a channel wins over everything, and an opening must be tried
  // before its wall, or it would be reported as the wall itself.
  if (c.isSoundChannel) return ", образованный в результате прохождения шума через звуковой канал.";
  std::string text = kPassageText;
  if (c.ParentRWGap != nullptr && c.ParentRoomWall != nullptr) {
    // The number pairs wall and opening: the second opening of the third wall is "Проём_3_2".
    return text + " Проём_" + std::to_string(PositionOf(c.ParentRoom->RoomWalls, c.ParentRoomWall)) + "_" +
           std::to_string(PositionOf(c.ParentRoomWall->Gaps, c.ParentRWGap));
  }
  if (c.ParentRoomWall != nullptr) {
    return text + " Стена_" + std::to_string(PositionOf(c.ParentRoom->RoomWalls, c.ParentRoomWall));
  }
  // Reached only without a wall. An opening in a slab is numbered within that slab, and the slab
  // is told apart as floor or ceiling by isFloor.
  if (const TRoomFloorWall* slab = c.ParentRoomFloorWall) {
    const char* const place = slab->isFloor ? "пол" : "потолок";
    if (c.ParentFloorGap != nullptr) {
      return text + " Проём_" + std::to_string(PositionOf(slab->Gaps, c.ParentFloorGap)) + "(" + place + ")";
    }
    return text + " " + place + " помещения";
  }
  return text;
}

// Row C: the source with what it passes through; "Источник шума " and its name bold.
void WriteOutgoingTitleRow(TExcelReport& report, const TSoundObj& c) {
  const std::string head = kSourceText + c.Name;
  TProtocolRow row = WriteWideRow(report, head + PassageText(c));
  // Bold covers the fixed words and the name, but not the passage text that follows them.
  row.Characters(1, 1, platform::Utf8Length(head)).SetBold(true);
}

// Row K: the correction dд of SNiP 23-03-2003, 6 dB in every band.
void WriteIncidenceRow(TExcelReport& report) {
  TOktavArray correction{};
  correction.fill(kIncidenceCorrection);
  // The symbol and subscript positions refer to this caption: "Поправка " is 9 characters, so the
  // letter shown as δ is the 10th and its subscript the 11th.
  report.NextRow()
      .Text(1, "Поправка dд при падении шума на ограждающую конструкцию из помещения, дБ")
      .Merge(1, 3)
      .Text(kOriginColumn, "[5]")
      .Bands(correction, kLevelPattern)
      .Symbol(1, kDeltaPosition)
      .Subscript(1, kSubscriptPosition, 1);
}

// Rows W, and for an area source rows U: its power over its whole area and per square metre.
void WriteOutgoingPowerRows(TExcelReport& report, const TSoundObj& c, const std::string& origin) {
  // A copy, because c is only read here and its per-square-metre power is needed again for the
  // last rows.
  TDayNightVals power = c.Lw;
  // A line source gets no power rows at all.
  if (c.GeomTip == kSoundLine) return;
  if (c.GeomTip == kSoundArea) {
    const TPolygonBody* area = c.AreaGeometry();
    if (area == nullptr || !(area->Surface > 0)) throw std::runtime_error("an area source without its area");
    // From one square metre to the whole area: 20 m² add 13 dB, so 60 dB per m² become 73 dB. An
    // area of 0 has no logarithm and is refused above.
    const double A = 10 * std::log10(area->Surface);
    power.PlusToOktNoZero(A);
    for (TSoundVals* period : {&power.Day, &power.Night}) {
      // The call above raises the bands only. The same shift in every band moves the A-weighted
      // levels by the same amount, so they are raised directly instead of being calculated again.
      period->La += A;
      period->MaxLa += A;
    }
  }
  for (const bool day : {true, false}) {
    WriteLevelsRow(report, "Уровни звуковой мощности комплексного источника " + c.Name + Period(day), origin,
                   Of(power, day))
        .Bold();
  }
  if (c.GeomTip != kSoundArea) return;
  for (const bool day : {true, false}) {
    // The stored power unchanged, which for an area source is already per square metre.
    WriteLevelsRow(report,
                   "Уровни удельной (на 1м2) звуковой мощности комплексного источника " + c.Name + Period(day),
                   "Lw - 10Lg(S)", Of(c.Lw, day))
        .Bold()
        .Superscript(1, kSquarePosition);
  }
}

void WriteOutgoingRows(TSoundCommander& commander, TExcelReport& report, const TRoom& r, const TSoundObj& c) {
  WriteOutgoingTitleRow(report, c);
  // The pressure near the construction is shown only for a source whose room is calculated by
  // SNiP; the SP 254 form goes straight to the insulation.
  if (!UsesSP254(c.ParentRoom)) {
    for (const bool day : {true, false}) {
      WriteLevelsRow(report,
                     "Уровни звукового давления в помещении, в 2 м от ограждающей конструкции для источника " +
                         c.Name + Period(day),
                     "ф-ла (9) [1]", Of(c.ComplexLp, day));
    }
  }
  IsolationToExcel(commander, c);
  std::string origin;
  // The channel is tested before the method, so it cites its own formula in a room of either
  // method and gets no incidence correction. The correction row belongs to the last case alone,
  // where formula (16.28) is cited.
  if (c.isSoundChannel) {
    VentsetToExcel(c.InitialData);
    origin = "Lw = Lp + 10lg(S) - ∆Lpсети";
  } else if (UsesSP254(&r)) {
    origin = "ф-ла (18) [21]";
  } else {
    WriteIncidenceRow(report);
    origin = "ф-ла (16.28) [5]";
  }
  WriteOutgoingPowerRows(report, c, origin);
}

// ---- The short form ----

// Rows O, R and Q of an outward source at position i of the room's composite sources.
void WriteOutwardSourceRows(TExcelReport& report, const TSoundObj& c, int i) {
  const TGap* g = c.ParentRWGap;
  // 0 stands for no numbered opening, either because the source has none or because its wall is
  // unknown.
  const int opening = g != nullptr && c.ParentRoomWall != nullptr ? PositionOf(c.ParentRoomWall->Gaps, g) : 0;
  // i is the index in the whole list of composite sources, skipped ones included, so the numbers
  // shown may have gaps. Index 2 with the first opening of its wall reads "Окно_3_1".
  WriteWideRow(report, kSourceText + c.Name + kPassageText + "Окно_" + std::to_string(i + 1) + "_" +
                           std::to_string(opening));
  // Without an opening there is neither insulation nor area to show; the caller still adds the
  // power rows.
  if (g == nullptr) return;
  const TSoundWallIsolation& isolation = g->Props.SoundProps.Isolation;
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Изоляция ограждающей конструкции R, дБ")
      .Merge(2, 3)
      .Text(2, "Материал: " + isolation.Name)
      .Text(kOriginColumn, isolation.Source.Alias())
      .Bands(isolation.Koef.OktavVals, "#0.00");
  const double S = g->GapSurface();
  TProtocolRow area = report.NextRow();
  // The area is put in the row before it is tested, so the sheet shows the value that stopped the
  // writing.
  area.Text(1, "Поправка на площадь ограждающей конструкции")
      .Merge(1, 2)
      .Text(3, "S=" + FormatFloat("0.# м2", S))
      .Text(kOriginColumn, "10Lg(S)");
  if (!(S > 0)) throw std::runtime_error("the logarithm of an area of 0");
  TOktavArray correction{};
  // The same value in every band: 2.5 m² give about 4.0 dB.
  correction.fill(10 * std::log10(S));
  area.Bands(correction, kLevelPattern);
}

}  // namespace

// The report belongs to the world of the commander. It is asked for only where detail is written,
// so a calculation without detail needs no report.
TExcelReport& CommanderReport(const TSoundCommander& commander) {
  if (commander.ParentWorld == nullptr || commander.ParentWorld->ExcelReport == nullptr)
    throw std::runtime_error("no report");
  return *commander.ParentWorld->ExcelReport;
}

std::string RoomProtocolLabel(const TRoom& r) {
  const TFloor* floor = r.ParentFloor;
  if (floor == nullptr || floor->ParentBody == nullptr) throw std::runtime_error("a room outside a building");
  return r.Name + " (этаж: " + floor->Name + "; здание: " + floor->ParentBody->Name + ")";
}

void WriteRoomTitleRow(TExcelReport& report, const TRoom& r, double height, double fontSize) {
  TProtocolRow row = report.NextRow();
  row.Height(height)
      .Text(1, "Расчёт уровней звуковой мощности источников шума в помещении " + RoomProtocolLabel(r))
      .Merge(1, kProtocolColumnCount)
      .CellBold(1);
  // A size of 0 or less leaves the font of the cell as it is.
  if (fontSize > 0) row.CellFontSize(1, 1, fontSize);
}

void WriteRoomTotalRows(TExcelReport& report, const TDayNightVals& total, const std::string& origin,
                        std::string_view pattern) {
  // Day comes first, then night; origin and pattern are the caller's, so one layout serves
  // different methods.
  for (const bool day : {true, false}) {
    report.NextRow()
        .Height(kTallRow)
        .Text(1, "Суммарные уровни звуковой мощности от всех источников шума в помещении" + Period(day) +
                     ", Lw_сумм.")
        .Merge(1, 3)
        .Text(kOriginColumn, origin)
        .Levels(Of(total, day), pattern)
        .Bold();
  }
}

void SoundRoomToExcel(TSoundCommander& commander, TRoom& r, const TMicrofObj& Mic, const TRoomAnswers& answers) {
  // These flags only spare the loops; each loop tests its items again, as one list can hold both
  // shown and hidden sources.
  const bool hasOwn = std::any_of(r.Sounds.begin(), r.Sounds.end(), IsVisible);
  const bool hasEntering = std::any_of(r.InSounds.begin(), r.InSounds.end(), IsVisibleAndOn);
  const bool hasAir = std::any_of(r.AirComplexSounds.begin(), r.AirComplexSounds.end(), IsVisibleAndOn);
  if (ExcelProtocolWithDetail()) {
    TExcelReport& report = CommanderReport(commander);
    WriteRoomTitleRow(report, r, kFullTitleHeight, kTitleFontSize);
    if (hasOwn) {
      for (TSoundObj* s : r.Sounds) {
        // Own sources are prepared here only when detail is written, and no row is written for
        // them directly in this function.
        if (IsVisible(s)) s->PrepareForCalc();
      }
    }
    if (hasEntering) {
      for (const TSoundObj* s : r.InSounds) {
        if (IsVisibleAndOn(s)) WriteFromRoomRows(report, *s);
      }
    }
    if (hasAir) {
      for (const TSoundObj* s : r.AirComplexSounds) {
        if (IsVisibleAndOn(s)) WriteFromOutdoorsRows(report, *s);
      }
    }
  }
  // Stands outside the test for detail, so it also runs when no protocol is written. It must stay
  // ahead of the returns below and after the rows of the sources that enter.
  answers.AskRoomConstant(commander, r);
  // For a point in this very room what leaves through its constructions is not described.
  if (Mic.ParentRoom == &r) return;
  if (!ExcelProtocolWithDetail()) return;
  TExcelReport& report = CommanderReport(commander);
  WriteWideRow(report,
               "Определение уровней звуковой мощности, излучаемой через ограждающие конструкции помещения с "
               "источниками шума (" +
                   r.Name + ")")
      .CellBold(1);
  for (const TSoundObj* c : r.ComplexSounds) {
    if (IsVisibleAndOn(c)) WriteOutgoingRows(commander, report, r, *c);
  }
}

void SimpleSoundRoomToExcel(TSoundCommander& commander, TRoom& r, const TRoomAnswers& answers) {
  // Without a visible source of its own the room is skipped entirely, and the room constant is not
  // asked for either.
  if (std::none_of(r.Sounds.begin(), r.Sounds.end(), IsVisible)) return;
  if (ExcelProtocolWithDetail()) {
    TExcelReport& report = CommanderReport(commander);
    WriteRoomTitleRow(report, r, kShortTitleHeight, kTitleFontSize);
    TDayNightVals total;
    // The sum starts from cleared levels, as each source is added onto what is already there.
    total.Clear();
    for (TSoundObj* s : r.Sounds) {
      if (!IsVisible(s)) continue;
      // Prepared before its Lw is read, so that the sum takes the power as it stands after
      // preparation.
      s->PrepareForCalc();
      total.EnSum(s->Lw, commander.SoundParams.DoGrowMax);
    }
    // Once, after the last source, since the A-weighted level has to come from the bands of the
    // complete sum.
    total.CalcLa();
    WriteWideRow(report, "Суммарные уровни звуковой мощности источников шума в помещении " + RoomProtocolLabel(r))
        .Bold();
    WriteRoomTotalRows(report, total, "ф-ла (19) [1]", kLevelPattern);
  }
  // As in the full form, asked for with or without detail, and before the outward part.
  answers.AskRoomConstant(commander, r);
  if (!ExcelProtocolWithDetail()) return;
  TExcelReport& report = CommanderReport(commander);
  WriteWideRow(report,
               "Определение уровней звуковой мощности, излучаемой в атмосферу через ограждающие конструкции "
               "помещения с источниками шума (" +
                   r.Name + ")")
      .CellBold(1);
  for (std::size_t i = 0; i < r.ComplexSounds.size(); ++i) {
    const TSoundObj* c = r.ComplexSounds[i];
    // The heading above speaks of sound radiated to the atmosphere, so a composite source tied to
    // a ComplexRoom is left out. The index still counts it.
    if (c == nullptr || c->ComplexRoom != nullptr) continue;
    WriteOutwardSourceRows(report, *c, static_cast<int>(i));
    for (const bool day : {true, false}) {
      WriteLevelsRow(report, "Уровни звуковой мощности комплексного источника " + c->Name + Period(day),
                     "ф-ла (18) [1]", Of(c->Lw, day))
          .Bold();
    }
  }
}
