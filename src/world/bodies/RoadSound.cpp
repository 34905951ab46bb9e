// A road noise source along a road body: a line source of a traffic flow on the polyline through
// the middles of the road's upper cross edges.

#include <exception>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/RoadSound.h"
#include "world/selection/WorldSelection.h"

namespace {

// The road data a new road source starts with.
constexpr double kRoadSoundHeight = 1;
constexpr int kRoadSoundRows = 1;
// With the sixteen day hours this fills the 24 hours of a whole day.
constexpr double kDayHours = 16;
constexpr double kNightHours = 8;

// The polyline through the middles of the road's upper cross edges, each vertex linked with its
// edge; it belongs to the road and to the world.
TPolyLineBody* MakeRoadSoundAxis(TBody& road, double width) {
  // The world is used here without a check, so the caller must already have made sure the road has
  // one, as AddRoadSound does.
  TWorld& world = *road.ParentWorld;
  auto line = std::make_unique<TPolyLineBody>();
  line->ParentWorld = &world;
  line->PLBodyTip = kPolyLineRoad;
  for (TEdge* up : road.UpPLEdges) {
    // An empty slot in the edge list gives no vertex, so the axis then runs straight between the
    // middles of its neighbours.
    if (up == nullptr) continue;
    TMyVertex* v = line->AddVertex(up->GetCenterPoint(), kVertexOutline);
    v->PLEdge = up;
    // The link is kept on both sides, vertex to edge and edge to vertex.
    ListAddUnique(up->PLVerts, v);
  }
  line->Gabarit = width;
  line->ParentBody = &road;
  // The road keeps a plain pointer, taken before the move below empties line; the world's list
  // owns the axis.
  road.LinkedPLBodyes.push_back(line.get());
  world.WPolyLineBodyes.push_back(std::move(line));
  TPolyLineBody* added = world.WPolyLineBodyes.back().get();
  added->SetBoundBox();
  added->UpdateGeometry();
  return added;
}

}  // namespace

TSoundObj* AddRoadSound(TBody& road, double width) {
  if (road.BodyTip != kBodyRoad || road.ParentWorld == nullptr) return nullptr;
  TWorld& world = *road.ParentWorld;
  auto sound = std::make_unique<TSoundObj>(&world);
  sound->GeomTip = kSoundLine;
  sound->InitialData.SoundTip = kSoundTipTransport;
  // The width goes both to the axis as its Gabarit and to the traffic data as RoadWidth.
  sound->Geometry = MakeRoadSoundAxis(road, width);
  sound->ParentBody = &road;
  sound->KeepParentBody = true;
  TNRoad& flow = sound->InitialData.Road;
  flow.RoadWidth = width;
  flow.SoundHeight = kRoadSoundHeight;
  flow.RoadTip = kRoadTipMotorway;
  flow.ShiftFromAxisLine = 0;
  flow.RowsCount = kRoadSoundRows;
  sound->InitialData.isPulse = true;
  sound->InitialData.DayHours = kDayHours;
  sound->InitialData.NightHours = kNightHours;
  sound->InitialData.GetVariant();
  sound->InitialData.GetKorrScale();
  sound->InitialData.Teta = kFullSpaceTeta;
  // The commander takes ownership here; from now on the source is reached through the returned
  // pointer, which the road lists without owning.
  TSoundObj* added = world.SoundCommander->AddSoundToList(std::move(sound));
  road.LinkedSounds.push_back(added);
  // The number is read after the source was handed over, so the count includes the new source
  // itself.
  added->Name = "ИШ-" + std::to_string(world.SoundCommander->Sounds.size());
  return added;
}

std::optional<platform::TextQuestion> RoadSoundWidthQuestion(const TBody& road) {
  if (road.BodyTip != kBodyRoad || road.ParentWorld == nullptr) return std::nullopt;
  // A road without upper edges, or with an empty first slot, is offered 0. Otherwise the length is
  // measured in space: an edge from (0, 0, 0) to (6, 8, 0) offers 10, and a tilted edge counts its
  // slope.
  const TEdge* firstUp = road.UpPLEdges.empty() ? nullptr : road.UpPLEdges.front();
  return platform::TextQuestion{
      "Новый источник", "Введите ширину дороги, м",
      FormatFloat("0.0", firstUp != nullptr ? Distance3D(firstUp->v1->pnt, firstUp->v2->pnt) : 0)};
}

TEditOutcome TBody::MakeRoadSound(const std::string& widthText) {
  if (BodyTip != kBodyRoad || ParentWorld == nullptr) return {false, {}};
  TWorld& world = *ParentWorld;
  double width = 0;
  try {
    // The text is converted before anything is made, so a mistyped width leaves road and world as
    // they were.
    width = CheckedStrToFloat(widthText);
  } catch (const EConvertError&) {
    return TEditOutcome::Refused("Неправильно введено число!");
  }

  // The result needs no null check, because the guard at the top tests the same two conditions
  // under which AddRoadSound returns nothing.
  TSoundObj* added = AddRoadSound(*this, width);
  world.AddSoundToScenes(added);
  world.ReDrawMirrors();
  AddToSelection(world, added, false, true);
  return {};
}
