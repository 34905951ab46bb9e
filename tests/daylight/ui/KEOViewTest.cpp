// The room daylight window driven as a person would: its caption, tree and sheet captions, the
// sectors grid with its buttons and ticks against the world's ray selection, the recalculation,
// the sketches of a window, and the room's deletion.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "daylight/DaylightResults.h"
#include "daylight/KEOTablesFixture.h"
#include "daylight/ui/DaylightUiFixture.h"
#include "daylight/ui/KEOView.h"
#include "platform/NumberFormat.h"
#include "support/TestPaths.h"
#include "support/WindowGrab.h"
#include "views/drawings/GDIPPlot.h"
#include "views/kit/ValueListEditor.h"
#include "views/drawings/editor/GDIPTests.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "support/Patience.h"

namespace {

using daylightui::Q;

// The SelectedBoxRoom base is built first, so the room is already calculated and selected when the
// form is created. The form is handed its room later, in Open, which lets a test change the model
// beforehand.
struct KEOViewWindow : ::testing::Test, daylightui::SelectedBoxRoom {
  KEOViewWindow() {
    // Registered as one of the world's views, the scene counts the repaints that a change of the
    // ray selection asks for.
    World().AddMirror(&scene);
    form = new TKEOViewForm;
  }
  ~KEOViewWindow() override {
    // A test may have closed the window already; the QPointer is then null and deleting null does
    // nothing. The scene is a member, so it still exists when it is taken out of the world below.
    delete form.data();
    World().RemoveMirror(&scene);
  }

  void Open() {
    form->SetRoom(box.room);
    form->show();
    // A failed ASSERT leaves Open, not the test that called it.
    ASSERT_TRUE(testsupport::WaitUntilShown(form));
  }
  QString Cell(int row, int col) const { return form->SectorsGrid->item(row, col)->text(); }
  QPoint CellCentre(int row, int col) const {
    return form->SectorsGrid->visualRect(form->SectorsGrid->model()->index(row, col)).center();
  }
  // The mouse moved onto the cell, the move handled when this returns. QTest::mouseMove moves the
  // desktop's pointer, whose moves a window system brings back only later, and then together, the
  // last kept and dropped when the pointer stood there already: the grid took a click before the
  // move, or never saw the pointer come to a cell it stood on in the previous window.
  void MoveTo(int row, int col) {
    const QPoint at = CellCentre(row, col);
    QWidget* cells = form->SectorsGrid->viewport();
    // The event is built with no button pressed, as for a pointer passing over the cell, and
    // carries both the viewport and the screen position.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), cells->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent calls the handler directly, without the event queue, so the grid knows its current
    // cell before the next statement runs.
    QApplication::sendEvent(cells, &move);
  }
  // The mouse moves onto the cell and is released there, as a click does.
  void ClickGridCell(int row, int col) {
    // The move has to come first, because the grid acts on the cell of the last move and not on
    // the place of the release.
    MoveTo(row, col);
    QTest::mouseClick(form->SectorsGrid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(row, col));
  }
  QTreeWidgetItem* Node(const char* caption) const {
    // The walk covers the whole tree, parents before children, and returns the first node with
    // that caption, or null when there is none.
    for (QTreeWidgetItemIterator it(form->TreeView1); *it != nullptr; ++it)
      if ((*it)->text(0) == Q(caption)) return *it;
    return nullptr;
  }
  const TGapRaysSelection& Selection() { return RaysSelection(World()); }
  // The value the sheet shows beside that caption.
  std::string SheetValue(const std::string& caption) const {
    // Column 0 of the sheet holds the captions and column 1 the values. A missing caption fails
    // the test but still returns an empty string, so the caller's comparison goes on.
    for (int row = 0; row < form->ValueListEditor1->RowCount(); ++row)
      if (form->ValueListEditor1->CellText(0, row) == caption) return form->ValueListEditor1->CellText(1, row);
    ADD_FAILURE() << caption << " is not on the sheet";
    return {};
  }

  daylightui::CountingSceneView scene;
  QPointer<TKEOViewForm> form;
};

TEST_F(KEOViewWindow, ShowsTheRoomsCaptionAndGridRows) {
  // The caption quotes the floor's name, so the name is set before Open hands over the room.
  box.floor->Name = "1";
  Open();
  EXPECT_EQ(form->windowTitle(), Q("КЕО помещения: r (этаж: 1; здание: Дом)"));
  // Four rows: the headings, the room, its window and the window's one sector, which is the sky
  // since nothing stands in front.
  ASSERT_EQ(form->SectorsGrid->rowCount(), 4);
  ASSERT_EQ(form->SectorsGrid->columnCount(), 6);
  EXPECT_EQ(Cell(0, 0), Q("Объект"));
  EXPECT_EQ(Cell(0, 4), Q("e"));
  EXPECT_EQ(Cell(1, 0), Q("КЕО помещения = 1.27%"));
  EXPECT_EQ(Cell(2, 0), Q("Светопроём  №1, KEO = 1.27%"));
  EXPECT_EQ(Cell(2, 2), Q("Разрез"));
  EXPECT_EQ(Cell(2, 3), Q("План"));
  EXPECT_EQ(Cell(3, 2), Q("6.526"));
  EXPECT_EQ(Cell(3, 3), Q("26.482"));
  EXPECT_EQ(Cell(3, 4), Q("1.728"));
  EXPECT_EQ(form->PropsGroup->title(), Q("Свойства помещения"));
  EXPECT_EQ(form->SectorsGrid->columnWidth(0), 233);
  // The pointer is left on the plan button so that the kept picture shows the grid with the mouse
  // over that cell.
  MoveTo(2, 3);
  testsupport::KeepGrab(*form, "KEOView");
}

TEST_F(KEOViewWindow, TheTreeNumbersOpeningsAcrossWallsAndTheGroupFollowsTheObject) {
  TRoomWall* first = box.room->RoomWalls[0].get();
  TRoomWall* second = box.room->RoomWalls[1].get();
  for (TRoomWall* wall : {first, second})
    for (const auto& gap : wall->Gaps) ASSERT_NE(gap.get(), nullptr);
  // Two windows on the first wall, one and a door on the second.
  while (first->Gaps.size() < 2) first->MakeGap(0.6, 1, 0.2 + 0.7 * first->Gaps.size(), 1);
  if (second->Gaps.empty()) second->MakeGap(0.6, 1, 0.5, 1);
  second->MakeGap(0.9, 2, 3, 0)->isDoor = true;
  // Exactly one window and one door are needed here: the door must be left out of the tree, and
  // the window must be number 3 after the two on the first wall.
  ASSERT_EQ(second->Gaps.size(), 2u);
  Open();
  QTreeWidgetItem* root = form->TreeView1->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), Q("r"));
  ASSERT_EQ(root->childCount(), 2 + static_cast<int>(box.room->RoomWalls.size()));
  EXPECT_EQ(root->child(0)->text(0), Q("Пол"));
  EXPECT_EQ(root->child(1)->text(0), Q("Потолок"));
  EXPECT_EQ(root->child(2)->text(0), Q("Стена №1"));
  ASSERT_EQ(root->child(2)->childCount(), 2);
  EXPECT_EQ(root->child(2)->child(0)->text(0), Q("Проём №1"));
  EXPECT_EQ(root->child(2)->child(1)->text(0), Q("Проём №2"));
  ASSERT_EQ(root->child(3)->childCount(), 1) << "doors are not listed";
  EXPECT_EQ(root->child(3)->child(0)->text(0), Q("Проём №3"));
  EXPECT_TRUE(root->child(3)->isExpanded());

  const struct {
    const char* node;
    const char* group;
  } cases[] = {{"Проём №3", "Свойства проёма"}, {"Стена №2", "Свойства стены"},
               {"Потолок", "Свойства поверхности"}, {"r", "Свойства помещения"}};
  // The group starts with the room's title, so the room comes last, after other clicks have
  // changed it; otherwise its check would pass without the click doing anything.
  for (const auto& c : cases) {
    QTreeWidgetItem* node = Node(c.node);
    ASSERT_NE(node, nullptr) << c.node;
    // The node is scrolled into view first, because visualItemRect gives a rectangle that can be
    // clicked only for a visible item.
    form->TreeView1->scrollToItem(node);
    QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      form->TreeView1->visualItemRect(node).center());
    EXPECT_EQ(form->PropsGroup->title(), Q(c.group)) << c.node;
  }
}

TEST_F(KEOViewWindow, TickingTheSkyRowSelectsItsSectorAndRepaintsTheViews) {
  Open();
  ClickGridCell(3, 5);
  ASSERT_EQ(Selection().RaysArray.size(), 1u);
  EXPECT_EQ(Selection().RaysArray[0].Rays.Gap, box.window);
  // The sky's row carries -1 as bidx, while sidx counts the sectors from 0.
  EXPECT_EQ(Selection().RaysArray[0].bidx, -1);
  EXPECT_EQ(Selection().RaysArray[0].sidx, 0);
  EXPECT_TRUE(form->Grid.SectorsGridInfo[3].Checked);
  // Exactly one repaint also shows that opening the window asked for none.
  EXPECT_EQ(scene.repaints, 1);
  testsupport::KeepGrab(*form, "KEOViewTicked");

  // The heading, room and window rows have no tick, and neither does another column of the sky's
  // row, so selection and repaint count must stay as they were.
  for (int row : {0, 1, 2}) ClickGridCell(row, 5);
  ClickGridCell(3, 4);
  EXPECT_EQ(Selection().RaysArray.size(), 1u);
  EXPECT_EQ(scene.repaints, 1);

  // The release acts on the cell of the last move.
  MoveTo(3, 5);
  // The click lands on row 1, yet row 3 loses its tick, because that is where the pointer was last
  // seen moving.
  QTest::mouseClick(form->SectorsGrid->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
  EXPECT_TRUE(Selection().RaysArray.empty());
  EXPECT_FALSE(form->Grid.SectorsGridInfo[3].Checked);
  EXPECT_EQ(scene.repaints, 2);
}

TEST_F(KEOViewWindow, RecalculationAndAcceptedSheetEditsClearTheTicks) {
  Open();
  for (int pass = 0; pass < 2; ++pass) {
    ClickGridCell(3, 5);
    ASSERT_EQ(Selection().RaysArray.size(), 1u) << pass;
    // The factor is spoilt on purpose: 1.27% can come back into the grid only through a new
    // calculation.
    box.room->GlobalKEO = 0;
    // The first pass goes through the button and the second through the sheet's callback. Both
    // must clear the tick, which belongs to the sectors of the previous calculation.
    if (pass == 0) QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    else form->ItemsList.AfterEachValidateProc();  // what the sheet runs after an accepted edit
    EXPECT_TRUE(Selection().RaysArray.empty()) << pass;
    EXPECT_FALSE(form->Grid.SectorsGridInfo[3].Checked) << pass;
    EXPECT_EQ(Cell(1, 0), Q("КЕО помещения = 1.27%")) << "recalculated";
  }
}

TEST_F(KEOViewWindow, ThePlanAndSectionButtonsSketchTheWindow) {
  Open();
  const std::size_t views = World().MirrorWindows.size();
  const struct {
    int col;
    int plotType;
  } cases[] = {{3, 2}, {2, 3}};
  for (const auto& c : cases) {
    ClickGridCell(2, c.col);
    // Sketches are children of the form and stay open, so on the second pass there are two; the
    // last in the list is the newest.
    const QList<TGDIPTestsForm*> sketches = form->findChildren<TGDIPTestsForm*>();
    ASSERT_FALSE(sketches.isEmpty());
    TGDIPTestsForm* sketch = sketches.back();
    ASSERT_NE(sketch->Editor.Sheet(), nullptr);
    EXPECT_EQ(sketch->Editor.Sheet()->PlotType, c.plotType);
    EXPECT_TRUE(sketch->windowTitle().startsWith(Q("Эскиз для расчёта КЕО помещения r"))) << sketch->windowTitle().toStdString();
    EXPECT_NE(std::find(World().MirrorWindows.begin(), World().MirrorWindows.end(), sketch), World().MirrorWindows.end());
  }
  // Both sketches stay registered with the world, beside the views counted after opening.
  EXPECT_EQ(World().MirrorWindows.size(), views + 2);
  EXPECT_TRUE(Selection().RaysArray.empty());
}

TEST_F(KEOViewWindow, ClosingTakesTheTicksOutAndDeletingTheRoomClosesTheWindow) {
  Open();
  ClickGridCell(3, 5);
  ASSERT_EQ(Selection().RaysArray.size(), 1u);
  form->close();
  EXPECT_TRUE(Selection().RaysArray.empty());
  // The closed form is deleted through a deferred event, which must be sent explicitly because no
  // event loop runs here. The ticks are already gone before that, at the close itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());

  // The first form no longer exists, so the second half of the test starts with a new one and a
  // fresh tick.
  form = new TKEOViewForm;
  Open();
  ClickGridCell(3, 5);
  box.floor->DeleteRoom(box.room, false);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(Selection().RaysArray.empty());
}

TEST_F(KEOViewWindow, DeletingAWindowOfTheRoomShowsTheRoomAgainWithoutIt) {
  Open();
  ClickGridCell(3, 5);
  box.wall->DeleteGap(box.window);
  EXPECT_EQ(form->TreeView1->topLevelItemCount(), 0) << "no node refers to the deleted window";
  // The window empties its tree at once, while the deleted object goes away, and fills it again
  // from the event queue. Until this call the tree has no nodes.
  QCoreApplication::processEvents();
  // The headings and the room remain; with its only window gone the room is calculated to 0%.
  EXPECT_EQ(form->SectorsGrid->rowCount(), 2);
  EXPECT_EQ(Cell(1, 0), Q("КЕО помещения = 0%"));
  ASSERT_EQ(form->TreeView1->topLevelItemCount(), 1);
  EXPECT_EQ(Node("Проём №1"), nullptr);
  EXPECT_TRUE(Selection().RaysArray.empty());
}

TEST_F(KEOViewWindow, TheCommandOpensANewWindowOnTheSelectedRoomEachTime) {
  // The two forms belong to this widget, which deletes them at the end of the test. The fixture's
  // own form is not its child, so it does not enter the counts below.
  QWidget owner;
  TKEOViewForm* first = OpenKeoView(&World(), &owner);
  TKEOViewForm* second = OpenKeoView(&World(), &owner);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->TheRoom, box.room);
  EXPECT_EQ(second->TheRoom, box.room);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(owner.findChildren<TKEOViewForm*>().size(), 2);

  // A wall as the last selected object, or no world at all, gives null and leaves no extra window
  // behind.
  World().LastSelected = box.wall;
  EXPECT_EQ(OpenKeoView(&World(), &owner), nullptr);
  EXPECT_EQ(OpenKeoView(nullptr, &owner), nullptr);
  EXPECT_EQ(owner.findChildren<TKEOViewForm*>().size(), 2);
}

// The house in front needs rows of table Б.6 the shipped tables do not give: the room is refused.
// Its row and its window's read "не рассчитан" in black, with the reason on the row; the sheet's
// factor too. Once the rows are completed in the tables file and the tables read again (what
// "Обновить классификаторы" does), "Обновить расчёт" calculates the room.
TEST_F(KEOViewWindow, ARefusedRoomReadsNotCalculatedUntilItsTableRowsAreCompleted) {
  // Declared before the temporary folder, so it is destroyed after it. The tables loaded below
  // would otherwise stay in use for later tests.
  daylighttest::ShippedTablesAfterwards restore;
  box.AddHouseInFront();
  Open();
  ASSERT_FALSE(box.room->KEOCalculated);
  ASSERT_EQ(box.messages.Messages().size(), 1u);
  EXPECT_EQ(box.messages.Messages()[0], box.room->KEORefusal);
  EXPECT_NE(box.room->KEORefusal.find("Светопроём №1, фасад «Напротив - Фасад № 1»: в таблице Б.6 не задан"),
            std::string::npos)
      << box.room->KEORefusal;

  EXPECT_EQ(Cell(1, 0), Q("КЕО помещения не рассчитан"));
  EXPECT_EQ(Cell(2, 0), Q("Светопроём  №1, KEO не рассчитан"));
  EXPECT_EQ(form->SectorsGrid->item(1, 0)->toolTip(), Q(box.room->KEORefusal));
  EXPECT_EQ(form->SectorsGrid->item(2, 0)->toolTip(), Q(HorizCuts(*box.room)[0].Refusal));
  constexpr TColor kBlack = KEORgb(0, 0, 0);
  // Names and values are both checked, so that a refused room cannot keep the colour of a
  // calculated one in half of its row.
  for (int row : {1, 2}) {
    EXPECT_EQ(form->Grid.SectorsGridInfo[row].NamesColor, kBlack) << row;
    EXPECT_EQ(form->Grid.SectorsGridInfo[row].ValsColor, kBlack) << row;
  }
  // The names run on over the empty cells beside them, up to the window's buttons.
  EXPECT_EQ(form->SectorsGrid->columnSpan(1, 0), 5);
  EXPECT_EQ(form->SectorsGrid->columnSpan(2, 0), 2);
  EXPECT_EQ(form->SectorsGrid->columnSpan(3, 0), 1);
  EXPECT_EQ(Cell(3, 0), Q("Напротив - Фасад № 1 - Сектор № 1")) << "the window's sectors are still listed";
  EXPECT_EQ(SheetValue("Значение КЕО"), "не рассчитан");
  testsupport::KeepGrab(*form, "KEOViewRefused");

  testsupport::TempDir settings;
  // The rows to add are taken from the refusal itself, so the completed file holds just what this
  // room lacked, whatever the geometry asks for.
  daylighttest::WriteTablesFile(settings.Path(), daylighttest::CompletedTablesText(
                                                     HorizCuts(*box.room)[0].MissingRows, "1.00 1.20 1.20 1.20 1.20 1.20"));
  SetKEOMethodTablesFolders({settings.Path().string()});
  ASSERT_TRUE(LoadKEOTables());
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  ASSERT_TRUE(box.room->KEOCalculated);
  // The expected text is formatted from the room's new factor, since the value depends on the rows
  // made up above.
  EXPECT_EQ(Cell(1, 0), Q("КЕО помещения = " + FormatFloat("0.##", box.room->GlobalKEO) + "%"));
  EXPECT_EQ(Cell(2, 0), Q("Светопроём  №1, KEO = " + FormatFloat("0.##", box.room->GlobalKEO) + "%"));
  EXPECT_EQ(form->Grid.SectorsGridInfo[1].NamesColor, KEORgb(0, 128, 0));
  EXPECT_EQ(form->SectorsGrid->item(1, 0)->toolTip(), Q(""));
  // The sheet is filled again for the room before its value is read.
  form->ShowProperties(box.room);
  EXPECT_EQ(SheetValue("Значение КЕО"), FormatFloat("0.##", box.room->GlobalKEO));
  // The count still stands at the refusal's one message: a successful calculation tells nothing.
  EXPECT_EQ(box.messages.Messages().size(), 1u);
}

TEST_F(KEOViewWindow, WithoutARoomTheWindowStaysEmpty) {
  form->SetRoom(nullptr);
  EXPECT_EQ(form->SectorsGrid->rowCount(), 0);
  EXPECT_EQ(form->windowTitle(), Q("КЕО помещения"));
  // Recalculating without a room must be harmless and must not create rows.
  QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(form->SectorsGrid->rowCount(), 0);
}

}  // namespace
