// The overlay of a scene window drawn on the recording painter: the primitives, the render
// event's order and state, the legends, and the marks of sources, points and selected bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "core/Delone.h"
#include "core/VectorMath.h"
#include "platform/ShellServices.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneObjectsTestSupport.h"
#include "views/scene/ScenePainter.h"
#include "world/CoordNet.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/fields/FieldSeries.h"

namespace {

using Kind = TPainterCall::Kind;
using scenetest::ExpectColor;

// Throws at the nth scene primitive drawn.
class ThrowingPainter : public TRecordingScenePainter {
 public:
  // The count is one-based: with 1 the first Draw call throws.
  explicit ThrowingPainter(int failAt) : failAt_(failAt) {}
  // Throws before the base class records the call, so the failing primitive leaves no trace in the
  // list. The counter equals failAt once, so later draws go through and show whether the drawing
  // went on.
  void Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) override {
    if (++draws_ == failAt_) throw std::runtime_error("draw failed");
    TRecordingScenePainter::Draw(primitive, points);
  }

 private:
  int failAt_;
  int draws_ = 0;
};

// Gives the tests two ways to draw: Frame runs single overlay calls between the opening and
// closing of an overlay frame, and Render runs the whole render event. Both record onto a painter
// that the test owns and inspects afterwards.
class SceneOverlayTest : public ::testing::Test {
 protected:
  SceneOverlayTest() { world.MakeDefaultsCurrent(); }

  TSceneViewForm& Form() { return view.Form(); }
  // Runs the call inside a frame drawn on the painter.
  template <typename F>
  void Frame(TRecordingScenePainter& painter, F&& draw) {
    // The projection and context are declared before the frame that uses them, so they outlive it.
    // The frame closes on return, which means a caller reading the painter afterwards sees the
    // state left after closing.
    const TSceneProjection projection(*Form().Tree.GLCamera1, painter.CanvasWidth(), painter.CanvasHeight());
    TSceneRenderContext rci{painter, projection};
    TSceneViewForm::TOverlayFrame frame(Form(), rci);
    draw(rci);
  }
  // Opens no frame of its own: the event is called as it stands, so its own order, state changes
  // and handling of failures are what gets tested.
  void Render(TRecordingScenePainter& painter) {
    const TSceneProjection projection(*Form().Tree.GLCamera1, painter.CanvasWidth(), painter.CanvasHeight());
    TSceneRenderContext rci{painter, projection};
    Form().GLDirectRender(rci);
  }
  // The world point of a scene point drawn.
  TXYZ World(const TVector3f& v) { return Form().SceneToPoint(v); }
  // Leaves out primitives with a colour per vertex, which are recorded as Kind::DrawColored and
  // have to be asked for separately.
  std::vector<TPainterCall> Draws(const TRecordingScenePainter& painter) { return painter.CallsOf(Kind::Draw); }

  TWorld world;
  // Built from world, so it has to be declared after it.
  scenetest::SceneObjectsWorld view{world};
};

// ---- Primitives ------------------------------------------------------------------------------

TEST_F(SceneOverlayTest, ArrowBarbsStartAtTheirShareOfTheLengthAndSpreadAcross) {
  // With inPercent set, width and length are shares of the shaft length: 20 % of 10 m puts a barb
  // 2 m from the head, 10 % puts it 1 m to the side. Otherwise they are metres, as in 10 + 0.5
  // along and 10 ± 0.3 across.
  const struct {
    TXYZ p1, p2;
    bool inPercent;
    double width, length;
    TXYZ barb1, barb2;  // from the head at p1
  } cases[] = {
      // A 10 m shaft along x, 10 % and 20 %: 2 m from the tip, 1 m to either side.
      {{10, 10, 0}, {20, 10, 0}, true, 10, 20, {12, 11, 0}, {12, 9, 0}},
      // Absolute sizes.
      {{10, 10, 0}, {20, 10, 0}, false, 0.3, 0.5, {10.5, 10.3, 0}, {10.5, 9.7, 0}},
      // A vertical shaft has its barbs along x.
      {{10, 10, 0}, {10, 10, 10}, true, 10, 20, {11, 10, 2}, {9, 10, 2}},
  };
  for (const auto& c : cases) {
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext&) {
      Form().DDrawArrow(c.p1, c.p2, 0, true, false, c.inPercent, c.width, c.length, 0x0000FF, 0.5);
    });
    const auto draws = Draws(painter);
    ASSERT_EQ(draws.size(), 1u);
    const auto& v = draws[0].vertices;
    // Six vertices are three separate lines: the shaft at 0 and 1, then the barbs at 2 and 3 and
    // at 4 and 5. A barb runs from its outer end to the head, so index + 1 is the head.
    ASSERT_EQ(v.size(), 6u);
    for (const auto& [index, expected] : {std::pair{2, c.barb1}, std::pair{4, c.barb2}}) {
      const TXYZ barb = World(v[index].Position);
      EXPECT_NEAR(barb.x, expected.x, 1e-4);
      EXPECT_NEAR(barb.y, expected.y, 1e-4);
      EXPECT_NEAR(barb.z, expected.z, 1e-4);
      EXPECT_NEAR(World(v[index + 1].Position).x, c.p1.x, 1e-4);
    }
    // Colours keep red in the low byte, so 0x0000FF is red. The last argument of the call becomes
    // the alpha.
    ExpectColor(draws[0].color, 1, 0, 0, 0.5f);
    // The arrow leaves the line state neutral, so whatever is drawn next does not inherit its
    // width or smoothing.
    EXPECT_FLOAT_EQ(painter.LineWidth(), 1);
    EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineSmooth));
  }
}

TEST_F(SceneOverlayTest, ALineOfWidthZeroIsOnePixelAndLeavesTheWidthAtOne) {
  TRecordingScenePainter painter;
  Frame(painter, [&](TSceneRenderContext&) { Form().DDrawLine({0, 0, 0}, {10, 0, 0}, 0, 0x00FF00, 1.0); });
  const auto widths = painter.CallsOf(Kind::LineWidth);
  // One call sets the width for the line and one puts it back. The first shows that zero is raised
  // to 1 before it reaches the painter.
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_FLOAT_EQ(widths[0].value, 1);
  EXPECT_FLOAT_EQ(widths[1].value, 1);
  const auto draws = Draws(painter);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_TRUE(draws[0].primitive == TScenePrimitive::Lines);
  ExpectColor(draws[0].color, 0, 1, 0, 1);
  EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineSmooth));
}

TEST_F(SceneOverlayTest, AColourTriangleWithOneWhiteCornerIsAllWhite) {
  TRecordingScenePainter painter;
  Frame(painter, [&](TSceneRenderContext&) {
    // The white corner is the second one, yet the first and third are checked as white too. The
    // triangle after it has no white corner and keeps its own colours, which shows that white is
    // the trigger.
    Form().DDrawColorTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0x0000FF, 0xFFFFFF, 0x00FF00);
    Form().DDrawColorTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0x0000FF, 0xFF0000, 0x00FF00);
  });
  const auto draws = painter.CallsOf(Kind::DrawColored);
  ASSERT_EQ(draws.size(), 2u);
  // The alpha of 0.8 is not passed in; the call applies it to both the white and the coloured
  // triangle.
  for (const TColoredVertex& v : draws[0].vertices) ExpectColor(v.Color, 1, 1, 1, 0.8f);
  ExpectColor(draws[1].vertices[0].Color, 1, 0, 0, 0.8f);
  ExpectColor(draws[1].vertices[1].Color, 0, 0, 1, 0.8f);
}

TEST_F(SceneOverlayTest, OutsideARenderEventThePrimitivesDrawNothingAndTheLineSaysSo) {
  Form();
  Form().DDrawPoint({0, 0, 0}, 5, 0, 1.0);
  // The two primitives differ outside a frame: the point returns quietly, while the line throws
  // std::logic_error. Neither call here goes through Frame.
  EXPECT_THROW(Form().DDrawLine({0, 0, 0}, {1, 0, 0}, 1, 0, 1.0), std::logic_error);
}

// ---- Render event ------------------------------------------------------------------------------

TEST_F(SceneOverlayTest, ASelectedGridShowsItsAxesTurnedByItsAngle) {
  auto net = std::make_unique<TCoordNet>(MakeXYZ(0, 0, 0), 0);
  // The grid's near corner is (10, 20) and its sides are 30 and 40 long, so at angle 0 the x axis
  // ends at 10 + 30 = 40, with y still 20.
  net->NetOptions.NetMin = MakeXYZ(10, 20, 0);
  net->NetOptions.NetLen = MakeXYZ(30, 40, 0);
  // Taken before the move, because the world owns the grid from the next line on.
  TCoordNet* grid = net.get();
  world.Nets.push_back(std::move(net));
  world.LastSelected = grid;
  for (const double angle : {0.0, 90.0}) {
    grid->NetAngle = angle;
    TRecordingScenePainter painter;
    Render(painter);
    const auto draws = Draws(painter);
    ASSERT_EQ(draws.size(), 2u);
    const TXYZ ex = World(draws[0].vertices[1].Position);
    if (angle == 0) {
      EXPECT_NEAR(ex.x, 40, 1e-4);
      EXPECT_NEAR(ex.y, 20, 1e-4);
    } else {
      // At 90 degrees the 30 m side points along y from the same corner, so it ends at (10, 20 +
      // 30). The turn is about the near corner, not about the world origin.
      EXPECT_NEAR(ex.x, 10, 1e-4);
      EXPECT_NEAR(ex.y, 50, 1e-4);
    }
    ExpectColor(draws[0].color, 1, 1, 0, 1);
    const auto widths = painter.CallsOf(Kind::LineWidth);
    EXPECT_FLOAT_EQ(widths[0].value, 2);
  }
}

TEST_F(SceneOverlayTest, WithNothingSelectedOnlyTheSourcesAndPointsAreDrawnAndTheDepthTestComesBack) {
  interiortest::AddPointSound(world, MakeXYZ(50, 50, 0))->Visible = true;
  interiortest::AddMicrof(world, MakeXYZ(60, 50, 0))->Visible = true;
  TRecordingScenePainter painter;
  Render(painter);
  const auto draws = Draws(painter);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_TRUE(draws[0].primitive == TScenePrimitive::Points);
  ExpectColor(draws[0].color, 1, 0, 0, 1);
  ExpectColor(draws[1].color, 0, 128 / 255.f, 0, 1);
  // Depth test off before the first mark, on again at the end.
  const auto switches = painter.CallsOf(Kind::Switch);
  // The final state of the depth test would also hold if nothing had touched it, so the event must
  // have recorded at least one switch.
  ASSERT_FALSE(switches.empty());
  EXPECT_TRUE(painter.SwitchOn(TSceneSwitch::DepthTest));
  // No field is active and no face editing is on, so no legend background or box may appear.
  EXPECT_TRUE(painter.CallsOf(Kind::FillRect).empty());
}

TEST_F(SceneOverlayTest, FaceEditingDrawsTheReliefLegendWithoutAnyField) {
  // The box is 1 m high, and the legend runs over that height in steps of 0.1, which gives eleven
  // labels from 0 to 1.
  TBody* relief = world.AddBody(worldtest::MakeBox(kBodyRelief, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 1)), false);
  world.Relief = relief;
  relief->MinColor = 0x0000FF;
  relief->MaxColor = 0xFF0000;
  relief->GAlpha = 0.3;
  // The operation brings up the legend by itself: the world has no field here, and the relief is
  // not selected.
  Form().ActiveOperation = TWorldOperations::wFaceEdit;
  TRecordingScenePainter painter;
  Render(painter);
  const auto texts = painter.CallsOf(Kind::Text);
  ASSERT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts[0].text, " - 0");
  EXPECT_EQ(texts[3].text, " - 0.3");
  EXPECT_EQ(texts[10].text, " - 1");
  // A column at the top left: background then boxes, each filled with the relief's alpha.
  const auto fills = painter.CallsOf(Kind::FillRect);
  // One background and eleven boxes. The background is the first fill, so box i is at index i + 1.
  ASSERT_EQ(fills.size(), 12u);
  EXPECT_EQ(std::tie(fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2), std::make_tuple(6, 6, 76, 166));
  EXPECT_EQ(std::tie(fills[1].x1, fills[1].y1, fills[1].x2, fills[1].y2), std::make_tuple(10, 10, 30, 22));
  EXPECT_FLOAT_EQ(fills[1].penAlpha, 0.3f);
  // The outline is opaque although the box is filled with the relief's alpha of 0.3.
  EXPECT_FLOAT_EQ(painter.CallsOf(Kind::FrameRect)[1].penAlpha, 1);
}

TEST_F(SceneOverlayTest, AFailureInTheEventStillLeavesTheDrawingStateAsTheFrameExpects) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);
  body->Visible = true;
  // Gives the edges one kind that is drawn, so the number of body draws equals the number of edges
  // and the second failure point can be computed from it.
  for (const auto& e : body->Edges) e->tip = kEdgeFeature;
  world.Selection = {body};
  auto net = std::make_unique<TCoordNet>(MakeXYZ(0, 0, 0), 0);
  TCoordNet* grid = net.get();
  world.Nets.push_back(std::move(net));
  // The body's third edge fails inside its own drawing, which goes on with the next step; the
  // grid's first axis fails into the event, which skips the rest.
  for (const int failAt : {3, static_cast<int>(body->Edges.size()) + 1}) {
    SCOPED_TRACE(failAt);
    // The grid is left unselected in the first pass, so the body alone meets that failure. In the
    // second pass the edges use up their draws first, and the next one is the grid's axis.
    world.LastSelected = failAt == 3 ? nullptr : grid;
    ThrowingPainter painter(failAt);
    // Not wrapped in a check for a throw: the event has to keep the painter's exception to itself,
    // or the test fails here.
    Render(painter);
    EXPECT_TRUE(painter.SwitchOn(TSceneSwitch::DepthTest));
    EXPECT_FLOAT_EQ(painter.LineWidth(), 1);
    EXPECT_FLOAT_EQ(painter.PointSize(), 1);
    EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineSmooth));
    EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::PointSmooth));
    EXPECT_FALSE(painter.SwitchOn(TSceneSwitch::LineStipple));
  }
}

// ---- Legends -----------------------------------------------------------------------------------

class SceneLegendTest : public SceneOverlayTest {
 protected:
  // Puts a fake in place of the shell services that supply the colour schemes. The raw pointer is
  // taken before the move so that tests can still add schemes, and the replaced services are kept
  // for the destructor.
  SceneLegendTest() {
    auto shell = std::make_unique<platform::FakeShellServices>();
    shell_ = shell.get();
    previous_ = platform::InstallShellServices(std::move(shell));
  }
  // Puts the previous services back, since the installed ones are shared by the whole process and
  // the fake would otherwise reach later tests. shell_ must not be used after this.
  ~SceneLegendTest() override { platform::InstallShellServices(std::move(previous_)); }
  // Level i stands for 40 + 5 * i. Its colour is red with i in the green byte, so neighbouring
  // boxes can be told apart: level 1 is 0x0001FF.
  void AddScheme(int colours) {
    platform::TColorSheme scheme;
    scheme.ColorShemeMinValue = 40;
    scheme.ColorShemeStep = 5;
    for (int i = 0; i < colours; ++i) scheme.ColorSheme.push_back(0x0000FF | (i << 8));
    shell_->Schemes().push_back(scheme);
  }
  // Relies on the background being filled before the boxes. When nothing is filled it returns a
  // default call, which a test can recognise by its kind.
  TPainterCall Background(int width, int height, int scheme, int placement) {
    TRecordingScenePainter painter(width, height);
    Frame(painter, [&](TSceneRenderContext& rci) { Form().DDrawLegend(rci, scheme, placement); });
    const auto fills = painter.CallsOf(Kind::FillRect);
    return fills.empty() ? TPainterCall{} : fills[0];
  }

  platform::FakeShellServices* shell_ = nullptr;
  std::unique_ptr<platform::IShellServices> previous_;
};

TEST_F(SceneLegendTest, PlacementsPutTheLegendWhereTheTableSays) {
  AddScheme(11);
  AddScheme(0);
  // The size follows from the number of colours n. A row is 8 + 22 * n wide and 30 high, so 11
  // colours give 250; a column is 70 wide and 6 + 14 * n high, so they give 160. The empty scheme
  // leaves the 8 or the 6.
  const struct {
    int width, height, scheme, placement;
    int x1, y1, x2, y2;
  } cases[] = {
      {800, 600, 0, 0, 6, 6, 256, 36},     // 250 x 30 at (6, 6)
      {800, 600, 0, 2, 534, 6, 784, 36},   // 800 - 256 - 10
      {800, 600, 0, 7, 6, 424, 76, 584},   // 600 - 140 - 36, 160 high
      {800, 600, 0, 5, 534, 560, 784, 590},
      {800, 600, 0, 8, 720, 6, 790, 166},
      {800, 600, 1, 0, 6, 6, 14, 36},      // no colours: 8 wide
      {800, 600, 1, 6, 6, 6, 76, 12},      // no colours: 6 high
      {800, 600, 7, 0, 6, 6, 256, 36},     // an index past the list takes scheme 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement * 10 + c.scheme);
    const TPainterCall bg = Background(c.width, c.height, c.scheme, c.placement);
    EXPECT_EQ(std::tie(bg.x1, bg.y1, bg.x2, bg.y2), std::tie(c.x1, c.y1, c.x2, c.y2));
    ExpectColor(bg.color, 1, 1, 1, 1);
  }
  // Placement 10 is outside the table, so no background is drawn and the default call comes back.
  EXPECT_EQ(Background(800, 600, 0, 10).kind, TPainterCall{}.kind);
}

TEST_F(SceneLegendTest, SchemeLevelsAreLabelledWithTheirValuesInFontFour) {
  AddScheme(3);
  TRecordingScenePainter painter;
  Frame(painter, [&](TSceneRenderContext& rci) { Form().DDrawLegend(rci, 0, 0); });
  const auto texts = painter.CallsOf(Kind::Text);
  ASSERT_EQ(texts.size(), 3u);
  // The second level of the scheme: 40 + 5 * 1.
  EXPECT_EQ(texts[1].text, "45");
  EXPECT_EQ(texts[1].font, TSceneFontId::GLWindowsBitmapFont4);
  // One box pitch of 22 to the right of the legend's left edge at 6, plus 6 more; the label is 16
  // below the top edge.
  EXPECT_EQ(std::tie(texts[1].x1, texts[1].y1), std::make_tuple(6 + 22 + 6, 6 + 16));
  const auto fills = painter.CallsOf(Kind::FillRect);
  // Fill 0 is the background, so fill 2 is the second box, whose 0x0001FF has 1 in the green byte.
  ExpectColor(fills[2].color, 1, 1 / 255.f, 0, 1);
  EXPECT_FLOAT_EQ(fills[2].penAlpha, 1);
}

TEST_F(SceneLegendTest, ASimpleLegendHasABoxPerWholeStepAndUsesFontFiveAcross) {
  TRecordingScenePainter painter;
  Frame(painter, [&](TSceneRenderContext& rci) {
    // From 0 to 1 in steps of 0.3 there are boxes at 0, 0.3, 0.6 and 0.9. The upper limit gets
    // none, because 1 is not a whole number of steps away.
    Form().DDrawSimpleLegend(rci, 0, 1, 0x0000FF, 0xFF0000, 0.5, 0.3, 0);
  });
  const auto texts = painter.CallsOf(Kind::Text);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3].text, "0.9");
  EXPECT_EQ(texts[0].font, TSceneFontId::GLWindowsBitmapFont5);
  // Such a step could not lead from the lower limit to the upper one. The call has to leave before
  // it touches the painter, so even a state change would fail the test.
  for (const double step : {0.0, -0.1}) {
    TRecordingScenePainter none;
    Frame(none, [&](TSceneRenderContext& rci) { Form().DDrawSimpleLegend(rci, 0, 1, 0, 0, 1, step, 0); });
    EXPECT_TRUE(none.Calls().empty());
  }
}

// The active field's legend is titled with the unit of the series shown, in a band on the side
// of the legend that faces the viewer's middle; the legend itself stays where its table puts it.
TEST_F(SceneLegendTest, TheActiveFieldsLegendIsTitledWithTheUnitOfItsSeries) {
  AddScheme(11);
  world.DeloneList.push_back(std::make_unique<TDelone>());
  TDelone& field = *world.DeloneList.back();
  // A plain pointer to a field owned by DeloneList. The legend appears for the active field, with
  // both Visible and ShowLegend set here.
  world.ActiveDelone = &field;
  field.Visible = true;
  field.ShowLegend = true;
  field.ValuesNames = NoiseFieldSeriesNames();
  // The band is 70 wide and 16 high and touches the legend. The top row ends at 36, so the band
  // runs from 36 to 52; the bottom column starts at 424, so it runs from 408. At the right the row
  // ends at 784, and 784 - 70 = 714.
  const struct {
    int kind, series, placement;
    const char* unit;  // empty: no band
    int x1, y1, x2, y2;
  } cases[] = {
      {kFieldNoise, 0, 0, "дБ(А)", 6, 36, 76, 52},     // equivalent level; band below the top row
      {kFieldNoise, 12, 7, "дБ(А)", 6, 408, 76, 424},  // night maximum; band above the bottom column
      {kFieldNoise, 22, 2, "дБ(А)", 714, 36, 784, 52},  // Lden; band at the right end
      {kFieldNoise, 4, 0, "дБ", 6, 36, 76, 52},        // an octave band
      {kFieldAirDispersion, 0, 0, "", 0, 0, 0, 0},      // no unit known: no band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series);
    field.DataFieldType = c.kind;
    field.CurValueIndex = c.series;
    field.LegendLayout = c.placement;
    TRecordingScenePainter painter(800, 600);
    const TSceneProjection projection(*Form().Tree.GLCamera1, 800, 600);
    TSceneRenderContext rci{painter, projection};
    // Called without an overlay frame around it, as this is a render event and not a single
    // primitive.
    Form().GLDirectOpenGL2Render(rci);
    const auto texts = painter.CallsOf(Kind::Text);
    const auto band = std::find_if(texts.begin(), texts.end(), [&](const TPainterCall& t) { return t.text == c.unit; });
    const auto fills = painter.CallsOf(Kind::FillRect);
    ASSERT_FALSE(fills.empty());
    if (std::string(c.unit).empty()) {
      EXPECT_EQ(fills.size(), 12u) << "the background and the eleven boxes only";
      continue;
    }
    ASSERT_NE(band, texts.end());
    // The band is filled before the legend: it is fill 0, followed by the background and the
    // eleven boxes.
    ASSERT_EQ(fills.size(), 13u);
    EXPECT_EQ(std::tie(fills[0].x1, fills[0].y1, fills[0].x2, fills[0].y2), std::tie(c.x1, c.y1, c.x2, c.y2));
    ExpectColor(fills[0].color, 1, 1, 1, 1);
    // The text is inset by 4 across and 2 down from the band's corner.
    EXPECT_EQ(std::tie(band->x1, band->y1), std::make_tuple(c.x1 + 4, c.y1 + 2));
  }
}

TEST_F(SceneLegendTest, WithoutSchemesNoLegendIsDrawn) {
  TRecordingScenePainter painter;
  // The rule that an unknown index takes scheme 0 has nothing to fall back on here, so an empty
  // list has to be caught first.
  Frame(painter, [&](TSceneRenderContext& rci) { Form().DDrawLegend(rci, 0, 0); });
  EXPECT_TRUE(painter.Calls().empty());
}

// ---- Sources, points, bodies ---------------------------------------------------------------------

TEST_F(SceneOverlayTest, CompositeSourcesThroughOneWallAreDrawnApartAlongIt) {
  // Brings its own world, so the test needs a second window, view2, and leaves the fixture's world
  // unused.
  interiortest::BuildingWorld building(20, 10, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
  building.body->Visible = true;
  TRoomWall* wall = interiortest::WallAlong(*room, {0, 0, 0}, {10, 0, 0});
  ASSERT_NE(wall, nullptr);
  // Both sources have the same position, wall and far point, so undisplaced they would cover one
  // another. They differ in that the second one has ComplexRoom set and is disabled.
  TSoundObj* out = interiortest::AddComplexSound(building.world, *room, MakeXYZ(5, 0, 1));
  out->ParentRoomWall = wall;
  out->ComplexPoint = MakeXYZ(5, -5, 1);
  out->Visible = true;
  TSoundObj* in = interiortest::AddComplexSound(building.world, *room, MakeXYZ(5, 0, 1));
  in->ParentRoomWall = wall;
  in->ComplexRoom = room;
  in->ComplexPoint = MakeXYZ(5, -5, 1);
  in->Visible = true;
  in->Disabled = true;
  scenetest::SceneObjectsWorld view2(building.world);
  TSceneViewForm& form = view2.Form();
  TRecordingScenePainter painter;
  const TSceneProjection projection(*form.Tree.GLCamera1, 800, 600);
  TSceneRenderContext rci{painter, projection};
  {
    // The inner scope closes the frame before the recorded calls are read.
    TSceneViewForm::TOverlayFrame frame(form, rci);
    form.DDrawPointSoundsAndMicrofs(rci);
  }
  const auto draws = painter.CallsOf(Kind::Draw);
  // Each: the arrow, the start point, the end point.
  ASSERT_EQ(draws.size(), 6u);
  // Three draws per source, so the second source's arrow is at index 3. Both arrows start 0.2 m
  // from the shared x of 5, in opposite directions along the wall.
  const TXYZ start1 = form.SceneToPoint(draws[0].vertices[0].Position);
  const TXYZ start2 = form.SceneToPoint(draws[3].vertices[0].Position);
  EXPECT_NEAR(start1.x, 4.8, 1e-4);
  EXPECT_NEAR(start2.x, 5.2, 1e-4);
  // The 5 m arrow: barbs from 1 m along it, 0.5 m to either side.
  const TXYZ barb = form.SceneToPoint(draws[0].vertices[2].Position);
  EXPECT_NEAR(barb.y, -1, 1e-4);
  // The absolute value accepts a barb on either side of the shaft.
  EXPECT_NEAR(std::abs(barb.x - 4.8), 0.5, 1e-4);
  // Aqua faded for the normal look, silver for the disabled one.
  ExpectColor(draws[0].color, 0, 1, 1, 0.6f);
  ExpectColor(draws[1].color, 1, 0, 0, 0.6f);
  ExpectColor(draws[2].color, 0, 128 / 255.f, 0, 0.6f);
  ExpectColor(draws[3].color, 0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 0.6f);
  // The disabled look fades the arrow but not its start point, which is opaque silver. The enabled
  // source has both faded to 0.6.
  ExpectColor(draws[4].color, 0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 1);
}

TEST_F(SceneOverlayTest, SourceMarksFollowTheirStateAndDirection) {
  const auto mark = [this](TSoundObj* snd) {
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext& rci) { Form().DDrawPointSoundsAndMicrofs(rci); });
    std::vector<TPainterCall> draws = Draws(painter);
    (void)snd;
    return draws;
  };
  TSoundObj* snd = interiortest::AddPointSound(world, MakeXYZ(50, 50, 0));
  snd->Visible = true;
  // The source is disabled as well as directed, to show that being disabled does not hide the
  // arrow.
  snd->UseDirection = true;
  snd->Direction = MakeXYZ(1, 0, 0);
  snd->Disabled = true;
  auto draws = mark(snd);
  ASSERT_EQ(draws.size(), 2u);  // the point and its direction arrow, disabled or not
  ExpectColor(draws[1].color, 0, 0, 1, 0.5f);
  snd->Disabled = false;
  snd->UseDirection = false;
  // The selection raises the size from 6 to 7 and turns red into yellow. If the window also holds
  // the source as its selected sound, blue wins over yellow and the size stays 7.
  const struct {
    bool selected, windowSelected;
    float size;
    float r, g, b;
  } cases[] = {{false, false, 6, 1, 0, 0}, {true, false, 7, 1, 1, 0}, {true, true, 7, 0, 0, 1}};
  for (const auto& c : cases) {
    snd->Selected = c.selected;
    Form().SelectedSound = c.windowSelected ? snd : nullptr;
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext& rci) { Form().DDrawPointSoundsAndMicrofs(rci); });
    ASSERT_EQ(Draws(painter).size(), 1u);
    ExpectColor(Draws(painter)[0].color, c.r, c.g, c.b, 1);
    EXPECT_FLOAT_EQ(painter.CallsOf(Kind::PointSize)[0].value, c.size);
  }
  // The last case left the window pointing at the source; this clears it before the world and the
  // window are torn down.
  Form().SelectedSound = nullptr;
}

TEST_F(SceneOverlayTest, PointsInRoomsOfHiddenBuildingsAreNotMarked) {
  interiortest::BuildingWorld building(20, 10, 6);
  TFloor* storey = interiortest::AddPlainFloor(*building.body, interiortest::Rect(0, 0, 20, 10), 0, 3);
  TRoom* room = interiortest::AddRoom(*storey, interiortest::Rect(0, 0, 10, 5), "Цех", 3);
  TMicrofObj* inside = interiortest::AddMicrof(building.world, MakeXYZ(5, 2, 1));
  // The link to the room is what ties the point to the building. The other point has no room set
  // and is drawn in both passes.
  inside->ParentRoom = room;
  inside->Visible = true;
  interiortest::AddMicrof(building.world, MakeXYZ(50, 50, 1))->Visible = true;
  scenetest::SceneObjectsWorld view2(building.world);
  TSceneViewForm& form = view2.Form();
  for (const bool shown : {false, true}) {
    // Both points stay visible throughout; just the building's own flag changes, and the count
    // goes from 1 to 2.
    building.body->Visible = shown;
    TRecordingScenePainter painter;
    const TSceneProjection projection(*form.Tree.GLCamera1, 800, 600);
    TSceneRenderContext rci{painter, projection};
    TSceneViewForm::TOverlayFrame frame(form, rci);
    form.DDrawPointSoundsAndMicrofs(rci);
    EXPECT_EQ(painter.CallsOf(Kind::Draw).size(), shown ? 2u : 1u);
  }
}

TEST_F(SceneOverlayTest, EdgesOfASelectedBodyFollowTheEditingTableAndTheFaceCount) {
  TBody* relief = world.AddBody(worldtest::MakeBox(kBodyRelief, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 1)), false);
  relief->Visible = true;
  // Starts from one common kind, then gives the first four edges one peculiarity apiece, so a
  // colour below can be traced to a single cause.
  for (const auto& e : relief->Edges) e->tip = kEdgeInterior;
  TEdge* chosen = relief->Edges[0].get();
  TEdge* feature = relief->Edges[1].get();
  feature->tip = kEdgeFeature;
  TEdge* marked = relief->Edges[2].get();
  // The mark is the character '1', not the number 1.
  marked->tag = '1';
  TEdge* open = relief->Edges[3].get();
  // Leaves one face on the edge, which makes it an open edge for the colouring by face count.
  open->Faces.resize(1);
  Form().SelectedEdge = chosen;
  // The index counts draws, not edges. The two agree only when no edge before it has extra points.
  const auto colourOf = [&](const TRecordingScenePainter& painter, std::size_t edge) {
    return painter.CallsOf(Kind::Draw).at(edge).color;
  };
  Form().ActiveOperation = TWorldOperations::wEdgeEdit;
  {
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext&) { Form().DDrawBody(relief); });
    // The chosen edge with its two end points, then one line each.
    ExpectColor(colourOf(painter, 0), 1, 1, 0, 1);
    EXPECT_FLOAT_EQ(painter.CallsOf(Kind::LineWidth)[0].value, 3);
    ExpectColor(colourOf(painter, 1), 0, 0, 1, 1);
    // The chosen edge takes three draws, so edge n is found at n + 2 from here on: the feature
    // edge at 3, the marked one at 4, the open one at 5. Having one face makes no difference while
    // edges are being edited.
    ExpectColor(colourOf(painter, 3), 0, 1, 0, 1);                             // kind 1: lime
    ExpectColor(colourOf(painter, 4), 0, 1, 1, 1);                             // marked '1': aqua
    ExpectColor(colourOf(painter, 5), 0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 1);  // kind 0: silver
  }
  Form().ActiveOperation = TWorldOperations::wDefault;
  {
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext&) { Form().DDrawBody(relief); });
    // Outside edge editing the chosen edge loses its yellow and its end points, so draw n is edge
    // n again. The open edge at 3 is now red.
    ExpectColor(colourOf(painter, 0), 0xC0 / 255.f, 0xC0 / 255.f, 0xC0 / 255.f, 1);  // two faces, kind 0
    ExpectColor(colourOf(painter, 1), 0, 1, 0, 1);                                    // two faces, kind 1
    ExpectColor(colourOf(painter, 3), 1, 0, 0, 1);                                    // one face
  }
  relief->Visible = false;
  TRecordingScenePainter none;
  Frame(none, [&](TSceneRenderContext&) { Form().DDrawBody(relief); });
  // Covers state changes too: a hidden body must return before the first painter call, and the
  // empty frame around it records nothing either.
  EXPECT_TRUE(none.Calls().empty());
}

TEST_F(SceneOverlayTest, LinksAreDrawnOnlyWhileTheTopologyCheckIsOn) {
  TBody* body = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)), false);
  TBody* other = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(20, 0, 0), MakeXYZ(30, 10, 10)), false);
  body->Visible = other->Visible = true;
  // Linked in one direction, so the marks come from the vertices of the other body.
  body->LinkedBodyes = {other};
  for (const bool check : {false, true}) {
    world.Params.CheckTopology = check;
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext&) { Form().DDrawBodyLinks(body); });
    // One draw per vertex of the linked body with the check on, and none with it off, though the
    // link is there in both passes.
    EXPECT_EQ(painter.CallsOf(Kind::Draw).size(), check ? other->Verts.size() : 0u);
  }
  // Leaves no link between the two bodies by the time the world is destroyed.
  body->LinkedBodyes.clear();
}

TEST_F(SceneOverlayTest, AFieldShowingItsTrianglesWithoutEdgesDrawsNothingElse) {
  TNode node(MakeXYZ(1, 1, 0), 0);
  node.Coord3D = node.Coord;
  auto field = std::make_unique<TDelone>();
  field->Visible = true;
  // The field has a node but no edges. Asking for triangles then suppresses the nodes as well,
  // even with ShowColorPoints on.
  field->ShowTriangs = true;
  field->ShowColorPoints = true;
  field->NodesList.Add(&node);
  TRecordingScenePainter painter;
  Frame(painter, [&](TSceneRenderContext&) { Form().DDrawDelone(field.get()); });
  EXPECT_TRUE(painter.Calls().empty());
  // The same painter is used again; it was just shown to be empty, so the single call found below
  // belongs to the second frame.
  field->ShowTriangs = false;
  Frame(painter, [&](TSceneRenderContext&) { Form().DDrawDelone(field.get()); });
  const std::vector<TPainterCall> nodes = painter.CallsOf(Kind::DrawColored);
  ASSERT_EQ(nodes.size(), 1u);
  ASSERT_EQ(nodes[0].vertices.size(), 1u);
  EXPECT_EQ(nodes[0].primitive, TScenePrimitive::Points);
  EXPECT_NEAR(Distance3D(World(nodes[0].vertices[0].Position), node.Coord3D), 0, 1e-4);
  // The node is a local variable, so it is taken out of the list before the field is destroyed.
  field->NodesList.Clear();
}

// One edge or node as the overlay shows it: its ends (one for a node), colour and width or size.
struct TShownPiece {
  std::vector<TVector3f> ends;
  TVector4f color;
  // The line width for an edge, the point size for a node.
  float size = 0;
};

// Compares exactly, with no tolerance: expected and drawn colours are meant to come from the same
// conversion and so match bit for bit.
bool SameColor(const TVector4f& a, const TVector4f& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool SamePiece(const TShownPiece& a, const TShownPiece& b) {
  const auto same = [](const TVector3f& p, const TVector3f& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  // The counts have to match before the loop, which indexes both lists by the first one's length.
  if (a.ends.size() != b.ends.size() || a.size != b.size) return false;
  for (std::size_t i = 0; i < a.ends.size(); ++i)
    if (!same(a.ends[i], b.ends[i])) return false;
  return SameColor(a.color, b.color);
}

TEST_F(SceneOverlayTest, AFieldsEdgesComeInListOrderByKindThenItsOpenEdgesThenItsNodes) {
  auto field = std::make_unique<TDelone>();
  // A closed outline: the first corner is repeated as the last.
  const TAXYZ outline = {MakeXYZ(0, 0, 1), MakeXYZ(30, 0, 1), MakeXYZ(30, 20, 1), MakeXYZ(0, 20, 1), MakeXYZ(0, 0, 1)};
  field->SetLimits(outline, 5, outline.front(), MakeXYZ(0, 0, 1), 0);
  field->PrepareNodesToWorld();
  int k = 0;
  // Cycles through five colours. The largest factor is 4, and 4 * 0x30 = 0xC0 still fits its byte,
  // so no channel carries into the next.
  for (TNode* n : field->NodesList) n->ColorVal = 0x102030 * (k++ % 5);
  k = 0;
  for (TRib* rib : field->RibsList) {
    // Mixes the kinds so that they alternate in the list. Where both rules match, the kind comes
    // first: at k = 5 the edge becomes kind 2 and its state is left alone, while k = 2 gets state
    // 1. Grouping the drawing by kind would then break the expected order.
    if (rib->tip == 0 && k % 4 == 1) rib->tip = 2;
    if (rib->tip == 0 && k % 3 == 2) rib->state = 1;
    // These edges stay in RibsList too, so they are expected twice: once in their own colour and
    // again in lime after the whole list.
    if (k % 6 == 0) field->LiveRibs.Add(rib);
    ++k;
  }
  // Applies to the nodes; the expected edges below keep an alpha of 1.
  field->AlfaBlend = 0.4;
  field->ColorPointsIntSize = 4;
  field->Visible = field->ShowTriangs = field->ShowColorPoints = true;

  // What one line or point per edge and node shows, in drawing order.
  std::vector<TShownPiece> expected;
  const auto scene = [this](const TXYZ& p) { return Form().PointToScene(p); };
  for (const TRib* rib : field->RibsList) {
    const bool wide = rib->tip == 1 || rib->tip == 2;
    // The kind decides before the state: 1 is black and 2 is white, both two wide. For other kinds
    // state 1 gives lime and anything else silver, one wide.
    const TColor color = rib->tip == 1 ? 0x000000 : rib->tip == 2 ? 0xFFFFFF : rib->state == 1 ? 0x00FF00 : 0xC0C0C0;
    expected.push_back({{scene(rib->Node1->Coord3D), scene(rib->Node2->Coord3D)}, PainterColor(color, 1), wide ? 2.f : 1.f});
  }
  for (const TRib* rib : field->LiveRibs)
    expected.push_back({{scene(rib->Node1->Coord3D), scene(rib->Node2->Coord3D)}, PainterColor(0x00FF00, 1), 1});
  for (const TNode* node : field->NodesList)
    expected.push_back({{scene(node->Coord3D)}, PainterColor(node->ColorVal, 0.4), 4});

  // The second pass draws the same field on a fresh painter and must give the same pieces, so
  // nothing the first pass leaves behind may change the picture.
  for (int frame = 0; frame < 2; ++frame) {
    TRecordingScenePainter painter;
    Frame(painter, [&](TSceneRenderContext&) { Form().DDrawDelone(field.get()); });
    std::vector<TShownPiece> shown;
    for (const TPainterCall& call : painter.CallsOf(Kind::DrawColored)) {
      // Breaks batched calls into single pieces: a Lines call with six vertices counts as three
      // edges, and another primitive as one piece per vertex. The drawing may batch as it likes,
      // provided the order, colours and sizes hold.
      const std::size_t step = call.primitive == TScenePrimitive::Lines ? 2 : 1;
      for (std::size_t i = 0; i + step <= call.vertices.size(); i += step) {
        TShownPiece piece{{}, call.vertices[i].Color, call.value};
        for (std::size_t j = i; j < i + step; ++j) piece.ends.push_back(call.vertices[j].Position);
        if (step == 2) EXPECT_TRUE(SameColor(call.vertices[i + 1].Color, piece.color)) << "one colour per edge";
        shown.push_back(piece);
      }
    }
    // Has to pass before the loop, which indexes both lists.
    ASSERT_EQ(shown.size(), expected.size()) << "frame " << frame;
    for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_TRUE(SamePiece(shown[i], expected[i])) << "piece " << i;
    // Batching must not show in the state either: width and size are back at 1, and smoothing is
    // off.
    EXPECT_TRUE(!painter.SwitchOn(TSceneSwitch::LineSmooth) && !painter.SwitchOn(TSceneSwitch::PointSmooth) &&
                painter.LineWidth() == 1 && painter.PointSize() == 1)
        << "the state as one call per edge and node leaves it";
  }
}

}  // namespace
