// Editing rooms, openings and balconies by mouse in a storey of the 2D view: cutting and adding
// rooms, joining two rooms, windows on room walls, openings in a ceiling, moving a room vertex,
// picking a room wall or a room's daylight point for the keys, and balconies along the facade.

#include <QButtonGroup>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/EditOutcomeMessages.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewModes.h"
#include "views/scene/AddBalconDlg.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/WindowDlg.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

using St = TOperationState;
using T = TSceneEditTools;

namespace {

constexpr double kWallSearch = 0.3;
constexpr double kCutNearLast = 0.1;
constexpr double kVertexSearch = 0.5;
constexpr double kPartitionWidth = 0.1;
constexpr TColor kBalconyColor = 0x808080;
constexpr double kBalconyAlpha = 0.5;

TXYZ Flat(TXYZ p) {
  p.z = 0;
  return p;
}

// Whether L-q (L the last point) crosses a side of the outline before the last one, from side
// `from` on.
bool CrossesEarlierSegment(const TAXYZ& P, const TXYZ& L, const TXYZ& q, std::size_t from = 0) {
  // The side that ends at the last point is left out, because L-q starts on it. With four points,
  // sides 0-1 and 1-2 are tested and 2-3 is not; with two points there is nothing to test.
  if (P.size() <= 2) return false;
  TXYZ x;
  for (std::size_t i = from; i + 2 < P.size(); ++i)
    if (SegmentsCrossInner2D(L, q, P[i], P[i + 1], x)) return true;
  return false;
}

// Where L-q meets the room's walls: every meeting point (ends included).
std::vector<TXYZ> WallMeetings(const TRoom& room, const TXYZ& L, const TXYZ& q) {
  // A line through a corner shared by two walls can give the same point twice. The callers only
  // compare distances, so duplicates do no harm.
  std::vector<TXYZ> meetings;
  for (const auto& w : room.RoomWalls) {
    TXYZ x;
    if (SegmentsIntersection2D(L, q, w->v1->pnt, w->v2->pnt, x)) meetings.push_back(x);
  }
  return meetings;
}

// Ends the cut whatever the answer is: the points are cleared only after CutRoom has read them,
// and the state returns to the beginning. The tree and the modified mark are touched only when the
// cut was really done.
void FinishCut(TSceneViewForm& f, TRoom* room) {
  TFloor* floor = room->ParentFloor;
  if (platform::UI().AskYesNo("Применить изменения?") == platform::Answer::Yes && floor != nullptr) {
    const TEditOutcome cut = floor->CutRoom(room, f.WndTempPoints);
    TellEditOutcome(cut);
    if (cut.done) {
      T::RefillTree(f);
      T::ShowInTree(f);
      T::Modified(f);
    }
  }
  f.OperationState = St::osBegin;
  f.WndTempPoints.clear();
  f.RefreshScene();
}

void FinishNewRoom(TSceneViewForm& f, TFloor* floor) {
  if (platform::UI().AskYesNo("Создать помещение?") == platform::Answer::Yes) {
    floor->MakeRoom(f.WndTempPoints);
    T::RefillTree(f);
    T::ShowInTree(f);
    T::Modified(f);
  }
  f.OperationState = St::osBegin;
  // IsOut belongs to the outline just finished, so it is reset together with the points.
  f.IsOut = false;
  f.WndTempPoints.clear();
  f.RefreshScene();
}

// The first segment of the ring that a-b crosses strictly, and where.
bool FirstCrossing(const TAXYZ& ring, const TXYZ& a, const TXYZ& b, TXYZ& at) {
  // First means first in ring order, not nearest to a: if a-b crosses sides 1 and 4, the point on
  // side 1 is returned.
  for (std::size_t i = 0; i + 1 < ring.size(); ++i)
    if (SegmentsCrossInner2D(a, b, ring[i], ring[i + 1], at)) return true;
  // The ring does not repeat its first point, so the closing side is tested separately. With only
  // two points it would be the same segment again.
  if (ring.size() > 2) return SegmentsCrossInner2D(a, b, ring.back(), ring.front(), at);
  return false;
}

// The window the guide names as its sender has precedence, and f is used only when there is none.
// Without a guide nothing happens.
void TreeForItsWindow(TSceneViewForm& f) {
  ISceneGuide* guide = SceneGuide();
  if (guide == nullptr) return;
  TMirrorWnd* sender = guide->SenderWnd();
  guide->FillGuide(sender != nullptr ? sender : &f);
}

}  // namespace

// ---- Storey hover ---------------------------------------------------------------------------------

void TSceneEditTools::FloorHover(TSceneViewForm& f) {
  if (!f.is2D || f.OperationState != St::osBegin) return;
  TWorld& w = *f.CurWorld;
  TXYZ hit;
  if (!SelectFloorStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, f.MouseMoveCoord, false, hit)) return;
  // The hover leaves two results for the click that follows: the nearest wall and, in
  // WndTempPoint, the point found on it. RoomCutUp starts its cut from that point and AddNewGap
  // measures the window's shift from it.
  if (TRoom* room = w.LastSelectedRoom) w.LastSelectedRoomWall = room->FindNearestRoomWall(f.MouseMoveCoord, f.WndTempPoint);
  f.DrawFloor(w.LastSelectedFloor);
}

// ---- Cutting a room -------------------------------------------------------------------------------

void TSceneEditTools::RoomCutHover(TSceneViewForm& f) {
  if (f.OperationState == St::osBegin) return FloorHover(f);
  TWorld& w = *f.CurWorld;
  TRoom* room = w.LastSelectedRoom;
  if (f.OperationState != St::osInProcess || room == nullptr || f.WndTempPoints.empty()) return;
  const TXYZ L = f.WndTempPoints.back();
  TRoomWall* wall = room->FindNearestRoomWall(L, f.MouseMoveCoord, f.WndTempPoint);
  w.LastSelectedRoomWall = wall;
  TXYZ x;
  // Where the line from the last point to the mouse really meets the wall, the meeting point
  // replaces the one left by the search, so the preview ends on that line.
  if (wall != nullptr && SegmentsIntersection2D(L, f.MouseMoveCoord, wall->v1->pnt, wall->v2->pnt, x)) f.WndTempPoint = x;
  f.DrawRoom(room);
}

// The first click inside the room starts the cut, further clicks inside add corners, and a click
// outside ends it on a wall. A click that breaks a rule is ignored and the cut stays open.
void TSceneEditTools::RoomCutUp(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TRoom* room = w.LastSelectedRoom;
  if (room == nullptr) return;
  const TXYZ q = Flat(f.MouseUpCoord);
  if (f.OperationState == St::osBegin) {
    if (!room->PointInRoom2D(f.MouseUpCoord, false)) return;
    // The cut begins at the wall point found by the hover, not at the click itself.
    f.WndTempPoints = {Flat(f.WndTempPoint)};
    f.OperationState = St::osInProcess;
    return;
  }
  if (f.OperationState != St::osInProcess || f.WndTempPoints.empty()) return;
  const TXYZ L = f.WndTempPoints.back();
  if (room->PointInRoom2D(f.MouseUpCoord, false)) {
    // A meeting farther than 0.1 from the last point means that the leg leaves the room and comes
    // back, although both ends are inside. Nearer meetings are allowed because the first leg
    // starts on a wall: its own start is met at distance 0.
    for (const TXYZ& x : WallMeetings(*room, L, q))
      if (Distance2D(x, L) > kCutNearLast) return;
    if (CrossesEarlierSegment(f.WndTempPoints, L, q)) return;
    f.WndTempPoints.push_back(q);
    return;
  }
  const TXYZ first = f.WndTempPoints.front();
  const double delta = w.BoundDelta;
  std::optional<TXYZ> nearest;
  for (const TXYZ& x : WallMeetings(*room, L, q)) {
    // The start point is skipped, or a cut without inner corners would end where it began. With
    // meetings 0, 3 and 5 away from that start, the one at 3 is taken, provided BoundDelta is
    // greater than 3.
    if (Distance2D(x, first) < 0.001 || !(Distance2D(x, L) < delta)) continue;
    if (!nearest || Distance2D(x, L) < Distance2D(*nearest, L)) nearest = x;
  }
  if (!nearest) return;
  f.WndTempPoints.push_back(Flat(*nearest));
  // While the question is open the state is osEnd, in which RoomCutHover and RoomCutUp do nothing.
  // FinishCut then sets it back to osBegin.
  f.OperationState = St::osEnd;
  FinishCut(f, room);
}

// ---- Adding a room --------------------------------------------------------------------------------

void TSceneEditTools::AddRoomUp(TSceneViewForm& f, bool rightClick) {
  TFloor* floor = f.CurWorld->LastSelectedFloor;
  if (floor == nullptr || floor->OuterPerimeter.empty()) return;
  TXYZ q = f.MouseUpCoord;
  // All points of the outline take the height of the outer perimeter, so they lie in one plane.
  q.z = floor->OuterPerimeter.front().z;
  // Inside is judged by the outer perimeter, while the crossings below are sought on the inner
  // one. A click in the outer wall's thickness therefore counts as inside and is taken as it is.
  const bool inside = PointInPolygon2D(floor->OuterPerimeter, q);
  if (f.OperationState == St::osBegin) {
    f.IsOut = false;
    if (!inside) return;
    f.WndTempPoints = {q};
    f.OperationState = St::osInProcess;
    return;
  }
  if (f.OperationState != St::osInProcess || f.WndTempPoints.empty()) return;
  TAXYZ& P = f.WndTempPoints;
  const TXYZ L = P.back();
  // A crossing of the first side is no refusal: it closes the outline (below).
  if (CrossesEarlierSegment(P, L, q, 1)) return;
  TXYZ appended = q;
  if (!inside) {
    TXYZ at;
    const TAXYZ inner = floor->InnerPerimeter;
    // A click outside is replaced by a point on the inner perimeter. The first one takes the
    // crossing of the leg from the last point; the next one takes the crossing of the line from
    // the outline's first point to the click, and IsOut is cleared again.
    if (!f.IsOut) {
      if (!FirstCrossing(inner, L, q, at)) return;
      f.IsOut = true;
    } else {
      if (!FirstCrossing(inner, P.front(), q, at)) return;
      f.IsOut = false;
    }
    at.z = q.z;
    appended = at;
  }
  P.push_back(appended);
  // A right click adds its point first and then ends the outline. If the point was refused above,
  // the outline stays open.
  if (rightClick) f.OperationState = St::osEnd;
  TXYZ x;
  // A leg that crosses the first side closes the outline, and its end point is dropped. After
  // (0,0), (4,0), (4,3), (1,3), a click at (1,-1) crosses the first side at (1,0), so the room
  // keeps those four corners.
  if (P.size() > 2 && SegmentsCrossInner2D(P[P.size() - 2], P.back(), P[0], P[1], x)) {
    P.pop_back();
    f.OperationState = St::osEnd;
  }
  if (f.OperationState == St::osEnd) FinishNewRoom(f, floor);
}

// ---- Joining rooms --------------------------------------------------------------------------------

void TSceneEditTools::RoomSplitUp(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TRoom* room = w.LastSelectedRoom;
  if (f.OperationState == St::osBegin) {
    if (room == nullptr) return;
    f.SelectedRoom = room;
    f.OperationState = St::osInProcess;
    return;
  }
  // A second click on the same room is ignored and the join goes on waiting for another one.
  if (room == nullptr || room == f.SelectedRoom || f.SelectedRoom == nullptr) return;
  TFloor* floor = room->ParentFloor;
  if (floor != nullptr) {
    TEditOutcome joined;
    floor->SplitRooms(f.SelectedRoom, room, joined);
    TellEditOutcome(joined);
  }
  // Walls and rooms leave the selection before the refresh and the refill of the tree, so neither
  // works from entries chosen before the join.
  DeleteClassFromSelection(w, "TRoomWall");
  DeleteClassFromSelection(w, "TRoom");
  f.SelectedRoom = nullptr;
  f.RefreshScene();
  RefillTree(f);
  f.OperationState = St::osBegin;
  Modified(f);
}

// ---- Windows --------------------------------------------------------------------------------------

void TSceneEditTools::GapEditUp(TSceneViewForm& f) {
  if (f.CurWorld->LastSelectedRoomWall == nullptr || !f.CanPaste) return;
  f.AddNewGap();
  f.RefreshScene();
  TreeForItsWindow(f);
  Modified(f);
}

void TSceneViewForm::AddNewGap() {
  TRoomWall* W = CurWorld->LastSelectedRoomWall;
  if (W == nullptr) return;
  // One dialog per window: its edits keep what the person typed last time.
  auto* dialog = findChild<TWindowDlgForm*>("WindowDlgForm");
  if (dialog == nullptr) {
    dialog = new TWindowDlgForm(this);
    dialog->setObjectName("WindowDlgForm");
  }
  const TRoom* room = W->ParentRoom;
  // Without a room or a storey the height falls back to 0, which is then offered as the default.
  const double storeyHeight = room != nullptr && room->ParentFloor != nullptr ? room->ParentFloor->FloorHeight : 0;
  bool retry = false;
  for (;;) {
    const std::string zText = dialog->ZShiftEdit->text().toStdString();
    const std::string heightText = dialog->HeightEdit->text().toStdString();
    // An empty field gets a default: 0.8 for the vertical shift and the storey height for the
    // window. The window is then cut to fit the room: with a room height of 2.7, a shift of 0.8
    // and a height of 3, the height becomes 1.9.
    const double z = zText.empty() ? 0.8 : SafeStrToFloat(zText);
    double height = heightText.empty() ? storeyHeight : SafeStrToFloat(heightText);
    const double width = CurWorld->Params.GlobalGapWidth;
    if (room != nullptr && height + z > room->RoomHeight) height = room->RoomHeight - z;
    const double x = Distance2D(WndTempPoint, W->v1->pnt);
    dialog->WidthEdit->setText(QString::fromStdString(FormatFloat("0.##", width)));
    // On a retry these three fields keep the typed texts, so a wrong entry can be corrected
    // instead of being typed again.
    if (!retry) {
      dialog->HeightEdit->setText(QString::fromStdString(FormatFloat("0.##", height)));
      dialog->ZShiftEdit->setText(QString::fromStdString(FormatFloat("0.##", z)));
      dialog->XShiftEdit->setText(QString::fromStdString(FormatFloat("0.##", x)));
    }
    const bool ok = Dialogs.Window ? Dialogs.Window(*dialog) : dialog->exec() == QDialog::Accepted;
    if (!ok) return;
    try {
      // Here a text that cannot be converted has to throw, which leads to the catch and another
      // round. A window refused through the outcome is only reported, and the loop ends.
      const double w = CheckedStrToFloat(dialog->WidthEdit->text().toStdString());
      const double h = CheckedStrToFloat(dialog->HeightEdit->text().toStdString());
      const double dx = CheckedStrToFloat(dialog->XShiftEdit->text().toStdString());
      const double dz = CheckedStrToFloat(dialog->ZShiftEdit->text().toStdString());
      TEditOutcome made;
      W->MakeGap(w, h, dx, dz, made);
      TellEditOutcome(made);
      return;
    } catch (const std::exception& e) {
      // The dialog opens again with the texts the person left.
      platform::ShowMessage(e.what());
      retry = true;
    }
  }
}

// ---- Ceiling openings -----------------------------------------------------------------------------

void TSceneEditTools::FloorGapUp(TSceneViewForm& f) {
  // The opening is a parallelogram given by three clicks in the room; the fourth corner is
  // calculated.
  TRoom* room = f.CurWorld->LastSelectedRoom;
  if (room == nullptr) return;
  TXYZ q = f.MouseUpCoord;
  q.z = room->Centroid.z;
  TAXYZ& P = f.WndTempPoints;
  switch (f.OperationState) {
    case St::osBegin:
      if (room->PointInRoom2D(q, false)) {
        P = {q};
        f.OperationState = St::osInProcess;
      }
      break;
    case St::osInProcess:
      if (!room->PointInRoom2D(q, false)) break;
      // The room is read anew at each click, so the earlier point is tested again: it may lie in a
      // room that is no longer the selected one.
      if (P.size() == 1 && room->PointInRoom2D(P[0], false)) {
        P.push_back(q);
      } else if (P.size() == 2 && room->PointInRoom2D(P[1], false)) {
        // The corners run P[0], P[1], q, D, so D lies opposite P[1]: (0,0), (2,0) and (2,1) give
        // (0,1). If D falls outside the room, the two points stay and another third click can be
        // tried.
        const TXYZ D = ParallelogramCorner(P[0], P[1], q);
        if (room->PointInRoom2D(D, false) && room->RoomUpWall != nullptr) {
          room->RoomUpWall->MakeGap({P[0], P[1], q, D});
          f.OperationState = St::osBegin;
          P.clear();
        }
      }
      break;
    case St::osEnd:
      f.OperationState = St::osBegin;
      break;
  }
  f.RefreshScene();
  TreeForItsWindow(f);
  Modified(f);
}

// ---- Room vertices, room walls, daylight points ---------------------------------------------------

void TSceneEditTools::RoomVertexHover(TSceneViewForm& f, std::string& hint) {
  TRoom* room = f.CurWorld->LastSelectedRoom;
  if (room == nullptr) return;
  // The result is stored even when no vertex is near, so RoomVertexDown and RoomVertexDrag test it
  // for null.
  f.SelectedVertex = room->FindVertex(f.MouseMoveCoord, kVertexSearch);
  hint = room->Name;
}

void TSceneEditTools::RoomVertexDown(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TRoom* room = w.LastSelectedRoom;
  // A press on a vertex starts dragging it; a press elsewhere picks from the storey instead.
  if (room != nullptr && f.SelectedVertex != nullptr) {
    f.OperationState = St::osInProcess;
    AddToSelection(w, f.SelectedVertex, false, true);
    return;
  }
  TXYZ hit;
  if (SelectFloorStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, f.MouseDownCoord, false, hit))
    f.DrawFloor(w.LastSelectedFloor);
}

void TSceneEditTools::RoomVertexDrag(TSceneViewForm& f) {
  TRoom* room = f.CurWorld->LastSelectedRoom;
  if (room == nullptr || f.SelectedVertex == nullptr) return;
  // Until the mouse is at least about 0.001 away from the press point the vertex stays put, so a
  // plain click does not move it.
  if (SamePoint3D(f.MouseMoveCoord, f.MouseDownCoord, 0.001)) return;
  if (room->ChangeVertex(f.SelectedVertex, f.MouseMoveCoord)) f.DrawRoom(room);
}

void TSceneEditTools::RoomWallShiftHover(TSceneViewForm& f) {
  if (!f.is2D) return;
  TWorld& w = *f.CurWorld;
  TXYZ hit;
  if (SelectRoomStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, w.LastSelectedRoom, f.MouseMoveCoord,
                            false, hit, viewmodes::ActiveSelectionTool(w)))
    f.DrawRoom(w.LastSelectedRoom);
}

void TSceneEditTools::MoveCalcPointUp(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  TXYZ hit;
  const bool found =
      f.is2D && SelectFloorStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, f.MouseUpCoord, false, hit);
  // The state records whether the click picked something: osInProcess if so, osBegin otherwise.
  // Outside the 2D view nothing is sought, so it is osBegin.
  f.OperationState = found ? St::osInProcess : St::osBegin;
  f.DrawFloor(w.LastSelectedFloor);
  Modified(f);
}

// ---- Balconies ------------------------------------------------------------------------------------

bool TSceneEditTools::BalconyHover(TSceneViewForm& f, std::string& hint) {
  TFloor* floor = f.CurWorld->LastSelectedFloor;
  if (floor == nullptr) return false;
  const double B = f.CurWorld->Params.GlobalBalconDepth;
  TXYZ normal;
  if (f.OperationState == St::osBegin) {
    // Before the first click the search is given -1 instead of a wall section, and the section
    // found is kept in HelpInt. A negative result makes BalconyUp ignore the click.
    f.HelpInt = floor->FindNearestWallSecPoint(f.MouseMoveCoord, f.WndTempPoint, normal, B, -1);
    if (f.HelpInt >= 0) f.HelpP1 = PointAlongDirection(f.WndTempPoint, normal, B);
  } else if (f.OperationState == St::osInProcess && !f.WndTempPoints.empty()) {
    // The section of the first click is passed back in, which ties the balcony's second end to the
    // same stretch of wall.
    if (floor->FindNearestWallSecPoint(f.MouseMoveCoord, f.WndTempPoint, normal, B, f.HelpInt) >= 0)
      f.HelpP1 = PointAlongDirection(f.WndTempPoint, normal, B);
    hint = "Протяженность: " + FormatFloat("0.00 м", Distance2D(f.WndTempPoints.front(), f.WndTempPoint));
  }
  f.GLSceneViewer1->update();
  return true;
}

namespace {

struct TBalconyPlan {
  TAXYZ base;
  double baseZ = 0;
  bool canopy = false;
  double canopyZ = 0;
};

// Makes one screen body of the balcony along the axis, owned by the building.
void MakeBalconyPart(TSceneViewForm& f, TBody* building, const TAXYZ& axis, double height, double width,
                     const std::string& name) {
  TWorld& w = *f.CurWorld;
  TPolyLineBody* line = w.AddPolyLineBody(axis, 1, nullptr);
  // A part that cannot be made throws, which skips the remaining parts; BalconyUp catches it.
  if (line == nullptr) throw std::runtime_error("the balcony axis was not made");
  TEditOutcome made;
  TBody* body = line->MakeShieldBody(height, width, made);
  TellEditOutcome(made);
  if (body == nullptr) throw std::runtime_error("the balcony body was not made");
  body->Name = name;
  body->ParentBody = building;
  body->KeepParentBody = true;
  // The building must list each part once, so the body is added only if it is not there already.
  if (std::find(building->ChildBodyes.begin(), building->ChildBodyes.end(), body) == building->ChildBodyes.end())
    building->ChildBodyes.push_back(body);
  body->FaceColor = kBalconyColor;
  body->Alfa = kBalconyAlpha;
  f.AddBodyToScene(body);
}

TAXYZ AtHeight(TAXYZ axis, double z) {
  for (TXYZ& p : axis) p.z = z;
  return axis;
}

void MakeBalcony(TSceneViewForm& f, TFloor& floor, int item, double t) {
  const double B = f.CurWorld->Params.GlobalBalconDepth;
  const TAXYZ& P = f.WndTempPoints;
  // The points come from BalconyUp in the order wall, outer, outer, wall. The axis runs halfway
  // between wall and outer edge: a depth of 1.2 puts it 0.6 from the wall, and a body as wide as
  // the depth spans both.
  const TXYZ a = PointAlongLine(P[0], P[1], B / 2);
  const TXYZ b = PointAlongLine(P[3], P[2], B / 2);
  const double wallZ = P[0].z;
  const double ceiling = floor.FloorBaseZ + floor.FloorBaseDz + floor.FloorHeight;
  const TFloor* up = floor.UpFloor;
  // Without a storey above, the ceiling height is used in its place.
  const double upperFloor = up != nullptr ? up->FloorBaseZ + up->FloorBaseDz - t : ceiling;
  // Items 1 and 2 put the slab at the ceiling or at the upper storey's level. The others put it at
  // t below the wall point; from item 3 on a canopy and two partitions are added.
  double baseZ = wallZ - t;
  if (item == 1) baseZ = ceiling;
  if (item == 2) baseZ = upperFloor;
  TBody* building = floor.ParentBody;
  const std::string owner = "(" + building->Name + ":" + floor.Name + ")";
  const TAXYZ axis = {MakeXYZ(a.x, a.y, baseZ), MakeXYZ(b.x, b.y, baseZ)};
  MakeBalconyPart(f, building, axis, t, B, "Балкон " + owner);
  // P refers to these same points, so nothing below may read it; the axis already holds its own
  // copies.
  f.WndTempPoints.clear();
  if (item < 3) return;
  const double canopyZ = item == 3 ? ceiling : upperFloor;
  MakeBalconyPart(f, building, AtHeight(axis, canopyZ), t, B, "Козырёк балкона " + owner);
  const TXYZ side = LeftNormal2D(axis[0], axis[1]);
  // The height runs from the slab's base to t above the canopy's base: with the slab at 2.8, the
  // canopy at 6.0 and t of 0.2 it is 3.4.
  const double partitionHeight = canopyZ - baseZ + t;
  int number = 1;
  for (const TXYZ& end : axis) {
    // Each partition crosses the axis at one of its ends, half the depth to either side, and so
    // reaches from the wall to the outer edge.
    const TAXYZ partition = {PointAlongDirection(end, side, B / 2), PointAlongDirection(end, side, -B / 2)};
    MakeBalconyPart(f, building, partition, partitionHeight, kPartitionWidth,
                    "Перегородка №" + std::to_string(number++) + " балкона " + owner);
  }
}

}  // namespace

void TSceneEditTools::BalconyUp(TSceneViewForm& f) {
  TFloor* floor = f.CurWorld->LastSelectedFloor;
  if (f.OperationState == St::osBegin) {
    if (floor == nullptr || f.HelpInt < 0) return;
    f.WndTempPoints = {f.WndTempPoint, f.HelpP1};
    f.OperationState = St::osInProcess;
    return;
  }
  if (f.OperationState != St::osInProcess || floor == nullptr || f.WndTempPoints.size() < 2) return;
  const TXYZ wall1 = f.WndTempPoints[0];
  const TXYZ outer1 = f.WndTempPoints[1];
  // The four points go round the balcony, and MakeBalcony relies on this order by index.
  f.WndTempPoints = {wall1, outer1, f.HelpP1, f.WndTempPoint};
  TAddBalconDlgForm dialog(&f);
  dialog.Edit1->setText(QString::fromStdString(FormatFloat("0.##", floor->FloorBaseDz)));
  const bool ok = f.Dialogs.Balcony ? f.Dialogs.Balcony(dialog) : dialog.exec() == QDialog::Accepted;
  if (!ok) {
    f.OperationState = St::osBegin;
    f.WndTempPoints.clear();
    // After a cancel the old wall section is forgotten, so a click does not start a new balcony
    // until a hover has found one.
    f.HelpInt = -1;
    f.GLSceneViewer1->update();
    return;
  }
  const double t = SafeStrToFloat(dialog.Edit1->text().toStdString());
  try {
    MakeBalcony(f, *floor, dialog.ItemIndex(), t);
  } catch (...) {
    // The parts made so far stay.
    scene::ReportSceneFailure("AddBalcon");
  }
  // These steps run after a failure too, so the guide is refreshed with the parts that were kept
  // and the tool is left.
  RefreshGuide();
  BackToPointer();
}
