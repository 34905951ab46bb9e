// Bodies built along a polyline object: the road body of a road axis, and the vertex list and
// text of the axis.

#include <exception>
#include <memory>
#include <stdexcept>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "core/Offsets.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// The four corners of the cross-section of a road or screen at one axis vertex.
struct TCrossSection {
  TMyVertex* L = nullptr;
  TMyVertex* R = nullptr;
  TMyVertex* LB = nullptr;
  TMyVertex* RB = nullptr;
};

// Upper and lower cross edges carry these kinds (PLBtip).
constexpr std::uint8_t kLowerCrossEdge = 1;
constexpr std::uint8_t kUpperCrossEdge = 2;

// A vertex lies on the top of a road body already in the world.
bool OnExistingRoadTop(const TWorld& world, const TXYZ& p) {
  for (const auto& body : world.WBodyes) {
    if (body->BodyTip != kBodyRoad) continue;
    for (const auto& face : body->Faces) {
      if (face->tip == kFaceTop && face->PointOnFace(p)) return true;
    }
  }
  return false;
}

TCrossSection MakeSection(TBody& body, const TXYZ& left, const TXYZ& right, double depth) {
  TCrossSection s;
  s.L = body.AddVertex(left, kVertexOutline, true);
  s.R = body.AddVertex(right, kVertexOutline, true);
  s.LB = body.AddVertex(AddXYZ(left, MakeXYZ(0, 0, -depth)), kVertexOutline, true);
  s.RB = body.AddVertex(AddXYZ(right, MakeXYZ(0, 0, -depth)), kVertexOutline, true);
  body.AddEdge(s.L, s.LB, kEdgeFeature);
  body.AddEdge(s.R, s.RB, kEdgeFeature);
  return s;
}

// The fixed edges and the faces between two neighbouring cross-sections.
void JoinSections(TBody& body, const TCrossSection& i, const TCrossSection& j) {
  body.AddEdge(i.R, j.R, kEdgeFeature);
  body.AddEdge(j.L, i.L, kEdgeFeature);
  body.AddEdge(i.RB, j.RB, kEdgeFeature);
  body.AddEdge(j.LB, i.LB, kEdgeFeature);
  body.AddFace(i.L, i.R, j.R, kFaceTop);
  body.AddFace(j.R, j.L, i.L, kFaceTop);
  body.AddFace(i.LB, j.LB, j.RB, kFaceBottom);
  body.AddFace(j.RB, i.RB, i.LB, kFaceBottom);
  body.AddFace(i.R, i.RB, j.RB, kFaceSide);
  body.AddFace(j.RB, j.R, i.R, kFaceSide);
  body.AddFace(j.L, j.LB, i.LB, kFaceSide);
  body.AddFace(i.LB, i.L, j.L, kFaceSide);
}

}  // namespace

void TPolyLineBody::AddPoints(const TAXYZ& Poly) {
  Verts.clear();
  ownedVerts_.clear();
  for (const TXYZ& p : Poly) AddVertex(p, kVertexOutline);
  if (PLBodyTip == kPolyLineClosedScreen && !Verts.empty()) Verts.push_back(Verts.front());
  SetBoundBox();
  GetPerimeter();
}

std::string TPolyLineBody::MakeXYZStr() const {
  std::string text;
  for (const TMyVertex* v : Verts) {
    text += FormatFixed(v->pnt.x, 2) + ":" + FormatFixed(v->pnt.y, 2) + ":" + FormatFixed(v->pnt.z, 2) + ";";
  }
  return text;
}

TBody* TPolyLineBody::MakeRoadBody(double Width, double dz) {
  if (ParentWorld == nullptr || Verts.size() < 2) return nullptr;
  auto body = std::make_unique<TBody>(kBodyRoad);
  const std::vector<TXYZ> before = [this] {
    std::vector<TXYZ> points;
    for (const auto& v : ownedVerts_) points.push_back(v->pnt);
    return points;
  }();
  try {
    PLBodyTip = kPolyLineRoad;
    body->ParentWorld = ParentWorld;
    body->LinkedPLBodyes.push_back(this);
    ParentBody = body.get();
    Gabarit = Width;
    const std::size_t n = Verts.size();
    body->UpPLEdges.assign(n, nullptr);
    body->DownPLEdges.assign(n, nullptr);

    for (const auto& v : ownedVerts_) {
      if (!OnExistingRoadTop(*ParentWorld, v->pnt)) v->pnt.z += dz;
    }
    GetPerimeter();
    LeftBorder = OffsetPolyline(Perimeter, Width / 2, true);
    RightBorder = OffsetPolyline(Perimeter, Width / 2, false);
    if (LeftBorder.size() != n || RightBorder.size() != n) throw std::runtime_error("road borders");
    for (std::size_t i = 0; i < n; ++i) {
      LeftBorder[i].z = Perimeter[i].z;
      RightBorder[i].z = Perimeter[i].z;
    }

    std::vector<TCrossSection> sections;
    for (std::size_t i = 0; i < n; ++i) {
      sections.push_back(MakeSection(*body, LeftBorder[i], RightBorder[i], dz));
      TCrossSection& s = sections.back();
      TEdge* up = body->AddEdge(s.L, s.R, kEdgeFeature);
      TEdge* down = body->AddEdge(s.LB, s.RB, kEdgeFeature);
      up->PLBtip = kUpperCrossEdge;
      down->PLBtip = kLowerCrossEdge;
      body->UpPLEdges[i] = up;
      body->DownPLEdges[i] = down;
      Verts[i]->PLEdge = up;
      ListAddUnique(up->PLVerts, Verts[i]);
    }
    const TCrossSection& first = sections.front();
    body->AddFace(first.L, first.LB, first.RB, kFaceSide);
    body->AddFace(first.RB, first.R, first.L, kFaceSide);
    for (std::size_t i = 0; i + 1 < n; ++i) JoinSections(*body, sections[i], sections[i + 1]);
    const TCrossSection& last = sections.back();
    body->AddFace(last.R, last.RB, last.LB, kFaceSide);
    body->AddFace(last.LB, last.L, last.R, kFaceSide);

    body->DownVertsBound.assign(2 * n, nullptr);
    for (std::size_t k = 0; k < n; ++k) {
      body->DownVertsBound[k] = sections[k].RB;
      body->DownVertsBound[2 * n - 1 - k] = sections[k].LB;
    }
    body->GetDownBoundArray();
    body->UpdateGeometry(true);
    return ParentWorld->AddBody(std::move(body), true);
  } catch (const std::exception&) {
    // Nothing enters the world: the axis is as it was.
    for (std::size_t i = 0; i < ownedVerts_.size() && i < before.size(); ++i) ownedVerts_[i]->pnt = before[i];
    for (TMyVertex* v : Verts) v->PLEdge = nullptr;
    ParentBody = nullptr;
    body.reset();
    GetPerimeter();
    return nullptr;
  }
}
