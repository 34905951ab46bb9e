/*
 * Checks how drawings of a Delone field, with its colour triangles, isolines and labels, are
 * built, painted and stored as JSON. The label and painting tests fill DeloneRec by hand, call
 * CreateLabels and then examine the calls recorded by a canvas. The fill tests put a field into
 * world.DeloneList, initialise and fill a sheet, and look its items up by name or position. They
 * hold a SchemeScope meanwhile, so the colours are known. Two of them also take the field away and
 * check that the sheet clears its pointers to it but keeps its picture.
 */
#include "views/drawings/DrawingDelone.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QColor>
#include <QImage>

#include "core/DeloneTestSupport.h"
#include "core/Transforms.h"
#include "platform/ShellServices.h"
#include "support/PolygonMatchers.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/RecordedSheet.h"
#include "views/drawings/SheetView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

using drawing::TCanvasCall;

// Makes a horizontal sheet with its normal straight up and the box lo to hi in metres. The world
// may be null for tests that fill the drawing by hand; the sheet only borrows it, so the world has
// to outlive the sheet.
std::unique_ptr<TGDIPPlot> PlanSheet(TWorld* world, TXYZ lo = {0, 0, 0}, TXYZ hi = {100, 50, 0}) {
  auto plot = std::make_unique<TGDIPPlot>();
  plot->Init(96, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, lo, hi, 0);
  plot->ParentWorld = world;
  // The default box is 100 m wide, so a page of 1000 pixels gives 10 pixels per metre; the
  // distances in the label test below rely on this scale.
  plot->SetPageWidth(1000, 96);
  return plot;
}

TSingleIsoline Piece(const TAXYZ& points) {
  TSingleIsoline piece;
  piece.XY = points;
  return piece;
}

// Leaves visible at its default, so a hidden level has to be switched off by the caller
// afterwards. The default colour is red, because the low byte of a TColor holds red.
TIsoline Level(double val, std::vector<TSingleIsoline> pieces, TColor colour = 0x0000FF) {
  TIsoline isoline;
  isoline.val = val;
  isoline.color = colour;
  isoline.Lines = std::move(pieces);
  return isoline;
}

// The expected anchor is point 0 of three points and point 1 of four. The five-point piece that
// runs left expects -40, the left end of its segment from -20 to -40, because the text is turned
// round to read from left to right.
TEST(FieldDrawingLabels, OnePerLongPieceAtItsMiddlePointAlongItsNextSegment) {
  TGDIPPlot plot;
  auto& drawing = MakeDrawingItem<TDrawingDelone>(plot, nullptr);
  drawing.IsolinesExtent = 10;
  drawing.DeloneRec.Isolines = {
      Level(57.5, {Piece({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}})}),
      Level(60, {Piece({{0, 0, 0}, {0, 20, 0}, {0, 40, 0}, {0, 60, 0}})}),
      Level(42.333, {Piece({{0, 0, 0}, {-20, 0, 0}, {-40, 0, 0}, {-60, 0, 0}, {-80, 0, 0}})}),
      // Exactly the extent: no label; a hidden level: none either.
      Level(70, {Piece({{0, 0, 0}, {10, 0, 0}})}),
  };
  TIsoline hidden = Level(80, {Piece({{0, 0, 0}, {50, 0, 0}})});
  hidden.visible = false;
  drawing.DeloneRec.Isolines.push_back(hidden);
  // Just over the extent of 10, so this piece is labelled where the one of exactly 10 is not: the
  // comparison is strict. Its own colour shows that a label takes the colour of its level.
  drawing.DeloneRec.Isolines.push_back(Level(90, {Piece({{0, 0, 0}, {10.001, 0, 0}})}, 0x00FF00));
  drawing.CreateLabels();
  const auto& labels = drawing.DeloneRec.IsolLabels;
  ASSERT_EQ(labels.size(), 4u);
  struct TExpected {
    const char* text;
    double x, y, ang;
  };
  // The piece running left is read from left to right: at 0, not upside down at 180.
  const TExpected expected[] = {{"57.5", 0, 0, 0}, {"60", 0, 20, 90}, {"42.33", -40, 0, 0}, {"90", 0, 0, 0}};
  // The labels keep the order of the levels, with the short and the hidden one skipped, so the
  // level 90 comes fourth. Texts carry at most two decimals here: 42.333 becomes 42.33, and 60 has
  // no decimal point.
  for (std::size_t k = 0; k < labels.size(); ++k) {
    EXPECT_EQ(labels[k].txt, expected[k].text);
    EXPECT_NEAR(labels[k].p.x, expected[k].x, 1e-9) << k;
    EXPECT_NEAR(labels[k].p.y, expected[k].y, 1e-9) << k;
    EXPECT_NEAR(labels[k].ang, expected[k].ang, 1e-9) << k;
  }
  EXPECT_EQ(labels[3].color, 0x00FF00);
  // No piece reaches 1000, so a second call has to leave the list empty. This also proves that
  // CreateLabels replaces the earlier labels instead of adding to them.
  drawing.IsolinesExtent = 1000;
  drawing.CreateLabels();
  EXPECT_TRUE(drawing.DeloneRec.IsolLabels.empty());
}

// Each case switches the layers separately. Draft mode drops the colour fill and the labels even
// when their switches are on, but keeps the isolines, as the third case shows.
TEST(FieldDrawingDraw, LayersByTheirSwitchesAndDraft) {
  struct TCase {
    bool colours, isolines, labels, draft;
    std::size_t fills, lines, strings;
  };
  const TCase cases[] = {
      {true, true, true, false, 1, 1, 1},
      {true, false, false, false, 1, 0, 0},
      {true, true, true, true, 0, 1, 0},
  };
  for (const TCase& c : cases) {
    auto plot = PlanSheet(nullptr);
    auto& drawing = MakeDrawingItem<TDrawingDelone>(*plot, nullptr);
    TSimpleTriang triangle;
    triangle.Color = 0x00FF00;
    triangle.Nodes = {TSimpleNode{{10, 10, 0}, 0}, TSimpleNode{{30, 10, 0}, 0}, TSimpleNode{{10, 30, 0}, 0}};
    drawing.DeloneRec.ColorTriangs = {triangle};
    drawing.DeloneRec.Isolines = {Level(55, {Piece({{0, 5, 0}, {50, 5, 0}})})};
    drawing.IsolinesExtent = 10;
    drawing.IsolinesWidth = 0.5;
    drawing.LabelHeight = 3;
    // Labels are built before the switches are set, so in the second case the label exists and
    // only the painting leaves it out.
    drawing.CreateLabels();
    drawing.ShowColorField = c.colours;
    drawing.ShowIsolines = c.isolines;
    drawing.ShowLabels = c.labels;
    plot->isDraftDraw = c.draft;
    auto canvas = sheet_tests::Paint(*plot);
    const auto fills = canvas.CallsOf(TCanvasCall::FillPolygons);
    const auto lines = canvas.CallsOf(TCanvasCall::DrawLines);
    const auto strings = canvas.CallsOf(TCanvasCall::DrawString);
    ASSERT_EQ(fills.size(), c.fills);
    ASSERT_EQ(lines.size(), c.lines);
    ASSERT_EQ(strings.size(), c.strings);
    if (c.lines > 0) {
      // Sizes are converted on their way to the canvas: the isoline width 0.5 arrives as a pen of
      // 2, and the label height 3 as a font size of 9.
      EXPECT_FLOAT_EQ(lines[0].Pen.Width, 2);
    }
    if (c.strings > 0) {
      EXPECT_FLOAT_EQ(strings[0].Font.Size, 9);
      EXPECT_EQ(strings[0].Text, "55");
    }
  }
}

// The page box of a label as the recording canvas measured and drew it: from its text's
// top-left corner, along the text and down its height, through the transform it was drawn with.
TAXYZ LabelBoxOnPage(const drawing::TRecordedCall& call) {
  // The recording canvas has no real font metrics: each character advances by the same share of
  // the font size, so the width depends only on the length of the text. Text.size() counts chars,
  // which equals the characters here because the labels are plain digits.
  const float width =
      static_cast<float>(call.Text.size()) * drawing::RecordingCanvas::kCharAdvance * call.Font.Size;
  const float height = drawing::RecordingCanvas::kLineSpacing * call.Font.Size;
  const TGPPointF o = call.Points.at(0);
  TAXYZ box;
  // The corners go round the rectangle in order, as a convex outline needs. Each is mapped
  // separately, so a turned label gives a turned box and not the larger upright rectangle around
  // it.
  for (const TGPPointF corner : {TGPPointF{o.X, o.Y}, TGPPointF{o.X + width, o.Y},
                                 TGPPointF{o.X + width, o.Y + height}, TGPPointF{o.X, o.Y + height}}) {
    const TGPPointF p = call.Transform.Map(corner);
    box.push_back(TXYZ{p.X, p.Y, 0});
  }
  return box;
}

// The labels of isolines crowded together as the sheet draws them on its page: each reads from
// left to right (turned within (-90, 90] on the page), none covers another, none crosses the
// sheet's frame. Pieces 0.5 m (5 pixels) apart, every other one running right to left, and a
// piece along the frame's top edge: labels are moved along their pieces, and one that finds no
// room is left out.
TEST(FieldDrawingDraw, LabelsStandUprightApartAndWithinTheFrame) {
  auto plot = PlanSheet(nullptr);
  auto& drawing = MakeDrawingItem<TDrawingDelone>(*plot, nullptr);
  // Eight parallel pieces from y = 20 to 23.5 share the same middle in x. Odd k runs from 100 down
  // to 0, so their labels must be both turned round and shifted to avoid their neighbours.
  for (int k = 0; k < 8; ++k) {
    TAXYZ points;
    for (int x = 0; x <= 100; x += 5)
      points.push_back(TXYZ{static_cast<double>(k % 2 == 0 ? x : 100 - x), 20 + 0.5 * k, 0});
    drawing.DeloneRec.Isolines.push_back(Level(40 + 5 * k, {Piece(points)}));
  }
  // Running down beside the right edge of the frame, and along its top edge.
  drawing.DeloneRec.Isolines.push_back(Level(80, {Piece({{99.5, 45, 0}, {99.5, 35, 0}, {99.5, 25, 0}})}));
  // At y = 49.9 the piece lies 0.1 m, or 1 pixel, below the frame's top edge at 50, and it is
  // parallel to it, so moving a label along the piece gains no room.
  drawing.DeloneRec.Isolines.push_back(Level(85, {Piece({{0, 49.9, 0}, {50, 49.9, 0}, {100, 49.9, 0}})}));
  drawing.IsolinesExtent = 10;
  drawing.LabelHeight = 3;
  drawing.ShowLabels = true;
  drawing.CreateLabels();
  // CreateLabels makes one label for each of the ten pieces whatever the crowding; shifting and
  // dropping happen only when the sheet is painted.
  ASSERT_EQ(drawing.DeloneRec.IsolLabels.size(), 10u);
  const auto strings = sheet_tests::Paint(*plot).CallsOf(TCanvasCall::DrawString);
  EXPECT_GE(strings.size(), 8u) << "the crowded pieces find room along their lines";
  EXPECT_LT(strings.size(), 10u) << "the top edge leaves its piece's label no room";
  // Page y grows downwards, so the lower corner of the box has the larger page Y. That is why the
  // corners are checked from high.Y to low.Y.
  const TGPPointF low = plot->PlaneToPageF(plot->BBox2D[0]);
  const TGPPointF high = plot->PlaneToPageF(plot->BBox2D[1]);
  std::vector<TAXYZ> boxes;
  for (const auto& call : strings) {
    SCOPED_TRACE(call.Text);
    const TGPPointF origin = call.Transform.Map({0, 0});
    const TGPPointF along = call.Transform.Map({1, 0});
    // The direction of the text is found by mapping a unit step along x. The y difference is taken
    // the other way round to turn the downward page axis into an ordinary counter-clockwise angle.
    const double angle = std::atan2(origin.Y - along.Y, along.X - origin.X) * 180 / M_PI;
    // The tolerance is added on both sides so that a vertical label is accepted at 90 despite
    // float rounding but refused at -90, where it would read from top to bottom.
    EXPECT_GT(angle, -90 + 1e-3);
    EXPECT_LE(angle, 90 + 1e-3);
    const TAXYZ box = LabelBoxOnPage(call);
    for (const TXYZ& corner : box) {
      EXPECT_GE(corner.x, low.X);
      EXPECT_LE(corner.x, high.X);
      EXPECT_GE(corner.y, high.Y);
      EXPECT_LE(corner.y, low.Y);
    }
    // Each box is compared with those before it, which covers every pair once. The real turned
    // outlines are compared, so labels of different directions may stand close together.
    for (const TAXYZ& other : boxes) EXPECT_FALSE(testsupport::ConvexOverlapInPlan(box, other));
    boxes.push_back(box);
  }
}

// An empty DeloneRec is a valid state: building labels and painting with all three layers switched
// on must simply yield no lines and no texts.
TEST(FieldDrawingDraw, WithoutIsolinesDrawsNothingAndRaisesNothing) {
  auto plot = PlanSheet(nullptr);
  auto& drawing = MakeDrawingItem<TDrawingDelone>(*plot, nullptr);
  drawing.ShowColorField = drawing.ShowIsolines = drawing.ShowLabels = true;
  drawing.CreateLabels();
  auto canvas = sheet_tests::Paint(*plot);
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawLines).empty());
  EXPECT_TRUE(canvas.CallsOf(TCanvasCall::DrawString).empty());
}

// The field and its group have different tags, 2 and 7, yet write the same settings, so a file
// saved from one can be loaded into the other. The values differ from one another so that swapped
// keys would show.
TEST(FieldDrawingJson, BothClassesRoundTripTheirSevenSettings) {
  TGDIPPlot plot;
  auto& drawing = MakeDrawingItem<TDrawingDelone>(plot, nullptr);
  drawing.Alfa = 0.75;
  drawing.ShowColorField = true;
  drawing.ShowLabels = true;
  drawing.IsolinesExtent = 12.5;
  drawing.IsolinesWidth = 0.25;
  drawing.LabelHeight = 4.5;
  auto& group = MakeDrawingItem<TDrawingDeloneGroup>(plot, nullptr);
  EXPECT_EQ(drawing.tag, 2);
  EXPECT_EQ(group.tag, 7);
  group.FromJSONString(drawing.ToJSONString(true), true);
  EXPECT_EQ(group.ToJSONString(false), drawing.ToJSONString(false));
  auto& copy = MakeDrawingItem<TDrawingDelone>(plot, nullptr);
  copy.FromJSONString(group.ToJSONString(true), true);
  EXPECT_DOUBLE_EQ(copy.Alfa, 0.75);
  EXPECT_TRUE(copy.ShowColorField);
  EXPECT_FALSE(copy.ShowIsolines);
  EXPECT_TRUE(copy.ShowLabels);
  EXPECT_DOUBLE_EQ(copy.IsolinesExtent, 12.5);
  EXPECT_DOUBLE_EQ(copy.IsolinesWidth, 0.25);
  EXPECT_DOUBLE_EQ(copy.LabelHeight, 4.5);
  // Reading demands the full set of settings; a file with Alfa alone raises an exception instead
  // of leaving the others as they were.
  EXPECT_THROW(copy.FromJSONString(R"({"Alfa":0.5})", true), std::exception);
}

// UpdateChilds must copy the settings first and rebuild the labels after that. The piece is 20
// long: the drawing's own extent of 100 gives no label, while the group's extent of 5 gives one.
TEST(FieldGroup, UpdateChildsPushesItsSettingsAndRebuildsLabels) {
  TGDIPPlot plot;
  auto& group = MakeDrawingItem<TDrawingDeloneGroup>(plot, nullptr);
  auto& drawing = MakeDrawingItem<TDrawingDelone>(plot, &group);
  drawing.DeloneRec.Isolines = {Level(50, {Piece({{0, 0, 0}, {20, 0, 0}})})};
  drawing.IsolinesExtent = 100;
  drawing.CreateLabels();
  ASSERT_TRUE(drawing.DeloneRec.IsolLabels.empty());
  group.Alfa = 0.5;
  group.IsolinesExtent = 5;
  group.IsolinesWidth = 1;
  group.LabelHeight = 2;
  group.ShowColorField = true;
  group.ShowIsolines = true;
  group.ShowLabels = false;
  group.UpdateChilds();
  EXPECT_DOUBLE_EQ(drawing.Alfa, 0.5);
  EXPECT_DOUBLE_EQ(drawing.IsolinesWidth, 1);
  EXPECT_DOUBLE_EQ(drawing.LabelHeight, 2);
  EXPECT_TRUE(drawing.ShowIsolines);
  EXPECT_FALSE(drawing.ShowLabels);
  // The label is built although the group has just switched ShowLabels off, since that switch
  // governs painting only.
  EXPECT_EQ(drawing.DeloneRec.IsolLabels.size(), 1u);
}

// A colour scheme whose colour k stands for 5k.
struct SchemeScope : deltest::FiveStepSchemeScope {
  // The callback ignores its index and gives red for each step, so the tests can recognise a
  // filled triangle by a single colour whatever step its value falls into.
  SchemeScope() : FiveStepSchemeScope([](int) -> TColor { return 0x0000FF; }) {}
};

// A flat field of one triangle with the value 22 everywhere, placed in the world by shift.
std::unique_ptr<TDelone> OneTriangleField(const TAXYZ& corners, const TXYZ& shift = {0, 0, 0}) {
  // The box passed here is far wider than the triangle. A test that needs a field to lie beside
  // the sheet therefore has to replace BoundBox3D itself.
  auto field = deltest::OneTriangleField(corners, shift, {TXYZ{-100, -100, 0}, TXYZ{100, 100, 0}});
  field->Name = "Поле 1";
  return field;
}

TEST(FillXYDelones, KeepsATriangleThatCoversTheBoxWithEveryCornerOutside) {
  SchemeScope scheme;
  TWorld world;
  // No corner lies in the box 0 to 10, though the triangle crosses it: at x = 0 it spans y from
  // 2.5 to 7.5, and (5, 5) is inside. Choosing triangles by their corners alone would lose it.
  world.DeloneList.push_back(OneTriangleField({{-5, 5, 0}, {15, -5, 0}, {15, 15, 0}}));
  auto plot = PlanSheet(&world, {0, 0, 0}, {10, 10, 0});
  plot->FillXYDelones();
  auto* group = plot->GetItemByName("Поля");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Childs.size(), 1u);
  const auto& drawing = dynamic_cast<const TDrawingDelone&>(*group->Childs[0]);
  EXPECT_EQ(drawing.Name, "Поле 1");
  EXPECT_EQ(drawing.DeloneRec.TagObject, world.DeloneList[0].get());
  ASSERT_FALSE(drawing.DeloneRec.ColorTriangs.empty());
  for (const auto& t : drawing.DeloneRec.ColorTriangs) EXPECT_EQ(t.Color, 0x0000FF) << t.Nodes[0].pnt.x << " " << t.Nodes[1].pnt.x;
  EXPECT_DOUBLE_EQ(drawing.IsolinesExtent, 10);
  EXPECT_DOUBLE_EQ(drawing.IsolinesWidth, 0.5);
  EXPECT_DOUBLE_EQ(drawing.LabelHeight, 3);
  QImage page;
  ASSERT_EQ(plot->DrawToTImage2(page), TDrawStatus::dsDone);
  // The centre of the box lies within the triangle, so its pixel must be red. The limits leave
  // room for blending with the page, and the check ties the fill to its true place.
  const TGPPoint centre = plot->WorldToPage(TXYZ{5, 5, 0});
  const QColor pixel = page.pixelColor(centre.X, centre.Y);
  EXPECT_GT(pixel.red(), 200);
  EXPECT_LT(pixel.green(), 60);
}

// Each field fails for one reason only: its normal is horizontal, its box is elsewhere or it is
// hidden. The group is still made, without children.
TEST(FillXYDelones, LeavesOutVerticalFieldsAndFieldsBesideTheBox) {
  SchemeScope scheme;
  TWorld world;
  auto vertical = OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  vertical->Normal = {0, -1, 0};
  world.DeloneList.push_back(std::move(vertical));
  auto beside = OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  // The triangle itself stays within the sheet's box; only BoundBox3D is moved to x from 200 to
  // 300, so it is this box that decides.
  beside->BoundBox3D = {TXYZ{200, 0, 0}, TXYZ{300, 50, 0}};
  world.DeloneList.push_back(std::move(beside));
  auto hidden = OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  hidden->Visible = false;
  world.DeloneList.push_back(std::move(hidden));
  auto plot = PlanSheet(&world);
  plot->FillXYDelones();
  auto* group = plot->GetItemByName("Поля");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->Childs.empty());
}

// The field's sheet of the world, its page that many pixels wide, filled.
void OpenFieldSheet(TGDIPPlot& plot, TWorld& world, TDelone& field, int pageWidth) {
  // Filling comes last, because it gathers the objects through the world and the field set before
  // it.
  plot.Init(96, &field);
  plot.ParentWorld = &world;
  plot.PlotType = 1;
  plot.SetPageWidth(pageWidth, 96);
  plot.FillWorldObjects();
}

std::vector<std::string> ItemNames(const TGDIPPlot& plot) {
  std::vector<std::string> names;
  for (const auto& item : plot.Items) names.push_back(item->Name);
  return names;
}

TEST(FillDeloneScene, DrawsTheFieldInItsPlaneAndLeavesItsOwnTrianglesInTheWorld) {
  SchemeScope scheme;
  TWorld world;
  const TXYZ shift{1000, 2000, 0};
  world.DeloneList.push_back(OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, shift));
  TDelone& field = *world.DeloneList[0];
  // The isoline is given in world coordinates, like the shifted triangle. It is 20 long, over the
  // default extent of 10, so exactly one label is expected further down.
  TIsoline level = Level(20, {Piece({{1000, 2000, 0}, {1020, 2000, 0}})});
  field.Isolines = {level};
  field.is3D = true;
  field.BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{10, 10, 0}};
  // These bodies are not in world.WBodyes, so the sheet can know them only through
  // IncludedObjects. The building gets a polygon set, whereas the porosity body adds no item.
  TBody porosity(kBodyPorosity);
  TBody house(kBodyBuilding);
  field.IncludedObjects = {{&porosity, {{{1, 1, 0}, {2, 1, 0}, {2, 2, 0}}}, {}},
                           {&house, {{{3, 3, 0}, {4, 3, 0}, {4, 4, 0}}}, {}}};
  TGDIPPlot plot;
  OpenFieldSheet(plot, world, field, 1000);
  EXPECT_EQ(ItemNames(plot), (std::vector<std::string>{"Поле 1", "Здания", "Рамка"}));
  const auto& drawing = dynamic_cast<const TDrawingDelone&>(*plot.Items[0]);
  ASSERT_FALSE(drawing.DeloneRec.ColorTriangs.empty());
  // Plane coordinates run from 0 to 10, while the world's triangles start at x = 1000. Checking
  // both sides shows that the drawing transforms a copy and leaves the field's own triangles in
  // place.
  for (const TSimpleTriang& t : drawing.DeloneRec.ColorTriangs) EXPECT_LT(t.Nodes[0].pnt.x, 11);
  ASSERT_FALSE(field.ColorTriangs.empty());
  for (const TSimpleTriang& t : field.ColorTriangs) EXPECT_GE(t.Nodes[0].pnt.x, 1000);
  // A draped field's isolines come into its plane.
  ASSERT_EQ(drawing.DeloneRec.Isolines.size(), 1u);
  EXPECT_NEAR(drawing.DeloneRec.Isolines[0].Lines[0].XY[1].x, 20, 1e-9);
  EXPECT_EQ(drawing.DeloneRec.IsolLabels.size(), 1u);
  const auto& houses = dynamic_cast<const TDrawingPolygonsSet&>(*plot.Items[1]);
  EXPECT_EQ(houses.tag, 11);
  ASSERT_EQ(houses.Polygons.size(), 1u);
  EXPECT_EQ(houses.Polygons[0].TagObject, &house);
  EXPECT_FALSE(houses.UseOwnProps);

  // A refill keeps the one frame; after the world deletes the field the sheet keeps its picture.
  plot.isNew = false;
  plot.FillWorldObjects();
  EXPECT_EQ(plot.Items.size(), 3u);
  // Clears both pointers to the field, ParentDelone and the drawing's TagObject. The refill after
  // it has no field to read and must keep the three items it finds.
  plot.ForgetObject(&field);
  EXPECT_EQ(plot.ParentDelone, nullptr);
  EXPECT_EQ(dynamic_cast<const TDrawingDelone&>(*plot.Items[0]).DeloneRec.TagObject, nullptr);
  plot.FillWorldObjects();
  EXPECT_EQ(plot.Items.size(), 3u);
  EXPECT_FALSE(sheet_tests::Paint(plot).CallsOf(TCanvasCall::FillPolygons).empty());
}

// A flat field 1.5 m up takes in the house its plane cuts, not the road on the ground under it:
// the field's sheet draws the house once, from the field, and the road over the field.
TEST(FillDeloneScene, TheBodiesAFlatFieldDidNotTakeInAreDrawnOverIt) {
  SchemeScope scheme;
  TWorld world;
  world.DeloneList.push_back(OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  TDelone& field = *world.DeloneList[0];
  field.BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{10, 10, 0}};
  // The reference returned stays valid when WBodyes grows, because the vector moves the owning
  // pointers and not the bodies. The outline is a closed square of 2 m whose last point repeats
  // the first.
  const auto addBody = [&world](std::uint8_t tip, double x0) -> TBody& {
    auto body = std::make_unique<TBody>(tip);
    body->Visible = true;
    body->DownBound = {{x0, 1, 0}, {x0 + 2, 1, 0}, {x0 + 2, 3, 0}, {x0, 3, 0}, {x0, 1, 0}};
    world.WBodyes.push_back(std::move(body));
    return *world.WBodyes.back();
  };
  TBody& house = addBody(kBodyBuilding, 1);
  TBody& road = addBody(kBodyRoad, 5);
  // The house is now reachable in two ways, as a world body and as an included object, and the
  // sheet must still draw it once. The road is reachable only as a world body.
  field.IncludedObjects = {{&house, {{{1, 1, 0}, {3, 1, 0}, {3, 3, 0}}}, {}}};
  TGDIPPlot plot;
  OpenFieldSheet(plot, world, field, 1000);
  EXPECT_EQ(ItemNames(plot), (std::vector<std::string>{"Поле 1", "Здания", "Дорожное полотно", "Рамка"}));
  const auto* roads = dynamic_cast<const TDrawingPolygonsSet*>(plot.GetItemByName("Дорожное полотно"));
  ASSERT_NE(roads, nullptr);
  ASSERT_EQ(roads->Polygons.size(), 1u);
  EXPECT_EQ(roads->Polygons[0].TagObject, &road);
  EXPECT_TRUE(roads->isPlane);
  const auto* houses = dynamic_cast<const TDrawingPolygonsSet*>(plot.GetItemByName("Здания"));
  ASSERT_NE(houses, nullptr);
  ASSERT_EQ(houses->Polygons.size(), 1u) << "the house once";
  EXPECT_EQ(houses->Polygons[0].TagObject, &house);
}

// Here the deletion goes through the world while a view joins it to the sheet, instead of a direct
// ForgetObject call. The raw pointer must not be used after DeleteDelone.
TEST(FillDeloneScene, AFieldTheWorldDeletesLeavesTheSheetsPictureAsItWas) {
  SchemeScope scheme;
  TWorld world;
  world.DeloneList.push_back(OneTriangleField({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
  TDelone* field = world.DeloneList[0].get();
  field->BoundBox2D = {TXYZ{0, 0, 0}, TXYZ{10, 10, 0}};
  TGDIPPlot plot;
  OpenFieldSheet(plot, world, *field, 800);
  sheet_tests::TSheetView view(world, plot);
  ASSERT_TRUE(world.DeleteDelone(field));
  EXPECT_EQ(plot.ParentDelone, nullptr);
  EXPECT_EQ(dynamic_cast<const TDrawingDelone&>(*plot.Items[0]).DeloneRec.TagObject, nullptr);
  plot.FillWorldObjects();
  EXPECT_EQ(plot.Items[0]->Name, "Поле 1");
  // The fill is still painted, so the drawing has to own its triangles and not borrow them from
  // the deleted field.
  EXPECT_FALSE(sheet_tests::Paint(plot).CallsOf(TCanvasCall::FillPolygons).empty());
}

}  // namespace
