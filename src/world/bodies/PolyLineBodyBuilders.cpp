// Bodies built along a polyline object: the road body of a road axis and the screen body of a
// screen axis, with a cross-section at every axis vertex; and the vertex list and text of the
// axis.

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "core/Offsets.h"
#include "platform/ErrorText.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/MeshIndex.h"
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

// The two border lines at half the width on either side of the axis, at the axis heights.
void BorderLines(const TAXYZ& axis, double width, TAXYZ& left, TAXYZ& right) {
  left = OffsetPolyline(axis, width / 2, true);
  right = OffsetPolyline(axis, width / 2, false);
  if (left.size() != axis.size() || right.size() != axis.size()) throw std::runtime_error("border lines");
  for (std::size_t i = 0; i < axis.size(); ++i) {
    left[i].z = axis[i].z;
    right[i].z = axis[i].z;
  }
}

}  // namespace

void TPolyLineBody::AddPoints(const TAXYZ& Poly) {
  Verts.clear();
  ownedVerts_.clear();
  TMeshVertexIndex index(std::vector<TMyVertex*>{});
  for (const TXYZ& p : Poly) AddVertex(p, kVertexOutline, &index);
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

// The cross-sections at the axis vertices between the border lines, depth deep, joined into a
// closed prism (capped at both ends unless the axis is a ring); the axis vertices are linked with
// their upper cross edges and the lower outline runs along the lower cross edges.
void TPolyLineBody::BuildAlongAxis(TBody& body, const TAXYZ& left, const TAXYZ& right, double depth, bool caps) {
  const std::size_t n = Verts.size();
  body.UpPLEdges.assign(n, nullptr);
  body.DownPLEdges.assign(n, nullptr);
  std::vector<TCrossSection> sections;
  for (std::size_t i = 0; i < n; ++i) {
    sections.push_back(MakeSection(body, left[i], right[i], depth));
    TCrossSection& s = sections.back();
    TEdge* up = body.AddEdge(s.L, s.R, kEdgeFeature);
    TEdge* down = body.AddEdge(s.LB, s.RB, kEdgeFeature);
    up->PLBtip = kUpperCrossEdge;
    down->PLBtip = kLowerCrossEdge;
    body.UpPLEdges[i] = up;
    body.DownPLEdges[i] = down;
    Verts[i]->PLEdge = up;
    ListAddUnique(up->PLVerts, Verts[i]);
  }
  if (caps) {
    const TCrossSection& first = sections.front();
    body.AddFace(first.L, first.LB, first.RB, kFaceSide);
    body.AddFace(first.RB, first.R, first.L, kFaceSide);
  }
  for (std::size_t i = 0; i + 1 < n; ++i) JoinSections(body, sections[i], sections[i + 1]);
  if (caps) {
    const TCrossSection& last = sections.back();
    body.AddFace(last.R, last.RB, last.LB, kFaceSide);
    body.AddFace(last.LB, last.L, last.R, kFaceSide);
  }
  body.DownVertsBound.assign(2 * n, nullptr);
  for (std::size_t k = 0; k < n; ++k) {
    body.DownVertsBound[k] = sections[k].RB;
    body.DownVertsBound[2 * n - 1 - k] = sections[k].LB;
  }
  body.GetDownBoundArray();
}

// A body is built from the axis: on a failure the axis gets its points, kind, width, borders and
// links back, the body, never added to the world, goes, and the failure goes on to the command.
TBody* TPolyLineBody::BuildBody(std::uint8_t bodyTip, const std::function<void(TBody&)>& build) {
  if (ParentWorld == nullptr || Verts.size() < 2) return nullptr;
  auto body = std::make_unique<TBody>(bodyTip);
  std::vector<TXYZ> before;
  for (const auto& v : ownedVerts_) before.push_back(v->pnt);
  TBody* previousParent = ParentBody;
  const std::uint8_t previousKind = PLBodyTip;
  const double previousGabarit = Gabarit;
  const TAXYZ previousLeft = LeftBorder;
  const TAXYZ previousRight = RightBorder;
  try {
    body->ParentWorld = ParentWorld;
    body->LinkedPLBodyes.push_back(this);
    ParentBody = body.get();
    build(*body);
    return ParentWorld->AddBody(std::move(body), true);
  } catch (...) {
    for (std::size_t i = 0; i < ownedVerts_.size() && i < before.size(); ++i) ownedVerts_[i]->pnt = before[i];
    for (TMyVertex* v : Verts) v->PLEdge = nullptr;
    ParentBody = previousParent;
    PLBodyTip = previousKind;
    Gabarit = previousGabarit;
    LeftBorder = previousLeft;
    RightBorder = previousRight;
    body.reset();
    GetPerimeter();
    throw;
  }
}

TBody* TPolyLineBody::MakeRoadBody(double Width, double dz) {
  return BuildBody(kBodyRoad, [&](TBody& body) {
    PLBodyTip = kPolyLineRoad;
    Gabarit = Width;
    for (const auto& v : ownedVerts_) {
      if (!OnExistingRoadTop(*ParentWorld, v->pnt)) v->pnt.z += dz;
    }
    GetPerimeter();
    BorderLines(Perimeter, Width, LeftBorder, RightBorder);
    BuildAlongAxis(body, LeftBorder, RightBorder, dz, true);
    body.UpdateGeometry(true);
  });
}

TBody* TPolyLineBody::MakeShieldBody(double Height, double Width, TEditOutcome& outcome) {
  // A wall without height or thickness has its upper and lower outlines in one: no body.
  const bool buildable = std::isfinite(Height) && std::isfinite(Width) && Height > 0 && Width > 0;
  TBody* screen = nullptr;
  std::string reason;
  if (buildable) {
    try {
      screen = BuildBody(kBodyScreen, [&](TBody& body) {
        // A ring lists its first vertex again at the end: each vertex rises once.
        for (const auto& v : ownedVerts_) v->pnt.z += Height;
        GetPerimeter();
        TAXYZ left;
        TAXYZ right;
        BorderLines(Perimeter, Width, left, right);
        BuildAlongAxis(body, left, right, Height, PLBodyTip != kPolyLineClosedScreen);
        body.UpdateGeometry(true);
        body.BodyHeight = Height;
      });
    } catch (...) {
      // BuildBody has taken its change back: no body is added, and the outcome says why.
      reason = "\n\r" + platform::CurrentErrorText();
    }
  }
  if (screen == nullptr) outcome.Refuse("Не удалось создать экран." + reason);
  return screen;
}

TBody* MakeScreenOrDropAxis(TPolyLineBody& axis, double height, double width, TEditOutcome& outcome) {
  TBody* screen = axis.MakeShieldBody(height, width, outcome);
  if (screen == nullptr && axis.ParentWorld != nullptr) axis.ParentWorld->DeletePLBody(&axis);
  return screen;
}
