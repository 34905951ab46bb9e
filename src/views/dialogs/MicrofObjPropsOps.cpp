/*
 * Turns a calculation point into rows of text and colour without touching a widget, and carries
 * out the copy of point properties. Both grids flatten a set of levels to eleven numbers and pass
 * each through a text function the caller picks, so one routine serves calculated, uncalculated
 * and plain data. With useBarier the header grid swaps the territory levels for the room ones,
 * while the report grid puts a room block in front of the territory block. The copy lists hold
 * bare pointers into the commander, so they are good only while its points and groups live.
 */
#include "views/dialogs/MicrofObjPropsOps.h"

#include <stdexcept>

#include "noise/model/AcousticProps.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/RequiredReductions.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "views/dialogs/AllMicrofsTable.h"

namespace {

// Caption i names Okt[i] in the header grid and in both report grids, so the order has to follow
// that of the bands.
constexpr const char* kBandCaptions[9] = {"31.5 Гц", "63 Гц",   "125 Гц",  "250 Гц", "500 Гц",
                                          "1000 Гц", "2000 Гц", "4000 Гц", "8000 Гц"};
// A TColor keeps blue in its highest byte, which makes 0xFF0000 blue and not red.
constexpr TColor kBlueColour = 0xFF0000;
constexpr TColor kBlackColour = 0x000000;

// The eleven values of a set in column order: nine bands, La, MaxLa.
std::array<double, 11> Values(const TSoundVals& v) {
  std::array<double, 11> values{};
  for (std::size_t i = 0; i < 9; ++i) values[i] = v.Okt[i];
  values[9] = v.La;
  values[10] = v.MaxLa;
  return values;
}

// The function itself is returned, not a text: HeaderValues compares it with &NotCalculatedText to
// keep exceedance marks off a point without a valid calculation.
TValueText LevelsOf(const TMicrofObj& mic) { return mic.Calculated ? &LevelText : &NotCalculatedText; }

// A level row marks the values above their permissible ones; a data row has no limits.
THeaderRow HeaderValues(const char* caption, const TSoundVals& level, const TSoundVals* limit, TValueText text) {
  THeaderRow row;
  row[0].Text = caption;
  const auto values = Values(level);
  // With no limit the array stays all zeros, so no cell of a data row can be marked.
  const auto exceedances = limit != nullptr ? Values(Exceedance(level, *limit)) : std::array<double, 11>{};
  for (std::size_t c = 0; c < 11; ++c) {
    // Column 0 holds the caption, so value c lands in column c + 1: 31.5 Гц in 1, La in 10, MaxLa
    // in 11.
    row[c + 1].Text = text("0.#", values[c]);
    row[c + 1].Exceeds = limit != nullptr && text != &NotCalculatedText && exceedances[c] > 0;
  }
  return row;
}

TReportRow ReportRow(TColor background, TColor values, bool bold = false) {
  TReportRow row;
  row.Info.BackgroundColor = background;
  row.Info.ValsColor = values;
  row.Info.boldVal = bold;
  return row;
}

// The bands fill columns 4 to 12, La 13 and MaxLa 14. Without withLevels the last two stay blank,
// as the required reduction rows need.
void PutValues(TReportRow& row, const TSoundVals& v, bool withLevels = true, TValueText text = &DataText) {
  const auto values = Values(v);
  for (std::size_t c = 0; c < 9; ++c) row.Cells[4 + c] = text("0.0", values[c]);
  if (withLevels) {
    row.Cells[13] = text("0.0", values[9]);
    row.Cells[14] = text("0.0", values[10]);
  }
}

TReportRow Separator() {
  TReportRow row = ReportRow(kSeparatorColour, kBlackColour);
  row.Separator = true;
  return row;
}

// Adds four rows: the sum, its limit, the exceedance and a separator. Only the exceedance row sets
// RedVals, so ReportCellRed never paints the sum or the limit.
void AddSummary(std::vector<TReportRow>& rows, const char* kind, const TSoundVals& level, const TSoundVals& limit) {
  TReportRow sum = ReportRow(kInfoColour, kBlackColour, true);
  sum.Cells[2] = "Суммарный в РТ";
  sum.Cells[3] = kind;
  PutValues(sum, level, true, &LevelText);
  rows.push_back(sum);
  TReportRow norm = ReportRow(kInfoColour, kNormColour);
  norm.Cells[3] = "ПДУ";
  PutValues(norm, limit);
  rows.push_back(norm);
  TReportRow exceed = ReportRow(kInfoColour, kBlackColour);
  exceed.Info.RedVals = true;
  exceed.Cells[3] = "превышение";
  PutValues(exceed, Exceedance(level, limit), true, &ValueText);
  rows.push_back(exceed);
  rows.push_back(Separator());
}

const TSoundVals& Half(const TDayNightVals& v, bool night) { return night ? v.Night : v.Day; }

// A source's required reductions of the period, "—" in the bands where it brings no level.
TSoundVals Reductions(const TDayNightVals& reductions, const TDayNightVals& levels, bool night) {
  // A copy is changed here, so the reductions stored in the point's results keep their values.
  TSoundVals shown = Half(reductions, night);
  shown.Okt = ReductionsWhereHeard(shown.Okt, Half(levels, night).Okt);
  return shown;
}

// A group's line goes in before its children, and the indent grows by two blanks per call: a group
// two levels below the root gets four. A child that is not a group is passed over.
void ListGroups(TMicrofsGroup* group, const std::string& indent, std::vector<TGroupLine>& lines) {
  lines.push_back({indent + (group->GroupName.empty() ? std::string("Расчётные точки") : group->GroupName), group});
  for (const auto& child : group->ChildGroups)
    if (auto* sub = dynamic_cast<TMicrofsGroup*>(child.get())) ListGroups(sub, indent + "  ", lines);
}

}  // namespace

std::vector<THeaderRow> HeaderGridRows(const TMicrofObj& mic) {
  std::vector<THeaderRow> rows;
  THeaderRow captions;
  for (std::size_t c = 0; c < 9; ++c) captions[c + 1].Text = kBandCaptions[c];
  captions[10].Text = "Lэкв.";
  captions[11].Text = "Lмакс";
  rows.push_back(captions);
  const TValueText levels = LevelsOf(mic);
  if (mic.useBarier) {
    rows.push_back(HeaderValues("УЗ день", mic.LpFlat.Day, &mic.PDUFlat.Day, levels));
    rows.push_back(HeaderValues("УЗ ночь", mic.LpFlat.Night, &mic.PDUFlat.Night, levels));
    // The barrier's own insulation is shown even for an uncalculated point; the required
    // insulation below it depends on Calculated.
    rows.push_back(HeaderValues("Звукоизоляция преградой", mic.Barier, nullptr, &DataText));
    rows.push_back(HeaderValues("Требуемая звукоизоляция", mic.NeedableFlatIsolation, nullptr,
                                mic.Calculated ? &DataText : &NotCalculatedText));
  } else {
    rows.push_back(HeaderValues("УЗ день", mic.Lp.Day, &mic.PDUTerr.Day, levels));
    rows.push_back(HeaderValues("УЗ ночь", mic.Lp.Night, &mic.PDUTerr.Night, levels));
  }
  return rows;
}

std::vector<TReportRow> ReportGridRows(const TMicrofObj& mic, bool night) {
  std::vector<TReportRow> rows;
  TReportRow header = ReportRow(kButtonFaceColour, kBlackColour);
  // The contributions of an earlier calculation no longer stand for a point changed since.
  if (mic.CalcResults.empty() || !mic.Calculated) {
    header.Info.BackgroundColor = kInfoColour;
    rows.push_back(header);
    return rows;
  }
  header.Cells[2] = "Наименование";
  header.Cells[3] = "тип";
  for (std::size_t c = 0; c < 9; ++c) header.Cells[4 + c] = kBandCaptions[c];
  header.Cells[13] = "Lэкв.";
  header.Cells[14] = "Lмакс";
  rows.push_back(header);
  if (mic.useBarier)
    AddSummary(rows, "помещение", Half(mic.LpFlat, night), night ? mic.PDUFlat.Night : mic.PDUFlat.Day);
  AddSummary(rows, "территория", Half(mic.Lp, night), night ? mic.PDUTerr.Night : mic.PDUTerr.Day);
  // Each contribution gives four rows with its separator, or five with useBarier. Two
  // contributions with useBarier make 1 header + 8 summary + 10 contribution rows = 19.
  for (const TSoundCalcResults& result : mic.CalcResults) {
    TReportRow level = ReportRow(kWhiteColour, kBlueColour);
    // A result may carry no source; its rows are still listed, with an empty name.
    level.Cells[2] = result.Snd != nullptr ? result.Snd->Name : std::string();
    level.Cells[3] = "УЗД ";
    level.Source = result.Snd;
    PutValues(level, Half(result.Lp, night), true, &LevelText);
    rows.push_back(level);
    TReportRow power = ReportRow(kWhiteColour, kBlackColour);
    power.Cells[3] = "УЗМ источника";
    PutValues(power, Half(result.Lw, night), true, &LevelText);
    rows.push_back(power);
    TReportRow territory = ReportRow(kWhiteColour, kNormColour);
    territory.Info.RedVals = true;
    territory.Cells[3] = "треб.снижение(терр.)";
    PutValues(territory, Reductions(result.ReduceTerr, result.Lp, night), false, &ValueText);
    rows.push_back(territory);
    if (mic.useBarier) {
      TReportRow room = ReportRow(kWhiteColour, kNormColour);
      room.Info.RedVals = true;
      room.Cells[3] = "треб.снижение(пом.)";
      PutValues(room, Reductions(result.ReduceFlat, result.Lp, night), false, &ValueText);
      rows.push_back(room);
    }
    rows.push_back(Separator());
  }
  return rows;
}

bool ReportCellRed(const TReportRow& row, int column) {
  // Columns 0 to 3 hold names and kinds, so a digit in them must not turn red.
  if (!row.Info.RedVals || column < 4) return false;
  double value = 0;
  // The shown text decides, so the rounded number counts and a text that is no number stays
  // uncoloured.
  return TryStrToFloat(row.Cells[static_cast<std::size_t>(column)], value) && value > 0;
}

std::vector<TMicrofObj*> CopyPointList(const TSoundCommander& commander) {
  std::vector<TMicrofObj*> points;
  for (const auto& point : commander.Microfs) points.push_back(point.get());
  return points;
}

std::vector<TGroupLine> CopyGroupList(const TSoundCommander& commander) {
  std::vector<TGroupLine> lines;
  if (TMicrofsGroup* root = commander.RootMicrofsGroup()) ListGroups(root, "", lines);
  return lines;
}

void CopyPointProps(TMicrofObj& mic, int option, const std::vector<TMicrofObj*>& points,
                    const std::vector<TMicrofsGroup*>& groups) {
  switch (option) {
    case 0:
      if (points.empty()) throw std::runtime_error("Не выбрана расчётная точка");
      // Just the first entry is used; any further checked points are ignored.
      mic.Assign(*points.front(), false);
      return;
    case 1:
      // The list includes the edited point itself, so it may be checked; it is skipped instead of
      // being assigned to itself.
      for (TMicrofObj* point : points)
        if (point != &mic) point->Assign(mic, false);
      return;
    case 2:
      for (TMicrofsGroup* group : groups) group->AssignMicProps(mic);
      return;
    default: throw std::runtime_error("Неизвестное действие");
  }
}
