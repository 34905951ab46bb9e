// The model side of the insolation commands.

#include "factors/InsolationCommands.h"

#include <cmath>
#include <memory>

#include "core/CommonFunctions.h"
#include "daylight/SolarPosition.h"
#include "factors/InsolationLib.h"
#include "noise/model/ExcelReport.h"
#include "platform/Workbook.h"
#include "world/Architect.h"
#include "world/bodies/Gap.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kDiagramPrefix = "Точка #";
// A point placed by the mouse stands this far above the surface clicked.
constexpr double kPlacedHeight = 1;
constexpr double kViewDistance = 500;

// The new diagram with the manager's settings, in the manager, cast and selected alone.
TMeanSolarDiagramm* EnterNewDiagramm(TWorld& world, const TXYZ& point, TGap* gap) {
  // SolarManager is dereferenced unchecked: both callers return before this point when the world
  // has none.
  TInsolationManager& manager = *world.SolarManager;
  auto diagram = std::make_unique<TMeanSolarDiagramm>(point);
  // The count is read before the diagram joins the list, hence the + 1: with two diagrams held the
  // new one becomes "Точка #3".
  diagram->Name = kDiagramPrefix + std::to_string(manager.DiagrammsCount() + 1);
  diagram->Visible = true;
  diagram->GapObj = gap;
  // AddDiagramm copies no settings, so they are set here, ahead of the cast that uses the latitude
  // and the day.
  manager.AssignPropsToDiagramm(*diagram);
  TMeanSolarDiagramm* added = manager.AddDiagramm(std::move(diagram));
  // The cast has to follow AddDiagramm, which gives the diagram its world; without one nothing
  // would be cast.
  added->DoRayCast();
  ClearSelectionBuffer(world);
  AddToSelection(world, added, false, true);
  world.Saved = false;
  return added;
}

}  // namespace

// A null selection fails the cast like an object of another kind and gets the first message. A
// missing manager is no reason here, so AddGapInsolation tests for it itself.
std::string GapInsolationRefusal(const TWorld& world) {
  auto* gap = dynamic_cast<TGap*>(world.LastSelected);
  if (gap == nullptr) return "Предварительно необходимо выбрать светопроём!";
  if (world.SolarManager != nullptr && world.SolarManager->DiagrammExists(gap))
    return "Для этого окна уже есть точка инсоляции!";
  return {};
}

TMeanSolarDiagramm* AddGapInsolation(TWorld& world) {
  auto* gap = dynamic_cast<TGap*>(world.LastSelected);
  if (gap == nullptr || world.SolarManager == nullptr || !GapInsolationRefusal(world).empty()) return nullptr;
  // Half the width from corner 0 towards corner 1: 0.75 along a window 1.5 wide. This is a
  // starting place, since the cast finds the solar point from the window.
  const TXYZ point = PointAlongLine(gap->Points[0], gap->Points[1], gap->GapWidth / 2);
  return EnterNewDiagramm(world, point, gap);
}

TMeanSolarDiagramm* AddSolarDiagrammAt(TWorld& world, const TXYZ& click) {
  if (world.SolarManager == nullptr) return nullptr;
  // The null gap is what marks a site point; a click at z = 3 puts it at z = 4.
  return EnterNewDiagramm(world, TXYZ{click.x, click.y, click.z + kPlacedHeight}, nullptr);
}

TReportOutcome SendSolarDiagrammToExcel(TWorld& world) {
  if (auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(world.LastSelected)) return diagram->SendToExcel();
  return {};
}

TXYZ InsolationWindowViewDirection(const TMeanSolarDiagramm& diagram) {
  const auto* gap = dynamic_cast<const TGap*>(diagram.GapObj);
  if (gap == nullptr) return TXYZ{0, -1, 0};
  const TXYZ along = SubtractXYZ(gap->Points[1], gap->Points[0]);
  // A quarter turn clockwise in plan: an edge from (0, 0) to (2, 0) gives (0, -2), then the unit
  // vector (0, -1). The zero z keeps the view level.
  TXYZ right{along.y, -along.x, 0};
  NormalizeVector(right);
  return right;
}

TXYZ InsolationWindowViewTarget(const TMeanSolarDiagramm& diagram) {
  return PointAlongDirection(diagram.SolarPoint, InsolationWindowViewDirection(diagram), kViewDistance);
}

std::string InsolationReadoutLines(const TWorld& world) {
  const auto* diagram = dynamic_cast<const TMeanSolarDiagramm*>(world.LastSelected);
  // The null test comes first because the others read the diagram.
  if (diagram == nullptr || !diagram->UseManualSolarPoint() || diagram->GapObj == nullptr) return {};
  return "\n\rВысота РТ над подоконником = " +
         FormatFloat("0.00 м", diagram->SolarPoint.z - diagram->GapDownCenterInnerPoint.z) +
         "\n\rВремя инсоляции: " + diagram->InsolationHourMin();
}

void WriteSolarCalcDayTable(platform::Worksheet& sheet, double latitude, double longitude, double timeZone,
                            double date) {
  const std::vector<std::string> titles = SolarCalcDayTableTitles();
  for (std::size_t c = 0; c < titles.size(); ++c) sheet.SetText(1, static_cast<int>(c) + 1, titles[c]);
  const std::vector<TSolarCalcRow> rows = SolarCalcDayTable(latitude, longitude, timeZone, date);
  int row = 2;
  for (const TSolarCalcRow& r : rows) {
    sheet.SetNumber(row, 1, r.DateTime);
    sheet.SetNumber(row, 2, r.DayFraction);
    for (std::size_t i = 0; i < r.Values.size(); ++i) {
      // Columns 1 and 2 are taken, so Values[0] goes to column 3 and Values[27] to column 30.
      if (std::isfinite(r.Values[i])) sheet.SetNumber(row, static_cast<int>(i) + 3, r.Values[i]);
    }
    sheet.SetNumber(row, static_cast<int>(r.Values.size()) + 3, r.Minute);
    ++row;
  }
  // Fitted last, when the cells already hold the texts the widths depend on.
  sheet.AllColumns().AutoFitColumns();
}
