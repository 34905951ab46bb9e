#pragma once
// What the calculation point dialog shows and does, without the window: the header grid of the
// point's levels with its exceedance marks, the day and night report grids that break the result
// down by source, the lists of the copy page and the copy itself.

#include <array>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TMicrofObj;
class TMicrofsGroup;
class TSoundCommander;
class TSoundObj;

// ---- Header grid: 12 columns, row 0 the captions, rows "УЗ день", "УЗ ночь" and the insulation ----
struct THeaderCell {
  std::string Text;
  // A level above its permissible value.
  bool Exceeds = false;
};
using THeaderRow = std::array<THeaderCell, 12>;
std::vector<THeaderRow> HeaderGridRows(const TMicrofObj& mic);

// ---- Report grids: 15 columns ----
inline constexpr int kReportColumns = 15;
struct TReportRow {
  std::array<std::string, kReportColumns> Cells{};
  TGridInfo Info;
  // The source of a contribution's level row ("УЗД "); none on the other rows.
  TSoundObj* Source = nullptr;
  bool Separator = false;
};
// The header row, then (with useBarier) the room block, the territory block and one block per
// contribution; the day grid takes every value from the day half, the night grid from the night
// half. Without contributions: the header row only, all empty.
std::vector<TReportRow> ReportGridRows(const TMicrofObj& mic, bool night);
// A value drawn red: the row marks red values and the text reads as a number above 0.
bool ReportCellRed(const TReportRow& row, int column);

// ---- Copy page ----
// Every point of the commander in order, the point itself included.
std::vector<TMicrofObj*> CopyPointList(const TSoundCommander& commander);
struct TGroupLine {
  std::string Text;
  TMicrofsGroup* Group = nullptr;
};
// The groups depth first from the root, each line indented two blanks per level, an unnamed group
// shown as "Расчётные точки".
std::vector<TGroupLine> CopyGroupList(const TSoundCommander& commander);
// Option 0 copies the first checked point into mic (raises when none is checked), option 1 mic into
// every checked point, option 2 mic's properties to the points of every checked group and its
// subgroups. Coordinates are never copied.
void CopyPointProps(TMicrofObj& mic, int option, const std::vector<TMicrofObj*>& points,
                    const std::vector<TMicrofsGroup*>& groups);
