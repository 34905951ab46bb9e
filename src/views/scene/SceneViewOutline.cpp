// The outline being drawn and the previews of the editing tools, drawn every frame with the
// measurement text that follows the cursor (segment and total lengths, rectangle sizes, a
// window's shift from the wall corner), the test whether a new window fits on the wall, and the
// coordinate grid's edits applied back to the outline.

#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "platform/NumberFormat.h"
#include "views/scene/ModelDrawing.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

using namespace scenecolor;

namespace {

// A line feed followed by a carriage return, as the texts break their lines.
constexpr const char* kNewLine = "\n\r";
// Points of the room cutting tools float this high over the floor, metres.
constexpr double kRoomEditLift = 0.2;
// The vertex under the pointer that a click would add is drawn paler than the vertices added.
constexpr double kComingVertexAlpha = 0.6;

std::string Metres(double value) {
  return FormatFloat("0.### м", value);
}

// Takes its point by value, so lifting a vertex for drawing leaves the stored outline at its own
// height.
TXYZ AtHeight(TXYZ p, double z) {
  p.z = z;
  return p;
}

// These tools leave their outline open, while the polygon tools below also get a line back to the
// first vertex.
bool IsPolylineTool(TWorldOperations op) {
  return op == TWorldOperations::wDrawPolyline || op == TWorldOperations::wAddLineSound;
}

bool IsPolygonTool(TWorldOperations op) {
  switch (op) {
    case TWorldOperations::wDrawPolygon:
    case TWorldOperations::wAddHorDelone:
    case TWorldOperations::wAddVertDelone:
    case TWorldOperations::wAddRoom:
    case TWorldOperations::wAddSurfaceSound:
    case TWorldOperations::wAddHorONDDelone:
    case TWorldOperations::wAddVertONDDelone:
    case TWorldOperations::wAddHorEmiDelone:
    case TWorldOperations::wAddVertEmiDelone:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- Outline segments ------------------------------------------------------------------------

void TSceneViewForm::BeginOutlineSegments(TColor color) {
  // Line width and stipple set here hold for every OutlineSegment that follows, which sets just
  // its own colour. The stipple switch stays on in the overlay painter until EndOutlineSegments,
  // so each call needs its partner or later lines come out dashed.
  IScenePainter& painter = OverlayPainter();
  painter.SetColor(PainterColor(color, 1));
  painter.SetLineWidth(1);
  painter.SetLineStipple(kFeedbackStippleFactor, kFeedbackStipplePattern);
  painter.SetSwitch(TSceneSwitch::LineStipple, true);
}

void TSceneViewForm::OutlineSegment(const TXYZ& a, const TXYZ& b, TColor color, double alpha) {
  IScenePainter& painter = OverlayPainter();
  painter.SetColor(PainterColor(color, alpha));
  painter.Draw(TScenePrimitive::Lines, {PointToScene(a), PointToScene(b)});
}

void TSceneViewForm::EndOutlineSegments() {
  OverlayPainter().SetSwitch(TSceneSwitch::LineStipple, false);
}

// ---- The outline family ------------------------------------------------------------------------

void TSceneViewForm::DrawOutlineFamily(const TOutlineLook& look) {
  // Draws the placed vertices, the rubber line from the last one to the cursor and the measurement
  // text. It appends to HintText instead of assigning it, so a caller may put its own text in
  // front, as DrawRoomEditPreview does. The points are lifted on copies; the stored ones keep
  // their heights.
  const TAXYZ& P = WndTempPoints;
  const std::size_t n = P.size();
  const TXYZ M = look.lift ? AtHeight(MouseMoveCoord, *look.lift) : MouseMoveCoord;
  const auto at = [&](std::size_t i) { return look.lift ? AtHeight(P[i], *look.lift) : P[i]; };
  const auto length = [&](const TXYZ& a, const TXYZ& b) { return look.space ? Distance3D(a, b) : Distance2D(a, b); };
  const auto metres = [&](double v) { return FormatFloat(look.pattern, v); };
  if (n > 0) BeginOutlineSegments(kBlue);
  if (n == 1) {
    OutlineSegment(at(0), M, kBlue, 1);
    HintText += look.segmentCaption + metres(length(at(0), M)) + look.hintTail;
  } else if (n >= 2) {
    // Holds the placed segments alone; the rubber line is added just in the text. With vertices
    // (0,0), (3,0), (3,4) and the cursor at (3,6), MeasuredLength is 3 + 4 = 7, the segment reads
    // 2 and the total 9. With fewer than two vertices the old value stays.
    MeasuredLength = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      OutlineSegment(at(i), at(i + 1), kBlue, 1);
      MeasuredLength += length(at(i), at(i + 1));
    }
    if (OperationState == TOperationState::osInProcess) {
      OutlineSegment(M, at(n - 1), kBlue, 1);
      const double rubber = length(M, at(n - 1));
      HintText += look.segmentCaption + metres(rubber) + kNewLine + look.totalCaption + metres(MeasuredLength + rubber) +
                  look.hintTail;
      // While drawing goes on, the closing side is a pale grey hint that counts in neither length.
      // Once the operation has ended, the branch below draws it as a full blue side between the
      // first and last vertices.
      if (look.closing) OutlineSegment(M, at(0), kGrey, 0.6);
    } else if (OperationState == TOperationState::osEnd && look.closing) {
      OutlineSegment(at(0), at(n - 1), kBlue, 1);
    }
  }
  EndOutlineSegments();
  // Vertices come after the segments and outside the stipple, so their markers lie over the line
  // ends.
  for (std::size_t i = 0; i < n; ++i) {
    const bool highlighted = look.highlight && static_cast<int>(i) == WndTempPointIndex;
    DDrawPoint(at(i), highlighted ? 7 : 5, highlighted ? kYellow : kRed, 1.0);
  }
  // The vertex a click adds, a left click as a right one (which then closes the outline), shown
  // where it will stand before it is added.
  if (n > 0 && OperationState == TOperationState::osInProcess) DDrawPoint(M, 5, kGrey, kComingVertexAlpha);
}

// ---- Previews of the other tools ----------------------------------------------------------------

void TSceneViewForm::DrawRectanglePreview() {
  // The corners are sorted, so the drag may run in any direction: pressed at (5,2) with the cursor
  // at (1,4), it gives x 1 to 5 and y 2 to 4, a width of 4 and a height of 2. The whole frame lies
  // at the height of the pressed point.
  const TXYZ a = MouseDownCoord;
  const TXYZ b = MouseMoveCoord;
  const double x1 = std::min(a.x, b.x);
  const double x2 = std::max(a.x, b.x);
  const double y1 = std::min(a.y, b.y);
  const double y2 = std::max(a.y, b.y);
  const double z = a.z;
  const TXYZ corners[] = {{x1, y1, z}, {x2, y1, z}, {x2, y2, z}, {x1, y2, z}};
  BeginOutlineSegments(kRed);
  for (int i = 0; i < 4; ++i) OutlineSegment(corners[i], corners[(i + 1) % 4], kRed, 1);
  EndOutlineSegments();
  HintText = "Ширина = " + Metres(x2 - x1) + "  Высота = " + Metres(y2 - y1);
}

void TSceneViewForm::DrawVertexEditPreview() {
  // Marks the vertices of the last selected body, then the one in SelectedVertex over them in
  // yellow.
  const TBody* body = CurWorld->LastSelectedBody;
  if (body != nullptr) {
    const bool relief = body == CurWorld->Relief;
    for (const auto& v : body->Verts) {
      if (relief && v->tip == 2) continue;
      // The first match decides the colour: selection beats DebugTag, and DebugTag beats tag. A
      // selected vertex with DebugTag 10 is therefore red, not teal.
      TColor color = kBlue;
      if (v->Selected) color = kRed;
      else if (v->DebugTag == 10) color = kTeal;
      else if (v->DebugTag == 20) color = kAqua;
      else if (v->tag == 10) color = kMagenta;
      else if (v->tag == 11) color = kRed;
      DDrawPoint(v->pnt, 7, color, 1.0);
    }
    if (SelectedVertex != nullptr) DDrawPoint(SelectedVertex->pnt, 7, kYellow, 1.0);
  }
  // Stands outside the body test, so the rectangle dragged with Ctrl appears even when no body is
  // selected.
  if (CtrlDown && OperationState == TOperationState::osInProcess) DrawRectanglePreview();
}

bool TSceneViewForm::DrawGapEditPreview() {
  // Shows the new window on the wall at WndTempPoint and leaves in CanPaste whether it fits.
  // Without a complete wall it returns false, which makes DDrawTempPoints skip the outline tail
  // too.
  const TRoomWall* w = CurWorld->LastSelectedRoomWall;
  if (w == nullptr || w->v1 == nullptr || w->v2 == nullptr) return false;
  const double width = CurWorld->Params.GlobalGapWidth;
  // A and the target vertex are brought to the height of v1, so the window's lower edge from A to
  // B runs level.
  const TXYZ A = AtHeight(WndTempPoint, w->v1->pnt.z);
  const TXYZ B = PointAlongLine(A, AtHeight(w->v2->pnt, A.z), width);
  // A copy is negated; the wall keeps its own normal.
  TXYZ N = w->Normal;
  NegateVector(N);
  // The rest of the wall towards v2 must be longer than the window; an exact fit is refused. The
  // loop below can only turn CanPaste off, so this test has to come first.
  CanPaste = Distance2D(A, w->v2->pnt) > width;
  const double d1 = Distance2D(w->v1->pnt, A);
  const double d2 = Distance2D(w->v1->pnt, B);
  // Compares spans measured from v1. For a new window from 3 to 4.5, an existing gap from 1 to 3
  // blocks it, since touching ends count as overlap, while a gap starting at 4.6 does not.
  for (const auto& g : w->Gaps)
    if (!(g->XShift > d2) && !(d1 > g->XShift + g->GapWidth)) CanPaste = false;
  const TColor color = CanPaste ? kBlue : kRed;
  DDrawLine(A, B, 3, color, 1.0);
  DDrawLine(A, PointAlongDirection(A, N, 2), 1, color, 1.0);
  DDrawLine(B, PointAlongDirection(B, N, 2), 1, color, 1.0);
  HintText = "Сдвиг от угла = " + Metres(d1);
  return true;
}

bool TSceneViewForm::DrawFloorGapPreview() {
  // Returns false on every path, so the common outline tail is not drawn over this preview. One
  // placed point gives a line to the cursor, two give the whole parallelogram.
  if (SelectedRoom == nullptr || OperationState != TOperationState::osInProcess) return false;
  try {
    const TAXYZ& P = WndTempPoints;
    if (P.empty()) return false;
    if (P.size() < 2) {
      DDrawLine(P[0], MouseMoveCoord, 2, kBlue, 1.0);
      HintText = "Длина = " + Metres(Distance2D(P[0], MouseMoveCoord));
      return false;
    }
    // The snapped position is written back to the member, so whatever reads MouseMoveCoord
    // afterwards gets the right-angled point. The size tests above guarantee the two vertices
    // RightAngleCursor needs.
    MouseMoveCoord = RightAngleCursor(P, MouseMoveCoord);
    const TXYZ& M = MouseMoveCoord;
    // The fourth corner repeats the second side from the first point: with P[0] (0,0), P[1] (4,0)
    // and M (4,3), C is (0,3).
    const TXYZ C = AddXYZ(P[0], SubtractXYZ(M, P[1]));
    DDrawLine(P[0], P[1], 2, kBlue, 1.0);
    DDrawLine(P[1], M, 2, kBlue, 1.0);
    DDrawLine(C, M, 2, kGrey, 1.0);
    DDrawLine(P[0], C, 2, kGrey, 1.0);
    HintText = "Длина = " + Metres(Distance2D(P[0], P[1])) + kNewLine + "Ширина = " + Metres(Distance2D(P[1], M));
  } catch (...) {
    scene::ReportSceneFailure("DDrawTempPoints (wAddFloorGap)");
    // Only this preview is missing.
  }
  return false;
}

void TSceneViewForm::DrawRoomEditPreview() {
  const TRoomWall* wall = CurWorld->LastSelectedRoomWall;
  // Gives an empty string when there is no complete wall, so the text then has neither distances
  // nor a leading line break.
  const auto distances = [&]() -> std::string {
    if (wall == nullptr || wall->v1 == nullptr || wall->v2 == nullptr) return {};
    return "Дистанции до узлов: " + FormatFloat("0.## м", Distance2D(WndTempPoint, wall->v1->pnt)) + " : " +
           FormatFloat("0.## м", Distance2D(WndTempPoint, wall->v2->pnt));
  };
  if (OperationState == TOperationState::osBegin) {
    DDrawPoint(WndTempPoint, 7, kRed, 1.0);
    HintText = distances();
  } else if (OperationState == TOperationState::osInProcess) {
    DDrawPoint(WndTempPoint, 7, kGreen, 1.0);
    const std::string d = distances();
    // Has to be assigned before DrawOutlineFamily, which appends the segment and total lengths to
    // it. Those are 2D lengths, so the lift does not alter them.
    HintText = d.empty() ? std::string() : d + kNewLine;
    DrawOutlineFamily({"Длина сегмента (2D) = ", "Общая длина (2D) = ", "", "0.## м", false, false, false,
                       kRoomEditLift});
  }
}

void TSceneViewForm::DrawCopyPreview() {
  if (ObjectsForCopy.empty() && ExportedObjects.empty()) return;
  for (std::size_t j = 0; j < WndTempMultiPoints.size(); ++j) {
    TAXYZ& outline = WndTempMultiPoints[j];
    if (outline.empty()) continue;
    const TXYZ shift = j < TemsShifts.size() ? TemsShifts[j] : TXYZ{};
    TXYZ d = SubtractXYZ(SubtractXYZ(MouseMoveCoord, outline.front()), shift);
    d.z = 0;
    // The outlines themselves are moved, not copies, and d is measured from where they stand now.
    // With the first point at (2,2), the cursor at (10,5) and a shift of (1,0), d is (7,3) and the
    // point lands at (9,5); the next frame with a still cursor gives d = 0. Zeroing d.z keeps each
    // point's height.
    for (TXYZ& p : outline) p = AddXYZ(p, d);
    DDrawXYZArr(outline, kLime, 2, false, 1.0);
  }
}

void TSceneViewForm::DrawManualSolarPointPreview() {
  // The cast gives null for an empty selection as well as for an object of another type, so one
  // test covers both.
  const auto* diagram = dynamic_cast<const TMeanSolarDiagramm*>(CurWorld->LastSelected);
  if (diagram == nullptr || !diagram->UseManualSolarPoint() || !ShiftDown) return;
  const TXYZ o = diagram->SolarPoint;
  DDrawLine(o, diagram->GapStopInnerPoint, 1, kRed, 1.0);
  DDrawLine(o, diagram->GapStartInnerPoint, 1, kRed, 1.0);
  DDrawLine(o, diagram->GapDownCenterInnerPoint, 1, kRed, 1.0);
  DDrawPoint(o, 3, kBlue, 1.0);
}

void TSceneViewForm::DrawBalconyPreview() {
  // A HelpInt of -1 means nothing is drawn. At the beginning there is one edge from WndTempPoint
  // to HelpP1; in process that edge becomes the far side of a quadrilateral standing on P[0] and
  // P[1].
  if (HelpInt == -1) return;
  if (OperationState == TOperationState::osBegin) {
    DDrawLine(WndTempPoint, HelpP1, 2, kGreen, 1.0);
    DDrawPoint(WndTempPoint, 4, kRed, 1.0);
  } else if (OperationState == TOperationState::osInProcess && WndTempPoints.size() >= 2) {
    const TAXYZ& P = WndTempPoints;
    DDrawLine(P[0], P[1], 2, kGreen, 1.0);
    DDrawLine(P[0], WndTempPoint, 2, kGreen, 1.0);
    DDrawLine(P[1], HelpP1, 2, kGreen, 1.0);
    DDrawLine(WndTempPoint, HelpP1, 2, kGreen, 1.0);
    DDrawPoint(P[0], 4, kRed, 1.0);
    DDrawPoint(WndTempPoint, 4, kRed, 1.0);
  }
}

// ---- The frame -----------------------------------------------------------------------------------

TXYZ TSceneViewForm::RightAngleCursor(const TAXYZ& P, const TXYZ& cursor) {
  // Puts the cursor on the line through the last vertex perpendicular to the last segment. After
  // (0,0) and (4,0), a cursor at (7,3) becomes (4,3). At least two vertices are required: the
  // indices are unsigned, and n - 2 would wrap round for fewer.
  const std::size_t n = P.size();
  const TXYZ normal = LeftNormal2D(P[n - 2], P[n - 1]);
  const TXYZ Q = PointAlongDirection(P[n - 1], normal, 10);
  return ProjectPointToLine2D(P[n - 1], Q, cursor);
}

bool TSceneViewForm::DrawOperationPreview() {
  using Op = TWorldOperations;
  // Picks the preview for the active tool and returns whether DrawOutlineTail should follow. Tools
  // without a preview, or whose conditions are not met here, fall through to true; false comes
  // just from the window and floor gap previews.
  const Op op = ActiveOperation;
  const bool inProcess = OperationState == TOperationState::osInProcess;
  if (IsPolylineTool(op)) {
    DrawOutlineFamily({"Длина сегмента (2D) = ", "Общая длина (2D) = ", "", "0.### м", false, false, true, {}});
  } else if (IsPolygonTool(op)) {
    DrawOutlineFamily({"Длина сегмента (2D)= ", "Общая длина (2D) = ", "", "0.### м", false, true, true, {}});
  } else if (op == Op::wMeasureDistance) {
    if (ShiftDown) {
      DrawOutlineFamily({"Длина сегмента (3D) = ", "Общая длина (3D) = ", "", "0.### м", true, false, false, {}});
    } else {
      DrawOutlineFamily({"Длина сегмента (2D) = ", "Общая длина (2D) = ",
                         std::string(kNewLine) + "Зажмите Shift для 3D измерений", "0.### м", false, false, false, {}});
    }
  } else if (op == Op::wDefault) {
    DrawManualSolarPointPreview();
  } else if (op == Op::wCopy || op == Op::wMove) {
    DrawCopyPreview();
  } else if (op == Op::wVertexEdit) {
    DrawVertexEditPreview();
  } else if ((op == Op::wAddRect || op == Op::wFaceEdit || op == Op::wAddWorldRec) && inProcess) {
    DrawRectanglePreview();
  } else if (op == Op::wRasterSetCoord && !WndTempPoints.empty()) {
    // Both ends are lifted equally, and the length is taken in 2D, so the text is the plan
    // distance.
    const TXYZ a = AtHeight(WndTempPoints[0], kRoomEditLift);
    const TXYZ b = AtHeight(MouseMoveCoord, kRoomEditLift);
    BeginOutlineSegments(kBlue);
    OutlineSegment(a, b, kBlue, 1);
    EndOutlineSegments();
    HintText = "Длина сегмента = " + Metres(Distance2D(a, b));
  } else if (op == Op::wRoomEdit) {
    DrawRoomEditPreview();
  } else if (op == Op::wGapEdit) {
    return DrawGapEditPreview();
  } else if (op == Op::wAddNet) {
    DDrawLine(MouseMoveCoord, AddXYZ(MouseMoveCoord, {20, 0, 0}), 1, kRed, 1.0);
    DDrawLine(MouseMoveCoord, AddXYZ(MouseMoveCoord, {0, 20, 0}), 1, kRed, 1.0);
    DDrawPoint(MouseMoveCoord, 3, kBlue, 1.0);
  } else if (op == Op::wAddFloorGap) {
    return DrawFloorGapPreview();
  } else if (op == Op::wAddBalcon) {
    DrawBalconyPreview();
  }
  return true;
}

void TSceneViewForm::DrawOutlineTail() {
  // Adds what is common to the tools on top of their previews: the room's vertices or perimeter in
  // 2D, the plain outline, the world's temporary points and the microf lines.
  const TRoom* room = SelectedRoom;
  if (is2D && room != nullptr) {
    if (ActiveOperation == TWorldOperations::wRoomVertexEdit) {
      for (const auto& owned : room->Verts) {
        const TMyVertex* v = owned.get();
        if (v == SelectedVertex) DDrawPoint(v->pnt, 7, kYellow, 1.0);
        else if (v->Selected) DDrawPoint(v->pnt, 7, kRed, 1.0);
        else DDrawPoint(v->pnt, 6, kBlue, 1.0);
      }
    } else if (ActiveOperation == TWorldOperations::wRoomSplit && OperationState == TOperationState::osInProcess) {
      DDrawXYZArr(room->Perimeter, kYellow, 3, false, 1.0);
    }
  }
  if (ActiveOperation == TWorldOperations::wEdgeInsert) {
    DDrawXYZArr(WndTempPoints, kRed, 2, false, 1.0);
  } else {
    DDrawXYZArr(WndTempPoints, kBlack, 1, false, 1.0);
  }
  for (const TXYZ& p : CurWorld->TempPoints) DDrawPoint(p, 5, kRed, 1.0);
  DDrawMicrofLines(8, kMagenta);
}

void TSceneViewForm::DDrawTempPoints(TSceneRenderContext& rci) {
  // Cleared before the world is tested, so text from an earlier frame does not linger when there
  // is no world, and the appending previews start from empty.
  HintText.clear();
  if (CurWorld == nullptr) return;
  TOverlayFrame frame(*this, rci);
  try {
    // Snapping comes before the previews so that their lines and lengths use the corrected cursor.
    // It starts with the second vertex, as a single one has no direction to be square to.
    if (Use90 && WndTempPoints.size() > 1 && OperationState == TOperationState::osInProcess)
      MouseMoveCoord = RightAngleCursor(WndTempPoints, MouseMoveCoord);
    if (!DrawOperationPreview()) return;
    DrawOutlineTail();
  } catch (...) {
    // An exception between BeginOutlineSegments and EndOutlineSegments would leave the stipple on,
    // so it is switched off here.
    OverlayPainter().SetSwitch(TSceneSwitch::LineStipple, false);
    scene::ReportSceneFailure("DDrawTempPoints");
    // The rest of this frame's outline is skipped; the next frame starts afresh.
  }
}

// ---- The coordinate grid back to the outline ------------------------------------------------------

void TSceneViewForm::ResetWndTempPoints() {
  // Grid row r belongs to point r - 1, row 0 being skipped, so fewer than three rows means fewer
  // than two points. At most one edited row is applied per call, since each change leaves the
  // loop.
  if (!GridPanel->isVisibleTo(this) || StringGrid1->rowCount() < 3) return;
  const auto cell = [this](int row, int column, double& value) {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    if (item == nullptr) return false;
    try {
      value = CheckedStrToFloat(item->text().toStdString());
      return true;
    } catch (const EConvertError&) {
      return false;
    }
  };
  const int rows = StringGrid1->rowCount();
  for (int r = 1; r < rows && static_cast<std::size_t>(r - 1) < WndTempPoints.size(); ++r) {
    TXYZ typed;
    // A cell that is no number ends the operation; nothing was applied before it.
    if (!cell(r, 0, typed.x) || !cell(r, 1, typed.y) || !cell(r, 2, typed.z)) return;
    TXYZ& p = WndTempPoints[static_cast<std::size_t>(r - 1)];
    // Smaller differences do not count as an edit, so the point keeps its full precision instead
    // of taking the cell's value. Changed coordinates win over a length changed in the same row,
    // which is then not read.
    if (std::abs(typed.x - p.x) >= 0.01 || std::abs(typed.y - p.y) >= 0.01 || std::abs(typed.z - p.z) >= 0.01) {
      p = typed;
      break;
    }
    // The first point has no segment before it, so its length cell is not looked at.
    if (r < 2) continue;
    double length = 0;
    if (!cell(r, 3, length)) return;
    const TXYZ& previous = WndTempPoints[static_cast<std::size_t>(r - 2)];
    if (std::abs(length - Distance3D(previous, p)) > 0.01) {
      // Slides the point along its segment to the typed length: from (0,0,0), a point at (3,4,0)
      // with 10 typed in place of 5 moves to (6,8,0). Later points stay put, so the next segment
      // changes its length too.
      p = PointAlongLine(previous, p, length);
      break;
    }
  }
  // Reached with or without an edit, but not after an unreadable cell, which leaves the typed text
  // in the grid.
  FillGridPanel();
  RefreshScene();
}
