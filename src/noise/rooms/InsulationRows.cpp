/*
 * Writes protocol rows that show how a construction weakens sound. WriteIsolationRows finds the
 * construction of a source and hands it to one of three layouts: an opening alone, a whole wall or
 * slab with all its openings, or plain material over the source's area. Templates let walls and
 * slabs, and their openings, share these layouts. Each layout ends with the area correction, and
 * the report's current row carries the position from one writer to the next, so the order of calls
 * is the order on the sheet. The ToExcel functions only look up the world's report and do nothing
 * without one.
 */
#include "noise/rooms/InsulationRows.h"

#include <cmath>
#include <exception>
#include <string>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

constexpr double kTallRow = 40;

std::string AreaText(double S) {
  return "S=" + FormatFloat("0.## м2", S);
}

// "Поправка на площадь ...": 10Lg(S) in every band. Without an area there is no logarithm: the
// row keeps its texts and the block ends (false).
bool WriteAreaRow(TExcelReport& report, const std::string& caption, double S) {
  TProtocolRow row = report.NextRow();
  row.Text(1, caption).Merge(1, 2).Text(3, AreaText(S)).Text(kOriginColumn, "10Lg(S)");
  // Written as a negation so that a NaN area stops here too, as every comparison with NaN is
  // false.
  if (!(S > 0)) return false;
  TOktavArray correction{};
  // The same value goes into all bands: S = 20 gives 13.0 dB, S = 1 gives 0, and an area below 1
  // gives a negative correction, about -3.0 for 0.5.
  correction.fill(10 * std::log10(S));
  row.Bands(correction, "#0.0");
  return true;
}

// A tall row of a material's insulation: caption, area and material, its data source, its bands.
void WriteMaterialRow(TExcelReport& report, const std::string& caption, const std::string& area,
                      const TSoundWallIsolation& isolation) {
  report.NextRow()
      .Height(kTallRow)
      .Text(1, caption)
      .Merge(2, 3)
      .Text(2, area + ". Материал: " + isolation.Name)
      .Text(kOriginColumn, isolation.Source.Alias())
      .Bands(isolation.Koef.OktavVals, "#0.0");
}

// The vent part of an opening: its valve's insulation, or an open vent of no insulation.
void WriteVentRow(TExcelReport& report, const TGapProps& props, const std::string& number) {
  // With a valve the row shows the valve's own bands; without one it shows zeros in every band, as
  // an open vent holds nothing back.
  const bool valve = props.KlapanExists;
  const std::string caption = valve ? "Изоляция вентиляционного клапана" + number + " Rк, дБ"
                                    : "Изоляция форточки" + number + " Rф, дБ";
  report.NextRow()
      .Text(1, caption)
      .Merge(2, 3)
      .Text(2, AreaText(props.FortochkaS))
      .Text(kOriginColumn, "исходные данные")
      .Bands(valve ? props.KlapanIsolation : TOktavArray{}, "#0.0");
}

// The opening alone: its material, its vent and their total by formula (15), its area.
template <typename Opening>
void WriteOpeningAloneRows(TExcelReport& report, const Opening& gap) {
  const TGapProps& props = gap.Props;
  // S covers the vent as well, so the material row gets S less the vent: an opening of 3 with a
  // vent of 0.5 shows 2.5. The area correction at the end uses the full 3.
  const double S = gap.GapSurface();
  WriteMaterialRow(report, "Изоляция ограждающей конструкции Rо, дБ", AreaText(S - props.FortochkaS),
                   props.SoundProps.Isolation);
  // Without a vent the material row is already the insulation of the whole opening, so no total
  // row follows.
  if (props.FortochkaS > 0) {
    WriteVentRow(report, props, "");
    report.NextRow()
        .Text(1, "Общая изоляция ограждающей конструкции R, дБ")
        .Merge(2, 3)
        .Text(2, AreaText(S))
        .Text(kOriginColumn, "(15)[1]")
        .Bands(gap.GetGapIsolation(), "#0.0");
  }
  WriteAreaRow(report, "Поправка на площадь ограждающей конструкции", S);
}

// The whole wall or slab: each opening with its vent, the construction's own material, their
// composite insulation by formula (14) and the construction's area, whichever opening was shown.
template <typename Construction>
void WriteWholeConstructionRows(TExcelReport& report, const Construction& construction) {
  const double whole = construction.GetSurface();
  // Begins as the whole surface and loses each opening in the loop. A wall of 20 with openings of
  // 3 and 2 leaves 15 for its own material. Vents need no subtraction of their own, because they
  // lie inside their opening's surface.
  double net = whole;
  int number = 0;
  for (const auto& gap : construction.Gaps) {
    const TGapProps& props = gap->Props;
    // Incremented before use, so openings are numbered from 1 in the order of Gaps, and a vent row
    // repeats the number of its opening.
    const std::string hash = " проёма #" + std::to_string(++number);
    net -= gap->GapSurface();
    WriteMaterialRow(report, "Изоляция" + hash + " Rо, дБ", AreaText(gap->GapSurface() - props.FortochkaS),
                     props.SoundProps.Isolation);
    if (props.FortochkaS > 0) WriteVentRow(report, props, hash);
  }
  // Has to follow the loop: only then is net free of all openings.
  WriteMaterialRow(report, "Изоляция стены Rw, дБ", AreaText(net), construction.Props.SoundProps.Isolation);
  report.NextRow()
      .Height(kTallRow)
      .Text(1, "Общая изоляция ограждающей конструкции R, дБ")
      .Merge(2, 3)
      .Text(2, "Площадь ограждающей конструкции = " + FormatFloat("0.## м2", whole))
      .Text(kOriginColumn, "(14)[1]")
      .Bands(construction.GetWallIsolation(), "#0.0");
  // Takes the whole surface, not net, to match the composite insulation above, which covers
  // openings and material together.
  WriteAreaRow(report, "Поправка на площадь ограждающей конструкции", whole);
}

template <typename Opening, typename Construction>
void WriteOpeningRows(TExcelReport& report, const Opening& gap, const Construction* construction) {
  // An opening without a link to its construction is shown alone. In the whole layout gap itself
  // is not used, so any opening of one wall gives the same rows.
  if (construction != nullptr && construction->Props.SoundProps.UseFullIsolation) {
    WriteWholeConstructionRows(report, *construction);
  } else {
    WriteOpeningAloneRows(report, gap);
  }
}

// A wall or slab source without an opening: the construction's material over the source's area
// and the area correction.
template <typename Construction>
void WriteConstructionRows(TExcelReport& report, const Construction& construction, double S) {
  // S is the area of the source, which need not equal the surface of the wall or slab.
  WriteMaterialRow(report, "Изоляция ограждающей конструкции R, дБ", AreaText(S),
                   construction.Props.SoundProps.Isolation);
  WriteAreaRow(report, "Поправка на площадь ограждающей конструкции", S);
}

// Null when the commander has no world or the world holds no report; the callers then skip their
// rows.
TExcelReport* WorldReport(const TSoundCommander& commander) {
  return commander.ParentWorld != nullptr ? commander.ParentWorld->ExcelReport.get() : nullptr;
}

}  // namespace

void WriteGapIsolationRows(TExcelReport& report, const TGap& Gap) {
  WriteOpeningRows(report, Gap, Gap.RoomWall);
}

void WriteFloorGapIsolationRows(TExcelReport& report, const TFloorGap& FloorGap) {
  WriteOpeningRows(report, FloorGap, FloorGap.fRoomFloorWall);
}

void WriteIsolationRows(TExcelReport& report, const TSoundObj& snd) {
  // The order of the tests decides which link counts when several are set: channel, window or
  // door, slab, wall. A slab opening is looked at only if the slab link is set too.
  if (snd.isSoundChannel) {
    // A channel without an area gets no row at all, whereas the other branches still write the
    // texts of theirs.
    if (snd.ComplexSurface > 0) WriteAreaRow(report, "Поправка на площадь звукового канала", snd.ComplexSurface);
  } else if (snd.ParentRWGap != nullptr) {
    WriteOpeningRows(report, *snd.ParentRWGap, snd.ParentRWGap->RoomWall);
  } else if (snd.ParentRoomFloorWall != nullptr) {
    if (snd.ParentFloorGap != nullptr) {
      WriteOpeningRows(report, *snd.ParentFloorGap, snd.ParentFloorGap->fRoomFloorWall);
    } else {
      WriteConstructionRows(report, *snd.ParentRoomFloorWall, snd.ComplexSurface);
    }
  } else if (snd.ParentRoomWall != nullptr) {
    WriteConstructionRows(report, *snd.ParentRoomWall, snd.ComplexSurface);
  }
}

void IsolationToExcel(TSoundCommander& commander, const TSoundObj& snd) {
  if (TExcelReport* report = WorldReport(commander)) WriteIsolationRows(*report, snd);
}

void GapIsolationToExcel(TSoundCommander& commander, const TGap& Gap) {
  if (TExcelReport* report = WorldReport(commander)) WriteGapIsolationRows(*report, Gap);
}

void FloorGapIsolationToExcel(TSoundCommander& commander, const TFloorGap& FloorGap) {
  if (TExcelReport* report = WorldReport(commander)) WriteFloorGapIsolationRows(*report, FloorGap);
}
