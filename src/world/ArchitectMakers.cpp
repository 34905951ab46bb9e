// The world's makers of polyline and polygon objects from plane figures.

#include <exception>
#include <memory>
#include <string>

#include "core/CommonFunctions.h"
#include "core/Offsets.h"
#include "core/Triangulation.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

// Polyline kinds asked of AddPolyLineBody beyond the stored ones: a road axis keeping its
// heights.
constexpr int kRoadAxisOwnHeights = 5;

TPolyLineBody* TWorld::AddPolyLineBody(const TAXYZ& Poly, int tip, TBody* BodyToLink) {
  if (Poly.size() < 2) return nullptr;
  try {
    auto object = std::make_unique<TPolyLineBody>();
    object->ParentWorld = this;
    object->PLBodyTip = static_cast<std::uint8_t>(tip == kRoadAxisOwnHeights ? kPolyLineRoad : tip);
    object->AddPoints(Poly);
    if (tip == kPolyLineRoad) {
      object->LinkToBody(Relief);
    } else if (tip == kPolyLineScreen || tip == kPolyLineClosedScreen || tip == kPolyLineOnBody) {
      TBody* carrier = BodyToLink;
      if (carrier == nullptr) {
        const TXYZ& first = Poly.front();
        TXYZ hit;
        TFace* face = nullptr;
        CheckBodyOnLine(AddXYZ(first, MakeXYZ(0, 0, MaxDist)), AddXYZ(first, MakeXYZ(0, 0, -MaxDist)), hit,
                        carrier, face);
      }
      object->LinkToBody(carrier != nullptr ? carrier : Relief);
    }
    WPolyLineBodyes.push_back(std::move(object));
    TPolyLineBody* added = WPolyLineBodyes.back().get();
    AddPointToBoundBox(added->BoundBox[0]);
    AddPointToBoundBox(added->BoundBox[1]);
    return added;
  } catch (const std::exception&) {
    return nullptr;
  }
}

TPolygonBody* TWorld::AddPolygonBody(const TAXYZ& Poly, std::uint8_t tip, const TXYZ& normal) {
  if (tip != kPolygonSoundSurface) return nullptr;
  try {
    auto object = std::make_unique<TPolygonBody>();
    TAXYZ contour = Poly;
    CleanPolygon(contour);
    object->InitialPerimeter = contour;
    object->PLGBodyTip = kPolygonSoundSurface;
    object->ParentWorld = this;
    TASimpleTr triangles;
    TriangulatePolygon3D(normal, contour, triangles);
    if (!triangles.empty()) object->ReplaceMesh(triangles, &normal);
    if (object->Faces.empty()) return nullptr;
    WPolygonBodyes.push_back(std::move(object));
    TPolygonBody* added = WPolygonBodyes.back().get();
    added->Name = "#" + std::to_string(WPolygonBodyes.size());
    added->Visible = true;
    Saved = false;
    return added;
  } catch (const std::exception&) {
    return nullptr;
  }
}
