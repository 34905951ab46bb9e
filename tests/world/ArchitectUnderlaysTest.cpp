// The world's coordinate grids and rasters: adding, naming, sizes, deleting, copying into another
// world and moving them with the zero point and the selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainWindowServices.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/TestPaths.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/RasterSizes.h"
#include "world/WorldTestSupport.h"
#include "world/selection/WorldSelection.h"

namespace {

// The start of a baseline JPEG stream up to its frame header, which is all the size reader needs.
std::string JpegHead(int width, int height) {
  // The bytes are given as a list because a string literal would end at its first zero byte.
  std::string b = {'\xFF', '\xD8', '\xFF', '\xC0', '\x00', '\x11', '\x08'};
  // Height comes before width, each as two bytes with the high one first: 300 becomes 01 2C.
  // Values above 65535 would lose their upper bits.
  b += {static_cast<char>(height >> 8), static_cast<char>(height & 0xFF)};
  b += {static_cast<char>(width >> 8), static_cast<char>(width & 0xFF)};
  b += std::string(10, '\x01');
  b += {'\xFF', '\xD9'};
  return b;
}

// A bitmap's file header and information header of that size.
std::string BmpHead(int width, int height) {
  std::string b = "BM";
  // Writes the low byte first, so 400 in four bytes becomes 90 01 00 00, the reverse of the order
  // used in JpegHead.
  const auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put(1000, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  // The fields so far take 30 bytes, and these 24 bring the total to 54, the length of the two
  // headers together.
  b += std::string(24, '\0');
  return b;
}

// A raster of a picture that is added without a word.
TGLSRaster* AddRaster(TWorld& world, const std::string& file) {
  // The expectations do not stop the test, so a failed add still hands its null pointer to the
  // caller.
  TEditOutcome outcome;
  TGLSRaster* raster = world.AddGLSRaster(file, outcome);
  EXPECT_TRUE(outcome.done);
  EXPECT_TRUE(outcome.messages.empty());
  return raster;
}

// Gives each test a scripted user interaction, a temporary folder and a world with known bounds.
// Members are destroyed from the last to the first, so the world goes before the interaction
// service and the folder its pictures lie in.
class WorldUnderlays : public ::testing::Test {
 protected:
  WorldUnderlays() {
    auto script = std::make_unique<platform::ScriptedUserInteraction>();
    ui = script.get();
    scoped = std::make_unique<platform::ScopedUserInteraction>(std::move(script));
    // The bounds are set by hand as no body is added. The box is 200 by 200 with its centre at x =
    // 50, y = 70, and the raster sizes and positions expected below are worked out from these
    // values.
    world.BoundBox = {MakeXYZ(-50, -30, 0), MakeXYZ(150, 170, 40)};
    world.BoundDelta = 200;
    world.WorldZeroHeight = 2;
  }

  std::string Picture(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = dir / name;
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before its path is handed on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  testsupport::TempDir dir;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scoped;
  TWorld world;
};

// ---- Grids -----------------------------------------------------------------------------------

TEST_F(WorldUnderlays, GridsAreNamedInOrderAndTheOptionsCarryTheFarCorner) {
  TNetOptions options;
  options.NetMin = MakeXYZ(10, 20, 0);
  // Here NetLen holds the far corner, not a length. The world turns it into one by subtracting
  // NetMin: 110 - 10 and 120 - 20 both give 100. The z length stays 0 although the near corner is
  // lifted from 0 to 0.1.
  options.NetLen = MakeXYZ(110, 120, 0);
  options.Step = MakeXYZ(5, 5, 0);
  world.Saved = true;
  TCoordNet* main = world.AddCoordNet(options);
  EXPECT_EQ(main->Name, "Основная сетка");
  EXPECT_EQ(main->NetAngle, 0);
  EXPECT_EQ(main->ParentWorld, &world);
  EXPECT_DOUBLE_EQ(main->NetOptions.NetMin.z, 0.1);
  EXPECT_EQ(main->NetOptions.NetLen, MakeXYZ(100, 100, 0));
  EXPECT_EQ(main->NetOptions.Step, MakeXYZ(5, 5, 0));
  EXPECT_FALSE(world.Saved);

  world.Saved = true;
  // The point form takes no far corner and gives the grid a fixed extent of 100 by 100. A height
  // other than 0 is kept, so z stays 3, while the third grid, placed at 0, is lifted to 0.1.
  TCoordNet* second = world.AddCoordNet(MakeXYZ(1, 2, 3), 30);
  EXPECT_EQ(second->Name, "Сетка #2");
  EXPECT_EQ(second->NetAngle, 30);
  EXPECT_EQ(second->NetOptions.NetMin, MakeXYZ(1, 2, 3));
  EXPECT_EQ(second->NetOptions.NetLen, MakeXYZ(100, 100, 3));
  EXPECT_EQ(second->NetOptions.Color, kDefaultNetColor);
  EXPECT_TRUE(second->NetOptions.ShowNet);
  EXPECT_TRUE(world.Saved) << "the point form leaves Saved alone";
  EXPECT_EQ(world.AddCoordNet(MakeXYZ(0, 0, 0), 45)->Name, "Сетка #3");
  EXPECT_DOUBLE_EQ(world.Nets.back()->NetOptions.NetMin.z, 0.1);
}

TEST_F(WorldUnderlays, TheFirstGridAtAPointIsTheMainGridWithoutATurn) {
  // The angle of 30 is dropped because the world has no grid yet; the same angle is kept when a
  // main grid already exists.
  TCoordNet* net = world.AddCoordNet(MakeXYZ(5, 5, 0), 30);
  EXPECT_EQ(net->Name, "Основная сетка");
  EXPECT_EQ(net->NetAngle, 0);
  // Turns add up from the angle of 0: 15 - 5 = 10. The shift is added to NetMin in the same way,
  // with z starting from the lifted 0.1, so 0.5 more gives 0.6.
  net->RotateNet(15);
  net->RotateNet(-5);
  EXPECT_DOUBLE_EQ(net->NetAngle, 10);
  net->ShiftNet(MakeXYZ(1, -2, 0.5));
  EXPECT_EQ(net->NetOptions.NetMin, MakeXYZ(6, 3, 0.6));
}

TEST_F(WorldUnderlays, TheMainGridCannotBeDeleted) {
  worldtest::RecordingMirror scene(world, true);
  TCoordNet* main = world.AddCoordNet(MakeXYZ(0, 0, 0), 0);
  TCoordNet* other = world.AddCoordNet(MakeXYZ(0, 0, 0), 0);
  // The second grid is both selected and shown, so its deletion has something to clean up in each
  // place.
  AddToSelection(world, other, false, true);
  scene.Show(other);
  world.Saved = true;

  const TEditOutcome refused = world.DeleteCoordNet(main);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages,
            std::vector<std::string>{"Нельзя удалить основную сетку! Можно выключить её видимость."});
  EXPECT_TRUE(world.Saved);
  // This grid was never added to the world, so the refusal must leave both of the world's own
  // grids where they are.
  TCoordNet stranger(MakeXYZ(0, 0, 0), 0);
  EXPECT_FALSE(world.DeleteCoordNet(&stranger).done);
  EXPECT_EQ(world.Nets.size(), 2u);

  const TEditOutcome deleted = world.DeleteCoordNet(other);
  EXPECT_TRUE(deleted.done);
  EXPECT_TRUE(deleted.messages.empty());
  EXPECT_EQ(world.Nets.size(), 1u);
  // Selection and LastSelected refer to the grid by address. Both must be emptied along with Nets,
  // or a later selection step would reach a grid that has left the world.
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(world.LastSelected, nullptr);
  EXPECT_TRUE(scene.shown.empty()) << "the grid left the views";
  EXPECT_FALSE(world.Saved);
}

// ---- Scene rasters ---------------------------------------------------------------------------

TEST_F(WorldUnderlays, ASceneRasterIsAsWideAsTheBoundsAndCentredInsideTheirCorner) {
  world.Saved = true;
  TGLSRaster* raster = AddRaster(world, Picture("plan.jpg", JpegHead(400, 300)));
  ASSERT_NE(raster, nullptr);
  EXPECT_TRUE(ui->Shown().empty());
  ASSERT_EQ(world.Textures.size(), 1u);
  EXPECT_EQ(world.Textures.front().get(), raster);
  EXPECT_EQ(raster->ParentWorld, &world);
  EXPECT_EQ(raster->RasterWidth, 400);
  EXPECT_EQ(raster->RasterHeight, 300);
  EXPECT_DOUBLE_EQ(raster->Ratio, 0.75);
  // The width is BoundDelta, and the height follows from the ratio: 300 / 400 = 0.75, and 200 *
  // 0.75 = 150.
  EXPECT_DOUBLE_EQ(raster->RealWidth, 200);
  EXPECT_DOUBLE_EQ(raster->RealHeight, 150);
  // The centre lies half of BoundDelta in from the lower corner: -50 + 100 and -30 + 100. Its z is
  // WorldZeroHeight plus 0.1.
  EXPECT_EQ(raster->Centroid, MakeXYZ(50, 70, 2.1));
  // The corner is the centre less half the real size: 50 - 100 = -50 and 70 - 75 = -5. Its z is
  // 0.1 without WorldZeroHeight, so the two points differ in height by 2.
  EXPECT_EQ(raster->DownLeft, MakeXYZ(-50, -5, 0.1));
  EXPECT_EQ(raster->Ang, MakeXYZ(0, 0, 0));
  EXPECT_DOUBLE_EQ(raster->Alfa, 0.7);
  EXPECT_TRUE(raster->Visible);
  EXPECT_TRUE(raster->Loaded);
  EXPECT_FALSE(raster->NoImageFile);
  EXPECT_FALSE(world.Saved);
}

TEST_F(WorldUnderlays, APictureIsTakenByItsExtensionInAnyLetterCase) {
  struct Case {
    const char* name;
    std::string bytes;
    bool added;
    std::vector<std::string> messages;
  };
  // The png case holds the same bytes as the accepted pictures, so the extension alone turns it
  // away, and with a message. A picture with no height or a cut-off header is refused too, but
  // leaves the message list empty.
  const std::vector<Case> cases = {
      {"a.jpg", JpegHead(40, 20), true, {}},
      {"b.JPEG", JpegHead(40, 20), true, {}},
      {"c.Bmp", BmpHead(40, 20), true, {}},
      {"d.png", JpegHead(40, 20), false, {"Файлы с расширением \"..png\" не поддерживаются!"}},
      {"e", JpegHead(40, 20), false, {"Файлы с расширением \".\" не поддерживаются!"}},
      {"zero.jpg", JpegHead(40, 0), false, {}},
      {"broken.bmp", "BM", false, {}},
  };
  for (const Case& c : cases) {
    // The world is shared by all the cases and its rasters pile up, so each case is measured
    // against the count just before it.
    const std::size_t before = world.Textures.size();
    TEditOutcome outcome;
    TGLSRaster* raster = world.AddGLSRaster(Picture(c.name, c.bytes), outcome);
    EXPECT_EQ(raster != nullptr, c.added) << c.name;
    EXPECT_EQ(outcome.done, c.added) << c.name;
    EXPECT_EQ(world.Textures.size(), before + (c.added ? 1 : 0)) << c.name;
    EXPECT_EQ(outcome.messages, c.messages) << c.name;
    // Both formats must yield the same size: 20 / 40 of the width of 200 is 100.
    if (raster != nullptr) EXPECT_DOUBLE_EQ(raster->RealHeight, 100) << c.name;
  }
}

TEST_F(WorldUnderlays, AMissingPictureIsReported) {
  // The folder exists but the file is never written, so the add fails before anything in the world
  // changes and Saved stays true.
  const std::string name = (dir / "нет.jpg").string();
  world.Saved = true;
  TEditOutcome outcome;
  EXPECT_EQ(world.AddGLSRaster(name, outcome), nullptr);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"Файл подложки: \"" + name + " не найден!"});
  EXPECT_TRUE(world.Textures.empty());
  EXPECT_TRUE(world.Saved);
}

TEST_F(WorldUnderlays, DeletingASceneRasterTakesItOutOfTheWorld) {
  worldtest::RecordingMirror scene(world, true);
  TGLSRaster* kept = AddRaster(world, Picture("a.jpg", JpegHead(40, 20)));
  TGLSRaster* raster = AddRaster(world, Picture("b.jpg", JpegHead(40, 20)));
  AddToSelection(world, raster, false, true);
  scene.Show(raster);
  // It names the world as its parent but is not in Textures, which shows that being in the list is
  // what counts for deletion.
  TGLSRaster stranger("x.jpg", &world);
  world.Saved = true;
  EXPECT_FALSE(world.DeleteGLSRaster(&stranger));
  EXPECT_FALSE(world.DeleteGLSRaster(nullptr));
  EXPECT_TRUE(world.Saved);

  EXPECT_TRUE(world.DeleteGLSRaster(raster));
  ASSERT_EQ(world.Textures.size(), 1u);
  // The raster added first must survive, so the deletion goes by identity and not by position.
  EXPECT_EQ(world.Textures.front().get(), kept);
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_TRUE(scene.shown.empty());
  EXPECT_FALSE(world.Saved);
}

// ---- Large underlays ------------------------------------------------------------------------

TEST_F(WorldUnderlays, AnUnderlayIsLaidOverTheWorldOnceItsPictureSizeIsKnown) {
  // The box becomes 1000 wide while BoundDelta stays at 200, so the width of 1000 expected below
  // can only come from the box. This differs from a scene raster, which takes BoundDelta.
  world.BoundBox = {MakeXYZ(-200, 100, 0), MakeXYZ(800, 1100, 40)};
  TTexture texture("plan.jpg", &world);
  EXPECT_TRUE(texture.Visible);
  EXPECT_FALSE(texture.Selected);
  EXPECT_DOUBLE_EQ(texture.Alfa, 0.8);
  EXPECT_EQ(texture.id, 0u);
  EXPECT_FALSE(texture.Inited);
  EXPECT_TRUE(texture.Unplaced());

  // The size has to be taken before the underlay is laid out, because the height comes from the
  // ratio: 1000 * 0.75 = 750.
  texture.TakePictureSize(400, 300);
  EXPECT_DOUBLE_EQ(texture.Ratio, 0.75);
  texture.LayOverWorld(world.WorldZeroHeight + 0.05);
  EXPECT_DOUBLE_EQ(texture.RealWidth, 1000);
  EXPECT_DOUBLE_EQ(texture.RealHeight, 750);
  // The lower left corner of the bounds is used as it is, and z is the height passed in: 2 + 0.05.
  EXPECT_EQ(texture.DownLeft, MakeXYZ(-200, 100, 2.05));

  // A second build changes nothing.
  world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 10)};
  texture.TakePictureSize(400, 300);
  // The underlay has its place by now, so neither the smaller bounds nor the other height may move
  // it. Without that rule a rebuild would undo what the user had moved or resized.
  texture.LayOverWorld(0.1);
  EXPECT_DOUBLE_EQ(texture.RealWidth, 1000);
  EXPECT_EQ(texture.DownLeft, MakeXYZ(-200, 100, 2.05));

  // A picture of width 0 keeps the ratio it had.
  texture.TakePictureSize(0, 10);
  EXPECT_DOUBLE_EQ(texture.Ratio, 0.75);
}

TEST_F(WorldUnderlays, TheCornersTurnAboutTheLowerLeftCorner) {
  TTexture texture("plan.jpg", &world);
  texture.DownLeft = MakeXYZ(10, 20, 1);
  texture.RealWidth = 40;
  texture.RealHeight = 30;
  // The corners are stored, not worked out on reading, so this call is needed after each change of
  // place, size or angle.
  texture.CalcCorners();
  EXPECT_EQ(texture.UpLeft, MakeXYZ(10, 50, 1));
  EXPECT_EQ(texture.DownRight, MakeXYZ(50, 20, 1));
  EXPECT_EQ(texture.UpRight, MakeXYZ(50, 50, 1));

  texture.Ang.z = 90;
  texture.CalcCorners();
  // The sine and cosine of a right angle are not exact in floating point, so the turned corners
  // are compared by distance.
  const auto near = [](const TXYZ& a, const TXYZ& b) { return Distance3D(a, b) < 1e-9; };
  // A turn by 90 is counterclockwise: the offset (40, 0) becomes (0, 40), (0, 30) becomes (-30, 0)
  // and (40, 30) becomes (-30, 40), each added to DownLeft.
  EXPECT_TRUE(near(texture.DownRight, MakeXYZ(10, 60, 1)));
  EXPECT_TRUE(near(texture.UpLeft, MakeXYZ(-20, 20, 1)));
  EXPECT_TRUE(near(texture.UpRight, MakeXYZ(-20, 60, 1)));
  EXPECT_EQ(texture.DownLeft, MakeXYZ(10, 20, 1));
}

TEST_F(WorldUnderlays, SizesFollowTheRatioAndShiftsMoveThePlacementPoint) {
  TTexture texture("plan.jpg", &world);
  TGLSRaster raster("plan.jpg", &world);
  texture.Ratio = raster.Ratio = 0.75;
  texture.RealWidth = raster.RealWidth = 40;
  // The function is named after the side that was just set, and it works out the other one: 40 *
  // 0.75 = 30. ChangeHeight goes the other way: 60 / 0.75 = 80.
  ChangeWidth(texture);
  ChangeWidth(raster);
  EXPECT_DOUBLE_EQ(texture.RealHeight, 30);
  EXPECT_DOUBLE_EQ(raster.RealHeight, 30);
  texture.RealHeight = raster.RealHeight = 60;
  ChangeHeight(texture);
  ChangeHeight(raster);
  EXPECT_DOUBLE_EQ(texture.RealWidth, 80);
  EXPECT_DOUBLE_EQ(raster.RealWidth, 80);

  // An underlay is placed by DownLeft, but a scene raster by Centroid. Shifting the raster leaves
  // its DownLeft behind, so that field does not tell where a moved raster is.
  texture.ShiftRaster(MakeXYZ(1, 2, 3));
  raster.ShiftRaster(MakeXYZ(1, 2, 3));
  EXPECT_EQ(texture.DownLeft, MakeXYZ(1, 2, 3));
  EXPECT_EQ(raster.Centroid, MakeXYZ(1, 2, 3));
  EXPECT_EQ(raster.DownLeft, MakeXYZ(0, 0, 0));
}

TEST_F(WorldUnderlays, AFreedUnderlayTellsItsViews) {
  std::vector<const TTexture*> told;
  world.BigTextures.push_back(std::make_unique<TTexture>("plan.jpg", &world));
  TTexture* texture = world.BigTextures.back().get();
  // Only the address is recorded. It is compared after the underlay has gone and must not be
  // followed then.
  texture->OnDestroy = [&told](const TTexture& t) { told.push_back(&t); };
  worldtest::RecordingMirror scene(world, true);
  AddToSelection(world, texture, false, true);
  world.Saved = true;

  TTexture stranger("x.jpg", &world);
  EXPECT_FALSE(world.DeleteTexture(&stranger));
  // A refused deletion must not disturb the views; the one rebuild counted further down belongs to
  // the real deletion.
  EXPECT_EQ(scene.rebuilds, 0);
  EXPECT_TRUE(world.DeleteTexture(texture));
  EXPECT_EQ(told, std::vector<const TTexture*>{texture});
  EXPECT_TRUE(world.BigTextures.empty());
  EXPECT_TRUE(world.Selection.empty());
  EXPECT_EQ(scene.rebuilds, 1);
  EXPECT_FALSE(world.Saved);
}

TEST_F(WorldUnderlays, AnUnderlayMadeFromAFileJoinsTheLargeUnderlays) {
  // No picture is written under this name, so joining the list does not depend on reading the
  // file. The underlay stays unplaced until its size is known and it is laid out.
  TTexture* texture = world.GetTextureFromFile("plan.jpg");
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(world.BigTextures.size(), 1u);
  EXPECT_EQ(world.BigTextures.front().get(), texture);
  EXPECT_TRUE(world.Textures.empty());
  EXPECT_EQ(texture->FileName, "plan.jpg");
  EXPECT_EQ(texture->ParentWorld, &world);
  EXPECT_TRUE(texture->Unplaced());
}

// ---- Copies into another world ---------------------------------------------------------------

TEST_F(WorldUnderlays, CopiesIntoAnotherWorldKeepPlacementAndSizes) {
  TWorld other;
  // A raster newly added to this world would be 10 wide, so the width of 80 found on the copy must
  // come from the source.
  other.BoundDelta = 10;
  TGLSRaster* raster = AddRaster(world, Picture("a.jpg", JpegHead(400, 300)));
  // Only the width is changed, and the source keeps its old height of 150. The copy gets 60, so
  // its height is worked out again as 80 * 0.75 and not carried over.
  raster->RealWidth = 80;
  raster->Centroid = MakeXYZ(5, 6, 7);
  raster->DownLeft = MakeXYZ(1, 2, 3);
  raster->Ang = MakeXYZ(0, 0, 33);
  raster->Alfa = 0.4;
  raster->Visible = false;
  TEditOutcome outcome;
  TGLSRaster* copy = world.ExportGLSRaster(raster, &other, outcome);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(outcome.messages.empty());
  ASSERT_EQ(other.Textures.size(), 1u);
  EXPECT_EQ(copy->ParentWorld, &other);
  EXPECT_DOUBLE_EQ(copy->RealWidth, 80);
  EXPECT_DOUBLE_EQ(copy->RealHeight, 60);
  EXPECT_EQ(copy->Centroid, MakeXYZ(5, 6, 7));
  EXPECT_EQ(copy->DownLeft, MakeXYZ(1, 2, 3));
  EXPECT_DOUBLE_EQ(copy->Ang.z, 33);
  EXPECT_DOUBLE_EQ(copy->Alfa, 0.4);
  EXPECT_FALSE(copy->Visible);

  // The export reads the picture file again for the other world, so it fails once the file is
  // gone, even though the source raster is still loaded.
  std::filesystem::remove(raster->FileName);
  EXPECT_EQ(world.ExportGLSRaster(raster, &other, outcome), nullptr)
      << "the other world cannot read the file";
  EXPECT_EQ(outcome.messages,
            std::vector<std::string>{"Файл подложки: \"" + raster->FileName + " не найден!"});
  EXPECT_EQ(other.Textures.size(), 1u);

  TTexture texture("plan.jpg", &world);
  texture.RasterWidth = 400;
  texture.RasterHeight = 200;
  texture.RealWidth = 300;
  // This height does not fit the picture, whose ratio is 200 / 400 = 0.5 and would give 150. The
  // copy of an underlay keeps 120, unlike that of a scene raster.
  texture.RealHeight = 120;
  texture.DownLeft = MakeXYZ(-1, -2, 0.05);
  texture.Ang.z = 12;
  texture.Alfa = 0.3;
  TTexture* bigCopy = world.ExportTexture(&texture, &other);
  ASSERT_NE(bigCopy, nullptr);
  ASSERT_EQ(other.BigTextures.size(), 1u);
  EXPECT_EQ(bigCopy->ParentWorld, &other);
  EXPECT_EQ(bigCopy->FileName, "plan.jpg");
  EXPECT_DOUBLE_EQ(bigCopy->Ratio, 0.5);
  EXPECT_DOUBLE_EQ(bigCopy->RealWidth, 300);
  EXPECT_DOUBLE_EQ(bigCopy->RealHeight, 120);
  EXPECT_EQ(bigCopy->DownLeft, MakeXYZ(-1, -2, 0.05));
  EXPECT_DOUBLE_EQ(bigCopy->Ang.z, 12);
  EXPECT_DOUBLE_EQ(bigCopy->Alfa, 0.3);
  EXPECT_FALSE(bigCopy->Inited);
}

// ---- Moves -----------------------------------------------------------------------------------

TEST_F(WorldUnderlays, TheZeroPointMovesGridsAndRastersOnce) {
  // The world has grid options of its own besides those of the grids in Nets, and the zero point
  // must move both.
  world.NetOptions.NetMin = MakeXYZ(1, 1, 0);
  TCoordNet* net = world.AddCoordNet(MakeXYZ(10, 10, 0), 0);
  TGLSRaster* raster = AddRaster(world, Picture("a.jpg", JpegHead(40, 20)));
  const TXYZ centre = raster->Centroid;
  world.BigTextures.push_back(std::make_unique<TTexture>("b.jpg", &world));
  TTexture* texture = world.BigTextures.back().get();
  texture->DownLeft = MakeXYZ(5, 5, 0);

  // Each object is moved exactly once: the grid goes from 10 to 110 and from 10 to 210, where a
  // second pass would give 210 and 410. Its z starts from the lifted 0.1 and ends at 1.1.
  world.ShiftZeroPoint(MakeXYZ(100, 200, 1), MakeXYZ(0, 0, 0));
  EXPECT_EQ(world.NetOptions.NetMin, MakeXYZ(101, 201, 1));
  EXPECT_EQ(net->NetOptions.NetMin, MakeXYZ(110, 210, 1.1));
  EXPECT_EQ(raster->Centroid, AddXYZ(centre, MakeXYZ(100, 200, 1)));
  EXPECT_EQ(texture->DownLeft, MakeXYZ(105, 205, 1));
}

TEST_F(WorldUnderlays, TheSelectionStepsMoveAndTurnGridsAndRasters) {
  platform::TSelectionSteps& steps = platform::MainWindow().SelectionSteps();
  steps.MainDeltaShift = 2;
  steps.MainAngleShift = 15;
  worldtest::RecordingMirror scene(world, true);
  TCoordNet* net = world.AddCoordNet(MakeXYZ(10, 10, 0), 0);
  TGLSRaster* raster = AddRaster(world, Picture("a.jpg", JpegHead(40, 20)));
  world.BigTextures.push_back(std::make_unique<TTexture>("b.jpg", &world));
  TTexture* texture = world.BigTextures.back().get();
  const TXYZ centre = raster->Centroid;

  AddToSelection(world, net, false, true);
  // Direction 6 adds the step to x, 8 adds it to y, and 0 takes it from z, so this takes the grid
  // from 10 to 12.
  ShiftSelection(world, 6, TSelectionTool::Plain, steps);
  EXPECT_DOUBLE_EQ(net->NetOptions.NetMin.x, 12);
  RotateSelection(world, true, TSelectionTool::Plain, steps);
  EXPECT_DOUBLE_EQ(net->NetAngle, 15);

  AddToSelection(world, texture, false, true);
  ShiftSelection(world, 6, TSelectionTool::Plain, steps);
  ShiftSelection(world, 8, TSelectionTool::Plain, steps);
  // The underlay starts at the origin, so one step in x and one in y bring it to (2, 2, 0).
  EXPECT_EQ(texture->DownLeft, MakeXYZ(2, 2, 0));
  // The flag gives the sense of the turn: true adds the angle step and false subtracts it, hence
  // -15.
  RotateSelection(world, false, TSelectionTool::Plain, steps);
  EXPECT_DOUBLE_EQ(texture->Ang.z, -15);

  AddToSelection(world, raster, false, true);
  world.Saved = true;
  // Counted from here so that the earlier steps do not matter; the shift and the turn that follow
  // must repaint once each.
  const int repaints = scene.repaints;
  ShiftSelection(world, 0, TSelectionTool::Plain, steps);
  EXPECT_EQ(raster->Centroid, AddXYZ(centre, MakeXYZ(0, 0, -2)));
  RotateSelection(world, true, TSelectionTool::Plain, steps);
  EXPECT_DOUBLE_EQ(raster->Ang.z, 15);
  EXPECT_FALSE(world.Saved);
  EXPECT_EQ(scene.repaints, repaints + 2);
  EXPECT_EQ(net->NetOptions.NetMin.x, 12) << "only the last selected object moves";
}

}  // namespace
