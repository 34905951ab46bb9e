// The pick of a DXF primitive in pointer mode: while the object tree shows a drawing's layer on its
// DXF page, the polyline of that layer under the cursor is lit yellow, and a click on it asks what
// it becomes and hands its points, laid on the relief, to the outline tool of that family.

#include <QGroupBox>
#include <exception>
#include <string_view>

#include "exchange/DXFLayerBuildings.h"
#include "exchange/DXFObject.h"
#include "views/kit/SceneShell.h"
#include "views/scene/DXFObjectTipDlg.h"
#include "views/scene/SceneCursors.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/queries/WorldQueries.h"

using Op = TWorldOperations;

namespace {

// The polylines of a layer stand in its kind cube of Tag 1 (SceneViewDXF.cpp).
constexpr int kPolylinesCube = 1;
const TVector4f kLitLine{1, 1, 0, 1};

// The outline tools of the families, in the dialog's order.
constexpr Op kFamilyTools[] = {Op::wDrawPolygon, Op::wDrawPolyline, Op::wAddLineSound, Op::wAddSurfaceSound};

struct TCurrentLayer {
  TDXFObject* Drawing = nullptr;
  int Index = -1;
};

// The drawing and layer the tree shows, when the pick is armed.
bool Armed(const TSceneViewForm& f, TCurrentLayer& layer) {
  if (f.ActiveOperation != Op::wDefault) return false;
  ISceneGuide* guide = SceneGuide();
  if (guide == nullptr || !guide->DXFPageActive()) return false;
  layer.Drawing = guide->CurDXF();
  layer.Index = guide->CurDXFLayerIDX();
  return layer.Drawing != nullptr && layer.Index >= 0;
}

bool OnLayer(const TSceneNode* node, const TCurrentLayer& layer) {
  if (node == nullptr || node->Kind() != TSceneNodeKind::Lines || !node->TagObject.Is(layer.Drawing)) return false;
  const TSceneNode* kind = node->Parent();
  if (kind == nullptr || kind->Tag != kPolylinesCube) return false;
  const TSceneNode* cube = kind->Parent();
  return cube != nullptr && cube->Tag == layer.Index;
}

// The lit line, if it still exists, gets its own colour back.
void GiveColourBack(TSceneViewForm& f) {
  TSceneNode* lit = f.PrevSceneObj.Get();
  if (lit != nullptr && lit->Kind() == TSceneNodeKind::Lines) lit->Lines().LineColor = f.PrevObjColor;
}

// The family chosen for the primitive (0 to 3), or -1 on Cancel.
int AskFamily(TSceneViewForm& f) {
  TDXFObjectTipDlgForm dialog(&f);
  const bool ok = f.Dialogs.DXFFamily ? f.Dialogs.DXFFamily(dialog) : dialog.exec() == QDialog::Accepted;
  return ok ? dialog.ItemIndex() : -1;
}

// Every point takes the height of the relief under it, or 0 where there is none.
void LayOnRelief(const TWorld& w, TAXYZ& points) {
  for (TXYZ& p : points) {
    const TXYZ top = MakeXYZ(p.x, p.y, w.BoundBox[1].z + w.BoundDelta);
    const TXYZ bottom = MakeXYZ(p.x, p.y, w.BoundBox[0].z + 1);
    TXYZ hit;
    if (TWorldQueries(w).CheckReliefOnLine(top, bottom, hit))
      p = hit;
    else
      p.z = 0;
  }
}

}  // namespace

void TSceneEditTools::DXFHover(TSceneViewForm& f, int X, int Y) {
  TCurrentLayer layer;
  if (!Armed(f, layer)) return;
  try {
    TSceneNode* hit = f.GetClassPickedObject(X, Y, "TGLLines");
    if (hit == nullptr) {
      GiveColourBack(f);
      f.PrevSceneObj.Reset();
      f.SetViewerCursor(TViewCursor::crDefault);
    } else if (OnLayer(hit, layer)) {
      GiveColourBack(f);
      f.PrevSceneObj = hit;
      f.PrevObjColor = hit->Lines().LineColor;
      hit->Lines().LineColor = kLitLine;
      f.GLSceneViewer1->setCursor(Qt::PointingHandCursor);
    }
    f.GLSceneViewer1->update();
  } catch (...) {
    f.PrevSceneObj.Reset();
    f.SetViewerCursor(TViewCursor::crDefault);
    scene::ReportSceneFailure("DXFHover");
  }
}

bool TSceneEditTools::DXFPickUp(TSceneViewForm& f) {
  TCurrentLayer layer;
  if (!Armed(f, layer) || !OnLayer(f.PrevSceneObj.Get(), layer)) return false;
  try {
    const int entity = f.PrevSceneObj->Tag;
    const int family = AskFamily(f);
    if (family < 0 || family >= static_cast<int>(std::size(kFamilyTools))) return false;
    TWorld& w = *f.CurWorld;
    const bool polyline = family == 1 || family == 2;
    TAXYZ points = GetSingleDXFLayerPolygon(layer.Drawing, layer.Index, entity, polyline);
    LayOnRelief(w, points);
    f.WndTempPoints = std::move(points);
    f.ActiveOperation = kFamilyTools[family];
    f.OperationState = TOperationState::osEnd;
    f.SetViewerCursor(TViewCursor::crDefault);
    f.GridPanel->show();
    f.FillGridPanel();
    f.FillPolygonDlgPanel();
    if (family == 3)
      f.Panel5->setFocus();
    else
      f.ObjTypeRadioGroup->setFocus();
    f.SceneLocked = true;
    return true;
  } catch (...) {
    // The click goes on as a pointer-mode click.
    scene::ReportSceneFailure("DXFPick");
    return false;
  }
}
