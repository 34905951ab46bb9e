/*
 * Turns a room's daylight results into grid rows and keeps the ticks on those rows in step with
 * the world's ray selection. Fill first withdraws the old ticks, then FillTitle empties the grid
 * and writes the header and room rows, and FillRay appends one block per window. Cell texts and
 * row styles are parallel vectors that grow together in AppendRow. Sector rows carry their window
 * record and sector indices, which ToggleTick and ClearSelectedRays pass on to the selection.
 */
#include "daylight/KEOViewRows.h"

#include <algorithm>

#include "core/WorldBasis.h"
#include "daylight/DaylightResults.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

constexpr TColor kBlack = KEORgb(0, 0, 0);
constexpr TColor kGreen = KEORgb(0, 128, 0);
constexpr TColor kBlue = KEORgb(0, 0, 255);
constexpr TColor kFacadeFill = KEORgb(255, 244, 234);
constexpr TColor kSkyFill = KEORgb(232, 252, 255);

// Daylight factors are held in percent; the sign is appended to the number.
std::string Percent(double value) {
  return FormatFloat("0.##", value) + "%";
}

std::string Count(double value) {
  return FormatFloat("0.###", value);
}

TKEOGridInfo Style(bool boldName, TColor names, TColor values, TColor fill) {
  TKEOGridInfo info;
  info.boldName = boldName;
  info.NamesColor = names;
  info.ValsColor = values;
  info.BackgroundColor = fill;
  return info;
}

TKEOGridInfo SectorStyle(const TGapRays& rays, int bodyIdx, int secIdx, TColor fill) {
  TKEOGridInfo info = Style(false, kBlue, kBlack, fill);
  info.isray = true;
  info.gr = rays;
  info.BodyIDX = bodyIdx;
  info.SecIDX = secIdx;
  return info;
}

}  // namespace

// The result can be null even for a room with a floor, so callers test it before touching the
// selection.
TWorld* WorldOfRoom(const TRoom* room) {
  if (room == nullptr || room->ParentFloor == nullptr) return nullptr;
  return room->ParentFloor->ParentWorld();
}

void TKEOSectorsGrid::AppendRow(const TRow& cells, const TKEOGridInfo& info) {
  Cells.push_back(cells);
  SectorsGridInfo.push_back(info);
}

void TKEOSectorsGrid::Fill(const TRoom& room) {
  // Must precede FillTitle: the Checked flags of the old rows are what tells which sectors to take
  // out, and FillTitle discards them.
  ClearSelectedRays();
  FillTitle(room);
  for (std::size_t k = 0; k < HorizCuts(room).size(); ++k) FillRay(HorizCuts(room)[k], " №" + std::to_string(k + 1));
}

void TKEOSectorsGrid::FillTitle(const TRoom& room) {
  GridButtons.clear();
  Cells.clear();
  SectorsGridInfo.clear();
  AppendRow({"Объект", "Индекс", "N1", "N2", "e", ""}, Style(false, kBlack, kBlack, kclBtnFace));
  if (room.KEOCalculated) {
    AppendRow({"КЕО помещения = " + Percent(room.GlobalKEO), "", "", "", "", ""},
              Style(true, kGreen, kGreen, kclInfoBk));
    return;
  }
  TKEOGridInfo info = Style(true, kBlack, kBlack, kclInfoBk);
  info.Hint = room.KEORefusal;
  AppendRow({"КЕО помещения " + std::string(kKEONotCalculated), "", "", "", "", ""}, info);
}

void TKEOSectorsGrid::FillRay(const TGapRays& GapRays, const std::string& GapName) {
  // isray stays false, so a window row cannot be ticked, yet its record lets ForgetFreed recognise
  // a window that has no sector rows.
  TKEOGridInfo windowInfo = Style(true, kBlack, GapRays.Refused() ? kBlack : kGreen, kclInfoBk);
  windowInfo.gr = GapRays;
  windowInfo.Hint = GapRays.Refusal;
  // Read before the append, so it is the index the window row is about to get: 2 for the first
  // window after the two title rows, and 6 for the next if the first has three sector rows.
  const int windowRow = RowCount();
  const std::string factor =
      GapRays.Refused() ? ", KEO " + std::string(kKEONotCalculated) : ", KEO = " + Percent(GapRays.KeoVal);
  AppendRow({"Светопроём " + GapName + factor, "", "", "", "", ""}, windowInfo);
  GridButtons.push_back({3, windowRow, GapRays.Gap, true, "План"});
  GridButtons.push_back({2, windowRow, GapRays.Gap, false, "Разрез"});
  for (std::size_t i = 0; i < GapRays.SecBodies.size(); ++i) {
    const TSector& facade = GapRays.SecBodies[i];
    // Skipped facades and sky parts still count in i and j, so the stored indices address the
    // record's own vectors, not the visible rows: with facade 0 dead, part 1 of facade 1 is stored
    // as (1, 1).
    if (facade.isDead) continue;
    for (std::size_t j = 0; j < facade.SubSectors.size(); ++j) {
      const TSubSector& part = facade.SubSectors[j];
      if (part.isSpace) continue;
      AppendRow({part.SubSecName, part.SubSecIDXName, Count(part.N1val), Count(part.N2val), Count(part.Egeom), ""},
                SectorStyle(GapRays, static_cast<int>(i), static_cast<int>(j), kFacadeFill));
    }
  }
  for (std::size_t i = 0; i < GapRays.SecSpace.size(); ++i) {
    const TSector& sky = GapRays.SecSpace[i];
    AppendRow({sky.SecName, sky.SecIDXName, Count(sky.N1val), Count(sky.N2val), Count(sky.Egeom), ""},
              SectorStyle(GapRays, -1, static_cast<int>(i), kSkyFill));
  }
}

// gBTN is left untouched when no button matches.
bool TKEOSectorsGrid::BtnInCell(int Col, int Row, TGridButton& gBTN) const {
  for (const TGridButton& button : GridButtons) {
    if (button.Col != Col || button.Row != Row) continue;
    gBTN = button;
    return true;
  }
  return false;
}

void TKEOSectorsGrid::ClearSelectedRays() {
  for (TKEOGridInfo& info : SectorsGridInfo) {
    if (!info.Checked || !info.isray) continue;
    // Without a reachable world there is no selection to update, but the row is still unticked.
    if (TWorld* world = WorldOfRoom(info.gr.Room)) RaysSelection(*world).Delete(info.gr, info.BodyIDX, info.SecIDX);
    info.Checked = false;
  }
}

bool TKEOSectorsGrid::ToggleTick(int Col, int Row) {
  if (Col != kTickCol || Row < 0 || Row >= RowCount()) return false;
  TKEOGridInfo& info = SectorsGridInfo[Row];
  if (!info.isray) return false;
  TWorld* world = WorldOfRoom(info.gr.Room);
  // Leaves before the flip, so a tick never shows without its sector having been passed to a
  // selection.
  if (world == nullptr) return false;
  info.Checked = !info.Checked;
  if (info.Checked) RaysSelection(*world).Add(info.gr, info.BodyIDX, info.SecIDX);
  else RaysSelection(*world).Delete(info.gr, info.BodyIDX, info.SecIDX);
  return true;
}

bool TKEOSectorsGrid::ForgetFreed(const TFreedObjects& freed) {
  const bool stale = std::any_of(SectorsGridInfo.begin(), SectorsGridInfo.end(),
                                 [&freed](const TKEOGridInfo& info) { return RefersToFreed(info.gr, freed); });
  if (!stale) return false;
  // Stale rows are unticked first so that ClearSelectedRays skips them and does not follow their
  // room pointer; it then withdraws just the remaining ticks, while the rows still exist.
  for (TKEOGridInfo& info : SectorsGridInfo)
    if (RefersToFreed(info.gr, freed)) info.Checked = false;
  ClearSelectedRays();
  Cells.clear();
  SectorsGridInfo.clear();
  GridButtons.clear();
  return true;
}
