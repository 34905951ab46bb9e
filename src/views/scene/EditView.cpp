/*
 * Shows one floor in plan and turns mouse work into wall openings and room cuts. FormMouseMove
 * converts the cursor to plan coordinates and refreshes the hover state (RoomAtMouse, RibIDX,
 * FirstPoint, LastPoint); FormMouseUp then steps the active tool through osBegin, osInProcess and
 * osEnd with that state, so a release relies on the move before it. Render draws the floor from
 * the same state, both for the window and for the printed page. An applied edit marks body and
 * floor for rebuilding and refreshes the guide.
 */
#include "views/scene/EditView.h"

#include <QLineEdit>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QToolTip>
#include <cmath>
#include <exception>
#include <numbers>

#include "core/PolygonSplit.h"
#include "core/Predicates.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/WindowDlg.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

using W = TWorldOperations;
using S = TOperationState;

// The colours of the plan ($00BBGGRR).
constexpr int kGrey = 0x808080;
constexpr int kPaleGreen = 0xC0DCC0;
// Red is the lowest byte: 0x00FFFF is full red and green, hence yellow, and 0xFF0000 is blue.
constexpr int kYellow = 0x00FFFF;
constexpr int kBlue = 0xFF0000;
constexpr int kMagenta = 0xFF00FF;
constexpr int kRed = 0x0000FF;
constexpr int kBlack = 0x000000;

constexpr double kRoomFillAlpha = 0.6;
// How near the cursor must be to a rib or an opening to light it up, metres.
constexpr double kNearLine = 0.5;
// How near both ends of an opening must lie to a room wall, metres.
constexpr double kOnWall = 0.1;
// Two points closer than this in every coordinate are one point, metres.
constexpr double kSamePoint = 0.01;
// How far DrawGap's quad reaches sideways from the line of the opening, in plan units.
constexpr double kGapDepth = 1;

bool ReadNumber(const QLineEdit* edit, double& value) {
  return TryStrToFloat(edit->text().toStdString(), value);
}

// Rounds to two decimals, so accepting a proposal unchanged passes on the rounded number, such as
// 1.23 for 1.234.
QString Proposal(double value) {
  return QString::fromStdString(FormatFloat("#.##", value));
}

}  // namespace

TEditViewForm::TEditViewForm(QWidget* parent) : TPlanWindow(parent) {
  setObjectName("EditViewForm");
  setWindowTitle(QString::fromUtf8("Редактор"));
  is2D = true;
  // One dialog serves every opening; AddNewWindow overwrites all four edits before showing it.
  WindowDlgForm = new TWindowDlgForm(this);
}

TEditViewForm::~TEditViewForm() = default;

void TEditViewForm::SetCurWorld(TWorld* w, TBody* b, TFloor* f) {
  try {
    CurWorld = w;
    CurBody = b;
    CurFloor = f;
    // The box is that of the whole body, not of the floor, and d is its diagonal: 13 for a box of
    // 3 by 4 by 12.
    const double d = Distance3D(b->BoundBox[0], b->BoundBox[1]);
    BindBox(b->BoundBox[0], b->BoundBox[1], d, "Строение: " + b->Name + " - " + f->Name);
    // The bottom of the floor. Points of the tools are flattened to this height before they are
    // compared with or joined to room outlines.
    BaseZ = f->BoundBox[0].z;
    Draw();
  } catch (...) {
    scene::ReportSceneFailure("floor-plan editor binding");
  }
}

void TEditViewForm::FormActivate() {
  try {
    if (!BecomeActiveView()) return;
    Draw();
  } catch (...) {
    scene::ReportSceneFailure("floor-plan editor activation");
  }
}

// ---- Drawing ------------------------------------------------------------------------------------

void TEditViewForm::Render(IScenePainter& painter) {
  if (CurWorld == nullptr || CurFloor == nullptr) return;
  // The painter is borrowed for this call alone, and the Draw helpers work through painter_, so
  // they may run only inside Render. DrawRoom and DrawTempPoints handle their own exceptions,
  // which lets the reset at the end be reached.
  painter_ = &painter;
  painter.SetSwitch(TSceneSwitch::Blend, true);
  painter.SetSwitch(TSceneSwitch::DepthTest, true);
  painter.SetSwitch(TSceneSwitch::LineSmooth, true);
  for (const auto& room : CurFloor->Rooms) DrawRoom(room.get());
  DrawTempPoints();
  painter.SetSwitch(TSceneSwitch::Blend, false);
  painter_ = nullptr;
}

void TEditViewForm::DrawLine(const TXYZ& p1, const TXYZ& p2, int Width, int Color) {
  painter_->SetColor(PainterColor(Color, 1));
  painter_->SetSwitch(TSceneSwitch::LineSmooth, true);
  painter_->SetLineWidth(static_cast<float>(Width));
  const TXYZ a = PointToGL(p1);
  const TXYZ b = PointToGL(p2);
  // Height is replaced by 0, so all lines lie in one plane of the view whatever the z of their
  // ends.
  painter_->Draw(TScenePrimitive::Lines, {MakeVector3f(a.x, a.y, 0), MakeVector3f(b.x, b.y, 0)});
  painter_->SetSwitch(TSceneSwitch::LineSmooth, false);
}

void TEditViewForm::DrawPoint(const TXYZ& pnt, int Size, int Color) {
  painter_->SetColor(PainterColor(Color, 1));
  painter_->SetPointSize(static_cast<float>(Size));
  const TXYZ p = PointToGL(pnt);
  painter_->Draw(TScenePrimitive::Points, {MakeVector3f(p.x, p.y, 0)});
}

void TEditViewForm::DrawTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, int Color, double alfa) {
  painter_->SetColor(PainterColor(Color, alfa));
  painter_->SetPolygonFill();
  std::vector<TVector3f> corners;
  for (const TXYZ& p : {p1, p2, p3}) {
    const TXYZ g = PointToGL(p);
    corners.push_back(MakeVector3f(g.x, g.y, g.z));
  }
  painter_->Draw(TScenePrimitive::Triangles, corners);
}

void TEditViewForm::DrawGap(const TGap* Gap, int Color) {
  const TXYZ P0 = Gap->Points[0];
  const TXYZ P1 = Gap->Points[1];
  // Turns the direction of the opening by -90 degrees to get the normal on its right. For P0 (0,
  // 0) and P1 (2, 0) the angle is -90, then 270, and the quad runs (0, 0), (0, -1), (2, -1), (2,
  // 0).
  double angle = std::atan2(P1.y - P0.y, P1.x - P0.x) * 180 / std::numbers::pi - 90;
  while (angle < 0) angle += 360;
  const double a = angle * std::numbers::pi / 180;
  const TXYZ A = MakeXYZ(P0.x + kGapDepth * std::cos(a), P0.y + kGapDepth * std::sin(a), P0.z);
  const TXYZ B = MakeXYZ(P1.x + kGapDepth * std::cos(a), P1.y + kGapDepth * std::sin(a), P1.z);
  painter_->SetColor(PainterColor(Color, 1));
  painter_->SetPolygonFill();
  std::vector<TVector3f> quad;
  for (const TXYZ& p : {P0, A, B, P1}) {
    const TXYZ g = PointToGL(p);
    quad.push_back(MakeVector3f(g.x, g.y, g.z));
  }
  painter_->Draw(TScenePrimitive::Polygon, quad);
}

void TEditViewForm::DrawScaledPoint(const TXYZ& pnt, double RealSize, int Color) {
  // RealSize is a side length in plan units, so the square scales with the plan, while DrawPoint's
  // size is in pixels. A size of 0.4 reaches 0.2 each way.
  const double h = RealSize / 2;
  painter_->SetColor(PainterColor(Color, 1));
  painter_->SetLineWidth(1);
  painter_->SetPolygonFill();
  std::vector<TVector3f> square;
  for (const TXYZ& p : {MakeXYZ(pnt.x - h, pnt.y - h, pnt.z), MakeXYZ(pnt.x + h, pnt.y - h, pnt.z),
                        MakeXYZ(pnt.x + h, pnt.y + h, pnt.z), MakeXYZ(pnt.x - h, pnt.y + h, pnt.z)}) {
    const TXYZ g = PointToGL(p);
    square.push_back(MakeVector3f(g.x, g.y, 0));
  }
  painter_->Draw(TScenePrimitive::Polygon, square);
}

void TEditViewForm::DrawRoom(const TRoom* Room) {
  try {
    // Cursor, ribs and openings go through the same Flat, so that differences in height do not
    // enter the distances below.
    const TXYZ P = Flat(MouseMoveCoord);
    const bool inside = PointInPolygon2D(Room->Perimeter, P);
    int fill = inside ? kPaleGreen : kGrey;
    // Yellow for the current room wins over the pale green of the room under the cursor; a room
    // that is neither gets no fill.
    if (Room == CurRoom) fill = kYellow;
    if (inside || Room == CurRoom) {
      TASimpleTr triangles;
      // The outline may be concave, which a single OpenGL polygon cannot fill correctly, so it is
      // filled as triangles.
      TriangulatePolygonCopy(Room->Perimeter, triangles);
      for (const TSimpleTr& t : triangles) DrawTriangle(t[0], t[1], t[2], fill, kRoomFillAlpha);
    }
    const TAXYZ& ring = Room->Perimeter;
    // Only neighbouring points are joined, so the ring has to repeat its first point at the end to
    // look closed: five points give the four ribs of a rectangle.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const bool near = inside && DistanceToSegment3D(Flat(ring[i]), Flat(ring[i + 1]), P) < kNearLine;
      DrawLine(ring[i], ring[i + 1], 2, near ? kBlue : kGrey);
      DrawPoint(ring[i], 5, kBlue);
    }
    for (const auto& wall : Room->RoomWalls) {
      for (const auto& gap : wall->Gaps) {
        const TXYZ a = Flat(gap->Points[0]);
        const TXYZ b = Flat(gap->Points[1]);
        const bool near = inside && DistanceToSegment3D(a, b, P) < kNearLine;
        DrawLine(a, b, near ? 7 : 5, near ? kMagenta : kBlue);
      }
    }
    DrawPoint(Room->Centroid, 5, kBlack);
  } catch (...) {
    scene::ReportSceneFailure("floor-plan editor room");
  }
}

void TEditViewForm::DrawTempPoints() {
  try {
    const W tool = ActiveOperation;
    const S step = OperationState;
    // Before the first click the marker shows where on the nearest rib the opening or cut would
    // start.
    if ((tool == W::wDrawLine || tool == W::wDrawPolyline) && step == S::osBegin) {
      if (RoomAtMouse != nullptr) DrawPoint(FirstPoint, 6, kRed);
    } else if (tool == W::wDrawLine && step == S::osInProcess) {
      DrawLine(FirstPoint, LastPoint, 5, kMagenta);
    } else if (tool == W::wDrawPolyline && step == S::osInProcess) {
      if (!WndTempPoints.empty()) {
        painter_->SetSwitch(TSceneSwitch::LineStipple, true);
        for (std::size_t i = 0; i + 1 < WndTempPoints.size(); ++i) DrawLine(WndTempPoints[i], WndTempPoints[i + 1], 2, kBlue);
        // The dashed piece from the last fixed point to the cursor is only a preview; it joins the
        // cut on release.
        DrawLine(WndTempPoints.back(), MouseMoveCoord, 2, kBlue);
        painter_->SetSwitch(TSceneSwitch::LineStipple, false);
      }
      for (const TXYZ& p : WndTempPoints) DrawPoint(p, 5, kRed);
      if (LastAssigned) DrawPoint(LastPoint, 6, kRed);
    } else if (tool == W::wDrawPolyline && step == S::osEnd) {
      // UpCut is in this state while it asks for confirmation, so a repaint behind the question
      // shows the finished cut in thick solid lines.
      for (std::size_t i = 0; i + 1 < WndTempPoints.size(); ++i) {
        DrawLine(WndTempPoints[i], WndTempPoints[i + 1], 5, kBlue);
        DrawPoint(WndTempPoints[i], 7, kRed);
      }
    }
  } catch (...) {
    scene::ReportSceneFailure("floor-plan editor outline");
  }
}

// ---- Hit tests ----------------------------------------------------------------------------------

TRoom* TEditViewForm::RoomAtPos(const TXYZ& p) const {
  if (CurFloor == nullptr) return nullptr;
  for (const auto& room : CurFloor->Rooms) {
    // The first room that contains the point wins, so the order of Rooms decides where outlines
    // overlap.
    if (PointInPolygon2D(room->Perimeter, p)) return room.get();
  }
  return nullptr;
}

TXYZ TEditViewForm::FindNearestPoint(const TRoom* Room, const TXYZ& p, int& RibIndex) const {
  const TXYZ q = Flat(p, BaseZ);
  const TAXYZ& ring = Room->Perimeter;
  double best = -1;
  int bestIndex = -1;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double d = DistanceToSegment3D(ring[i], ring[i + 1], q);
    // The strict comparison keeps the earlier rib on a tie. In the square (0, 0), (4, 0), (4, 4),
    // (0, 4), (0, 0) the point (3, 1) is 1 away from ribs 0 and 1, so RibIndex becomes 0 and the
    // result is (3, 0).
    if (bestIndex < 0 || d < best) {
      best = d;
      bestIndex = static_cast<int>(i);
    }
  }
  // An outline without ribs leaves RibIndex untouched and returns the current FirstPoint.
  if (bestIndex < 0) return FirstPoint;
  RibIndex = bestIndex;
  return ClosestPointOnSegment3D(ring[bestIndex], ring[bestIndex + 1], q);
}

// ---- Openings -----------------------------------------------------------------------------------

TGap* TEditViewForm::AddNewWindow() {
  try {
    TRoomWall* wall = nullptr;
    for (const auto& w : CurRoom->RoomWalls) {
      // Both ends must lie on the same wall within the tolerance, and the first such wall is
      // taken.
      if (DistanceToSegment3D(w->v1->pnt, w->v2->pnt, FirstPoint) <= kOnWall &&
          DistanceToSegment3D(w->v1->pnt, w->v2->pnt, LastPoint) <= kOnWall) {
        wall = w.get();
        break;
      }
    }
    if (wall == nullptr) {
      platform::ShowMessage("Не найдена стена для окна!");
      return nullptr;
    }
    const double width = Distance3D(FirstPoint, LastPoint);
    const auto& box = CurRoom->ParentFloor->BoundBox;
    const double H = box[1].z - box[0].z;
    // Proposes a sill at 1 m and the rest of the floor as height: a floor of 3 gives sill 1 and
    // height 2, one of 0.8 gives sill 0 and height 0.8.
    const double sill = H > 1 ? 1 : 0;
    const double height = H > 1 ? H - 1 : H;
    // RibIDX comes from the last hover. at() throws on an index outside the outline, and the catch
    // below turns that into a report and nullptr.
    const TXYZ ribStart = RoomAtMouse->Perimeter.at(RibIDX);
    // The offset is measured to the end nearer the rib's start, so the direction of drawing does
    // not matter. With the rib starting at (0, 0), drawing from (3, 0) to (1, 0) gives width 2 and
    // offset 1.
    const TXYZ start = Distance3D(FirstPoint, ribStart) < Distance3D(LastPoint, ribStart) ? FirstPoint : LastPoint;
    const double xShift = Distance3D(start, ribStart);
    WindowDlgForm->WidthEdit->setText(Proposal(width));
    WindowDlgForm->HeightEdit->setText(Proposal(height));
    WindowDlgForm->ZShiftEdit->setText(Proposal(sill));
    WindowDlgForm->XShiftEdit->setText(Proposal(xShift));
    // Nothing has been changed up to here, so a cancel needs no undoing.
    if (WindowDlgForm->exec() != QDialog::Accepted) return nullptr;
    // The numbers are read back from the edits because the person may have changed the proposals;
    // one unreadable edit abandons the opening.
    double w = 0, h = 0, dxy = 0, dz = 0;
    if (!ReadNumber(WindowDlgForm->WidthEdit, w) || !ReadNumber(WindowDlgForm->HeightEdit, h) ||
        !ReadNumber(WindowDlgForm->XShiftEdit, dxy) || !ReadNumber(WindowDlgForm->ZShiftEdit, dz)) {
      return nullptr;
    }
    TEditOutcome made;
    TGap* gap = wall->MakeGap(w, h, dxy, dz, made);
    TellEditOutcome(made);
    return gap;
  } catch (...) {
    scene::ReportSceneFailure("floor-plan editor opening");
    return nullptr;
  }
}

// ---- Mouse and keys -----------------------------------------------------------------------------

void TEditViewForm::FormMouseDown(int X, int Y, Qt::MouseButton, Qt::KeyboardModifiers) {
  isDown = true;
  MouseDownCoord = GLToPoint(GetWorldCoord(X, Y));
}

void TEditViewForm::FormMouseMove(int X, int Y, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  MakeCurrent();
  // Set before the tool handlers, which all work from MouseMoveCoord; the redraw follows them so
  // that it shows their result.
  MouseMoveCoord = GLToPoint(GetWorldCoord(X, Y));
  switch (ActiveOperation) {
    case W::wDefault: MoveDefault(X, Y, buttons); break;
    case W::wMoveSelection:
      if (buttons != Qt::NoButton) MoveSelection();
      break;
    case W::wDrawLine:
    case W::wDrawPolyline: MoveOpeningOrCut(); break;
    default: break;
  }
  Draw();
  ShowReadout(MouseMoveCoord);
}

void TEditViewForm::MoveDefault(int X, int Y, Qt::MouseButtons buttons) {
  RoomAtMouse = RoomAtPos(MouseMoveCoord);
  if (RoomAtMouse != nullptr) {
    const QString name = QString::fromStdString(RoomAtMouse->Name);
    Surface->setToolTip(name);
    if (isVisible()) QToolTip::showText(Surface->mapToGlobal(QPoint(X, Y)), name, Surface);
  } else {
    Surface->setToolTip({});
    QToolTip::hideText();
  }
  if (buttons != Qt::NoButton) {
    // The pan is the difference of the two points in GL coordinates. MouseDownCoord is left alone
    // here, unlike in MoveSelection.
    const TXYZ move = PointToGL(MouseMoveCoord);
    const TXYZ down = PointToGL(MouseDownCoord);
    Math.Translate({move.x - down.x, move.y - down.y, move.z - down.z});
  }
}

void TEditViewForm::MoveSelection() {
  const TXYZ delta = SubtractXYZ(MouseMoveCoord, MouseDownCoord);
  // Moving the reference point along makes each delta just the latest step: a cursor going from 0
  // to 2 to 5 shifts by 2 and then 3, 5 in total.
  MouseDownCoord = MouseMoveCoord;
  // Walks a copy, so a change to Selection during a shift cannot break the loop. Selected objects
  // that are not bodies stay put.
  for (TWorldBasis* obj : std::vector<TWorldBasis*>(CurWorld->Selection)) {
    if (auto* body = dynamic_cast<TBody*>(obj)) body->ShiftBody(delta);
  }
}

void TEditViewForm::MoveOpeningOrCut() {
  if (OperationState == S::osBegin) {
    // Before the first click the start follows the cursor along the nearest rib. Outside the rooms
    // RoomAtMouse is null, which makes the release handlers ignore a click.
    RoomAtMouse = RoomAtPos(MouseMoveCoord);
    if (RoomAtMouse != nullptr) {
      FirstPoint = FindNearestPoint(RoomAtMouse, MouseMoveCoord, RibIDX);
      // Forgets the exit found for an earlier cut.
      LastAssigned = false;
    }
    return;
  }
  if (OperationState != S::osInProcess || RoomAtMouse == nullptr) return;
  if (ActiveOperation == W::wDrawLine) {
    const TAXYZ& ring = RoomAtMouse->Perimeter;
    if (RibIDX + 1 < static_cast<int>(ring.size())) {
      // The second end is held to the rib on which the first was fixed, and stops at its ends
      // however far the cursor goes.
      LastPoint = ClosestPointOnSegment3D(ring[RibIDX], ring[RibIDX + 1], Flat(MouseMoveCoord, BaseZ));
    }
  } else if (RoomAtPos(MouseMoveCoord) != RoomAtMouse && !WndTempPoints.empty()) {
    // An exit is looked for only once the cursor has left the room; inside it, the cut just
    // follows the cursor.
    FindCutExit(Flat(MouseMoveCoord, BaseZ));
  }
}

void TEditViewForm::FindCutExit(const TXYZ& B) {
  const TXYZ A = WndTempPoints.back();
  const TAXYZ& ring = RoomAtMouse->Perimeter;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    TXYZ X;
    // The first point of a cut lies on the outline itself, so a crossing within kSamePoint of A is
    // passed over; otherwise the start would be taken for the exit.
    if (SegmentsIntersection2D(A, B, ring[i], ring[i + 1], X) && !SamePoint3D(X, A, kSamePoint)) {
      LastPoint = Flat(X, BaseZ);
      LastAssigned = true;
      return;
    }
  }
}

void TEditViewForm::FormMouseUp(int X, int Y, Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
  isDown = false;
  MouseUpCoord = GLToPoint(GetWorldCoord(X, Y));
  switch (ActiveOperation) {
    case W::wDefault: UpDefault(modifiers); break;
    case W::wDrawLine: UpOpening(modifiers); break;
    case W::wDrawPolyline: UpCut(modifiers); break;
    default: break;
  }
}

void TEditViewForm::ShowInTree(TWorldBasis* obj, Qt::KeyboardModifiers modifiers, bool refill) {
  ISceneGuide* guide = SceneGuide();
  // The guide is refilled before the selection changes and expanded after it. refill is true when
  // the floor has gained a gap or rooms, and false when an existing room is picked.
  if (refill && guide != nullptr) guide->FillGuide(this);
  AddToSelection(*CurWorld, obj, modifiers.testFlag(Qt::ControlModifier), true);
  if (guide != nullptr) guide->ExpandGuide(this);
}

void TEditViewForm::UpDefault(Qt::KeyboardModifiers modifiers) {
  if (RoomAtMouse != nullptr) {
    CurRoom = RoomAtMouse;
    ShowInTree(CurRoom, modifiers, false);
  }
  Draw();
}

void TEditViewForm::UpOpening(Qt::KeyboardModifiers modifiers) {
  switch (OperationState) {
    case S::osBegin:
      if (RoomAtMouse == nullptr) return;
      CurRoom = RoomAtMouse;
      // From here on MoveOpeningOrCut changes only LastPoint, which fixes FirstPoint, RibIDX and
      // the room for this opening.
      OperationState = S::osInProcess;
      Draw();
      return;
    case S::osInProcess:
      // A release on the starting point does not end the opening; the tool waits for a second end.
      if (SamePoint3D(FirstPoint, LastPoint, kSamePoint)) return;
      // In osEnd MoveOpeningOrCut ignores the mouse, so both ends stay as drawn while the dialog
      // is open.
      OperationState = S::osEnd;
      CurGap = AddNewWindow();
      // A cancelled or failed opening marks nothing for rebuilding, and the tool still returns to
      // its first step.
      if (CurGap != nullptr) {
        CurBody->NeedRebuild = true;
        CurFloor->NeedRebuild = true;
        ShowInTree(CurGap, modifiers, true);
      }
      OperationState = S::osBegin;
      Draw();
      return;
    case S::osEnd:
      Draw();
      return;
  }
}

bool TEditViewForm::CrossesCut(const TXYZ& A, const TXYZ& B) const {
  // The last segment is left out because it ends at A and would count as crossed. With four points
  // in the cut, segments 0 and 1 are tested and segment 2 is not.
  for (std::size_t i = 0; i + 2 < WndTempPoints.size(); ++i) {
    TXYZ X;
    if (SegmentsIntersection2D(A, B, WndTempPoints[i], WndTempPoints[i + 1], X)) return true;
  }
  return false;
}

void TEditViewForm::UpCut(Qt::KeyboardModifiers modifiers) {
  switch (OperationState) {
    case S::osBegin:
      if (RoomAtMouse == nullptr) return;
      // Replaces whatever an earlier cut left, so the list starts with exactly one point on the
      // outline.
      WndTempPoints = {Flat(FirstPoint, BaseZ)};
      OperationState = S::osInProcess;
      CurRoom = RoomAtMouse;
      Draw();
      return;
    case S::osInProcess: {
      // An exit that falls on the starting point would enclose nothing, so the release is ignored.
      if (LastAssigned && SamePoint3D(FirstPoint, LastPoint, kSamePoint)) return;
      // A piece that crosses the cut already drawn is refused, and the cut stays open for another
      // try.
      if (WndTempPoints.empty() || CrossesCut(WndTempPoints.back(), MouseUpCoord)) return;
      if (RoomAtPos(MouseUpCoord) != RoomAtMouse) {
        // A release outside the room ends the cut at its exit on the outline, not at the cursor;
        // one inside adds the cursor's point and the cut goes on.
        WndTempPoints.push_back(Flat(LastPoint, BaseZ));
        OperationState = S::osEnd;
      } else {
        WndTempPoints.push_back(Flat(MouseUpCoord, BaseZ));
      }
      if (OperationState == S::osEnd) {
        if (platform::AskYes("Применить изменения?")) ApplyCut(modifiers);
        // Applies to either answer. The points stay in the list, but osBegin does not draw them.
        OperationState = S::osBegin;
      }
      Draw();
      return;
    }
    case S::osEnd:
      OperationState = S::osBegin;
      WndTempPoints.clear();
      Draw();
      return;
  }
}

void TEditViewForm::ApplyCut(Qt::KeyboardModifiers modifiers) {
  TAXYZ cut = WndTempPoints;
  TAXYZ piece1;
  TAXYZ piece2;
  SplitPolygonByPolyline(RoomAtMouse->Perimeter, cut, piece1, piece2);
  // A cut that does not part the room in two would replace it by rooms without an outline.
  if (piece1.size() < 3 || piece2.size() < 3) {
    platform::ShowMessage("Разрез не делит помещение на две части!\n\rОперация отменена!");
    return;
  }
  // The name is copied and both room pointers are cleared before AddRooms replaces the room, so no
  // later hover, click or repaint reaches it through this window.
  const std::string name = RoomAtMouse->Name;
  TRoom* replaced = RoomAtMouse;
  RoomAtMouse = nullptr;
  if (CurRoom == replaced) CurRoom = nullptr;
  CurFloor->AddRooms(replaced, piece1, piece2, name, "новое помещение");
  CurBody->NeedRebuild = true;
  CurFloor->NeedRebuild = true;
  // The floor is selected, since the room that was cut has been replaced by two.
  ShowInTree(CurFloor, modifiers, true);
}

void TEditViewForm::FormKeyDown(int key) {
  TurnKeys(key, -3);
}

// ---- Printing -----------------------------------------------------------------------------------

void TEditViewForm::FormDblClick() {
  if (platform::AskYes("Print?")) Print();
}

void TEditViewForm::Print() {
  const std::shared_ptr<drawing::IPrinterSink> printer = drawing::ChoosePrinter(this);
  // Without a printer there is nothing to report, so the command ends silently.
  if (printer == nullptr) return;
  if (!PrintTo(*printer)) platform::ShowMessage("Не удалось напечатать план этажа!");
}

bool TEditViewForm::PrintTo(drawing::IPrinterSink& printer) {
  const int width = printer.PrintableWidth();
  const int height = printer.PrintableHeight();
  // The image has exactly the printable size of the page, so it is painted one to one on a single
  // tile. Rendering comes first: if it fails, the printer is not touched.
  const QImage image = RenderImage(width, height);
  if (image.isNull()) return false;
  try {
    // The plan is rendered for the page: one printer page.
    drawing::PrintPageTiles(printer, drawing::TPageTiles{}.Tiles(width, height, width, height),
                            [&](const drawing::TPageTile&) {
                              printer.PaintOnPage([&](QPainter& painter) { painter.drawImage(QRect(0, 0, width, height), image); });
                            });
  } catch (const std::exception&) {
    // A printing error becomes the same false as a failed image, and Print tells the person once
    // for both.
    return false;
  }
  return true;
}

QImage TEditViewForm::RenderImage(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // The page is drawn in a context and surface of its own, because its size has nothing to do with
  // the window's.
  QOffscreenSurface surface;
  surface.setFormat(QSurfaceFormat::defaultFormat());
  surface.create();
  QOpenGLContext context;
  context.setFormat(QSurfaceFormat::defaultFormat());
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  // Stays null when the OpenGL 2.1 functions cannot be had, which PrintTo takes as failure.
  QImage image;
  {
    auto* gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(&context);
    if (gl != nullptr && gl->initializeOpenGLFunctions()) {
      // Declared in the inner block so that after drawing it is destroyed while its context is
      // still current; doneCurrent follows the block.
      QOpenGLFramebufferObject fbo(width, height, QOpenGLFramebufferObject::Depth);
      if (!fbo.isValid() || !fbo.bind()) {
        context.doneCurrent();
        return {};
      }
      // The page's own proportions; the window's pans and turns stay.
      Math.Project(*this, width, height);
      gl->glViewport(0, 0, width, height);
      gl->glClearColor(1, 1, 1, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      gl->glBlendFunc(GL_ONE, GL_ZERO);
      gl->glEnable(GL_DEPTH_TEST);
      // The page stays opaque, as a window shows it: the fills' alpha is not written.
      gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
      // The same Render as on screen, so the page also carries the current highlights and tool
      // points.
      DrawPlanFrame(gl, Math, width, height, [this](IScenePainter& painter) { Render(painter); });
      // Waits until the drawing is complete before the pixels are read back.
      gl->glFinish();
      image = fbo.toImage();
      fbo.release();
    }
  }
  context.doneCurrent();
  // The window's own projection again for its mouse.
  ProjectForClient();
  return image;
}
