// The three mouse handlers of the scene window's viewer: the line of sight, the hover readout,
// panning, the right-button gesture, cancelling, the right-angle snap, the pointer-mode click and
// the hand-over to the editing tools (SceneEditTools.h).

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "core/CommonFunctions.h"
#include "factors/FactorObjectPick.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"
#include "world/selection/WorldSelection.h"

using Op = TWorldOperations;
using St = TOperationState;
using T = TSceneEditTools;

namespace {

// Turns mouse events on the viewer into world coordinates and hands them to the active tool.
// Mouse-down stores the start point and prepares a drag, mouse-move pans or calls the tool's hover
// step and writes the readout, and mouse-up finds the surface under the cursor and lets ToolUp
// choose the finishing step. The handlers share their state through the form: the last pixel, the
// down, move and up points, ActiveOperation and OperationState. TViewerEvents, at the end, feeds
// them from Qt. A failure inside a mouse handler is reported there and goes no further.
constexpr double kDownUpFactor = 2;
// In pixels along x. A right-button drag longer than this starts the rotation, a shorter one opens
// the menu, and exactly 50 does neither.
constexpr int kGestureThreshold = 50;
constexpr double kPanRatio = 0.12;

// With these tools a drag with the left button pans the view, and a move without it marks the room
// wall and gap near the cursor.
bool PansOrTracksWalls(Op op) {
  switch (op) {
    case Op::wDefault: case Op::wDrawLine: case Op::wDrawPolyline: case Op::wDrawPolygon:
    case Op::wVertexEdit: case Op::wEdgeEdit: case Op::wAddLineSound: case Op::wAddSurfaceSound:
    case Op::wSoundSelect: case Op::wMeasureDistance: case Op::wLink: case Op::wAddFloorGap:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Shared steps -------------------------------------------------------------------------------

TXYZ TSceneEditTools::Eye(TSceneViewForm& f) {
  // The viewer gives the eye in scene coordinates; the tools work in those of the world.
  const TVec3d e = f.ViewerServices().EyePoint();
  return f.GLToPoint(MakeXYZ(e.x, e.y, e.z));
}

TXYZ TSceneEditTools::Cursor(TSceneViewForm& f, int X, int Y) {
  bool overScene = false;
  return Cursor(f, X, Y, overScene);
}

// The world point under a pixel. overScene turns false when the point cannot be projected or its
// depth is that of the empty background. In 2D the scene z is zeroed before the conversion, so the
// point lies in one plane whatever was drawn there.
TXYZ TSceneEditTools::Cursor(TSceneViewForm& f, int X, int Y, bool& overScene) {
  // Depths this close to 1 are the cleared background: nothing is drawn there.
  constexpr double kBackgroundDepth = 0.99999;
  TVec3d c = f.ViewerServices().PixelRayPoint(X, Y);
  TVec3d screen;
  overScene = f.ViewerServices().CurrentProjection().SceneToScreen(c, screen) && screen.z < kBackgroundDepth;
  if (f.is2D) c.z = 0;
  return f.GLToPoint(MakeXYZ(c.x, c.y, c.z));
}

// In 2D the eye is moved right above the cursor, which makes the line of sight vertical: an eye at
// (50, 50, 900) and a cursor at (20, 30) give (20, 30, 900).
TXYZ TSceneEditTools::EyeFor(TSceneViewForm& f, const TXYZ& C) {
  TXYZ E = Eye(f);
  if (f.is2D) {
    E.x = C.x;
    E.y = C.y;
  }
  return E;
}

// The point k times as far from E as C is, in the same direction. With C 100 away and k = 2 it
// lies 200 from E, so a segment that ends there runs on past C and can meet surfaces at and behind
// it.
TXYZ TSceneEditTools::Far(const TXYZ& E, const TXYZ& C, double k) {
  return PointAlongLine(E, C, k * Distance3D(E, C));
}

// A test in plan only, the height is ignored. The world must not be null.
bool TSceneEditTools::InWorldBox(const TSceneViewForm& f, const TXYZ& p) {
  const TWorld& w = *f.CurWorld;
  return PointInBox2D(p, TBox{w.BoundBox[0], w.BoundBox[1]});
}

void TSceneEditTools::RefillTree(TSceneViewForm& f) {
  if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(&f);
}

void TSceneEditTools::ShowInTree(TSceneViewForm& f) {
  if (ISceneGuide* guide = SceneGuide()) guide->ExpandGuide(&f);
}

void TSceneEditTools::Modified(TSceneViewForm& f) {
  f.CurWorld->Saved = false;
}

void TSceneEditTools::BackToPointer() {
  platform::MainWindow().ExecuteAction("SetPointer", {});
}

void TSceneEditTools::RefreshGuide() {
  platform::MainWindow().RefreshObjectTree();
}

// Selects what lies on the line of sight from E to F, with Ctrl passed on to the selection.
void TSceneEditTools::PointerClick(TSceneViewForm& f, TViewerShift Shift, const TXYZ& E, const TXYZ& F) {
  // Pan set this flag, so this release ends a drag and must not change the selection. It is
  // cleared here to let the next click count.
  if (f.WasMove) {
    f.WasMove = false;
    return;
  }
  if (f.CurWorld == nullptr) return;
  TWorld& w = *f.CurWorld;
  // The marks of air dispersion and EMI lie in front of the bodies they stand on.
  if (TWorldBasis* factor = FactorObjectOnLine(w, E, F)) {
    AddToSelection(w, factor, Shift.Ctrl, true);
    f.RefreshScene();
    ShowInTree(f);
    return;
  }
  TXYZ hit;
  bool found = false;
  // The 2D view looks for something on the selected floor first and falls back to the bodies along
  // the line if there is nothing.
  if (f.is2D) found = SelectFloorStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, f.MouseUpCoord, false, hit);
  if (!found) SelectBodyesByLine(w, E, F, Shift.Ctrl, hit);
  f.RefreshScene();
  ShowInTree(f);
}

// ---- Mouse-down -------------------------------------------------------------------------------

void TSceneViewForm::GLSceneViewer1MouseDown(TViewerButton Button, TViewerShift Shift, int X, int Y) {
  if (SceneLocked) return;
  try {
    // The viewer takes the keyboard so that its key commands work after a click; the sound
    // selection tool leaves the focus where it is.
    if (ActiveOperation != Op::wSoundSelect) GLSceneViewer1->setFocus();
    MouseDownPoint = {X, Y};
    WasRightBtn = Button == TViewerButton::mbRight;
    mx = X;
    my = Y;
    if (CurWorld == nullptr) return;
    MouseDownCoord = T::Cursor(*this, X, Y);
    // The world distance between neighbouring pixels: if this pixel is at x = 12.00 and the next
    // at 12.05, one pixel is 0.05 m.
    MetersPerPoint = Distance3D(MouseDownCoord, T::Cursor(*this, X + 1, Y));
    CurWorld->SearchRadius = 2;
    const TXYZ C = MouseDownCoord;
    // Cleared when a press falls outside the world and starts nothing, as the coordinates list
    // then has nothing new to show.
    bool fillGrid = true;
    switch (ActiveOperation) {
      case Op::wVertexEdit: T::VertexDown(*this, Shift, T::EyeFor(*this, C), C); break;
      case Op::wEdgeEdit: T::EdgeDown(*this, Shift); break;
      case Op::wSoundSelect: T::SoundSelectDown(*this, Shift, T::EyeFor(*this, C), C); break;
      case Op::wRoomVertexEdit: T::RoomVertexDown(*this); break;
      case Op::wAddRect:
      case Op::wFaceEdit:
        if (T::InWorldBox(*this, C))
          OperationState = St::osInProcess;
        else
          fillGrid = false;
        break;
      // Allowed to start anywhere, without the box test above, because the new bounds may lie
      // outside the world.
      case Op::wAddWorldRec: OperationState = St::osInProcess; break;
      default: break;
    }
    if (fillGrid) FillGridPanel();
  } catch (...) {
    scene::ReportSceneFailure("GLSceneViewer1MouseDown");
  }
}

// ---- Mouse-move -------------------------------------------------------------------------------

void TSceneViewForm::GLSceneViewer1MouseMove(TViewerShift Shift, int X, int Y) {
  try {
    // A pending repaint is done first, as on key-down.
    if (WasWeel) {
      WasWeel = false;
      RepaintMirror();
    }
    MouseMovePoint = {X, Y};
    if (CurWorld == nullptr) return;
    std::string hint;
    bool overScene = false;
    const TXYZ C = T::Cursor(*this, X, Y, overScene);
    T::DXFHover(*this, X, Y);
    // The previous pixel seen through the present camera. It has to be taken before mx and my are
    // overwritten and before Pan moves the camera. Only the 2D branch of Pan uses it, so in 3D the
    // current point stands in without a second lookup.
    const TXYZ prevC = is2D ? T::Cursor(*this, mx, my) : C;
    const int dX = mx - X;
    const int dY = my - Y;
    mx = X;
    my = Y;
    const TXYZ old = MouseMoveCoord;
    MouseMoveCoord = C;
    // Both ends of the step must lie in the world; otherwise the shift is zero, so a cursor coming
    // back from outside causes no jump.
    MouseMoveShift = T::InWorldBox(*this, C) && T::InWorldBox(*this, old) ? MakeXYZ(C.x - old.x, C.y - old.y, C.z - old.z) : TXYZ{};
    T::TakeOverCopy(*this);
    // Holding both buttons while moving drops the active tool and its points.
    if (Shift.Left && Shift.Right) {
      ActiveOperation = Op::wDefault;
      OperationState = St::osBegin;
      WndTempPoints.clear();
    }
    Use90 = Shift.Alt;
    if (PansOrTracksWalls(ActiveOperation)) {
      if (Shift.Left) {
        // In the vertex tool a drag with Ctrl is kept from moving the camera.
        if (!(ActiveOperation == Op::wVertexEdit && Shift.Ctrl)) T::Pan(*this, dX, dY, prevC, C);
      } else {
        T::RoomWallHover(*this);
      }
    }
    const TXYZ E = T::EyeFor(*this, C);
    // The balcony tool can turn this off through its return value, and then the common readout is
    // left out for this move.
    bool readout = true;
    switch (ActiveOperation) {
      case Op::wDrawPolyline: case Op::wDrawPolygon: case Op::wAddHorDelone: case Op::wAddHorONDDelone:
      case Op::wAddHorEmiDelone:
        GLSceneViewer1->update();
        break;
      case Op::wRasterSetCoord:
        if (OperationState == St::osInProcess) GLSceneViewer1->update();
        break;
      case Op::wAddSound: case Op::wAddMicrof: case Op::wRoomSplit:
        T::RoomTracking(*this, hint);
        break;
      case Op::wAddLineSound: case Op::wAddSurfaceSound:
        // Once the outline is finished, moving the mouse must not go on tracking for it.
        if (OperationState != St::osEnd) T::RoomTracking(*this, hint);
        break;
      case Op::wVertexEdit: T::VertexHover(*this, E, C); break;
      case Op::wEdgeEdit: T::EdgeHover(*this, E, C); break;
      case Op::wEdgeInsert: T::EdgeInsertHover(*this, C); break;
      case Op::wSoundSelect: T::SoundSelectHover(*this, E, C, hint); break;
      case Op::wRoomEdit: T::RoomCutHover(*this); break;
      case Op::wGapEdit: case Op::wAddFloorGap: T::FloorHover(*this); break;
      case Op::wRWShift: T::RoomWallShiftHover(*this); break;
      case Op::wRoomVertexEdit:
        if (OperationState == St::osInProcess)
          T::RoomVertexDrag(*this);
        else
          T::RoomVertexHover(*this, hint);
        break;
      case Op::wAddBalcon: readout = T::BalconyHover(*this, hint); break;
      case Op::wAddWallLine: T::WallLineHover(*this, E, C, hint); break;
      default: break;
    }
    if (readout) T::Readout(*this, X, Y, C, overScene, hint);
  } catch (...) {
    scene::ReportSceneFailure("GLSceneViewer1MouseMove");
  }
}

// In 2D the drawing follows the cursor: the target moves by the previous point minus the current
// one, so a drag from x = 3 to x = 5 moves it by -2. In 3D the pixel step is turned into a vector
// in the plane of the screen and scaled by distance and lens.
void TSceneEditTools::Pan(TSceneViewForm& f, int dX, int dY, const TXYZ& prevC, const TXYZ& C) {
  TSceneCamera camera = f.CurrentCamera();
  if (camera.TargetObject() == nullptr) return;
  if (f.is2D) {
    const TXYZ a = f.PointToSceneXYZ(prevC);
    const TXYZ b = f.PointToSceneXYZ(C);
    camera.MoveTarget(TVec3d{a.x - b.x, a.y - b.y, 0});
  } else {
    const double focal = camera.FocalLength();
    // With a distance of 100 and a focal length of 50 a pixel counts for 100 * 0.12 / 50 = 0.24.
    // The step grows with the distance, and a focal length of zero or less is replaced by 1 to
    // avoid the division.
    const double ratio = camera.DistanceToTarget() * kPanRatio / (focal > 0 ? focal : 1);
    const TVec3d target = camera.TargetObject()->AbsolutePosition();
    const TVec3d eye = camera.AbsolutePosition();
    const TVec3d normal{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    camera.MoveTarget(camera.ScreenDeltaToVector(dX, -dY, ratio, normal));
  }
  // The camera is told of its change before the redraw is asked for.
  camera.TransformationChanged();
  f.WasMove = true;
  f.GLSceneViewer1->update();
}

void TSceneEditTools::RoomWallHover(TSceneViewForm& f) {
  TRoom* room = f.CurWorld->LastSelectedRoom;
  if (room == nullptr) {
    f.SelectedRoomWall = nullptr;
    f.SelectedGap = nullptr;
    return;
  }
  // The cursor must be within 0.3 of a wall. A gap is then sought on that wall alone.
  f.SelectedRoomWall = room->FindRoomWallOnDistance(f.MouseMoveCoord, 0.3);
  if (f.SelectedRoomWall != nullptr) {
    f.SelectedGap = room->FindGapOnDistance(f.MouseMoveCoord, 0.3, f.SelectedRoomWall);
    f.DrawRoom(room);
  }
}

// Writes the label beside the cursor and the status line. Coordinates appear over drawn things
// only, while a hint appears over the empty background too.
void TSceneEditTools::Readout(TSceneViewForm& f, int X, int Y, const TXYZ& C, bool overScene,
                              const std::string& hint) {
  std::string text;
  if (overScene) {
    text = "x: " + FormatFloat("0.00", C.x) + "\n\r" + "y: " + FormatFloat("0.00", C.y);
    if (!f.is2D) text += "\n\rz: " + FormatFloat("0.00", C.z);
  }
  // An empty hint does not erase the old one: HintText keeps its text from move to move until
  // something replaces it.
  if (!hint.empty()) f.HintText = hint;
  if (!f.HintText.empty()) text += (text.empty() ? "" : "\n\r") + f.HintText;
  // Set 16 pixels right of and below the cursor, so that the pointer does not cover the text.
  f.Tree.MouseHUDText->Position = MakeVector3f(static_cast<float>(X + 16), static_cast<float>(Y + 16), 0);
  f.Tree.MouseHUDText->Text().Text = text;
  // While an outline is drawn the status line says first how to finish and cancel it.
  const std::string outline = f.OutlineStatusHint();
  f.StatusBar1->showMessage(QString::fromStdString(outline.empty() ? text : outline + "   " + text));
}

// ---- Mouse-up ---------------------------------------------------------------------------------

void TSceneViewForm::GLSceneViewer1MouseUp(TViewerButton Button, TViewerShift Shift, int X, int Y) {
  if (SceneLocked) return;
  try {
    MouseUpPoint = {X, Y};
    Use90 = Shift.Alt;
    if (CurWorld == nullptr) return;
    if (Button == TViewerButton::mbMiddle) T::CancelAll(*this);
    const bool rightClick = Button == TViewerButton::mbRight;
    // A right click that finishes an outline is no gesture: a menu shown for it would take the
    // next click, the one on «Создать».
    const bool finishesOutline = T::IsOutlineTool(ActiveOperation) && OperationState == St::osInProcess;
    // WasRightBtn is set by the mouse-down, so a release whose press went elsewhere makes no
    // gesture. The popup and the rotation are both decided in RightGesture.
    if (rightClick && WasRightBtn && !finishesOutline) T::RightGesture(*this, X, Y);
    if (rightClick) WasRightBtn = false;
    // A pick that DXFPickUp claims ends the event before any tool sees it.
    if (T::DXFPickUp(*this)) return;
    MouseUpCoord = T::Cursor(*this, X, Y);
    if (!T::InWorldBox(*this, MouseUpCoord) && ActiveOperation != Op::wAddWorldRec) {
      // The return below skips ToolUp, which normally ends the drag of these two tools, so their
      // state is put back here.
      if (ActiveOperation == Op::wAddRect || ActiveOperation == Op::wFaceEdit) OperationState = St::osBegin;
      return;
    }
    // Needs two points already set, since the last side gives the direction the new one is
    // perpendicular to.
    if ((Use90 || ActiveOperation == Op::wAddFloorGap) && OperationState == St::osInProcess &&
        WndTempPoints.size() > 1) {
      const TXYZ& P = WndTempPoints[WndTempPoints.size() - 2];
      const TXYZ& Q = WndTempPoints.back();
      // R lies anywhere on the perpendicular through Q; the 10 only fixes the line. With P (0, 0),
      // Q (4, 0) and a click at (5, 3), the line is x = 4 and the click becomes (4, 3). A click on
      // the other side of PQ works as well, because the line has no end.
      const TXYZ R = PointAlongDirection(Q, LeftNormal2D(P, Q), 10);
      MouseUpCoord = ProjectPointToLine2D(Q, R, MouseUpCoord);
    }
    // Leaves before SurfaceHit, so the balcony tool gets the cursor point itself and not a hit on
    // a body.
    if (ActiveOperation == Op::wAddBalcon) return T::BalconyUp(*this);
    const TXYZ E = T::EyeFor(*this, MouseUpCoord);
    const TXYZ F = T::Far(E, MouseUpCoord, kDownUpFactor);
    T::SurfaceHit(*this, E, F);
    // ToolUp says whether the coordinates list still has to be filled.
    if (T::ToolUp(*this, rightClick, Shift, E, F)) FillGridPanel();
  } catch (...) {
    scene::ReportSceneFailure("GLSceneViewer1MouseUp");
  }
}

// Leaves on the form what the sight line hits, for the tools that follow. The three results are
// cleared first, so that a miss does not leave those of an earlier click. On a hit MouseUpCoord
// moves to the surface, which is why tools place their objects on it.
void TSceneEditTools::SurfaceHit(TSceneViewForm& f, const TXYZ& E, const TXYZ& F) {
  TXYZ hit;
  TBody* body = nullptr;
  TFace* face = nullptr;
  f.gFindedBody = nullptr;
  f.gFindedFace = nullptr;
  f.gFindedWall = nullptr;
  if (TWorldQueries(*f.CurWorld).CheckBodyOnLine(E, F, hit, body, face)) {
    f.MouseUpCoord = hit;
    f.gFindedBody = body;
    f.gFindedFace = face;
  }
  // After a miss body and face are still null, and no wall is looked for. The relief is left out
  // as well.
  if (body != nullptr && face != nullptr && body != f.CurWorld->Relief) f.gFindedWall = body->FindWall(face);
}

// Passes the release to the active tool and returns true if the caller should refill the
// coordinates list. The outline tools have filled it themselves by then and return false.
bool TSceneEditTools::ToolUp(TSceneViewForm& f, bool rightClick, TViewerShift Shift, const TXYZ& E, const TXYZ& F) {
  const Op op = f.ActiveOperation;
  if (IsOutlineTool(op)) {
    // Taken before the tool runs: only by comparing with the old count and state can it be told
    // below whether the click changed the outline.
    const std::size_t points = f.WndTempPoints.size();
    const St state = f.OperationState;
    OutlineMouseUp(f, rightClick);
    // The coordinates list shows the outline as this click left it: the corner just clicked, the
    // closing one too, or none after a click that threw the outline away.
    f.FillGridPanel();
    // An outline finished, made or thrown away: its lengths leave the pointer's label at once.
    if (state == St::osInProcess && f.OperationState != St::osInProcess) {
      f.ForgetOutlineReadout();
    } else if (f.WndTempPoints.size() != points || f.OperationState != state) {
      // A refused click keeps the reason the status line gives.
      f.StatusBar1->showMessage(QString::fromStdString(f.OutlineStatusHint()));
    }
    return false;
  }
  switch (op) {
    case Op::wDefault: case Op::wRWShift: PointerClick(f, Shift, E, F); break;
    case Op::wVertexEdit: VertexUp(f, Shift); break;
    case Op::wEdgeEdit: EdgeUp(f); break;
    case Op::wFaceEdit: FaceUp(f, Shift); break;
    case Op::wEdgeInsert: EdgeInsertUp(f); break;
    case Op::wAddSound: PlaceSound(f); break;
    case Op::wAddMicrof: PlaceMicrof(f); break;
    case Op::wAddDelonePoint: PlaceFieldNode(f); break;
    case Op::wAddONDPointSource: PlaceONDSource(f); break;
    case Op::wAddONDCalcPoint: PlaceONDCalcPoint(f); break;
    case Op::wAddAntenna: PlaceAntenna(f); break;
    case Op::wAddEmiCalcPoint: PlaceEmiCalcPoint(f); break;
    case Op::wAddSolarDiagramm: PlaceSolarDiagramm(f); break;
    case Op::wAddNet: PlaceNet(f); return false;
    case Op::wAddZeroPoint: PlaceZeroPoint(f); return false;
    case Op::wRoomEdit: RoomCutUp(f); break;
    case Op::wAddRoom: AddRoomUp(f, rightClick); break;
    case Op::wRoomSplit: RoomSplitUp(f); break;
    case Op::wGapEdit: GapEditUp(f); break;
    case Op::wAddFloorGap: FloorGapUp(f); break;
    // Mouse-move drags the vertex while the state is osInProcess, so releasing the button ends the
    // drag.
    case Op::wRoomVertexEdit: f.OperationState = St::osBegin; break;
    case Op::wMoveCalcPoint: MoveCalcPointUp(f); break;
    case Op::wLink: LinkUp(f); break;
    case Op::wAddRect: AddRectUp(f); break;
    case Op::wAddWorldRec: WorldRectUp(f); break;
    case Op::wRasterSetCoord: RasterUp(f); break;
    case Op::wAddWallLine: WallLineUp(f, E, F); break;
    default: break;
  }
  return true;
}

// Lets a copy begun in the active world's window go on in this one. It runs on each mouse-move and
// does nothing while this window's own world is active. The source's ObjectsForCopy become this
// window's ExportedObjects, and WithdrawOfferedCopies later compares the sizes of these two lists.
void TSceneEditTools::TakeOverCopy(TSceneViewForm& f) {
  const ISceneShell* shell = SceneShell();
  if (shell == nullptr) return;
  const TWorld* active = shell->GetActiveWorld();
  if (active == nullptr || active == f.CurWorld) return;
  const auto* copying = dynamic_cast<const TSceneViewForm*>(active->ActiveWnd);
  if (copying == nullptr || copying->ActiveOperation != Op::wCopy || copying->ObjectsForCopy.empty()) return;
  f.ExportedObjects = copying->ObjectsForCopy;
  f.WndTempMultiPoints = copying->WndTempMultiPoints;
  f.TemsShifts = copying->TemsShifts;
  f.ActiveOperation = Op::wCopy;
}

// Returns the window to the pointer tool with no outline, no copy and no buffered selection. It
// needs a world, which mouse-up has checked before calling.
void TSceneEditTools::CancelAll(TSceneViewForm& f) {
  BackToPointer();
  f.WndTempPoints.clear();
  f.WndTempMultiPoints.clear();
  f.TemsShifts.clear();
  f.ExportedObjects.clear();
  f.ObjectsForCopy.clear();
  ClearSelectionBuffer(*f.CurWorld);
  f.RefreshScene();
  f.SceneLocked = false;
  RefreshGuide();
}

// Tells a right click from a horizontal drag. The distance along x alone counts, so a purely
// vertical drag opens the menu as a click does.
void TSceneEditTools::RightGesture(TSceneViewForm& f, int X, int Y) {
  f.WasRightBtn = false;
  const int d = std::abs(f.MouseDownPoint.X - f.MouseUpPoint.X);
  // Tested before the timer is stopped: a short right click during a rotation just stops it and
  // shows no menu.
  if (!f.RotateTimer->isActive() && d < kGestureThreshold && f.PopupMenu1 != nullptr)
    f.PopupMenu1->popup(f.GLSceneViewer1->mapToGlobal(QPoint(X, Y)));
  f.RotateTimer->stop();
  if (d > kGestureThreshold) {
    // A longer drag turns faster: 80 pixels give a tick every 420 ms, 300 pixels every 200 ms.
    // From 495 on the interval stays at 5 ms, which also keeps it from going negative.
    f.RotateTimer->setInterval(std::max(500 - d, 5));
    f.isRotateLeft = !(f.MouseDownPoint.X < f.MouseUpPoint.X);
    f.RotateTimer->start();
  }
}

// ---- The viewer's events ------------------------------------------------------------------------

namespace {

TViewerShift ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TViewerShift s;
  s.Shift = (mods & Qt::ShiftModifier) != 0;
  s.Alt = (mods & Qt::AltModifier) != 0;
  s.Ctrl = (mods & Qt::ControlModifier) != 0;
  s.Left = (buttons & Qt::LeftButton) != 0;
  s.Right = (buttons & Qt::RightButton) != 0;
  s.Middle = (buttons & Qt::MiddleButton) != 0;
  return s;
}

// False for the extra buttons of a mouse, whose presses and releases are then dropped.
bool ButtonOf(Qt::MouseButton button, TViewerButton& result) {
  switch (button) {
    case Qt::LeftButton: result = TViewerButton::mbLeft; return true;
    case Qt::RightButton: result = TViewerButton::mbRight; return true;
    case Qt::MiddleButton: result = TViewerButton::mbMiddle; return true;
    default: return false;
  }
}

// The key codes of the handlers; 0 for a key they do not know.
int KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_F1: return kVkF1;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkCtrl;
    case Qt::Key_Alt: return kVkAlt;
    // Qt's codes for the letters are those of the ASCII capitals, Z being 90, so they pass
    // unchanged. Handlers still run for a key with code 0, since its modifiers matter.
    default: return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? qtKey : 0;
  }
}

// The modifiers after the event: a released modifier key no longer counts.
Qt::KeyboardModifiers ModifiersAfter(const QKeyEvent& e) {
  // The bit of the pressed or released key itself is forced to its new state whatever the event
  // reports. Key-down compares it with the stored flags to reset the totals, so a Shift press that
  // came without Shift set would be missed.
  Qt::KeyboardModifiers mods = e.modifiers();
  if (e.type() == QEvent::KeyRelease) {
    if (e.key() == Qt::Key_Shift) mods &= ~Qt::ShiftModifier;
    if (e.key() == Qt::Key_Control) mods &= ~Qt::ControlModifier;
    if (e.key() == Qt::Key_Alt) mods &= ~Qt::AltModifier;
  } else {
    if (e.key() == Qt::Key_Shift) mods |= Qt::ShiftModifier;
    if (e.key() == Qt::Key_Control) mods |= Qt::ControlModifier;
    if (e.key() == Qt::Key_Alt) mods |= Qt::AltModifier;
  }
  return mods;
}

// Listens to the viewer's events on behalf of the form. It is a child of the form and is deleted
// with it, so the reference it holds stays valid for as long as it lives.
class TViewerEvents : public QObject {
 public:
  explicit TViewerEvents(TSceneViewForm& form) : QObject(&form), form_(form) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        Mouse(*static_cast<QMouseEvent*>(event));
        break;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        Key(*static_cast<QKeyEvent*>(event));
        break;
      default:
        break;
    }
    // The events are watched, not consumed: the base filter returns false, and the viewer goes on
    // to handle them itself.
    return QObject::eventFilter(watched, event);
  }

 private:
  void Mouse(const QMouseEvent& e) {
    const QPoint p = e.position().toPoint();
    // The buttons are those still held after the event. On a release the released button is
    // therefore missing from shift and reaches the handler through button.
    const TViewerShift shift = ShiftOf(e.modifiers(), e.buttons());
    TViewerButton button{};
    if (e.type() == QEvent::MouseMove) {
      form_.GLSceneViewer1MouseMove(shift, p.x(), p.y());
    } else if (ButtonOf(e.button(), button)) {
      if (e.type() == QEvent::MouseButtonPress)
        form_.GLSceneViewer1MouseDown(button, shift, p.x(), p.y());
      else
        form_.GLSceneViewer1MouseUp(button, shift, p.x(), p.y());
    }
  }

  // Repeated presses are passed on, so holding an arrow keeps moving things, but repeated releases
  // are dropped and key-up runs once per key. The handlers take the key by reference; a change
  // they made to it would end in this local variable.
  void Key(const QKeyEvent& e) {
    int key = KeyCodeOf(e.key());
    const TViewerShift shift = ShiftOf(ModifiersAfter(e), Qt::NoButton);
    // A failing key command is told as the program tells any unexpected error.
    try {
      if (e.type() == QEvent::KeyPress)
        form_.GLSceneViewer1KeyDown(key, shift);
      else if (!e.isAutoRepeat())
        form_.GLSceneViewer1KeyUp(key, shift);
    } catch (const std::exception& error) {
      platform::ShowMessage(error.what());
    } catch (...) {
      platform::ShowMessage("Неизвестная ошибка");
    }
  }

  TSceneViewForm& form_;
};

}  // namespace

void TSceneEditTools::InstallViewerEvents(TSceneViewForm& f) {
  // Without tracking Qt sends moves only while a button is held, and the hover steps and the
  // readout would stand still.
  f.GLSceneViewer1->setMouseTracking(true);
  // To be called once for a form: a second filter would run each handler twice per event.
  f.GLSceneViewer1->installEventFilter(new TViewerEvents(f));
}
