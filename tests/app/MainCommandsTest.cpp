/*
 * Runs the main window's commands by name through a CommandFixture and checks what each one leaves
 * in the world, the view, the host, the object tree and the messages to the person. A test first
 * builds its world and selection, then queues the answers, typed values or file names the command
 * will ask for, and then calls Run, because a reply has to be waiting when the question comes. The
 * fixture records instead of showing: the view and the guide keep counters, the host lists the
 * commands passed on to it, and the person lists the texts shown. Those counters grow over a whole
 * test, so later checks include the effects of earlier commands on the same fixture. The first
 * tests instead compare the tables of bindings, waiting actions, catalogue handlers and buttons
 * with each other.
 */
#include "app/MainCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "app/ActionCatalogue.h"
#include "app/MainCommandsTestSupport.h"
#include "core/Delone.h"
#include "daylight/DaylightResults.h"
#include "factors/EMILib.h"
#include "factors/ONDLib.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "noise/ui/NoiseCalculationCommands.h"
#include "platform/FailurePoints.h"
#include "platform/MainWindowServices.h"
#include "support/TestPaths.h"
#include "views/dialogs/MicrofObjProps.h"
#include "world/FieldTestSupport.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/Room.h"
#include "world/bodies/Wall.h"
#include "world/fields/DeloneGroup.h"

namespace {

using commandtest::CommandFixture;
using commandtest::CommandView;
using platform::Answer;
using W = TWorldOperations;
using C = TViewCursor;

// Compares whole strings and ignores position, so a check on the host's list holds even when other
// commands were passed on around the expected one.
bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// ---- The table of handlers ----

TEST(MainCommandsTable, EveryRowHasAHandlerOrWaitsForANamedPartOfTheProgram) {
  // The file commands, the recent files and the windows of their own are the window's; the
  // subsystems register theirs in the catalogue.
  std::set<std::string> windowOwn(TMainCommands::WindowActions().begin(), TMainCommands::WindowActions().end());
  // Gathers the bound names while the loop runs: a failed insert reveals a name bound twice, and
  // the finished set is looked up by the loops below.
  std::set<std::string> bound;
  for (const auto& binding : TMainCommands::Bindings()) {
    EXPECT_TRUE(bound.insert(binding.name).second) << binding.name << " bound twice";
    // A name may not be both bound and listed as waiting. When a waiting command gets its handler,
    // its entry among the unbound actions has to go in the same change.
    EXPECT_EQ(TMainCommands::UnboundActions().count(binding.name), 0u) << binding.name << " is bound and listed";
  }
  for (const auto& [name, handler] : ProgramCatalogue().Handlers()) {
    // The catalogue's names are added to the local copy of the window's own names, so from here on
    // windowOwn means "handled outside the bindings". The row and button checks below rely on
    // this, so the loop has to run before them.
    EXPECT_TRUE(windowOwn.insert(name).second) << name << " registered and handled by the window";
    EXPECT_EQ(bound.count(name), 0u) << name << " registered and bound";
  }
  for (const TActionRow& row : ActionCatalogue()) {
    const bool handled = bound.count(row.name) > 0 || windowOwn.count(row.name) > 0;
    const bool waiting = TMainCommands::UnboundActions().count(row.name) > 0;
    // For two booleans, "not equal" is an exclusive or. A row that is neither handled nor waiting
    // fails just as one that is both, so a new catalogue row needs an entry on exactly one side.
    EXPECT_NE(handled, waiting) << row.name;
  }
  // The value of an entry says what the action waits for; an empty text would leave the gap
  // without a reason.
  for (const auto& [name, waitsFor] : TMainCommands::UnboundActions()) EXPECT_FALSE(waitsFor.empty()) << name;
  // Every button of the tabs and of the left bar has a handler or waits.
  auto checkButton = [&](const TToolButtonRow& b) {
    // A separator is only a gap between buttons, so its command is not looked up.
    if (b.separator) return;
    EXPECT_TRUE(bound.count(b.command) > 0 || windowOwn.count(b.command) > 0 ||
                TMainCommands::UnboundActions().count(b.command) > 0)
        << b.command;
  };
  for (const auto& tab : ToolTabRows())
    for (const auto& b : tab.buttons) checkButton(b);
  for (const auto& b : LeftToolBarRow()) checkButton(b);
  // Pins one action as still waiting. Binding it means changing this expectation together with the
  // table.
  EXPECT_EQ(TMainCommands::UnboundActions().count("ApplyBookmark"), 1u);
}

// Run's result tells whether a command was accepted, not whether it changed anything. Without a
// world SetZeroPoint is turned down just like an unknown name, while AddRoom is accepted and still
// leaves the operation at wDefault.
TEST(MainCommandsTable, NoWorldNoCommandButTheHiddenServerOne) {
  CommandFixture f;
  // Only the host's pointer is cleared; the fixture still owns its world.
  f.host.world = nullptr;
  EXPECT_FALSE(f.Run("SetZeroPoint"));
  EXPECT_FALSE(f.Run("DeleteSelected"));
  EXPECT_TRUE(f.Run("Action2"));
  EXPECT_FALSE(f.Run("NoSuchCommand"));
  // A mode registered by its subsystem runs and does nothing without a world.
  EXPECT_TRUE(f.Run("SetAddSound"));
  EXPECT_TRUE(f.Run("AddRoom"));
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);
  EXPECT_TRUE(f.person->Shown().empty());
}

// ---- Modes ----

TEST(MainCommandsModes, EachModeCommandPreparesItsOperationOnAScene) {
  // One row is the full expected outcome of a mode command. The cursors and the panel are
  // optionals compared with the view's own optionals, so an empty one means the command must not
  // touch that setting at all, which differs from setting crDefault or false.
  struct Case {
    const char* command;
    TWorldOperations operation;
    TOperationState state;
    std::optional<C> viewerCursor;
    std::optional<C> viewCursor;
    std::optional<bool> panel;
    bool refreshed;
    bool focused;
  };
  // Shortens the rows. SetMoveSelectionExecute is the one row that starts in osInProcess instead,
  // since it goes straight into the move.
  const auto B = TOperationState::osBegin;
  // panel: a drawing tool shows the drawing side panel, every other tool hides it as it is chosen.
  const Case cases[] = {
      {"SetAddSound", W::wAddSound, B, C::crCross, {}, false, true, false},
      {"SetAddMicrof", W::wAddMicrof, B, C::crCross, {}, false, true, false},
      {"AddMicrofsLine", W::wAddWallLine, B, C::crCross, {}, false, true, false},
      {"AddRoom", W::wAddRoom, B, C::crCross, {}, false, true, false},
      {"AddDelonePoint", W::wAddDelonePoint, B, C::crCross, {}, false, true, false},
      {"AddNewNet", W::wAddNet, B, C::crCross, {}, false, true, false},
      {"AddPointONDSource", W::wAddONDPointSource, B, C::crCross, {}, false, true, false},
      {"AddONDCalcPoint", W::wAddONDCalcPoint, B, C::crCross, {}, false, true, false},
      {"SetAddVertONDDelone", W::wAddVertONDDelone, B, C::crCross, {}, false, true, false},
      {"AddAntenna", W::wAddAntenna, B, C::crCross, {}, false, true, false},
      {"AddEmiCalcPoint", W::wAddEmiCalcPoint, B, C::crCross, {}, false, true, false},
      {"SetAddVertEmiDelone", W::wAddVertEmiDelone, B, C::crCross, {}, false, true, false},
      {"AddSolarDiagramm", W::wAddSolarDiagramm, B, C::crCross, {}, false, true, false},
      {"SetAddHorONDDelone", W::wAddHorONDDelone, B, C::crCross, {}, false, true, false},
      {"SetAddHorEmiDelone", W::wAddHorEmiDelone, B, C::crCross, {}, false, true, false},
      {"AddFloorGap", W::wAddFloorGap, B, C::crCross, {}, false, true, false},
      {"SetAddLineSound", W::wAddLineSound, B, C::crCross, {}, true, true, false},
      {"SetAddSurfaceSound", W::wAddSurfaceSound, B, C::crCross, {}, true, true, false},
      {"SetRoomSplit", W::wRoomSplit, B, C::crDefault, {}, false, true, true},
      {"SetRoomVertexEdit", W::wRoomVertexEdit, B, C::crCross, {}, false, true, true},
      {"SetRoomWallShift", W::wRWShift, B, C::crRWShift, {}, false, true, true},
      {"SetPolyLine", W::wDrawPolyline, B, C::crCross, C::crCross, true, false, true},
      {"SetPolygon", W::wDrawPolygon, B, C::crCross, C::crCross, true, false, true},
      {"SetVertexEdit", W::wVertexEdit, B, C::crCross, C::crCross, false, true, true},
      {"SetEdgeEdit", W::wEdgeEdit, B, C::crCross, C::crCross, false, true, true},
      {"InsertEdge", W::wEdgeInsert, B, C::crCross, C::crCross, false, true, true},
      {"SetMeasureDistance", W::wMeasureDistance, B, C::crMeasure, C::crMultiDrag, false, false, false},
      {"SetMoveCalcPoint", W::wMoveCalcPoint, B, C::crMultiDrag, C::crMultiDrag, false, false, false},
      {"SetMoveSelectionExecute", W::wMoveSelection, TOperationState::osInProcess, C::crMultiDrag,
       C::crMultiDrag, false, false, false},
      {"SetSoundSelect", W::wSoundSelect, B, C::crSound, C::crSound, false, true, true},
      {"CutRoom", W::wRoomEdit, B, C::crCross, {}, false, false, true},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each row keeps the cursors, panel state and counters of one command from
    // satisfying the next row's expectations.
    CommandFixture f;
    // No row expects osEnd, so a command that forgets to write the operation state is caught.
    f.view.OperationState = TOperationState::osEnd;
    ASSERT_TRUE(f.Run(c.command)) << c.command;
    EXPECT_EQ(f.view.ActiveOperation, c.operation) << c.command;
    EXPECT_EQ(f.view.OperationState, c.state) << c.command;
    EXPECT_EQ(f.view.viewerCursor, c.viewerCursor) << c.command;
    EXPECT_EQ(f.view.viewCursor, c.viewCursor) << c.command;
    EXPECT_EQ(f.view.panelShown, c.panel) << c.command;
    // Checks whether a refresh happened, not how many. A row with false demands that the counter
    // stays at zero.
    EXPECT_EQ(f.view.refreshes > 0, c.refreshed) << c.command;
    EXPECT_EQ(f.view.focuses > 0, c.focused) << c.command;
    // The default fixture view needs no change to the plan; the raw view further down is the case
    // that does.
    EXPECT_EQ(f.view.planSwitches, 0) << c.command;
  }
}

// All three commands share one fixture because the flag has to carry over. SetAdd3dDelone raises
// NeedDelone3D, the vertical section leaves it raised, and SetAddHorDelone lowers it again. With a
// fresh fixture per command the middle check would prove nothing.
TEST(MainCommandsModes, HorizontalFieldsSetTheFieldKindAndSectionsLeaveIt) {
  CommandFixture f;
  f.Run("SetAdd3dDelone");
  EXPECT_EQ(f.view.ActiveOperation, W::wAddHorDelone);
  EXPECT_TRUE(f.view.NeedDelone3D);
  f.Run("SetAddVertDelone");
  EXPECT_EQ(f.view.ActiveOperation, W::wAddVertDelone);
  EXPECT_TRUE(f.view.NeedDelone3D);
  f.Run("SetAddHorDelone");
  EXPECT_EQ(f.view.ActiveOperation, W::wAddHorDelone);
  EXPECT_FALSE(f.view.NeedDelone3D);
}

TEST(MainCommandsModes, DrawingOnARawViewTurnsItToThePlanAndClearsTheWorldsPoints) {
  CommandFixture f(TMirrorKind::RawView);
  // A point left over from earlier work, so the empty list below shows that the command cleared
  // it.
  f.world->TempPoints = {TXYZ{1, 2, 3}};
  f.Run("SetPolyLine");
  EXPECT_EQ(f.view.ActiveOperation, W::wDrawPolyline);
  EXPECT_EQ(f.view.planSwitches, 1);
  EXPECT_TRUE(f.world->TempPoints.empty());
  // On a raw view the viewer cursor stays unset, whereas the same command on the default view sets
  // crCross.
  EXPECT_FALSE(f.view.viewerCursor.has_value());
  f.Run("InsertEdge");
  // The second drawing command on the same view adds no further switch, so the count stays at 1.
  EXPECT_EQ(f.view.planSwitches, 1);
}

// The building is tried first, while the operation is still wDefault, so a refused command shows
// as no change. Selecting the relief on the same fixture then lets the same command through.
TEST(MainCommandsModes, FaceEditingOnlyForTheRelief) {
  CommandFixture f;
  TBody* building = f.AddBuilding("Дом", 30);
  f.Select(building);
  f.Run("SetFaceEdit");
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);
  f.Select(f.world->Relief);
  f.Run("SetFaceEdit");
  EXPECT_EQ(f.view.ActiveOperation, W::wFaceEdit);
  EXPECT_EQ(f.view.viewerCursor, C::crCross);
}

TEST(MainCommandsModes, HintsComeBeforeTheZeroPointAndTheBoundsRectangle) {
  CommandFixture f;
  f.Run("SetZeroPoint");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kZeroPointHint});
  EXPECT_EQ(f.view.ActiveOperation, W::wAddZeroPoint);
  // A second fixture keeps the first hint out of this message list, which is compared as a whole.
  CommandFixture g;
  g.Run("ChangeWorldBoundsByRect");
  EXPECT_EQ(g.Messages(), std::vector<std::string>{kWorldRectHint});
  EXPECT_EQ(g.view.ActiveOperation, W::wAddWorldRec);
  // The plan camera of the scene, through the 2D command.
  EXPECT_TRUE(Contains(g.host.executed, "Set2DScene"));
  // The view's camera number is 1 for the plan and 0 for the 3D scene, as the camera test below
  // shows; -1 means no command has set it.
  EXPECT_EQ(g.view.camera, 1);
  EXPECT_EQ(g.host.cameraButtons2D, true);
}

TEST(MainCommandsModes, ThePointerEndsEveryMode) {
  CommandFixture f;
  // Starts from a mode that shows the drawing panel, so the hidden panel below has to be the
  // pointer's doing.
  f.Run("SetAddLineSound");
  // The view and the world each keep their own list of temporary points. Both are filled because
  // ending a mode has to empty both.
  f.view.WndTempPoints = {TXYZ{1, 1, 1}};
  f.world->TempPoints = {TXYZ{2, 2, 2}};
  f.Run("SetPointer");
  EXPECT_TRUE(f.host.pointerDown);
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);
  // The pointer leaves the state at osInProcess, not at osBegin as most of the mode commands do.
  EXPECT_EQ(f.view.OperationState, TOperationState::osInProcess);
  EXPECT_EQ(f.view.viewCursor, C::crDefault);
  EXPECT_EQ(f.view.viewerCursor, C::crDefault);
  EXPECT_TRUE(f.view.WndTempPoints.empty());
  EXPECT_TRUE(f.world->TempPoints.empty());
  EXPECT_EQ(f.view.panelShown, false);
  EXPECT_EQ(f.view.unlocks, 1);
  EXPECT_GT(f.view.focuses, 0);
}

TEST(MainCommandsModes, CamerasOnlyOnAScene) {
  CommandFixture f;
  f.Run("Set2DScene");
  EXPECT_EQ(f.view.camera, 1);
  EXPECT_EQ(f.host.cameraButtons2D, true);
  f.Run("Set3DScene");
  EXPECT_EQ(f.view.camera, 0);
  EXPECT_EQ(f.host.cameraButtons2D, false);
  CommandFixture editor(TMirrorKind::FloorPlanEditor);
  editor.Run("Set2DScene");
  EXPECT_EQ(editor.view.camera, -1);
  // The buttons' state is an optional, so this tells "never set" from "set to 3D". On the floor
  // plan editor neither the camera nor the buttons may be touched.
  EXPECT_FALSE(editor.host.cameraButtons2D.has_value());
}

// ---- Visibility ----

TEST(MainCommandsVisibility, HiddenGroupsAnswerOnlyTheCommandsThatShowThroughThem) {
  CommandFixture f;
  TSoundsGroup* sounds = f.world->SoundCommander->RootSoundsGroup();
  // Ownership moves into the commander; the raw pointer that comes back is kept just to watch the
  // source's visibility.
  TSoundObj* sound = f.world->SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  sound->Visible = false;
  sounds->Visible = false;
  f.world->LastSelected = sounds;

  // The selected group is hidden, so this command is refused: the person is told, the source stays
  // hidden and the tree is not refilled.
  f.Run("ShowAllChildSounds");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kGroupHidden});
  EXPECT_FALSE(sound->Visible);
  EXPECT_EQ(f.guide.fills, 0);

  // This one is allowed on the same hidden group. The message count stays at the 1 from the
  // refusal above, and the first refill of the tree is counted.
  f.Run("ShowAllSounds");
  EXPECT_TRUE(sound->Visible);
  EXPECT_EQ(f.Messages().size(), 1u);
  EXPECT_EQ(f.guide.fills, 1);
  EXPECT_GT(f.view.repaints, 0);

  TBodiesGroup* bodies = f.world->BodiesGroups.at(1);
  bodies->Visible = false;
  f.world->LastSelected = bodies;
  // For a hidden body group the showing command is the refused one, which brings the messages to
  // 2. Hiding passes without a message and gives the second refill.
  f.Run("ShowAllBodies");
  EXPECT_EQ(f.Messages().size(), 2u);
  f.Run("HideAllBodies");
  EXPECT_EQ(f.Messages().size(), 2u);
  EXPECT_EQ(f.guide.fills, 2);

  // Body groups are neither source groups nor generic groups.
  bodies->Visible = true;
  // The body group is still the selection. The source is hidden again so that a command wrongly
  // applied to it would show, and the fill count staying at 2 proves that neither command ran
  // through.
  sound->Visible = false;
  f.Run("ShowAllSounds");
  f.Run("ShowAllGroups");
  EXPECT_FALSE(sound->Visible);
  EXPECT_EQ(f.guide.fills, 2);
}

// Point groups and field groups share the generic commands. Of the three runs the inversion on the
// hidden field group is refused, while hiding is accepted even there, so the tree is refilled
// twice.
TEST(MainCommandsVisibility, GenericCommandsWorkOnPointAndFieldGroups) {
  CommandFixture f;
  TMicrofsGroup* points = f.world->SoundCommander->RootMicrofsGroup();
  TMicrofObj* point = f.world->SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(f.world.get()));
  points->Visible = true;
  point->Visible = true;
  f.world->LastSelected = points;
  f.Run("HideAllGroups");
  EXPECT_FALSE(point->Visible);
  TDeloneGroup* fields = f.world->RootDeloneGroup();
  f.world->LastSelected = fields;
  fields->Visible = false;
  f.Run("InvertShowGroups");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kGroupHidden});
  f.Run("HideAllGroups");
  EXPECT_EQ(f.guide.fills, 2);
}

// The same point is hidden, inverted and shown while the relief or nothing at all is selected.
// Each run refills the tree, even the last, which finds the point already visible, so three
// commands give three fills.
TEST(MainCommandsVisibility, PointCommandsIgnoreTheSelection) {
  CommandFixture f;
  TMicrofObj* point = f.world->SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(f.world.get()));
  point->Visible = true;
  f.Select(f.world->Relief);
  f.Run("HideAllMicrofs");
  EXPECT_FALSE(point->Visible);
  f.world->LastSelected = nullptr;
  f.Run("InvertShowMicrofs");
  EXPECT_TRUE(point->Visible);
  f.Run("ShowAllMicrofs");
  EXPECT_TRUE(point->Visible);
  EXPECT_EQ(f.guide.fills, 3);
}

// ---- Deletion ----

TEST(MainCommandsDelete, TheReliefStaysAndTheTreeIsLeftAlone) {
  CommandFixture f;
  f.Select(f.world->Relief);
  f.Run("DeleteSelected");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kReliefNotDeletable});
  EXPECT_NE(f.world->Relief, nullptr);
  EXPECT_FALSE(f.world->Saved);
  EXPECT_EQ(f.guide.fills, 0);
}

TEST(MainCommandsDelete, AirDispersionObjectsGoWithoutAQuestionAndTheirSubstancesLeaveTheSelection) {
  // The three kinds of object the same command has to delete here; each runs on its own fixture
  // with the same stack, substances and point.
  enum class What { Point, Stack, Substance };
  for (What what : {What::Point, What::Stack, What::Substance}) {
    CommandFixture f;
    TONDManager& manager = *f.world->ONDManager;
    TPointONDSource* stack = manager.AddSource(std::make_unique<TPointONDSource>());
    manager.AddIngredientToSource(stack, manager.IngredientDefs[0]);
    // The second substance is remembered so that the Substance case can tell which of the two
    // survived.
    TSourceIngredient* kept = manager.AddIngredientToSource(stack, manager.IngredientDefs[1]);
    TONDCalcPoint* point = manager.AddCalcPoint(std::make_unique<TONDCalcPoint>());
    // The point was added after the stack and carries both of its substances. The later checks
    // count down from these 2.
    ASSERT_EQ(point->CPIngredientsCount(), 2);
    // Building the scene may already have caused rebuilds, so the command is measured against this
    // number instead of zero.
    const int rebuilds = f.view.rebuilds;
    switch (what) {
      case What::Point:
        // The substance is selected before its owner, and the second call adds to the selection.
        // Deleting the owner frees the substance as well, so a selection cleaned of the owner
        // alone would keep a dangling pointer.
        f.Select(point->CPIngredients(0));
        f.Select(point, true);
        break;
      case What::Stack:
        f.Select(stack->Ingredient(0));
        f.Select(stack, true);
        break;
      case What::Substance:
        f.Select(stack->Ingredient(0));
        break;
    }
    ASSERT_TRUE(f.Run("DeleteSelected"));
    EXPECT_TRUE(f.person->Shown().empty()) << "no question";
    EXPECT_TRUE(f.world->Selection.empty()) << "nothing freed stays selected";
    EXPECT_EQ(f.world->LastSelected, nullptr);
    EXPECT_FALSE(f.world->Saved);
    EXPECT_GT(f.view.rebuilds, rebuilds);
    // The whole list is compared, so the deletion passes on exactly one command to the host.
    EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
    EXPECT_GE(f.guide.fills, 1);
    switch (what) {
      case What::Point:
        EXPECT_EQ(manager.CalcPointsCount(), 0);
        // Deleting a calculation point leaves the stack it was calculated for in place.
        EXPECT_EQ(manager.SourcesCount(), 1);
        break;
      case What::Stack:
        EXPECT_EQ(manager.SourcesCount(), 0);
        // The point holds entries for the stack's substances. With the stack gone they fall from 2
        // to 0.
        EXPECT_EQ(point->CPIngredientsCount(), 0) << "the point keeps nothing of the stack";
        break;
      case What::Substance:
        // Of the stack's two substances the first goes and the remembered one stays. The point
        // follows, from 2 entries to 1.
        ASSERT_EQ(stack->IngredientsCount(), 1);
        EXPECT_EQ(stack->Ingredient(0), kept);
        EXPECT_EQ(point->CPIngredientsCount(), 1) << "the point loses the deleted substance";
        break;
    }
  }
}

// The relief is part of the selection but is neither counted nor deleted. Four bodies are
// selected, the question speaks of 3, and the list of bodies shrinks from 4 to 1.
TEST(MainCommandsDelete, SeveralBuildingsAreCountedAndTheReliefStays) {
  CommandFixture f;
  TBody* a = f.AddBuilding("А", 10);
  TBody* b = f.AddBuilding("Б", 30);
  TBody* c = f.AddBuilding("В", 50);
  f.Select(f.world->Relief, true);
  f.Select(a, true);
  f.Select(b, true);
  f.Select(c, true);
  // A precondition of the case: the object selected last is a building, not the relief.
  ASSERT_EQ(f.world->LastSelected, c);
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  const auto& shown = f.person->Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Вы действительно хотите удалить выделенные сооружения (3 шт.)?");
  ASSERT_EQ(f.world->WBodyes.size(), 1u);
  EXPECT_EQ(f.world->WBodyes[0].get(), f.world->Relief);
  EXPECT_GT(f.view.rebuilds, 0);
  EXPECT_EQ(f.guide.fills, 1);
  // The relief may stay selected or the selection may be empty; both pass. A pointer to a deleted
  // building does not.
  for (TWorldBasis* selected : f.world->Selection) EXPECT_EQ(selected, f.world->Relief);
}

// With one building the question carries its name instead of a number. After No both the relief
// and the building remain, yet the world is marked as changed and the tree is refilled once.
TEST(MainCommandsDelete, ABuildingAloneIsNamedAndACancelledQuestionStillMarksAndRefills) {
  CommandFixture f;
  TBody* a = f.AddBuilding("Школа", 10);
  f.Select(a);
  f.person->QueueAnswer(Answer::No);
  f.Run("DeleteSelected");
  ASSERT_EQ(f.person->Shown().size(), 1u);
  EXPECT_EQ(f.person->Shown()[0].text, "Вы действительно хотите удалить объект: \n\rШкола?");
  EXPECT_EQ(f.world->WBodyes.size(), 2u);
  EXPECT_FALSE(f.world->Saved);
  EXPECT_EQ(f.guide.fills, 1);
}

TEST(MainCommandsDelete, OnlyTheTopStoreyGoes) {
  CommandFixture f;
  TBody* building = f.AddBuilding("Дом", 30);
  TFloor* first = building->AddFloor(3, 0, "1-й этаж");
  TFloor* second = building->AddFloor(3, 0, "2-й этаж");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The second storey has to stand on the first, otherwise the refusal below would not be about a
  // storey with another above it.
  ASSERT_EQ(first->UpFloor, second);
  // The storey and its building are set by hand as two separate pieces of the selection, since the
  // deletion concerns a storey within a body.
  f.world->LastSelectedBody = building;
  f.world->LastSelected = first;
  f.Run("DeleteSelected");
  // The lower storey is refused with a message and no refill. The upper one then goes after a Yes,
  // which gives the single fill counted at the end.
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kOnlyTopFloor});
  EXPECT_EQ(building->Floors.size(), 2u);
  EXPECT_EQ(f.guide.fills, 0);
  f.world->LastSelected = second;
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  EXPECT_EQ(building->Floors.size(), 1u);
  EXPECT_EQ(f.guide.fills, 1);
}

// A group of each kind with one member, as the delete command meets it selected.
struct DeletedGroup {
  const char* kind;
  const char* membersQuestion;
  // Builds a group with one member and returns the group. The fixture is passed along because the
  // body group needs its AddBuilding; the other kinds get by with the world.
  std::function<TWorldBasis*(TWorld&, CommandFixture&)> make;
  std::function<TWorldBasis*(TWorld&)> root;
  // This and the next function count over the whole world, roots and the relief included. The
  // numbers therefore mean something only as a difference before and after the command.
  std::function<std::size_t(const TWorld&)> groups;
  std::function<std::size_t(const TWorld&)> members;
};

std::vector<DeletedGroup> DeletedGroups() {
  return {
      {"bodies", "В группе остались сооружения (1 шт.). Удалить их?",
       [](TWorld& w, CommandFixture& f) {
         // A body joins its group through a call on the group, after it has been added to the
         // world.
         TBodiesGroup* group = w.BodiesGroups[0]->MakeNewSubGroup("Группа");
         group->AddBodyToGroup(f.AddBuilding("Дом", 10), false);
         return group;
       },
       [](TWorld& w) { return w.BodiesGroups[0]; }, [](const TWorld& w) { return w.BodiesGroups.size(); },
       [](const TWorld& w) { return w.WBodyes.size(); }},
      {"sources", "В группе остались источники шума (1 шт.). Удалить эти источники?",
       [](TWorld& w, CommandFixture&) {
         TSoundsGroup* group = w.SoundCommander->RootSoundsGroup()->NewChildGroup("Группа");
         auto sound = std::make_unique<TSoundObj>(&w);
         // A source belongs to a group by its GroupID, which is set before the source is handed to
         // the commander. Points below work the same way.
         sound->GroupID = group->GroupID;
         w.SoundCommander->AddSoundToList(std::move(sound));
         return group;
       },
       [](TWorld& w) { return w.SoundCommander->RootSoundsGroup(); },
       [](const TWorld& w) { return w.SoundCommander->SoundsGroups.size(); },
       [](const TWorld& w) { return w.SoundCommander->Sounds.size(); }},
      {"points", "В группе остались расчётные точки (1 шт.). Удалить их?",
       [](TWorld& w, CommandFixture&) {
         TMicrofsGroup* group = w.SoundCommander->RootMicrofsGroup()->AddSubGroup("Группа");
         auto point = std::make_unique<TMicrofObj>(&w);
         point->GroupID = group->GroupID;
         w.SoundCommander->AddMicrofToList(std::move(point));
         return group;
       },
       [](TWorld& w) { return w.SoundCommander->RootMicrofsGroup(); },
       [](const TWorld& w) { return w.SoundCommander->MicrofGroups.size(); },
       [](const TWorld& w) { return w.SoundCommander->Microfs.size(); }},
      {"fields", "В группе остались расчётные поля (1 шт.). Удалить их?",
       [](TWorld& w, CommandFixture&) {
         TDeloneGroup* group = fieldtest::AddGroup(w, *w.DeloneGroups[0], "Группа");
         fieldtest::AddField(w, *group, "Поле");
         return group;
       },
       [](TWorld& w) { return w.DeloneGroups[0]; }, [](const TWorld& w) { return w.DeloneGroups.size(); },
       [](const TWorld& w) { return w.DeloneList.size(); }},
  };
}

// Deleting a group takes up to two questions: one about the group, and after Yes one about its
// members. Each of the four kinds goes through the three answer sequences and then through the
// refusal of its root group.
TEST(MainCommandsDelete, AGroupIsAskedAboutThenItsMembersAndARootGroupIsRefused) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    bool groupGoes;
    bool membersGo;
  } cases[] = {
      {"No keeps the group", {Answer::No}, false, false},
      {"Yes, then No hands the members up", {Answer::Yes, Answer::No}, true, false},
      {"Yes, then Yes deletes the members too", {Answer::Yes, Answer::Yes}, true, true},
  };
  for (const DeletedGroup& kind : DeletedGroups()) {
    for (const auto& c : cases) {
      // Names the kind and the answers in every failure inside the loop, which would otherwise
      // look alike for all combinations.
      SCOPED_TRACE(std::string(kind.kind) + ": " + c.name);
      CommandFixture f;
      TWorldBasis* group = kind.make(*f.world, f);
      // Counted after the group and its member exist, so keeping them means equal numbers and
      // deleting them means one less.
      const std::size_t groups = kind.groups(*f.world);
      const std::size_t members = kind.members(*f.world);
      f.world->LastSelected = group;
      for (Answer answer : c.answers) f.person->QueueAnswer(answer);
      f.Run("DeleteSelected");
      std::vector<std::string> asked;
      for (const auto& shown : f.person->Shown()) asked.push_back(shown.text);
      std::vector<std::string> expected{"Вы действительно хотите удалить группу \"Группа\""};
      // A second question is expected only where the first was answered with Yes. A single No has
      // to end the dialogue before the members are mentioned.
      if (c.answers.size() > 1) expected.push_back(kind.membersQuestion);
      EXPECT_EQ(asked, expected);
      EXPECT_EQ(kind.groups(*f.world), c.groupGoes ? groups - 1 : groups);
      // After Yes and No the group is gone but the member count is unchanged, so the member
      // outlives its group.
      EXPECT_EQ(kind.members(*f.world), c.membersGo ? members - 1 : members);
      // The tree is refilled once whatever the answers were, even when the group stays.
      EXPECT_EQ(f.guide.fills, 1);
    }
    SCOPED_TRACE(std::string(kind.kind) + ": the root group");
    CommandFixture f;
    const std::size_t groups = kind.groups(*f.world);
    f.world->LastSelected = kind.root(*f.world);
    // A Yes is left waiting on purpose: if the command did ask, it would get consent and the root
    // group would be at risk. One shown text, which is the refusal, proves that it did not ask.
    f.person->QueueAnswer(Answer::Yes);
    f.Run("DeleteSelected");
    EXPECT_EQ(f.person->Shown().size(), 1u) << "told, not asked";
    EXPECT_EQ(f.Messages(), std::vector<std::string>{"Нельзя удалить эту группу."});
    EXPECT_EQ(kind.groups(*f.world), groups);
  }
}

// Two selected sources lead to one question with the number 2, not one question each, and the
// single queued Yes deletes both.
TEST(MainCommandsDelete, SourcesAreAskedAboutOnceAndCounted) {
  CommandFixture f;
  auto& commander = *f.world->SoundCommander;
  TSoundObj* a = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  TSoundObj* b = commander.AddSoundToList(std::make_unique<TSoundObj>(f.world.get()));
  f.Select(a, true);
  f.Select(b, true);
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  ASSERT_EQ(f.person->Shown().size(), 1u);
  EXPECT_EQ(f.person->Shown()[0].text, "Вы действительно хотите удалить выделенные источники (2 шт.)?");
  EXPECT_TRUE(commander.Sounds.empty());
  EXPECT_TRUE(f.world->Selection.empty());
}

// ---- Geometry ----

TEST(MainCommandsGeometry, TheBoundsDialogShowsTheBoundsAndCancelChangesNothing) {
  CommandFixture f;
  const auto before = f.world->BoundBox;
  f.Run("ChangeBounds");
  // The order is lowest x, highest x, lowest y, highest y, each written with two decimals. The
  // answer {-50, 150, -20, 120} below follows the same order.
  EXPECT_EQ(f.host.offeredBounds, (std::vector<std::string>{"0.00", "100.00", "0.00", "100.00"}));
  // No answer has been set on the host yet, which stands for a cancelled dialog.
  EXPECT_EQ(f.world->BoundBox, before);
  f.host.boundsAnswer = ICommandHost::TBoundsAnswer{-50, 150, -20, 120};
  f.Run("ChangeBounds");
  // The world takes the rectangle (it may widen it to keep its own shape).
  EXPECT_LE(f.world->BoundBox[0].x, -50);
  EXPECT_GE(f.world->BoundBox[1].x, 150);
  EXPECT_LE(f.world->BoundBox[0].y, -20);
  EXPECT_GE(f.world->BoundBox[1].y, 120);
  EXPECT_TRUE(f.Messages().empty());
  // A rectangle that leaves a building out is widened to hold it, and the person is told.
  ASSERT_NE(bodytest::AddBuilding(*f.world, 60, 60, 70, 70, 0, 10), nullptr);
  // The building reaches from 60 to 70 while the rectangle ends at 20, so the upper x has to be
  // pushed out to at least 70. The lower edge at 10 can stay as entered.
  f.host.boundsAnswer = ICommandHost::TBoundsAnswer{10, 20, 10, 20};
  f.Run("ChangeBounds");
  EXPECT_EQ(f.Messages(),
            std::vector<std::string>{"Некоторые объекты сцены не попадали в новые границы.\n\r Границы "
                                     "были расширены с учётом этих объектов."});
  EXPECT_LE(f.world->BoundBox[0].x, 10);
  EXPECT_GE(f.world->BoundBox[1].x, 70);
}

TEST(MainCommandsGeometry, TheStepButtonsKeepABadStep) {
  // What is typed, the step that should result and the message. An empty optional is a cancelled
  // input, which differs from an empty text; the message "?" asks for some message without fixing
  // its words.
  struct Case {
    std::optional<std::string> typed;
    double step;
    std::string message;
  };
  const Case cases[] = {
      {"0.5", 0.5, ""},
      {"2", 2, ""},
      {std::nullopt, 0.1, ""},
      {"", 0.1, kNotARealNumber},
      {"abc", 0.1, "?"},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    // The step to fall back on. The cancelled, empty and non-numeric inputs all have to leave it
    // at 0.1.
    f.host.steps.MainDeltaShift = 0.1;
    f.person->QueueInput(c.typed);
    f.Run("MainDeltaShiftBtn");
    EXPECT_DOUBLE_EQ(f.host.steps.MainDeltaShift, c.step);
    if (c.message.empty()) {
      EXPECT_TRUE(f.Messages().empty());
    } else {
      ASSERT_EQ(f.Messages().size(), 1u);
      if (c.message != "?") EXPECT_EQ(f.Messages()[0], c.message);
    }
    // The buttons are redrawn only when a step was accepted. Typing 2 gives one redraw, while
    // "abc" keeps 0.1 and gives none.
    EXPECT_EQ(f.host.stepsShown, c.typed && c.step != 0.1 ? 1 : 0);
  }
  CommandFixture g;
  g.person->QueueInput("15");
  g.Run("MainAngleShiftBtn");
  EXPECT_DOUBLE_EQ(g.host.steps.MainAngleShift, 15);
  // The input prompt is recorded among the shown texts too, so its wording can be checked here.
  EXPECT_EQ(g.person->Shown().at(0).text, "Введите новый угол поворота, °");
}

TEST(MainCommandsGeometry, TheReliefRepairsTellWhatTheyDid) {
  CommandFixture f;
  f.person->QueueInput("0.1");
  f.Run("SimplifyVerts");
  ASSERT_FALSE(f.Messages().empty());
  // A search that may match only at position 0 is a prefix test; the number of removed vertices
  // that follows is left open.
  EXPECT_EQ(f.Messages()[0].rfind("Удалено вершин:", 0), 0u) << f.Messages()[0];

  CommandFixture g;
  g.Run("ToolButton70");  // the merging of coinciding relief vertices
  EXPECT_EQ(g.Messages(), (std::vector<std::string>{"duplet verts: 0", "deleted"}));
}

TEST(MainCommandsGeometry, UndoOfTheReliefWhateverIsSelected) {
  CommandFixture f;
  f.Run("UndoBodyAddPolygon");
  // Nothing has been stored yet, so the command only tells the person so and the world stays
  // saved.
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kNothingToUndo});
  EXPECT_TRUE(f.world->Saved);
  TBody* building = f.AddBuilding("Дом", 30);
  f.world->Relief->SaveLastBodyGeometry();
  // Taken after the geometry is stored and before the simplification, so it is the number of faces
  // the undo has to bring back.
  const std::size_t faces = f.world->Relief->Faces.size();
  f.world->Relief->SimplifyVerts(100);
  f.Select(building);
  // Adding the building may have marked the world as changed. Resetting the flag here makes the
  // check below speak about the undo alone.
  f.world->Saved = true;
  f.Run("UndoBodyAddPolygon");
  EXPECT_EQ(f.world->Relief->Faces.size(), faces);
  EXPECT_FALSE(f.world->Saved);
  EXPECT_EQ(f.guide.reAdds, 1);
}

// With the project's setting off, the command ends before it shows anything or takes a single step
// of progress, although there is a building to check.
TEST(MainCommandsGeometry, TopologyOnlyWhenTheProjectAsksForIt) {
  CommandFixture f;
  f.world->Params.CheckTopology = false;
  f.AddBuilding("Дом", 30);
  f.Run("CheckTopology");
  EXPECT_TRUE(f.person->Shown().empty());
  EXPECT_TRUE(f.person->ScriptedProgressRun().Steps() == 0);
}

// A room is selected instead of a wall, so no grid is made, but the view still gets its one
// refresh.
TEST(MainCommandsGeometry, TheWindowGridNeedsAWallAndTheSceneIsRefreshedAnyway) {
  CommandFixture f;
  TRoom room(nullptr);
  f.world->LastSelected = &room;
  f.Run("SetMicrofsGrid");
  EXPECT_EQ(f.world->MicrofsGrid, nullptr);
  EXPECT_EQ(f.view.refreshes, 1);
  // The room is a local object declared after the fixture and therefore destroyed before it.
  // Clearing the pointer keeps the world from holding an address that is no longer valid.
  f.world->LastSelected = nullptr;
}

// After No the relief is the same object, the world is still saved and nothing was rebuilt. The
// same fixture then answers Yes, so the changes that follow belong to the second run.
TEST(MainCommandsGeometry, TheDefaultReliefOnlyOnYes) {
  CommandFixture f;
  TBody* relief = f.world->Relief;
  f.person->QueueAnswer(Answer::No);
  f.Run("DoSimpleRelief");
  EXPECT_EQ(f.world->Relief, relief);
  EXPECT_TRUE(f.world->Saved);
  EXPECT_EQ(f.view.rebuilds, 0);
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DoSimpleRelief");
  EXPECT_FALSE(f.world->Saved);
  EXPECT_GT(f.view.rebuilds, 0);
}

TEST(MainCommandsGeometry, UnlinkingABodyFromAPropertySheetRefillsTheSheet) {
  CommandFixture f;
  TBody* building = f.AddBuilding("Дом", 30);
  f.world->LastSelected = building;
  int refills = 0;
  // The sender carries a callback from the sheet that issued the command. The second run has no
  // sender, so the counter stays at 1.
  f.Run("UnLinkObjects", TCommandSender{[&refills] { ++refills; }});
  EXPECT_EQ(refills, 1);
  f.Run("UnLinkObjects");
  EXPECT_EQ(refills, 1);
}

// A selected building does not start the mode through LinkSoundObj, but it does through
// LinkObjects, which sets both cursors as well.
TEST(MainCommandsGeometry, LinkingIsAModeOfASceneForBodiesSourcesAndPoints) {
  CommandFixture f;
  TBody* building = f.AddBuilding("Дом", 30);
  f.world->LastSelected = building;
  f.Run("LinkSoundObj");
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);
  f.Run("LinkObjects");
  EXPECT_EQ(f.view.ActiveOperation, W::wLink);
  EXPECT_EQ(f.view.viewCursor, C::crCross);
  EXPECT_EQ(f.view.viewerCursor, C::crCross);
}

// ---- Calculation ----

TEST(MainCommandsCalc, TheSelectedFieldIsRecalculatedByItsKind) {
  CommandFixture f;
  auto& fields = f.world->DeloneList;
  fields.push_back(std::make_unique<TDelone>());
  TDelone* field = fields.back().get();
  f.world->ActiveDelone = field;
  field->DataFieldType = 7;
  f.Run("RecalcActiveDelone");
  EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
  EXPECT_EQ(f.guide.fills, 1);
  // Without an active field the command is still accepted but does nothing, so the fill count
  // stays at 1.
  f.world->ActiveDelone = nullptr;
  EXPECT_TRUE(f.Run("RecalcActiveDelone"));
  EXPECT_EQ(f.guide.fills, 1);
}

// The command, not the calculation, offers to save the noise field it recalculated to its file,
// and only after a run that finished.
TEST(MainCommandsCalc, ARecalculatedNoiseFieldIsOfferedForSavingWhenItsRunFinished) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a failing run" : "a finished run");
    CommandFixture f;
    auto recording = std::make_unique<platform::RecordingMainWindow>();
    // The reference is taken before the pointer is moved away. The object itself stays where it
    // is, so the reference remains good as long as the services below hold it.
    const platform::RecordingMainWindow& main = *recording;
    const platform::ScopedMainWindowServices services(std::move(recording));
    auto made = fieldtest::FlatField(0, 0, 30, 30, 1.5, 10);
    TDelone* field = made.get();
    // Every node calculated already: the run starts again without the question to resume.
    for (TNode* node : field->NodesList) node->Calculated = true;
    f.world->DeloneList.push_back(std::move(made));
    f.world->ActiveDelone = field;
    // A storey under the field, whose room search for the nodes fails in the failing run.
    TBody* house =
        f.world->AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10)), false);
    worldtest::AddStorey(*house, 0, 0, 20, 20, 0, 3);
    // Armed only in the failing run and released straight after the command, so neither the
    // building of the scene nor the later checks run with the failure switched on.
    std::optional<platform::TArmedFailurePoint> roomSearchFails;
    if (fails) roomSearchFails.emplace(platform::TFailurePoint::PointInRoom);
    // Queued in both runs. In the failing one nobody asks, so it simply stays unused.
    f.person->QueueAnswer(Answer::Yes);
    ASSERT_TRUE(f.Run("RecalcActiveDelone"));
    roomSearchFails.reset();
    std::vector<std::string> questions;
    for (const auto& shown : f.person->Shown())
      if (shown.kind == platform::ShownText::Kind::Question) questions.push_back(shown.text);
    if (fails) {
      EXPECT_TRUE(questions.empty());
      EXPECT_TRUE(main.FieldSavings().empty());
      EXPECT_EQ(f.Messages(), std::vector<std::string>{"Ошибка во время выполнения расчёта! Операция отменена."});
    } else {
      EXPECT_EQ(questions, std::vector<std::string>{"Сохранить расчёт в файл?"});
      ASSERT_EQ(main.FieldSavings().size(), 1U);
      // The field is handed over as a repeated saving, and it is the very field that was
      // recalculated.
      EXPECT_EQ(main.FieldSavings()[0].kind, platform::TFieldSaving::Kind::Resave);
      EXPECT_EQ(main.FieldSavings()[0].field, field);
    }
  }
}

TEST(MainCommandsCalc, AirDispersionAndEmiFieldsAreRecalculatedByTheirOwnRuns) {
  struct Case {
    // The field's data kind: 1 leads to the air dispersion run, 2 to the EMI run. The series names
    // then tell which of the two filled the nodes.
    int kind;
    std::vector<std::string> series;
  };
  const Case cases[] = {{1, {"Диоксид серы"}}, {2, {"ППЭ, мкВт/см2", "Е, Вт/м"}}};
  for (const Case& c : cases) {
    CommandFixture f;
    TONDManager& air = *f.world->ONDManager;
    // Both a stack and an antenna are placed in each case, so the choice of the run can come only
    // from the field's kind.
    TPointONDSource* stack = air.AddSource(std::make_unique<TPointONDSource>());
    stack->Position = {20, 20, 0};
    stack->AddIngredient()->Props = air.IngredientDefs[0];
    auto antenna = std::make_unique<TPointAntenna>(TXYZ{20, 20, 1.5});
    antenna->EMPower = 20;
    antenna->AntDiagram.isEmpty = false;
    f.world->EMIManager->AddSource(std::move(antenna));
    auto made = fieldtest::FlatField(0, 0, 30, 30, 1.5, 10);
    TDelone* field = made.get();
    field->DataFieldType = c.kind;
    f.world->DeloneList.push_back(std::move(made));
    f.world->ActiveDelone = field;
    f.person->QueueAnswer(Answer::No);  // no node is calculated: start afresh
    f.person->QueueAnswer(Answer::No);  // no saving to a file
    ASSERT_TRUE(f.Run("RecalcActiveDelone"));
    const std::vector<platform::ShownText> shown = f.person->Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "Сохранить расчёт в файл?") << "the command offers the finished run for saving";
    // Both queued answers have been used, so the question about resuming and the one about saving
    // were each asked.
    EXPECT_EQ(f.person->PendingAnswers(), 0);
    EXPECT_EQ(field->ValuesNames, c.series) << c.kind;
    ASSERT_GT(field->NodesList.Count(), 0);
    for (const TNode* node : field->NodesList) EXPECT_TRUE(node->Calculated) << c.kind;
    // After the run neither manager holds a calculation point, so nothing from the field's nodes
    // is left among the world's own points.
    EXPECT_EQ(air.CalcPointsCount(), 0);
    EXPECT_EQ(f.world->EMIManager->CalcPointsCount(), 0);
    EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
  }
}

// ---- Air dispersion and EMI ----

TEST(MainCommandsFactors, APatternFileGoesIntoTheSelectedAntennaOnly) {
  testsupport::TempDir dir;
  // Writes a pattern with 360 horizontal lines and, if asked, 360 vertical ones. Leaving out the
  // second block gives a file that has a valid beginning but must be refused.
  const auto write = [&](const std::string& name, bool vertical) {
    std::string text = "NAME  Panel 900\r\nGAIN 17 dBi\r\nFREQUENCY 900 MHz\r\nHORIZONTAL 360\r\n";
    for (int i = 0; i < 360; ++i) text += std::to_string(i) + " " + std::to_string(i * 0.1) + "\r\n";
    if (vertical) {
      text += "VERTICAL 360\r\n";
      for (int i = 0; i < 360; ++i) text += std::to_string(i) + " 1\r\n";
    }
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is used. Binary mode keeps the line ends exactly as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  };
  const std::string good = write("good.msi", true);
  const std::string bad = write("bad.msi", false);
  enum class Selected { Antenna, Source };
  struct Case {
    Selected selected;
    std::optional<std::string> file;
    double gain;
    bool saved;
    bool told;
  };
  // The antenna starts with a gain of 3. Only the complete file on a selected antenna brings it to
  // the file's 17 and marks the world as changed; the other rows keep 3 and the saved state.
  const Case cases[] = {
      {Selected::Antenna, good, 17, false, false},
      {Selected::Antenna, bad, 3, true, true},
      {Selected::Antenna, std::nullopt, 3, true, false},
      {Selected::Source, good, 3, true, false},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    TPointAntenna* antenna = f.world->EMIManager->AddSource(std::make_unique<TPointAntenna>(TXYZ{5, 5, 10}));
    antenna->SetGainDB(3);
    if (c.selected == Selected::Antenna) {
      f.world->LastSelected = antenna;
    } else {
      f.world->LastSelected = f.AddBuilding("Дом", 30);
    }
    // Adding the antenna or the building may have cleared the flag, so it is set right before the
    // command.
    f.world->Saved = true;
    f.person->QueueFileName(c.file);
    ASSERT_TRUE(f.Run("AntennaFileOpen"));
    const std::string which = c.file.value_or("cancelled");
    EXPECT_DOUBLE_EQ(antenna->GainDB(), c.gain) << which;
    EXPECT_EQ(f.world->Saved, c.saved) << which;
    ASSERT_EQ(f.Messages().size(), c.told ? 1u : 0u) << which;
    if (c.told) {
      EXPECT_EQ(f.Messages()[0].rfind("Не удалось загрузить диаграмму направленности из файла " + bad, 0), 0u);
      // The message also names the section the file lacks, not just the path.
      EXPECT_NE(f.Messages()[0].find("VERTICAL 360"), std::string::npos) << f.Messages()[0];
      EXPECT_TRUE(antenna->AntDiagram.isEmpty) << "a refused file leaves the pattern as it was";
    }
  }
}

TEST(MainCommandsCalc, TheDaylightOfTheSelectedRoomWithTheReportQuestion) {
  CommandFixture f;
  TBody* body = bodytest::AddBuilding(*f.world, 0, 0, 20, 10, 0, 12);
  f.world->ArrangeBodyBounds(body, true);
  TFloor* floor = interiortest::AddPlainFloor(*body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*floor, interiortest::Rect(0.5, 0.5, 6, 9.5), "Комната");
  TGap* window = room->RoomWalls.front()->MakeGap(1.5, 1.5, 1.7, 0.9);
  window->Props.BlockSize = 0.15;
  window->Props.QuartaWidth = 0.05;
  // Another selection: nothing.
  f.world->LastSelected = body;
  EXPECT_TRUE(f.Run("GetRoomRays"));
  EXPECT_TRUE(f.person->Shown().empty());
  EXPECT_TRUE(HorizCuts(*room).empty());

  f.world->LastSelected = room;
  f.person->QueueAnswer(Answer::No);
  EXPECT_TRUE(f.Run("GetRoomRays"));
  // The calculated cut stays with the room although the report was declined, so the answer
  // concerns only where the results are sent.
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  EXPECT_GT(room->GlobalKEO, 0);
  ASSERT_FALSE(f.person->Shown().empty());
  EXPECT_EQ(f.person->Shown().back().text, "Направить результаты в отчёт?");
}

TEST(MainCommandsCalc, TheGridOfAnotherWallIsKept) {
  CommandFixture f;
  // The grid is set up directly and does not belong to the selected relief. The command has to
  // leave it for its own wall, without any message.
  f.world->MicrofsGrid = std::make_unique<TMicrofsGrid>(TXYZ{0, 0, 0}, TXYZ{10, 0, 0}, TXYZ{0, 0, 10},
                                                        f.world.get());
  f.Select(f.world->Relief);
  f.Run("CreateMicrofsFromGrid");
  EXPECT_NE(f.world->MicrofsGrid, nullptr);
  EXPECT_TRUE(f.person->Shown().empty());
}

TEST(MainCommandsCalc, PointsFromTheGridOfTheSelectedWallAndTheGridIsUsedOnce) {
  // One storey and two give different structures: a plain group of points or a group with a
  // subgroup for each floor. The checks below cover both.
  for (int floors : {1, 2}) {
    CommandFixture f;
    TBody* body = bodytest::AddBuilding(*f.world, 0, 0, 20, 10, 0, 15);
    body->Name = "Дом";
    f.world->LastSelected = body->Walls.at(1).get();
    f.Run("SetMicrofsGrid");
    ASSERT_NE(f.world->MicrofsGrid, nullptr);
    EXPECT_EQ(f.view.refreshes, 1);
    f.world->MicrofsGrid->SetFloorHeight(3);
    f.world->MicrofsGrid->SetFloorCount(floors);
    const std::size_t groups = f.world->SoundCommander->MicrofGroups.size();
    f.Run("CreateMicrofsFromGrid");
    // Creating the points uses up the grid, so running the command again would need a new one.
    EXPECT_EQ(f.world->MicrofsGrid, nullptr);
    EXPECT_GT(f.world->SoundCommander->MicrofGroups.size(), groups);
    ASSERT_EQ(f.Messages().size(), 1u) << floors;
    EXPECT_EQ(f.Messages()[0].rfind("Была создана группа расчётных точек \"", 0), 0u) << f.Messages()[0];
    // Compares two truth values: the words about subgroups must appear for two floors and must be
    // absent for one.
    EXPECT_EQ(f.Messages()[0].find(" с подгруппами для каждого этажа") != std::string::npos, floors >= 2);
    EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
    // The first point's dialog opens after the message.
    const TMicrofsGroup* made = nullptr;
    for (const TMicrofsGroup* group : f.world->SoundCommander->MicrofGroups)
      if (f.Messages()[0].find("\"" + group->GroupName + "\"") != std::string::npos) made = group;
    ASSERT_NE(made, nullptr);
    // The group's first point, or the first point of its first floor's subgroup.
    ASSERT_FALSE(made->Items.empty() && made->ChildGroups.empty());
    // With points directly in the group the first of them is taken, otherwise the first point of
    // the first subgroup.
    TWorldBasis* first = !made->Items.empty() ? made->Items.front() : made->ChildGroups.front()->Items.front();
    auto* point = dynamic_cast<TMicrofObj*>(first);
    ASSERT_NE(point, nullptr);
    auto* dialog = dynamic_cast<TMicrofObjPropsForm*>(point->VisualEditor);
    ASSERT_NE(dialog, nullptr) << "the first point's dialog";
    EXPECT_TRUE(dialog->isVisible());
    int open = 0;
    // Counts the points that have an editor attached, to show that the others did not get a dialog
    // as well.
    for (const auto& mic : f.world->SoundCommander->Microfs) open += mic->VisualEditor != nullptr ? 1 : 0;
    EXPECT_EQ(open, 1) << "that point's only";
  }
}

TEST(MainCommandsCalc, TheGridMessageNamesTheFloorsOnlyForSeveral) {
  // For one floor the whole text is fixed. For two, it is enough that the extra words stand
  // between the quoted name and the line break.
  EXPECT_EQ(GridPointsMessage("Фасад 1", 1),
            "Была создана группа расчётных точек \"Фасад 1\"\n\rСейчас будет открыто окно свойств первой расчётной "
            "точки из этой группы.\n\rНастройте её свойства, а затем на вкладке \"Копирование\" примените эти "
            "свойства ко всем РТ группы");
  EXPECT_NE(GridPointsMessage("Фасад 1", 2).find("\"Фасад 1\" с подгруппами для каждого этажа\n\r"),
            std::string::npos);
}

// With no building there is nothing to make sources from, so their number stays the same, yet the
// tree is refreshed and the view repainted.
TEST(MainCommandsCalc, CompositeSourcesOfAWorldWithoutBuildingsOnlyRefresh) {
  CommandFixture f;
  const std::size_t sounds = f.world->SoundCommander->Sounds.size();
  f.Run("MakeGapComplexSounds");
  EXPECT_EQ(f.world->SoundCommander->Sounds.size(), sounds);
  EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
  EXPECT_GT(f.view.repaints, 0);
}

// No leaves the groups alone and passes nothing to the host. Yes on the same fixture adds groups
// under the root and asks for one refresh of the tree.
TEST(MainCommandsCalc, SourceGroupsByKindOnlyAfterYes) {
  CommandFixture f;
  TSoundsGroup* root = f.world->SoundCommander->RootSoundsGroup();
  const std::size_t groups = root->ChildGroups.size();
  f.person->QueueAnswer(Answer::No);
  f.Run("MakeComplexSoundsGroups");
  EXPECT_EQ(root->ChildGroups.size(), groups);
  EXPECT_TRUE(f.host.executed.empty());
  f.person->QueueAnswer(Answer::Yes);
  f.Run("MakeComplexSoundsGroups");
  EXPECT_GT(root->ChildGroups.size(), groups);
  EXPECT_EQ(f.host.executed, std::vector<std::string>{"RefreshGuide"});
}

// ---- Views ----

TEST(MainCommandsViews, FurtherScenesAndTheBalloon) {
  CommandFixture f;
  f.Run("NewMirrorAction");
  TBody* building = f.AddBuilding("Дом", 30);
  // With nothing selected OpenBodyScene opens no scene. The two entries below therefore come from
  // NewMirrorAction, which has no body, and from the run with the building selected.
  f.world->LastSelected = nullptr;
  f.Run("OpenBodyScene");
  f.world->LastSelected = building;
  f.Run("OpenBodyScene");
  ASSERT_EQ(f.host.openedScenes.size(), 2u);
  EXPECT_EQ(f.host.openedScenes[0].second, nullptr);
  EXPECT_EQ(f.host.openedScenes[1].second, building);
  // The list of scenes to choose from is refilled once for each scene opened.
  EXPECT_EQ(f.host.chooserFills, 2);
  f.commands.ShowBalloon(10, 20, "Текст", "Заголовок");
  ASSERT_EQ(f.host.balloons.size(), 1u);
  EXPECT_EQ(f.host.balloons[0].title, "Заголовок");
  EXPECT_EQ(f.host.balloons[0].text, "Текст");
  f.Run("Action2");
  EXPECT_TRUE(f.person->Shown().empty());
}

// On a scene the body is redrawn and the tree refilled. On the floor plan editor a body is
// selected as well, so the missing redraw is due to the kind of view.
TEST(MainCommandsViews, ABodyIsRedrawnOnlyInAScene) {
  CommandFixture f;
  TBody* building = f.AddBuilding("Дом", 30);
  f.world->LastSelectedBody = building;
  f.Run("RefreshBody");
  EXPECT_EQ(f.view.redrawnBody, building);
  EXPECT_EQ(f.guide.fills, 1);
  CommandFixture editor(TMirrorKind::FloorPlanEditor);
  editor.world->LastSelectedBody = editor.world->Relief;
  editor.Run("RefreshBody");
  EXPECT_EQ(editor.view.redrawnBody, nullptr);
}

TEST(MainCommandsDelete, RastersAndGridsAreAskedForAndGoThroughTheWorld) {
  CommandFixture f;
  // The first grid counts as the main one. It is created if the world has none, so that the grid
  // added next is certain to be an extra one that may be deleted.
  TCoordNet* main = f.world->Nets.empty() ? f.world->AddCoordNet(MakeXYZ(0, 0, 0), 0) : f.world->Nets.front().get();
  TCoordNet* grid = f.world->AddCoordNet(MakeXYZ(0, 0, 0), 0);
  f.world->Textures.push_back(std::make_unique<TGLSRaster>("plan.jpg", f.world.get()));
  TGLSRaster* raster = f.world->Textures.back().get();
  f.world->BigTextures.push_back(std::make_unique<TTexture>("map.bmp", f.world.get()));
  TTexture* texture = f.world->BigTextures.back().get();

  f.Select(raster);
  f.person->QueueAnswer(Answer::No);
  f.Run("DeleteSelected");
  // The latest shown text is examined because the list keeps growing through the whole test.
  EXPECT_EQ(f.person->Shown().back().text, "Вы действительно хотите удалить растр: \n\rplan.jpg?");
  EXPECT_EQ(f.world->Textures.size(), 1u);
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  EXPECT_TRUE(f.world->Textures.empty());

  f.Select(texture);
  f.person->QueueAnswer(Answer::Yes);
  const int rebuilds = f.view.rebuilds;
  f.Run("DeleteSelected");
  EXPECT_EQ(f.person->Shown().back().text, "Вы действительно хотите удалить растр: \n\rmap.bmp?");
  EXPECT_TRUE(f.world->BigTextures.empty());
  EXPECT_TRUE(f.world->Selection.empty()) << "the underlay left the selection";
  EXPECT_GT(f.view.rebuilds, rebuilds);

  f.Select(grid);
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  EXPECT_EQ(f.person->Shown().back().text, "Вы действительно хотите удалить выделенную сетку?");
  // Searches by address alone; the grid is not read through the pointer, which may no longer be
  // valid after the deletion.
  EXPECT_EQ(std::find_if(f.world->Nets.begin(), f.world->Nets.end(), [grid](const auto& n) { return n.get() == grid; }),
            f.world->Nets.end());
  f.Select(main);
  // Even with a Yes waiting the main grid stays, and the person is pointed to its visibility
  // instead.
  f.person->QueueAnswer(Answer::Yes);
  f.Run("DeleteSelected");
  EXPECT_EQ(f.Messages().back(), "Нельзя удалить основную сетку! Можно выключить её видимость.");
  EXPECT_EQ(f.world->Nets.front().get(), main);
  // Each of the five runs refilled the tree: the declined raster, the deleted raster, the
  // underlay, the extra grid and the refused main grid.
  EXPECT_EQ(f.guide.fills, 5);
}

TEST(MainCommandsRasters, ALargeUnderlayJoinsTheWorldAndTheScenesShowIt) {
  CommandFixture f;
  f.world->Saved = true;
  // An empty file name is a cancelled dialog: no underlay is added and the world stays saved.
  f.person->QueueFileName(std::nullopt);
  f.Run("AddBigTexture");
  EXPECT_TRUE(f.world->BigTextures.empty());
  EXPECT_TRUE(f.world->Saved);
  f.person->QueueFileName(std::string("/data/plan.jpg"));
  const int refreshes = f.view.refreshes;
  f.Run("AddBigTexture");
  ASSERT_EQ(f.world->BigTextures.size(), 1u);
  EXPECT_EQ(f.world->BigTextures[0]->FileName, "/data/plan.jpg");
  EXPECT_TRUE(f.world->BigTextures[0]->Unplaced()) << "placed at its first drawing";
  // The large underlay goes into BigTextures, which is separate from the list of scene rasters.
  EXPECT_TRUE(f.world->Textures.empty());
  EXPECT_EQ(f.view.refreshes, refreshes + 1);
  EXPECT_FALSE(f.world->Saved);
}

TEST(MainCommandsRasters, ASceneRasterThatCannotBeAddedIsToldWhy) {
  const testsupport::TempDir dir;
  const std::string missing = (dir / "нет.jpg").string();
  const std::string picture = (dir / "plan.png").string();
  // The file really exists, so its case can fail only on the extension, while the missing file has
  // an accepted extension and fails only on being absent.
  std::ofstream(picture, std::ios::binary) << "png";
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {missing, "Файл подложки: \"" + missing + " не найден!"},
      {picture, "Файлы с расширением \"..png\" не поддерживаются!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    CommandFixture f;
    f.world->Saved = true;
    f.person->QueueFileName(c.file);
    f.Run("AddRaterAction");
    EXPECT_EQ(f.Messages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(f.world->Textures.empty());
    // A refused raster leaves the world marked as saved, because nothing was added to it.
    EXPECT_TRUE(f.world->Saved);
  }
}

TEST(MainCommandsRasters, RasterScalingNeedsASelectedRaster) {
  CommandFixture f;
  f.Run("SetRasterScale");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Сперва необходимо выделить растр в инспекторе объектов!"});
  EXPECT_NE(f.view.ActiveOperation, W::wRasterSetCoord);

  f.world->BigTextures.push_back(std::make_unique<TTexture>("map.bmp", f.world.get()));
  f.Select(f.world->BigTextures.back().get());
  // A leftover point that has to be gone when the mode starts, so that the points picked for
  // scaling begin from an empty list.
  f.world->TempPoints.push_back(MakeXYZ(1, 2, 3));
  f.Run("SetRasterScale");
  EXPECT_EQ(f.view.ActiveOperation, W::wRasterSetCoord);
  EXPECT_EQ(f.view.OperationState, TOperationState::osBegin);
  EXPECT_EQ(f.view.viewCursor, C::crCross);
  EXPECT_EQ(f.view.viewerCursor, C::crCross);
  EXPECT_EQ(f.view.camera, 1) << "the orthogonal plan camera";
  EXPECT_TRUE(f.world->TempPoints.empty());
  EXPECT_GT(f.view.focuses, 0);
}

TEST(MainCommandsRasters, TheBodyGeometryWindowNeedsASelectedBody) {
  CommandFixture f;
  // Cleared by hand, so that the fixture's own state cannot supply a body for the first run.
  f.world->LastSelectedBody = nullptr;
  f.Run("OpenBodyGeometry");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{"Не выделен объект!"});
  EXPECT_TRUE(f.host.geometryBodies.empty());
  TBody* building = f.AddBuilding("Дом", 30);
  f.Select(building);
  f.Run("OpenBodyGeometry");
  // The list holds a single entry, which shows that the refused run before it opened no window.
  EXPECT_EQ(f.host.geometryBodies, std::vector<TBody*>{building});
}

}  // namespace
