/*
 * Checks what calculation points, facade openings and their groups put on a sheet, by painting
 * onto a RecordingCanvas and reading back the recorded calls. TPlanWithPoint joins a world holding
 * one calculated point to a 100 by 50 m sheet; a test then adds an item by hand or lets
 * FillWorldObjects create them. Item and point fields are read at painting time, so several tests
 * change a field and paint the same sheet again on a fresh canvas. How a group hands its style to
 * its children and writes it as JSON is checked without painting.
 */
#include "views/drawings/GPDrawingMicrof.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Delone.h"

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundValues.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetView.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/canvas/RecordingCanvas.h"
#include "world/Architect.h"

namespace {

using drawing::RecordingCanvas;
using drawing::TCanvasCall;
using drawing::TRecordedCall;

// No value occurs twice, so the number in a drawn text tells which level was picked. The day bands
// run from 40.25 to 48.25, the night bands from 20 to 28.
TDayNightVals SampleLevels() {
  TDayNightVals levels;
  levels.Day.La = 55.3;
  levels.Day.MaxLa = 70.125;
  levels.Night.La = 45;
  levels.Night.MaxLa = 61.5;
  for (int band = 0; band < 9; ++band) {
    levels.Day.Okt[static_cast<std::size_t>(band)] = 40 + band + 0.25;
    levels.Night.Okt[static_cast<std::size_t>(band)] = 20 + band;
  }
  return levels;
}

// Indices 0 and 1 pick the day's La and MaxLa, 2 to 10 its nine bands, 11 and 12 the night's La
// and MaxLa, 13 to 21 its bands. Index 21 is therefore night band 21 - 13 = 8, which holds 20 + 8
// = 28. La and MaxLa are given in дБА, bands in дБ, and an index outside 0 to 21 yields an empty
// text, not an error.
TEST(LevelTextByIndex, ChoosesTheLevelAndUnitByIndex) {
  struct TCase {
    int index;
    const char* text;
  };
  // The format "0.##" rounds 70.125 up to 70.13 and drops an empty fraction, so 45 is written
  // without a decimal point.
  const TCase cases[] = {
      {0, "55.3 дБА"},  {1, "70.13 дБА"}, {2, "40.25 дБ"}, {10, "48.25 дБ"}, {11, "45 дБА"},
      {12, "61.5 дБА"}, {13, "20 дБ"},    {21, "28 дБ"},   {22, ""},         {-1, ""},
  };
  const TDayNightVals levels = SampleLevels();
  for (const TCase& c : cases)
    EXPECT_EQ(LevelTextByIndex(levels, c.index, "0.##"), c.text) << "index " << c.index;
}

// The break is the pair \n\r in that order, and it appears only between two non-empty parts, so a
// lone name or level has no stray line.
TEST(SymbolText, JoinsNameAndLevelWithOneBreak) {
  EXPECT_EQ(SymbolText("РТ1", "55.3 дБА"), "РТ1\n\r55.3 дБА");
  EXPECT_EQ(SymbolText("", "55.3 дБА"), "55.3 дБА");
  EXPECT_EQ(SymbolText("РТ1", ""), "РТ1");
  EXPECT_EQ(SymbolText("", ""), "");
}

// A world with one point and a sheet looking at it along z. The sheet keeps a plain pointer to the
// world member, so the two have to live and stay in place together.
struct TPlanWithPoint {
  // Declared before the plot, so it is destroyed after it and the plot's ParentWorld never
  // dangles.
  TWorld world;
  std::unique_ptr<TGDIPPlot> plot;
  TMicrofObj* point = nullptr;

  explicit TPlanWithPoint(const TXYZ& at) {
    plot = std::make_unique<TGDIPPlot>();
    plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
    plot->ParentWorld = &world;
    // This page width gives the scale the tests count on: 10 pixels per metre.
    plot->SetPageWidth(1120, 96);
    point = AddPoint(at, "РТ1");
  }
  // The world's SoundCommander takes ownership; the returned pointer only refers to the point and
  // ends with it.
  TMicrofObj* AddPoint(const TXYZ& at, const std::string& name) {
    auto made = std::make_unique<TMicrofObj>(&world);
    made->Coord = at;
    made->Name = name;
    made->Visible = true;
    made->Lp = SampleLevels();
    // Marks the levels as valid for the present place. It is set after Coord, and a later Shift
    // makes the level unavailable again.
    made->Calculated = true;
    return world.SoundCommander->AddMicrofToList(std::move(made));
  }
};

// Paints the same symbol three times: plain, selected and after its point was moved. The circle is
// centred on the point, and the text starts at the circle's right edge, half of the 12 pixel
// diameter from the centre.
TEST(PointSymbol, DrawsACircleAtThePointAndItsTextBesideIt) {
  TPlanWithPoint plan(TXYZ{50, 25, 0});
  auto& symbol = MakeDrawingItem<TGPDrawingMicrof>(*plan.plot, nullptr);
  symbol.Mic = plan.point;
  symbol.Name = "РТ1";
  symbol.SymbolHeightMM = 4;
  symbol.TextHeightMM = 4;
  RecordingCanvas canvas;
  plan.plot->PaintPageOn(canvas);
  const auto fills = canvas.CallsOf(TCanvasCall::FillEllipse);
  ASSERT_EQ(fills.size(), 1u);
  const TGPPointF centre = plan.plot->WorldToPageF(TXYZ{50, 25, 0});
  // 4 mm at 3 whole pixels per millimetre.
  EXPECT_FLOAT_EQ(fills[0].RectF.Width, 12);
  EXPECT_FLOAT_EQ(fills[0].RectF.X, centre.X - 6);
  EXPECT_FLOAT_EQ(fills[0].RectF.Y, centre.Y - 6);
  // The default fill is 0x008000 at full opacity; selection replaces it below.
  EXPECT_EQ(fills[0].Brush.Fore, TGDIPPlot::ColorToColor(0x008000, 255));
  ASSERT_EQ(canvas.CallsOf(TCanvasCall::DrawEllipse).size(), 1u);
  const auto texts = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "РТ1\n\r55.3 дБА");
  // The text height follows the same rule as the circle: 4 mm times 3 pixels gives 12.
  EXPECT_FLOAT_EQ(texts[0].Font.Size, 12);
  ASSERT_EQ(texts[0].Points.size(), 1u);
  EXPECT_NEAR(texts[0].Points[0].X, centre.X + 6, 1.0);
  EXPECT_NEAR(texts[0].Points[0].Y, centre.Y, 1.0);

  symbol.Select();
  // A new canvas for each painting keeps the calls of the earlier one out of the counts and
  // indices.
  RecordingCanvas selected;
  plan.plot->PaintPageOn(selected);
  EXPECT_EQ(selected.CallsOf(TCanvasCall::FillEllipse).at(0).Brush.Fore,
            TGDIPPlot::ColorToColor(plan.plot->SelectionColor, 255));

  // Moved since its calculation, the point has no level to show.
  plan.point->Shift(TXYZ{1, 0, 0});
  RecordingCanvas moved;
  plan.plot->PaintPageOn(moved);
  EXPECT_EQ(moved.CallsOf(TCanvasCall::DrawString).at(0).Text, "РТ1\n\r—");
}

// Both heights stay at their default, which draws a circle of width 0. The ellipse call is still
// made, so a test can count symbols by it even when nothing would be seen.
TEST(PointSymbol, WithoutNameOrLevelWritesNothingAndZeroSizeKeepsTheTextAtThePoint) {
  TPlanWithPoint plan(TXYZ{50, 25, 0});
  auto& symbol = MakeDrawingItem<TGPDrawingMicrof>(*plan.plot, nullptr);
  symbol.Mic = plan.point;
  symbol.Name = "РТ1";
  symbol.ShowName = false;
  // 22 is one past the last level index, so the level text is empty; with the name hidden too, no
  // string is drawn at all.
  symbol.ValueIndex = 22;
  RecordingCanvas canvas;
  plan.plot->PaintPageOn(canvas);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawString).empty());
  const auto fills = canvas.CallsOf(TCanvasCall::FillEllipse);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_FLOAT_EQ(fills[0].RectF.Width, 0);

  // With only the name left, the text has no line break. Half of a zero diameter moves it nowhere,
  // so it starts at the point itself.
  symbol.ShowName = true;
  RecordingCanvas named;
  plan.plot->PaintPageOn(named);
  const auto texts = named.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "РТ1");
  const TGPPointF centre = plan.plot->WorldToPageF(TXYZ{50, 25, 0});
  EXPECT_NEAR(texts[0].Points.at(0).X, centre.X, 1.0);
}

// Mic is left unset here. A symbol with a name but no point is skipped as a whole, circle and text
// alike.
TEST(PointSymbol, WithoutAPointDrawsNothing) {
  TPlanWithPoint plan(TXYZ{50, 25, 0});
  MakeDrawingItem<TGPDrawingMicrof>(*plan.plot, nullptr).Name = "РТ1";
  RecordingCanvas canvas;
  plan.plot->PaintPageOn(canvas);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::FillEllipse).empty());
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawString).empty());
}

// The three kinds of call that make up an opening, each in drawing order. An opening is a polygon,
// so the ellipses of point symbols do not get in here.
struct TOpeningDrawing {
  std::vector<TRecordedCall> fills;
  std::vector<TRecordedCall> outlines;
  std::vector<TRecordedCall> texts;
};

// Paints the whole sheet, so the lists belong to one opening only while it is the sole item
// drawing polygons or strings. The lists are returned by value and outlive the local canvas.
TOpeningDrawing PaintOpening(TGDIPPlot& plot) {
  RecordingCanvas canvas;
  plot.PaintPageOn(canvas);
  return {canvas.CallsOf(TCanvasCall::FillPolygon), canvas.CallsOf(TCanvasCall::DrawPolygon),
          canvas.CallsOf(TCanvasCall::DrawString)};
}

// The opening is a rectangle of GapWidth by GapHeight centred on the point: 2 by 1.5 m around (50,
// 25) spans 49 to 51 and 24.25 to 25.75. HasTroubles decides between the red and the green fill,
// while selection changes only the outline.
TEST(FacadeOpening, DrawsTheOpeningByItsFlagWithTheRoomLevelAndRequiredInsulation) {
  TPlanWithPoint plan(TXYZ{50, 25, 0});
  plan.point->GapWidth = 2;
  plan.point->GapHeight = 1.5;
  plan.point->LpFlat = SampleLevels();
  plan.point->NeedableFlatIsolation.La = 21.25;
  plan.point->NeedableFlatIsolation.Okt[8] = 17;
  auto& opening = MakeDrawingItem<TDrawingMicrofGap>(*plan.plot, nullptr);
  opening.Mic = plan.point;
  opening.Name = "Окно 1";
  opening.TxtFont.Bold = true;
  opening.TxtFont.Italic = true;

  plan.point->HasTroubles = true;
  TOpeningDrawing drawn = PaintOpening(*plan.plot);
  ASSERT_EQ(drawn.fills.size(), 1u);
  // Alpha 102 of 255 is 40 %, so what lies beneath the opening still shows through.
  EXPECT_EQ(drawn.fills[0].Brush.Fore, drawing::MakeArgb(102, 255, 0, 0));
  const TGPPointF lowerLeft = plan.plot->PlaneToPageF(TXYZ{49, 24.25, 0});
  const TGPPointF upperRight = plan.plot->PlaneToPageF(TXYZ{51, 25.75, 0});
  // Points 0 and 2 are opposite corners, lower left and upper right, which fixes both the size and
  // the place of the rectangle.
  ASSERT_EQ(drawn.fills[0].Points.size(), 5u);
  EXPECT_NEAR(drawn.fills[0].Points[0].X, lowerLeft.X, 1.0);
  EXPECT_NEAR(drawn.fills[0].Points[0].Y, lowerLeft.Y, 1.0);
  EXPECT_NEAR(drawn.fills[0].Points[2].X, upperRight.X, 1.0);
  EXPECT_NEAR(drawn.fills[0].Points[2].Y, upperRight.Y, 1.0);
  ASSERT_EQ(drawn.outlines.size(), 1u);
  EXPECT_EQ(drawn.outlines[0].Pen.Color, drawing::MakeArgb(255, 0, 0, 0));
  EXPECT_FLOAT_EQ(drawn.outlines[0].Pen.Width, 1);
  // Three lines of text: the name, the level from LpFlat and the required insulation. They share
  // one decimal place, so 21.25 is written as 21.3.
  ASSERT_EQ(drawn.texts.size(), 3u);
  EXPECT_EQ(drawn.texts[0].Text, "Окно 1");
  EXPECT_EQ(drawn.texts[1].Text, "L = 55.3 дБА");
  EXPECT_EQ(drawn.texts[2].Text, "Lтреб. = 21.3 дБА");
  // 0.2 m at 10 pixels per metre.
  EXPECT_FLOAT_EQ(drawn.texts[0].Font.Size, 2);
  // Only the name keeps the bold style, and it loses the italic; the lines under it are regular.
  EXPECT_EQ(drawn.texts[0].Font.Style, drawing::fsBold);
  EXPECT_EQ(drawn.texts[1].Font.Style, drawing::fsRegular);
  // The text starts 0.1 m inside the upper left corner, at 49 + 0.1 and 25.75 - 0.1. Lines are 0.3
  // m apart, so the third one is at 25.65 - 0.6 = 25.05.
  const TGPPointF first = plan.plot->PlaneToPageF(TXYZ{49.1, 25.65, 0});
  const TGPPointF third = plan.plot->PlaneToPageF(TXYZ{49.1, 25.05, 0});
  EXPECT_NEAR(drawn.texts[0].Points.at(0).X, first.X, 1.0);
  EXPECT_NEAR(drawn.texts[0].Points.at(0).Y, first.Y, 1.0);
  EXPECT_NEAR(drawn.texts[2].Points.at(0).Y, third.Y, 1.0);
  // Painting leaves the user's font as it was.
  EXPECT_TRUE(opening.TxtFont.Bold);
  EXPECT_TRUE(opening.TxtFont.Italic);

  plan.point->HasTroubles = false;
  // Index 21 is night band 8, giving 28 for the level. The required insulation is one set for day
  // and night, so the same band is taken from its Okt[8], 17.
  opening.ValueIndex = 21;
  opening.Select();
  drawn = PaintOpening(*plan.plot);
  EXPECT_EQ(drawn.fills.at(0).Brush.Fore, drawing::MakeArgb(102, 0, 128, 0));
  EXPECT_EQ(drawn.outlines.at(0).Pen.Color, drawing::MakeArgb(255, 0, 0, 255));
  EXPECT_FLOAT_EQ(drawn.outlines.at(0).Pen.Width, 2);
  ASSERT_EQ(drawn.texts.size(), 3u);
  EXPECT_EQ(drawn.texts[1].Text, "L = 28 дБ");
  EXPECT_EQ(drawn.texts[2].Text, "Lтреб. = 17 дБ");
}

// UpdateChilds copies the look of the group to symbols and nested groups alike, but leaves each
// child's ValueIndex and SymbolType. Only UpdateChildsValueIndex spreads the index, so a caller
// that wants both has to call both.
TEST(PointsGroup, PassesItsStyleButNotTheValueIndexUnlessAsked) {
  TGDIPPlot plot;
  auto& group = MakeDrawingItem<TDrawingMicrofsGroup>(plot, nullptr);
  auto& symbol = MakeDrawingItem<TGPDrawingMicrof>(plot, &group);
  auto& nested = MakeDrawingItem<TDrawingMicrofsGroup>(plot, &group);
  symbol.ValueIndex = 5;
  symbol.SymbolType = 2;
  group.Alfa = 0.5;
  group.TxtFont.Bold = true;
  group.TxtFont.Color = 0x0000FF;
  group.SymbolHeightMM = 6;
  group.TextHeightMM = 3;
  group.SymbolColor = 0x00FFFF;
  group.ShowName = false;
  group.ShowValue = false;
  group.ValueIndex = 11;
  group.UpdateChilds();
  for (auto* child : std::initializer_list<TCustomDrawingItem*>{&symbol, &nested}) EXPECT_EQ(child->Alfa, 0.5);
  EXPECT_TRUE(symbol.TxtFont.Bold);
  EXPECT_EQ(symbol.TxtFont.Color, 0x0000FF);
  EXPECT_EQ(symbol.SymbolHeightMM, 6);
  EXPECT_EQ(nested.TextHeightMM, 3);
  EXPECT_EQ(symbol.SymbolColor, 0x00FFFF);
  EXPECT_FALSE(symbol.ShowName);
  EXPECT_FALSE(nested.ShowValue);
  // The symbol's own 5 and 2 survive although the group's ValueIndex is already 11.
  EXPECT_EQ(symbol.ValueIndex, 5);
  EXPECT_EQ(symbol.SymbolType, 2);
  group.UpdateChildsValueIndex();
  EXPECT_EQ(symbol.ValueIndex, 11);
  EXPECT_EQ(nested.ValueIndex, 11);
}

// ValueIndex is not part of the written form: the copy stays at its default 0 although the source
// had 7. The fractions used are exact in binary, so they can be compared for equality.
TEST(PointsGroup, RoundTripsItsStyleWithoutTheValueIndex) {
  TGDIPPlot plot;
  auto& group = MakeDrawingItem<TDrawingMicrofsGroup>(plot, nullptr);
  EXPECT_EQ(group.tag, 3);
  group.Alfa = 0.75;
  group.ShowName = false;
  group.SymbolHeightMM = 2.5;
  group.TextHeightMM = 3.5;
  group.SymbolType = 1;
  group.SymbolColor = 0x123456;
  group.TxtFont.Color = 0x654321;
  group.TxtFont.Name = "Courier New";
  group.TxtFont.Italic = true;
  group.ValueIndex = 7;
  const std::string text = group.ToJSONString(false);
  auto& copy = MakeDrawingItem<TDrawingMicrofsGroup>(plot, nullptr);
  copy.FromJSONString(text, true);
  EXPECT_EQ(copy.Alfa, 0.75);
  EXPECT_FALSE(copy.ShowName);
  EXPECT_TRUE(copy.ShowValue);
  EXPECT_EQ(copy.SymbolHeightMM, 2.5);
  EXPECT_EQ(copy.TextHeightMM, 3.5);
  EXPECT_EQ(copy.SymbolType, 1);
  EXPECT_EQ(copy.SymbolColor, 0x123456);
  EXPECT_EQ(copy.TxtFont.Color, 0x654321);
  EXPECT_EQ(copy.TxtFont.Name, "Courier New");
  EXPECT_TRUE(copy.TxtFont.Italic);
  EXPECT_EQ(copy.ValueIndex, 0);
  EXPECT_EQ(text.find("ValueIndex"), std::string::npos);
  // A missing key is an error; the reader does not fall back to the current value.
  EXPECT_THROW(copy.FromJSONString(R"({"Alfa":1})", false), ESheetJsonError);
}

// The cast to int lets the count be compared with plain integer literals without mixing signed and
// unsigned.
int SymbolsIn(const TCustomDrawingItem& group) {
  return static_cast<int>(group.Childs.size());
}

// Four points give two symbols. (100, 50) lies exactly on the corner of the box and counts as
// inside, 100.01 is 1 cm beyond it, and the hidden point is left out although it lies well within.
// The symbols follow the order in which the points were added.
TEST(PlanPoints, AGroupOfTheVisiblePointsInTheBoxEdgeIncluded) {
  TPlanWithPoint plan(TXYZ{100, 50, 0});
  plan.AddPoint(TXYZ{100.01, 20, 0}, "outside");
  // Visibility has to be set before FillWorldObjects, which chooses the points.
  plan.AddPoint(TXYZ{10, 10, 0}, "hidden")->Visible = false;
  plan.AddPoint(TXYZ{10, 10, 0}, "РТ4");
  plan.plot->FillWorldObjects();
  auto* group = dynamic_cast<TDrawingMicrofsGroup*>(plan.plot->GetItemByName("Расчётные точки"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->SymbolHeightMM, 4);
  EXPECT_EQ(group->TextHeightMM, 4);
  ASSERT_EQ(SymbolsIn(*group), 2);
  auto* first = dynamic_cast<TGPDrawingMicrof*>(group->Childs[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Mic, plan.point);
  EXPECT_EQ(first->Name, "РТ1");
  EXPECT_EQ(first->SymbolHeightMM, 4);
  EXPECT_EQ(group->Childs[1]->Name, "РТ4");
}

// The points of a facade stand one over the other: on a plan their labels go one under the other
// instead of over each other; a point elsewhere keeps its label beside it.
TEST(PlanPoints, LabelsOfPointsAtOnePlaceOfThePlanStandOneUnderTheOther) {
  TPlanWithPoint plan(TXYZ{50, 25, 1.5});
  plan.AddPoint(TXYZ{50, 25, 4.5}, "РТ2");
  // 1 cm is 0.1 pixel at this scale, so this point still counts as standing at the same place.
  plan.AddPoint(TXYZ{50.01, 25, 7.5}, "РТ3");
  plan.AddPoint(TXYZ{80, 25, 1.5}, "РТ4");
  plan.plot->FillWorldObjects();
  RecordingCanvas canvas;
  plan.plot->PaintPageOn(canvas);
  const auto texts = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 4u);
  std::vector<TGPRectF> boxes;
  for (const TRecordedCall& text : texts) {
    const TGPSizeF size = canvas.MeasureString(text.Text, text.Font);
    boxes.push_back({text.Points.at(0).X, text.Points.at(0).Y, size.Width, size.Height});
  }
  // Strict comparisons, so boxes that merely touch do not overlap; stacked labels share an edge.
  const auto overlap = [](const TGPRectF& a, const TGPRectF& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
  };
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = i + 1; j < 3; ++j) EXPECT_FALSE(overlap(boxes[i], boxes[j])) << texts[i].Text << " / " << texts[j].Text;
  // In the order of the list, each right under the one before, at the same left edge.
  EXPECT_NEAR(boxes[1].Y, boxes[0].Y + boxes[0].Height, 0.5);
  EXPECT_NEAR(boxes[2].Y, boxes[1].Y + boxes[1].Height, 0.5);
  EXPECT_NEAR(boxes[1].X, boxes[0].X, 0.5);
  const TGPPointF alone = plan.plot->WorldToPageF(TXYZ{80, 25, 0});
  EXPECT_NEAR(boxes[3].Y, alone.Y, 1.0);
}

// Two different results: a world with points gets its group even when none falls on the sheet,
// while a world with no points gets no group. The frame item in the second case shows that filling
// did run.
TEST(PlanPoints, NoneOnTheSheetGiveAnEmptyGroupAndNoPointsNoGroup) {
  TPlanWithPoint plan(TXYZ{500, 500, 0});
  plan.plot->FillWorldObjects();
  auto* group = plan.plot->GetItemByName("Расчётные точки");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(SymbolsIn(*group), 0);

  TWorld empty;
  TGDIPPlot plot;
  plot.Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, TXYZ{0, 0, 0}, TXYZ{100, 50, 0}, 0);
  plot.ParentWorld = &empty;
  plot.FillWorldObjects();
  EXPECT_EQ(plot.GetItemByName("Расчётные точки"), nullptr);
  EXPECT_NE(plot.GetItemByName("Рамка"), nullptr);
}

using sheet_tests::TSheetView;

// Deleting a point from the world clears Mic in its symbol but leaves the symbol in the group. The
// symbol then behaves like one that never had a point, so only the other circle and text are
// drawn.
TEST(PlanPoints, ADeletedPointLeavesItsSymbolWhichThenDrawsNothing) {
  TPlanWithPoint plan(TXYZ{50, 25, 0});
  TMicrofObj* other = plan.AddPoint(TXYZ{20, 20, 0}, "РТ2");
  plan.plot->FillWorldObjects();
  TSheetView view(plan.world, *plan.plot);
  auto* group = plan.plot->GetItemByName("Расчётные точки");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(SymbolsIn(*group), 2);
  auto* deleted = dynamic_cast<TGPDrawingMicrof*>(group->Childs[0].get());
  auto* kept = dynamic_cast<TGPDrawingMicrof*>(group->Childs[1].get());
  ASSERT_TRUE(plan.world.DeleteMicrofObj(plan.point));
  EXPECT_EQ(deleted->Mic, nullptr);
  EXPECT_EQ(kept->Mic, other);
  RecordingCanvas canvas;
  plan.plot->PaintPageOn(canvas);
  EXPECT_EQ(canvas.CallsOf(TCanvasCall::FillEllipse).size(), 1u);
  const auto texts = canvas.CallsOf(TCanvasCall::DrawString);
  ASSERT_EQ(texts.size(), 1u);
  // rfind with start 0 matches only at the beginning, so this checks for the name and its break,
  // whatever level follows.
  EXPECT_EQ(texts[0].Text.rfind("РТ2\n", 0), 0u);
}

// The field is matched by address: forgetting another TDelone changes nothing, forgetting the
// parent itself sets the pointer to null.
TEST(SheetForgetObject, ClearsTheSheetsParentField) {
  TDelone field;
  field.BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{10, 10, 0}};
  TGDIPPlot plot;
  plot.Init(96, &field);
  TDelone another;
  plot.ForgetObject(&another);
  EXPECT_EQ(plot.ParentDelone, &field);
  plot.ForgetObject(&field);
  EXPECT_EQ(plot.ParentDelone, nullptr);
}

}  // namespace
