/*
 * Checks how solar diagrams of a world become items on a sheet: rays with time labels, a circle
 * with a caption, and a group holding one item per visible diagram. An item is bound with
 * SetDiagramm and then filled with FillRays, which reads the diagram's runs of sun and shade and
 * makes the rays as its children. The runs are written by hand, so no sun calculation is needed.
 * FillInsolation performs these steps for the whole world.
 */
#include "views/drawings/GPDrawingInsDiagramm.h"

#include <gtest/gtest.h>

#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "world/Architect.h"

namespace {

using drawing::TCanvasCall;

// A world and a sheet of 100 by 50 m that refers to it. The world is declared first so that it is
// destroyed last, since the sheet holds its address; for the same reason the object must stay
// where it was built.
struct TInsolationPlan {
  TWorld world;
  std::unique_ptr<TGDIPPlot> plot;

  TInsolationPlan() {
    // A manager the world already has is kept; one is made only where there is none.
    if (world.SolarManager == nullptr) world.SolarManager = std::make_unique<TInsolationManager>();
    plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
    plot->ParentWorld = &world;
    plot->SetPageWidth(1000, 96);
  }

  TMeanSolarDiagramm& AddDiagram(const std::string& name, const TXYZ& at, bool shown = true) {
    auto made = std::make_unique<TMeanSolarDiagramm>(at);
    made->Name = name;
    made->Visible = shown;
    // The manager takes over the diagram, so the reference handed out is good only until the
    // diagram is deleted or the world goes.
    TMeanSolarDiagramm* diagram = world.SolarManager->AddDiagramm(std::move(made));
    // Without added hours the labels show the run's own minutes: 480 reads 08:00.
    diagram->DecretHours = 0;
    return *diagram;
  }
};

// Builds one run by hand. The ends are minutes of the day, 600 being 10:00; the track and the two
// Hр values matter for shaded runs, whose rays end on the track and carry the values in their
// labels.
THiddenSector SunRun(bool hidden, int from, int to, TAXYZ track = {}, double begHr = 0, double endHr = 0) {
  THiddenSector run;
  run.isHidden = hidden;
  run.begIdx = from;
  run.endIdx = to;
  run.track = std::move(track);
  run.begHr = begHr;
  run.endHr = endHr;
  return run;
}

std::vector<std::string> RayTexts(const TGPDrawingInsDiagramm& item) {
  std::vector<std::string> texts;
  // The cast to a reference throws if a child is of another type, so the test fails instead of
  // skipping it.
  for (const auto& child : item.Childs) texts.push_back(dynamic_cast<const TGPDrawingTextArrow&>(*child).Text);
  return texts;
}

TEST(InsolationRays, ByTheDiagramsRuns) {
  struct TCase {
    const char* what;
    THiddenSectors runs;
    std::vector<std::string> texts;
  };
  // A shaded run gives a ray at each end with its Hр value. A sunlit run gives a plain time only
  // where it opens or closes the day: in the fourth case 480 and 960 are labelled, but not 599 and
  // 701, where shade adjoins. Sun between two shaded runs adds nothing, and a shaded run without a
  // track has no point to aim at and gives no rays.
  const TAXYZ track{{20, 20, 5}, {22, 21, 5}, {25, 20, 6}};
  const TCase cases[] = {
      {"no runs", {}, {}},
      {"one sunlit run", {SunRun(false, 480, 960)}, {"08:00", "16:00"}},
      {"shaded with sun between",
       {SunRun(true, 600, 700, track, 12.5, 9.25), SunRun(false, 701, 800), SunRun(true, 801, 900, track, 3, 4)},
       {"10:00 - Hр = 12.5", "11:40 - Hр = 9.25", "13:21 - Hр = 3", "15:00 - Hр = 4"}},
      {"sun at both ends", {SunRun(false, 480, 599), SunRun(true, 600, 700, track, 1, 2), SunRun(false, 701, 960)},
       {"08:00", "10:00 - Hр = 1", "11:40 - Hр = 2", "16:00"}},
      {"shaded run without a track", {SunRun(true, 600, 700)}, {}},
  };
  for (const TCase& c : cases) {
    TInsolationPlan plan;
    TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
    diagram.HiddenSectors = c.runs;
    auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*plan.plot, nullptr);
    item.SetDiagramm(&diagram);
    item.FillRays();
    EXPECT_EQ(RayTexts(item), c.texts) << c.what;
  }
}

TEST(InsolationRays, ReachTheTrackAndTheSunAtTheSceneRayLength) {
  TInsolationPlan plan;
  TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
  // The length and style are set on the diagram before the item is bound and filled, because the
  // rays take them over when they are made.
  diagram.SetSceneRayLength(30);
  diagram.TextHeight = 0.8;
  diagram.LineWidth = 0.05;
  diagram.LineColor = 0x00AA00;
  diagram.TextColor = 0xAA0000;
  diagram.HiddenSectors = {SunRun(false, 480, 599), SunRun(true, 600, 700, {{20, 20, 5}, {25, 20, 6}}, 1, 2)};
  auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*plan.plot, nullptr);
  item.SetDiagramm(&diagram);
  item.FillRays();
  // One ray for the start of the sunlit run at 480 and two for the shaded run. The end at 599 gets
  // none, as shade follows it.
  ASSERT_EQ(item.Childs.size(), 3u);
  const auto& sun = dynamic_cast<const TGPDrawingTextArrow&>(*item.Childs[0]);
  EXPECT_NEAR(Distance3D(sun.StartPoint, diagram.SolarPoint), 0, 1e-9);
  EXPECT_NEAR(Distance3D(sun.StartPoint, sun.EndPoint), 30, 1e-9);
  // A sunlit ray has no obstacle to end on, so it runs from the diagram's point towards the sun's
  // position at that minute for the set length of 30.
  const TXYZ towardsSun = PointAlongLine(diagram.SolarPoint, diagram.SunPoint(480), 30);
  EXPECT_NEAR(Distance3D(sun.EndPoint, towardsSun), 0, 1e-9);
  const auto& last = dynamic_cast<const TGPDrawingTextArrow&>(*item.Childs[2]);
  // A shaded ray ends on the track itself, here at its last point, whatever the set length is.
  EXPECT_NEAR(Distance3D(last.EndPoint, TXYZ{25, 20, 6}), 0, 1e-9);
  EXPECT_EQ(sun.StartCap, 0);
  EXPECT_EQ(sun.EndCap, 0);
  EXPECT_DOUBLE_EQ(sun.TxtSize, 0.8);
  EXPECT_TRUE(sun.SizeInMeters);
  EXPECT_DOUBLE_EQ(sun.LineWidth, 0.05);
  EXPECT_EQ(sun.LineColor, 0x00AA00);
  EXPECT_EQ(sun.WinColor, 0xAA0000);
  EXPECT_EQ(item.SymbolColor, 0xAA0000);
  // The symbol is half the text height, 0.8 / 2 = 0.4, and takes the text's colour.
  EXPECT_DOUBLE_EQ(item.SymbolHeight, 0.4);
}

TEST(InsolationItemDraw, LabelBySwitchesAndTheCircleEvenWithoutText) {
  struct TCase {
    bool name, value;
    std::vector<std::string> texts;
  };
  // The line break belongs to the value part, so it stays in front even when the name is off. The
  // value is 00:00 although a sunlit run is present: setting the runs by hand does not change it.
  const TCase cases[] = {{true, true, {"Окно 1\n\rТинс.= 00:00"}},
                         {false, true, {"\n\rТинс.= 00:00"}},
                         {true, false, {"Окно 1"}},
                         {false, false, {}}};
  for (const TCase& c : cases) {
    TInsolationPlan plan;
    TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
    diagram.HiddenSectors = {SunRun(false, 480, 960)};
    auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*plan.plot, nullptr);
    item.SetDiagramm(&diagram);
    item.FillRays();
    item.visible = true;
    item.ShowName = c.name;
    item.ShowValue = c.value;
    auto canvas = sheet_tests::Paint(*plan.plot);
    EXPECT_EQ(canvas.CallsOf(TCanvasCall::FillEllipse).size(), 1u);
    std::vector<std::string> labels;
    // The rays write their times through the same call, so only texts with the name or the value's
    // prefix count as the caption.
    for (const auto& call : canvas.CallsOf(TCanvasCall::DrawString))
      if (call.Text.find("Окно") != std::string::npos || call.Text.find("Тинс") != std::string::npos)
        labels.push_back(call.Text);
    EXPECT_EQ(labels, c.texts) << c.name << c.value;
    // The two rays are drawn with or without the label.
    EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawLine).size() + canvas.CallsOf(TCanvasCall::DrawLineF).size() +
                  canvas.CallsOf(TCanvasCall::DrawLines).size(),
              2u);
  }
}

TEST(InsolationItemDraw, SizesInMillimetresAndTheSelectionFill) {
  TInsolationPlan plan;
  TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
  auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*plan.plot, nullptr);
  // The diagram is assigned directly, without SetDiagramm or FillRays, so the item has no rays and
  // the sizes and colours below are the ones drawn.
  item.diagramm = &diagram;
  item.visible = true;
  item.SizeInMeters = false;
  item.SymbolHeight = 0.15;
  item.SymbolColor = 0x00FF00;
  auto canvas = sheet_tests::Paint(*plan.plot);
  auto circles = canvas.CallsOf(TCanvasCall::FillEllipse);
  ASSERT_EQ(circles.size(), 1u);
  // 0.15 mm at 3 pixels per millimetre is 0.45 of a pixel, yet the circle is still one whole pixel
  // wide and stays visible.
  EXPECT_FLOAT_EQ(circles[0].RectF.Width, 1);
  EXPECT_EQ(circles[0].Brush.Fore, TGDIPPlot::ColorToColor(0x00FF00, 255));
  item.Select();
  canvas = sheet_tests::Paint(*plan.plot);
  // Selection replaces the fill colour only for drawing; the outline is grey.
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::FillEllipse)[0].Brush.Fore,
            TGDIPPlot::ColorToColor(plan.plot->SelectionColor, 255));
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::DrawEllipse)[0].Pen.Color, TGDIPPlot::ColorToColor(0x808080, 255));
}

TEST(InsolationGroup, TextHeightReachesTheRaysOnlyWhenTheyAreRebuilt) {
  TInsolationPlan plan;
  plan.world.SolarManager->SetTextHeight(2);
  plan.world.SolarManager->SetLineWidth(0.2);
  TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
  diagram.HiddenSectors = {SunRun(false, 480, 960)};
  auto& group = MakeDrawingItem<TDrawingInsolationGroup>(*plan.plot, nullptr);
  // A new group starts from the manager's settings, with the symbol at half the text height, 2 / 2
  // = 1.
  EXPECT_DOUBLE_EQ(group.TextHeight, 2);
  EXPECT_DOUBLE_EQ(group.LineWidth, 0.2);
  EXPECT_DOUBLE_EQ(group.SymbolHeight, 1);
  auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*plan.plot, &group);
  item.SetDiagramm(&diagram);
  item.FillRays();
  // The number is copied, not the ray, because a later rebuild may replace the children.
  const double rayText = dynamic_cast<const TGPDrawingTextArrow&>(*item.Childs[0]).TxtSize;
  group.TextHeight = 5;
  group.UpdateChildsTextHeight();
  EXPECT_DOUBLE_EQ(item.TextHeight, 5);
  EXPECT_DOUBLE_EQ(dynamic_cast<const TGPDrawingTextArrow&>(*item.Childs[0]).TxtSize, rayText);
  group.LineWidth = 0.3;
  // A new line width rebuilds the rays, and these then also pick up the text height of 5 that had
  // reached only the item before.
  group.UpdateChildsLineWidth();
  const auto& ray = dynamic_cast<const TGPDrawingTextArrow&>(*item.Childs[0]);
  EXPECT_DOUBLE_EQ(ray.LineWidth, 0.3);
  EXPECT_DOUBLE_EQ(ray.TxtSize, 5);
}

TEST(FillInsolation, GroupOfTheVisibleDiagramsAndNoneWithoutDiagrams) {
  // Without diagrams there is no group at all, whereas hidden diagrams alone still give an empty
  // group.
  TInsolationPlan none;
  none.plot->FillInsolation();
  EXPECT_TRUE(none.plot->Items.empty());

  TInsolationPlan hidden;
  hidden.AddDiagram("Окно 1", {10, 10, 3}, false);
  hidden.plot->FillInsolation();
  auto* empty = hidden.plot->GetItemByName("Точки инсоляции");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Childs.empty());

  TInsolationPlan plan;
  // The diagram lies far outside the 100 by 50 m sheet and still gets its item: visibility
  // decides, not position.
  TMeanSolarDiagramm& far = plan.AddDiagram("Далеко", {500, 500, 3});
  far.HiddenSectors = {SunRun(false, 480, 960)};
  plan.AddDiagram("Скрыто", {10, 10, 3}, false);
  plan.plot->FillInsolation();
  auto* group = plan.plot->GetItemByName("Точки инсоляции");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Childs.size(), 1u);
  const auto& item = dynamic_cast<const TGPDrawingInsDiagramm&>(*group->Childs[0]);
  EXPECT_EQ(item.diagramm, &far);
  EXPECT_EQ(item.Childs.size(), 2u);
}

using sheet_tests::TSheetView;

TEST(FillInsolation, ADeletedDiagramLeavesItsItemWithoutRays) {
  TInsolationPlan plan;
  TMeanSolarDiagramm& diagram = plan.AddDiagram("Окно 1", {10, 10, 3});
  diagram.HiddenSectors = {SunRun(false, 480, 960)};
  plan.plot->FillInsolation();
  TSheetView view(plan.world, *plan.plot);
  // The view is in place before the deletion. The item stays in its group but lets go of the
  // diagram and its rays, so the next paint finds nothing to draw and touches no freed object. The
  // reference to the diagram must not be used after this line.
  plan.world.DeleteMeanSolarDiagramm(&diagram);
  const auto& item = dynamic_cast<const TGPDrawingInsDiagramm&>(*plan.plot->Items[0]->Childs[0]);
  EXPECT_EQ(item.diagramm, nullptr);
  EXPECT_TRUE(item.Childs.empty());
  EXPECT_TRUE(sheet_tests::Paint(*plan.plot).CallsOf(TCanvasCall::FillEllipse).empty());
}

TEST(SolarMinuteToString, AddsTheDecreeHoursPastMidnight) {
  TMeanSolarDiagramm diagram;
  diagram.DecretHours = 2;
  // 1380 minutes is 23:00; two more hours make 25:00, which wraps to 01:00. The flag decides
  // whether the hours are added.
  EXPECT_EQ(diagram.SolarMinuteToString(1380, true), "01:00");
  EXPECT_EQ(diagram.SolarMinuteToString(1380, false), "23:00");
}

}  // namespace
