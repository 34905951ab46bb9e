/*
 * Turns a room's walls, openings, slabs and piece absorbers into absorption and area sums per
 * band, and writes the same surfaces out as protocol rows. SumRoomSurfaces has to run first:
 * WriteRoomSurfaceRows takes the net wall areas by wall index and the absorbers' total from its
 * result, but reads materials, openings and slabs from the room again. The room's walls therefore
 * must not change between the two calls. RoomConstantProtocol decides whether there is a report to
 * write to at all.
 */
#include "noise/rooms/RoomSurfaces.h"

#include <algorithm>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// Band absorption coefficients of a record; a record of one equivalent value keeps it in every
// band (TSoundKoef::SetEqVal).
const TOktavArray& Coefficients(const TSoundWallAbsorption& absorption) {
  return absorption.Koef.OktavVals;
}

void AddAbsorption(TOktavArray& A, double area, const TSoundWallAbsorption& absorption) {
  const TOktavArray& alfa = Coefficients(absorption);
  for (int i = 0; i < kOktavCount; ++i) A[i] += area * alfa[i];
}

// A room without this slab is allowed: a null pointer leaves both A and S as they were.
void AddSlab(TRoomSurfaceSums& sums, const TRoomFloorWall* slab) {
  if (slab == nullptr) return;
  const double area = slab->GetSurface();
  AddAbsorption(sums.A, area, slab->Props.SoundProps.Absorption);
  sums.S += area;
}

double SlabArea(const TRoomFloorWall* slab) {
  return slab != nullptr ? slab->GetSurface() : 0;
}

void WriteSlabRow(TExcelReport& report, const std::string& caption, const TRoomFloorWall* slab,
                  std::string_view areaPattern) {
  if (slab == nullptr) return;
  // The caption arrives with its bracket open, as in "Пол (S=", and is closed here after the
  // formatted area.
  WriteAbsorptionRow(report, caption + FormatFloat(areaPattern, SlabArea(slab)) + ")",
                     slab->Props.SoundProps.Absorption);
}

void WriteAbsorberRows(TExcelReport& report, const TRoom& r, const TRoomSurfaceSums& sums) {
  const std::vector<TSoundAbsorber>& absorbers = r.SoundProps.Absorbers;
  if (absorbers.empty()) return;
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, "Эквивалентная площадь, м2 штучных звукопоглотителей в помещении:");
  for (const TSoundAbsorber& absorber : absorbers) {
    // The bands here are the area of one piece. The multiplication by Count shows only in the sum
    // row below, which takes the ready AbsorbersSum.
    report.NextRow()
        .Merge(1, 2)
        .Text(1, absorber.Name)
        .Text(3, "кол-во (n): " + std::to_string(absorber.Count))
        .Text(kOriginColumn, absorber.Source.Alias())
        .Bands(absorber.ASurface, "#0.00");
  }
  report.ValueRow("Суммарная эквивалентная площадь штучных звукопоглотителей, м2", "Сумм(A*n)")
      .Bands(sums.AbsorbersSum, "#0.00");
}

}  // namespace

TRoomSurfaceSums SumRoomSurfaces(const TRoom& r) {
  TRoomSurfaceSums sums;
  for (const TSoundAbsorber& absorber : r.SoundProps.Absorbers) {
    // Count weights each band: 4 pieces of 0.5 m² add 2 m². The result is kept apart from A, so a
    // caller that needs both has to add them itself.
    for (int i = 0; i < kOktavCount; ++i) sums.AbsorbersSum[i] += absorber.ASurface[i] * absorber.Count;
  }
  for (const auto& wall : r.RoomWalls) {
    // For a wall of 20 m² with one opening of 3 m², A receives 3·α of the opening and 17·α of the
    // wall, S receives the whole 20, and 17 is stored as the net area. S takes the gross area
    // because the openings are not added to it separately.
    const double wallArea = wall->GetSurface();
    double net = wallArea;
    for (const auto& gap : wall->Gaps) {
      AddAbsorption(sums.A, gap->GapSurface(), gap->Props.SoundProps.Absorption);
      net -= gap->GapSurface();
    }
    // Openings larger than their wall leave no wall, never a negative absorbing area.
    net = std::max(net, 0.0);
    AddAbsorption(sums.A, net, wall->Props.SoundProps.Absorption);
    sums.S += wallArea;
    // Stored for every wall, even when it is 0, so that the index here stays equal to the index in
    // RoomWalls, which WriteRoomSurfaceRows relies on.
    sums.NetWallAreas.push_back(net);
  }
  AddSlab(sums, r.RoomFloorWall.get());
  AddSlab(sums, r.RoomUpWall.get());
  return sums;
}

TExcelReport* RoomConstantProtocol(const TSoundCommander& commander) {
  // The world is tested before it is used for the report. A null result means "write nothing", so
  // callers must check it before they bind a reference to the report.
  if (!ExcelProtocolWithDetail() || commander.ParentWorld == nullptr) return nullptr;
  return commander.ParentWorld->ExcelReport.get();
}

bool RoomHasNoiseSources(const TRoom& r) {
  // Null entries and hidden sources do not count, and an empty list gives false.
  return std::any_of(r.Sounds.begin(), r.Sounds.end(),
                     [](const TSoundObj* snd) { return snd != nullptr && snd->Visible; });
}

void WriteRoomHeadingRow(TExcelReport& report, const TRoom& r) {
  const std::string heading = RoomHasNoiseSources(r) ? "Характеристики помещения с источниками шума ("
                                                     : "Характеристики помещения (";
  report.NextRow().Merge(1, kProtocolColumnCount).Text(1, heading + r.Name + ")");
}

void WriteAbsorptionRow(TExcelReport& report, const std::string& label, const TSoundWallAbsorption& absorption) {
  report.NextRow()
      .Height(40)
      .Text(1, label)
      .Merge(2, 3)
      .Text(2, "Материал: " + absorption.Name)
      .Text(kOriginColumn, absorption.Source.Alias())
      .Bands(Coefficients(absorption), "#0.00");
}

void WriteRoomSurfaceRows(TExcelReport& report, const TRoom& r, const TRoomSurfaceSums& sums,
                          std::string_view slabAreaPattern) {
  report.NextRow()
      .Merge(1, kProtocolColumnCount)
      .Text(1, "Коэффициенты поглощения и характеристики ограждающих поверхностей помещения:");
  for (std::size_t w = 0; w < r.RoomWalls.size(); ++w) {
    const TRoomWall& wall = *r.RoomWalls[w];
    // Sums with fewer entries than the room has walls give an area of 0 for the rest instead of a
    // read past the end of the vector.
    const double net = w < sums.NetWallAreas.size() ? sums.NetWallAreas[w] : 0;
    // The area printed is the net one, since each opening gets its own row with its own area right
    // after the wall. Numbers start at 1, and those of the openings start again with each wall.
    WriteAbsorptionRow(report, "Стена #" + std::to_string(w + 1) + " (S=" + FormatFloat("0.# м2", net) + ")",
                       wall.Props.SoundProps.Absorption);
    for (std::size_t g = 0; g < wall.Gaps.size(); ++g) {
      const TGap& gap = *wall.Gaps[g];
      WriteAbsorptionRow(report,
                         "Проём #" + std::to_string(g + 1) + " (S=" + FormatFloat("0.# м2", gap.GapSurface()) + ")",
                         gap.Props.SoundProps.Absorption);
    }
  }
  WriteSlabRow(report, "Пол (S=", r.RoomFloorWall.get(), slabAreaPattern);
  WriteSlabRow(report, "Потолок (S=", r.RoomUpWall.get(), slabAreaPattern);
  WriteAbsorberRows(report, r, sums);
}
