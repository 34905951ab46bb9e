// Rooms, openings and balconies edited by mouse in the plan view of a real scene window: presses,
// moves and releases on its viewer widget (the point under each pixel put in by the test), the
// questions answered by the scripted person, and the window and balcony dialogs run modally and
// answered with keys and a click on their OK button.
#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "views/scene/AddBalconDlg.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneEditTestSupport.h"
#include "views/scene/WindowDlg.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using Op = TWorldOperations;
using St = TOperationState;
using interiortest::Rect;

class SceneEditRoomsTest : public scenetest::SceneEditTest {
 protected:
  // A building of 20 x 10 m and 12 m with two storeys of 3 m (base 0.2 m); the first room of each
  // lies inside the 0.5 m facade walls, 0.5 .. 19.5 x 0.5 .. 9.5.
  void Building() {
    body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 12);
    body->Name = "Дом";
    world.ArrangeBodyBounds(body, true);
    first = body->AddFloor(3, 0.2, "1-й этаж");
    second = body->AddFloor(3, 0.2, "2-й этаж");
    ASSERT_NE(second, nullptr);
    OpenPlan(first);
  }
  // A storey of its own rooms over the same building, made by hand.
  TFloor* PlainStorey() {
    body = bodytest::AddBuilding(world, 0, 0, 20, 10, 0, 12);
    world.ArrangeBodyBounds(body, true);
    return interiortest::AddPlainFloor(*body, Rect(0, 0, 20, 10), 0, 3);
  }
  void OpenPlan(TFloor* storey) {
    Open();
    form->is2D = true;
    world.LastSelectedBody = body;
    world.LastSelectedFloor = storey;
  }
  void Hover(const TXYZ& p) { Move(At(p)); }
  // The cursor comes to the point, then the person clicks there.
  void HoverAndClick(const TXYZ& p, Qt::MouseButton b = Qt::LeftButton) {
    const QPoint pixel = At(p);
    Move(pixel);
    Click(pixel, b);
  }
  // One overlay frame, as the viewer draws it after a move (the window preview sets CanPaste).
  void Frame() {
    TRecordingScenePainter painter;
    const TSceneProjection projection(*form->Tree.GLCamera1, 800, 600);
    TSceneRenderContext rci{painter, projection};
    form->DDrawTempPoints(rci);
  }
  // The next modal dialog of its kind is answered as a person does: `fill` types into it, then
  // OK (or Cancel) is clicked.
  template <class Dialog>
  void WhenShown(std::function<void(Dialog&)> fill, bool ok = true) {
    QTimer::singleShot(0, [this, fill, ok] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog shown";
        return;
      }
      ++dialogsAnswered;
      fill(*dialog);
      auto* buttons = dialog->template findChild<QDialogButtonBox*>();
      QTest::mouseClick(buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
  }
  static void Retype(QLineEdit* edit, const char* text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  TBody* Named(const std::string& name) {
    for (const auto& b : world.WBodyes)
      if (b->Name == name) return b.get();
    return nullptr;
  }
  std::vector<std::string> Asked() const {
    std::vector<std::string> texts;
    for (const auto& shown : person->Shown()) texts.push_back(shown.text);
    return texts;
  }

  TBody* body = nullptr;
  TFloor* first = nullptr;
  TFloor* second = nullptr;
  int dialogsAnswered = 0;
};

TEST_F(SceneEditRoomsTest, ACutStartsOnTheNearestWallEndsOnTheWallMetOutsideAndNeedsYes) {
  Building();
  Tool(Op::wRoomEdit);
  ASSERT_EQ(first->Rooms.size(), 1u);
  for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
    HoverAndClick(MakeXYZ(10, 2, 0));
    ASSERT_EQ(world.LastSelectedRoom, first->Rooms[0].get());
    ASSERT_EQ(form->WndTempPoints.size(), 1u);
    EXPECT_TRUE(scenetest::Near(form->WndTempPoints[0], MakeXYZ(10, 0.5, 0)));
    EXPECT_EQ(form->OperationState, St::osInProcess);
    person->QueueAnswer(answer);
    HoverAndClick(MakeXYZ(10, 12, 0));
    EXPECT_EQ(Asked().back(), "Применить изменения?");
    EXPECT_EQ(form->OperationState, St::osBegin);
    EXPECT_TRUE(form->WndTempPoints.empty());
  }
  // Two rooms, one on either side of x = 10, parted by a new wall of 0.2 m.
  ASSERT_EQ(first->Rooms.size(), 2u);
  EXPECT_NEAR(first->Rooms[0]->RoomSurface + first->Rooms[1]->RoomSurface, 19 * 9 - 0.2 * 9, 1e-6);
  EXPECT_LT(std::min(first->Rooms[0]->Centroid.x, first->Rooms[1]->Centroid.x), 10);
  EXPECT_GT(std::max(first->Rooms[0]->Centroid.x, first->Rooms[1]->Centroid.x), 10);
  EXPECT_FALSE(world.Saved);
}

TEST_F(SceneEditRoomsTest, ACutSegmentThatLeavesTheRoomAndComesBackIsRefused) {
  // An L-shaped room: the corner x > 5, y > 5 is not in it.
  TFloor* storey = PlainStorey();
  interiortest::AddRoom(*storey, {MakeXYZ(1, 1, 0), MakeXYZ(9, 1, 0), MakeXYZ(9, 5, 0), MakeXYZ(5, 5, 0),
                                  MakeXYZ(5, 9, 0), MakeXYZ(1, 9, 0), MakeXYZ(1, 1, 0)},
                        "Г");
  OpenPlan(storey);
  Tool(Op::wRoomEdit);
  HoverAndClick(MakeXYZ(8.5, 2, 0));
  ASSERT_EQ(form->WndTempPoints.size(), 1u);
  EXPECT_TRUE(scenetest::Near(form->WndTempPoints[0], MakeXYZ(9, 2, 0)));
  HoverAndClick(MakeXYZ(8, 4, 0));
  ASSERT_EQ(form->WndTempPoints.size(), 2u);
  // From (8, 4) to (4, 8) the cut would cross the missing corner.
  HoverAndClick(MakeXYZ(4, 8, 0));
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  // A click in the missing corner ends the cut on the wall met first, y = 5.
  person->QueueAnswer(platform::Answer::No);
  HoverAndClick(MakeXYZ(8, 7, 0));
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), "Применить изменения?");
  EXPECT_EQ(storey->Rooms.size(), 1u);
}

TEST_F(SceneEditRoomsTest, ANewRoomClosedByCrossingItsFirstSideDropsThatPointAndAsks) {
  Building();
  Tool(Op::wAddRoom);
  for (const TXYZ& p : {MakeXYZ(2, 2, 0), MakeXYZ(6, 2, 0), MakeXYZ(6, 6, 0), MakeXYZ(2, 6, 0)}) HoverAndClick(p);
  ASSERT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  // A click whose side crosses a later side is refused.
  HoverAndClick(MakeXYZ(8, 4, 0));
  EXPECT_EQ(form->WndTempPoints.size(), 4u);
  EXPECT_TRUE(person->Shown().empty());
  // (2, 6) to (4, 1) crosses the first side: the point goes, the outline ends, the question comes.
  person->QueueAnswer(platform::Answer::Yes);
  HoverAndClick(MakeXYZ(4, 1, 0));
  ASSERT_FALSE(Asked().empty());
  EXPECT_EQ(Asked().back(), "Создать помещение?");
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_TRUE(form->WndTempPoints.empty());
  ASSERT_EQ(first->Rooms.size(), 2u);
  EXPECT_NEAR(first->Rooms.back()->RoomSurface, 16, 1e-6);
}

TEST_F(SceneEditRoomsTest, TwoClicksOnOneRoomJoinNothingAndAClickOnItsNeighbourJoinsThem) {
  TFloor* storey = PlainStorey();
  interiortest::AddRoom(*storey, Rect(1, 1, 5, 5), "left");
  interiortest::AddRoom(*storey, Rect(5, 1, 9, 5), "right");
  OpenPlan(storey);
  Tool(Op::wRoomSplit);
  world.Saved = true;
  HoverAndClick(MakeXYZ(3, 3, 0));
  EXPECT_EQ(form->OperationState, St::osInProcess);
  HoverAndClick(MakeXYZ(2, 2, 0));
  EXPECT_EQ(storey->Rooms.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  EXPECT_TRUE(world.Saved);
  HoverAndClick(MakeXYZ(7, 3, 0));
  ASSERT_EQ(storey->Rooms.size(), 1u);
  EXPECT_NEAR(storey->Rooms[0]->RoomSurface, 32, 1e-6);
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_FALSE(world.Saved);
}

TEST_F(SceneEditRoomsTest, RoomsWithoutACommonWallAreNotJoinedAndThePersonIsToldWhy) {
  TFloor* storey = PlainStorey();
  interiortest::AddRoom(*storey, Rect(1, 1, 4, 5), "left");
  interiortest::AddRoom(*storey, Rect(6, 1, 9, 5), "apart");
  OpenPlan(storey);
  Tool(Op::wRoomSplit);
  world.Saved = true;
  HoverAndClick(MakeXYZ(2, 3, 0));
  HoverAndClick(MakeXYZ(7, 3, 0));
  EXPECT_EQ(person->Messages(),
            std::vector<std::string>{"Помещения не имеют общих стен!\n\rОперация отменена!"});
  EXPECT_EQ(storey->Rooms.size(), 2u);
  EXPECT_TRUE(storey->FloorGeometryHistory.empty()) << "nothing to undo";
  EXPECT_EQ(form->OperationState, St::osBegin);
}

TEST_F(SceneEditRoomsTest, AWindowIsAddedThroughItsDialogAndTheDialogKeepsWhatWasTyped) {
  Building();
  world.Params.GlobalGapWidth = 1.5;
  Tool(Op::wGapEdit);
  TRoom* room = first->Rooms[0].get();
  ASSERT_NEAR(room->RoomHeight, 3, 1e-9);
  TRoomWall* south = interiortest::WallAlong(*room, MakeXYZ(0.5, 0.5, 0), MakeXYZ(19.5, 0.5, 0));
  ASSERT_NE(south, nullptr);
  Hover(MakeXYZ(5, 0.8, 0));
  ASSERT_EQ(world.LastSelectedRoomWall, south);
  Frame();
  ASSERT_TRUE(form->CanPaste);
  // The dialog proposes the world's width, the sill 0.8, the default height, and the distance
  // from the wall's corner; the person types a height of 1.5.
  std::string proposed[4];
  WhenShown<TWindowDlgForm>([&](TWindowDlgForm& d) {
    proposed[0] = d.WidthEdit->text().toStdString();
    proposed[1] = d.HeightEdit->text().toStdString();
    proposed[2] = d.ZShiftEdit->text().toStdString();
    proposed[3] = d.XShiftEdit->text().toStdString();
    Retype(d.HeightEdit, "1,5");
  });
  Click(At(MakeXYZ(5, 0.8, 0)));
  EXPECT_EQ(dialogsAnswered, 1);
  EXPECT_EQ(proposed[0], "1.5");
  EXPECT_EQ(proposed[1], "2");
  EXPECT_EQ(proposed[2], "0.8");
  EXPECT_EQ(proposed[3], "4.5");
  ASSERT_EQ(south->Gaps.size(), 1u);
  EXPECT_NEAR(south->Gaps[0]->GapWidth, 1.5, 1e-9);
  EXPECT_NEAR(south->Gaps[0]->XShift, 4.5, 1e-9);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(form->ActiveOperation, Op::wGapEdit);

  // The next window: the height typed last time, 2.5, is cut to the room (3 - 0.8 = 2.2); a
  // distance that is no number opens the dialog again with the texts the person left.
  Hover(MakeXYZ(12, 0.8, 0));
  Frame();
  ASSERT_TRUE(form->CanPaste);
  WhenShown<TWindowDlgForm>([&](TWindowDlgForm& d) { Retype(d.HeightEdit, "2.5"); }, false);
  Click(At(MakeXYZ(12, 0.8, 0)));
  EXPECT_EQ(south->Gaps.size(), 1u) << "Cancel adds nothing";
  Hover(MakeXYZ(12, 0.8, 0));
  Frame();
  WhenShown<TWindowDlgForm>([&](TWindowDlgForm& d) {
    proposed[1] = d.HeightEdit->text().toStdString();
    Retype(d.XShiftEdit, "x");
    WhenShown<TWindowDlgForm>([&](TWindowDlgForm& again) {
      proposed[3] = again.XShiftEdit->text().toStdString();
      Retype(again.XShiftEdit, "14");
    });
  });
  Click(At(MakeXYZ(12, 0.8, 0)));
  EXPECT_EQ(dialogsAnswered, 4);
  EXPECT_EQ(proposed[1], "2.2");
  EXPECT_EQ(proposed[3], "x");
  ASSERT_EQ(south->Gaps.size(), 2u);
  EXPECT_NEAR(south->Gaps[1]->XShift, 14, 1e-9);
  EXPECT_NEAR(south->Gaps[1]->GapHeight, 2.2, 1e-9);
}

TEST_F(SceneEditRoomsTest, AWindowTypedWiderThanItsWallIsNotAddedAndThePersonIsToldWhy) {
  Building();
  world.Params.GlobalGapWidth = 1.5;
  Tool(Op::wGapEdit);
  TRoomWall* south = interiortest::WallAlong(*first->Rooms[0], MakeXYZ(0.5, 0.5, 0), MakeXYZ(19.5, 0.5, 0));
  ASSERT_NE(south, nullptr);
  Hover(MakeXYZ(5, 0.8, 0));
  Frame();
  ASSERT_TRUE(form->CanPaste);
  // 4.5 m from the corner of the 19 m wall, 16 m wide: 1.5 m too wide.
  WhenShown<TWindowDlgForm>([&](TWindowDlgForm& d) { Retype(d.WidthEdit, "16"); });
  Click(At(MakeXYZ(5, 0.8, 0)));
  EXPECT_EQ(dialogsAnswered, 1);
  EXPECT_EQ(person->Messages(),
            std::vector<std::string>{"Ширина окна с учётом сдвига от начальной точки "
                                     "стены\n\rпревышает максимально возможную на 1.5 м"});
  EXPECT_TRUE(south->Gaps.empty());
}

TEST_F(SceneEditRoomsTest, AWindowWiderThanTheRestOfTheWallIsNotAdded) {
  Building();
  world.Params.GlobalGapWidth = 1.5;
  Tool(Op::wGapEdit);
  Hover(MakeXYZ(18.6, 0.8, 0));
  Frame();
  EXPECT_FALSE(form->CanPaste);
  Click(At(MakeXYZ(18.6, 0.8, 0)));
  EXPECT_EQ(dialogsAnswered, 0);
  EXPECT_EQ(world.LastSelectedRoomWall->Gaps.size(), 0u);
}

TEST_F(SceneEditRoomsTest, ACeilingOpeningIsMadeOnlyWhenItsFourthCornerLiesInTheRoom) {
  // An L-shaped room: the corner x > 5, y > 5 is not in it.
  TFloor* storey = PlainStorey();
  TRoom* room = interiortest::AddRoom(*storey, {MakeXYZ(1, 1, 0), MakeXYZ(9, 1, 0), MakeXYZ(9, 5, 0), MakeXYZ(5, 5, 0),
                                                MakeXYZ(5, 9, 0), MakeXYZ(1, 9, 0), MakeXYZ(1, 1, 0)},
                                      "Г");
  OpenPlan(storey);
  world.LastSelectedRoom = room;
  ASSERT_NE(room->RoomUpWall, nullptr);
  Tool(Op::wAddFloorGap);
  HoverAndClick(MakeXYZ(2, 6, 0));
  HoverAndClick(MakeXYZ(2, 2, 0));
  ASSERT_EQ(form->WndTempPoints.size(), 2u);
  // The third corner is taken at right angles to the second side, (8, 2): the fourth, (8, 6),
  // would lie in the missing corner.
  HoverAndClick(MakeXYZ(8, 2.5, 0));
  EXPECT_EQ(room->RoomUpWall->Gaps.size(), 0u);
  EXPECT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  // Another third corner, (4, 2): the opening 2 .. 4 x 2 .. 6 is made.
  HoverAndClick(MakeXYZ(4, 3, 0));
  ASSERT_EQ(room->RoomUpWall->Gaps.size(), 1u);
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_FALSE(world.Saved);
}

TEST_F(SceneEditRoomsTest, ARoomVertexDraggedMovesAndTheRoomFollows) {
  TFloor* storey = PlainStorey();
  TRoom* room = interiortest::AddRoom(*storey, Rect(1, 1, 5, 5), "left");
  OpenPlan(storey);
  world.LastSelectedRoom = room;
  Tool(Op::wRoomVertexEdit);
  Hover(MakeXYZ(5.2, 5.1, 0));
  ASSERT_NE(form->SelectedVertex, nullptr);
  TMyVertex* corner = form->SelectedVertex;
  Press(At(MakeXYZ(5.2, 5.1, 0)));
  EXPECT_EQ(form->OperationState, St::osInProcess);
  Move(At(MakeXYZ(7, 6, 0)), Qt::LeftButton);
  Release(At(MakeXYZ(7, 6, 0)));
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_NEAR(corner->pnt.x, 7, 1e-9);
  EXPECT_NEAR(corner->pnt.y, 6, 1e-9);
  EXPECT_GT(room->RoomSurface, 16);
}

// Balcony depth 1.5, the second storey (base 3, base thickness 0.2, height 2.8 for the test),
// thickness 0.2 and the item with canopy and partitions.
TEST_F(SceneEditRoomsTest, ABalconyAlongTheFacadeGetsItsBaseCanopyAndPartitions) {
  Building();
  second->FloorBaseZ = 3;
  second->FloorBaseDz = 0.2;
  second->FloorHeight = 2.8;
  world.LastSelectedFloor = second;
  world.Params.GlobalBalconDepth = 1.5;
  Tool(Op::wAddBalcon);
  HoverAndClick(MakeXYZ(5, -0.3, 0));
  ASSERT_EQ(form->WndTempPoints.size(), 2u);
  EXPECT_EQ(form->OperationState, St::osInProcess);
  const double wallZ = form->WndTempPoints[0].z;
  Hover(MakeXYZ(15, -0.3, 0));
  WhenShown<TAddBalconDlgForm>([](TAddBalconDlgForm& d) {
    EXPECT_EQ(d.Edit1->text(), "0.2");
    QTest::mouseClick(d.RadioGroup1->button(3), Qt::LeftButton);
  });
  Click(At(MakeXYZ(15, -0.3, 0)));
  ASSERT_EQ(dialogsAnswered, 1);
  TBody* base = Named("Балкон (Дом:2-й этаж)");
  TBody* canopy = Named("Козырёк балкона (Дом:2-й этаж)");
  TBody* partition1 = Named("Перегородка №1 балкона (Дом:2-й этаж)");
  TBody* partition2 = Named("Перегородка №2 балкона (Дом:2-й этаж)");
  ASSERT_NE(base, nullptr);
  ASSERT_NE(canopy, nullptr);
  ASSERT_NE(partition1, nullptr);
  ASSERT_NE(partition2, nullptr);
  // The base: 1.5 m deep in front of the facade, from the wall's z - 0.2 up by 0.2.
  EXPECT_NEAR(base->BoundBox[0].y, -1.5, 1e-6);
  EXPECT_NEAR(base->BoundBox[1].y, 0, 1e-6);
  EXPECT_NEAR(base->BoundBox[0].z, wallZ - 0.2, 1e-6);
  EXPECT_NEAR(base->BoundBox[1].z, wallZ, 1e-6);
  // The canopy from z 6.0 (3 + 0.2 + 2.8), 0.2 thick.
  EXPECT_NEAR(canopy->BoundBox[0].z, 6.0, 1e-6);
  EXPECT_NEAR(canopy->BoundBox[1].z, 6.2, 1e-6);
  // The partitions 0.1 wide at both ends, from the base up to 0.2 above the canopy's axis.
  EXPECT_NEAR(partition1->BoundBox[1].x - partition1->BoundBox[0].x, 0.1, 1e-6);
  EXPECT_NEAR(partition1->BoundBox[0].z, wallZ - 0.2, 1e-6);
  EXPECT_NEAR(partition1->BoundBox[1].z, 6.2, 1e-6);
  EXPECT_NEAR((partition1->BoundBox[0].x + partition1->BoundBox[1].x) / 2, 5, 1e-6);
  EXPECT_NEAR((partition2->BoundBox[0].x + partition2->BoundBox[1].x) / 2, 15, 1e-6);
  for (TBody* part : {base, canopy, partition1, partition2}) {
    EXPECT_EQ(part->ParentBody, body);
    EXPECT_NE(std::find(body->ChildBodyes.begin(), body->ChildBodyes.end(), part), body->ChildBodyes.end());
    EXPECT_EQ(part->FaceColor, 0x808080u);
    EXPECT_DOUBLE_EQ(part->Alfa, 0.5);
  }
  EXPECT_EQ(form->ActiveOperation, Op::wDefault);
}

// On the top storey "up to the floor above" has no floor above and takes the ceiling, as item 1
// does; Cancel makes nothing and the tool starts again.
TEST_F(SceneEditRoomsTest, OnTheTopStoreyTheFloorAboveIsTheCeiling) {
  Building();
  world.LastSelectedFloor = second;
  world.Params.GlobalBalconDepth = 1.5;
  double baseZ[2] = {0, 0};
  for (const int item : {1, 2}) {
    Tool(Op::wAddBalcon);
    HoverAndClick(MakeXYZ(5, -0.3, 0));
    Hover(MakeXYZ(15, -0.3, 0));
    WhenShown<TAddBalconDlgForm>(
        [item](TAddBalconDlgForm& d) { QTest::mouseClick(d.RadioGroup1->button(item), Qt::LeftButton); });
    Click(At(MakeXYZ(15, -0.3, 0)));
    TBody* base = Named("Балкон (Дом:2-й этаж)");
    ASSERT_NE(base, nullptr);
    baseZ[item - 1] = base->BoundBox[0].z;
    base->Name = "done";
  }
  EXPECT_NEAR(baseZ[0], second->FloorBaseZ + second->FloorBaseDz + second->FloorHeight, 1e-6);
  EXPECT_NEAR(baseZ[1], baseZ[0], 1e-6);
  const std::size_t bodies = world.WBodyes.size();
  Tool(Op::wAddBalcon);
  HoverAndClick(MakeXYZ(5, -0.3, 0));
  Hover(MakeXYZ(15, -0.3, 0));
  WhenShown<TAddBalconDlgForm>([](TAddBalconDlgForm&) {}, false);
  Click(At(MakeXYZ(15, -0.3, 0)));
  EXPECT_EQ(world.WBodyes.size(), bodies);
  EXPECT_EQ(form->OperationState, St::osBegin);
  EXPECT_TRUE(form->WndTempPoints.empty());
  EXPECT_EQ(form->HelpInt, -1);
}

}  // namespace
