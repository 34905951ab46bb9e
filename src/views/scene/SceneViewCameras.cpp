// The cameras of the scene window and how the person moves them: the choice of camera, zooming
// by command and by wheel, the automatic rotation, the camera target put over a world point, the
// coordinate setters, the keypad commands of the window (camera, selection, edges and room
// walls), the double-click that opens a dialog and the mouse text shown while the mouse is over
// the viewer.

#include <QTimer>
#include <algorithm>
#include <string>

#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewModes.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneNavigation.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

// The room wall keys move it by this much, metres.
constexpr double kRoomWallNudge = 0.01;

// The three sums share one line with two decimals each, so a sum of (1, 0, 2) reads 1, 0 and 2 to
// two places after dx, dy and dz.
std::string ShiftReadout(const TXYZ& sum) {
  return "dx = " + FormatFloat("0.00", sum.x) + "  |  dy = " + FormatFloat("0.00", sum.y) +
         "  |  dz = " + FormatFloat("0.00", sum.z);
}

}  // namespace

// ---- Cameras ---------------------------------------------------------------------------------

TSceneCamera TSceneViewForm::CurrentCamera() const {
  // The wrapper is returned by value but works on the viewer's own camera node, so a change made
  // through a local TSceneCamera reaches the camera on screen.
  return TSceneCamera(*GLSceneViewer1->Camera());
}

// An index without a camera leaves both the viewer's camera and is2D as they were, so the flag
// cannot drift from the camera shown. Index 1 is the plan camera; the zoom, wheel, rotation and
// keypad code depends on is2D being right.
void TSceneViewForm::SetCurrentCamera(int idx) {
  if (TSceneNode* camera = Tree.CameraByIndex(idx)) {
    GLSceneViewer1->SetCamera(camera);
    is2D = idx == 1;
  }
  // This runs for an unknown index too: the old camera is then simply announced and drawn again.
  CurrentCamera().TransformationChanged();
  RefreshScene();
}

// Takes a snapshot in scene coordinates that ApplyCameraPosition can put back later. A camera
// without a target object leaves TargetPos at its default.
TGLSCameraPosition TSceneViewForm::CameraPosition() const {
  const TSceneCamera camera = CurrentCamera();
  const auto scenePoint = [](const TVec3d& v) { return MakeXYZ(v.x, v.y, v.z); };
  TGLSCameraPosition position;
  position.is2D = is2D;
  position.FocalLength = camera.FocalLength();
  position.CamPos = scenePoint(camera.AbsolutePosition());
  if (const TSceneNode* target = camera.TargetObject()) position.TargetPos = scenePoint(target->AbsolutePosition());
  return position;
}

namespace {

TVec3d SceneVector(const TXYZ& p) {
  return TVec3d{p.x, p.y, p.z};
}

// The camera takes the record's focal length and position, its target object the target
// position (first, since the camera hangs below its target and moves with it).
void PlaceCamera(TSceneNode& cameraNode, const TGLSCameraPosition& position) {
  // PlaceCamera sets focal length, position and target but neither the roll nor the choice of
  // camera. It does not read the record's is2D.
  TSceneCamera camera(cameraNode);
  if (TSceneNode* target = camera.TargetObject()) target->SetAbsolutePosition(SceneVector(position.TargetPos));
  camera.SetFocalLength(position.FocalLength);
  camera.SetAbsolutePosition(SceneVector(position.CamPos));
  camera.TransformationChanged();
}

}  // namespace

// The record goes to whichever camera is current, whatever its is2D says, so a caller restoring a
// view has to choose the camera with SetCurrentCamera first.
void TSceneViewForm::ApplyCameraPosition(const TGLSCameraPosition& position) {
  PlaceCamera(CurrentCamera().Node(), position);
  AfterZoom();
}

// Both cameras are placed, not just the one on screen, so switching between them later finds each
// at its full extent.
void TSceneViewForm::ApplyFullExtent(const TGLSCameraPosition& extent3D, const TGLSCameraPosition& extent2D) {
  PlaceCamera(*Tree.GLCamera1, extent3D);
  PlaceCamera(*Tree.GLCamera2, extent2D);
  // PlaceCamera leaves the roll alone, so a turned plan would stay turned without this. The change
  // comes after PlaceCamera's own notice, hence the second TransformationChanged.
  Tree.GLCamera2->SetRollAngle(0);
  TSceneCamera(*Tree.GLCamera2).TransformationChanged();
  AfterZoom();
}

// A current body is framed alone, by its own box. Otherwise the plan size comes from the world's
// box and the heights from the visible bodies. CurWorld is used unchecked in that case, so the
// caller must have tested it.
std::array<TXYZ, 2> TSceneViewForm::FullExtentBox() const {
  if (CurBody != nullptr) return {CurBody->BoundBox[0], CurBody->BoundBox[1]};
  std::array<TXYZ, 2> box{CurWorld->BoundBox[0], CurWorld->BoundBox[1]};
  bool any = false;
  for (const auto& body : CurWorld->WBodyes) {
    if (!body->Visible) continue;
    // The first visible body replaces the world's heights instead of widening them; later ones
    // widen. Bodies spanning 0 to 10 and -2 to 5 give -2 to 10, whatever z the world's box had.
    box[0].z = any ? std::min(box[0].z, body->BoundBox[0].z) : body->BoundBox[0].z;
    box[1].z = any ? std::max(box[1].z, body->BoundBox[1].z) : body->BoundBox[1].z;
    any = true;
  }
  // With no visible body the box is flat at height 0 and keeps the world's plan size.
  if (!any) box[0].z = box[1].z = 0;
  return box;
}

// The two records are both input and output: they give the starting positions, and come back
// holding the fitted ones. Without a world they return unchanged.
void TSceneViewForm::FitFullExtent(TGLSCameraPosition& extent3D, TGLSCameraPosition& extent2D) {
  ApplyFullExtent(extent3D, extent2D);
  if (CurWorld == nullptr) return;
  const std::array<TXYZ, 2> metres = FullExtentBox();
  const TXYZ a = PointToSceneXYZ(metres[0]);
  const TXYZ b = PointToSceneXYZ(metres[1]);
  // The corners are sorted again per axis because the conversion to scene coordinates need not
  // keep their order. Converted z values of 3 and -1 become a minimum of -1 and a maximum of 3.
  const scenenav::TSceneBox box{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                                {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
  const int width = GLSceneViewer1->width();
  const int height = GLSceneViewer1->height();
  for (TSceneNode* node : {Tree.GLCamera1, Tree.GLCamera2}) {
    TSceneCamera camera(*node);
    scenenav::FitBox(camera, box, width, height);
  }
  const auto record = [](const TSceneCamera& camera, bool plan) {
    TGLSCameraPosition position;
    position.is2D = plan;
    position.FocalLength = camera.FocalLength();
    position.CamPos = MakeXYZ(camera.AbsolutePosition().x, camera.AbsolutePosition().y, camera.AbsolutePosition().z);
    if (const TSceneNode* target = camera.TargetObject())
      position.TargetPos = MakeXYZ(target->AbsolutePosition().x, target->AbsolutePosition().y, target->AbsolutePosition().z);
    return position;
  };
  // The records are read only now, after both fits, so they hold what FitBox settled on and not
  // the starting positions.
  extent3D = record(TSceneCamera(*Tree.GLCamera1), false);
  extent2D = record(TSceneCamera(*Tree.GLCamera2), true);
  // ApplyFullExtent already did this, but for the cameras as they stood before the fit.
  AfterZoom();
}

// Has to follow each change of scale: the last selected room is drawn anew and the metres per
// point are measured again. The measuring runs without a world too.
void TSceneViewForm::AfterZoom() {
  if (CurWorld != nullptr && CurWorld->LastSelectedRoom != nullptr) DrawRoom(CurWorld->LastSelectedRoom);
  GetMetersPerPoint();
}

void TSceneViewForm::DoZoom(double ZoomPercent) {
  TSceneCamera camera = CurrentCamera();
  scenenav::Zoom(camera, is2D, ZoomPercent);
  AfterZoom();
}

void TSceneViewForm::GLSceneViewer1MouseWheel(int WheelDelta, bool Ctrl) {
  WasWeel = true;
  TSceneCamera camera = CurrentCamera();
  scenenav::Wheel(camera, is2D, WheelDelta, Ctrl);
  AfterZoom();
}

// A tick turns the camera one step and skips AfterZoom, so the metres per point are not measured
// again here.
void TSceneViewForm::RotateTimerTimer() {
  TSceneCamera camera = CurrentCamera();
  scenenav::RotateTick(camera, is2D, isRotateLeft);
}

void TSceneViewForm::CameraToPoint(const TXYZ& p) {
  try {
    TSceneCamera camera = CurrentCamera();
    scenenav::TargetOver(camera, PointToScene(p));
  } catch (...) {
    scene::ReportSceneFailure("CameraToPoint");
    // The camera stays where it was.
  }
}

// Text that is not a number throws before any node is touched. Axis 0 is x, 1 is y and any other
// value is z. A target coordinate is ignored when the camera has no target object.
void TSceneViewForm::SetCameraCoordinate(bool target, int axis, const std::string& val) {
  // Narrowed to float so that the comparison below is float with float. A typed 0.1 then equals a
  // stored 0.1, while the double 0.1 would differ from it and move the node for nothing.
  const float value = static_cast<float>(CheckedStrToFloat(val));
  TSceneCamera camera = CurrentCamera();
  TSceneNode* node = target ? camera.TargetObject() : &camera.Node();
  if (node == nullptr) return;
  TVector3f position = ToVector3f(node->AbsolutePosition());
  // The reference points into the local copy, so nothing moves until the whole position is written
  // back below.
  float& coordinate = axis == 0 ? position.x : axis == 1 ? position.y : position.z;
  if (coordinate == value) return;
  coordinate = value;
  node->SetAbsolutePosition(ToVec3d(position));
  camera.TransformationChanged();
}

void TSceneViewForm::SetCameraX(const std::string& val) { SetCameraCoordinate(false, 0, val); }
void TSceneViewForm::SetCameraY(const std::string& val) { SetCameraCoordinate(false, 1, val); }
void TSceneViewForm::SetCameraZ(const std::string& val) { SetCameraCoordinate(false, 2, val); }
void TSceneViewForm::SetTargetObjX(const std::string& val) { SetCameraCoordinate(true, 0, val); }
void TSceneViewForm::SetTargetObjY(const std::string& val) { SetCameraCoordinate(true, 1, val); }
void TSceneViewForm::SetTargetObjZ(const std::string& val) { SetCameraCoordinate(true, 2, val); }

// ---- Mouse -------------------------------------------------------------------------------------

void TSceneViewForm::GLSceneViewer1DblClick() {
  // A double-click counts only while sounds are being selected. If both a sound and a microphone
  // are selected, the sound's dialog wins.
  if (ActiveOperation != TWorldOperations::wSoundSelect) return;
  ISceneShell* shell = SceneShell();
  if (shell == nullptr) return;
  if (SelectedSound != nullptr) {
    shell->OpenSoundProps();
  } else if (SelectedMicrof != nullptr) {
    shell->OpenMicrofProps();
  }
}

void TSceneViewForm::GLSceneViewer1MouseEnter() {
  Tree.MouseHUDText->Visible = true;
}

void TSceneViewForm::GLSceneViewer1MouseLeave() {
  Tree.MouseHUDText->Visible = false;
}

// ---- Keypad ------------------------------------------------------------------------------------

bool TSceneViewForm::KeypadEdgeCommand(char Key) {
  // The result tells FormKeyPress whether the key is used up. CurWorld is not tested here;
  // FormKeyPress does that before the call.
  TEdge* edge = CurWorld->LastSelectedEdge;
  if (ActiveOperation != TWorldOperations::wEdgeEdit || !ShiftDown || !CtrlDown || edge == nullptr) return false;
  const double step = platform::MainWindow().SelectionSteps().MainDeltaShift;
  switch (Key) {
    // Each digit is paired with the character the same key gives with Shift on a US keyboard,
    // since Shift is held here.
    case '4': case '$': edge->ShiftByNormal(-step); break;
    case '6': case '^': edge->ShiftByNormal(step); break;
    case '8': case '*': edge->ExtendV1V2(step); break;
    case '2': case '@': edge->ExtendV1V2(-step); break;
    // Other keys are swallowed without rebuilding anything, so they cannot fall through and shift
    // the selection while an edge is being edited.
    default: return true;
  }
  // The edge alone has changed so far; its body must be rebuilt before the mirrors are drawn from
  // it.
  if (CurWorld->LastSelectedBody != nullptr) CurWorld->LastSelectedBody->UpdateGeometry(true);
  CurWorld->ReDrawMirrors();
  return true;
}

void TSceneViewForm::KeypadSelectionCommand(char Key) {
  TWorld& world = *CurWorld;
  const TSelectionTool tool = viewmodes::ActiveSelectionTool(world);
  // Taken by reference: the shift and turn calls receive this same object, and the readout below
  // takes its totals from it.
  platform::TSelectionSteps& steps = platform::MainWindow().SelectionSteps();
  bool turned = false;
  switch (Key) {
    case '1':
    case '!':
    case '+':
      // With Ctrl held this key shifts nothing, but the readout is still written.
      if (!CtrlDown) ShiftSelection(world, 1, tool, steps);
      break;
    case '0':
    case ')':
    case '-':
      if (!CtrlDown) ShiftSelection(world, 0, tool, steps);
      break;
    case '2':
    case '@':
      if (!CtrlDown) ShiftSelection(world, 2, tool, steps);
      break;
    case '8':
    case '*':
      if (!CtrlDown) ShiftSelection(world, 8, tool, steps);
      break;
    case '4': case '$':
      CtrlDown ? RotateSelection(world, true, tool, steps) : ShiftSelection(world, 4, tool, steps);
      turned = true;
      break;
    case '6': case '^':
      CtrlDown ? RotateSelection(world, false, tool, steps) : ShiftSelection(world, 6, tool, steps);
      turned = true;
      break;
    // A key with no meaning here leaves before the readout is touched, so the last text stays.
    default: return;
  }
  std::string readout;
  if (turned) {
    readout = "da = " + FormatFloat("0.00 °", steps.AngleTotal);
  } else {
    readout = ShiftReadout(steps.ShiftTotal);
    // The cast gives null both for no selection and for an object of another kind, so one test
    // covers both.
    const auto* diagram = dynamic_cast<const TMeanSolarDiagramm*>(world.LastSelected);
    if (diagram != nullptr && diagram->UseManualSolarPoint() && diagram->GapObj != nullptr) {
      // The height is the difference of two z values: a solar point at 4.5 over a gap point at 3.0
      // shows 1.5.
      readout += "\n\rВысота РТ над подоконником = " +
                 FormatFloat("0.00 м", diagram->SolarPoint.z - diagram->GapDownCenterInnerPoint.z) + "\n\r" +
                 "Время инсоляции: " + diagram->InsolationHourMin();
    }
  }
  Tree.ShiftText->Text().Text = readout;
}

// The order decides who gets a key: edge editing first, then the selection while Shift is down,
// then a room wall in its shift mode, and the camera last. Each of the first three ends the
// handling once it takes the key.
void TSceneViewForm::FormKeyPress(const QObject* Sender, char Key) {
  if (Sender != GLSceneViewer1) return;
  GetMetersPerPoint();
  if (CurWorld != nullptr) {
    if (KeypadEdgeCommand(Key)) return;
    if (ShiftDown) return KeypadSelectionCommand(Key);
    TRoomWall* wall = CurWorld->LastSelectedRoomWall;
    // In this mode with a wall selected no key reaches the camera, not even one that moves
    // nothing.
    if (ActiveOperation == TWorldOperations::wRWShift && wall != nullptr) {
      if (Key == '4') wall->ShiftByNormal(kRoomWallNudge);
      if (Key == '6') wall->ShiftByNormal(-kRoomWallNudge);
      DrawRoom(CurWorld->LastSelectedRoom);
      return;
    }
  }
  // Reached without a world as well, so the camera keys work on an empty scene.
  TSceneCamera camera = CurrentCamera();
  scenenav::KeypadCamera(camera, is2D, Key);
}
