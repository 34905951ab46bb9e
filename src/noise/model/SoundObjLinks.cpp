// A noise source's geometry from the project file, its height above the ground, and keeping a
// source attached to its body: its distance from the body, the width and lateral shift of a
// traffic route, and letting go of the body.

#include <exception>
#include <string>
#include <vector>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/GroundProbe.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Thickness of a road body built under a traffic-flow source, m.
constexpr double kRoadBodyThickness = 0.1;
// A source attached to a body stands at least this far from it, m.
constexpr double kMinBodyDistance = 0.1;
// How far back a source looks for its body's surface, m.
constexpr double kBodySearchDistance = 100;
// Kinds of source (InitialData.SoundTip) placed by a point when no geometry text exists.
constexpr int kLastPointSoundTip = 6;

// The numbers of a point geometry text, each ended by ":" or ";"; fewer than three: false.
bool ReadPointText(const std::string& text, TXYZ& p) {
  std::vector<double> numbers;
  std::string token;
  for (char c : text) {
    if (c == ':' || c == ';') {
      numbers.push_back(SafeStrToFloat(token));
      token.clear();
    } else {
      token += c;
    }
  }
  if (numbers.size() < 3) return false;
  p = MakeXYZ(numbers[0], numbers[1], numbers[2]);
  return true;
}

// The object of the world's list at the position the text gives; null when there is none.
template <typename T>
T* ListItemAt(const std::vector<std::unique_ptr<T>>& list, const std::string& text) {
  int index = -1;
  if (!TryStrToInt(text, index) || index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

}  // namespace

void TSoundObj::ClearGeometry() {
  Geometry = nullptr;
  ownVertex_.reset();
}

void TSoundObj::RestoreTransportRoute() {
  const TNRoad& road = InitialData.Road;
  TPolyLineBody* line = ParentWorld->AddPolyLineBody(road.AxisLine, kPolyLineRoad, nullptr);
  if (line == nullptr) return;
  GeomTip = kSoundLine;
  Geometry = line;
  TBody* roadBody = nullptr;
  try {
    roadBody = line->MakeRoadBody(road.RoadWidth, kRoadBodyThickness);
  } catch (...) {
    // The route goes with the road that failed: the source is left without a geometry.
    ClearGeometry();
    ParentWorld->DeletePLBody(line);
    throw;
  }
  if (roadBody == nullptr) return;
  roadBody->Visible = true;
  ParentBody = roadBody;
  ListAddUnique(roadBody->LinkedSounds, this);
  KeepParentBody = true;
  line->Gabarit = road.RoadWidth;
  line->UpdateGeometry();
}

void TSoundObj::RestoreGeometry(const std::string& Str) {
  ClearGeometry();
  if (Str.empty()) {
    if (InitialData.SoundTip >= 0 && InitialData.SoundTip <= kLastPointSoundTip) {
      SetPointGeometry(PointCoord);
      Visible = true;
    } else if (InitialData.SoundTip == kSoundTipTransport && ParentWorld != nullptr) {
      RestoreTransportRoute();
    }
    return;
  }
  switch (GeomTip) {
    case kSoundPoint: {
      TXYZ p;
      if (ReadPointText(Str, p)) SetPointGeometry(p);
      break;
    }
    case kSoundLine:
      if (ParentWorld != nullptr) Geometry = ListItemAt(ParentWorld->WPolyLineBodyes, Str);
      break;
    case kSoundArea:
      if (ParentWorld != nullptr) Geometry = ListItemAt(ParentWorld->WPolygonBodyes, Str);
      break;
    default:
      break;
  }
}

void TSoundObj::Get_HeightToGround(const TXYZ& CurPosition) {
  if (InitialData.SoundTip == kSoundTipTransport) {
    HeightToGround = InitialData.Road.SoundHeight;
    return;
  }
  if (const TPolygonBody* area = AreaGeometry();
      area != nullptr && !area->Faces.empty() && area->Faces.front()->Normal.z == 1) {
    HeightToGround = area->Height;
    return;
  }
  if (ParentWorld == nullptr) throw std::runtime_error("no world");
  TBody* body = nullptr;
  TFace* face = nullptr;
  HeightToGround = ProbeHeightToGround(*ParentWorld, CurPosition, body, face);
}

void TSoundObj::OnChangeParentDeltaShift() {
  if (ParentWorld == nullptr) return;
  if (ParentBody == nullptr || !KeepParentBody) {
    ParentWorld->ReDrawMirrors();
    return;
  }
  if (TMyVertex* vertex = PointGeometry()) {
    if (ParentDeltaShift < kMinBodyDistance) {
      ParentDeltaShift = kMinBodyDistance;
      return;
    }
    TXYZ hit;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    const TXYZ back = PointAlongDirection(vertex->pnt, ParentNormal, -kBodySearchDistance);
    if (ParentBody->HasFrontIntersect(vertex->pnt, back, hit, face, wall)) {
      vertex->pnt = PointAlongDirection(hit, ParentNormal, ParentDeltaShift);
    }
  } else if (TPolyLineBody* line = LineGeometry()) {
    line->Gabarit = ParentDeltaShift;
    if (line->PLBodyTip == kPolyLineOnBody) {
      for (std::size_t i = 0; i < line->Verts.size() && i < line->ParentNormals.size(); ++i) {
        TMyVertex* v = line->Verts[i];
        const TXYZ& n = line->ParentNormals[i];
        TXYZ hit;
        TFace* face = nullptr;
        TWall* wall = nullptr;
        if (ParentBody->HasFrontIntersect(v->pnt, PointAlongDirection(v->pnt, n, -kBodySearchDistance), hit,
                                          face, wall)) {
          v->pnt = PointAlongDirection(hit, n, ParentDeltaShift);
        }
      }
    }
    line->UpdateGeometry();
  } else if (TPolygonBody* area = AreaGeometry()) {
    area->Height = ParentDeltaShift;
  }
  ParentWorld->ReDrawMirrors();
}

void TSoundObj::OnChangeRoadWidth() {
  TPolyLineBody* line = LineGeometry();
  if (line == nullptr) return;
  line->Gabarit = InitialData.Road.RoadWidth;
  line->UpdateGeometry();
  if (ParentWorld != nullptr) ParentWorld->ReDrawMirrors();
}

void TSoundObj::ShiftRoad() {
  TPolyLineBody* line = LineGeometry();
  if (InitialData.SoundTip != kSoundTipTransport || line == nullptr || line->ParentBody == nullptr) return;
  const double shift = InitialData.Road.ShiftFromAxisLine;
  for (TMyVertex* v : line->Verts) {
    const TEdge* edge = v->PLEdge;
    if (edge == nullptr) continue;
    const TXYZ mid =
        MakeXYZ((edge->v1->pnt.x + edge->v2->pnt.x) / 2, (edge->v1->pnt.y + edge->v2->pnt.y) / 2,
                (edge->v1->pnt.z + edge->v2->pnt.z) / 2);
    TXYZ dir = SubtractXYZ(edge->v2->pnt, edge->v1->pnt);
    NormalizeVector(dir);
    v->pnt = PointAlongDirection(mid, dir, shift);
  }
  line->UpdateGeometry();
  if (ParentWorld != nullptr) ParentWorld->ReDrawMirrors();
}

void TSoundObj::UnLink() {
  KeepParentBody = false;
  if (ParentBody == nullptr) return;
  ListRemoveAll(ParentBody->LinkedSounds, this);
  ParentBody = nullptr;
}

void TSoundObj::WalkReferences(TReferenceWalk& walk) {
  walk.Field(Geometry);
  if (walk.Field(ParentBody)) KeepParentBody = false;
  walk.Field(ParentFace);
  walk.Field(ParentWall);
  walk.Field(ParentRoom);
  walk.Field(ParentRoomWall);
  walk.Field(ParentRWGap);
  walk.Field(ParentFloorGap);
  walk.Field(ParentRoomFloorWall);
  walk.Field(ComplexRoom);
  walk.Field(ParentFloor);
  walk.Field(ParentSound);
}
