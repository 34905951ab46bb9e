// The camera bookmarks, the scene output and the zoom commands of the main window, headless:
// a fake scene window with cameras records what the commands ask of it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainCommands.h"
#include "app/MainCommandsTestSupport.h"
#include "platform/DesktopShell.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/RoomTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "support/ReportFilesLeft.h"

namespace {

using commandtest::CommandFixture;
using commandtest::CameraView;
using commandtest::CommandView;

// The camera stands at (x, 2x, 50) and looks at (x, x, 0), so one number sets the whole place and
// two calls with different x can be told apart. Camera(false, 120, 10) stands at (10, 20, 50) and
// looks at (10, 10, 0).
TGLSCameraPosition Camera(bool is2D, float focal, double x) {
  TGLSCameraPosition position;
  position.is2D = is2D;
  position.FocalLength = focal;
  position.CamPos = MakeXYZ(x, 2 * x, 50);
  position.TargetPos = MakeXYZ(x, x, 0);
  return position;
}

// Compares the mode, the focal length, both plan coordinates of the camera and the x of its
// target. The heights and the target's y are not compared, so a test that depends on them has to
// check them itself. A mismatch does not end the test, so one call can report several differing
// fields.
void ExpectSameCamera(const TGLSCameraPosition& a, const TGLSCameraPosition& b) {
  EXPECT_EQ(a.is2D, b.is2D);
  EXPECT_FLOAT_EQ(a.FocalLength, b.FocalLength);
  EXPECT_DOUBLE_EQ(a.CamPos.x, b.CamPos.x);
  EXPECT_DOUBLE_EQ(a.CamPos.y, b.CamPos.y);
  EXPECT_DOUBLE_EQ(a.TargetPos.x, b.TargetPos.x);
}

// A scripted person who also keeps the text each input box started from.
class ProposalRecorder : public platform::ScriptedUserInteraction {
 public:
  // The value comes in as the proposed text and goes out as the answer, so the proposal is copied
  // before the base class handles the call. Copied afterwards, it could be the queued answer
  // instead.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    proposals.push_back(value);
    captions.push_back(caption + "|" + prompt);
    return ScriptedUserInteraction::InputQuery(caption, prompt, value);
  }
  // Both lists grow by one entry for each box, cancelled ones included, so the same index in each
  // refers to the same box.
  std::vector<std::string> proposals;
  std::vector<std::string> captions;
};

// The command fixture with the camera view as the world's active view.
class SceneCommands : public ::testing::Test {
 protected:
  // The view has to be known to the world, know the world itself and be the active one before a
  // test runs a command, because the commands work on the active view.
  SceneCommands() {
    f.world->AddMirror(&view);
    view.world = f.world.get();
    f.world->ActiveWnd = &view;
  }
  // The view is declared after the fixture and so is destroyed before it. Without this call the
  // world would still list a view that no longer exists.
  ~SceneCommands() override { f.world->RemoveMirror(&view); }

  std::vector<std::string> BookmarkNames() const {
    std::vector<std::string> names;
    for (const auto& b : f.world->CameraBookmarks.Bookmarks) names.push_back(b.BookmarkName);
    return names;
  }

  // The order of these members matters. The fixture comes first because it installs a person of
  // its own, which the recorder at the end then replaces. Destruction runs the other way round.
  CommandFixture f;
  CameraView view;
  // A plain pointer for queueing answers and reading records. The scope on the next line owns the
  // object, so this pointer must stay declared before it and must not be deleted by a test.
  ProposalRecorder* person = new ProposalRecorder;
  platform::ScopedUserInteraction scripted{std::unique_ptr<platform::IUserInteraction>(person)};
};

// ---- Bookmarks ---------------------------------------------------------------------------

TEST_F(SceneCommands, AddBookmarkProposesTheNextNumberAndTakesTheViewCamera) {
  view.current = Camera(false, 120, 10);
  // An empty optional plays the person who closes the box without an answer. The command still
  // reports that it ran.
  person->QueueInput(std::nullopt);
  EXPECT_TRUE(f.Run("AddBookmark"));
  // Cancelled: nothing added, nothing changed.
  EXPECT_TRUE(f.world->CameraBookmarks.Bookmarks.empty());
  EXPECT_TRUE(f.world->Saved);
  EXPECT_EQ(f.host.bookmarkFills, 0);

  person->QueueInput("Закладка 1");
  f.Run("AddBookmark");
  person->QueueInput("Двор");
  f.Run("AddBookmark");
  EXPECT_EQ(BookmarkNames(), (std::vector<std::string>{"Закладка 1", "Двор"}));
  ExpectSameCamera(f.world->CameraBookmarks.Bookmarks[0].BookmarkPos, Camera(false, 120, 10));
  EXPECT_FALSE(f.world->Saved);
  // One refill of the bookmark menus for each accepted name; the cancelled box caused none.
  EXPECT_EQ(f.host.bookmarkFills, 2);
  // The boxes offered the next numbers.
  EXPECT_EQ(person->proposals, (std::vector<std::string>{"Закладка 1", "Закладка 1", "Закладка 2"}));
  EXPECT_EQ(person->captions.front(), "Добавление закладки|Введите название закладки");
}

TEST_F(SceneCommands, AnExistingNameAddsNothingButMarksTheProjectChanged) {
  person->QueueInput("A");
  f.Run("AddBookmark");
  // The first bookmark has already cleared the flag. Setting it again makes sure the check below
  // sees the effect of the second, repeated name alone.
  f.world->Saved = true;
  person->QueueInput("A");
  f.Run("AddBookmark");
  EXPECT_EQ(BookmarkNames(), std::vector<std::string>{"A"});
  EXPECT_FALSE(f.world->Saved);
  // The repeated name refills the menus too, although the list stays as it was.
  EXPECT_EQ(f.host.bookmarkFills, 2);
}

TEST_F(SceneCommands, BookmarkTakenInPlanModeSwitchesTheViewBackToPlan) {
  // Both places are put straight into the world's list, without the command and its input box.
  // Index 0 is a plan place and index 1 a perspective one, so firing them in turn switches the
  // mode in both directions.
  f.world->CameraBookmarks.AddBookmark("План", Camera(true, 4, 30));
  f.world->CameraBookmarks.AddBookmark("Вид", Camera(false, 90, 5));
  f.commands.FireBookmark(0);
  // The mode is switched by running the scene command through the host, which also brings the
  // camera buttons into line.
  EXPECT_EQ(f.host.executed.back(), "Set2DScene");
  EXPECT_EQ(static_cast<CommandView&>(view).camera, 1);
  // The plan camera was current when the place was applied.
  EXPECT_EQ(view.appliedIn2D, true);
  ExpectSameCamera(view.CameraPosition(), Camera(true, 4, 30));
  EXPECT_EQ(f.host.cameraButtons2D, true);
  EXPECT_GE(view.repaints, 1);

  f.commands.FireBookmark(1);
  EXPECT_EQ(f.host.executed.back(), "Set3DScene");
  EXPECT_EQ(view.appliedIn2D, false);
  ExpectSameCamera(view.CameraPosition(), Camera(false, 90, 5));
}

// Index -1 is reserved for the world's last extent, and other indices count into the bookmark
// list. That list is empty here, so 0 is already outside it, just as -2 is.
TEST_F(SceneCommands, FireMinusOneAppliesTheLastViewAndAnIndexOutsideDoesNothing) {
  f.world->LastExtent = Camera(false, 77, 12);
  f.commands.FireBookmark(-1);
  ExpectSameCamera(view.current, Camera(false, 77, 12));
  // Moves the camera away from the last extent, so that a wrongly applied place would show as
  // focal length 77 instead of 1.
  view.current = Camera(false, 1, 1);
  f.commands.FireBookmark(0);
  f.commands.FireBookmark(-2);
  ExpectSameCamera(view.current, Camera(false, 1, 1));
}

TEST_F(SceneCommands, DeleteAsksWithTheNameAndRenumbersTheMenus) {
  for (const char* name : {"A", "B", "C"}) f.world->CameraBookmarks.AddBookmark(name, Camera(false, 50, 1));
  // A refusal comes first: the question must name the bookmark, and the list and the saved flag
  // must stay untouched.
  person->QueueAnswer(platform::Answer::No);
  f.commands.DeleteBookmark(0);
  EXPECT_EQ(BookmarkNames().size(), 3u);
  ASSERT_FALSE(person->Shown().empty());
  EXPECT_EQ(person->Shown().back().text, "Будет удалена визуальная закладка: \"A\"\n\rВы подтверждаете это действие?");
  EXPECT_TRUE(f.world->Saved);

  person->QueueAnswer(platform::Answer::Yes);
  f.commands.DeleteBookmark(0);
  EXPECT_EQ(BookmarkNames(), (std::vector<std::string>{"B", "C"}));
  EXPECT_FALSE(f.world->Saved);
  // Only the confirmed deletion refills the menus.
  EXPECT_EQ(f.host.bookmarkFills, 1);
  const auto apply = BookmarkMenuItems(f.world.get(), "Bk");
  const auto remove = BookmarkMenuItems(f.world.get(), "DelBk");
  ASSERT_EQ(apply.size(), 2u);
  ASSERT_EQ(remove.size(), 2u);
  // Item names and tags follow the position in the list after the deletion. "C" was at index 2 and
  // moves to 1, so its items become Bk1 and DelBk1 and its tag 1.
  EXPECT_EQ(apply[0].name, "Bk0");
  EXPECT_EQ(apply[1].name, "Bk1");
  EXPECT_EQ(apply[1].tag, 1);
  EXPECT_EQ(apply[1].caption, "C");
  EXPECT_EQ(remove[0].name, "DelBk0");
  EXPECT_EQ(remove[0].caption, "B");
  // With no world there are no items, so the menus can be built before a project exists.
  EXPECT_TRUE(BookmarkMenuItems(nullptr, "Bk").empty());
}

// ---- Scene output and zoom ---------------------------------------------------------------

TEST(SceneCommandsOtherView, EverySceneCommandDoesNothingOnADrawingSheet) {
  CommandFixture f(TMirrorKind::Other);
  f.world->CameraBookmarks.AddBookmark("A", Camera(true, 4, 3));
  // An answer is waiting in case the command asks for a name. If it did ask, "B" would be added
  // and the count below would be 2.
  f.person->QueueInput("B");
  for (const char* name : {"SaveSceneToFile", "SaveSceneToClipBoard", "ScenePrint", "MakePrintImage",
                           "StartVideoCapture", "ZoomInScene", "ZoomOutScene", "ZoomToFullExtent", "ZoomToSelection",
                           "AddBookmark"})
    EXPECT_TRUE(f.Run(name)) << name;
  // The bookmark holds a plan camera, so applying it would run a scene command and leave a trace
  // in the executed list.
  f.commands.FireBookmark(0);
  EXPECT_EQ(f.view.fileSaves + f.view.clipboardSaves + f.view.prints + f.view.videoToggles, 0);
  EXPECT_TRUE(f.view.zooms.empty());
  EXPECT_TRUE(f.view.cameraTargets.empty());
  EXPECT_EQ(f.view.ActiveOperation, TWorldOperations::wDefault);
  // Still empty, not false: the host was never told to show either state of the video button.
  EXPECT_FALSE(f.host.videoShown.has_value());
  EXPECT_EQ(f.world->CameraBookmarks.Bookmarks.size(), 1u);
  EXPECT_TRUE(f.host.executed.empty());
}

// A view that has none of the view commands (only the world's notifications) is worked by the
// main window's commands exactly as a drawing sheet is: the editing modes that start on any view
// start on it, the others leave it as it was, and nothing fails.
TEST(SceneCommandsOtherView, AViewWithoutCommandsIsTreatedAsADrawingSheet) {
  const char* const names[] = {"SetPointer", "SetAddSound", "AddFloorGap", "SetAddLineSound", "SetRoomSplit",
                               "SetPolyLine", "SetPolygon", "SetVertexEdit", "InsertEdge", "SetMeasureDistance",
                               "SetMoveSelectionExecute", "SetSoundSelect", "CutRoom", "AddDoor", "AddWindow",
                               "Set2DScene", "Set3DScene", "SaveSceneToFile", "SaveSceneToClipBoard", "ScenePrint",
                               "MakePrintImage", "StartVideoCapture", "ZoomInScene", "ZoomOutScene", "SetRasterScale",
                               "RefreshBody"};
  // What a command leaves behind, as plain values that outlive the fixture of the run. The
  // defaulted comparison covers each field, so a field added here is compared as well.
  struct Outcome {
    TWorldOperations operation;
    TOperationState state;
    std::vector<std::string> messages;
    std::vector<std::string> executed;
    std::optional<bool> videoShown;
    bool operator==(const Outcome&) const = default;
  };
  // Each run has a fixture of its own (a fixture installs the person that answers).
  const auto run = [](const char* name, bool withCommands) {
    CommandFixture f(TMirrorKind::Other);
    worldtest::RecordingMirror plain(*f.world, false);
    // The cast gives both branches the common base type, so the result refers to the chosen view
    // itself.
    TMirrorWnd& view = withCommands ? static_cast<TMirrorWnd&>(f.view) : plain;
    f.world->ActiveWnd = &view;
    f.Select(f.AddBuilding("Дом", 0));
    EXPECT_TRUE(f.Run(name)) << name;
    EXPECT_EQ(plain.repaints + plain.rebuilds + plain.renders, 0) << name;
    return Outcome{view.ActiveOperation, view.OperationState, f.Messages(), f.host.executed, f.host.videoShown};
  };
  // Runs each command once on the plain view and once on the fixture's drawing sheet. The test
  // fixes no outcome of its own, only that the two agree.
  for (const char* name : names) EXPECT_TRUE(run(name, false) == run(name, true)) << name;
}

TEST_F(SceneCommands, OutputsGoToTheSceneWindowAndTheSketchStartsItsRectangle) {
  f.Run("SaveSceneToFile");
  f.Run("SaveSceneToClipBoard");
  f.Run("ScenePrint");
  EXPECT_EQ(view.fileSaves, 1);
  EXPECT_EQ(view.clipboardSaves, 1);
  EXPECT_EQ(view.prints, 1);
  // Starts from the finished state, so that osBegin below can only come from the command.
  view.OperationState = TOperationState::osEnd;
  f.Run("MakePrintImage");
  EXPECT_EQ(view.ActiveOperation, TWorldOperations::wAddRect);
  EXPECT_EQ(view.OperationState, TOperationState::osBegin);
  EXPECT_EQ(view.viewCursor, TViewCursor::crCross);
  EXPECT_EQ(view.viewerCursor, TViewCursor::crCross);
  EXPECT_EQ(view.focuses, 1);
}

TEST_F(SceneCommands, VideoTogglesAndAFailedStartKeepsOfferingTheStart) {
  f.Run("StartVideoCapture");
  EXPECT_EQ(f.host.videoShown, true);
  f.Run("StartVideoCapture");
  EXPECT_EQ(f.host.videoShown, false);
  EXPECT_FALSE(view.recording);
  view.startSucceeds = false;
  f.Run("StartVideoCapture");
  EXPECT_EQ(f.host.videoShown, false);
  // The failed start counts as well: start, stop and failed start make three requests to the
  // window.
  EXPECT_EQ(view.videoToggles, 3);

  // The caption names what a click will do, not the present state: while recording runs, the
  // button offers to stop it.
  const TVideoCaptureLook on = VideoCaptureLook(true);
  const TVideoCaptureLook off = VideoCaptureLook(false);
  EXPECT_EQ(on.caption, "Выключить запись видео");
  EXPECT_EQ(on.image, 40);
  EXPECT_EQ(off.caption, "Включить запись видео");
  EXPECT_EQ(off.image, 39);
}

TEST_F(SceneCommands, ZoomByTheChosenStepInAndOut) {
  f.Run("ZoomInScene");
  f.host.zoomStep = 95;
  f.Run("ZoomInScene");
  f.Run("ZoomOutScene");
  // The first zoom uses the step the host starts with, 25. After the change to 95, zooming in
  // passes 95 and zooming out the same step negated, -95.
  EXPECT_EQ(view.zooms, (std::vector<double>{25, 95, -95}));
}

TEST_F(SceneCommands, FullExtentFitsBothCamerasAndTheWorldKeepsThem) {
  f.world->FullExtent3D = Camera(false, 183, 30);
  f.world->FullExtent2D = Camera(true, 2.5F, 0);
  // The view may have been repainted before, so only the growth from here on counts.
  const int repaints = view.repaints;
  f.Run("ZoomToFullExtent");
  EXPECT_EQ(view.fullExtents, 1);
  ExpectSameCamera(view.perspective, f.world->FullExtent3D);
  ExpectSameCamera(view.plan, f.world->FullExtent2D);
  // The records the window fitted are the world's full extent from now on.
  EXPECT_EQ(f.world->FullExtent3D.FocalLength, 183.0F / 2);
  // The target's height, and its y in the plan record, are checked here because the camera
  // comparison above leaves them out.
  EXPECT_EQ(f.world->FullExtent3D.TargetPos.z, view.fittedTarget.z);
  EXPECT_EQ(f.world->FullExtent2D.TargetPos.y, view.fittedTarget.y);
  EXPECT_GT(view.repaints, repaints);
}

TEST_F(SceneCommands, ZoomToSelectionTargetsEachKindOfObject) {
  TBody* building = f.AddBuilding("Дом", 40);
  auto& commander = *f.world->SoundCommander;
  TSoundObj* pointSound = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  pointSound->SetPointGeometry(MakeXYZ(3, 4, 5));
  TSoundObj* lineSound = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  // The line and the area live on the stack of this test, and the sounds only point to them.
  TPolyLineBody line;
  line.BoundCentr = MakeXYZ(7, 8, 0);
  lineSound->GeomTip = kSoundLine;
  lineSound->Geometry = &line;
  TSoundObj* areaSound = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  TPolygonBody area;
  area.BoundCentr = MakeXYZ(9, 10, 0);
  areaSound->GeomTip = kSoundArea;
  areaSound->Geometry = &area;
  TMicrofObj* point = commander.AddMicrofToList(std::make_unique<TMicrofObj>(f.world.get()));
  point->Coord = MakeXYZ(11, 12, 1.5);

  const struct {
    TWorldBasis* object;
    // Bodies are targeted at their bound centre, point sounds and microf points at their own
    // coordinates, and line and area sounds at the bound centre of their geometry.
    TXYZ target;
  } cases[] = {{building, building->BoundCentr},
               {pointSound, MakeXYZ(3, 4, 5)},
               {lineSound, MakeXYZ(7, 8, 0)},
               {areaSound, MakeXYZ(9, 10, 0)},
               {point, MakeXYZ(11, 12, 1.5)}};
  for (const auto& c : cases) {
    f.world->LastSelected = c.object;
    // Emptied before each run, so that exactly one target must come from this object.
    view.cameraTargets.clear();
    f.Run("ZoomToSelection");
    ASSERT_EQ(view.cameraTargets.size(), 1u);
    EXPECT_DOUBLE_EQ(view.cameraTargets[0].x, c.target.x);
    EXPECT_DOUBLE_EQ(view.cameraTargets[0].y, c.target.y);
    EXPECT_DOUBLE_EQ(view.cameraTargets[0].z, c.target.z);
  }
  // The sounds stay in the world until the fixture is destroyed, which happens after these locals
  // are gone. Clearing the pointers keeps them from dangling.
  lineSound->Geometry = nullptr;
  areaSound->Geometry = nullptr;
  f.world->LastSelected = nullptr;
  view.cameraTargets.clear();
  f.Run("ZoomToSelection");
  EXPECT_TRUE(view.cameraTargets.empty());
}

TEST_F(SceneCommands, ASourceInARoomSelectsBuildingStoreyRoomAndSourceInOrder) {
  TBody* building = f.AddBuilding("Дом", 40);
  TFloor* storey = worldtest::AddStorey(*building, 40, 10, 50, 20, 0, 3);
  TRoom* room = worldtest::AddRoom(*storey, 40, 10, 50, 20, "Цех");
  TSoundObj* sound = f.world->SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  sound->SetPointGeometry(MakeXYZ(45, 15, 1));
  // The link to the room is set by hand; the chain of owners is followed from it upwards.
  sound->ParentRoom = room;
  f.world->LastSelected = sound;
  f.Run("ZoomToSelection");
  const std::vector<TWorldBasis*> expected{building, storey, room, sound};
  // Must hold before stepping four back from the end. Only the tail is compared, so entries
  // selected earlier do not matter.
  ASSERT_GE(f.world->Selection.size(), 4u);
  std::vector<TWorldBasis*> tail(f.world->Selection.end() - 4, f.world->Selection.end());
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(f.world->LastSelected, sound);
}

TEST_F(SceneCommands, AWindowDiagramSelectsItsWindowChainAndAWindowItsDiagram) {
  TBody* building = f.AddBuilding("Дом", 40);
  TFloor* storey = interiortest::AddPlainFloor(*building, interiortest::Rect(40, 10, 50, 20), 0, 3);
  TRoom* room = interiortest::AddRoom(*storey, interiortest::Rect(40, 10, 50, 20), "Комната");
  TRoomWall* wall = interiortest::WallAlong(*room, MakeXYZ(40, 10, 0), MakeXYZ(50, 10, 0));
  ASSERT_NE(wall, nullptr);
  wall->Gaps.push_back(std::make_unique<TGap>(wall));
  // The wall owns the window through a unique pointer, so this address stays valid even if the
  // list of gaps grows.
  TGap* window = wall->Gaps.back().get();
  TMeanSolarDiagramm* diagram = interiortest::AddDiagram(*f.world, window);
  // The point lies half a unit off the wall, which runs along y = 10. A target y of 9.5 therefore
  // shows that the diagram's own point was used, not the wall line.
  diagram->SolarPoint = MakeXYZ(45, 9.5, 1.5);

  f.world->LastSelected = diagram;
  f.Run("ZoomToSelection");
  ASSERT_EQ(view.cameraTargets.size(), 1u);
  EXPECT_DOUBLE_EQ(view.cameraTargets[0].y, 9.5);
  const std::vector<TWorldBasis*> chain{building, storey, room, wall, window};
  ASSERT_GE(f.world->Selection.size(), chain.size());
  EXPECT_EQ(std::vector<TWorldBasis*>(f.world->Selection.end() - 5, f.world->Selection.end()), chain);
  // The selection ends on the window, not on the diagram it started from. The second run below
  // relies on that and starts from the window without setting anything.
  EXPECT_EQ(f.world->LastSelected, window);

  // The window leads back to its diagram.
  view.cameraTargets.clear();
  f.Run("ZoomToSelection");
  ASSERT_EQ(view.cameraTargets.size(), 1u);
  EXPECT_DOUBLE_EQ(view.cameraTargets[0].x, 45);
  EXPECT_EQ(f.world->LastSelected, diagram);
}

}  // namespace

namespace {

TEST(ReportCommands, AllMicrofsReportWritesTheReportOfASelectedSourceOnly) {
  // The reports it shows are taken away after it.
  const testsupport::ReportFilesCleanup reports;
  CommandFixture f;
  auto desktop = std::make_unique<platform::RecordingDesktopShell>();
  // Taken before the shell is moved into the scope, which owns it from then on. The pointer stays
  // usable until the scope ends.
  platform::RecordingDesktopShell* shell = desktop.get();
  platform::ScopedDesktopShell scope(std::move(desktop));
  auto& commander = *f.world->SoundCommander;
  TSoundObj* sound = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  sound->SetPointGeometry(MakeXYZ(50, 50, 1));
  TMicrofObj* point = commander.AddMicrofToList(std::make_unique<TMicrofObj>(f.world.get()));
  point->Coord = MakeXYZ(60, 50, 1.5);
  // A microf point is selected first: the command still reports that it ran, but no report is
  // opened.
  f.world->LastSelected = point;
  EXPECT_TRUE(f.Run("AllMicrofsReport"));
  EXPECT_TRUE(shell->Opened().empty());
  f.world->LastSelected = sound;
  f.Run("AllMicrofsReport");
  // Has to hold before the first entry is read. A count of one also shows that the earlier run
  // added nothing.
  ASSERT_EQ(shell->Opened().size(), 1u);
  EXPECT_EQ(shell->Opened()[0].extension(), ".xlsx");
}

}  // namespace
