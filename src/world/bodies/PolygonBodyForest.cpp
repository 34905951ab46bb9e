// A polygon object draped over a body, and the forest body built over it: a prism of the forest's
// height whose bottom is the draped area itself.

#include <exception>
#include <memory>

#include "core/CommonFunctions.h"
#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

void TPolygonBody::LinkToBody(TBody* Body) {
  if (Body == nullptr) return;
  ParentBody = Body;
  ListAddUnique(Body->LinkedPLGBodyes, this);
  ReplaceMesh(Body->MakeFacedPolygons(InitialPerimeter));
}

std::string TPolygonBody::MakeXYZStr() const {
  std::string text;
  for (const auto& v : Verts) text += v->MakeXYZStr() + ";";
  return text;
}

namespace {

TXYZ Raised(const TXYZ& p, double dz) {
  return MakeXYZ(p.x, p.y, p.z + dz);
}

}  // namespace

TBody* TPolygonBody::MakeForestBody(double fHeight, int tip) {
  if (Perimeter.empty() || ParentWorld == nullptr) return nullptr;
  TBody* previousParent = ParentBody;
  const TAXYZ previousPerimeter = Perimeter;
  try {
    auto body = std::make_unique<TBody>(static_cast<std::uint8_t>(tip));
    body->ParentWorld = ParentWorld;
    body->LinkedPLGBodyes.push_back(this);
    ParentBody = body.get();
    if (!SamePoint3D(Perimeter.front(), Perimeter.back(), kMeshPointTolerance)) Perimeter.push_back(Perimeter.front());
    body->DownBound = Perimeter;
    TAXYZ tops = Perimeter;
    for (TXYZ& p : tops) p = Raised(p, fHeight);
    // The walls along the outline; their feet make the lower outline.
    body->DownVertsBound = body->AddRingBand(Perimeter, tops, kVertexFixed, kVertexOutline);
    for (const auto& v : Verts) {
      body->AddVertex(v->pnt, kVertexFree, true);
      body->AddVertex(Raised(v->pnt, fHeight), kVertexOutline, true);
    }
    for (const auto& f : Faces) {
      const TXYZ a = f->Nodes[0].v->pnt, b = f->Nodes[1].v->pnt, c = f->Nodes[2].v->pnt;
      body->AddFace(c, b, a, kFaceBottom);
      body->AddFace(Raised(a, fHeight), Raised(b, fHeight), Raised(c, fHeight), kFaceTop);
    }
    body->BodyHeight = fHeight;
    body->UpdateGeometry(true);
    return ParentWorld->AddBody(std::move(body), true);
  } catch (...) {
    // No forest is made and the outline and parent link are restored: the world is as before,
    // and the command tells the failure.
    ParentBody = previousParent;
    Perimeter = previousPerimeter;
    throw;
  }
}
