// Cross-sections of a road or screen body: a new one inserted where a cut line crosses the body,
// and cross-sections lifted out of the relief.

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// Where a cut meets the body's corner lines between two cross-sections: upper left A, upper
// right B, lower left C, lower right D.
struct TCutCorners {
  TXYZ A, B, C, D;
};

// The corners of cross-section i: its upper and lower cross edges run left to right.
struct TSectionCorners {
  TMyVertex *L, *R, *LB, *RB;
};

TSectionCorners CornersOf(const TBody& body, std::size_t i) {
  return {body.UpPLEdges[i]->v1, body.UpPLEdges[i]->v2, body.DownPLEdges[i]->v1, body.DownPLEdges[i]->v2};
}

bool CutBetween(const TSectionCorners& si, const TSectionCorners& sj, const TXYZ& p1, const TXYZ& p2,
                TCutCorners& cut) {
  if (!LinesIntersection2D(p1, p2, si.L->pnt, sj.L->pnt, cut.A)) return false;
  if (!LinesIntersection2D(p1, p2, si.R->pnt, sj.R->pnt, cut.B)) return false;
  if (!LinesIntersection2D(p1, p2, si.LB->pnt, sj.LB->pnt, cut.C)) return false;
  if (!LinesIntersection2D(p1, p2, si.RB->pnt, sj.RB->pnt, cut.D)) return false;
  const bool onSides = DistanceToSegment2D(si.L->pnt, sj.L->pnt, cut.A) < kMeshPointTolerance &&
                       DistanceToSegment2D(si.R->pnt, sj.R->pnt, cut.B) < kMeshPointTolerance;
  const bool onCut = DistanceToSegment2D(p1, p2, cut.A) < kMeshPointTolerance &&
                     DistanceToSegment2D(p1, p2, cut.B) < kMeshPointTolerance;
  if (!onSides || !onCut) return false;
  // The crossings take the heights of the corner lines.
  cut.A = ClosestPointOnSegment3D(si.L->pnt, sj.L->pnt, cut.A);
  cut.B = ClosestPointOnSegment3D(si.R->pnt, sj.R->pnt, cut.B);
  cut.C = ClosestPointOnSegment3D(si.LB->pnt, sj.LB->pnt, cut.C);
  cut.D = ClosestPointOnSegment3D(si.RB->pnt, sj.RB->pnt, cut.D);
  return true;
}

}  // namespace

void TBody::AddRoadPointByCut(const TXYZ& p1, const TXYZ& p2) {
  if (BodyTip != kBodyRoad && BodyTip != kBodyScreen) return;
  EditWholeOrUndone([&] {
    if (UpPLEdges.size() != DownPLEdges.size()) return;
    std::size_t at = 0;
    TCutCorners cut{};
    bool found = false;
    for (std::size_t i = 0; i + 1 < UpPLEdges.size() && !found; ++i) {
      if (UpPLEdges[i] == nullptr || UpPLEdges[i + 1] == nullptr || DownPLEdges[i] == nullptr ||
          DownPLEdges[i + 1] == nullptr)
        return;
      found = CutBetween(CornersOf(*this, i), CornersOf(*this, i + 1), p1, p2, cut);
      at = i;
    }
    if (!found) return;
    const TSectionCorners si = CornersOf(*this, at);
    const TSectionCorners sj = CornersOf(*this, at + 1);

    // The faces between the two sections go with their diagonals and the four corner lines.
    std::vector<TEdge*> edges;
    for (const auto& [a, b] : {std::pair{si.L, sj.L}, std::pair{si.R, sj.R}, std::pair{si.LB, sj.LB},
                               std::pair{si.RB, sj.RB}}) {
      if (TEdge* e = GetEdge(a, b)) ListAddUnique(edges, e);
    }
    std::vector<TFace*> faces;
    for (const TEdge* e : std::vector<TEdge*>(edges)) {
      for (TFace* f : e->Faces) ListAddUnique(faces, f);
    }
    for (const TFace* f : faces) {
      for (const TFaceRib& rib : f->Ribs) {
        if (rib.e->tip == kEdgeInterior) ListAddUnique(edges, rib.e);
      }
    }
    DeleteMeshElements(faces, edges, {});

    TMyVertex* A = AddVertex(cut.A, kVertexOutline, true);
    TMyVertex* B = AddVertex(cut.B, kVertexOutline, true);
    TMyVertex* C = AddVertex(cut.C, kVertexOutline, true);
    TMyVertex* D = AddVertex(cut.D, kVertexOutline, true);
    TEdge* up = AddEdge(A, B, kEdgeFeature);
    up->PLBtip = 2;
    TEdge* down = AddEdge(C, D, kEdgeFeature);
    down->PLBtip = 1;
    AddEdge(A, C, kEdgeFeature);
    AddEdge(B, D, kEdgeFeature);
    for (const auto& [corner, to] : {std::pair{si.L, A}, std::pair{sj.L, A}, std::pair{si.R, B}, std::pair{sj.R, B},
                                      std::pair{si.LB, C}, std::pair{sj.LB, C}, std::pair{si.RB, D},
                                      std::pair{sj.RB, D}}) {
      AddEdge(corner, to, kEdgeFeature);
    }
    // Top, bottom, right and left, on both sides of the new section.
    AddFace(si.L, si.R, B, kFaceTop);
    AddFace(B, A, si.L, kFaceTop);
    AddFace(A, B, sj.R, kFaceTop);
    AddFace(sj.R, sj.L, A, kFaceTop);
    AddFace(si.RB, si.LB, C, kFaceBottom);
    AddFace(C, D, si.RB, kFaceBottom);
    AddFace(D, C, sj.LB, kFaceBottom);
    AddFace(sj.LB, sj.RB, D, kFaceBottom);
    AddFace(si.R, si.RB, D, kFaceSide);
    AddFace(D, B, si.R, kFaceSide);
    AddFace(B, D, sj.RB, kFaceSide);
    AddFace(sj.RB, sj.R, B, kFaceSide);
    AddFace(sj.L, sj.LB, C, kFaceSide);
    AddFace(C, A, sj.L, kFaceSide);
    AddFace(A, C, si.LB, kFaceSide);
    AddFace(si.LB, si.L, A, kFaceSide);
    UpPLEdges.insert(UpPLEdges.begin() + static_cast<std::ptrdiff_t>(at + 1), up);
    DownPLEdges.insert(DownPLEdges.begin() + static_cast<std::ptrdiff_t>(at + 1), down);

    LinkCutToAxes(p1, p2, up);
    RebuildDownVertsFromCrossEdges();
    UpdateGeometry(false);
  });
}

// Every polyline object of the body gets one vertex where it first crosses the cut in plan,
// linked with the new upper cross edge.
void TBody::LinkCutToAxes(const TXYZ& p1, const TXYZ& p2, TEdge* up) {
  const TXYZ p3 = AddXYZ(p2, MakeXYZ(0, 0, 50));
  for (TPolyLineBody* line : std::vector<TPolyLineBody*>(LinkedPLBodyes)) {
    for (std::size_t k = 0; k + 1 < line->Verts.size(); ++k) {
      TXYZ x;
      if (SegmentPlaneIntersection(line->Verts[k]->pnt, line->Verts[k + 1]->pnt, p1, p2, p3, x) != kPlaneCrossing)
        continue;
      if (PointToSegmentClass2D(p1, p2, x) != kSegmentClassOn) continue;
      if (TMyVertex* v = line->InsertVertex(x, kVertexFree, line->Verts[k])) {
        v->PLEdge = up;
        ListAddUnique(up->PLVerts, v);
      }
      break;
    }
  }
}

// The lower outline along the lower cross edges: out along their second vertices, back along
// their first.
void TBody::RebuildDownVertsFromCrossEdges() {
  const std::size_t n = DownPLEdges.size();
  DownVertsBound.assign(2 * n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    DownVertsBound[i] = DownPLEdges[i]->v2;
    DownVertsBound[2 * n - 1 - i] = DownPLEdges[i]->v1;
  }
  GetDownBoundArray();
}

void TBody::DoUp_DownPlEdges() {
  if (ParentWorld == nullptr || ParentWorld->Relief == nullptr) return;
  const TBody& relief = *ParentWorld->Relief;
  const TXYZ up = MakeXYZ(0, 0, ParentWorld->MaxDist);
  for (std::size_t i = 0; i < DownPLEdges.size() && i < UpPLEdges.size(); ++i) {
    TEdge* down = DownPLEdges[i];
    if (down == nullptr || UpPLEdges[i] == nullptr) continue;
    TXYZ h1 = down->v1->pnt;
    TXYZ h2 = down->v2->pnt;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    const bool hit1 = relief.HasBackIntersect(down->v1->pnt, AddXYZ(down->v1->pnt, up), h1, face, wall);
    const bool hit2 = relief.HasBackIntersect(down->v2->pnt, AddXYZ(down->v2->pnt, up), h2, face, wall);
    if (!hit1 && !hit2) continue;
    double lift = 0;
    if (h1.z >= h2.z) {
      if (h1.z > down->v1->pnt.z) lift = h1.z - down->v1->pnt.z;
    } else if (h2.z > down->v2->pnt.z) {
      lift = h2.z - down->v2->pnt.z;
    }
    if (lift <= 0) continue;
    down->Shift(MakeXYZ(0, 0, lift));
    UpPLEdges[i]->Shift(MakeXYZ(0, 0, lift));
  }
  UpdateGeometry(false);
}
