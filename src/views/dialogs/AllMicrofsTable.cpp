/*
 * Turns the group tree of calculation points into table rows, recalculates the listed points and
 * writes the rows to a sheet. ListTheMicrofs flattens the tree into entries, each a group or a
 * point, and FillAllMicrofsRows expands every entry into text cells with colours. The cell texts
 * are the shared result: the red marking and the spreadsheet export both parse them back into
 * numbers. The options are used in both stages, first to choose points and then to choose their
 * rows.
 */
#include "views/dialogs/AllMicrofsTable.h"

#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"

namespace {

// The order here fixes the column numbers used below: 2 name, 3 type, 4 to 12 the nine bands, 13
// and 14 the overall levels, 15 coordinates, 16 comment.
constexpr const char* kHeaders[kAllMicrofsColumns] = {
    "",       "",       "Наименование", "тип",     "31.5 Гц", "63 Гц",  "125 Гц", "250 Гц", "500 Гц",
    "1000 Гц", "2000 Гц", "4000 Гц",     "8000 Гц", "Lэкв.",   "Lмакс", "Координаты (x:y:z)", "Комментарий"};

// Walks depth first: the group, its own points, then its subgroups, so a heading stands directly
// before its points.
void ListGroup(TMicrofsGroup* group, const TAllMicrofsOptions& options, std::vector<TMicrofsListEntry>& list) {
  // A hidden group with a positive id takes its whole subtree out of the list. A group with id 0
  // is listed whatever its Visible says.
  if (group->GroupID > 0 && !group->Visible) return;
  list.push_back({group, nullptr});
  for (TWorldBasis* item : group->Items) {
    auto* point = dynamic_cast<TMicrofObj*>(item);
    if (point == nullptr || !point->Visible) continue;
    // A point in a room or behind a barrier answers to the room option, any other to the territory
    // option.
    const bool inside = point->ParentRoom != nullptr || point->useBarier;
    if (inside ? options.Room : options.Territory) list.push_back({nullptr, point});
  }
  for (const auto& child : group->ChildGroups)
    if (auto* sub = dynamic_cast<TMicrofsGroup*>(child.get())) ListGroup(sub, options, list);
}

TAllMicrofsRow Row(TColor background, bool bold, TColor text = 0) {
  TAllMicrofsRow row;
  row.Info.BackgroundColor = background;
  row.Info.boldVal = bold;
  row.Info.ValsColor = text;
  return row;
}

TAllMicrofsRow SeparatorRow() {
  TAllMicrofsRow row = Row(kSeparatorColour, false);
  row.Separator = true;
  return row;
}

// The nine bands, La and MaxLa, each as the text makes it.
void PutValues(TAllMicrofsRow& row, const TSoundVals& values, TValueText text = &DataText) {
  // Band i goes to column 4 + i, so 31.5 Hz (i = 0) lands in column 4 and 8000 Hz (i = 8) in
  // column 12.
  for (int i = 0; i < 9; ++i)
    row.Cells[static_cast<std::size_t>(4 + i)] = text("0.0", values.Okt[static_cast<std::size_t>(i)]);
  row.Cells[13] = text("0.0", values.La);
  row.Cells[14] = text("0.0", values.MaxLa);
}


// The level, limit and exceedance rows of one set and period.
void AddSetRows(std::vector<TAllMicrofsRow>& rows, TMicrofObj& point, const TSoundVals& level, const TSoundVals& limit,
                const char* levelLabel, const char* normLabel, const char* exceedLabel, TColor background,
                const TAllMicrofsOptions& options, bool coordinates, bool comment) {
  TAllMicrofsRow levelRow = Row(background, true);
  levelRow.Point = &point;
  levelRow.Cells[2] = point.Name;
  levelRow.Cells[3] = levelLabel;
  // Until the point is calculated, every level cell shows the placeholder text instead of a stored
  // number. Limits below are data and are shown either way.
  PutValues(levelRow, level, point.Calculated ? &LevelText : &NotCalculatedText);
  if (coordinates)
    levelRow.Cells[15] = FormatFloat("0.00", point.Coord.x) + " : " + FormatFloat("0.00", point.Coord.y) + " : " +
                         FormatFloat("0.00", point.Coord.z);
  if (comment) levelRow.Cells[16] = point.Comment;
  rows.push_back(levelRow);
  if (options.Norm) {
    TAllMicrofsRow normRow = Row(background, false, kNormColour);
    normRow.Point = &point;
    normRow.Cells[3] = normLabel;
    PutValues(normRow, limit);
    rows.push_back(normRow);
  }
  if (options.Exceedance) {
    TAllMicrofsRow exceedRow = Row(background, false);
    exceedRow.Point = &point;
    // Allows red for this row; DrawnRed still decides cell by cell.
    exceedRow.Info.RedVals = true;
    exceedRow.Cells[3] = exceedLabel;
    PutValues(exceedRow, Exceedance(level, limit), point.Calculated ? &ValueText : &NotCalculatedText);
    rows.push_back(exceedRow);
  }
}

// Gives one point all its rows and a closing separator. With every option on, a calculated point
// behind a barrier, in no room and with HasTroubles set, gets 3 outdoor and 3 room rows for day,
// the same 6 for night, 2 insulation rows and the separator: 15.
void AddPointRows(std::vector<TAllMicrofsRow>& rows, TMicrofObj& point, const TAllMicrofsOptions& options) {
  const bool inRoom = point.ParentRoom != nullptr;
  const bool hasRoom = inRoom || point.useBarier;
  // The room wins when the point is both in a room and behind a barrier.
  const TDayNightVals& roomLevel = inRoom ? point.Lp : point.LpFlat;
  const TNMicrofTips& roomLimit = inRoom ? point.PDUTerr : point.PDUFlat;
  // For a point in a room Lp is the room level, so showing it as an outdoor set too would repeat
  // it under the wrong label.
  const bool outdoor = options.Territory && !inRoom;
  const bool room = options.Room && hasRoom;
  if (options.Day) {
    if (outdoor)
      AddSetRows(rows, point, point.Lp.Day, point.PDUTerr.Day, "УЗД днём", "ПДУ", "превышение", kInfoColour, options,
                 true, true);
    if (room)
      AddSetRows(rows, point, roomLevel.Day, roomLimit.Day, "УЗД пом. днём", "ПДУ пом.", "превышение пом.", kInfoColour,
                 options, false, true);
  }
  if (options.Night) {
    if (outdoor)
      AddSetRows(rows, point, point.Lp.Night, point.PDUTerr.Night, "УЗД ночью", "ПДУ", "превышение", kNightColour,
                 options, false, false);
    if (room)
      AddSetRows(rows, point, roomLevel.Night, roomLimit.Night, "УЗД пом. ночью", "ПДУ пом.", "превышение пом.",
                 kNightColour, options, false, true);
  }
  if (options.Room && options.Isolation && point.useBarier) {
    TAllMicrofsRow barrier = Row(kWhiteColour, false);
    barrier.Point = &point;
    barrier.Cells[3] = "Звукоизоляция преградой";
    PutValues(barrier, point.Barier);
    rows.push_back(barrier);
    // The needed insulation comes from a calculation, so it is shown only for a calculated point
    // that has troubles.
    if (point.Calculated && point.HasTroubles) {
      TAllMicrofsRow needed = Row(kWhiteColour, false);
      needed.Point = &point;
      needed.Info.RedVals = true;
      needed.Cells[3] = "Требуемая звукоизоляция";
      PutValues(needed, point.NeedableFlatIsolation);
      rows.push_back(needed);
    }
  }
  rows.push_back(SeparatorRow());
}

}  // namespace

void KeepDayOrNight(TAllMicrofsOptions& options) {
  if (!options.Day && !options.Night) options.Day = true;
}

std::vector<TMicrofsListEntry> ListTheMicrofs(TMicrofsGroup* start, const TAllMicrofsOptions& options) {
  std::vector<TMicrofsListEntry> list;
  if (start != nullptr) ListGroup(start, options, list);
  return list;
}

std::vector<TAllMicrofsRow> FillAllMicrofsRows(const std::vector<TMicrofsListEntry>& list,
                                               const TAllMicrofsOptions& options) {
  std::vector<TAllMicrofsRow> rows;
  TAllMicrofsRow header = Row(kButtonFaceColour, false);
  for (int c = 0; c < kAllMicrofsColumns; ++c) header.Cells[static_cast<std::size_t>(c)] = kHeaders[c];
  rows.push_back(header);
  int groups = 0;
  // The comparison adds 1 for each group entry and 0 for each point.
  for (const TMicrofsListEntry& entry : list) groups += entry.Group != nullptr;
  // When the only group is the one with id 0, its heading would separate nothing and is left out.
  // A single group with another id keeps its heading.
  const bool rootAlone = groups == 1 && !list.empty() && list.front().Group != nullptr && list.front().Group->GroupID == 0;
  for (const TMicrofsListEntry& entry : list) {
    if (entry.Group != nullptr) {
      if (rootAlone) continue;
      TAllMicrofsRow group = Row(kButtonFaceColour, true);
      group.Cells[2] = entry.Group->GroupID == 0 ? std::string("РТ вне групп") : entry.Group->GroupName;
      rows.push_back(group);
      rows.push_back(SeparatorRow());
    } else if (entry.Point != nullptr) {
      AddPointRows(rows, *entry.Point, options);
    }
  }
  return rows;
}

std::string DataText(std::string_view pattern, double value) { return FormatFloat(pattern, value); }

// Ignores both arguments; they are there so the function fits TValueText beside the formatting
// ones.
std::string NotCalculatedText(std::string_view, double) { return kNoLevelText; }

// Judges the displayed text, not the raw value: in an exceedance row "1.2" is red, while "0.0" and
// any text that is not a number are not. A value that rounds to "0.0" therefore stays plain.
bool DrawnRed(const TAllMicrofsRow& row, const std::string& text) {
  if (!row.Info.RedVals) return false;
  double value = 0;
  return TryStrToFloat(text, value) && value > 0;
}

// Returns true when the whole list was worked through and false when it was stopped. The stop is
// read after a point, so at least one point is calculated, and a stop during the last one still
// counts as stopped.
bool RecalcTheMicrofs(const std::vector<TMicrofsListEntry>& list, const std::function<void(int)>& progress,
                      const std::function<bool()>& stopRequested) {
  // The points whose calculation failed are told once, when the run ends or is stopped: a
  // preparation that fails for every point would otherwise stop the run with a box per point.
  TFailedPoints failedPoints;
  platform::PersonFeedback person("Расчёт точек таблицы");
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].Point == nullptr) continue;
    failedPoints.Take(*list[i].Point, CalculatePointAloneKeepingItsError(*list[i].Point, person));
    // The position is the place in the list with group entries counted, which matches a progress
    // range taken from the list size.
    if (progress) progress(static_cast<int>(i) + 1);
    // The windows answer here, the table's own stop button among them.
    const bool stopAsked = person.StopAsked();
    if (stopAsked || (stopRequested && stopRequested())) {
      // Failures gathered so far are told before the stop message, so stopping does not lose them.
      failedPoints.Tell(person);
      platform::ShowMessage("Расчёт остановлен пользователем!");
      return false;
    }
  }
  failedPoints.Tell(person);
  return true;
}

void WriteRowsToSheet(const std::vector<TAllMicrofsRow>& rows, platform::Workbook& book) {
  platform::Worksheet& sheet = book.AddSheet();
  sheet.SetName("Расчётные точки");
  int sheetRow = 0;
  for (const TAllMicrofsRow& row : rows) {
    // Separators use no sheet row, because the counter moves on after this check. Sheet rows start
    // at 1.
    if (row.Separator) continue;
    ++sheetRow;
    for (int c = 2; c < kAllMicrofsColumns; ++c) {
      const std::string& text = row.Cells[static_cast<std::size_t>(c)];
      if (text.empty()) continue;
      // The two blank leading columns are dropped: table column 2 becomes sheet column 1 and
      // column 16 becomes 15.
      const int col = c - 1;
      double value = 0;
      // Only the band and overall level columns may become numbers, so a point named "12" stays
      // text. Header captions such as "63 Гц" and placeholders do not parse and are written as
      // text.
      if (c >= 4 && c <= 14 && TryStrToFloat(text, value))
        sheet.SetNumber(sheetRow, col, value);
      else
        sheet.SetText(sheetRow, col, text);
      // Red is tested first and wins over the limit colour.
      if (DrawnRed(row, text)) sheet.Cell(sheetRow, col).SetFontColorIndex(3);
      else if (row.Info.ValsColor == kNormColour) sheet.Cell(sheetRow, col).SetFontColorIndex(10);
    }
    // The bold range runs over sheet columns 1 to 15, that is the 17 table columns less the two
    // dropped.
    if (row.Info.boldVal) sheet.Range(sheetRow, 1, sheetRow, kAllMicrofsColumns - 2).SetBold(true);
  }
  // Done last, when all texts that determine the widths are in place.
  sheet.AllColumns().AutoFitColumns();
}
