// The sheets of antennas, EMI calculation points and the EMI manager, edited as a person does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/EMILib.h"
#include "platform/NumberFormat.h"
#include "views/inspector/EmiSheets.h"
#include "views/inspector/FactorSheetFixture.h"
#include "world/Architect.h"
#include "world/WorldTestSupport.h"

namespace {

using inspectortest::FakeAction;

// Fills the sheet engine, attached to a fake editor, with the rows of an antenna, a calculation
// point or their manager, and checks that model and rows agree after each edit. The constructor
// puts one antenna and one point 20 m apart into a world whose manager takes ownership of both;
// the tests keep raw pointers to them. A test calls one of the emisheets functions, types or
// clicks through the fixture's helpers, then compares the model's fields with the row texts.
// Shielding is switched off at the start, and the last test relies on that.
class EmiSheetTest : public factorsheets::SheetFixture {
 protected:
  EmiSheetTest() : scene(world, true) {
    auto a = std::make_unique<TPointAntenna>(TXYZ{0, 0, 10});
    a->Name = "БС-1";
    a->EMPower = 10;
    a->AntDiagram.isEmpty = false;
    antenna = world.EMIManager->AddSource(std::move(a));
    world.EMIManager->UseShielding = false;
    point = world.EMIManager->AddCalcPoint(std::make_unique<TEmiCalcPoint>());
    point->Name = "Т-1";
    point->Position = {0, 20, 10};
  }

  // Must stay declared before the scene, which is constructed from it and so has to be destroyed
  // first.
  TWorld world;
  worldtest::RecordingMirror scene;
  TPointAntenna* antenna = nullptr;
  TEmiCalcPoint* point = nullptr;
};

TEST_F(EmiSheetTest, TheGainInTimesAndInDecibelsAgreeAfterEveryEdit) {
  FakeAction fileOpen(log, "AntennaFileOpen");
  emisheets::AddAntennaToProxy(engine, antenna, &fileOpen);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Название", "Мощность, Вт", "Коэф.усиления, разы",
                                                  "Коэф. усиления, дБ", "Потери в АФТ, разы",
                                                  "Коэф. влияния подстилающей, разы", "Координаты излучателя",
                                                  "Направление излучения", "Норматив, мкВт/см2",
                                                  "Показывать контур норматива", "Показывать контур диаграммы"}));
  // The action handed to the sheet lands on the first row, the name, and is compared by address,
  // so it must be this very object.
  EXPECT_EQ(engine.ProxyItems.front()->NameActions, (std::vector<IProxyAction*>{&fileOpen}));
  Edit("Коэф. усиления, дБ", "10");
  EXPECT_DOUBLE_EQ(antenna->Ga, 10);
  EXPECT_EQ(editor.ValueOf("Коэф.усиления, разы"), "10");
  EXPECT_EQ(host.drawWorlds, 1) << "the current world is repainted";
  Edit("Коэф.усиления, разы", "2");
  // 10·lg 2 = 3.0103, shown with two decimals.
  EXPECT_EQ(editor.ValueOf("Коэф. усиления, дБ"), "3.01");
  Edit("Коэф. усиления, дБ", "-3");
  EXPECT_EQ(antenna->Ga, 2) << "a negative gain in dB is refused";
  EXPECT_EQ(editor.ValueOf("Коэф. усиления, дБ"), "3.01");
  // A gain of 0 has no finite logarithm, so the decibel row has to show 0 instead of minus
  // infinity.
  Edit("Коэф.усиления, разы", "0");
  EXPECT_EQ(editor.ValueOf("Коэф. усиления, дБ"), "0");
}

TEST_F(EmiSheetTest, MovingAndTurningTheAntennaRepaintsTheSceneAndShowsTheStoredValues) {
  emisheets::AddAntennaToProxy(engine, antenna, nullptr);
  EXPECT_EQ(editor.ValueOf("Координаты излучателя"), "[0; 0; 10]");
  Expand("Координаты излучателя");
  const int repaints = scene.repaints;
  Edit("X", "12.345");
  EXPECT_EQ(antenna->Position.x, 12.345);
  // Rounding belongs to the display only: the model keeps 12.345 while the row shows 12.35.
  EXPECT_EQ(editor.ValueOf("X"), "12.35");
  EXPECT_GT(scene.repaints, repaints);
  Expand("Направление излучения");
  Edit("Горизонтальный угол,°", "0");
  // An angle of 0 points along the X axis. The direction is compared with a tolerance because it
  // is stored as a vector, not as the typed angle.
  EXPECT_NEAR(antenna->Direction.x, 1, 1e-12);
  EXPECT_NEAR(antenna->Direction.y, 0, 1e-12);
  Edit("Норматив, мкВт/см2", "25");
  EXPECT_EQ(antenna->PDU, 25);

  TPointAntenna loose;
  emisheets::AddAntennaToProxy(engine, &loose, nullptr);
  // Eleven is the length of the caption list in the first test: the new sheet replaces the old
  // one, and its groups are closed again.
  EXPECT_EQ(editor.RowCount(), 11) << "an antenna of no manager still gets its sheet";
}

TEST_F(EmiSheetTest, APointShowsItsTotalsAndWhatEachAntennaItSeesContributes) {
  auto second = std::make_unique<TPointAntenna>(TXYZ{50, 20, 10});
  second->Name = "БС-2";
  second->EMPower = 5;
  second->AntDiagram.isEmpty = false;
  world.EMIManager->AddSource(std::move(second));
  emisheets::AddEmiCalcPointToProxy(engine, point);
  EXPECT_EQ(editor.ValueOf("Название"), "Т-1");
  const double ppe = point->PPE();
  EXPECT_GT(ppe, 0);
  // The expected text is formatted from the point's own result, so this checks that the sheet
  // matches the model, not that the physics is right.
  EXPECT_EQ(editor.ValueOf("ППЭ, мкВт/см2"), FormatFloat("0.##", ppe));
  EXPECT_EQ(editor.ValueOf("Е, В/м"), FormatFloat("0.##", point->E()));
  EXPECT_TRUE(ReadOnly("ППЭ, мкВт/см2"));
  EXPECT_TRUE(ReadOnly("Е, В/м"));
  ASSERT_GE(editor.LineOf("БС-1"), 0) << "the group of the sources starts open";
  ASSERT_GE(editor.LineOf("БС-2"), 0);
  const std::vector<std::string> captions = Captions();
  const auto first = std::find(captions.begin(), captions.end(), "БС-1");
  ASSERT_LE(first + 6, captions.end());
  // The five rows straight after the antenna's name are its contribution. They are found by
  // position because the power density caption also stands for the total above and repeats under
  // the second antenna.
  EXPECT_EQ(std::vector<std::string>(first + 1, first + 6),
            (std::vector<std::string>{"ППЭ, мкВт/см2", "E, В/м", "Дистанция, м", "Горизонтальный угол,°",
                                      "Вертикальный угол,°"}));
  // Name + 1 is the power density, + 2 the field strength, + 3 the distance. The point at (0, 20,
  // 10) and the antenna at (0, 0, 10) give 20, and two rows back is the density from source 0.
  const int distanceRow = static_cast<int>(first - captions.begin()) + 3;
  EXPECT_EQ(editor.Lines[static_cast<std::size_t>(distanceRow)].Value, "20");
  EXPECT_EQ(editor.Lines[static_cast<std::size_t>(distanceRow - 2)].Value, FormatFloat("0.##", point->SrcPPE(0)));

  Expand("Координаты точки");
  Edit("Y", "40");
  EXPECT_EQ(point->Position.y, 40);
  EXPECT_EQ(editor.ValueOf("ППЭ, мкВт/см2"), FormatFloat("0.##", point->PPE())) << "rebuilt with the new totals";
}

TEST_F(EmiSheetTest, APointThatSeesNoAntennaHasNoSourcesGroupAndTheManagerShields) {
  TEmiManager empty;
  TEmiCalcPoint alone;
  // The point is linked to its manager by hand, not added to it; with no sources there the total
  // is 0 and the group is left out.
  alone.Manager = &empty;
  emisheets::AddEmiCalcPointToProxy(engine, &alone);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Название", "ППЭ, мкВт/см2", "Е, В/м", "Координаты точки"}));
  EXPECT_EQ(editor.ValueOf("ППЭ, мкВт/см2"), "0");

  emisheets::AddEmiManagerToProxy(engine, world.EMIManager.get());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Общие свойства", "Экранировать зданиями"}));
  EXPECT_TRUE(ReadOnly("Общие свойства"));
  EXPECT_EQ(editor.ValueOf("Экранировать зданиями"), "Нет");
  const int row = editor.LineOf("Экранировать зданиями");
  // Column 1 is the value cell, where the check box is drawn; the click alone changes the model,
  // with no Enter needed.
  engine.MouseDown(TMouseButton::Left, {}, editor.CellX(1, 5), editor.CellY(row));
  EXPECT_TRUE(world.EMIManager->UseShielding) << "the check box is ticked";
}

}  // namespace
