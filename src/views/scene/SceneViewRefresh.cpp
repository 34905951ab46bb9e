// Refreshing the scene after model changes: only what changed is redrawn. A body is redrawn when
// it needs rebuilding, is selected, or was drawn selected last time (its cube's Tag is 1); an
// unselected body drawn unselected is left alone, which keeps a repaint of a large world cheap.

#include <QLineEdit>
#include <QString>
#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Scene objects with a Tag above this are not walked by the refresh; 1 marks the selected look,
// 2 to 10 sub-objects walked like their parent.
constexpr int kMaxWalkedTag = 10;
constexpr int kSelectedLookTag = 1;

QString Coordinate(double value) {
  return QString::fromStdString(FormatFloat("0.00", value));
}

// Handles of the children, so that a walk survives children destroyed by the redraws it runs.
std::vector<TSceneHandle> ChildHandles(const TSceneNode& node) {
  std::vector<TSceneHandle> handles;
  handles.reserve(node.Children().size());
  for (const auto& child : node.Children()) handles.emplace_back(child.get());
  return handles;
}

// The values are matched to the fields by position, and the iterator moves on once per field
// without a check, so a call must pass at least as many values as fields. Without a present
// element the values are ignored and the fields are emptied.
void SetTexts(std::initializer_list<QLineEdit*> edits, std::initializer_list<double> values, bool present) {
  auto value = values.begin();
  for (QLineEdit* edit : edits) {
    edit->setText(present ? Coordinate(*value) : QString());
    ++value;
  }
}

}  // namespace

void TSceneViewForm::RefreshScene() {
  if (CurWorld == nullptr) return;
  try {
    TWorld& world = *CurWorld;
    // The pixel heights are handed to the two bitmap fonts before the walks below, since
    // DrawSndLabel and RedrawMicrof write their faced labels in these fonts.
    if (world.SoundCommander != nullptr) {
      Fonts.SetPixelHeight(TSceneFontId::MicrofsWindowsBitmapFont, world.SoundCommander->MicrofLabelPixelsHeight);
      Fonts.SetPixelHeight(TSceneFontId::SoundsWindowsBitmapFont, world.SoundCommander->SoundLabelPixelsHeight);
    }
    if (CurBody == nullptr) TakeWorldBounds();
    FillCoordinatePanel();
    RefreshNet();
    // With no storey selected the floor cube has to end up empty: an existing one loses its tag
    // object and its children, and a missing one is made. With a selected storey it is left as it
    // is.
    if (world.LastSelectedFloor == nullptr) {
      if (TSceneNode* floor = Tree.FloorCube.Get()) {
        floor->TagObject = TTagObject{};
        floor->DeleteChildren();
      } else {
        Tree.MakeFloorCube();
      }
    }
    for (TSceneNode* cube : {Tree.WorldCube, Tree.SoundCube}) {
      for (const TSceneHandle& child : ChildHandles(*cube))
        if (child && child->TagObject.IsSet()) CheckSelectionState(child.Get());
    }
    // Drawings get no selection test: each one that is still alive is redrawn at every refresh,
    // provided the RedrawDXF hook is set.
    for (const TSceneHandle& child : ChildHandles(*Tree.TopoCube)) {
      if (child && child->TagObject.Drawing() != nullptr && Builders.RedrawDXF)
        Builders.RedrawDXF(*this, child->TagObject.Drawing(), child.Get());
    }
    for (const TSceneHandle& child : ChildHandles(*Tree.SolarCube))
      if (child && child->TagObject.IsSet()) CheckSelectionState(child.Get());
    DrawDistances();
  } catch (...) {
    scene::ReportSceneFailure("RefreshScene");
    // The refresh stops.
  }
  // This stands outside the try, so the viewer is repainted after a failure as well and shows
  // whatever was refreshed before it.
  GLSceneViewer1->update();
}

// Null hides all three sub-panels, because none of them equals it, and hides Panel2 too.
void TSceneViewForm::ShowCoordinateSubPanel(QWidget* panel) {
  for (QWidget* sub : {Panel3, Panel6, Panel7}) sub->setVisible(sub == panel);
  Panel2->setVisible(panel != nullptr);
}

// CurWorld is dereferenced without a test, so the caller must have made sure of it, as
// RefreshScene does. The fields are rewritten from the model at each refresh, which replaces a
// text typed but not yet applied.
void TSceneViewForm::FillCoordinatePanel() {
  const TWorld& world = *CurWorld;
  switch (ActiveOperation) {
    case TWorldOperations::wVertexEdit: {
      ShowCoordinateSubPanel(Panel3);
      const TMyVertex* v = world.LastSelectedVertex;
      const TXYZ p = v != nullptr ? v->pnt : TXYZ{};
      SetTexts({X1Edit, X2Edit, X3Edit}, {p.x, p.y, p.z}, v != nullptr);
      break;
    }
    case TWorldOperations::wEdgeEdit: {
      ShowCoordinateSubPanel(Panel6);
      const TEdge* e = world.LastSelectedEdge;
      // An edge that lacks either end counts as absent, so the six fields are filled together or
      // emptied together.
      const bool present = e != nullptr && e->v1 != nullptr && e->v2 != nullptr;
      const TXYZ a = present ? e->v1->pnt : TXYZ{};
      const TXYZ b = present ? e->v2->pnt : TXYZ{};
      SetTexts({VX1Edit, VY1Edit, VZ1Edit, VX2Edit, VY2Edit, VZ2Edit}, {a.x, a.y, a.z, b.x, b.y, b.z}, present);
      break;
    }
    case TWorldOperations::wFaceEdit: {
      ShowCoordinateSubPanel(Panel7);
      const TFace* f = world.LastSelectedFace;
      // The 0.0 is only a filler for the missing face: the field is then empty, so a visible 0.00
      // belongs to a real face.
      SetTexts({GEdit}, {f != nullptr ? f->Gval : 0.0}, f != nullptr);
      break;
    }
    default:
      ShowCoordinateSubPanel(nullptr);
      break;
  }
}

void TSceneViewForm::CheckSelectionState(TSceneNode* Obj) {
  if (Obj == nullptr) return;
  // Every level of the recursion has its own try. A failure in a sub-object ends only that call,
  // and the loop of its parent goes on with the next sibling.
  try {
    const TTagObject& M = Obj->TagObject;
    const bool cube = Obj->Kind() == TSceneNodeKind::DummyCube;
    if (auto* diagram = M.As<TMeanSolarDiagramm>()) {
      Obj->Visible = diagram->Visible;
      if (cube) return Call(Builders.RedrawSolarDiagramm, diagram, Obj);
    } else if (auto* sound = M.As<TSoundObj>()) {
      // A source's zero-radius sphere carries the same source in its tag as the cube does. The
      // test of the node kind keeps such an object from being taken for the cube and drawn into.
      Obj->Visible = sound->Visible;
      if (cube) return Call(Builders.RedrawSound, sound, Obj);
    }
    // There is no return here: the object goes on to the general part below and its sub-objects
    // may be walked, so it has to outlive the redraw.
    if (auto* field = M.As<TDelone>()) Call(Builders.RedrawDelone, field, Obj);
    if (auto* microf = M.As<TMicrofObj>()) {
      Obj->Visible = microf->Visible;
      if (cube) return Call(Builders.RedrawMicrof, microf, Obj);
    }
    // A raster plane is brought up to date in place, without a builder. Its real size is
    // multiplied by SK to get scene units: a width of 20 with an SK of 0.5 gives 10.
    if (auto* raster = M.As<TGLSRaster>(); raster != nullptr && Obj->Kind() == TSceneNodeKind::Plane) {
      platform::ScopedBusyCursor busy;
      Obj->Position = PointToScene(raster->Centroid);
      TPlaneData& plane = Obj->Plane();
      plane.Width = static_cast<float>(raster->RealWidth * SK);
      plane.Height = static_cast<float>(raster->RealHeight * SK);
      Obj->Visible = raster->Visible;
      if (raster->Visible) plane.Surface.Material.TextureEnabled = true;
      Obj->SetPitchAngle(static_cast<float>(raster->Ang.x));
      Obj->SetTurnAngle(static_cast<float>(raster->Ang.y));
      Obj->SetRollAngle(static_cast<float>(raster->Ang.z));
      plane.ShowAxes = raster->Selected;
      plane.Surface.Material.FrontDiffuse.w = static_cast<float>(raster->Alfa);
      return;
    }
    // The limit itself is still walked: an object with Tag 10 goes on, one with Tag 11 stops here.
    if (Obj->Tag > kMaxWalkedTag || !M.IsSet()) return;
    if (cube) {
      if (auto* body = M.As<TBody>()) {
        if (body->NeedRebuild || body->Selected || Obj->Tag == kSelectedLookTag)
          Call(Builders.RedrawBody, body, Obj);
        // Visibility is copied whether or not the body was redrawn, so hiding or showing an
        // unselected body needs no rebuild.
        Obj->Visible = body->Visible;
      } else if (auto* polygon = M.As<TPolygonBody>()) {
        if (polygon->NeedRebuild || polygon->Selected || Obj->Tag == kSelectedLookTag)
          Call(Builders.RedrawPolygonBody, polygon, Obj);
        Obj->Visible = polygon->Visible;
      }
    }
    // A hidden object's sub-objects are not walked. The handles are taken after the redraw above,
    // so the walk covers the children it has just made.
    if (Obj->Visible)
      for (const TSceneHandle& child : ChildHandles(*Obj))
        if (child) CheckSelectionState(child.Get());
  } catch (...) {
    scene::ReportSceneFailure("CheckSelectionState");
    // This object and its remaining sub-objects are abandoned.
  }
}
