// The sheets of coordinate grids, raster underlays and outline bodies, edited as a person does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ScriptedUserInteraction.h"
#include "views/inspector/FactorSheetFixture.h"
#include "views/inspector/GuideHost.h"
#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/Rasters.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {


// The shared sheet fixture, with a world for the sheets' objects.
class SheetTest : public factorsheets::SheetFixture {
 protected:
  // Looks among the visible lines, so a row in a closed group counts as missing. The reference
  // points into editor.Lines; ask again after a refill instead of keeping it.
  const TEditorLine& Line(const std::string& key) {
    const int row = editor.LineOf(key);
    EXPECT_GE(row, 0) << key;
    // A missing key gives -1, which is raised to 0 so that the test fails on the expectation above
    // and still gets a line back. With no lines at all, at() throws.
    return editor.Lines.at(static_cast<std::size_t>(std::max(row, 0)));
  }
  int Notices() const { return static_cast<int>(Logged("notice")); }

  // Being a member of the derived class, the world is destroyed before the inherited engine and
  // editor.
  TWorld world;
};

TEST_F(SheetTest, MainGridKeepsItsNameAndAngleOtherGridsMayChangeThem) {
  // The first grid added to a world becomes the main one, so the order of these two calls decides
  // which sheet is locked.
  TCoordNet* main = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  TCoordNet* other = world.AddCoordNet(TXYZ{10, 20, 0}, 30);
  engine.AddNetToProxy(main);
  EXPECT_EQ(Line("Название").Value, "Основная сетка");
  EXPECT_TRUE(Line("Название").ReadOnly);
  EXPECT_TRUE(Line("Угол поворота,°").ReadOnly);
  engine.AddNetToProxy(other);
  EXPECT_FALSE(Line("Название").ReadOnly);
  EXPECT_FALSE(Line("Угол поворота,°").ReadOnly);
  EXPECT_EQ(Line("Угол поворота,°").Value, "30");

  Edit("Название", "Сетка квартала");
  EXPECT_EQ(other->Name, "Сетка квартала");
  // The two edits have different effects: a new name refills the tree without drawing, and a new
  // angle draws once. Each of them also gives one notice, which makes the two counted at the end.
  EXPECT_EQ(std::count(log.begin(), log.end(), "action:ReFillGuide"), 1);
  EXPECT_EQ(host.drawWorlds, 0);
  Edit("Угол поворота,°", "45");
  EXPECT_EQ(other->NetAngle, 45);
  EXPECT_EQ(host.drawWorlds, 1);
  EXPECT_EQ(Notices(), 2);
}

TEST_F(SheetTest, GridGroupsStartOpenAndRepaintTheScenesOnceThroughTheGroup) {
  TCoordNet* net = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  net->NetOptions.NetLen = {100, 50, 0};
  net->NetOptions.Step = {20, 10, 0};
  engine.AddNetToProxy(net);
  ASSERT_GE(editor.LineOf("по X"), 0) << "the groups start open";
  EXPECT_EQ(Line("Длина осей").Value, "[100; 50]");
  EXPECT_EQ(Line("Шаг по осям").Value, "[20; 10]");
  Edit("X", "12.5");
  EXPECT_EQ(net->NetOptions.NetMin.x, 12.5);
  EXPECT_EQ(host.drawWorlds, 1);
  // The test compares just the first six characters, since it sets no value of its own for the
  // other coordinate of the origin.
  EXPECT_EQ(Line("Начало отсчёта").Value.substr(0, 6), "[12.5;");
  Edit("по Y", "75");
  EXPECT_EQ(net->NetOptions.NetLen.y, 75);
  EXPECT_EQ(host.drawWorlds, 2);
}

TEST_F(SheetTest, GridTransparencyOffersTenEntriesAndShowsTheCaption) {
  TCoordNet* net = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  net->WBAlfaBlend = 0.5;
  engine.AddNetToProxy(net);
  const TEditorLine& opacity = Line("Прозрачность");
  ASSERT_EQ(opacity.PickList.size(), 10u);
  EXPECT_EQ(opacity.PickList.front(), "0.1");
  EXPECT_EQ(opacity.PickList.back(), "1.0");
  // Read-only blocks free typing here, but an entry of the list can still be chosen, as the edit
  // to 0.3 below shows.
  EXPECT_TRUE(opacity.ReadOnly);
  EXPECT_EQ(opacity.Value, "0.5");
  Edit("Прозрачность", "0.3");
  EXPECT_DOUBLE_EQ(net->WBAlfaBlend, 0.3);
  EXPECT_EQ(host.drawWorlds, 1);
  net->WBAlfaBlend = 1.0;
  // The value was changed behind the sheet's back, so the shown values have to be read again
  // before the line is checked.
  engine.FillValuesList();
  EXPECT_EQ(Line("Прозрачность").Value, "1") << "1.0 is no stored value of the list";
  EXPECT_EQ(Line("Цвет").ReadOnly, true);
}

TEST_F(SheetTest, GridSheetWithoutAHostAttachesNoTreeOperations) {
  engine.GuideHost = nullptr;
  TCoordNet* net = world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  world.AddCoordNet(TXYZ{0, 0, 0}, 0);
  // The second grid is used because the main grid's name is read-only and could not show that the
  // edit still works without a host.
  engine.AddNetToProxy(world.Nets[1].get());
  Edit("Название", "x");
  EXPECT_EQ(world.Nets[1]->Name, "x");
  EXPECT_EQ(host.drawWorlds, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "action:ReFillGuide"), 0);
  EXPECT_EQ(net->Name, "Основная сетка");
}

TEST_F(SheetTest, RasterSizesKeepThePictureProportions) {
  struct Case {
    double ratio;
    const char* key;
    const char* text;
    double height;
    double width;
  };
  // The ratio is height divided by width. With 0.5, a height of 50 gives a width of 50 / 0.5 =
  // 100, and a width of 100 gives a height of 100 * 0.5 = 50. A ratio of 0 cannot be divided by,
  // so the other side keeps its 7.
  const Case cases[] = {
      {0.5, "Высота, м", "50", 50, 100},
      {0.5, "Ширина, м", "100", 50, 100},
      {0, "Высота, м", "50", 50, 7},  // no ratio known: the width stays
  };
  for (const Case& c : cases) {
    TGLSRaster raster("plan.png", &world);
    raster.Ratio = c.ratio;
    raster.RealHeight = 3;
    raster.RealWidth = 7;
    engine.AddTextureToProxy(&raster);
    // The scaling group starts closed, and its size rows can be edited once it is open.
    Expand("Масштабирование");
    Edit(c.key, c.text);
    EXPECT_EQ(raster.RealHeight, c.height) << c.key << " ratio " << c.ratio;
    EXPECT_EQ(raster.RealWidth, c.width) << c.key << " ratio " << c.ratio;
    EXPECT_EQ(Line("Ширина, м").Value, FloatToStr(c.width)) << "the refill shows both sizes";
    // The raster lives for one pass of the loop, so the sheet is emptied before the object it
    // shows is destroyed.
    engine.AddEmptyList();
  }
  TTexture texture("plan.png", &world);
  texture.Ratio = 0;
  texture.RealWidth = 7;
  engine.AddBigTextureToProxy(&texture);
  Expand("Масштабирование");
  Edit("Высота, м", "50");
  EXPECT_EQ(texture.RealWidth, 7);
  // Changed while the sheet stays open: the next edit must use the ratio of that moment, 40 / 2 =
  // 20.
  texture.Ratio = 2;
  Edit("Высота, м", "40");
  EXPECT_EQ(texture.RealWidth, 20);
}

TEST_F(SheetTest, RasterFileCannotBeEditedOnEitherKind) {
  TGLSRaster raster("scene.png", &world);
  TTexture texture("under.png", &world);
  // The two kinds have separate entry points: AddTextureToProxy takes a TGLSRaster, and
  // AddBigTextureToProxy takes a TTexture.
  engine.AddTextureToProxy(&raster);
  EXPECT_EQ(Line("Файл").Value, "scene.png");
  EXPECT_TRUE(Line("Файл").ReadOnly);
  engine.AddBigTextureToProxy(&texture);
  EXPECT_EQ(Line("Файл").Value, "under.png");
  EXPECT_TRUE(Line("Файл").ReadOnly);
}

TEST_F(SheetTest, SceneRasterEditsRepaintNothingLargeUnderlayEditsRepaintItsWorld) {
  worldtest::RecordingMirror scene(world, true);
  TGLSRaster raster("scene.png", &world);
  engine.AddTextureToProxy(&raster);
  Expand("Привязка");
  Edit("X", "5");
  EXPECT_EQ(raster.Centroid.x, 5);
  Expand("Привязка");  // closes it, so that the next "Z" is the turn's
  Expand("Поворот");
  Edit("Z", "90");
  EXPECT_EQ(raster.Ang.z, 90);
  Edit("Прозрачность", "0.4");
  EXPECT_EQ(raster.Alfa, 0.4);
  // Three edits have reached the raster by now, and neither the world's mirror nor the host was
  // asked to draw.
  EXPECT_EQ(scene.repaints, 0);
  EXPECT_EQ(host.drawWorlds, 0);

  TTexture texture("under.png", &world);
  // A ratio of 1 makes the height follow the width exactly, so the width edit to 30 below also
  // leaves a height of 30.
  texture.Ratio = 1;
  engine.AddBigTextureToProxy(&texture);
  Expand("Привязка");
  Expand("Масштабирование");
  const std::pair<const char*, const char*> edits[] = {
      {"X", "3"}, {"Поворот, °", "15"}, {"Ширина, м", "30"}, {"Прозрачность", "0.6"}};
  int expected = 0;
  for (const auto& [key, text] : edits) {
    Edit(key, text);
    // Counting up inside the comparison demands exactly one repaint per edit, so a missing or a
    // double one is reported with its row.
    EXPECT_EQ(scene.repaints, ++expected) << key;
  }
  EXPECT_EQ(texture.DownLeft.x, 3);
  EXPECT_EQ(texture.Ang.z, 15);
  EXPECT_EQ(texture.RealHeight, 30);
  EXPECT_EQ(texture.Alfa, 0.6);
  const int row = editor.LineOf("Масштабирование");
  // The button works on the current row, so the row has to be selected first.
  editor.SetRow(row);
  engine.EditButtonClick();
  EXPECT_EQ(scene.repaints, expected + 1) << "the scaling group's button repaints the views";
}

TEST_F(SheetTest, RasterGroupsStartClosedAndShowSummaries) {
  TGLSRaster raster("scene.png", &world);
  raster.Centroid = {1, 2, 3};
  engine.AddTextureToProxy(&raster);
  // A result of -1 means that the row is not visible, here because its group is closed.
  EXPECT_EQ(editor.LineOf("X"), -1);
  EXPECT_EQ(Line("Привязка").Value, "[1; 2; 3]");
  EXPECT_TRUE(Line("Привязка").ReadOnly);
  EXPECT_EQ(Line("Масштабирование").EditStyle, TEditStyle::Ellipsis);
}

TEST_F(SheetTest, PolylineShowsItsOwnerAndAnEditOfItChangesNothing) {
  TBody* road = world.AddBody(std::make_unique<TBody>(kBodyRoad), false);
  road->Name = "Улица Лесная";
  TPolyLineBody axis;
  axis.Name = "Ось";
  axis.ParentBody = road;
  engine.AddPolyLineBodyToProxy(&axis);
  EXPECT_EQ(Line("Название").Value, "Ось");
  EXPECT_EQ(Line("Владелец").Value, "Улица Лесная");
  // The owner row accepts typing but stores nothing: after "12" is entered, both names are as
  // before.
  EXPECT_FALSE(Line("Владелец").ReadOnly);
  Edit("Владелец", "12");
  EXPECT_EQ(road->Name, "Улица Лесная");
  EXPECT_EQ(axis.Name, "Ось");
  // The test set this link by hand, so it also removes it before the outline is destroyed.
  axis.ParentBody = nullptr;

  TPolyLineBody free;
  engine.AddPolyLineBodyToProxy(&free);
  EXPECT_EQ(Line("Владелец").Value, "нет");
  Edit("Название", "Экран");
  EXPECT_EQ(free.Name, "Экран");
}

TEST_F(SheetTest, PolygonHeightChangesOnlyTheHeight) {
  TPolygonBody outline;
  outline.Name = "Лес";
  outline.Height = 12;
  engine.AddPolygonBodyToProxy(&outline);
  EXPECT_EQ(Line("Высота, м").Value, "12");
  // The decimal comma is accepted, and 15,5 is stored as 15.5.
  Edit("Высота, м", "15,5");
  EXPECT_EQ(outline.Height, 15.5);
  EXPECT_EQ(outline.Name, "Лес");
  EXPECT_EQ(Notices(), 1);
}

}  // namespace
