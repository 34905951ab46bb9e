// Placing point objects by mouse: noise sources and calculation points on the surface clicked or
// in the selected room, nodes of the active field, the objects of the air-dispersion and EMI
// models, coordinate grids and the zero point. The placing tools stay for the next click, except
// the grid and the zero point.

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "factors/EMILib.h"
#include "factors/InsolationCommands.h"
#include "factors/InsolationLib.h"
#include "factors/ONDLib.h"
#include "noise/calculation/NoiseFieldCalculation.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "views/kit/FieldCommands.h"
#include "views/kit/SceneShell.h"
#include "views/scene/SceneEditTools.h"
#include "views/scene/SceneViewer.h"
#include "views/scene/ZeroPointDlg.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"
#include "world/fields/WorldFields.h"
#include "world/selection/WorldSelection.h"

namespace {

// Distances from the surface to the new object. The two off-face values are also stored in
// ParentDeltaShift, so the object keeps the gap it was placed with.
constexpr double kSoundOffFace = 0.1;
constexpr double kSoundOverRelief = 1;
constexpr double kMicrofOffFace = 2;
constexpr double kMicrofOverRelief = 1.5;
// The full sphere, 4π, rounded; the next value is the half sphere, 2π, for a source with a body
// behind it.
constexpr double kSolidAngleFree = 12.57;
constexpr double kSolidAngleOnBody = 6.28;

// The selected room when the click lies in it on the body hit.
TRoom* ClickedRoom(const TSceneViewForm& f) {
  // A selected room counts only if its floor belongs to the body hit. The perimeter test is made
  // in plan, so the height of the click does not matter.
  TRoom* room = f.CurWorld->LastSelectedRoom;
  if (room == nullptr || room->ParentFloor == nullptr || room->ParentFloor->ParentBody != f.gFindedBody) return nullptr;
  return PointInPolygon2D(room->Perimeter, f.MouseUpCoord) ? room : nullptr;
}

// The new object becomes the one selected, the tree is refilled, the scene refreshed and the
// project marked modified.
void AfterPlacing(TSceneViewForm& f, TWorldBasis* made) {
  AddToSelection(*f.CurWorld, made, false, true);
  TSceneEditTools::RefillTree(f);
  f.RefreshScene();
  TSceneEditTools::Modified(f);
}

}  // namespace

// Places the source in one of three ways, by what was clicked: relief, the face of a body, or the
// selected room. The relief is tested first, so a room matters only on other bodies. With neither
// a hit body nor a relief, the source stays at the click with no parent.
void TSceneEditTools::PlaceSound(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  // The lists of the body and the room receive a raw pointer while this unique_ptr still owns the
  // object. Moving the unique_ptr into the commander later does not move the object, so those
  // pointers stay valid.
  auto made = std::make_unique<TSoundObj>(&w);
  TSoundObj& s = *made;
  TMyVertex* vertex = s.SetPointGeometry(f.MouseUpCoord);
  TBody* body = f.gFindedBody != nullptr ? f.gFindedBody : w.Relief;
  TFace* face = f.gFindedFace;
  TRoom* room = ClickedRoom(f);
  if (body != nullptr && body == w.Relief) {
    if (face != nullptr) {
      s.ParentPoint = f.MouseUpCoord;
      s.ParentNormal = face->Normal;
      vertex->pnt = PointAlongDirection(f.MouseUpCoord, face->Normal, kSoundOverRelief);
    } else {
      // Without a face there is no normal to follow, so the source is lifted straight up: a click
      // at z = 5 gives z = 6.
      vertex->pnt.z += kSoundOverRelief;
    }
    // A source over the relief is not tied to it. The empty ParentBody also decides the solid
    // angle below.
    s.KeepParentBody = false;
    s.ParentBody = nullptr;
  } else if (body != nullptr && room == nullptr) {
    s.ParentBody = body;
    body->LinkedSounds.push_back(&s);
    s.KeepParentBody = true;
    s.ParentFace = face;
    s.ParentPoint = f.MouseUpCoord;
    if (face != nullptr) s.ParentNormal = face->Normal;
    s.ParentDeltaShift = kSoundOffFace;
    s.Direction = s.ParentNormal;
    vertex->pnt = PointAlongDirection(f.MouseUpCoord, s.ParentNormal, kSoundOffFace);
  } else if (room != nullptr) {
    s.ParentBody = body;
    s.ParentRoom = room;
    room->Sounds.push_back(&s);
    s.ParentFloor = room->ParentFloor;
    s.KeepParentBody = true;
    s.ParentPoint = f.MouseUpCoord;
    // The height comes from the room, not from the click: a centroid at z = 3 puts the source at
    // 3.1.
    vertex->pnt.z = room->Centroid.z + kSoundOffFace;
    s.ParentNormal = MakeXYZ(0, 0, 1);
    s.ParentDeltaShift = kSoundOffFace;
    s.Direction = MakeXYZ(0, 0, 1);
    w.SoundCommander->AddToSoundRoomsList(room);
  }
  TSoundCommander& commander = *w.SoundCommander;
  TSoundObj* sound = commander.AddSoundToList(std::move(made));
  // The number is the list size read after the add: with three sources in the list the name ends
  // in 3.
  sound->Name = "ИШ-" + std::to_string(commander.Sounds.size());
  TInitialSoundVals& data = sound->InitialData;
  data.SoundTip = 0;
  data.InitialVariant = 0;
  data.SoundVals.Clear();
  data.SetVariant();
  // Sources on a body or in a room get 6.28; those over the relief have no ParentBody and get
  // 12.57.
  data.Teta = sound->ParentBody != nullptr ? kSolidAngleOnBody : kSolidAngleFree;
  data.isPulse = false;
  AddToSelection(w, sound, false, true);
  f.AddSoundToScene(sound);
  RefillTree(f);
  f.RefreshScene();
  // The shell may be absent; the source is then placed without opening its properties.
  if (ISceneShell* shell = SceneShell()) shell->OpenSoundProps();
  Modified(f);
}

// Unlike PlaceSound, the room is tested before the relief, and a point over the relief is raised
// vertically even when a face was hit.
void TSceneEditTools::PlaceMicrof(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  auto made = std::make_unique<TMicrofObj>(&w);
  TMicrofObj& m = *made;
  m.Coord = f.MouseUpCoord;
  TBody* body = f.gFindedBody != nullptr ? f.gFindedBody : w.Relief;
  TFace* face = f.gFindedFace;
  if (TRoom* room = ClickedRoom(f)) {
    m.ParentRoom = room;
    // Keeps the point inside low rooms: a height of 3 gives 1.5 above the centroid level, a height
    // of 1.2 gives 0.6, and exactly 1.5 gives 0.75.
    m.Coord.z = room->Centroid.z + (room->RoomHeight <= kMicrofOverRelief ? room->RoomHeight / 2 : kMicrofOverRelief);
    m.ParentFloor = room->ParentFloor;
    m.ParentBody = room->ParentFloor->ParentBody;
    room->Microfs.push_back(&m);
    m.Tip = room->SoundProps.FlatTip;
  } else if (body != nullptr && body == w.Relief) {
    m.Coord.z += kMicrofOverRelief;
  } else if (body != nullptr) {
    m.ParentBody = body;
    m.ParentFace = face;
    m.KeepParentBody = true;
    m.ParentPoint = f.MouseUpCoord;
    if (face != nullptr) m.ParentNormal = face->Normal;
    m.ParentDeltaShift = kMicrofOffFace;
    // The point stands off along the face normal, while ParentPoint keeps the spot clicked on the
    // surface.
    m.Coord = PointAlongDirection(f.MouseUpCoord, m.ParentNormal, kMicrofOffFace);
    body->LinkedMicrofs.push_back(&m);
  }
  TSoundCommander& commander = *w.SoundCommander;
  TMicrofObj* point = commander.AddMicrofToList(std::move(made));
  point->Name = "РТ-" + std::to_string(commander.Microfs.size());
  AddToSelection(w, point, false, true);
  f.AddMicrofToScene(point);
  RefillTree(f);
  f.RefreshScene();
  Modified(f);
}

// The node is added first so that the recalculation includes it; the nodes are prepared and the
// field redrawn only after the run. With no fields at all the click changes nothing.
void TSceneEditTools::PlaceFieldNode(TSceneViewForm& f) {
  TWorld& w = *f.CurWorld;
  if (w.DeloneList.empty()) return;
  if (TDelone* field = w.ActiveDelone) {
    field->AddUserPoint(f.MouseUpCoord);
    TPersonFieldRunFeedback person;
    OfferToSaveFieldRun(CalcDeloneSounds(w, field, false, person), person);
    field->PrepareNodesToWorld();
    RefreshDelone(w);
  }
  Modified(f);
}

void TSceneEditTools::PlaceONDSource(TSceneViewForm& f) {
  AfterPlacing(f, f.CurWorld->ONDManager->PlaceSource(f.MouseUpCoord));
}

void TSceneEditTools::PlaceONDCalcPoint(TSceneViewForm& f) {
  AfterPlacing(f, f.CurWorld->ONDManager->PlaceCalcPoint(f.MouseUpCoord));
}

void TSceneEditTools::PlaceAntenna(TSceneViewForm& f) {
  TPointAntenna* antenna = f.CurWorld->EMIManager->PlaceAntenna(f.MouseUpCoord);
  // Runs before the message, so the antenna is already selected and in the tree when the user
  // reads it.
  AfterPlacing(f, antenna);
  // A new antenna has no pattern yet: until one is loaded it gives no field.
  if (const std::string message = AntennaWithoutPatternMessage(*antenna); !message.empty())
    platform::ShowMessage(message);
}

void TSceneEditTools::PlaceEmiCalcPoint(TSceneViewForm& f) {
  AfterPlacing(f, f.CurWorld->EMIManager->PlaceCalcPoint(f.MouseUpCoord));
}

void TSceneEditTools::PlaceSolarDiagramm(TSceneViewForm& f) {
  TMeanSolarDiagramm* diagram = AddSolarDiagrammAt(*f.CurWorld, f.MouseUpCoord);
  if (diagram == nullptr) return;
  // Must come before AfterPlacing, whose refresh then includes the diagram.
  f.AddSolarDiagrammToScene(diagram);
  AfterPlacing(f, diagram);
}

void TSceneEditTools::PlaceNet(TSceneViewForm& f) {
  // The tool is dropped at once, even if no grid is created.
  BackToPointer();
  TWorld& w = *f.CurWorld;
  TCoordNet* net = w.AddCoordNet(f.MouseUpCoord, 0);
  if (net != nullptr) AddToSelection(w, net, false, true);
  w.ReDrawMirrors();
  RefreshGuide();
}

void TSceneEditTools::PlaceZeroPoint(TSceneViewForm& f) {
  TZeroPointDlgForm dialog(&f);
  dialog.ZeroP = f.MouseUpCoord;
  // A handler set in Dialogs replaces the modal dialog and reports acceptance itself. ZeroP starts
  // as the clicked point and may be changed before the shift, which takes both points. On cancel
  // nothing moves, but the tool is still dropped.
  const bool ok = f.Dialogs.ZeroPoint ? f.Dialogs.ZeroPoint(dialog) : dialog.exec() == QDialog::Accepted;
  if (ok) {
    f.CurWorld->ShiftZeroPoint(dialog.ZeroP, f.MouseUpCoord);
    Modified(f);
  }
  BackToPointer();
}

// Works only in the 2D view. The caller's hint stays as it was when nothing is found under the
// cursor or no room is selected.
void TSceneEditTools::RoomTracking(TSceneViewForm& f, std::string& hint) {
  if (!f.is2D) return;
  TWorld& w = *f.CurWorld;
  TXYZ hit;
  if (!SelectFloorStaffByLine(w, w.LastSelectedBody, w.LastSelectedFloor, f.MouseMoveCoord, false, hit)) return;
  if (w.LastSelectedBody != nullptr) f.RedrawBody(w.LastSelectedBody);
  if (w.LastSelectedRoom != nullptr) hint = w.LastSelectedRoom->Name;
}
