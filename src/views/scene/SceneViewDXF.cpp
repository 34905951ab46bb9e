// The scene objects of DXF drawings under TopoCube: a cube per drawing, in it a cube per shown
// layer, in that a cube per kind of entity shown when the layer was built (polylines, lines,
// texts, points, 3D faces, circles, arcs). Only entities that reach into the world's box in plan
// are drawn. Circles and arcs are drawn round, kDXFArcSegmentsPerTurn segments to a turn, as the
// sheets draw them. A layer is built once; a refresh shows, hides or destroys layer and kind cubes
// by the drawing's flags and builds the layers shown since.

#include <cmath>
#include <vector>

#include "core/SpaceRoutines.h"
#include "exchange/DXFObject.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"

namespace {

// The kind cubes of a layer, by their Tag.
constexpr int kSplinesCube = 1;
constexpr int kLinesCube = 2;
constexpr int kTextsCube = 3;
constexpr int kPointsCube = 4;
constexpr int kFacesCube = 6;
constexpr int kCirclesCube = 7;
constexpr int kArcsCube = 8;

// Entities are drawn with alpha 0.8 so that what lies under the drawing shows through.
constexpr double kDXFLineAlpha = 0.8;
// A point without a size of its own, metres.
constexpr double kDefaultPointThickness = 0.3;

bool KindShown(const TLayer& layer, int kind) {
  switch (kind) {
    case kSplinesCube: return layer.SplinesVisible;
    case kLinesCube: return layer.LinesVisible;
    case kTextsCube: return layer.TextsVisible;
    case kPointsCube: return layer.DXFPointsVisible;
    case kFacesCube: return layer.Faces3DVisible;
    case kCirclesCube:
      return layer.CirclesVisible;
    case kArcsCube:
      return layer.ArcsVisible;
    default: return true;
  }
}

// How far a drawing's cube lifts its entities in the scene. The entities already stand at the
// world's zero height (the loader raised them by it): the cube lifts them by the rest of the
// drawing's height (CubeShift.z), so that an entity at z 0 of the file is drawn at the height the
// person set, the same when the drawing is added and after every refresh.
float DXFCubeLift(const TSceneViewForm& form, const TDXFObject& DXF) {
  const double zero = form.CurWorld != nullptr ? form.CurWorld->WorldZeroHeight : 0;
  return form.PointToScene(MakeXYZ(0, 0, DXF.CubeShift.z)).z - form.PointToScene(MakeXYZ(0, 0, zero)).z;
}

}  // namespace

int DXFLineWidth(double thickness, double SK) {
  const double w = thickness * SK;
  if (!(w >= 1)) return 1;
  if (w > 20) return 20;
  return static_cast<int>(w);
}

void TSceneViewForm::MakeDXFObject(TDXFObject* DXF) {
  if (DXF == nullptr) return;
  try {
    TSceneNode* cube = Tree.TopoCube->AddNewChild(TSceneNodeKind::DummyCube);
    cube->TagObject = DXF;
    cube->Visible = DXF->Visible;
    cube->Position.z = DXFCubeLift(*this, *DXF);
    for (std::size_t i = 0; i < DXF->Layers.size(); ++i)
      if (DXF->Layers[i].Visible) AddDXFLayerToScene(DXF, static_cast<int>(i), cube);
  } catch (...) {
    scene::ReportSceneFailure("AddDXFToScene");
    // The drawing keeps the layers made.
  }
}

void TSceneViewForm::AddDXFLayerToScene(TDXFObject* DXF, int LayerIndex, TSceneNode* DXFCube) {
  if (DXF == nullptr) return;
  TSceneNode* cube = DXFCube != nullptr ? DXFCube : TaggedChild(Tree.TopoCube, DXF);
  if (cube == nullptr) return;
  for (const auto& child : cube->Children())
    if (child->Tag == LayerIndex) return;
  TLayer* layer = DXF->Layer(LayerIndex);
  if (layer == nullptr) return;
  try {
    TSceneNode* layerCube = cube->AddNewChild(TSceneNodeKind::DummyCube);
    layerCube->Tag = LayerIndex;
    layerCube->Visible = true;
    const TBox box = CurWorld != nullptr ? CurWorld->BoundBox : TBox{};
    const auto kindCube = [layerCube](int kind) {
      TSceneNode* node = layerCube->AddNewChild(TSceneNodeKind::DummyCube);
      node->Tag = kind;
      return node;
    };
    const auto lineColor = [DXF](int aci) { return ColorWithAlpha(DXF->ACIToColor(aci), kDXFLineAlpha); };
    const auto addLine = [this](TSceneNode* parent, double thickness, const TVector4f& color,
                                std::vector<TVector3f> nodes) {
      TSceneNode* line = AddSceneLines(parent, TLineSplineMode::Lines, static_cast<float>(DXFLineWidth(thickness, SK)),
                                       color, true, std::move(nodes));
      line->Lines().Blending = TSceneBlending::Transparency;
      return line;
    };
    if (layer->SplinesVisible) {
      TSceneNode* splines = kindCube(kSplinesCube);
      for (std::size_t k = 0; k < layer->Splines.size(); ++k) {
        const TSpline& spline = layer->Splines[k];
        if (!PolygonInBox2D(spline.XY, box, false)) continue;
        std::vector<TVector3f> nodes;
        nodes.reserve(spline.XY.size() + 1);
        for (const TXYZ& p : spline.XY) nodes.push_back(PointToScene(p));
        if (spline.Closed && !spline.XY.empty()) nodes.push_back(PointToScene(spline.XY.front()));
        TSceneNode* line = addLine(splines, spline.Thickness, lineColor(spline.Color), std::move(nodes));
        line->TagObject = DXF;
        line->Tag = static_cast<int>(k);
      }
    }
    // A round entity as the polyline of its points, when any of them lies inside the world.
    const auto addRound = [&](TSceneNode* parent, const TAXYZ& points, bool closed, double thickness,
                              int aci) {
      if (!PolygonInBox2D(points, box, false)) return;
      std::vector<TVector3f> nodes;
      nodes.reserve(points.size() + 1);
      for (const TXYZ& p : points) nodes.push_back(PointToScene(p));
      if (closed && !points.empty()) nodes.push_back(PointToScene(points.front()));
      addLine(parent, thickness, lineColor(aci), std::move(nodes));
    };
    if (layer->CirclesVisible) {
      TSceneNode* circles = kindCube(kCirclesCube);
      for (const TCircle& c : layer->Circles)
        addRound(circles, ArcPoints(c.Centr, c.Radius, 0, 360, kDXFArcSegmentsPerTurn, true), true,
                 c.Thickness, c.Color);
    }
    if (layer->ArcsVisible) {
      TSceneNode* arcs = kindCube(kArcsCube);
      for (const TArc& a : layer->Arcs)
        addRound(arcs, ArcPoints(a.Centr, a.Radius, a.StartAng, a.EndAng, kDXFArcSegmentsPerTurn, false),
                 false, a.Thickness, a.Color);
    }
    if (layer->LinesVisible) {
      TSceneNode* lines = kindCube(kLinesCube);
      for (const TAcLine& line : layer->AcLines) {
        if (!PointInBox2D(line.p1, box) && !PointInBox2D(line.p2, box)) continue;
        addLine(lines, line.Thickness, lineColor(line.Color), {PointToScene(line.p1), PointToScene(line.p2)});
      }
    }
    if (layer->TextsVisible) {
      TSceneNode* texts = kindCube(kTextsCube);
      const float scale = static_cast<float>(1 / GLBoundDelta * 2);
      for (const TTextLabel& label : layer->TextLabels) {
        if (!PointInBox2D(label.p, box)) continue;
        TSceneNode* text = AddFlatText(texts, label.Text, TSceneFontId::GLWindowsBitmapFont4,
                                       ColorWithAlpha(DXF->ACIToColor(label.Color), 1), TTextLayout::Bottom,
                                       Lifted(PointToScene(label.p), 0.1), static_cast<float>(label.DefHeight) * scale);
        text->SetRollAngle(static_cast<float>(label.Angle));
      }
    }
    if (layer->DXFPointsVisible) {
      TSceneNode* points = kindCube(kPointsCube);
      for (std::size_t k = 0; k < layer->DXFPoints.size(); ++k) {
        TDXFPoint& point = layer->DXFPoints[k];
        if (!PointInBox2D(point.p, box)) continue;
        if (point.Thickness <= 0) point.Thickness = kDefaultPointThickness;
        TSceneNode* sphere = points->AddNewChild(TSceneNodeKind::Sphere);
        sphere->Visible = true;
        sphere->Tag = static_cast<int>(k);
        sphere->Position = PointToScene(point.p);
        TSphereData& data = sphere->Sphere();
        data.Radius = static_cast<float>(point.Thickness / GLBoundDelta * 2 * GLDelta);
        TSceneMaterial& m = data.Surface.Material;
        m.Blending = TSceneBlending::Transparency;
        const TVector4f color = ColorWithAlpha(DXF->ACIToColor(point.Color), 1);
        m.FrontAmbient = color;
        m.FrontDiffuse = color;
        m.FrontEmission = color;
      }
    }
    if (layer->Faces3DVisible) {
      std::vector<TVector3f> edges;
      edges.reserve(layer->Faces3D.size() * 6);
      for (const TFace3D& face : layer->Faces3D) {
        for (std::size_t i = 0; i < 3; ++i) {
          edges.push_back(PointToScene(face.Verts[i]));
          edges.push_back(PointToScene(face.Verts[(i + 1) % 3]));
        }
      }
      AddSceneLines(kindCube(kFacesCube), TLineSplineMode::Segments, 1, SceneColor(scenecolor::kGrey), false,
                    std::move(edges));
    }
  } catch (...) {
    scene::ReportSceneFailure("AddDXFLayerToScene");
    // The layer keeps what was made.
  }
}

void TSceneViewForm::RedrawDXF(TDXFObject* DXF, TSceneNode* GraphObj) {
  if (DXF == nullptr) return;
  TSceneNode* cube = GraphObj != nullptr ? GraphObj : TaggedChild(Tree.TopoCube, DXF);
  if (cube == nullptr) return;
  try {
    cube->Visible = DXF->Visible;
    cube->Position.z = DXFCubeLift(*this, *DXF);
    for (std::size_t i = 0; i < DXF->Layers.size(); ++i)
      if (DXF->Layers[i].Visible) AddDXFLayerToScene(DXF, static_cast<int>(i), cube);
    for (int i = cube->Count() - 1; i >= 0; --i) {
      TSceneNode* layerCube = cube->Child(i);
      const TLayer* layer = DXF->Layer(layerCube->Tag);
      if (layer == nullptr || !layer->Visible) {
        cube->DeleteChild(layerCube);
        continue;
      }
      layerCube->Visible = true;
      for (const auto& kind : layerCube->Children()) kind->Visible = KindShown(*layer, kind->Tag);
    }
  } catch (...) {
    scene::ReportSceneFailure("RedrawDXF");
    // The drawing stays as it was drawn.
  }
}
