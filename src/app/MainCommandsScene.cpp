// The camera bookmarks of a world, the scene window's picture and video outputs, the sketch of an
// area, the zoom commands, and the insolation protocol of the selected diagram. They act on the active world's active view only when it is a scene
// window; the camera commands reach its cameras through ISceneCameraView.

#include <string>
#include <vector>

#include "app/MainCommands.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/UserInteraction.h"
#include "views/scene/SceneCameraView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "views/kit/SceneShell.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/selection/WorldSelection.h"

namespace {

// Drives the active scene window: its camera bookmarks, its picture, print and video outputs, and
// its zoom. Commands get the window from SceneView, which gives null for any other kind of window,
// and CameraViewOf turns it into the camera interface where one is needed. Bookmarks live in the
// world and are addressed by their position in the list, so the host's buttons are refilled after
// the list is edited. Zooming to the selection also selects the objects that contain the selected
// one.
constexpr int kVideoStartImage = 39;
constexpr int kVideoStopImage = 40;

// A null view gives a null result, so CameraViewOf(SceneView()) needs a single test that covers no
// view, a view of another kind and a view without cameras.
ISceneCameraView* CameraViewOf(TMirrorWnd* view) {
  return dynamic_cast<ISceneCameraView*>(view);
}

// Where the camera goes for a source: its vertex, or the middle of its polyline or polygon.
const TXYZ* SoundTarget(const TSoundObj& sound) {
  // The result points into the source's own geometry, so it is valid only while that geometry
  // lives. A source whose geometry is absent, or whose kind is not listed, gives null.
  switch (sound.GeomTip) {
    case kSoundPoint:
      if (const TMyVertex* vertex = sound.PointGeometry()) return &vertex->pnt;
      break;
    case kSoundLine:
      if (const TPolyLineBody* line = sound.LineGeometry()) return &line->BoundCentr;
      break;
    case kSoundArea:
      if (const TPolygonBody* area = sound.AreaGeometry()) return &area->BoundCentr;
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace

// The tag is the bookmark's position, the same index that FireBookmark and DeleteBookmark take.
// With the prefix "Item" the third bookmark becomes "Item2" with tag 2 and its own name as the
// caption. No world gives an empty list.
std::vector<TBookmarkMenuItem> BookmarkMenuItems(const TWorld* world, const std::string& namePrefix) {
  std::vector<TBookmarkMenuItem> items;
  if (world == nullptr) return items;
  const auto& bookmarks = world->CameraBookmarks.Bookmarks;
  for (std::size_t i = 0; i < bookmarks.size(); ++i) {
    const int tag = static_cast<int>(i);
    items.push_back({namePrefix + std::to_string(tag), tag, bookmarks[i].BookmarkName});
  }
  return items;
}

// The look describes what the next press does: while recording it offers to stop, otherwise to
// start.
TVideoCaptureLook VideoCaptureLook(bool recording) {
  if (recording) return {"Выключить запись видео", kVideoStopImage};
  return {"Включить запись видео", kVideoStartImage};
}

std::string DeleteBookmarkQuestion(const std::string& name) {
  return "Будет удалена визуальная закладка: \"" + name + "\"\n\rВы подтверждаете это действие?";
}

TMirrorWnd* TMainCommands::SceneView() const {
  TMirrorWnd* view = View();
  return view != nullptr && ViewCommandsOf(*view).MirrorKind() == TMirrorKind::SceneWindow ? view : nullptr;
}

// ---- Bookmarks -----------------------------------------------------------------------------

void TMainCommands::AddBookmark(const TCommandSender&) {
  TWorld* world = World();
  ISceneCameraView* cameras = CameraViewOf(SceneView());
  if (cameras == nullptr) return;
  // The suggested name counts from one, unlike the tags: with three bookmarks in the list it ends
  // in 4. The user may replace it before it is used.
  std::string name = "Закладка " + std::to_string(world->CameraBookmarks.Bookmarks.size() + 1);
  if (!platform::InputQuery(kBookmarkQueryCaption, kBookmarkQueryPrompt, name)) return;
  // A name that exists adds nothing; the project counts as changed all the same.
  world->CameraBookmarks.AddBookmark(name, cameras->CameraPosition());
  host_.FillBookmarks();
  world->Saved = false;
}

void TMainCommands::FireBookmark(int idx) {
  TWorld* world = World();
  // Bookmarks are fired by index and not through Execute, so the world has to be tested here.
  if (world == nullptr) return;
  ISceneCameraView* cameras = CameraViewOf(SceneView());
  if (cameras == nullptr) return;
  const auto& bookmarks = world->CameraBookmarks.Bookmarks;
  // The index -1 stands for the world's LastExtent and skips the range test. With three bookmarks
  // 0 to 2 pass, while 3 and -2 return. The sign is tested before the cast, which would turn a
  // negative index into a huge one.
  if (idx != -1 && (idx < 0 || static_cast<std::size_t>(idx) >= bookmarks.size())) return;
  // The position is copied, so switching the camera below cannot change it before it is applied.
  const TGLSCameraPosition position = idx == -1 ? world->LastExtent : bookmarks[static_cast<std::size_t>(idx)].BookmarkPos;
  // The view takes the camera of the bookmark's mode first, then the bookmark's place.
  host_.ExecuteAction(position.is2D ? "Set2DScene" : "Set3DScene");
  // Applying the position before the mode switch would give it to whichever camera was active
  // until then.
  cameras->ApplyCameraPosition(position);
  world->ReDrawMirrors();
}

void TMainCommands::DeleteBookmark(int idx) {
  TWorld* world = World();
  if (world == nullptr) return;
  const auto& bookmarks = world->CameraBookmarks.Bookmarks;
  // Unlike FireBookmark, -1 has no meaning here and is refused with the other indices out of
  // range.
  if (idx < 0 || static_cast<std::size_t>(idx) >= bookmarks.size()) return;
  // The name is a copy because the list entry it comes from is about to be removed.
  const std::string name = bookmarks[static_cast<std::size_t>(idx)].BookmarkName;
  if (!platform::AskYes(DeleteBookmarkQuestion(name))) return;
  world->CameraBookmarks.DeleteBookmark(name);
  // The tags are positions, so removing an entry can leave the old buttons pointing at other
  // bookmarks until they are refilled.
  host_.FillBookmarks();
  world->Saved = false;
}

// ---- Scene output --------------------------------------------------------------------------

void TMainCommands::SaveSceneToFile(const TCommandSender&) {
  if (TMirrorWnd* view = SceneView()) ViewCommandsOf(*view).SaveViewToFile();
}

void TMainCommands::SaveSceneToClipBoard(const TCommandSender&) {
  if (TMirrorWnd* view = SceneView()) ViewCommandsOf(*view).SaveViewToClipboard();
}

void TMainCommands::ScenePrint(const TCommandSender&) {
  if (TMirrorWnd* view = SceneView()) ViewCommandsOf(*view).PrintView();
}

void TMainCommands::MakePrintImage(const TCommandSender&) {
  TMirrorWnd* view = SceneView();
  if (view == nullptr) return;
  // This only starts the rectangle mode; the picture's area comes from what the user then draws in
  // the window.
  view->ActiveOperation = TWorldOperations::wAddRect;
  view->OperationState = TOperationState::osBegin;
  IViewCommands& commands = ViewCommandsOf(*view);
  commands.SetViewCursor(TViewCursor::crCross);
  commands.SetViewerCursor(TViewCursor::crCross);
  commands.FocusView();
}

void TMainCommands::StartVideoCapture(const TCommandSender&) {
  TMirrorWnd* view = SceneView();
  if (view == nullptr) return;
  // The scene window tells a start that failed; the command then keeps offering the start.
  host_.ShowVideoCapture(ViewCommandsOf(*view).ToggleViewVideoCapture());
}

// ---- Zoom ----------------------------------------------------------------------------------

void TMainCommands::ZoomInScene(const TCommandSender&) {
  if (TMirrorWnd* view = SceneView()) ViewCommandsOf(*view).ZoomView(host_.CommandZoomStep());
}

void TMainCommands::ZoomOutScene(const TCommandSender&) {
  // Zooming out is the same call with the sign of the step reversed.
  if (TMirrorWnd* view = SceneView()) ViewCommandsOf(*view).ZoomView(-host_.CommandZoomStep());
}

void TMainCommands::ZoomToFullExtent(const TCommandSender&) {
  TWorld* world = World();
  ISceneCameraView* cameras = CameraViewOf(SceneView());
  if (cameras == nullptr) return;
  cameras->FitFullExtent(world->FullExtent3D, world->FullExtent2D);
  world->ReDrawMirrors();
}

// Selects from the outside in: building, storey, room, then the object. A room without a building
// or a storey skips that link, but the room itself must not be null.
void TMainCommands::SelectInRoom(TRoom* room, TWorldBasis* object) {
  TWorld* world = World();
  if (TBody* building = room->ParentBody()) AddToSelection(*world, building, true, false);
  if (room->ParentFloor != nullptr) AddToSelection(*world, room->ParentFloor, true, false);
  AddToSelection(*world, room, true, false);
  AddToSelection(*world, object, true, false);
}

void TMainCommands::ZoomToSelection(const TCommandSender&) {
  TWorld* world = World();
  TWorldBasis* selected = world->LastSelected;
  TMirrorWnd* view = SceneView();
  if (selected == nullptr || view == nullptr) return;
  if (auto* body = dynamic_cast<TBody*>(selected)) {
    view->CameraToPoint(body->BoundCentr);
  } else if (auto* sound = dynamic_cast<TSoundObj*>(selected)) {
    // A source without a usable target leaves the camera where it is, yet its room is still
    // selected below.
    if (const TXYZ* target = SoundTarget(*sound)) view->CameraToPoint(*target);
    if (sound->ParentRoom != nullptr) {
      SelectInRoom(sound->ParentRoom, sound);
      world->ReDrawMirrors();
    }
  } else if (auto* point = dynamic_cast<TMicrofObj*>(selected)) {
    view->CameraToPoint(point->Coord);
    if (point->ParentRoom != nullptr) {
      SelectInRoom(point->ParentRoom, point);
      world->ReDrawMirrors();
    }
  } else if (auto* diagram = dynamic_cast<TMeanSolarDiagramm*>(selected)) {
    view->CameraToPoint(diagram->SolarPoint);
    // The camera has already moved by this point. If any link from the diagram to the room is
    // missing, the command ends with the selection unchanged.
    auto* gap = dynamic_cast<TGap*>(diagram->GapObj);
    if (gap == nullptr || gap->RoomWall == nullptr || gap->RoomWall->ParentRoom == nullptr) return;
    // The window's chain: building, storey, room, room wall, then the window itself.
    SelectInRoom(gap->RoomWall->ParentRoom, gap->RoomWall);
    AddToSelection(*world, gap, true, false);
    world->ReDrawMirrors();
    if (ISceneGuide* guide = SceneGuide()) guide->ExpandGuide(view);
  } else if (auto* gap = dynamic_cast<TGap*>(selected)) {
    // A window is shown through its solar diagram. Without a manager or a diagram there is no
    // point to go to, and neither the camera nor the selection changes.
    TMeanSolarDiagramm* ofGap = world->SolarManager != nullptr ? world->SolarManager->DiagrammOfTheGap(gap) : nullptr;
    if (ofGap == nullptr) return;
    AddToSelection(*world, ofGap, false, false);
    view->CameraToPoint(ofGap->SolarPoint);
    world->ReDrawMirrors();
    if (ISceneGuide* guide = SceneGuide()) guide->ExpandGuide(view);
  }
}
