// The drawing-sheet editor without its window: opening and captions, zoom steps, the item
// tree, placing, reordering, deleting, hiding and restyling items, and refreshing.
#include "views/drawings/editor/SheetEditor.h"

#include <gtest/gtest.h>

#include <memory>

#include "daylight/GapRays.h"
#include "factors/InsolationLib.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include <cmath>
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

using editor::TSheetEditor;

// The two button steps scale by 1.5 and the wheel steps by about 3 percent: 201 / 1.5 = 134, 600 ×
// 1.5 = 900, 200 × 1.03 = 206. An empty result means the step is refused and the width stays. The
// limits differ: the button already refuses 200, while the wheel still takes 200 down to 194 and
// refuses from there.
TEST(SheetEditorZoom, EachStepAndWhereItStops) {
  EXPECT_EQ(editor::ZoomOutWidth(200), std::nullopt);
  EXPECT_EQ(editor::ZoomOutWidth(201), 134);
  EXPECT_EQ(editor::ZoomInWidth(600), 900);
  EXPECT_EQ(editor::WheelOutWidth(200), 194);
  EXPECT_EQ(editor::WheelOutWidth(194), std::nullopt);
  EXPECT_EQ(editor::WheelInWidth(200), 206);
  EXPECT_EQ(editor::FullSizeText(560, 395), "Полный размер: 560 x 395 точек");
}

TEST(SheetEditorCaptions, DaylightAndInsolationSketches) {
  // Each object gets its parent's address in the constructor, and the caption climbs that chain
  // from the room to the storey and the building for its three names. The rays hold only a pointer
  // to the room, so all of these have to live until the caption is built.
  TBody building(kBodyBuilding);
  building.Name = "Корпус 1";
  TFloor storey(&building);
  storey.Name = "3";
  TRoom room(&storey);
  room.Name = "Кухня 12";
  TGapRays rays;
  rays.Room = &room;
  EXPECT_EQ(editor::DaylightSketchCaption(rays), "Эскиз для расчёта КЕО помещения Кухня 12 (этаж: 3; здание: Корпус 1)");
  // An insolation caption needs nothing but the diagram's own name, so no room or building is
  // attached here.
  TMeanSolarDiagramm diagram;
  diagram.Name = "Т5";
  EXPECT_EQ(editor::InsolationSketchCaption(diagram), "Эскиз для расчёта инсоляции в точке Т5");
}

// An editor on the plan of an empty world from (0,0) to (width,50).
struct SheetEditorTest : ::testing::Test {
  // The world is declared before the editor because the sheet keeps a pointer to it as
  // ParentWorld. Members are destroyed in reverse order, so the editor goes first and the pointer
  // never outlives its world.
  TWorld world;
  TSheetEditor editor;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;

  // The raw pointer is taken before the script is moved into the scope, which owns it from then
  // on. Through it a test queues answers and reads what was shown. It stays usable as long as the
  // scope does.
  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    ui = scripted.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
    Open(100);
  }
  // Also called again inside a test to start over with another width. The height stays 50, so with
  // a width of 4 the plan is much higher than wide.
  void Open(double width) { editor.InitPlan(world, {0, 0, 0}, {width, 50, 0}, 800, 96); }
  std::vector<std::string> TopNames() const {
    std::vector<std::string> names;
    for (const auto& node : editor.Tree().Childs) names.push_back(node.Text);
    return names;
  }
};

// The root of the tree is a caption with no item behind it, so code that walks the tree must
// expect a null Item there. Refresh and legend are offered for plot type 0 and withdrawn for type
// 3. The answer follows the sheet's current type, not the one it was opened with.
TEST_F(SheetEditorTest, OpensAPlanWithItsFrameAndOffersEveryCommand) {
  ASSERT_NE(editor.Sheet(), nullptr);
  EXPECT_EQ(editor.Sheet()->PlotType, 0);
  EXPECT_EQ(editor.Sheet()->ParentWorld, &world);
  EXPECT_EQ(editor.WholeWidth(), 800);
  EXPECT_TRUE(editor.OffersRefreshAndLegend());
  const editor::TSheetTreeNode tree = editor.Tree();
  EXPECT_EQ(tree.Text, "Макет");
  EXPECT_EQ(tree.Item, nullptr);
  ASSERT_FALSE(tree.Childs.empty());
  EXPECT_NE(dynamic_cast<TDrawingBorder*>(tree.Childs.back().Item), nullptr) << "the frame of a new sheet";
  editor.Sheet()->PlotType = 3;
  EXPECT_FALSE(editor.OffersRefreshAndLegend());
}

TEST_F(SheetEditorTest, ScaleBarsAndLegendsAreNamedAndSizedByTheSheet) {
  // The expected line is the largest of 1, 2 or 5 times a power of ten that does not exceed a
  // fifth of the width, and the tick is a fifth of the line. For 300 the fifth is 60, which gives
  // 50 and 10. For 100 it is exactly 20 and 20 is taken, while 99 gives 19.8 and drops to 10.
  const struct {
    double width;
    double line, tick;
  } cases[] = {{300, 50, 10}, {300.5, 50, 10}, {100, 20, 4}, {99, 10, 2}, {1000, 200, 40}, {37, 5, 1}, {4, 0.5, 0.1}};
  for (const auto& c : cases) {
    // Opening again starts a fresh sheet, so the numbering begins at #1 in each round although the
    // round before left two scales behind.
    Open(c.width);
    TGPDrawingScale& first = editor.AddNewScale({10, 10, 0});
    TGPDrawingScale& second = editor.AddNewScale({20, 10, 0});
    EXPECT_DOUBLE_EQ(first.LineWidth, c.line) << c.width;
    EXPECT_DOUBLE_EQ(first.MaxTick, c.tick) << c.width;
    EXPECT_EQ(first.Name, "Шкала #1");
    EXPECT_EQ(second.Name, "Шкала #2");
    EXPECT_TRUE(second.isManual);
  }
  // The colour scheme is changed after the sheet was opened, and the legend still gets 4, so it is
  // read from the world when the legend is added. Two scales from the last round are on this
  // sheet, yet the third legend is #3: each kind is numbered by itself.
  world.Params.ColorShemeIDX = 4;
  editor.AddNewLegend({1, 1, 0});
  editor.AddNewLegend({2, 1, 0});
  TGPDrawingLegend& third = editor.AddNewLegend({3, 1, 0});
  EXPECT_EQ(third.Name, "Легенда #3");
  EXPECT_EQ(third.ShemeIDX, 4);
  EXPECT_TRUE(third.isVert);
}

TEST_F(SheetEditorTest, UserTextsGatherInOneGroup) {
  TGPDrawingText& first = editor.AddNewText({5, 6, 0});
  TGPDrawingText& second = editor.AddNewText({7, 8, 0});
  // The first text creates the group and the second finds it again, so both must report the same
  // parent. The cast also proves that the parent is a text group and not some other container,
  // which the font test relies on.
  auto* group = dynamic_cast<TGPDrawingTextGroup*>(first.ParentDrawingItem);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(second.ParentDrawingItem, group);
  EXPECT_EQ(group->Name, "Пользовательские тексты");
  EXPECT_TRUE(group->isManual);
  EXPECT_FALSE(group->SizeInMeters);
  EXPECT_DOUBLE_EQ(group->TxtSize, 5.0);
  EXPECT_EQ(group->Childs.size(), 2U);
  // Adding a text selects it, so the selection is the later of the two.
  EXPECT_EQ(editor.Selection, &second);
  EXPECT_TRUE(first.Text.empty());
  EXPECT_DOUBLE_EQ(second.Position.x, 7);
  EXPECT_TRUE(second.isManual);
}

TEST_F(SheetEditorTest, UpAndDownMoveAmongSiblingsOnly) {
  TGPDrawingText& a = editor.AddNewText({1, 1, 0});
  TGPDrawingText& b = editor.AddNewText({2, 2, 0});
  TCustomDrawingItem* group = a.ParentDrawingItem;
  // The count is taken once the group exists. The group was appended last and so stands at
  // topCount - 1, with the frame of the new sheet before it. This leaves it room for one step up.
  const std::size_t topCount = editor.Sheet()->Items.size();
  EXPECT_FALSE(editor.UpDown(&a, true)) << "the first sibling";
  EXPECT_FALSE(editor.UpDown(&b, false)) << "the last sibling";
  // The flag true means towards the front of the list. The parent's Childs are reordered here, so
  // b takes index 0 and a index 1. A refused move at either end returns false.
  EXPECT_TRUE(editor.UpDown(&b, true));
  EXPECT_EQ(group->Childs[0].get(), &b);
  EXPECT_EQ(group->Childs[1].get(), &a);
  EXPECT_EQ(editor.Sheet()->Items.size(), topCount);
  EXPECT_EQ(editor.Sheet()->Items.back().get(), group) << "the sheet's list is untouched";
  // The group has no parent item, so the same call now works on the sheet's own list and takes the
  // group from topCount - 1 to topCount - 2.
  EXPECT_TRUE(editor.UpDown(group, true));
  EXPECT_EQ(editor.Sheet()->Items[topCount - 2].get(), group);
}

TEST_F(SheetEditorTest, DeleteAsksAndNoKeepsTheItem) {
  TGPDrawingLegend& legend = editor.AddNewLegend({1, 1, 0});
  // The legend is selected before it is deleted, so that the checks below can show the deletion
  // clearing both the editor's selection and the sheet's. Otherwise they would keep pointing at a
  // removed item.
  editor.ShowProperties(&legend);
  ui->QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(editor.DeleteObj(&legend));
  ASSERT_EQ(ui->Shown().size(), 1U);
  EXPECT_EQ(ui->Shown()[0].text, "Вы действительно хотите удалить объект Легенда #1?");
  EXPECT_EQ(editor.Sheet()->GetItemByName("Легенда #1"), &legend);
  ui->QueueAnswer(platform::Answer::Yes);
  // After a confirmed deletion the reference must no longer be used, and the checks look for the
  // legend by name instead.
  EXPECT_TRUE(editor.DeleteObj(&legend));
  EXPECT_EQ(editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  EXPECT_EQ(editor.Selection, nullptr);
  EXPECT_EQ(editor.Sheet()->SelectedItem, nullptr);
  // A null item is turned down before the question. No answer is queued for this call, and the
  // count of shown questions stays at two.
  EXPECT_FALSE(editor.DeleteObj(nullptr));
  EXPECT_EQ(ui->Shown().size(), 2U) << "nothing asked for no item";
}

// A selection is kept in three places that have to agree: the editor's Selection, the sheet's
// SelectedItem and the selected flag of the item itself. Changing it must clear the flag of the
// previous item, even when that item sits inside a group and the next one at the top level. Null
// stands for the root of the tree.
TEST_F(SheetEditorTest, ShowingAnItemSelectsItAloneAndTheRootSelectsNothing) {
  TGPDrawingText& a = editor.AddNewText({1, 1, 0});
  TGPDrawingLegend& legend = editor.AddNewLegend({1, 1, 0});
  editor.ShowProperties(&a);
  EXPECT_TRUE(a.selected);
  EXPECT_EQ(editor.Sheet()->SelectedItem, &a);
  editor.ShowProperties(&legend);
  EXPECT_FALSE(a.selected);
  EXPECT_TRUE(legend.selected);
  editor.ShowProperties(nullptr);
  EXPECT_FALSE(legend.selected);
  EXPECT_EQ(editor.Selection, nullptr);
  EXPECT_EQ(editor.Sheet()->SelectedItem, nullptr);
}

TEST_F(SheetEditorTest, HidingFlipsTheItemAndItsTreeState) {
  TGPDrawingLegend& legend = editor.AddNewLegend({1, 1, 0});
  // The legend was added last and is therefore the last child. The tree is asked for again after
  // each switch, since a node taken earlier is not expected to follow the item.
  EXPECT_EQ(editor.Tree().Childs.back().State, editor::kStateShown);
  EXPECT_EQ(editor.ToggleVisible(legend), editor::kStateHidden);
  EXPECT_FALSE(legend.visible);
  EXPECT_EQ(editor.Tree().Childs.back().State, editor::kStateHidden);
  EXPECT_EQ(editor.ToggleVisible(legend), editor::kStateShown);
  EXPECT_TRUE(legend.visible);
}

TEST_F(SheetEditorTest, FontsGoToTheItemByItsClassAndGroupsPassThemOn) {
  TGPDrawingText& text = editor.AddNewText({1, 1, 0});
  auto& group = *dynamic_cast<TGPDrawingTextGroup*>(text.ParentDrawingItem);
  TGPDrawingLegend& legend = editor.AddNewLegend({1, 1, 0});
  auto* frame = dynamic_cast<TDrawingBorder*>(editor.Sheet()->GetItemByClassName("TDrawingBorder"));
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> offered;
  std::optional<TFont> answer = TFont{"Courier", true};
  const auto choose = [&](const TFont& font) {
    offered.push_back(font.Name);
    return answer;
  };
  EXPECT_TRUE(editor.SetFont(group, choose));
  EXPECT_EQ(group.WinFont.Name, "Courier");
  EXPECT_EQ(text.WinFont.Name, "Courier") << "the group passes its font on";
  EXPECT_TRUE(editor.SetFont(*frame, choose));
  EXPECT_EQ(frame->TxtFont.Name, "Courier");
  // The class is checked before the dialog is opened: the legend is refused without a call to
  // choose, which is why offered still holds only the two entries from the group and the frame.
  EXPECT_FALSE(editor.SetFont(legend, choose)) << "a legend has no font of its own to choose";
  EXPECT_EQ(offered.size(), 2U);
  answer.reset();
  // True says that the item is of a class whose font can be chosen, not that the font has changed.
  // A caller can't use the result to tell a cancelled dialog from an accepted one.
  EXPECT_TRUE(editor.SetFont(*frame, choose));
  EXPECT_EQ(frame->TxtFont.Name, "Courier") << "a cancelled dialog keeps the font";
}

// The items are looked up by name afterwards and the old references are left alone, so the test
// holds whether a refresh keeps the objects or builds them anew. The selection is a bare pointer
// and is dropped for the same reason.
TEST_F(SheetEditorTest, RefreshKeepsTheUsersItemsAndForgetsTheSelection) {
  TGPDrawingLegend& legend = editor.AddNewLegend({1, 1, 0});
  editor.AddNewText({1, 1, 0});
  editor.ShowProperties(&legend);
  editor.Refresh();
  EXPECT_EQ(editor.Selection, nullptr);
  EXPECT_EQ(editor.Sheet()->SelectedItem, nullptr);
  EXPECT_NE(editor.Sheet()->GetItemByName("Легенда #1"), nullptr);
  EXPECT_NE(editor.Sheet()->GetItemByName("Пользовательские тексты"), nullptr);
  EXPECT_FALSE(editor.Sheet()->isNew);
}

TEST_F(SheetEditorTest, TheSheetBoxAndThePointerStatus) {
  // The edges belong to the box: both corners count as inside, and a hundredth beyond any side is
  // already outside.
  EXPECT_TRUE(editor.InsideSheetBox({0, 0, 0}));
  EXPECT_TRUE(editor.InsideSheetBox({100, 50, 0}));
  EXPECT_FALSE(editor.InsideSheetBox({100.01, 10, 0}));
  EXPECT_FALSE(editor.InsideSheetBox({10, -0.01, 0}));
  // The two points are one pointer position in two coordinate systems. Plot type 0 prints the
  // first and type 3 the second. The pairs are swapped between the calls, so the same text is
  // expected both times and a wrong choice would show 1 and 2.
  EXPECT_EQ(editor.PointerStatus({12.5, -3.125, 0}, {1, 2, 0}), "x = 12.5  |  y = -3.125");
  editor.Sheet()->PlotType = 3;
  EXPECT_EQ(editor.PointerStatus({1, 2, 0}, {12.5, -3.125, 0}), "x = 12.5  |  y = -3.125");
}

}  // namespace

namespace {

TEST_F(SheetEditorTest, TheHitTestWalksTheItemsInOrderAndTheFirstHitWins) {
  TGPDrawingText& text = editor.AddNewText({40, 20, 0});
  text.Text = "Въезд";
  // The text's group was appended before this legend, so the walk meets the group first. Nothing
  // has been drawn yet, so the legend has no outline and can't be hit until one is set by hand.
  TGPDrawingLegend& legend = editor.AddNewLegend({40, 20, 0});
  TGDIPPlot& sheet = *editor.Sheet();
  // The outlines come from the last drawing.
  text.BoundPoly = {{38, 18, 0}, {42, 18, 0}, {42, 22, 0}, {38, 22, 0}};
  legend.visible = true;
  EXPECT_EQ(editor.HitTest({40, 20, 0}, {40, 20, 0}), &text) << "the text of the user text group";
  EXPECT_EQ(editor.Selection, &text);
  // A miss is not neutral: it clears the selection made by the hit before it.
  EXPECT_EQ(editor.HitTest({90, 45, 0}, {90, 45, 0}), nullptr);
  EXPECT_EQ(editor.Selection, nullptr);
  // The legend now covers the point too and stands before the group: it wins.
  legend.BoundBox = {TXYZ{35, 15, 0}, TXYZ{45, 25, 0}};
  // The last two entries are the text group and the legend. Swapping them leaves both outlines
  // over the point and changes only the order, so the new result is due to the order alone.
  std::iter_swap(sheet.Items.end() - 1, sheet.Items.end() - 2);
  EXPECT_EQ(editor.HitTest({40, 20, 0}, {40, 20, 0}), &legend);
}

TEST_F(SheetEditorTest, ADragMovesTextsByTheWorldOrPlaneDistanceAndCalloutsByTheirEnds) {
  TGPDrawingText& text = editor.AddNewText({40, 20, 0});
  // The offset is the item's position minus the grabbed point, 40 - 41 = -1 in x. Added to a later
  // pointer position, it keeps the item from jumping to the pointer.
  EXPECT_EQ(editor.GrabOffset(text, {41, 19, 0})->x, -1);
  editor.ApplyDrag(text, {41, 19, 0}, {44, 18, 0});
  EXPECT_DOUBLE_EQ(text.Position.x, 43);
  EXPECT_DOUBLE_EQ(text.Position.y, 19);
  auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(*editor.Sheet(), nullptr, TXYZ{1, 1, 0}, TXYZ{5, 5, 0}, 1,
                                                       std::string("Выход"));
  // A callout has two ends and no single anchor, so there is no offset to give. The drag shifts
  // both ends by the same (2, 1): the start goes from x 1 to 3 and the end from y 5 to 6.
  EXPECT_FALSE(editor.GrabOffset(callout, {0, 0, 0}).has_value());
  editor.ApplyDrag(callout, {0, 0, 0}, {2, 1, 0});
  EXPECT_DOUBLE_EQ(callout.StartPoint.x, 3);
  EXPECT_DOUBLE_EQ(callout.EndPoint.y, 6);
  TGPDrawingLegend& legend = editor.AddNewLegend({10, 10, 0});
  const TXYZ shift = *editor.GrabOffset(legend, {12, 9, 0});
  // The offset is (10 - 12, 10 - 9) = (-2, 1), so with the pointer at (20, 20) the corner lands on
  // (18, 21). A legend follows the pointer during the drag, and applying the drag on release would
  // add another 8 in x. Texts are the opposite case: they refuse the live move and shift only on
  // release.
  EXPECT_TRUE(editor.MoveLive(legend, {20, 20, 0}, shift));
  EXPECT_DOUBLE_EQ(legend.LeftTop.x, 18);
  EXPECT_DOUBLE_EQ(legend.LeftTop.y, 21);
  editor.ApplyDrag(legend, {12, 9, 0}, {20, 20, 0});
  EXPECT_DOUBLE_EQ(legend.LeftTop.x, 18) << "the release does not move a legend again";
  EXPECT_FALSE(editor.MoveLive(text, {0, 0, 0}, {}));
}

TEST(SheetEditorDrag, APlaneAnchoredTextMovesInPlaneCoordinates) {
  TWorld world;
  platform::ScriptedUserInteraction ui;
  TSheetEditor editor;
  // A section: the vertical plane y = 0 seen from the south; a world step along x is a plane step
  // along x, a world step up is a plane step along y.
  TGapRays rays;
  editor.InitPlan(world, {0, 0, 0}, {100, 50, 0}, 800, 96);
  TGDIPPlot& sheet = *editor.Sheet();
  // The plan opened above supplies the sheet, and this call turns it to the vertical plane. It has
  // to come before the drag, which converts world distances with the sheet's current plane.
  sheet.Init(96, TXYZ{0, 0, 0}, TXYZ{0, -1, 0}, TAXYZ{{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}}, 0);
  auto& text = MakeDrawingItem<TGPDrawingText>(sheet, nullptr);
  text.isPlane = true;
  text.Position = {10, 10, 0};
  editor.ApplyDrag(text, {5, 0, 5}, {8, 0, 9});
  // The world step is (3, 0, 4), so the plane steps are 3 and 4 and their sizes add up to 7
  // whatever their signs. Adding the world step unconverted would give only 3 here and leave 4 in
  // z, which the next check would catch.
  EXPECT_NEAR(std::fabs(text.Position.x - 10) + std::fabs(text.Position.y - 10), 7, 1e-9);
  EXPECT_NEAR(text.Position.z, 0, 1e-9);
}

}  // namespace
