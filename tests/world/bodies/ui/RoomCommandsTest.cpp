// The rooms' commands as their folder registers them, alone: the room modes by the kind of view,
// the sizes asked for windows and balconies, and a room's piece absorbers.

#include "world/bodies/ui/RoomCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/MainCommandsTestSupport.h"
#include "noise/model/AcousticProps.h"
#include "noise/model/SoundCommander.h"
#include "views/kit/CommandCatalogue.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

using commandtest::CommandFixture;
using platform::Answer;
using W = TWorldOperations;
using C = TViewCursor;

// Filled on the first call and then shared by the tests; being const, it can't carry a change from
// one test to the next.
const TCommandCatalogue& Rooms() {
  static const TCommandCatalogue catalogue = [] {
    TCommandCatalogue filled;
    RegisterRoomCommands(filled);
    return filled;
  }();
  return catalogue;
}

void RunRegistered(CommandFixture& f, const std::string& name) {
  const auto handler = Rooms().Handlers().find(name);
  // Stops before a missing handler is run, but ends this helper alone, not the test that called
  // it.
  ASSERT_NE(handler, Rooms().Handlers().end()) << name;
  handler->second(f.host);
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(RoomCommands, EveryActionOfTheRoomsHasItsHandlerAndNothingRunsWithoutAWorld) {
  // The count has to change with the list of room actions, so a new one can't go in unnoticed.
  ASSERT_EQ(Rooms().Actions().size(), 13u);
  for (const TActionRow& row : Rooms().Actions()) {
    EXPECT_EQ(row.category, "Помещения") << row.name;
    ASSERT_EQ(Rooms().Handlers().count(row.name), 1u) << row.name;
    // A new fixture per action, so that a mode or message left by one handler can't be taken for
    // another's.
    CommandFixture idle;
    idle.host.world = nullptr;
    RunRegistered(idle, row.name);
    EXPECT_EQ(idle.view.ActiveOperation, W::wDefault) << row.name;
    EXPECT_TRUE(idle.person->Shown().empty()) << row.name;
  }
}

TEST(RoomCommands, RoomCuttingAndDoorsByTheKindOfView) {
  struct Case {
    TMirrorKind kind;
    TWorldOperations cut;
    TWorldOperations door;
  };
  const Case cases[] = {{TMirrorKind::FloorPlanEditor, W::wDrawPolyline, W::wDrawLine},
                        {TMirrorKind::SceneWindow, W::wRoomEdit, W::wDefault},
                        {TMirrorKind::Other, W::wDefault, W::wDefault}};
  for (const Case& c : cases) {
    CommandFixture cut(c.kind);
    RunRegistered(cut, "CutRoom");
    EXPECT_EQ(cut.view.ActiveOperation, c.cut);
    // Again a fixture of its own, or the mode set by the room cutting could pass for the door's.
    CommandFixture door(c.kind);
    RunRegistered(door, "AddDoor");
    EXPECT_EQ(door.view.ActiveOperation, c.door);
  }
}

TEST(RoomCommands, TheWindowWidthIsAskedOnASceneAndABadNumberEntersNoMode) {
  struct Case {
    double stored;
    std::optional<std::string> typed;
    double width;
    bool mode;
    bool badNumber;
  };
  // A stored width of zero or less gives way to the offered 2, and that stays even when the answer
  // is refused: -1 with an empty text ends at 2 and enters no mode, while 3 with "abc" keeps its
  // 3.
  const Case cases[] = {
      {0, std::nullopt, 2, true, false},   // the box offers 2; cancelled keeps it and sets the mode
      {0, "1,5", 1.5, true, false},        // the tolerant conversion
      {3, "abc", 3, false, true},          // refused
      {-1, "", 2, false, true},            // an empty text is no number either
      {1.25, std::nullopt, 1.25, true, false},
  };
  for (const Case& c : cases) {
    CommandFixture f;
    f.world->Params.GlobalGapWidth = c.stored;
    f.person->QueueInput(c.typed);
    RunRegistered(f, "AddWindow");
    EXPECT_DOUBLE_EQ(f.world->Params.GlobalGapWidth, c.width) << c.stored;
    EXPECT_EQ(f.view.ActiveOperation == W::wGapEdit, c.mode) << c.stored;
    EXPECT_EQ(Contains(f.Messages(), kBadNumber), c.badNumber) << c.stored;
  }
  // On a floor plan the command sets the line drawing mode instead of the scene's opening mode.
  CommandFixture editor(TMirrorKind::FloorPlanEditor);
  RunRegistered(editor, "AddWindow");
  EXPECT_EQ(editor.view.ActiveOperation, W::wDrawLine);
  EXPECT_EQ(editor.person->PendingInputs(), 0);
}

TEST(RoomCommands, ABalconyNeedsAFloorAndOffersOneMetre) {
  CommandFixture f;
  // No floor is selected yet, so the command shows its message and sets no mode.
  RunRegistered(f, "AddBalcon");
  EXPECT_EQ(f.Messages(), std::vector<std::string>{kSelectFloorFirst});
  EXPECT_EQ(f.view.ActiveOperation, W::wDefault);

  TBody* building = f.AddBuilding("Дом", 30);
  TFloor* floor = building->AddFloor(3, 0, "1-й этаж");
  ASSERT_NE(floor, nullptr);
  f.world->LastSelectedFloor = floor;
  f.world->Params.GlobalBalconDepth = -1;
  // A leftover point, put in to show that starting the mode clears the list.
  f.view.WndTempPoints = {TXYZ{1, 1, 1}};
  // The box is cancelled, so the stored -1 gives way to the offered depth of 1 and the mode still
  // starts.
  f.person->QueueInput(std::nullopt);
  RunRegistered(f, "AddBalcon");
  EXPECT_DOUBLE_EQ(f.world->Params.GlobalBalconDepth, 1);
  EXPECT_EQ(f.view.ActiveOperation, W::wAddBalcon);
  EXPECT_EQ(f.view.HelpInt, -1);
  EXPECT_TRUE(f.view.WndTempPoints.empty());
  EXPECT_EQ(f.view.viewerCursor, C::crDefault);
}

TEST(RoomCommands, AbsorbersAreNumberedWithTheDefaultSource) {
  CommandFixture f;
  RunRegistered(f, "AddAbsorber");  // no room: nothing
  TRoom room(nullptr);
  f.world->LastSelectedRoom = &room;
  for (int i = 0; i < 3; ++i) RunRegistered(f, "AddAbsorber");
  const auto& absorbers = room.SoundProps.Absorbers;
  ASSERT_EQ(absorbers.size(), 3u);
  EXPECT_EQ(absorbers[0].Name, "Поглотитель 1");
  EXPECT_EQ(absorbers[2].Name, "Поглотитель 3");
  EXPECT_EQ(absorbers[2].Count, 1);
  for (double value : absorbers[2].ASurface) EXPECT_EQ(value, 0);
  EXPECT_EQ(absorbers[2].ASurface.size(), 9u);
  // A new absorber refers to the first source of the list, both by pointer and by ID.
  EXPECT_EQ(absorbers[2].Source.SourceObj, f.world->SoundCommander->SourcesList.GetSource(0));
  EXPECT_EQ(absorbers[2].Source.SourceID, 0);
  // One per absorber added; the call without a room caused none.
  EXPECT_EQ(f.guide.reAdds, 3);
  // The room is a local destroyed before the fixture, so the world has to let go of it first.
  f.world->LastSelectedRoom = nullptr;
}

TEST(RoomCommands, DeletingAnAbsorberAsksAndKeepsTheOthersInOrder) {
  CommandFixture f;
  TRoom room(nullptr);
  f.world->LastSelectedRoom = &room;
  for (int i = 0; i < 3; ++i) RunRegistered(f, "AddAbsorber");
  // A row outside the list, or no row acted on: nothing, nothing asked.
  for (int row : {3, -1}) {
    // Row 3 is one past the end, as three absorbers fill rows 0 to 2.
    f.guide.rowTag = row;
    RunRegistered(f, "DeleteAbsorber");
  }
  EXPECT_TRUE(f.person->Shown().empty());
  EXPECT_EQ(room.SoundProps.Absorbers.size(), 3u);
  // Row 1 is the second absorber. No keeps all three; Yes removes it, and the others keep their
  // names instead of being numbered anew.
  f.guide.rowTag = 1;
  f.person->QueueAnswer(Answer::No);
  RunRegistered(f, "DeleteAbsorber");
  EXPECT_EQ(room.SoundProps.Absorbers.size(), 3u);
  f.person->QueueAnswer(Answer::Yes);
  RunRegistered(f, "DeleteAbsorber");
  ASSERT_EQ(room.SoundProps.Absorbers.size(), 2u);
  EXPECT_EQ(room.SoundProps.Absorbers[0].Name, "Поглотитель 1");
  EXPECT_EQ(room.SoundProps.Absorbers[1].Name, "Поглотитель 3");
  // The delete asked for by position, as the sheet's delete icon does.
  f.person->QueueAnswer(Answer::Yes);
  // Takes the row as an argument: rowTag is still 1, yet the absorber at 0 goes and number 3 is
  // left.
  DeleteAbsorberAt(*f.world, 0);
  ASSERT_EQ(room.SoundProps.Absorbers.size(), 1u);
  EXPECT_EQ(room.SoundProps.Absorbers[0].Name, "Поглотитель 3");
  f.world->LastSelectedRoom = nullptr;
}

TEST(RoomCommands, TheOppositeOpeningNeedsAnOpening) {
  CommandFixture f;
  // The selected object is the relief, which is no opening, so the command passes nothing on to
  // the host.
  f.Select(f.world->Relief);
  RunRegistered(f, "AddOppositeGap");
  EXPECT_TRUE(f.host.executed.empty());
}

}  // namespace
