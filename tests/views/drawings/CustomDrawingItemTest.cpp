/*
 * Checks the rules that drawing items share, using groups and small probe items on a plan sheet.
 * Items made with a sheet join the list of their parent, or the sheet's own list when there is no
 * parent, and are named by their place in it. Selection, drawing and opacity then pass from a
 * group to its children, each with its own limits on hidden items and depth. Drawing is observed
 * through a log that the probes write their names to and through a canvas that records calls.
 */
#include "views/drawings/CustomDrawingItem.h"

#include <gtest/gtest.h>

#include "views/drawings/DrawingSets.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetTestFixtures.h"
#include "views/drawings/canvas/RecordingCanvas.h"

namespace {

using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using sheet_tests::PlanSheet;
using sheet_tests::TProbeItem;

// Numbers start at 1 and count within one list only, so the first child of "#2" is again "#1". A
// child goes into its parent's Childs and not into the sheet's Items, which therefore stay at
// three.
TEST(CustomDrawingItem, ItemsAreNamedByTheirPositionInTheirOwnersList) {
  const auto plot = PlanSheet();
  auto& a = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& b = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& c = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  EXPECT_EQ(a.Name, "#1");
  EXPECT_EQ(b.Name, "#2");
  EXPECT_EQ(c.Name, "#3");
  auto& child = MakeDrawingItem<TProbeItem>(*plot, &b);
  EXPECT_EQ(child.Name, "#1");
  EXPECT_EQ(child.ParentDrawingItem, &b);
  EXPECT_EQ(child.ParentPlot, plot.get());
  ASSERT_EQ(b.Childs.size(), 1u);
  EXPECT_EQ(b.Childs[0].get(), &child);
  EXPECT_EQ(plot->Items.size(), 3u);
  // Defaults of every item.
  EXPECT_TRUE(a.visible);
  EXPECT_FALSE(a.selected);
  EXPECT_FALSE(a.isManual);
  EXPECT_FALSE(a.CanMove);
  EXPECT_EQ(a.Alfa, 1.0);
  EXPECT_EQ(a.tag, 0);
  EXPECT_EQ(a.ParentDrawingItem, nullptr);
}

// The sheet exists but is not passed in, which shows that a loose item attaches to nothing by
// itself.
TEST(CustomDrawingItem, AnItemMadeWithoutASheetIsInvisibleUnnamedAndInNoList) {
  const auto plot = PlanSheet();
  const auto loose = MakeLooseDrawingItem<TDrawingPolyLinesSet>();
  EXPECT_FALSE(loose->visible);
  EXPECT_TRUE(loose->Name.empty());
  EXPECT_EQ(loose->ParentPlot, nullptr);
  EXPECT_EQ(loose->ParentDrawingItem, nullptr);
  EXPECT_TRUE(plot->Items.empty());
}

TEST(CustomDrawingItem, SelectReachesOnlyVisibleItems) {
  const auto plot = PlanSheet();
  auto& hiddenGroup = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& childOfHidden = MakeDrawingItem<TProbeItem>(*plot, &hiddenGroup);
  // A hidden group refuses the selection for itself and does not pass it on, so its visible child
  // stays unselected too.
  hiddenGroup.visible = false;
  hiddenGroup.Select();
  EXPECT_FALSE(hiddenGroup.selected);
  EXPECT_FALSE(childOfHidden.selected);

  auto& group = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& shown = MakeDrawingItem<TProbeItem>(*plot, &group);
  auto& hidden = MakeDrawingItem<TProbeItem>(*plot, &group);
  auto& grandChild = MakeDrawingItem<TProbeItem>(*plot, &shown);
  hidden.visible = false;
  // The selection goes down through every visible level, here to the grandchild, and skips the
  // hidden sibling.
  group.Select();
  EXPECT_TRUE(group.selected);
  EXPECT_TRUE(shown.selected);
  EXPECT_TRUE(grandChild.selected);
  EXPECT_FALSE(hidden.selected);
  group.UnSelect();
  EXPECT_FALSE(group.selected);
  EXPECT_FALSE(shown.selected);
  EXPECT_FALSE(grandChild.selected);
}

// The probes are drawn in the order they were added. The second is hidden and the third fails, so
// the fourth is never reached and the log holds two names.
TEST(CustomDrawingItem, GroupsDrawTheirVisibleChildrenUntilOneFails) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  auto& group = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& a = MakeDrawingItem<TProbeItem>(*plot, &group, &log);
  MakeDrawingItem<TProbeItem>(*plot, &group, &log).visible = false;
  auto& failing = MakeDrawingItem<TProbeItem>(*plot, &group, &log);
  MakeDrawingItem<TProbeItem>(*plot, &group, &log);
  failing.Fails = true;
  a.Name = "a";
  failing.Name = "failing";
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "failing"})) << "the hidden child is skipped, the failure ends the loop";

  log.clear();
  group.visible = false;
  // Draw() is called directly, outside a page painting. The hidden group has to return before it
  // touches its children.
  group.Draw();
  EXPECT_TRUE(log.empty()) << "a hidden group draws nothing";
}

TEST(CustomDrawingItem, ClearedChildrenDrawNothing) {
  const auto plot = PlanSheet();
  std::vector<std::string> log;
  auto& group = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  MakeDrawingItem<TProbeItem>(*plot, &group, &log);
  MakeDrawingItem<TProbeItem>(*plot, &group, &log);
  group.ClearChilds();
  EXPECT_TRUE(group.Childs.empty());
  RecordingCanvas canvas;
  plot->PaintPageOn(canvas);
  EXPECT_TRUE(log.empty());
  // The painted page always has its background call, so one call is the count for an empty sheet.
  EXPECT_TRUE(canvas.DrawingCalls().size() == 1u) << "only the page background";
}

TEST(CustomDrawingItem, GroupPassesItsOpacityToItsChildren) {
  const auto plot = PlanSheet();
  auto& group = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  auto& a = MakeDrawingItem<TProbeItem>(*plot, &group);
  auto& grandChild = MakeDrawingItem<TProbeItem>(*plot, &a);
  group.Alfa = 0.25;
  // Setting Alfa on the group changes nothing below it until this call. The value is then copied
  // one level down, so a grandchild keeps its 1.0 unless the method is called on its own parent
  // too.
  group.UpdateChildsAlfa();
  EXPECT_EQ(a.Alfa, 0.25);
  EXPECT_EQ(grandChild.Alfa, 1.0) << "direct children only";
}

TEST(CustomDrawingItem, OpacityBecomesATruncatedAlphaByte) {
  for (const auto& [alfa, alpha] : {std::pair{1.0, 255}, std::pair{0.5, 127}, std::pair{0.0, 0},
                                    std::pair{0.999, 254}, std::pair{1.5, 255}, std::pair{-0.2, 0}}) {
    EXPECT_EQ(AlphaByteOf(alfa), alpha) << alfa;
  }
}

// The group has no JSON form of its own, so both directions throw instead of returning an empty
// text or ignoring the input.
TEST(CustomDrawingItem, ClassesWithoutAJsonFormSayso) {
  const auto plot = PlanSheet();
  auto& group = MakeDrawingItem<TDrawingItemsGroup>(*plot, nullptr);
  EXPECT_THROW(group.ToJSONString(false), ENoJsonForm);
  EXPECT_THROW(group.FromJSONString("{}", true), ENoJsonForm);
  EXPECT_EQ(group.ClassName(), "TDrawingItemsGroup");
}

}  // namespace
