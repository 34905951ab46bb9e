// The insolation reports: the protocol of a window or site point's insolation diagram and the
// tick table of the sun-path diagram, each in a workbook of its own shown in the spreadsheet
// program. The protocol writes every number as the text of its pattern; the table writes dates
// and numbers as such.

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "daylight/SolarPosition.h"
#include "factors/InsolationLib.h"
#include "noise/model/ExcelReport.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

using platform::Worksheet;

std::string Fmt(std::string_view pattern, double value) {
  return FormatFloat(pattern, value);
}

// "x<sep>y<sep>z", each coordinate by the pattern.
std::string PointText(const TXYZ& p, std::string_view pattern, std::string_view separator) {
  return Fmt(pattern, p.x) + std::string(separator) + Fmt(pattern, p.y) + std::string(separator) + Fmt(pattern, p.z);
}

// A label and its value in columns 1 and 2.
void Pair(Worksheet& sheet, int row, const std::string& label, const std::string& value) {
  sheet.SetText(row, 1, label);
  sheet.SetText(row, 2, value);
}

// The window rows of the protocol from row 2; the next free row.
int WriteWindow(Worksheet& sheet, const TMeanSolarDiagramm& d, const TGap& gap) {
  if (gap.RoomWall == nullptr || gap.RoomWall->ParentRoom == nullptr || gap.RoomWall->v1 == nullptr)
    throw std::runtime_error("the diagram's window is not in a room wall");
  const TRoomWall& wall = *gap.RoomWall;
  const double floorZ = wall.v1->pnt.z;
  const double height = d.SolarPoint.z;
  Pair(sheet, 2, "Наименование помещения", wall.ParentRoom->Name);
  Pair(sheet, 3, "Ширина светового проема, b0, м", Fmt("0.##", gap.GapWidth));
  Pair(sheet, 4, "Высота светового проема, h0, м", Fmt("0.##", gap.GapHeight));
  Pair(sheet, 5, "Высота подоконника, hпд., м", Fmt("0.##", gap.ZShift));
  Pair(sheet, 6, "Высота расчетной точки от уровня земли, hз., м", Fmt("0.##", height));
  Pair(sheet, 7, "Высота расчетной точки от пола помещения, hрт., м", Fmt("0.##", height - floorZ));
  Pair(sheet, 8, "Глубина четверти оконного проема, dч., м", Fmt("0.###", gap.Props.QuartaWidth));
  Pair(sheet, 9, "Толщина оконного блока, Dоб., м", Fmt("0.###", gap.Props.BlockSize));
  Pair(sheet, 10, "Глубина части светового проема, dпр.= dч. + Dоб., м",
       Fmt("0.###", gap.Props.QuartaWidth + gap.Props.BlockSize));
  const bool loggia = d.LodgObj != nullptr;
  const double left = std::abs(SignedAngleAtVertex2D(d.GapStopInnerPoint, d.GapStartOuterPoint, d.GapStartInnerPoint));
  const double right = std::abs(SignedAngleAtVertex2D(d.GapStartInnerPoint, d.GapStopOuterPoint, d.GapStopInnerPoint));
  const TXYZ level{d.GapUpOuterPoint.x, d.GapUpOuterPoint.y, height};
  const double up = AngleBetweenVectors(SubtractXYZ(level, d.SolarPoint), SubtractXYZ(d.GapUpOuterPoint, d.SolarPoint));
  Pair(sheet, 11, loggia ? "Левый горизонтальный угол затенения" : "Левый горизонтальный теневой угол проема",
       Fmt("0.##°", left));
  Pair(sheet, 12, loggia ? "Правый горизонтальный угол затенения" : "Правый горизонтальный теневой угол проема",
       Fmt("0.##°", right));
  Pair(sheet, 13,
       loggia || d.BalconObj != nullptr ? "Вертикальный угол затенения" : "Вертикальный теневой угол проема",
       Fmt("0.##°", up));
  if (loggia) {
    const double depth = DistanceToSegment2D(gap.OutPoints[0], gap.OutPoints[1], d.GapUpOuterPoint);
    const TXYZ inward{wall.Normal.x, wall.Normal.y, 0};
    // The pier beside the window: from its outer corner to the loggia opening's side carried
    // into the building.
    const auto pier = [&](const TXYZ& corner, const TXYZ& opening) {
      return DistanceToSegment2D(opening, PointAlongDirection(opening, inward, 2 * depth), corner);
    };
    Pair(sheet, 14, "Глубина лоджии, м", Fmt("0.##", depth));
    Pair(sheet, 15, "Ширина простенка (левого), м", Fmt("0.##", pier(gap.OutPoints[1], d.BalconLeftPoint)));
    Pair(sheet, 16, "Ширина простенка (правого), м", Fmt("0.##", pier(gap.OutPoints[0], d.BalconRightPoint)));
    return 17;
  }
  if (d.BalconObj != nullptr) {
    Pair(sheet, 14, "Глубина балкона, м", Fmt("0.##", d.BalconDepth));
    Pair(sheet, 15, "Высота козырька балкона от пола помещения, м", Fmt("0.##", d.BalconUpPoint.z - floorZ));
    return 16;
  }
  return 14;
}

void WriteInsolationProtocol(Worksheet& sheet, const TMeanSolarDiagramm& d, const TGap* gap) {
  Pair(sheet, 1, "Наименование расчетной точки", d.Name);
  int r = 3;
  if (gap != nullptr) {
    r = WriteWindow(sheet, d, *gap);
  } else {
    Pair(sheet, 2, "Координаты точки на территории (x:y:z):", PointText(d.SolarPoint, "0.00", " : "));
  }
  Pair(sheet, r, "Дата расчёта", d.DiagDayMonth());
  Pair(sheet, r + 1, "Широта места", Fmt("0.00 °", d.Lat()));
  Pair(sheet, r + 2, "Общая продолжительность инсоляции (чч:мм)", d.InsolationHourMin());
  const int header = r + 4;
  const char* const captions[] = {"Номер сектора", "Характеристика", "Начало", "Конец", "Продолжительность"};
  for (int col = 1; col <= 5; ++col) sheet.SetText(header, col, captions[col - 1]);
  int row = header;
  for (const THiddenSector& run : d.HiddenSectors) {
    ++row;
    sheet.SetText(row, 1, std::to_string(row - header));
    sheet.SetText(row, 2, run.isHidden ? "Сектор перекрыт (Hр = " + Fmt("0.#", run.begHr) + ")" : "Сектор инсолируется");
    sheet.SetText(row, 3, d.SolarMinuteToString(run.begIdx, true));
    sheet.SetText(row, 4, d.SolarMinuteToString(run.endIdx, true));
    sheet.SetText(row, 5, d.SolarMinuteToString(run.endIdx - run.begIdx, false));
  }
}

// The columns of the sun-path table: the moment, the sun's hour angle, height and azimuth, then
// the point of the ray's length in the sun's azimuth at the diagram point's height, and that point
// raised to the sun's height, each by x, y and z.
const char* const kTickCaptions[] = {"Дата и время",       "Часовой угол, °",    "Высота солнца, °",
                                     "Азимут солнца, °",   "Точка азимута X, м", "Точка азимута Y, м",
                                     "Точка азимута Z, м", "Точка на луче X, м", "Точка на луче Y, м",
                                     "Точка на луче Z, м"};
constexpr const char* kAngleFormat = "0.00";
constexpr const char* kCoordinateFormat = "0.0";

// The table is one for other programs to read: dates are dates and numbers numbers, each shown
// to a sensible precision and kept whole in the cell.
void WriteTickTable(Worksheet& sheet, const TSolarDiagramm& diagram) {
  int col = 0;
  for (const char* caption : kTickCaptions) sheet.SetText(1, ++col, caption);
  int row = 1;
  for (const TSolarDiagrammTick& tick : diagram.SolarDiagrammTicks) {
    ++row;
    sheet.SetDateTime(row, 1, tick.TheDateTime);
    sheet.SetNumber(row, 2, DayTimeToHourAngle(tick.TheDateTime), kAngleFormat);
    sheet.SetNumber(row, 3, tick.Vang, kAngleFormat);
    sheet.SetNumber(row, 4, tick.Hang, kAngleFormat);
    col = 4;
    for (const TXYZ* p : {&tick.Pnt2D, &tick.Pnt3D})
      for (const double value : {p->x, p->y, p->z}) sheet.SetNumber(row, ++col, value, kCoordinateFormat);
  }
}

// A report in a workbook of its own: the sheet is written, fitted and shown; a failure of either
// is recorded, and what was written is shown all the same.
template <typename TWrite>
TReportOutcome ShowTable(TWrite write) {
  platform::Workbook book;
  Worksheet& sheet = book.AddSheet();
  bool written = true;
  try {
    write(sheet);
  } catch (const std::exception&) {
    written = false;
  }
  sheet.AllColumns().AutoFitColumns();
  TReportOutcome outcome;
  const bool shown = ShowWorkbook(book, outcome);
  if (!written || !shown) outcome.Tell(kExcelTableError);
  return outcome;
}

}  // namespace

TReportOutcome TMeanSolarDiagramm::SendToExcel() {
  TReportOutcome outcome;
  if (std::string refusal = DoRayCast(); !refusal.empty()) outcome.Tell(std::move(refusal));
  const TGap* gap = Window();
  outcome.Append(ShowTable([&](Worksheet& sheet) { WriteInsolationProtocol(sheet, *this, gap); }));
  return outcome;
}

TReportOutcome TSolarDiagramm::SendToExcel() const {
  return ShowTable([&](Worksheet& sheet) { WriteTickTable(sheet, *this); });
}
