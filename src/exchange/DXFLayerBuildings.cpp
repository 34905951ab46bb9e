// Buildings from the closed polylines of one layer of a drawing.

#include <exception>
#include <optional>
#include <string>

#include "exchange/DXFLayerBuildings.h"

#include "core/CommonFunctions.h"
#include "exchange/DXFObject.h"
#include "noise/model/GroundProbe.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/ReliefFrame.h"

namespace {

// Vertices of a picked polyline closer than this to the next one are dropped, m.
constexpr double kShortestPickedSegment = 0.1;
// The ground under a building is looked for from this far above the world's top.
constexpr double kGroundProbeBottom = 1;

const TSpline* LayerPolyline(const TDXFObject* drawing, int LayerIDX, int EntityIDX) {
  const TLayer* layer = drawing != nullptr ? drawing->Layer(LayerIDX) : nullptr;
  if (layer == nullptr || EntityIDX < 0 || EntityIDX >= static_cast<int>(layer->Splines.size())) return nullptr;
  return &layer->Splines[static_cast<std::size_t>(EntityIDX)];
}

TAXYZ CounterClockwise(TAXYZ points) {
  if (!IsPolygonCCW2D(points)) ReversePoints(points);
  return points;
}

std::string BuildingName(int LayerIDX, int EntityIDX) {
  return "DXFLayer" + std::to_string(LayerIDX) + "_#" + std::to_string(EntityIDX);
}

// The ground height under the point: where the vertical line from above the world meets the
// relief, also where it runs exactly down an edge or through a node of the relief (a corner of
// an outline drawn on the relief's grid); 0 without a crossing.
double GroundHeightAt(const TWorld& world, const TXYZ& p) {
  TXYZ hit = p;
  const TXYZ top = MakeXYZ(p.x, p.y, world.BoundBox[1].z + world.BoundDelta);
  const TXYZ bottom = MakeXYZ(p.x, p.y, world.BoundBox[0].z + kGroundProbeBottom);
  return ReliefCrossingBelow(world, top, bottom, hit) ? hit.z : 0;
}

}  // namespace

platform::TextQuestion LayerBuildingsHeightQuestion() {
  return {"Импорт зданий", "Введите высоту для зданий, м", "10"};
}

platform::TextQuestion SingleBuildingHeightQuestion() {
  return {"Оцифровка", "Введите высоту здания, м", "10"};
}

std::optional<double> BuildingHeightOf(const std::string& answer) {
  try {
    return CheckedStrToFloat(answer);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

bool HasDXFLayer(const TDXFObject* DXFObj, int LayerIDX) {
  return DXFObj != nullptr && DXFObj->Layer(LayerIDX) != nullptr;
}

std::string AddDXFLayerPolygons(TWorld& world, TDXFObject* DXFObj, int LayerIDX, double height,
                                platform::IFeedback& feedback) {
  const TLayer* layer = DXFObj != nullptr ? DXFObj->Layer(LayerIDX) : nullptr;
  if (layer == nullptr) return {};
  std::string told;
  platform::IProgress& progress = feedback.Progress();
  try {
    TBodiesGroup* group = nullptr;
    if (!world.BodiesGroups.empty()) {
      group = world.BodiesGroups.front()->MakeNewSubGroup("Импорт из DXF, слой: " + layer->LayerName);
      if (group == nullptr) group = world.BodiesGroups.front();
    }
    progress.Init("Импорт из слоя \"" + layer->LayerName + "\"", 0, static_cast<int>(layer->Splines.size()) - 1);
    progress.Show();
    // The loop only places houses: the relief frame's corners are found once, not once per house.
    const TReliefFrameScope frame(world.Relief);
    for (std::size_t i = 0; i < layer->Splines.size(); ++i) {
      const TAXYZ& points = layer->Splines[i].XY;
      if (PolygonInBox2D(points, world.BoundBox, false)) {
        TAXYZ outline = RemoveSelfIntersections(points);
        if (outline.size() >= 3) {
          outline = CounterClockwise(outline);
          const double ground = GroundHeightAt(world, outline.front());
          TBody* body = world.AddSimpleHouse(ground, height, 90, outline, BuildingName(LayerIDX, static_cast<int>(i)));
          if (group != nullptr && body != nullptr) group->AddBodyToGroup(body, false);
        }
      }
      progress.SetPGVal(static_cast<int>(i));
      if (progress.BreakCalc()) {
        told = kDXFBuildingsStopped;
        break;
      }
    }
    progress.Close();
    world.ReBuildMirrors();
  } catch (...) {
    progress.Close();
    told = kDXFBuildingsFailed;
  }
  return told;
}

TAXYZ SingleDXFLayerOutline(const TDXFObject* DXFObj, int LayerIDX, int EntityIDX) {
  const TSpline* polyline = LayerPolyline(DXFObj, LayerIDX, EntityIDX);
  if (polyline == nullptr) return {};
  TAXYZ outline = RemoveSelfIntersections(polyline->XY);
  return outline.empty() ? outline : CounterClockwise(outline);
}

std::string AddSingleDXFLayerPolygon(TWorld& world, const TAXYZ& outline, int LayerIDX, int EntityIDX,
                                     double height) {
  if (outline.empty()) return {};
  try {
    // The building stands on the ground, as those of a whole layer do.
    TBody* body = world.AddSimpleHouse(GroundHeightAt(world, outline.front()), height, 90, outline,
                                       BuildingName(LayerIDX, EntityIDX));
    if (body != nullptr) world.AddBodyToScenes(body);
    return {};
  } catch (...) {
    return kDXFBuildingsFailed;
  }
}

TAXYZ GetSingleDXFLayerPolygon(TDXFObject* DXFObj, int LayerIDX, int EntityIDX, bool isPolyline) {
  const TSpline* polyline = LayerPolyline(DXFObj, LayerIDX, EntityIDX);
  if (polyline == nullptr) return {};
  if (isPolyline) return polyline->XY;
  TAXYZ outline = RemoveSelfIntersections(polyline->XY);
  RemoveShortSegments(outline, kShortestPickedSegment);
  return CounterClockwise(outline);
}
