// The scene objects of bodies and the building interior. A body is one cube under WorldCube
// with its mesh and edge sets; a selected building opens up into its storey outlines and its
// selected facade wall, and the rooms of the selected storey hang under FloorCube with their
// walls, windows, doors and slab openings. Polygon objects are a forest mesh with an outline,
// raster underlays a textured plane that the refresh places.
//
// A failure leaves out the object being made, keeps what was made before and is told (SceneFailures.h).

#include <array>
#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Angles.h"
#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/bodies/Wall.h"

using namespace scenecolor;

namespace {

// Tags of the objects of a body: the selected look, storey outlines, room and wall meshes,
// openings.
constexpr int kSelectedLook = 1;
// How opaque the selected relief is drawn, so that what lies under it shows.
constexpr double kSelectedReliefAlpha = 0.2;
constexpr int kStoreyOutline = 2;
constexpr int kRoomSurface = 4;
constexpr int kOpening = 5;

// Top and bottom outlines of a storey.
constexpr TVector4f kStoreyColor{0.72f, 0.45f, 0.2f, 1};
constexpr TVector4f kSelectedStoreyColor{0, 0, 1, 1};

// Copies the corner positions in node order. The mesh code below keeps that order or reverses it
// on purpose to choose the side a triangle faces.
std::array<TXYZ, 3> FacePoints(const TFace& face) {
  return {face.Nodes[0].v->pnt, face.Nodes[1].v->pnt, face.Nodes[2].v->pnt};
}

}  // namespace

// The vector is already in scene units while d is in model units, so d is scaled by SK before it
// is added. With SK = 0.2, a lift of 0.1 raises the point by 0.02.
TVector3f TSceneViewForm::Lifted(const TVector3f& v, double d) const {
  TVector3f lifted = v;
  lifted.z += static_cast<float>(d * SK);
  return lifted;
}

// ---- Bodies ---------------------------------------------------------------------------------

void TSceneViewForm::MakeBodyObject(TBody* Body) {
  if (Body == nullptr) return;
  try {
    // Cleared before anything is drawn, so a failure further down does not leave the body flagged
    // for another build.
    Body->NeedRebuild = false;
    TSceneNode* cube = Tree.WorldCube->AddNewChild(TSceneNodeKind::DummyCube);
    // The tag must be set before RedrawBody runs: AddDetails takes the body from it, and later
    // redraws and DeleteObjectFromScene find the cube by it.
    cube->TagObject = Body;
    cube->Visible = Body->Visible;
    RedrawBody(Body, cube);
  } catch (...) {
    scene::ReportSceneFailure("MakeBodyObject");
    // The body keeps what was made.
  }
}

// Rebuilds all that hangs under the body's cube from the body's present state. Without a given
// cube it is looked up by tag under WorldCube, and a body that has none is left alone. A selected
// building gets details and no solid mesh, a relief gets a coloured mesh, and other bodies get a
// plain mesh with their edges.
void TSceneViewForm::RedrawBody(TBody* Body, TSceneNode* BodyGraphObj) {
  if (Body == nullptr) return;
  try {
    TSceneNode* cube = BodyGraphObj != nullptr ? BodyGraphObj : TaggedChild(Tree.WorldCube, Body);
    if (cube == nullptr) return;
    cube->DeleteChildren();
    const bool relief = Body->BodyTip == kBodyRelief;
    if (Body->Selected) {
      cube->Tag = kSelectedLook;
      AddDetails(cube);
      // Fills FloorCube with the rooms of the last selected storey. A null or unselected storey
      // still empties that cube, so rooms of an earlier selection do not linger.
      DrawFloor(CurWorld != nullptr ? CurWorld->LastSelectedFloor : nullptr);
      // A selected building stops here without its solid mesh, which would hide the interior. A
      // selected relief goes on to its translucent mesh.
      if (!relief) return;
    } else {
      cube->Tag = 0;
    }

    TSceneNode* mesh = AddColorMesh(cube, Body, 1);
    TMeshData& triangles = mesh->Mesh();
    if (relief) {
      // In face editing the triangles show their Gval as a flat colour and a number; otherwise the
      // relief is coloured by height.
      const bool faceEdit = Body->Selected && ActiveOperation == TWorldOperations::wFaceEdit;
      // The selected relief is seen through; its own transparency (stored with the project)
      // stays as the person set it.
      const double alpha = Body->Selected ? kSelectedReliefAlpha : 1.0;
      for (const auto& face : Body->Faces) {
        const auto p = FacePoints(*face);
        const TVector3f n = ToSceneVector(face->Normal);
        std::array<TVector4f, 3> colors;
        if (faceEdit) {
          // A selected face is yellow at 0.8 opacity. The others are blended between MinColor and
          // MaxColor by the place of Gval in the range 0 to 1, with the body's own GAlpha in place
          // of the relief alpha above.
          const TVector4f c = face->Selected
                                  ? ColorWithAlpha(kYellow, 0.8)
                                  : ColorWithAlpha(BlendColorByValue(face->Gval, 0, 1, Body->MinColor, Body->MaxColor),
                                                   Body->GAlpha);
          colors = {c, c, c};
        } else {
          // Each corner takes its colour from its own model height, before scaling to the scene,
          // so triangles that meet at a point have the same colour there and the shading runs on
          // across them.
          for (int i = 0; i < 3; ++i) colors[i] = ColorWithAlpha(ColorByValue(p[i].z, Body->ColorShemeIDX), alpha);
        }
        triangles.AddTriangle({PointToScene(p[0]), n, colors[0]}, {PointToScene(p[1]), n, colors[1]},
                              {PointToScene(p[2]), n, colors[2]});
        if (faceEdit) {
          TXYZ centre{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3, (p[0].z + p[1].z + p[2].z) / 3};
          // The label sits at the mean of the three corners, moved 0.1 model units along the
          // normal so that it does not lie in the face itself. Corner heights 0, 3 and 6 give a
          // centre height of 3.
          centre = PointAlongDirection(centre, face->Normal, 0.1);
          // The text scale is divided by the scene extent so that labels keep their proportion to
          // the model: an extent of 200 gives 4 / 200 = 0.02.
          TSceneNode* label = AddFlatText(cube, FormatFloat("0.##", face->Gval), TSceneFontId::GLWindowsBitmapFont2,
                                          SceneColor(face->Selected ? kRed : kGrayText), TTextLayout::Top,
                                          PointToScene(centre), static_cast<float>(4 / GLBoundDelta));
          label->SetDirection(n);
        }
      }
      // The selected relief ends with its mesh and gets no edge lines.
      if (Body->Selected) return;
      std::vector<TVector3f> regular;
      std::vector<TVector3f> irregular;
      for (const auto& edge : Body->Edges) {
        // Points go in as pairs because Segments mode reads every two nodes as one separate line.
        // Interior edges go to the second set, and then only when the body asks for them.
        if (edge->tip != kEdgeInterior) {
          regular.push_back(PointToScene(edge->v1->pnt));
          regular.push_back(PointToScene(edge->v2->pnt));
        } else if (Body->ShowNonRegularRibs) {
          irregular.push_back(PointToScene(edge->v1->pnt));
          irregular.push_back(PointToScene(edge->v2->pnt));
        }
      }
      TSceneNode* grey =
          AddSceneLines(cube, TLineSplineMode::Segments, 1, SceneColor(kGrey), false, std::move(regular));
      // This offset is in scene units, unlike Lifted, which scales by SK. It raises the lines
      // above the surface they run along, where they would otherwise compete with it for the same
      // depth.
      grey->Position.z += 0.01f;
      TSceneNode* pale =
          AddSceneLines(cube, TLineSplineMode::Segments, 1, SceneColor(kPaleGreen), false, std::move(irregular));
      pale->Position.z = grey->Position.z;
      return;
    }

    const TVector4f color = ColorWithAlpha(Body->FaceColor, Body->Alfa);
    const bool forest = Body->BodyTip == kBodyForest;
    for (const auto& face : Body->Faces) {
      // The top faces of a forest are left out, so it is open from above and its inner sides can
      // be seen.
      if (forest && face->tip == kFaceTop) continue;
      const auto p = FacePoints(*face);
      const TVector3f n = ToSceneVector(face->Normal);
      TVector3f a = PointToScene(p[0]);
      TVector3f b = PointToScene(p[1]);
      TVector3f c = PointToScene(p[2]);
      AddSceneTriangle(triangles, a, b, c, n, color);
      if (!forest) continue;
      // Forest faces are added a second time with two corners swapped, so that they also show from
      // the other side. The second copy of a bottom face is lifted by 0.1 model units, which keeps
      // the two horizontal layers apart.
      if (face->tip == kFaceBottom) {
        a = Lifted(a, 0.1);
        b = Lifted(b, 0.1);
        c = Lifted(c, 0.1);
      }
      AddSceneTriangle(triangles, a, c, b, n, color);
    }
    std::vector<TVector3f> edges;
    for (const auto& edge : Body->Edges)
      if (edge->tip != kEdgeInterior) {
        edges.push_back(PointToScene(edge->v1->pnt));
        edges.push_back(PointToScene(edge->v2->pnt));
      }
    AddSceneLines(cube, TLineSplineMode::Segments, 1, SceneColor(kGrey), false, std::move(edges));
  } catch (...) {
    scene::ReportSceneFailure("RedrawBody");
    // The body keeps what was made.
  }
}

// Adds what a selected body shows in place of its solid: side labels along a screen, the outlines
// of its storeys and its selected wall. The body comes from the parent's TagObject, so a parent
// that is untagged or tagged with something else gets nothing.
void TSceneViewForm::AddDetails(TSceneNode* Parent) {
  if (Parent == nullptr) return;
  TBody* body = Parent->TagObject.As<TBody>();
  if (body == nullptr) return;
  try {
    if (body->BodyTip == kBodyScreen && !body->LinkedPLBodyes.empty() && body->LinkedPLBodyes.front() != nullptr) {
      const std::vector<TMyVertex*>& verts = body->LinkedPLBodyes.front()->Verts;
      // Written as i + 1 < size so that an empty list or a single vertex gives no pass; size() - 1
      // would wrap around for an empty list. Three vertices give two labelled segments.
      for (std::size_t i = 0; i + 1 < verts.size(); ++i) {
        const TXYZ a = verts[i]->pnt;
        const TXYZ b = verts[i + 1]->pnt;
        const TXYZ m = PointAlongLine(a, b, Distance3D(a, b) / 2);
        // One left normal serves both labels: +0.3 along it puts the first on the left of the
        // direction from a to b, and -0.3 puts the second on the right.
        const TXYZ n = LeftNormal2D(a, b);
        const float roll = static_cast<float>(DirectionAngle2D(b, a));
        const float scale = static_cast<float>(1 / GLBoundDelta);
        AddFlatText(Parent, "левая сторона", TSceneFontId::GLWindowsBitmapFont2, SceneColor(kGrayText),
                    TTextLayout::Bottom, PointToScene(PointAlongDirection(m, n, 0.3)), scale)
            ->SetRollAngle(roll);
        AddFlatText(Parent, "правая сторона", TSceneFontId::GLWindowsBitmapFont2, SceneColor(kGrayText),
                    TTextLayout::Top, PointToScene(PointAlongDirection(m, n, -0.3)), scale)
            ->SetRollAngle(roll);
      }
    }
    for (const auto& floor : body->Floors) AddFloorToBody(floor.get(), Parent);
    for (const auto& wall : body->Walls) {
      if (!wall->Selected) continue;
      // In plan a wall is reduced to the line between its first two points; in 3D its own faces
      // are drawn as a highlighted mesh.
      if (is2D) {
        AddSceneLines(Parent, TLineSplineMode::Segments, 2, SceneColor(kGrey), true,
                      {PointToScene(wall->Points[0]), PointToScene(wall->Points[1])});
      } else {
        TSceneNode* mesh = AddMaterialMesh(Parent, "RoomSelected", wall.get(), 0);
        for (const TFace* face : wall->WallFaces) {
          const auto p = FacePoints(*face);
          AddSceneTriangle(mesh->Mesh(), PointToScene(p[0]), PointToScene(p[1]), PointToScene(p[2]),
                           ToSceneVector(face->Normal));
        }
      }
      // The walk ends at the first selected wall, so one wall at most is highlighted even if
      // several carry the flag.
      break;
    }
  } catch (...) {
    scene::ReportSceneFailure("AddDetails");
    // The details end.
  }
}

namespace {

// Draws three lines for a storey: the outer perimeter near the top, the outer perimeter near the
// base and the inner perimeter near the base in grey. Offsets are in model units from the
// perimeter's own height. A storey 3 high gets its outer lines at 2.9 and 0.1, so the top line of
// one storey and the base line of another standing directly on it are 0.2 apart rather than
// overlapping.
void AddStoreyOutlines(TSceneViewForm& form, TFloor* f, TSceneNode* parent, const TVector4f& color) {
  const TAXYZ outer = f->GetPerimeter();
  const TAXYZ inner = f->GetInnerPerimeter();
  const auto raised = [&form](const TAXYZ& points, double dz) {
    std::vector<TVector3f> nodes;
    nodes.reserve(points.size());
    // Each point is taken by value, so the lift stays out of the perimeter arrays and both outer
    // lines start from the same heights.
    for (TXYZ p : points) {
      p.z += dz;
      nodes.push_back(form.PointToScene(p));
    }
    return nodes;
  };
  for (auto [points, dz, c] : {std::tuple{&outer, f->FloorHeight - 0.1, color}, std::tuple{&outer, 0.1, color},
                               std::tuple{&inner, 0.1, SceneColor(kGrey)}}) {
    TSceneNode* line = AddSceneLines(parent, TLineSplineMode::Lines, 1, c, false, raised(*points, dz));
    // The three lines are not grouped under a node of their own, so each one carries the storey
    // and the kind of object itself.
    line->TagObject = f;
    line->Tag = kStoreyOutline;
  }
}

}  // namespace

// Used for the storeys of a selected body. The colour does not depend on the storey's selection
// and rooms are not drawn here, because RedrawBody has DrawFloor show the selected storey's rooms
// under FloorCube.
void TSceneViewForm::AddFloorToBody(TFloor* f, TSceneNode* ParentObj) {
  if (f == nullptr || ParentObj == nullptr) return;
  try {
    AddStoreyOutlines(*this, f, ParentObj, kStoreyColor);
  } catch (...) {
    scene::ReportSceneFailure("AddFloorToBody");
    // The outlines made so far stay.
  }
}

// Unlike AddFloorToBody, this marks the selected storey by colour and adds its rooms. The rooms go
// straight under ParentObj, without the cube per room that DrawRoom makes.
void TSceneViewForm::AddFloor(TFloor* f, TSceneNode* ParentObj) {
  if (f == nullptr || ParentObj == nullptr) return;
  try {
    AddStoreyOutlines(*this, f, ParentObj, f->Selected ? kSelectedStoreyColor : kStoreyColor);
    if (f->Selected)
      for (const auto& room : f->Rooms) AddRoom(room.get(), ParentObj);
  } catch (...) {
    scene::ReportSceneFailure("AddFloor");
    // What was drawn stays.
  }
}

// ---- The selected storey --------------------------------------------------------------------

void TSceneViewForm::DrawFloor(TFloor* Floor) {
  TSceneNode* floorCube = Tree.FloorCube.Get();
  if (floorCube == nullptr) return;
  try {
    floorCube->DeleteChildren();
    // The cube has to be a direct child of WorldCube, since DeleteObjectFromScene looks for it
    // among those children.
    if (floorCube->Parent() != Tree.WorldCube) floorCube->MoveTo(Tree.WorldCube);
    if (Floor == nullptr || !Floor->Selected) return;
    floorCube->TagObject = Floor;
    // No node is passed, so DrawRoom makes a cube for each room; the old ones have just been
    // deleted.
    for (const auto& room : Floor->Rooms) DrawRoom(room.get(), nullptr);
  } catch (...) {
    scene::ReportSceneFailure("DrawFloor");
    // The rooms drawn so far stay.
  }
}

// Serves both the first drawing and a redraw. Without a given node, the room's cube is looked up
// by tag under FloorCube and made if there is none, so drawing a room again replaces its content
// instead of adding a second copy.
void TSceneViewForm::DrawRoom(TRoom* Room, TSceneNode* RoomGraphObj) {
  if (Room == nullptr) return;
  try {
    TSceneNode* cube = RoomGraphObj;
    if (cube == nullptr) {
      TSceneNode* floorCube = Tree.FloorCube.Get();
      if (floorCube == nullptr) return;
      cube = TaggedChild(floorCube, Room);
      if (cube == nullptr) cube = floorCube->AddNewChild(TSceneNodeKind::DummyCube);
    }
    cube->DeleteChildren();
    // Without this tag the lookup above would miss the cube on the next redraw and make another.
    cube->TagObject = Room;
    cube->Tag = Room->Selected ? kSelectedLook : 0;
    AddRoom(Room, cube);
  } catch (...) {
    scene::ReportSceneFailure("DrawRoom");
    // The room keeps what was made.
  }
}

// Draws the floor surface, the outline, the walls and the openings of both slabs. Neither this
// method nor those it calls for walls and openings catch failures; an exception ends the whole
// room and is reported by DrawRoom or AddFloor.
void TSceneViewForm::AddRoom(TRoom* r, TSceneNode* ParentObj) {
  if (r == nullptr || ParentObj == nullptr) return;
  TSceneNode* mesh = AddMaterialMesh(ParentObj, r->Selected ? "RoomSelected" : "Room", r, kRoomSurface);
  if (r->RoomFloor.size() >= 2) {
    const TVector3f up = MakeVector3f(0, 0, 1);
    TMeshData& data = mesh->Mesh();
    // The corners go in as 2, 1, 0, which reverses their stored order to go with the upward
    // normal. The lift of 0.01 model units keeps the floor from coinciding with a surface at the
    // same height.
    for (const TSimpleTr& t : r->RoomFloor)
      AddSceneTriangle(data, Lifted(PointToScene(t[2]), 0.01), Lifted(PointToScene(t[1]), 0.01),
                       Lifted(PointToScene(t[0]), 0.01), up);
  }
  std::vector<TVector3f> outline;
  for (const TXYZ& p : r->OutPerimeter) outline.push_back(PointToScene(p));
  AddSceneLines(ParentObj, TLineSplineMode::Lines, 1, SceneColor(kGrey), true, std::move(outline));
  for (const auto& wall : r->RoomWalls) AddRoomWall(wall.get(), ParentObj);
  // Openings may belong to the slab above or the slab below, and either slab may be absent.
  for (const TRoomFloorWall* slab : {r->RoomUpWall.get(), r->RoomFloorWall.get()})
    if (slab != nullptr)
      for (const auto& gap : slab->Gaps) AddFloorGap(gap.get(), ParentObj);
}

// In 3D a wall is an upright rectangle with its openings beneath it in the tree. In plan it is a
// line coloured by selection, with its length and the distance to the calculation point added when
// they are asked for. A wall lacking either end vertex is skipped.
void TSceneViewForm::AddRoomWall(TRoomWall* w, TSceneNode* ParentObj) {
  if (w == nullptr || ParentObj == nullptr || w->v1 == nullptr || w->v2 == nullptr) return;
  const TRoom* room = w->ParentRoom;
  const TXYZ v1 = w->v1->pnt;
  const TXYZ v2 = w->v2->pnt;
  if (!is2D) {
    // A wall without a parent room has no height to take and gets 0.
    const double height = room != nullptr ? room->RoomHeight : 0;
    TSceneNode* mesh = AddMaterialMesh(ParentObj, w->Selected ? "RoomSelected" : "Room", w, kRoomSurface);
    const TVector3f A = PointToScene(v1);
    const TVector3f B = PointToScene(v2);
    const TVector3f C = PointToScene({v2.x, v2.y, v2.z + height});
    const TVector3f D = PointToScene({v1.x, v1.y, v2.z + height});
    const TVector3f n = ToSceneVector(w->Normal);
    // The two triangles share the diagonal from B to D.
    AddSceneTriangle(mesh->Mesh(), A, D, B, n);
    AddSceneTriangle(mesh->Mesh(), B, D, C, n);
    for (const auto& gap : w->Gaps) AddGap(gap.get(), mesh);
    return;
  }

  TVector3f a = PointToScene(v1);
  TVector3f b = PointToScene(v2);
  std::int32_t color = kGreen;
  float width = 2;
  // The wall's own selection wins over SelectedRoomWall. A selected line is also raised by 0.1
  // scene units, so that it lies above the lines of walls meeting it.
  if (w->Selected) {
    color = kBlue;
    width = 4;
    a.z += 0.1f;
    b.z += 0.1f;
  } else if (w == SelectedRoomWall) {
    color = kAqua;
    width = 4;
  }
  TSceneNode* last = AddSceneLines(ParentObj, TLineSplineMode::Lines, width, SceneColor(color), true, {a, b});
  // Measurements are limited to the walls of a selected room, which keeps the plan readable.
  if (room != nullptr && room->Selected && CurWorld != nullptr) {
    double h = 1 / GLBoundDelta;
    if (CurWorld->Params.ShowRoomWallLength) {
      const double L = Distance2D(v1, v2);
      h = CurWorld->Params.RoomWallLengthTextHeight;
      // Text too large for the wall is reduced to a sixth of its length. A wall 3 long with h = 1
      // has 5 > 3, so h becomes 0.5, and the text is then placed at 3 / 2 - 2 * 0.5 = 0.5 from v1.
      if (5 * h > L) h = L / 6;
      TXYZ at = PointAlongDirection(PointAlongLine(v1, v2, L / 2 - 2 * h), w->Normal, 0.03);
      // Raised by one model unit so that the number is not covered by the lines it belongs to.
      at.z += 1;
      AddFlatText(ParentObj, FormatFloat("0.00", L), TSceneFontId::GLWindowsBitmapFont2, SceneColor(kRed),
                  TTextLayout::Bottom, PointToScene(at), static_cast<float>(2 * h / GLBoundDelta))
          ->SetRollAngle(static_cast<float>(DirectionAngle2D(v2, v1)));
    }
    // The distance from the calculation point to this wall is shown while that point is being
    // moved.
    if (ActiveOperation == TWorldOperations::wMoveCalcPoint && OperationState == TOperationState::osInProcess) {
      const TXYZ c = room->CalcPoint;
      TXYZ q = ClosestPointOnSegment2D(v1, v2, c);
      // The closest point is found in plan, so it takes the height of the calculation point to
      // keep the distance line level.
      q.z = c.z;
      const double d = Distance2D(c, q);
      // The text stands a quarter of the way from the calculation point to the wall: for a
      // distance of 4, at 1 from the point.
      TXYZ at = PointAlongLine(c, q, d / 4);
      at.z += 1;
      AddFlatText(ParentObj, FormatFloat("0.00", d) + "m", TSceneFontId::GLWindowsBitmapFont2, SceneColor(kBlack),
                  TTextLayout::Bottom, PointToScene(at), static_cast<float>(2 * h / GLBoundDelta))
          ->SetRollAngle(static_cast<float>(DirectionAngle2D(q, c)));
      last = AddSceneLines(ParentObj, TLineSplineMode::Lines, 1, SceneColor(kGrey), true,
                           {PointToScene(q), PointToScene(c)});
    }
  }
  // In plan the openings hang under the last line made, which is the distance line while the
  // calculation point is being moved and the wall line otherwise. Their nodes are in scene
  // coordinates, so an offset given to that parent would shift them too.
  for (const auto& gap : w->Gaps) AddGap(gap.get(), last);
}

namespace {

// Segments joining two rings point by point and each ring's neighbours; both rings repeat their
// first point at the end.
std::vector<TVector3f> RingSegments(const std::vector<TVector3f>& inner, const std::vector<TVector3f>& outer) {
  std::vector<TVector3f> nodes;
  for (std::size_t i = 0; i < inner.size(); ++i) {
    nodes.push_back(inner[i]);
    nodes.push_back(outer[i]);
  }
  for (std::size_t i = 0; i + 1 < inner.size(); ++i) {
    nodes.push_back(inner[i]);
    nodes.push_back(inner[i + 1]);
    nodes.push_back(outer[i]);
    nodes.push_back(outer[i + 1]);
  }
  return nodes;
}

}  // namespace

// Draws a window or door as a plan symbol or, in 3D, as a frame between its two outlines. Plan
// drawing reads the first two points of Points and OutPoints, 3D drawing the first four.
void TSceneViewForm::AddGap(TGap* g, TSceneNode* ParentObj) {
  if (g == nullptr || ParentObj == nullptr) return;
  TSceneNode* line = nullptr;
  if (is2D) {
    std::int32_t color = kPurple;
    float width = 2;
    if (g->Selected) {
      color = kRed;
      width = 3;
    } else if (g == SelectedGap) {
      color = kAqua;
      width = 3;
    }
    const auto& P = g->Points;
    const auto& O = g->OutPoints;
    const double q = g->Props.QuartaWidth;
    const double b = g->Props.BlockSize;
    std::vector<TVector3f> nodes;
    // One unbroken line: round the rectangle back to P[0], then along the side towards O[0],
    // across, a step back and across again. The cross lines lie q and q + b from the O side; with
    // q = 0.1 and b = 0.05 they are at 0.1 and 0.15.
    for (const TXYZ& p : {P[0], P[1], O[1], O[0], P[0], PointAlongLine(O[0], P[0], q), PointAlongLine(O[1], P[1], q),
                          PointAlongLine(O[1], P[1], q + b), PointAlongLine(O[0], P[0], q + b)})
      nodes.push_back(PointToScene(p));
    line = AddSceneLines(ParentObj, TLineSplineMode::Lines, width, SceneColor(color), false, std::move(nodes));
  } else {
    TXYZ n{};
    if (g->RoomWall != nullptr) n = g->RoomWall->Normal;
    // n is a local copy, so the wall keeps its normal. The ring from Points is moved 0.1 model
    // units against that normal, out of the plane of the wall surface.
    NegateVector(n);
    std::vector<TVector3f> inner;
    std::vector<TVector3f> outer;
    // The index runs 0, 1, 2, 3, 0, which repeats the first corner as RingSegments expects.
    for (int i = 0; i <= 4; ++i) {
      inner.push_back(PointToScene(PointAlongDirection(g->Points[i % 4], n, 0.1)));
      outer.push_back(PointToScene(g->OutPoints[i % 4]));
    }
    line = AddSceneLines(ParentObj, TLineSplineMode::Segments, 2, SceneColor(g->Selected ? kRed : kPurple), false,
                         RingSegments(inner, outer));
  }
  // Both branches above have set the line, so the opening's tag is put on in one place.
  line->TagObject = g;
  line->Tag = kOpening;
}

// Draws an opening in a slab. An empty Points is refused at the start because the plan branch
// reads the first node to close its line.
void TSceneViewForm::AddFloorGap(TFloorGap* g, TSceneNode* ParentObj) {
  if (g == nullptr || ParentObj == nullptr || g->Points.empty()) return;
  const TVector4f color = SceneColor(g->Selected ? kRed : kWhite);
  TSceneNode* line = nullptr;
  if (is2D) {
    std::vector<TVector3f> nodes;
    for (const TXYZ& p : g->Points) nodes.push_back(PointToScene(p));
    // Repeats the first node to close the line. push_back copes with an element of its own vector,
    // even when it has to reallocate.
    nodes.push_back(nodes.front());
    line = AddSceneLines(ParentObj, TLineSplineMode::Lines, 3, color, false, std::move(nodes));
  } else {
    const std::size_t k = std::min(g->Points.size(), g->OutPoints.size());
    // Must come before the loop, which takes the index modulo k. The rings are cut to their common
    // length: 5 points against 4 gives k = 4 and the indices 0, 1, 2, 3, 0.
    if (k == 0) return;
    std::vector<TVector3f> inner;
    std::vector<TVector3f> outer;
    for (std::size_t i = 0; i <= k; ++i) {
      TXYZ p = g->Points[i % k];
      // Lowers a copy by 0.1 model units; the opening keeps its points.
      p.z -= 0.1;
      inner.push_back(PointToScene(p));
      outer.push_back(PointToScene(g->OutPoints[i % k]));
    }
    line = AddSceneLines(ParentObj, TLineSplineMode::Segments, 2, color, false, RingSegments(inner, outer));
  }
  line->TagObject = g;
  line->Tag = kOpening;
}

// ---- Polygon objects and raster planes --------------------------------------------------------

namespace {

// Shared by making and redrawing, so both give the same content. It only adds nodes, and a redraw
// has to empty the cube first.
void DrawPolygonContent(TSceneViewForm& form, TPolygonBody* object, TSceneNode* cube) {
  TSceneNode* mesh = AddMaterialMesh(cube, "forest", object, 1);
  // Position is in scene units, so the 0.05 model units are scaled by SK. The mesh alone is
  // raised, not the outline.
  mesh->Position.z += static_cast<float>(0.05 * form.SK);
  for (const auto& face : object->Faces) {
    const auto p = FacePoints(*face);
    AddSceneTriangle(mesh->Mesh(), form.PointToScene(p[0]), form.PointToScene(p[1]), form.PointToScene(p[2]),
                     ToSceneVector(face->Normal));
  }
  std::vector<TVector3f> outline;
  for (const TXYZ& p : object->Perimeter) outline.push_back(form.PointToScene(p));
  AddSceneLines(cube, TLineSplineMode::Lines, 1, SceneColor(object->Selected ? kYellow : kGrey), true,
                std::move(outline));
}

// Objects of these two kinds get no cube from MakePolygonBodyObject.
bool HasPolygonObject(const TPolygonBody& object) {
  return object.PLGBodyTip != kPolygonForest && object.PLGBodyTip != kPolygonSoundSurface;
}

}  // namespace

void TSceneViewForm::MakePolygonBodyObject(TPolygonBody* PLGBody) {
  if (PLGBody == nullptr || !HasPolygonObject(*PLGBody)) return;
  try {
    PLGBody->NeedRebuild = false;
    TSceneNode* cube = Tree.WorldCube->AddNewChild(TSceneNodeKind::DummyCube);
    // RedrawPolygonBody finds the cube again by this tag.
    cube->TagObject = PLGBody;
    cube->Visible = PLGBody->Visible;
    DrawPolygonContent(*this, PLGBody, cube);
  } catch (...) {
    scene::ReportSceneFailure("MakePolygonBodyObject");
    // The object keeps what was made.
  }
}

void TSceneViewForm::RedrawPolygonBody(TPolygonBody* PLGBody, TSceneNode* BodyGraphObj) {
  // This test is narrower than HasPolygonObject. A forest passes it and is drawn if the caller
  // supplies a node or a tagged cube exists; otherwise the missing cube ends the call.
  if (PLGBody == nullptr || PLGBody->PLGBodyTip == kPolygonSoundSurface) return;
  try {
    TSceneNode* cube = BodyGraphObj != nullptr ? BodyGraphObj : TaggedChild(Tree.WorldCube, PLGBody);
    if (cube == nullptr) return;
    cube->DeleteChildren();
    // The cube outlives its children, so its visibility and tag are brought up to date along with
    // the new content.
    cube->Visible = PLGBody->Visible;
    cube->Tag = PLGBody->Selected ? kSelectedLook : 0;
    DrawPolygonContent(*this, PLGBody, cube);
  } catch (...) {
    scene::ReportSceneFailure("RedrawPolygonBody");
    // The object keeps what was made.
  }
}

// Makes the plane hidden and with its texture switched off, though the file name is already
// recorded. SK must be valid by then, because size and position are fixed here in scene units.
void TSceneViewForm::MakeRasterPlane(TGLSRaster* Tex) {
  if (Tex == nullptr) return;
  try {
    TSceneNode* plane = Tree.WorldCube->AddNewChild(TSceneNodeKind::Plane);
    plane->TagObject = Tex;
    plane->Visible = false;
    TPlaneData& data = plane->Plane();
    data.Surface.TextureFile = Tex->FileName;
    data.Surface.Material.Texture = TSceneTexture::File;
    data.Surface.Material.TextureNearest = false;
    data.Surface.Material.TextureEnabled = false;
    data.Surface.Material.Blending = TSceneBlending::Transparency;
    // With transparency blending, the raster's opacity is carried by the alpha of the front
    // diffuse colour.
    data.Surface.Material.FrontDiffuse.w = static_cast<float>(Tex->Alfa);
    // The real size is in model units: a raster 50 wide at SK = 0.2 gives a plane 10 wide.
    data.Width = static_cast<float>(Tex->RealWidth * SK);
    data.Height = static_cast<float>(Tex->RealHeight * SK);
    plane->Position = PointToScene(Tex->Centroid);
    plane->SetPitchAngle(static_cast<float>(Tex->Ang.x));
    plane->SetTurnAngle(static_cast<float>(Tex->Ang.y));
    plane->SetRollAngle(static_cast<float>(Tex->Ang.z));
  } catch (...) {
    scene::ReportSceneFailure("MakeRasterPlane");
    // The plane stays without picture.
  }
}
