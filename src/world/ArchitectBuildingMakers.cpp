// The world's makers of whole bodies from simple input: a prism building over a plan outline, a
// flat relief over a rectangle, a relief from contour rings; joining the bodies' outlines into
// the relief and marking where one body's edges pierce another's faces.

#include <exception>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/ArchitectBuildingMakers.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefFrame.h"
#include "world/bodies/Wall.h"

namespace {

// Facade walls exactly this steep are vertical: the top ring is the base ring raised.
constexpr double kVerticalWalls = 90;

// The base ring of a building: tidied, counter-clockwise, closed; empty with fewer than three
// distinct points.
TAXYZ BaseRing(TAXYZ points, double H) {
  SetPointsZ(points, H);
  CleanPolygon(points);
  if (points.size() < 3) return {};
  if (!IsPolygonCCW2D(points)) ReversePoints(points);
  if (!SamePoint3D(points.back(), points.front(), kMeshPointTolerance)) points.push_back(points.front());
  return points;
}

TWall* AppendWall(TBody& body, std::uint8_t kind) {
  body.Walls.push_back(std::make_unique<TWall>(&body));
  TWall* wall = body.Walls.back().get();
  wall->tip = kind;
  return wall;
}

// A wall of the ring's triangles; reversed faces look the other way (a base facing down).
bool AddCapWall(TBody& body, TAXYZ ring, std::uint8_t wallKind, std::uint8_t faceKind, bool reversed) {
  TASimpleTr triangles;
  TriangulatePolygon(ring, triangles);
  if (triangles.empty()) return false;
  TWall* wall = AppendWall(body, wallKind);
  for (const TSimpleTr& t : triangles) {
    TFace* f = reversed ? body.AddFace(t[2], t[1], t[0], faceKind) : body.AddFace(t[0], t[1], t[2], faceKind);
    if (f == nullptr) continue;
    wall->WallFaces.push_back(f);
    wall->Normal = f->Normal;
  }
  wall->BuildBound();
  return true;
}

// The roof outline of the base ring: the ring raised by UpH, or drawn in by walls at the slope;
// empty when the drawn-in outline crosses itself.
TAXYZ RoofRing(const TAXYZ& base, double H, double UpH, double Uklon) {
  if (Uklon != kVerticalWalls) return SlopedOffsetPolygon(base, Uklon, UpH);
  TAXYZ roof = base;
  SetPointsZ(roof, H + UpH);
  return roof;
}

}  // namespace

std::string HouseSlopeRefusal(const TAXYZ& outline, double H, double UpH, double Uklon) {
  const TAXYZ base = BaseRing(outline, H);
  if (base.empty() || !RoofRing(base, H, UpH, Uklon).empty()) return {};
  return "Невозможно воссоздать уклон из-за пересечения граней!";
}

TBody* TWorld::AddSimpleHouse(double H, double UpH, double Uklon, const TAXYZ& XYZ, const std::string& BdName) {
  if (XYZ.size() < 2) return nullptr;
  const TAXYZ D = BaseRing(XYZ, H);
  if (D.empty()) return nullptr;
  // Walls too flat for the outline make no building: HouseSlopeRefusal says why.
  const TAXYZ U = RoofRing(D, H, UpH, Uklon);
  if (U.empty()) return nullptr;
  // The body is freed with this owner unless it reaches the world.
  auto body = std::make_unique<TBody>(kBodyBuilding);
  body->ParentWorld = this;
  body->Name = BdName;
  body->DownBound = D;
  body->DownVertsBound = body->AddFacadeWalls(D, U);
  AddCapWall(*body, D, kWallBase, kFaceBottom, true);
  if (!AddCapWall(*body, U, kWallRoof, kFaceTop, false)) {
    DebugMessage("Не удалось добавить объект: " + BdName);
    return nullptr;
  }
  body->SetBoundBox(true);
  for (const auto& wall : body->Walls) wall->Props.Assign(body->GlobalWallProps);
  body->UpdateGeometry(true);
  TBody* added = AddBody(std::move(body), true);
  Saved = false;
  // A house inside the world's extent leaves the relief's frame where it stands; refitting it
  // would go over every vertex and face of a fine relief for each house placed.
  const bool topologyChecked = Params.CheckTopology;
  if (Relief != nullptr && (topologyChecked || !ReliefFrameStandsAt(*Relief, BoundBox))) Relief->SetReliefBounds();
  return added;
}

TBody* TWorld::AddSimpleHouse(double H, double UpH, double Uklon, const std::vector<TRealXY>& XY,
                              const std::string& BdName) {
  TAXYZ points;
  for (const TRealXY& p : XY) points.push_back(MakeXYZ(p.X, p.Y, 0));
  return AddSimpleHouse(H, UpH, Uklon, points, BdName);
}

// ---- Reliefs -----------------------------------------------------------------------------------

TBody* TWorld::AddSimpleRelief(const TXYZ& MinBound, const TXYZ& MaxBound) {
  auto body = std::make_unique<TBody>(kBodyRelief);
  body->Name = "relief";
  body->AddFlatSurface(MinBound, MaxBound);
  body->SetBoundBox(true);
  body->ParentWorld = this;
  TBody* added = AddBody(std::move(body), true);
  Relief = added;
  added->SetReliefBackSide();
  return added;
}

void TWorld::UpdateReliefToSimple() {
  if (Relief == nullptr) return;
  // The relief is cleared before its new surface is laid: a failure must not leave it without one.
  Relief->EditWholeOrUndone([this] {
    Relief->ClearMesh();
    platform::FailurePoint(platform::TFailurePoint::ReliefSurface);
    Relief->AddFlatSurface(BoundBox[0], BoundBox[1]);
    Relief->SetBoundBox(true);
    Relief->SetReliefBackSide();
  });
}

TBody* TWorld::AddRelief(const TXYZ& /*MinBound*/, const TXYZ& /*MaxBound*/, const std::vector<TAXYZ>& ReliefPols) {
  auto body = std::make_unique<TBody>(kBodyRelief);
  body->Name = "relief";
  body->ParentWorld = this;
  const auto addReversed = [&body](const TASimpleTr& triangles) {
    for (const TSimpleTr& t : triangles) {
      body->AddFace(body->AddVertex(t[2], kVertexOutline, true), body->AddVertex(t[1], kVertexOutline, true),
                    body->AddVertex(t[0], kVertexOutline, true), kFaceRelief);
    }
  };
  for (TAXYZ ring : ReliefPols) {
    TASimpleTr triangles;
    TriangulatePolygon(ring, triangles);
    addReversed(triangles);
  }
  if (ReliefPols.size() >= 2) {
    TASimpleTr band;
    TAXYZ outline;
    TriangulateBetweenRings(ReliefPols[0], ReliefPols[1], band, outline);
    addReversed(band);
  }
  body->SetBoundBox(true);
  return AddBody(std::move(body), true);
}

void TWorld::AddBodyesToRelief() {
  if (Relief == nullptr) return;
  std::vector<TBody*> bodies;
  for (const auto& body : WBodyes) {
    if (body.get() != Relief) bodies.push_back(body.get());
  }
  for (TBody* body : bodies) Relief->AddPolygon(body->DownBound, false);
}

void TWorld::SplitBodyes(TBody* MainBody, TBody* ChildBody) {
  if (MainBody == nullptr || ChildBody == nullptr) return;
  for (const auto& face : MainBody->Faces) {
    const TFace& F = *face;
    for (const auto& edge : ChildBody->Edges) {
      const TXYZ& e1 = edge->v1->pnt;
      const TXYZ& e2 = edge->v2->pnt;
      const double a = F.PlaneValue(e1);
      const double b = F.PlaneValue(e2);
      if ((a > 0) == (b > 0) && a != 0 && b != 0) continue;
      const double t = F.A * (e1.x - e2.x) + F.B * (e1.y - e2.y) + F.C * (e1.z - e2.z);
      if (t == 0) continue;
      TXYZ x = e1;
      if (a == 0) {
        x = e1;
      } else if (b == 0) {
        x = e2;
      } else {
        const double g = (F.D + F.A * e1.x + F.B * e1.y + F.C * e1.z) / t;
        x = AddXYZ(e1, MakeXYZ((e2.x - e1.x) * g, (e2.y - e1.y) * g, (e2.z - e1.z) * g));
      }
      if (!PointInTriangleByArea(F.Nodes[0].v->pnt, F.Nodes[1].v->pnt, F.Nodes[2].v->pnt, x)) continue;
      TMyVertex* mark = AddVertex(x, kVertexFree);
      mark->Color = RGBColor(255, 0, 0);
      ListAddUnique(mark->Bodyes, static_cast<TWorldBasis*>(MainBody));
      if (a > 0) {
        edge->v1->Color = RGBColor(0, 0, 255);
      } else if (b > 0) {
        edge->v2->Color = RGBColor(0, 0, 255);
      }
    }
  }
}
