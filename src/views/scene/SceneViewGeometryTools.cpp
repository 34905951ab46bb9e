// Picking and editing body geometry by mouse: vertices, edges and relief faces of the selected
// body, cross-section cuts of roads and screens, and the sources and calculation points on the
// line of sight.

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

using St = TOperationState;

namespace {

constexpr double kHoverFactor = 4;
// Used for clicks on vertices and for sources and calculation points in both hover and click; the
// hover over vertices and edges takes the larger factor.
constexpr double kPickFactor = 2;
// A mouse path shorter than this counts as a click on one face, a longer one as a selection box.
constexpr double kFaceBoxMinimum = 0.5;
constexpr std::uint8_t kVertexSkippedByBox = 2;
constexpr std::uint8_t kFaceSkippedByBox = 4;
constexpr int kSoundTipRoad = 7;

bool IsRoadOrScreen(const TBody* b) {
  return b != nullptr && (b->BodyTip == kBodyRoad || b->BodyTip == kBodyScreen);
}

// Compares pointers, so it finds this very object and not an equal one.
bool Selected(const TWorld& w, const TWorldBasis* obj) {
  return std::find(w.Selection.begin(), w.Selection.end(), obj) != w.Selection.end();
}

// A body hit that is not selected and not the relief becomes the single selection.
bool SelectHitBody(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TBody* hit = f.gFindedBody;
  // False tells the caller that nothing was selected, so VertexUp can go on to its box selection.
  // The relief is refused here because its vertices and faces are picked by box.
  if (hit == nullptr || hit->Selected || hit == w.Relief) return false;
  AddToSelection(w, hit, false, true);
  f.RefreshScene();
  return true;
}

void SetText(QLineEdit* edit, const std::string& text) {
  edit->setText(QString::fromStdString(text));
}

void ShowEdgeLabel(TSceneViewForm& f, const TBody* body, const TEdge* edge) {
  // Hidden first, so a body of another kind, or an edge in neither list, leaves no label from the
  // edge before.
  f.PLEdgeLabel->hide();
  if (!IsRoadOrScreen(body)) return;
  for (std::size_t i = 0; i < body->UpPLEdges.size(); ++i) {
    const bool upper = body->UpPLEdges[i] == edge;
    // The lower list may be shorter than the upper one, so its index is checked before it is read.
    const bool lower = i < body->DownPLEdges.size() && body->DownPLEdges[i] == edge;
    if (!upper && !lower) continue;
    f.PLEdgeLabel->setText(QString::fromUtf8(upper ? "верхнее ребро" : "нижнее ребро"));
    QPalette palette = f.PLEdgeLabel->palette();
    palette.setColor(QPalette::WindowText, upper ? QColor(0xFF, 0, 0) : QColor(0, 0x80, 0));
    f.PLEdgeLabel->setPalette(palette);
    f.PLEdgeLabel->show();
    return;
  }
}

}  // namespace

// ---- Vertices ---------------------------------------------------------------------------------

void TSceneEditTools::VertexHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C) {
  // VertexDown leaves this state when it hits a vertex or Ctrl is held, which keeps the hover from
  // replacing SelectedVertex until VertexUp restores the state.
  if (f.OperationState != St::osBegin) return;
  TBody* body = f.CurWorld->LastSelectedBody;
  f.SelectedVertex = body != nullptr ? body->CheckVertexByLine(E, Far(E, C, kHoverFactor), f.is2D) : nullptr;
  // Redrawn even when no vertex was found, so that the body also shows the loss of the one under
  // the cursor before.
  if (body != nullptr) f.RedrawBody(body);
}

void TSceneEditTools::VertexDown(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& C) {
  TWorld& w = *f.CurWorld;
  // Ctrl alone is enough to stop the hover, since a Ctrl drag may be the start of a selection box
  // with no vertex under it.
  f.OperationState = Shift.Ctrl ? St::osInProcess : St::osBegin;
  TBody* body = w.LastSelectedBody;
  f.SelectedVertex = body != nullptr ? body->CheckVertexByLine(E, Far(E, C, kPickFactor), f.is2D) : nullptr;
  if (f.SelectedVertex == nullptr) return;
  // A click on a selected vertex takes it out of the selection; Ctrl only matters when one is
  // added.
  if (Selected(w, f.SelectedVertex)) {
    DeleteFromSelection(w, f.SelectedVertex);
  } else {
    AddToSelection(w, f.SelectedVertex, Shift.Ctrl, true);
  }
  f.OperationState = St::osInProcess;
  // The fields follow the last selected vertex, not the one clicked: after a deselection that can
  // be another vertex, or none, which empties them.
  const TMyVertex* last = w.LastSelectedVertex;
  SetText(f.X1Edit, last != nullptr ? FormatFloat("0.00", last->pnt.x) : "");
  SetText(f.X2Edit, last != nullptr ? FormatFloat("0.00", last->pnt.y) : "");
  SetText(f.X3Edit, last != nullptr ? FormatFloat("0.00", last->pnt.z) : "");
  if (ISceneGuide* guide = SceneGuide()) guide->FillVerts();
}

// Ends the gesture in one of three ways: Alt inserts a point into the body hit, a miss of the
// vertices selects the body hit, and a Ctrl drag over the relief selects its vertices by box. Each
// is tried only when the one before did not apply.
void TSceneEditTools::VertexUp(TSceneViewForm& f, TViewerShift Shift) {
  TWorld& w = *f.CurWorld;
  f.OperationState = St::osBegin;
  if (Shift.Alt) {
    TBody* hit = f.gFindedBody;
    if (hit == nullptr) return;
    // A point that fails half inserted leaves the mesh as it was.
    TEditOutcome inserted;
    hit->EditWholeOrUndone(
        [&] { f.SelectedVertex = hit->AddNewFacePoint(f.MouseUpCoord, 0, true, inserted); });
    TellEditOutcome(inserted);
    if (!hit->Selected) AddToSelection(w, hit, false, true);
    ShowInTree(f);
    if (ISceneGuide* guide = SceneGuide()) guide->FillVerts();
    f.RefreshScene();
    return;
  }
  if (f.SelectedVertex == nullptr && SelectHitBody(f)) return;
  const bool moved = !SamePoint3D(f.MouseDownCoord, f.MouseUpCoord, 0.001);
  TBody* relief = w.Relief;
  if (!Shift.Ctrl || !moved || relief == nullptr || w.LastSelectedBody != relief) return;
  // Minimum and maximum make the box the same for any drag direction: from (10, 2) to (4, 8) the
  // corners are (4, 2) and (10, 8). Heights are 0 because the test is made in plan.
  const TXYZ A = MakeXYZ(std::min(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::min(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
  const TXYZ B = MakeXYZ(std::max(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::max(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
  for (const auto& v : relief->Verts) {
    if (v->tip != kVertexSkippedByBox && PointInRect2D(v->pnt, A, B)) AddToSelection(w, v.get(), true, false);
  }
  f.RefreshScene();
  if (ISceneGuide* guide = SceneGuide()) guide->FillVerts();
}

// ---- Edges ------------------------------------------------------------------------------------

void TSceneEditTools::EdgeHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C) {
  if (f.OperationState != St::osBegin) return;
  TBody* body = f.CurWorld->LastSelectedBody;
  // EdgeDown does no picking of its own: it acts on the edge left here, so the hover has to run
  // before the click.
  f.SelectedEdge = body != nullptr ? body->CheckEdgeByLine(E, Far(E, C, kHoverFactor)) : nullptr;
  if (body != nullptr) f.RedrawBody(body);
}

void TSceneEditTools::EdgeDown(TSceneViewForm& f, TViewerShift Shift) {
  TWorld& w = *f.CurWorld;
  if (f.SelectedEdge == nullptr) return;
  if (Selected(w, f.SelectedEdge)) {
    DeleteFromSelection(w, f.SelectedEdge);
  } else {
    AddToSelection(w, f.SelectedEdge, Shift.Ctrl, true);
    if (const TEdge* e = w.LastSelectedEdge) {
      SetText(f.VX1Edit, FormatFloat("0.00", e->v1->pnt.x));
      SetText(f.VY1Edit, FormatFloat("0.00", e->v1->pnt.y));
      SetText(f.VZ1Edit, FormatFloat("0.00", e->v1->pnt.z));
      SetText(f.VX2Edit, FormatFloat("0.00", e->v2->pnt.x));
      SetText(f.VY2Edit, FormatFloat("0.00", e->v2->pnt.y));
      SetText(f.VZ2Edit, FormatFloat("0.00", e->v2->pnt.z));
    }
    ShowEdgeLabel(f, w.LastSelectedBody, f.SelectedEdge);
  }
  if (ISceneGuide* guide = SceneGuide()) guide->FillEdges();
}

void TSceneEditTools::EdgeUp(TSceneViewForm& f) {
  // With an edge under the cursor EdgeDown has already done the selecting; only a miss may move
  // the selection to another body.
  if (f.SelectedEdge == nullptr) SelectHitBody(f);
}

// ---- Relief faces -----------------------------------------------------------------------------

void TSceneEditTools::FaceUp(TSceneViewForm& f, TViewerShift Shift) {
  TWorld& w = *f.CurWorld;
  f.OperationState = St::osBegin;
  TBody* relief = w.Relief;
  // A drag that selects no faces still ends here and does not fall through to the single click
  // below.
  if (!SamePoint3D(f.MouseDownCoord, f.MouseMoveCoord, kFaceBoxMinimum)) {
    if (relief == nullptr || w.LastSelectedBody != relief) return;
    const TXYZ A = MakeXYZ(std::min(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::min(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
    const TXYZ B = MakeXYZ(std::max(f.MouseDownCoord.x, f.MouseMoveCoord.x), std::max(f.MouseDownCoord.y, f.MouseMoveCoord.y), 0);
    for (const auto& face : relief->Faces) {
      if (face->tip == kFaceSkippedByBox) continue;
      // One corner inside the box is enough. A large face that covers the whole box but has no
      // corner in it is not taken.
      const bool inside = std::any_of(face->Nodes.begin(), face->Nodes.end(),
                                      [&](const TFaceNode& n) { return n.v != nullptr && PointInRect2D(n.v->pnt, A, B); });
      if (inside) AddToSelection(w, face.get(), true, false);
    }
    f.RefreshScene();
    return;
  }
  if (f.gFindedBody != nullptr && f.gFindedBody == relief && f.gFindedFace != nullptr) {
    AddToSelection(w, f.gFindedFace, Shift.Ctrl, true);
    f.RefreshScene();
  }
}

// ---- Road and screen cuts -----------------------------------------------------------------------

void TSceneEditTools::EdgeInsertHover(TSceneViewForm& f, const TXYZ& C) {
  if (f.OperationState != St::osBegin) return;
  TBody* body = f.CurWorld->LastSelectedBody;
  if (!IsRoadOrScreen(body)) return;
  TXYZ p1;
  TXYZ p2;
  body->ClosestPerpendicular(C, p1, p2);
  // These two points carry the cut from the hover to EdgeInsertUp, which makes it exactly where it
  // was last shown.
  f.WndTempPoints = {p1, p2};
  f.RedrawBody(body);
}

void TSceneEditTools::EdgeInsertUp(TSceneViewForm& f) {
  TBody* body = f.CurWorld->LastSelectedBody;
  // Fewer than two points means there is no cut to make, for instance when no hover has filled
  // them.
  if (!IsRoadOrScreen(body) || f.WndTempPoints.size() < 2) return;
  try {
    body->AddRoadPointByCut(f.WndTempPoints[0], f.WndTempPoints[1]);
  } catch (...) {
    // The cut is not made; the tool stays for the next one.
    scene::ReportSceneFailure("AddRoadPointByCut");
  }
  // Runs after a failed cut too, so the scene shows the body as it now stands.
  f.RedrawBody(body);
  f.RefreshScene();
}

// ---- Sources and calculation points -------------------------------------------------------------

void TSceneEditTools::FindSoundObjects(TSceneViewForm& f, const TXYZ& E, const TXYZ& F, std::string* hint) {
  // Finds the nearest source and the nearest calculation point on the line separately, then keeps
  // the nearer of the two. On return at most one of SelectedSound and SelectedMicrof is set, and
  // both are null when nothing was hit.
  const TWorld& w = *f.CurWorld;
  // Hits farther than twice the segment are dropped: with E and F 50 apart, a distance of 100
  // still counts and 120 does not.
  const double limit = 2 * Distance3D(E, F);
  double soundDist = 0;
  double microfDist = 0;
  f.SelectedSound = nullptr;
  f.SelectedMicrof = nullptr;
  for (const auto& s : w.SoundCommander->Sounds) {
    double d = 0;
    // The strict comparison keeps the first of several sources at an equal distance; the null test
    // lets the first hit in while soundDist is still 0.
    if (s->CheckByLine(E, F, d) && d <= limit && (f.SelectedSound == nullptr || d < soundDist)) {
      f.SelectedSound = s.get();
      soundDist = d;
    }
  }
  for (const auto& m : w.SoundCommander->Microfs) {
    double d = 0;
    if (m->CheckByLine(E, F, d) && d <= limit && (f.SelectedMicrof == nullptr || d < microfDist)) {
      f.SelectedMicrof = m.get();
      microfDist = d;
    }
  }
  if (hint != nullptr) {
    if (f.SelectedSound != nullptr) *hint += f.SelectedSound->Name + "\n\r";
    if (f.SelectedMicrof != nullptr) *hint += f.SelectedMicrof->Name + "\n\r";
  }
  // With only one kind found there is nothing to choose, and it stays selected.
  if (f.SelectedSound == nullptr || f.SelectedMicrof == nullptr) return;
  // An equal distance keeps the point.
  const bool pointNearer = microfDist <= soundDist;
  if (hint != nullptr) *hint += (pointNearer ? f.SelectedMicrof->Name : f.SelectedSound->Name) + "\n\r";
  if (pointNearer) {
    f.SelectedSound = nullptr;
  } else {
    f.SelectedMicrof = nullptr;
  }
}

void TSceneEditTools::SoundSelectDown(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& C) {
  TWorld& w = *f.CurWorld;
  f.OperationState = St::osBegin;
  FindSoundObjects(f, E, Far(E, C, kPickFactor), nullptr);
  TWorldBasis* picked = nullptr;
  if (TSoundObj* s = f.SelectedSound) {
    // A source of this kind brings its parent body into the selection ahead of itself. The inner
    // catch keeps a failure there from losing the source, which is still added below.
    if (s->InitialData.SoundTip == kSoundTipRoad && s->ParentBody != nullptr) {
      try {
        AddToSelection(w, s->ParentBody, Shift.Ctrl, true);
      } catch (...) {
        scene::ReportSceneFailure("SoundSelectDown");
      }
    }
    picked = s;
  } else if (f.SelectedMicrof != nullptr) {
    picked = f.SelectedMicrof;
  }
  // A click on empty space leaves the selection and the tree as they were.
  if (picked != nullptr) {
    AddToSelection(w, picked, Shift.Ctrl, true);
    w.ReDrawMirrors();
    RefillTree(f);
  }
}

// Names are appended to the hint, so text the caller already put there is kept. The mirrors are
// redrawn on every call, also when nothing is found, since the search has just reset both
// pointers.
void TSceneEditTools::SoundSelectHover(TSceneViewForm& f, const TXYZ& E, const TXYZ& C, std::string& hint) {
  f.OperationState = St::osBegin;
  FindSoundObjects(f, E, Far(E, C, kPickFactor), &hint);
  f.CurWorld->ReDrawMirrors();
}
