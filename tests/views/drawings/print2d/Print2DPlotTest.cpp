// The page of the print layout window without its window: the page model, opening, the tree,
// items, the mouse, zoom, the world's deletions and printing over printer pages.
#include "views/drawings/print2d/Print2DPlot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "views/drawings/print2d/Print2DFixtures.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "world/Architect.h"

namespace {

using namespace print2d;
using p2dtest::LayOut;
using p2dtest::TCanvasCall;

struct ScriptedUi {
  // Points into the object that scope owns, so it must not be used once scope is gone. Tests queue
  // answers and read the shown messages through it.
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  ScriptedUi() {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move below, which leaves the local pointer empty.
    ui = scripted.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
  }
};

TEST(Print2DPageModel, ScaleHeightPageSizeAndConversions) {
  TPrint2DPlot plot;
  plot.PlotBBox = {TXYZ{0, 0, 0}, TXYZ{100, 50, 0}};
  plot.SetImagesSize(481);
  // The scale is pixels over plan width, 481 / 100. The height follows from it, 50 × 4.81 = 240.5,
  // cut to 240, and each side adds a margin of 20 px.
  EXPECT_DOUBLE_EQ(plot.SK, 4.81);
  EXPECT_EQ(plot.GlobalMaxWidth, 481);
  EXPECT_EQ(plot.GlobalMaxHeight, 240);
  EXPECT_EQ(plot.PageWidth(), 521);
  EXPECT_EQ(plot.PageHeight(), 280);
  EXPECT_EQ(plot.IX(50), 260);
  // The page's y runs down from the top margin: 20 + (50 - 25) × 4.81 = 140.25, cut to 140.
  EXPECT_EQ(plot.IY(25), 140);
  EXPECT_EQ(plot.IX(0), 20);
  EXPECT_EQ(plot.IY(0), 260);
  // Going to pixels drops the fraction, so the way back is exact to one pixel, here about 0.21 m.
  for (const double x : {0.0, 12.34, 50.0, 99.9}) EXPECT_NEAR(plot.RX(plot.IX(x)), x, 1 / plot.SK) << x;
  for (const double y : {0.0, 7.7, 25.0, 49.5}) EXPECT_NEAR(plot.RY(plot.IY(y)), y, 1 / plot.SK) << y;
}

TEST(Print2DPageModel, MarginsFollowTheScale) {
  TPrint2DPlot plot;
  LayOut(plot, 10);
  plot.BordersReal = {1.5, 2, 3, 4.25};
  // The margins in metres are turned into pixels by this call: 4.25 m × 10 = 42.5, cut to 42.
  plot.ReinitBorders();
  EXPECT_EQ(plot.BordersInt.Left, 15);
  EXPECT_EQ(plot.BordersInt.Top, 20);
  EXPECT_EQ(plot.BordersInt.Right, 30);
  EXPECT_EQ(plot.BordersInt.Bottom, 42);
  // 1000 px across 100 m is again 10 px/m, so the margins keep their pixels and the page is the
  // drawing plus both of them.
  plot.SetImagesSize(1000);
  EXPECT_EQ(plot.PageWidth(), 1000 + 15 + 30);
  EXPECT_EQ(plot.PageHeight(), 500 + 20 + 42);
}

TEST(Print2DPageModel, ZoomAndWheelSteps) {
  TPrint2DPlot plot;
  LayOut(plot);
  plot.ZoomTo(481);
  plot.ZoomOut();
  // Half of 481 is 240.5, cut to 240.
  EXPECT_EQ(plot.GlobalMaxWidth, 240);
  plot.ZoomTo(481);
  plot.Wheel(true);
  // A wheel step is a tenth of the width, cut to whole pixels before it is added or taken away:
  // 481 ± 48 gives 529 and 433. Multiplying by 0.9 and cutting would give 432 instead.
  EXPECT_EQ(plot.GlobalMaxWidth, 529);
  plot.ZoomTo(481);
  plot.Wheel(false);
  EXPECT_EQ(plot.GlobalMaxWidth, 433);
  plot.ZoomIn();
  EXPECT_EQ(plot.GlobalMaxWidth, 866);
  // Zooming out never leaves the page without a drawing.
  plot.ZoomTo(1);
  // Half of one pixel would be cut to zero and take the scale with it, so the width stops at 1.
  plot.ZoomOut();
  EXPECT_EQ(plot.GlobalMaxWidth, 1);
  EXPECT_GT(plot.SK, 0);
}

// GoogleTest builds a fresh fixture for each test. Members are destroyed in reverse order, so the
// plot goes before the world whose objects it shows, and both go before the scripted user
// interface.
struct OpenedPlan : ::testing::Test {
  ScriptedUi ui;
  TWorld world;
  TPrint2DPlot plot;
  int treeChanges = 0;
  void SetUp() override {
    world.MakeDefaultsCurrent();
    // The callback captures the fixture, which outlives its own plot member, and counts how often
    // the page announces a changed tree.
    plot.OnTreeChanged = [this] { ++treeChanges; };
  }
};

TEST_F(OpenedPlan, ScaleBarAndFrameByTheWidthOfThePlan) {
  struct TCase {
    double width;
    double length, thickness, step;
    int grid;
  };
  // The sizes change at a width of 100 m: 99 still gets the small bar and grid, while 100 and 250
  // share the large ones.
  for (const TCase c : {TCase{99, 10, 0.5, 1, 10}, TCase{100, 100, 2, 10, 100}, TCase{250, 100, 2, 10, 100}}) {
    // Each width gets a page of its own, so no settings carry over from the case before.
    TPrint2DPlot page;
    ASSERT_TRUE(page.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{c.width, 40, 0}));
    const TDrawingScale& bar = *page.ScaleLine;
    EXPECT_DOUBLE_EQ(bar.LineWidth, c.length) << c.width;
    EXPECT_DOUBLE_EQ(bar.LineHeight, c.thickness) << c.width;
    EXPECT_DOUBLE_EQ(bar.MaxTick, c.step) << c.width;
    EXPECT_DOUBLE_EQ(bar.MinTick, 1);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.BrushColor, kWhite);
    EXPECT_DOUBLE_EQ(bar.LeftTop.x, 0);
    EXPECT_DOUBLE_EQ(bar.LeftTop.y, 40);
    const TDrawingBorder& frame = *page.Border;
    EXPECT_TRUE(frame.visible);
    EXPECT_EQ(frame.LineHeight, 1);
    // The frame's labels are twice as high as the bar is thick, and the margins are twice that
    // again. For 100 m this is 4 m and then 8 m, or 38 px at 4.81 px/m.
    EXPECT_DOUBLE_EQ(frame.TicksHeight, 2 * c.thickness);
    EXPECT_EQ(frame.NetXStep, c.grid);
    EXPECT_EQ(frame.NetYStep, c.grid);
    // The left and bottom margins hold two label heights.
    EXPECT_DOUBLE_EQ(page.BordersReal.Left, 4 * c.thickness);
    EXPECT_DOUBLE_EQ(page.BordersReal.Bottom, 4 * c.thickness);
    EXPECT_EQ(page.BordersInt.Left, static_cast<int>(std::trunc(4 * c.thickness * page.SK)));
    // The top margin goes the other way, from its 20 px back to metres: about 4.16 m for a plan
    // 100 m wide.
    EXPECT_NEAR(page.BordersReal.Top, 20 / (481 / c.width), 1e-9);
    EXPECT_DOUBLE_EQ(page.TextExtent, c.width / 100);
    EXPECT_DOUBLE_EQ(page.IsolinesExtent, c.width / 20);
    EXPECT_TRUE(page.ShowIsolines);
    EXPECT_TRUE(page.ShowColorFields);
    // Both corners were given with z = 0; opening widens the box in height, so objects above or
    // below that level still fall inside it.
    EXPECT_DOUBLE_EQ(page.PlotBBox[0].z, -5000);
    EXPECT_DOUBLE_EQ(page.PlotBBox[1].z, 5000);
    ASSERT_EQ(page.BoundPoly.size(), 5u);
    EXPECT_EQ(page.GlobalMaxWidth, 481);
  }
}

TEST_F(OpenedPlan, DefaultsOfANewPage) {
  // These hold before InitPlot is called, so the page model can be used without opening a plan.
  EXPECT_EQ(plot.BordersInt.Left, 20);
  EXPECT_EQ(plot.BordersInt.Bottom, 20);
  EXPECT_TRUE(plot.ShowMicValue);
  EXPECT_EQ(plot.MicValueIndex, 9);
  EXPECT_DOUBLE_EQ(plot.SoundTextExtent, 1);
  EXPECT_DOUBLE_EQ(plot.MicTextExtent, 1);
  EXPECT_EQ(plot.SoundFont.Name, "Arial");
  EXPECT_EQ(plot.MainFont.Size, 10);
  EXPECT_EQ(plot.SubFont.Color, kGrey);
  ASSERT_NE(plot.IsolinesDefFont, nullptr);
  EXPECT_EQ(plot.IsolinesDefFont->Text, "FontForIsolines");
  // This text item serves to carry a font, so the properties are told not to offer its wording.
  EXPECT_TRUE(plot.IsolinesDefFont->NoShowTextInProps);
  EXPECT_TRUE(plot.ListIsEmpty);
}

TEST_F(OpenedPlan, AnOpeningThatFailsSaysSo) {
  // Both corners have x = 10, so the plan has no width to divide the pixels by. The failure
  // returns false, shows one message and is recorded, rather than being thrown at the caller.
  EXPECT_FALSE(plot.InitPlot(world, TXYZ{10, 0, 0}, TXYZ{10, 40, 0}));
  EXPECT_EQ(ui.ui->Messages(), std::vector<std::string>{kOpeningFailed});
  EXPECT_FALSE(plot.DrawingFailures().empty());
}

TEST_F(OpenedPlan, OpeningDrawsThePageWithTheFrame) {
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  EXPECT_EQ(treeChanges, 1);
  EXPECT_FALSE(plot.PagePicture().DrawingCalls().empty());
  // The frame's grid every 100 m: a plan 100 m wide has none, the frame alone is drawn.
  EXPECT_EQ(plot.PagePicture().CallsOf(TCanvasCall::DrawLines).size(), 1u);
  EXPECT_TRUE(ui.ui->Messages().empty());
}

TEST_F(OpenedPlan, TreeOfTheUsersItems) {
  p2dtest::TSchemeShell shell(5);
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  plot.AddLegend();
  plot.AddLegend();
  // Stands in for the dialog: it fills in the text and returns true, as if the user had accepted
  // it.
  plot.RunTextDialog = [](TPlotText& text) {
    text.StrLines = {"Первая", "Вторая"};
    return true;
  };
  plot.SwitchAddText();
  plot.AddNewText(TXYZ{10, 10, 0});
  plot.ScaleLine->visible = false;
  const TPrint2DTreeNode tree = plot.Tree();
  EXPECT_EQ(tree.Text, kRootNodeText);
  ASSERT_EQ(tree.Childs.size(), 4u);
  EXPECT_EQ(tree.Childs[0].Text, "Сетка");
  EXPECT_EQ(tree.Childs[0].Item, plot.Border.get());
  EXPECT_EQ(tree.Childs[0].State, kStateShown);
  EXPECT_EQ(tree.Childs[1].Text, "Масштабная линейка");
  EXPECT_EQ(tree.Childs[1].State, kStateHidden);
  EXPECT_EQ(tree.Childs[2].Text, "Легенды");
  // The group nodes stand for no item of their own, so code that follows a clicked node must
  // expect a null Item here.
  EXPECT_EQ(tree.Childs[2].Item, nullptr);
  ASSERT_EQ(tree.Childs[2].Childs.size(), 2u);
  // Legends are numbered from 1 in the tree, while their list counts from 0.
  EXPECT_EQ(tree.Childs[2].Childs[0].Text, "#1");
  EXPECT_EQ(tree.Childs[2].Childs[1].Text, "#2");
  EXPECT_EQ(tree.Childs[2].Childs[1].Item, plot.Legends[1].get());
  EXPECT_EQ(tree.Childs[3].Text, "Тексты");
  ASSERT_EQ(tree.Childs[3].Childs.size(), 1u);
  // A text of several lines is named by its first line alone.
  EXPECT_EQ(tree.Childs[3].Childs[0].Text, "Первая");
  // Returns the state after the change, so the tree can show it without asking the item again.
  EXPECT_EQ(plot.ToggleVisible(*plot.Legends[0]), kStateHidden);
  EXPECT_FALSE(plot.Legends[0]->visible);
  EXPECT_EQ(plot.ToggleVisible(*plot.Legends[0]), kStateShown);
}

TEST_F(OpenedPlan, AddingALegendAsksForItsScheme) {
  p2dtest::TSchemeShell shell(5, 5, 0, 3);
  auto services = std::make_unique<platform::RecordingMainWindow>();
  // The answer has to be set before AddLegend, which asks while it runs.
  services->SetColorShemeAnswer(2);
  platform::RecordingMainWindow* main = services.get();
  platform::ScopedMainWindowServices scope(std::move(services));
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  TDrawingLegend* legend = plot.AddLegend();
  ASSERT_NE(legend, nullptr);
  ASSERT_EQ(main->ColorShemeQueries().size(), 1u);
  // A new legend starts with scheme 0 and offers that in the question; the answer 2 then replaces
  // it.
  EXPECT_EQ(main->ColorShemeQueries()[0].ShemeIDX, 0);
  EXPECT_EQ(legend->ShemeIDX, 2);
  EXPECT_TRUE(legend->visible);
  EXPECT_TRUE(legend->isVert);
  // The size is a twelfth of the plan's width, and the legend hangs from the plan's top edge,
  // halfway across.
  EXPECT_DOUBLE_EQ(legend->TickHeight, 100.0 / 12);
  EXPECT_DOUBLE_EQ(legend->LeftTop.x, 50);
  EXPECT_DOUBLE_EQ(legend->LeftTop.y, 50);
  EXPECT_EQ(plot.Selection, legend);
  // Drawn at once: its box is known.
  EXPECT_GT(legend->Width, 0);
}

TEST_F(OpenedPlan, DeletingAsksAndOnlyYesDeletes) {
  p2dtest::TSchemeShell shell(5);
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  plot.AddLegend();
  plot.SwitchAddText();
  // With no RunTextDialog set the text is still added, which gives this test something to delete.
  plot.AddNewText(TXYZ{10, 10, 0});
  ASSERT_EQ(plot.UserLabelsList.size(), 1u);

  plot.Selection = plot.ScaleLine.get();
  EXPECT_FALSE(plot.DeleteObject());
  plot.Selection = plot.Border.get();
  EXPECT_FALSE(plot.DeleteObject());
  // The scale bar and the frame belong to the page itself: they are refused before any question is
  // shown.
  EXPECT_TRUE(ui.ui->Shown().empty());

  plot.Selection = plot.Legends[0].get();
  ui.ui->QueueAnswer(platform::Answer::No);
  EXPECT_FALSE(plot.DeleteObject());
  EXPECT_EQ(plot.Legends.size(), 1u);
  ui.ui->QueueAnswer(platform::Answer::Yes);
  // Read after the refused attempt, so the check below counts just the change made by the
  // deletion.
  const int before = treeChanges;
  EXPECT_TRUE(plot.DeleteObject());
  EXPECT_TRUE(plot.Legends.empty());
  // The selection pointed at the legend that was just freed, so it must be cleared along with it.
  EXPECT_EQ(plot.Selection, nullptr);
  EXPECT_EQ(treeChanges, before + 1);

  plot.Selection = plot.UserLabelsList[0].get();
  ui.ui->QueueAnswer(platform::Answer::Yes);
  EXPECT_TRUE(plot.DeleteObject());
  EXPECT_TRUE(plot.UserLabelsList.empty());
  // Three questions: the legend answered No, the legend answered Yes, and the text. Index 2 is
  // therefore the one about the text.
  ASSERT_EQ(ui.ui->Shown().size(), 3u);
  EXPECT_EQ(ui.ui->Shown()[0].text, kDeleteLegendQuestion);
  EXPECT_EQ(ui.ui->Shown()[2].text, kDeleteTextQuestion);
  plot.Selection = nullptr;
  EXPECT_FALSE(plot.DeleteObject());
}

TEST_F(OpenedPlan, TheLastHitWinsTextsOverLegendsOverTheScaleBar) {
  p2dtest::TSchemeShell shell(5);
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  plot.ScaleLine->visible = true;
  plot.ScaleLine->LeftTop = {10, 40, 0};
  TDrawingLegend* legend = plot.AddLegend();
  // The bar's box starts at (10, 40) and, for the default bar of 100 × 2 m, is 120 × 20 m. This
  // legend, 10 × 16.8 m at u = 2, lies wholly within it, so their points overlap.
  legend->LeftTop = {15, 39, 0};
  legend->TickHeight = 2;
  plot.RunTextDialog = [](TPlotText& text) {
    text.StrLines = {"Текст над легендой"};
    return true;
  };
  plot.SwitchAddText();
  TPlotText* text = plot.AddNewText(TXYZ{16, 36, 0});
  // Boxes and outlines are worked out while drawing, so the items moved above must be drawn again
  // before they can be hit at their new places.
  plot.DrawAll();
  // Inside all three.
  EXPECT_EQ(plot.HitTest(TXYZ{17, 36.5, 0}), text);
  // Inside the legend and the bar only.
  EXPECT_EQ(plot.HitTest(TXYZ{16, 31, 0}), legend);
  // The bar alone.
  EXPECT_EQ(plot.HitTest(TXYZ{11, 39.5, 0}), plot.ScaleLine.get());
  // y = 5 is below the bar's box, which ends at y = 20. A miss also clears the selection, which
  // had been left on an item.
  EXPECT_EQ(plot.HitTest(TXYZ{90, 5, 0}), nullptr);
  EXPECT_EQ(plot.Selection, nullptr);
}

TEST_F(OpenedPlan, DraggingAnItemMovesItsAnchorAndTheArrowPans) {
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  plot.ScaleLine->visible = true;
  plot.ScaleLine->LeftTop = {10, 40, 0};
  plot.DrawAll();
  const int x = plot.IX(12);
  const int y = plot.IY(39);
  // The order matters: a move without the button finds the item and selects it, pressing starts
  // from that selection, and moves with the button down then drag it.
  TPageMove hover = plot.MouseMove(x, y, false);
  EXPECT_EQ(plot.Cursor, TPageCursor::HandPoint);
  EXPECT_EQ(plot.Selection, plot.ScaleLine.get());
  EXPECT_FALSE(hover.Pans);
  plot.MouseDown(x, y);
  const TXYZ corner = plot.ScaleLine->LeftTop;
  TPageMove drag = plot.MouseMove(x + 50, y + 20, true);
  EXPECT_FALSE(drag.Pans);
  // The anchor shifts by the distance the pointer covered in metres and does not jump to the
  // pointer, so the item stays where it was grabbed.
  EXPECT_NEAR(plot.ScaleLine->LeftTop.x - corner.x, plot.RX(x + 50) - plot.RX(x), 1e-9);
  EXPECT_NEAR(plot.ScaleLine->LeftTop.y - corner.y, plot.RY(y + 20) - plot.RY(y), 1e-9);
  plot.MouseUp(x + 50, y + 20);

  // Away from every item the arrow pans the page and moves nothing.
  const TXYZ moved = plot.ScaleLine->LeftTop;
  // y = 10 is below the bar's box, so this move drops the selection; otherwise the next drag would
  // take the bar along.
  plot.MouseMove(plot.IX(80), plot.IY(10), false);
  EXPECT_EQ(plot.Cursor, TPageCursor::Default);
  plot.MouseDown(plot.IX(80), plot.IY(10));
  TPageMove pan = plot.MouseMove(plot.IX(80) - 30, plot.IY(10) + 12, true);
  EXPECT_TRUE(pan.Pans);
  // The pan is start minus current position: 30 px to the left gives +30, and 12 px down gives
  // -12.
  EXPECT_EQ(pan.PanX, 30);
  EXPECT_EQ(pan.PanY, -12);
  EXPECT_DOUBLE_EQ(plot.ScaleLine->LeftTop.x, moved.x);
  EXPECT_DOUBLE_EQ(plot.ScaleLine->LeftTop.y, moved.y);
}

TEST_F(OpenedPlan, StatusShowsThePointerInMetres) {
  // At 8 px/m both values fall on whole pixels, 12.5 × 8 = 100 and 3.125 × 8 = 25, so the way back
  // through pixels is exact. The negative y is a point below the plan, which is still reported.
  LayOut(plot, 8);
  const TPageMove move = plot.MouseMove(plot.IX(12.5), plot.IY(-3.125), false);
  EXPECT_EQ(move.Status, "x = 12.5  |  y = -3.125");
}

TEST_F(OpenedPlan, AddTextSwitchesTheModeAndEndsItAfterOneText) {
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  std::vector<std::vector<std::string>> dialogs;
  plot.RunTextDialog = [&dialogs](TPlotText& text) {
    dialogs.push_back(text.StrLines);
    text.StrLines = {"Въезд"};
    text.TxtHeight = 2;
    return true;
  };
  EXPECT_TRUE(plot.SwitchAddText());
  EXPECT_EQ(plot.Cursor, TPageCursor::IBeam);
  // The same call switches the mode off again and returns the new state, so releasing the mouse
  // afterwards places nothing.
  EXPECT_FALSE(plot.SwitchAddText());
  EXPECT_EQ(plot.Cursor, TPageCursor::Default);
  plot.MouseUp(plot.IX(30), plot.IY(20));
  EXPECT_TRUE(plot.UserLabelsList.empty());

  plot.SwitchAddText();
  // In the placing mode a move hits nothing and keeps the I-beam.
  plot.MouseMove(plot.IX(30), plot.IY(20), false);
  EXPECT_EQ(plot.Cursor, TPageCursor::IBeam);
  // Releasing the button, not pressing it, places the text and opens the dialog.
  plot.MouseUp(plot.IX(30), plot.IY(20));
  ASSERT_EQ(plot.UserLabelsList.size(), 1u);
  const TPlotText& text = *plot.UserLabelsList[0];
  ASSERT_EQ(dialogs.size(), 1u);
  // The dialog receives the text with its one empty line, so it can rely on there being a first
  // line.
  EXPECT_EQ(dialogs[0], std::vector<std::string>{""});
  // The position comes from a whole pixel, so it can be off by up to one pixel in metres.
  EXPECT_NEAR(text.Position.x, 30, 1 / plot.SK);
  EXPECT_NEAR(text.Position.y, 20, 1 / plot.SK);
  EXPECT_DOUBLE_EQ(text.TxtAngle, 0);
  EXPECT_DOUBLE_EQ(text.TxtHeight, 2);
  EXPECT_EQ(plot.Selection, &text);
  EXPECT_EQ(plot.Cursor, TPageCursor::Default);
  EXPECT_FALSE(plot.AddingText());
  // The picture must already hold the new text, with no further draw asked for by the test.
  const std::vector<std::string> texts = p2dtest::TextsOf(plot.PagePicture());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Въезд"), texts.end());
}

TEST_F(OpenedPlan, RefillKeepsTheUsersItems) {
  p2dtest::TSchemeShell shell(5);
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  plot.AddLegend();
  plot.SwitchAddText();
  plot.AddNewText(TXYZ{10, 10, 0});
  // The list takes ownership and returns a plain pointer, through which the source is set up
  // afterwards.
  TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  snd->Visible = true;
  snd->SetPointGeometry({50, 25, 0});
  // The page does not follow additions to the world by itself; the source turns up after
  // RefillObjects, which rebuilds the world's objects and leaves legends and texts alone.
  EXPECT_TRUE(plot.WorldPointSounds.empty());
  plot.RefillObjects();
  EXPECT_EQ(plot.WorldPointSounds.size(), 1u);
  EXPECT_EQ(plot.Legends.size(), 1u);
  EXPECT_EQ(plot.UserLabelsList.size(), 1u);
}

TEST_F(OpenedPlan, ADeletedSourceOrPointLeavesThePage) {
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  snd->Visible = true;
  snd->Name = "ИШ1";
  snd->SetPointGeometry({50, 25, 0});
  auto mic = std::make_unique<TMicrofObj>(&world);
  mic->Visible = true;
  mic->Name = "РТ1";
  mic->Coord = {20, 20, 0};
  TMicrofObj* point = world.SoundCommander->AddMicrofToList(std::move(mic));
  plot.RefillObjects();
  ASSERT_EQ(plot.WorldPointSounds.size(), 1u);
  ASSERT_EQ(plot.WorldMicrofs.size(), 1u);
  // The world tells its views before it frees them; the page lets go and draws without them.
  plot.ForgetObject(snd);
  plot.ForgetObject(point);
  // From here on snd and point are dangling and may not be used; the checks below go through the
  // page's lists and the drawn names.
  ASSERT_TRUE(world.DeleteSoundObj(snd));
  ASSERT_TRUE(world.DeleteMicrofObj(point));
  EXPECT_TRUE(plot.WorldPointSounds.empty());
  EXPECT_TRUE(plot.WorldMicrofs.empty());
  // A pointer kept anywhere on the page would be followed by this draw.
  plot.DrawAll();
  const std::vector<std::string> texts = p2dtest::TextsOf(plot.PagePicture());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "ИШ1"), texts.end());
}

// ---- Printing ----

TEST(Print2DPrinting, EachPrinterPageReplaysThePageAtItsOffset) {
  TPrint2DPlot plot;
  TWorld world;
  ScriptedUi ui;
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  drawing::RecordingPrinterSink printer(4800, 6600, 600);
  plot.PrintPages(printer, 3, 2);
  // Three columns by two rows make six pages but five NewPage entries, because BeginDoc already
  // opens the first.
  EXPECT_EQ(printer.Log(), (std::vector<std::string>{"BeginDoc", "NewPage", "NewPage", "NewPage", "NewPage", "NewPage",
                                                      "EndDoc"}));
  ASSERT_EQ(printer.Pages().size(), 6u);
  const std::size_t drawn = plot.PagePicture().Calls().size();
  // Column by column: page 3 is column 1, row 1.
  const drawing::RecordingCanvas& page = *printer.Pages()[3];
  // One call more than the page picture has: the shift comes first and the whole picture follows,
  // with nothing left out for parts that fall off the sheet.
  ASSERT_EQ(page.Calls().size(), drawn + 1);
  EXPECT_EQ(page.Calls()[0].Kind, TCanvasCall::TranslateTransform);
  // Column 1 and row 1 shift the picture by one full printer page to the left and one up, 4800 and
  // 6600 units.
  EXPECT_FLOAT_EQ(page.Calls()[0].A, -4800);
  EXPECT_FLOAT_EQ(page.Calls()[0].B, -6600);
}

TEST(Print2DPrinting, AFailingPageAbortsTheDocument) {
  TPrint2DPlot plot;
  TWorld world;
  ScriptedUi ui;
  ASSERT_TRUE(plot.InitPlot(world, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}));
  drawing::RecordingPrinterSink printer(4800, 6600, 600);
  printer.FailOnPage(1);
  // The exception reaches the caller, but the document is aborted first, so the printer is not
  // left with an open one.
  EXPECT_ANY_THROW(plot.PrintPages(printer, 2, 1));
  EXPECT_EQ(printer.Log().back(), "Abort");
  EXPECT_EQ(std::count(printer.Log().begin(), printer.Log().end(), "EndDoc"), 0);
}

TEST(Print2DSaving, NamesTakeTheFiltersExtension) {
  struct TCase {
    const char* name;
    int filter;
    const char* saved;
  };
  // Filters count from 1: svg, pdf, jpg, bmp. An extension that matches without regard to case
  // keeps its spelling, as in "X.JPG". A different one is treated as part of the name and the
  // right one is appended, so "X.png" becomes "X.png.bmp".
  for (const TCase c : {TCase{"X.JPG", 3, "X.JPG"}, TCase{"X", 3, "X.jpg"}, TCase{"X.png", 4, "X.png.bmp"},
                        TCase{"X", 1, "X.svg"}, TCase{"plan.Svg", 1, "plan.Svg"}, TCase{"plan.svg", 2, "plan.svg.pdf"},
                        TCase{"a", 4, "a.bmp"}})
    EXPECT_EQ(PictureFileName(c.name, c.filter), c.saved) << c.name << " " << c.filter;
}

}  // namespace
