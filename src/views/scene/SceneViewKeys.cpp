// The key-down and key-up commands of the scene window's viewer: moving and turning the
// selection with the readout of the sums, nudging an edge, a room wall or a room's daylight point,
// completing rectangles, taking back outline points, cancelling a copy, the camera, deleting, and
// the relief edits of vertices and edges with their undo.

#include <QGroupBox>
#include <QTimer>
#include <cmath>
#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewModes.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneNavigation.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

using Op = TWorldOperations;
using St = TOperationState;
using T = TSceneEditTools;

namespace {

// Turns the key events of the scene window into edits. Key-down works as a chain: it stores the
// modifier state on the form, then offers the key to the rectangle tools, the edge nudge and the
// moving of the selection, and the first that claims it ends the event. What is left goes to the
// room tools, to taking back points, to the camera and to deletion. Key-up stores the modifiers
// again and carries out the relief edits, which run through ReliefEdit so that a broken mesh is
// rolled back. The helpers read ShiftDown and CtrlDown from the form, so these must be set before
// they run.
constexpr double kRoomNudge = 0.01;
constexpr double kCameraKeyAngle = 3;
// Used both as the height of the source's polygon and, through it, as the source's shift from its
// parent.
constexpr double kAreaSourceLift = 0.2;

bool IsArrow(int key) {
  return key == kVkLeft || key == kVkRight || key == kVkUp || key == kVkDown;
}

// The tools whose last point can be dropped singly from WndTempPoints. The balcony tool is left
// out because TakeBack clears its points together.
bool TakesBackPoints(Op op) {
  switch (op) {
    case Op::wDrawPolyline: case Op::wDrawPolygon: case Op::wRoomEdit: case Op::wRoomAdd: case Op::wAddHorDelone:
    case Op::wAddRoom: case Op::wAddLineSound: case Op::wAddSurfaceSound: case Op::wMeasureDistance:
    case Op::wAddHorONDDelone: case Op::wAddFloorGap: case Op::wAddHorEmiDelone:
      return true;
    default:
      return false;
  }
}

// Reads the stored ShiftDown, so both key handlers call it after they have updated the flags.
void ShowShiftText(TSceneViewForm& f) {
  f.Tree.ShiftText->Visible = f.ShiftDown;
  f.GLSceneViewer1->update();
}

}  // namespace

// Builds a polygon from the points in WndTempPoints and hangs a new sound source on it. Needs a
// world and a finished outline. Failure and success both empty the points and go back to osBegin,
// so the next click starts a new outline.
void TSceneEditTools::AreaSourceByKey(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TPolygonBody* area = w.AddPolygonBody(f.WndTempPoints, 1, f.gFindedBody, f.gFindedFace, nullptr, false);
  if (area == nullptr) {
    platform::ShowMessage("Не удалось создать геометрию источника!");
    f.WndTempPoints.clear();
    f.OperationState = St::osBegin;
    f.RefreshScene();
    return;
  }
  area->Height = kAreaSourceLift;
  auto sound = std::make_unique<TSoundObj>(&w);
  sound->GeomTip = kSoundArea;
  sound->InitialData.SoundTip = 0;
  sound->Geometry = area;
  sound->ParentBody = area->ParentBody;
  sound->KeepParentBody = true;
  // Copied from the polygon rather than set anew, so the two values stay equal when the lift is
  // changed.
  sound->ParentDeltaShift = area->Height;
  // Day and night hours together make a full day: 16 + 8 = 24.
  sound->InitialData.DayHours = 16;
  sound->InitialData.NightHours = 8;
  sound->InitialData.GetVariant();
  // The move hands the source over and leaves sound empty, so from here on the returned pointer
  // must be used.
  TSoundObj* made = f.RegisterNewSound(std::move(sound));
  // The back link from the body to its source. A polygon built on no body has a null ParentBody
  // and gets none.
  if (area->ParentBody != nullptr) area->ParentBody->LinkedSounds.push_back(made);
  f.RefreshScene();
  T::RefillTree(f);
  f.WndTempPoints.clear();
  f.OperationState = St::osBegin;
}

namespace {

// The noise field of the rectangle: the detail question whenever the active field is horizontal.
void FieldByKey(TSceneViewForm& f) {
  TAXYZ& outline = f.WndTempPoints;
  // The outline is a reference to the form's own points, so the turn to counter-clockwise order is
  // what the field functions below find there.
  if (!IsPolygonCCW2D(outline)) ReversePoints(outline);
  TDelone* field = f.CurWorld->ActiveDelone;
  // Horizontal means a normal pointing up: z = 0.9995 differs from 1 by 0.0005 and passes, while a
  // normal pointing down, z = -1, differs by 2 and does not.
  const bool ask = field != nullptr && std::fabs(1 - field->Normal.z) < 0.001;
  double step = 0;
  // If the question is not asked, or AskRefineStep returns false, a new field is made instead, and
  // ask tells NewAreaField which of the two it was.
  if (ask && T::AskRefineStep(f, field, step)) {
    T::RefineField(f, field, 0, step);
  } else {
    T::NewAreaField(f, 0, ask);
  }
}

// Space on three points of a rectangle tool: the fourth corner and the tool's completion.
bool CompleteRectangle(TSceneViewForm& f, int key) {
  const Op op = f.ActiveOperation;
  if (f.OperationState != St::osInProcess || key != kVkSpace) return false;
  if (op != Op::wDrawPolygon && op != Op::wAddHorDelone && op != Op::wAddSurfaceSound) return false;
  TAXYZ& P = f.WndTempPoints;
  if (P.size() != 3) return false;
  // Set before the tool runs: AreaSourceByKey leaves osBegin behind, and setting osEnd after it
  // would overwrite that.
  f.OperationState = St::osEnd;
  // The corner opposite the second point: third + first - second. From (0,0), (4,0), (4,3) it is
  // (4+0-4, 3+0-0) = (0,3). The height is taken from the third point alone. Corners that are not
  // at a right angle give a parallelogram.
  P.push_back(MakeXYZ(P[2].x + P[0].x - P[1].x, P[2].y + P[0].y - P[1].y, P[2].z));
  if (op == Op::wDrawPolygon) {
    f.FillPolygonDlgPanel();
    f.ObjTypeRadioGroup->setFocus();
  } else if (op == Op::wAddSurfaceSound) {
    T::AreaSourceByKey(f);
  } else {
    FieldByKey(f);
  }
  return true;
}

// Moves the selected edge while Shift and Ctrl are both held in the edge tool. True means the key
// is used up, and that holds for keys other than arrows too: otherwise they would go on to
// MoveSelection, which also answers to Shift.
bool NudgeEdge(TSceneViewForm& f, int key) {
  TWorld& w = *f.CurWorld;
  TEdge* e = w.LastSelectedEdge;
  if (f.ActiveOperation != Op::wEdgeEdit || !f.ShiftDown || !f.CtrlDown || e == nullptr) return false;
  const double step = platform::MainWindow().SelectionSteps().MainDeltaShift;
  if (!IsArrow(key)) return true;
  if (key == kVkLeft) e->ShiftByNormal(-step);
  if (key == kVkRight) e->ShiftByNormal(step);
  if (key == kVkUp) e->ExtendV1V2(step);
  if (key == kVkDown) e->ExtendV1V2(-step);
  // The edge has moved under its body, so the body's geometry is brought up to date before the
  // windows are redrawn.
  if (w.LastSelectedBody != nullptr) w.LastSelectedBody->UpdateGeometry(true);
  w.ReDrawMirrors();
  return true;
}

// Shift with an arrow moves the selection, Shift and Ctrl with left or right turns it. Key-down
// sends other keys here as well while Shift is held; they move nothing but still rewrite the
// readout, so pressing Shift alone shows the totals it has just reset.
void MoveSelection(TSceneViewForm& f, int key) {
  TWorld& w = *f.CurWorld;
  const TSelectionTool tool = viewmodes::ActiveSelectionTool(w);
  platform::TSelectionSteps& steps = platform::MainWindow().SelectionSteps();
  if (!f.CtrlDown) {
    // The directions are numbered as on a numeric keypad: 4 left, 6 right, 8 up, 2 down.
    if (key == kVkLeft) ShiftSelection(w, 4, tool, steps);
    if (key == kVkRight) ShiftSelection(w, 6, tool, steps);
    if (key == kVkUp) ShiftSelection(w, 8, tool, steps);
    if (key == kVkDown) ShiftSelection(w, 2, tool, steps);
  } else {
    if (key == kVkLeft) RotateSelection(w, true, tool, steps);
    if (key == kVkRight) RotateSelection(w, false, tool, steps);
  }
  std::string solar;
  const auto* diagram = dynamic_cast<const TMeanSolarDiagramm*>(w.LastSelected);
  // The height shown is that of the point above the lower centre of its opening: a point at z =
  // 5.20 over 4.30 reads 0.90. The cast of a null selection gives null, so nothing selected is
  // fine here.
  if (diagram != nullptr && diagram->UseManualSolarPoint() && diagram->GapObj != nullptr) {
    solar = "\n\rВысота РТ над подоконником = " +
            FormatFloat("0.00 м", diagram->SolarPoint.z - diagram->GapDownCenterInnerPoint.z) + "\n\r" +
            "Время инсоляции: " + diagram->InsolationHourMin();
  }
  std::string text;
  if (f.CtrlDown) {
    // The totals are read after the calls above, which were given the same steps object.
    text = "da = " + FormatFloat("0.00 °", steps.AngleTotal);
  } else {
    const TXYZ& s = steps.ShiftTotal;
    text = "dx = " + FormatFloat("0.00", s.x) + "  |  dy = " + FormatFloat("0.00", s.y) + "  |  dz = " +
           FormatFloat("0.00", s.z) + solar;
  }
  f.Tree.ShiftText->Text().Text = text;
  f.GLSceneViewer1->update();
}

// The scene windows of the other open worlds that were offered this window's copy let go of it.
void WithdrawOfferedCopies(const TSceneViewForm& f) {
  // The reverse of TakeOverCopy, by which another window takes this one's ObjectsForCopy as its
  // ExportedObjects. Such a window is recognised by being in the copy tool with as many exported
  // objects as this one has for copying.
  const ISceneShell* shell = SceneShell();
  if (shell == nullptr || f.ObjectsForCopy.empty()) return;
  for (TWorld* world : shell->OpenWorlds()) {
    if (world == nullptr || world == f.CurWorld) continue;
    for (TMirrorWnd* wnd : Mirrors(*world)) {
      auto* other = dynamic_cast<TSceneViewForm*>(wnd);
      if (other == nullptr || other->ActiveOperation != Op::wCopy || other->ExportedObjects.empty() ||
          other->ExportedObjects.size() != f.ObjectsForCopy.size())
        continue;
      try {
        // The lists and the tool are reset before the repaint, so a window whose repaint throws
        // has already let go of the copy.
        other->ExportedObjects.clear();
        other->WndTempMultiPoints.clear();
        other->TemsShifts.clear();
        other->ActiveOperation = Op::wDefault;
        other->RepaintMirror();
      } catch (...) {
        // One window that cannot repaint keeps the others from being left behind.
        scene::ReportSceneFailure("WithdrawOfferedCopies");
      }
    }
  }
}

void CancelCopy(TSceneViewForm& f) {
  // Must come first: it compares the other windows with ObjectsForCopy and returns at once when
  // that list is empty.
  WithdrawOfferedCopies(f);
  f.ObjectsForCopy.clear();
  f.WndTempMultiPoints.clear();
  f.TemsShifts.clear();
  f.ActiveOperation = Op::wDefault;
  f.GLSceneViewer1->update();
}

// Undoes one step of the active tool: the last point of an outline, the whole balcony outline, or
// the copy or move as a whole. Other tools are left alone.
void TakeBack(TSceneViewForm& f) {
  const Op op = f.ActiveOperation;
  if (TakesBackPoints(op)) {
    // The guard matters because Ctrl+Z can arrive with no points, and pop_back on an empty vector
    // is undefined. When the last point goes, the state returns to osBegin.
    if (!f.WndTempPoints.empty()) f.WndTempPoints.pop_back();
    if (f.WndTempPoints.empty()) f.OperationState = St::osBegin;
    f.GLSceneViewer1->update();
    f.FillGridPanel();
  } else if (op == Op::wAddBalcon) {
    f.WndTempPoints.clear();
    f.OperationState = St::osBegin;
    f.GLSceneViewer1->update();
  } else if (op == Op::wCopy || op == Op::wMove) {
    CancelCopy(f);
  }
}

// Arrows drive the camera. In 2D they slide the target by 1 in scene units, not metres, or with
// Alt roll the view by the angle step of the main window. In 3D they circle the target and Alt
// makes no difference.
void CameraKey(TSceneViewForm& f, int key, bool alt) {
  if (!IsArrow(key)) return;
  TSceneCamera camera = f.CurrentCamera();
  if (f.is2D) {
    const double roll = platform::MainWindow().SelectionSteps().MainAngleShift;
    if (alt) {
      if (key == kVkLeft) camera.Roll(-roll);
      if (key == kVkRight) camera.Roll(roll);
    } else {
      if (key == kVkLeft) camera.MoveTarget({1, 0, 0});
      if (key == kVkRight) camera.MoveTarget({-1, 0, 0});
      if (key == kVkUp) camera.MoveTarget({0, -1, 0});
      if (key == kVkDown) camera.MoveTarget({0, 1, 0});
    }
  } else {
    if (key == kVkLeft) camera.MoveAroundTarget(0, -kCameraKeyAngle);
    if (key == kVkRight) camera.MoveAroundTarget(0, kCameraKeyAngle);
    if (key == kVkUp) camera.MoveAroundTarget(-kCameraKeyAngle, 0);
    if (key == kVkDown) camera.MoveAroundTarget(kCameraKeyAngle, 0);
  }
  camera.TransformationChanged();
  f.GLSceneViewer1->update();
}

// A relief edit with its undo step: restored with the message when the mesh no longer holds, and
// restored before a failure goes on to the key's handler.
template <typename Edit>
void ReliefEdit(TWorld& w, TBody& relief, const char* failure, Edit edit) {
  // Both ways back below restore this saved geometry, so nothing may change the relief before it
  // is taken.
  relief.SaveLastBodyGeometry();
  try {
    edit();
  } catch (...) {
    relief.UndoLastBodyGeometry();
    throw;
  }
  if (!relief.CheckGeometry()) {
    relief.UndoLastBodyGeometry();
    platform::ShowMessage(failure);
  }
  // Reached after a kept edit and after one undone by the check, but not when the edit threw.
  w.ReDrawMirrors();
}

}  // namespace

// The stored flags still hold the state before this key when the totals are checked, so the order
// of the first steps matters. Each later step either returns, which ends the event, or lets the
// key fall through to the next.
void TSceneViewForm::GLSceneViewer1KeyDown(int& Key, TViewerShift Shift) {
  if (WasWeel) {
    WasWeel = false;
    RepaintMirror();
  }
  platform::TSelectionSteps& steps = platform::MainWindow().SelectionSteps();
  // Only the moment Shift goes down resets the sum. Auto-repeat and further arrows find ShiftDown
  // already true and keep adding to it.
  if (Shift.Shift && !ShiftDown) steps.ShiftTotal = TXYZ{};
  // The angle starts from zero when Ctrl joins a Shift that is already held.
  if (ShiftDown && !CtrlDown && Shift.Ctrl) steps.AngleTotal = 0;
  ShiftDown = Shift.Shift;
  AltDown = Shift.Alt;
  CtrlDown = Shift.Ctrl;
  ShowShiftText(*this);
  if (CurWorld == nullptr) return;
  if (CompleteRectangle(*this, Key)) return;
  if (NudgeEdge(*this, Key)) return;
  if (ShiftDown) return MoveSelection(*this, Key);
  TWorld& w = *CurWorld;
  // This tool keeps the whole keyboard: with or without a selected wall the event ends here, so
  // the arrows do not also move the camera.
  if (ActiveOperation == Op::wRWShift) {
    if (TRoomWall* wall = w.LastSelectedRoomWall) {
      // The sign is the reverse of the one in NudgeEdge: here left goes along the normal and right
      // against it.
      if (Key == kVkLeft) wall->ShiftByNormal(kRoomNudge);
      if (Key == kVkRight) wall->ShiftByNormal(-kRoomNudge);
      if (Key == kVkLeft || Key == kVkRight) DrawRoom(w.LastSelectedRoom);
    }
    return;
  }
  if (ActiveOperation == Op::wMoveCalcPoint && OperationState == St::osInProcess && w.LastSelectedRoom != nullptr) {
    // The arrows shift the point in plan by 0.01 a press and leave its z alone. The event ends
    // here, so the camera stays still.
    TRoom& r = *w.LastSelectedRoom;
    r.UserDefinedCalcPoint = true;
    if (Key == kVkLeft) r.CalcPoint.x -= kRoomNudge;
    if (Key == kVkRight) r.CalcPoint.x += kRoomNudge;
    if (Key == kVkUp) r.CalcPoint.y += kRoomNudge;
    if (Key == kVkDown) r.CalcPoint.y -= kRoomNudge;
    DrawRoom(&r);
    return;
  }
  // Escape throws a drawing tool's outline away; with other tools it takes back as Ctrl+Z does.
  if (Key == kVkEscape && CancelOutline()) {
    // done
  } else if ((Key == kVkEscape && OperationState == St::osInProcess) || (Key == kVkZ && Shift.Ctrl)) {
    // Escape gets here when CancelOutline declined it and a step is in progress; Ctrl+Z comes in
    // any state.
    TakeBack(*this);
  }
  // Keys other than arrows pass through without effect, so Escape, Ctrl+Z and Delete can safely
  // run on to here.
  CameraKey(*this, Key, Shift.Alt);
  if (Key != kVkDelete) return;
  // Handles the selection and the vertices of a room. Vertices of the relief are deleted on
  // key-up.
  if (ActiveOperation == Op::wDefault) {
    platform::MainWindow().ExecuteAction("DeleteSelected", {});
  } else if (ActiveOperation == Op::wRoomVertexEdit && w.LastSelectedRoom != nullptr && w.LastSelectedVertex != nullptr) {
    w.LastSelectedRoom->DeleteVertex(w.LastSelectedVertex);
    DrawRoom(w.LastSelectedRoom);
    if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(ActiveMirror(w));
  }
}

// Relief edits sit on key-up because auto-repeated releases are filtered out by
// TViewerEvents::Key: holding Space down makes one triangle, not a series.
void TSceneViewForm::GLSceneViewer1KeyUp(int& Key, TViewerShift Shift) {
  // Looks at the flag from before this release, so it must stay above the assignment below;
  // letting go of Shift itself would otherwise be missed.
  if (ShiftDown) {
    if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
  }
  ShiftDown = Shift.Shift;
  AltDown = Shift.Alt;
  CtrlDown = Shift.Ctrl;
  ShowShiftText(*this);
  if (Key == kVkF1) platform::MainWindow().ExecuteAction("HelpContents1", {});
  if (CurWorld == nullptr) return;
  TWorld& w = *CurWorld;
  TBody* relief = w.Relief;
  // Everything below edits the relief's mesh, and only while the relief is the last selected body.
  if (relief == nullptr || w.LastSelectedBody != relief) return;
  if (Key == kVkDelete && ActiveOperation == Op::wVertexEdit && w.LastSelectedVertex != nullptr) {
    // A local copy, so that the edit works on the same vertex even if taking it out of the
    // selection changes LastSelectedVertex.
    TMyVertex* vertex = w.LastSelectedVertex;
    ReliefEdit(w, *relief, "Ошибка при удалении точки! Операция отменена.", [&] {
      // Taken out of the selection first, so that the selection does not keep a pointer to a
      // deleted vertex.
      DeleteFromSelection(w, vertex);
      relief->DeleteVertex(vertex, true);
    });
  } else if (Key == kVkSpace && ActiveOperation == Op::wVertexEdit && w.Selection.size() >= 3) {
    // The triangle uses the three most recently selected items: with five selected these are
    // indices 2, 3 and 4. If one of them is no vertex, nothing is changed.
    const std::size_t n = w.Selection.size();
    auto* V1 = dynamic_cast<TMyVertex*>(w.Selection[n - 3]);
    auto* V2 = dynamic_cast<TMyVertex*>(w.Selection[n - 2]);
    auto* V3 = dynamic_cast<TMyVertex*>(w.Selection[n - 1]);
    if (V1 == nullptr || V2 == nullptr || V3 == nullptr) return;
    ReliefEdit(w, *relief, "Ошибка при создании треугольника. Операция отменена.", [&] {
      relief->AddFace(V1, V2, V3, 3);
      DeleteFromSelection(w, V3);
      DeleteFromSelection(w, V2);
      DeleteFromSelection(w, V1);
    });
  } else if (Key == kVkSpace && ActiveOperation == Op::wEdgeEdit && w.LastSelectedEdge != nullptr) {
    TEdge* edge = w.LastSelectedEdge;
    ReliefEdit(w, *relief, "Ошибка при флипе. Операция отменена.", [&] { relief->FlipRib(edge, false); });
  }
}
