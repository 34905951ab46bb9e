/*
 * Draws the building model through IScenePainter, from single vertices and walls up to a whole
 * world. The world overload sets the active window, then draws underlays, net, bodies and the
 * feedback of an unfinished outline, in that order. Model points pass through ToGL, which converts
 * them for the active view, so that window has to be set before the drawing starts. The wall,
 * world and feedback functions catch exceptions and report them, so a failure costs part of a
 * frame and does not reach the caller.
 */
#include "views/scene/SceneFailures.h"
#include "views/scene/ModelDrawing.h"

#include <vector>

#include "views/kit/MirrorWnd.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/UnderlayDrawing.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

using namespace scenecolor;

namespace {

constexpr TColor kSilverSector = 0xC0C0C0;

// Without a world there is no view to convert for, and the coordinates are used as they are.
TVector3f ToGL(const TWorld* world, const TXYZ& p) {
  const TXYZ q = world != nullptr ? ActiveViewPointToGL(*world, p) : p;
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
}

// Faces go out as one triangle list and ribs as one line list, both with the body's Alfa. An
// invisible body draws nothing; a Detalized one keeps its ribs but not its faces.
void DrawBody(const TBody& body, TColor faceColor, TColor ribColor, TColor sectorColor, IScenePainter& painter) {
  if (!body.Visible) return;
  const TWorld* world = body.ParentWorld;
  if (!body.Detalized) {
    painter.SetColor(PainterColor(faceColor, body.Alfa));
    std::vector<TVector3f> triangles;
    triangles.reserve(body.Faces.size() * 3);
    // Nodes are appended with no separator between faces, so each face has to have exactly three;
    // another count would shift the triangles after it.
    for (const auto& face : body.Faces)
      for (const TFaceNode& node : face->Nodes) triangles.push_back(ToGL(world, node.v->pnt));
    painter.Draw(TScenePrimitive::Triangles, triangles);
  }
  painter.SetColor(PainterColor(ribColor, body.Alfa));
  painter.SetSwitch(TSceneSwitch::LineSmooth, true);
  std::vector<TVector3f> lines;
  // Other edges, such as those splitting a flat side into triangles, would clutter the outline;
  // kEdgeFeature picks the ones to show.
  for (const auto& edge : body.Edges)
    if (edge->tip == kEdgeFeature) {
      lines.push_back(ToGL(world, edge->v1->pnt));
      lines.push_back(ToGL(world, edge->v2->pnt));
    }
  painter.Draw(TScenePrimitive::Lines, lines);
  painter.SetSwitch(TSceneSwitch::LineSmooth, false);
  if (body.Selected) GLDrawSector(body, sectorColor, painter);
}

// Takes the first body as the one that decides the world. With no bodies, or a first one that is
// not a TBody, the result is null and ToGL leaves the point unconverted.
const TWorld* WorldOfVertex(const TMyVertex& vertex) {
  if (vertex.Bodyes.empty()) return nullptr;
  if (const auto* body = dynamic_cast<const TBody*>(vertex.Bodyes.front())) return body->ParentWorld;
  return nullptr;
}

// Relies on three nodes per face, as DrawBody does. The wall need not have a body here, though
// both callers return early without one.
void DrawWallFaces(const TWall& wall, TColor color, double alpha, IScenePainter& painter) {
  const TBody* body = wall.ParentBody;
  const TWorld* world = body != nullptr ? body->ParentWorld : nullptr;
  painter.SetColor(PainterColor(color, alpha));
  std::vector<TVector3f> triangles;
  for (const TFace* face : wall.WallFaces)
    for (const TFaceNode& node : face->Nodes) triangles.push_back(ToGL(world, node.v->pnt));
  painter.Draw(TScenePrimitive::Triangles, triangles);
}

}  // namespace

// A selected body shows magenta ribs in place of its own rib colour; the faces keep their colour.
void GLDraw(const TBody& body, IScenePainter& painter) {
  DrawBody(body, body.FaceColor, body.Selected ? kMagenta : body.RibColor, kSilverSector, painter);
}

// The given colours replace the body's own, and selection does not alter the ribs here.
void GLDraw(const TBody& body, TColor fFaceColor, TColor fRibColor, IScenePainter& painter) {
  DrawBody(body, fFaceColor, fRibColor, kYellow, painter);
}

void GLDrawSector(const TBody&, TColor, IScenePainter&) {}

void GLDraw(const TMyVertex& vertex, IScenePainter& painter) {
  GLDraw(vertex, vertex.Color, painter);
}

void GLDraw(const TMyVertex& vertex, TColor fColor, IScenePainter& painter) {
  painter.SetPointSize(5);
  painter.SetColor(PainterColor(fColor, 1));
  painter.Draw(TScenePrimitive::Points, {ToGL(WorldOfVertex(vertex), vertex.pnt)});
}

void GLDraw(const TWall& wall, IScenePainter& painter) {
  try {
    const TBody* body = wall.ParentBody;
    if (body == nullptr) return;
    // Culling leaves out the faces turned away from the view.
    painter.SetSwitch(TSceneSwitch::CullFace, true);
    DrawWallFaces(wall, wall.Selected ? kBlue : body->FaceColor, body->Alfa, painter);
  } catch (...) {
    scene::ReportSceneFailure("GLDraw");
    // The wall is missing from this frame.
  }
}

// The two colours are ignored: the wall takes its body's face colour even when selected, and only
// the transparency comes from the caller. Culling is off and polygons are filled, so both sides
// show.
void GLDraw(const TWall& wall, TColor, TColor, double alfa, IScenePainter& painter) {
  try {
    const TBody* body = wall.ParentBody;
    if (body == nullptr) return;
    painter.SetSwitch(TSceneSwitch::CullFace, false);
    painter.SetPolygonFill();
    DrawWallFaces(wall, body->FaceColor, alfa, painter);
  } catch (...) {
    scene::ReportSceneFailure("GLDraw");
    // The wall is missing from this frame.
  }
}

void GLDraw(TWorld& world, TMirrorWnd* Sender, IScenePainter& painter) {
  // Set before the first point is converted, and left in place after drawing.
  world.ActiveWnd = Sender;
  try {
    TUnderlayTextureCache& textures = UnderlayTextures();
    TWorldUnderlayCanvas canvas(world, painter);
    for (const auto& underlay : world.BigTextures) {
      // The cache prepares the underlay before GLDraw uses it with the same cache.
      textures.InitInContext2(*underlay);
      GLDraw(*underlay, textures, canvas, painter);
    }
    GLDrawNet(world, painter);
    for (const auto& body : world.WBodyes) GLDraw(*body, painter);
    GLDrawTempPoints(world, painter);
  } catch (...) {
    scene::ReportSceneFailure("GLDraw");
    // The rest of the world is missing from this frame.
  }
}

void GLDrawPoint(const TWorld& world, const TXYZ& pnt, int Size, TColor Color, IScenePainter& painter) {
  painter.SetPointSize(static_cast<float>(Size));
  painter.SetColor(PainterColor(Color, 1));
  painter.Draw(TScenePrimitive::Points, {ToGL(&world, pnt)});
}

// Shows the outline being drawn: dashed blue segments, a grey closing line for a polygon, and red
// points. Nothing appears without an active view or outside the two drawing operations.
void GLDrawTempPoints(const TWorld& world, IScenePainter& painter) {
  try {
    const TMirrorWnd* view = ActiveMirror(world);
    if (view == nullptr) return;
    const bool polyline = view->ActiveOperation == TWorldOperations::wDrawPolyline;
    const bool polygon = view->ActiveOperation == TWorldOperations::wDrawPolygon;
    if (!polyline && !polygon) return;
    const TAXYZ& P = world.TempPoints;
    const std::size_t n = P.size();
    const double top = world.BoundBox[1].z;
    const auto place = [&](TXYZ p) {
      // Polyline points are lifted to the top of the world's bounding box, while polygon points
      // keep their own height. The cursor follows suit, at the top or at 0.
      if (polyline) p.z = top;
      return ToGL(&world, p);
    };
    TXYZ mouse = view->GLToPoint(view->MouseMoveCoord);
    mouse.z = polyline ? top : 0;
    const TVector3f M = ToGL(&world, mouse);
    if (n > 0) {
      painter.SetColor(PainterColor(kBlue, 1));
      painter.SetLineStipple(kFeedbackStippleFactor, kFeedbackStipplePattern);
      painter.SetSwitch(TSceneSwitch::LineStipple, true);
      std::vector<TVector3f> segments;
      // A single point is joined to the cursor whatever the operation's state.
      if (n == 1) {
        segments = {place(P[0]), M};
      } else {
        // Consecutive points are paired, so 4 points give 3 segments and 6 vertices.
        for (std::size_t i = 0; i + 1 < n; ++i) {
          segments.push_back(place(P[i]));
          segments.push_back(place(P[i + 1]));
        }
        // While the operation runs, the last point is tied to the cursor; once a polygon has
        // ended, it is tied to the first point instead.
        if (view->OperationState == TOperationState::osInProcess) {
          segments.push_back(place(P[n - 1]));
          segments.push_back(M);
        } else if (polygon && view->OperationState == TOperationState::osEnd) {
          segments.push_back(place(P[n - 1]));
          segments.push_back(place(P[0]));
        }
      }
      painter.Draw(TScenePrimitive::Lines, segments);
      // Previews the closing side from the cursor to the first point, still dashed. With one point
      // it would merely repeat the blue segment.
      if (polygon && n > 1 && view->OperationState == TOperationState::osInProcess) {
        painter.SetColor(PainterColor(kGrey, 0.6));
        painter.Draw(TScenePrimitive::Lines, {M, place(P[0])});
      }
    }
    painter.SetSwitch(TSceneSwitch::LineStipple, false);
    // Drawn after the lines, at the same height as their ends.
    for (const TXYZ& p : P) GLDrawPoint(world, polyline ? TXYZ{p.x, p.y, top} : p, 5, kRed, painter);
  } catch (...) {
    scene::ReportSceneFailure("GLDrawTempPoints");
    // No feedback this frame.
  }
}
