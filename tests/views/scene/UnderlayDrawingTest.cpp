// The world's coordinate grid and the large underlays drawn on the recording painter, and the
// underlay textures kept per context by the cache over a fake texture maker.
#include "views/scene/UnderlayDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "views/scene/ScenePainter.h"
#include "world/Rasters.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

using Kind = TPainterCall::Kind;

// A grid starting at (10, 20, 0.1), 100 m long with a step of 20 m on both axes, seen through a
// view whose box holds all of it. GLBoundDelta is the span of that box: 300 - (-100) = 400.
class GridDrawing : public ::testing::Test {
 protected:
  GridDrawing() {
    view.GLBoundBox = {MakeXYZ(-100, -100, -100), MakeXYZ(300, 300, 300)};
    view.GLDelta = 10;
    view.GLBoundDelta = 400;
    world.ActiveWnd = &view;
    world.NetOptions.NetMin = MakeXYZ(10, 20, 0.1);
    world.NetOptions.NetLen = MakeXYZ(100, 100, 0);
    world.NetOptions.Step = MakeXYZ(20, 20, 0);
    // The low byte is red, so this is pure red; the colour checks below expect x = 1 and z = 0.
    world.NetOptions.Color = 0x0000FF;
  }
  // The view is declared after the world and so is destroyed first; the world must let go of it
  // before that.
  ~GridDrawing() override { world.ActiveWnd = nullptr; }

  // Takes a drawn vertex back from the view's coordinates to world metres, so the tests can
  // compare with the grid's own numbers. The tolerances absorb the rounding of the way there and
  // back.
  TXYZ World(const TColoredVertex& v) const {
    return view.GLToPoint(MakeXYZ(v.Position.x, v.Position.y, v.Position.z));
  }
  // The lines drawn: those of constant x first (vertical in plan), then those of constant y.
  std::vector<TPainterCall> Lines(const TRecordingScenePainter& painter) const {
    std::vector<TPainterCall> lines;
    for (const TPainterCall& c : painter.CallsOf(Kind::Draw)) {
      if (c.primitive == TScenePrimitive::Lines) lines.push_back(c);
    }
    return lines;
  }

  TWorld world;
  worldtest::RecordingMirror view{world, false};
};

}  // namespace

TEST_F(GridDrawing, DrawsOneLinePastTheExtentWhenItIsAMultipleOfTheStep) {
  TRecordingScenePainter painter;
  GLDrawNet(world, painter);
  const auto lines = Lines(painter);
  // An extent of 100 with a step of 20 gives trunc(100 / 20) + 1 = 6 steps, hence 7 lines each
  // way. The loop below indexes the lines, so a wrong count must stop the test here.
  ASSERT_EQ(lines.size(), 14u) << "7 lines each way";
  for (int a = 0; a < 7; ++a) {
    const TXYZ from = World(lines[a].vertices[0]);
    const TXYZ to = World(lines[a].vertices[1]);
    EXPECT_NEAR(from.x, 10 + 20 * a, 1e-4);
    EXPECT_NEAR(to.x, 10 + 20 * a, 1e-4);
    EXPECT_NEAR(from.y, 20, 1e-4);
    EXPECT_NEAR(to.y, 20 + 120, 1e-4) << "the lines reach the last one, 120 m from the origin";
    EXPECT_NEAR(from.z, 0.1, 1e-4);
  }
  EXPECT_NEAR(World(lines[13].vertices[0]).y, 140, 1e-4);
  EXPECT_NEAR(World(lines[13].vertices[1]).x, 130, 1e-4);
  // Red with alpha 0.4, smoothed, 0.5 px wide; the width is 1 again afterwards.
  for (const TPainterCall& line : lines) {
    EXPECT_NEAR(line.color.x, 1, 1e-6);
    EXPECT_NEAR(line.color.z, 0, 1e-6);
    EXPECT_NEAR(line.color.w, 0.4, 1e-6);
  }
  const auto widths = painter.CallsOf(Kind::LineWidth);
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths.front().value, 0.5f);
  EXPECT_EQ(widths.back().value, 1.0f);
  EXPECT_TRUE(painter.SwitchOn(TSceneSwitch::LineSmooth));
}

TEST_F(GridDrawing, AStepOfZeroDrawsNoLinesAcrossThatAxis) {
  struct TCase {
    TXYZ step;
    TXYZ len;
    std::size_t lines;
  };
  const TCase cases[] = {
      {{0, 20, 0}, {100, 100, 0}, 7},   // only the lines of constant y, each of length 0
      {{0, 0, 0}, {100, 100, 0}, 0},
      {{30, 30, 0}, {100, 100, 0}, 10},  // trunc(100 / 30) + 1 = 4 steps: 5 lines each way
      {{20, 20, 0}, {0, 0, 0}, 4},       // one step: two lines each way
  };
  for (const TCase& c : cases) {
    world.NetOptions.Step = c.step;
    world.NetOptions.NetLen = c.len;
    // A fresh painter for each case, so that the lines of the previous one are not counted again.
    TRecordingScenePainter painter;
    GLDrawNet(world, painter);
    EXPECT_EQ(Lines(painter).size(), c.lines) << c.step.x << " " << c.step.y << " " << c.len.x;
  }
}

namespace {

// Texture names handed out in order; a picture named "broken" cannot be read. Contexts are
// switched by the test; the destruction of one is announced by the test.
class FakeTextureMaker : public IUnderlayTextureMaker {
 public:
  const void* CurrentContext() override { return current; }
  // One callback per context: a later watch on the same context replaces the earlier one.
  void WatchContext(const void* context, std::function<void()> gone) override { watchers[context] = std::move(gone); }
  TBuiltTexture Build(const std::string& fileName) override {
    // Counted before the throw, so builds tells attempts and not successes. A failed attempt uses
    // up no texture name.
    ++builds;
    if (fileName.find("broken") != std::string::npos) throw std::runtime_error("unreadable picture");
    return {nextId++, 400, 300};
  }
  // Records the context that is current at the time of the call, which lets the tests check that a
  // texture is deleted in the context it was built in.
  void Delete(const std::vector<unsigned>& ids) override {
    for (unsigned id : ids) deleted.push_back({current, id});
  }
  // The callback is copied out and its entry erased before it runs, so it may change the watchers
  // freely. at() throws if the cache never asked to watch this context.
  void Destroy(const void* context) {
    const auto gone = watchers.at(context);
    watchers.erase(context);
    gone();
  }

  const void* current = nullptr;
  unsigned nextId = 1;
  int builds = 0;
  std::map<const void*, std::function<void()>> watchers;
  std::vector<std::pair<const void*, unsigned>> deleted;
};

// Only the addresses of these two serve as contexts; their values are never read.
const int kContextA = 1;
const int kContextB = 2;

class UnderlayTextures : public ::testing::Test {
 protected:
  UnderlayTextures() {
    world.BoundBox = {MakeXYZ(-200, 100, 0), MakeXYZ(800, 1100, 50)};
    world.WorldZeroHeight = 3;
    maker.current = &kContextA;
  }

  TWorld world;
  FakeTextureMaker maker;
  // Between the maker it uses and the underlay it serves: the underlay is destroyed first, while
  // the cache can still drop its entries, and the maker last.
  TUnderlayTextureCache cache{maker};
  TTexture underlay{"plan.jpg", &world};
};

}  // namespace

TEST_F(UnderlayTextures, TheFirstBuildLaysTheUnderlayOverTheWorldOnce) {
  cache.Init(underlay);
  EXPECT_TRUE(underlay.Inited);
  EXPECT_EQ(underlay.RasterWidth, 400);
  EXPECT_EQ(underlay.RasterHeight, 300);
  // The width spans the world, 800 - (-200) = 1000 m, and the height keeps the picture's
  // proportions: 1000 · 300 / 400 = 750 m.
  EXPECT_DOUBLE_EQ(underlay.RealWidth, 1000);
  EXPECT_DOUBLE_EQ(underlay.RealHeight, 750);
  // The low corner of the world's box in plan, at 0.05 above the WorldZeroHeight of 3.
  EXPECT_EQ(underlay.DownLeft, MakeXYZ(-200, 100, 3.05));
  EXPECT_EQ(cache.Texture(underlay, TUnderlayTextureKind::Render), 1u);

  cache.Init(underlay);
  EXPECT_EQ(maker.builds, 1) << "one texture per context";
  maker.current = &kContextB;
  // Moved by hand before the build in the second context, which must not lay the underlay over the
  // world again.
  underlay.DownLeft = MakeXYZ(5, 5, 5);
  cache.Init(underlay);
  EXPECT_EQ(maker.builds, 2);
  EXPECT_EQ(cache.Texture(underlay, TUnderlayTextureKind::Render), 2u);
  EXPECT_EQ(underlay.DownLeft, MakeXYZ(5, 5, 5)) << "a placed underlay stays where it is";

  TTexture other("other.jpg", &world);
  cache.InitInContext2(other);
  EXPECT_DOUBLE_EQ(other.DownLeft.z, 0.1) << "the world's own drawing lays it at 0.1";
  // The viewer's build has an entry kind of its own and leaves Inited alone; asking for the Render
  // texture, which was not built, gives 0.
  EXPECT_FALSE(other.Inited);
  EXPECT_EQ(cache.Texture(other, TUnderlayTextureKind::Viewer), 3u);
  EXPECT_EQ(cache.Texture(other, TUnderlayTextureKind::Render), 0u);
}

TEST_F(UnderlayTextures, HidingDropsTheTexturesOfEveryContext) {
  cache.Init(underlay);
  maker.current = &kContextB;
  cache.Init(underlay);
  cache.InitInContext2(underlay);
  // Render in context A, Render in B and Viewer in B, with texture names 1, 2 and 3.
  EXPECT_EQ(cache.EntryCount(underlay), 3u);

  underlay.Visible = false;
  cache.Init(underlay);
  EXPECT_EQ(cache.EntryCount(underlay), 0u);
  // The textures of the current context go at once, those of the other when it is current again.
  EXPECT_EQ(maker.deleted.size(), 2u);
  maker.current = &kContextA;
  // The underlay is still hidden: this call builds nothing, but with A current again the waiting
  // texture 1 can be deleted there.
  cache.Init(underlay);
  ASSERT_EQ(maker.deleted.size(), 3u);
  EXPECT_EQ(maker.deleted.back(), (std::pair<const void*, unsigned>{&kContextA, 1u}));

  // Shown again, it is built again.
  underlay.Visible = true;
  cache.Init(underlay);
  EXPECT_EQ(cache.Texture(underlay, TUnderlayTextureKind::Render), 4u);
  cache.InitInContext2(underlay);
  // Three builds before hiding, then one for each kind after showing it again.
  EXPECT_EQ(maker.builds, 5);
  underlay.Visible = false;
  cache.InitInContext2(underlay);
  EXPECT_EQ(maker.builds, 5) << "a hidden underlay builds nothing";
}

TEST_F(UnderlayTextures, ADestroyedContextOrUnderlayLeavesNoEntry) {
  cache.Init(underlay);
  maker.current = &kContextB;
  cache.Init(underlay);
  {
    // Built in context B as texture 3. Leaving the block destroys it while B is still current, so
    // the texture is deleted at once.
    TTexture freed("freed.jpg", &world);
    cache.Init(freed);
    EXPECT_EQ(cache.EntryCount(), 3u);
  }
  EXPECT_EQ(cache.EntryCount(), 2u) << "a freed underlay takes its entries with it";
  ASSERT_EQ(maker.deleted.size(), 1u);
  EXPECT_EQ(maker.deleted.front(), (std::pair<const void*, unsigned>{&kContextB, 3u}));

  // The context is announced as gone while none is current, so its entry must be dropped without
  // relying on a current context.
  maker.current = nullptr;
  maker.Destroy(&kContextA);
  EXPECT_EQ(cache.EntryCount(), 1u);
  maker.current = &kContextA;
  // A context may come back at the same address; an old entry found there would name a texture
  // that died with the former context.
  EXPECT_FALSE(cache.HasEntry(underlay, TUnderlayTextureKind::Render));
}

TEST_F(UnderlayTextures, AFailedReadIsNotRetriedByTheRenderEventButByTheViewerDrawing) {
  TTexture broken("broken.jpg", &world);
  cache.Init(broken);
  cache.Init(broken);
  EXPECT_EQ(maker.builds, 1);
  // The failure is kept as an entry with texture 0, and that is what stops the render path from
  // reading the picture again.
  EXPECT_TRUE(cache.HasEntry(broken, TUnderlayTextureKind::Render));
  EXPECT_EQ(cache.Texture(broken, TUnderlayTextureKind::Render), 0u);
  EXPECT_FALSE(broken.Inited);
  EXPECT_TRUE(broken.Unplaced());

  cache.InitInContext2(broken);
  cache.InitInContext2(broken);
  // One attempt by the render path and two by the viewer drawing, which tries again on each call.
  EXPECT_EQ(maker.builds, 3);
  EXPECT_EQ(cache.EntryCount(broken), 2u) << "the viewer entry is used again";

  // Outside a frame nothing is built.
  maker.current = nullptr;
  cache.Init(underlay);
  EXPECT_EQ(maker.builds, 3);
}

TEST_F(UnderlayTextures, ASelectedUnderlayIsOutlinedThenDrawnAsATexturedQuad) {
  worldtest::RecordingMirror view{world, false};
  view.GLBoundBox = {MakeXYZ(-1000, -1000, -1000), MakeXYZ(2000, 2000, 2000)};
  view.GLDelta = 10;
  view.GLBoundDelta = 3000;
  world.ActiveWnd = &view;
  // Gives the underlay its place and its texture 1; without it there would be no quad to draw.
  cache.Init(underlay);
  underlay.Selected = true;
  underlay.Alfa = 0.6;
  TRecordingScenePainter painter;
  TWorldUnderlayCanvas canvas(world, painter);
  DirectDraw(underlay, cache, canvas, painter);
  // The view is a local, destroyed before the fixture's world, so the world lets go of it once the
  // drawing is recorded.
  world.ActiveWnd = nullptr;

  const auto lines = painter.CallsOf(Kind::Draw);
  ASSERT_EQ(lines.size(), 8u) << "four edges and four corners";
  // The two low bytes are red and green, which together make yellow.
  const TVector4f yellow = PainterColor(0xFFFF, 1);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].primitive, TScenePrimitive::Lines);
    EXPECT_EQ(lines[i].value, 2.0f);
    EXPECT_EQ(lines[i].color.x, yellow.x);
    EXPECT_EQ(lines[i].color.y, yellow.y);
    EXPECT_EQ(lines[i].color.z, yellow.z);
  }
  EXPECT_EQ(lines[4].primitive, TScenePrimitive::Points);
  EXPECT_EQ(lines[4].value, 7.0f);
  EXPECT_EQ(lines[4].color.z, 1.0f) << "DownLeft in $FF0000, blue";
  EXPECT_EQ(lines[4].color.x, 0.0f);
  // The other three corners are drawn with 5, so the DownLeft corner stands out with its 7.
  for (int i = 5; i < 8; ++i) EXPECT_EQ(lines[i].value, 5.0f);

  const auto quads = painter.CallsOf(Kind::DrawTextured);
  ASSERT_EQ(quads.size(), 1u);
  const TPainterCall& quad = quads.front();
  EXPECT_EQ(quad.texture, 1u);
  EXPECT_EQ(quad.color.x, 1.0f);
  EXPECT_FLOAT_EQ(quad.color.w, 0.6f);
  ASSERT_EQ(quad.vertices.size(), 4u);
  // The corners run UpLeft, DownLeft, DownRight, UpRight, and the second coordinate grows
  // downwards: the top of the picture is at 0. A change in only one of the two orders would flip
  // or twist the picture.
  const std::vector<std::array<float, 2>> coords = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  EXPECT_EQ(quad.texCoords, coords);
  const auto at = [&view](const TColoredVertex& v) {
    return view.GLToPoint(MakeXYZ(v.Position.x, v.Position.y, v.Position.z));
  };
  // The upper edge lies at 100 + 750 = 850 and the right one at -200 + 1000 = 800, from the size
  // set by the first build.
  EXPECT_NEAR(at(quad.vertices[0]).y, 850, 1e-2) << "UpLeft";
  EXPECT_NEAR(at(quad.vertices[1]).x, -200, 1e-2) << "DownLeft";
  EXPECT_NEAR(at(quad.vertices[2]).x, 800, 1e-2) << "DownRight";
  EXPECT_NEAR(at(quad.vertices[3]).y, 850, 1e-2) << "UpRight";
  EXPECT_LT(painter.CallsOf(Kind::Draw).size(), painter.Calls().size());

  // Unselected: only the quad; hidden or without a texture in this context: nothing.
  underlay.Selected = false;
  TRecordingScenePainter plain;
  DirectDraw(underlay, cache, canvas, plain);
  EXPECT_TRUE(plain.CallsOf(Kind::Draw).empty());
  EXPECT_EQ(plain.CallsOf(Kind::DrawTextured).size(), 1u);
  // The underlay has a texture only in context A. Drawing must skip it here and not use a name
  // from the other context, nor build one itself.
  maker.current = &kContextB;
  TRecordingScenePainter elsewhere;
  DirectDraw(underlay, cache, canvas, elsewhere);
  GLDraw(underlay, cache, canvas, elsewhere);
  EXPECT_TRUE(elsewhere.Calls().empty());
}
