// The sheet of the room daylight-factor window, edited as a person does, over name tables filled
// by the fixture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "factors/InsolationFixtures.h"
#include "views/inspector/FactorSheetFixture.h"
#include "views/inspector/WindowSheets.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PropertyRecords.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

using Captions_t = std::vector<std::string>;

// Fills the inspector sheet from a room, its wall, its floor and its window, edits rows as typed
// text and checks both the objects and the rows shown. The fixture swaps the shared name tables
// for small known ones and gives the objects of a ready-made south window scene fixed values.
// AddKeoViewObjToProxy has to run before rows are read or edited, as it puts the object on the
// sheet. The host here just counts recalculation requests, which shows whether an accepted edit
// asked for one.
class CountingHost : public windowsheets::IKEOViewHost {
 public:
  void RecalcAndRefresh() override { ++recalcs; }
  int recalcs = 0;
};

TRealNameTable Table(std::vector<TRealNameValue> rows) {
  TRealNameTable table;
  table.Rows = std::move(rows);
  return table;
}

// KEONameTables gives a reference to tables shared by the whole program, so they are copied in the
// initializer list, before the body overwrites them, and put back by the destructor. Without that,
// later tests would look up these materials.
class WindowSheetTest : public factorsheets::SheetFixture {
 protected:
  WindowSheetTest() : savedTables(KEONameTables()) {
    TKEONameTables& tables = KEONameTables();
    // Each facade material holds two numbers, the facade's coefficient and the material's own.
    // Room surfaces take the second, so "Штукатурка" gives 0.55.
    tables.FasadMaterials = Table({{"Кирпич", {0.3, 0.35}}, {"Штукатурка", {0.5, 0.55}}});
    tables.Tau1 = Table({{"Стекло", {0.8}}, {"Стеклопакет", {0.7}}});
    tables.Tau2 = Table({{"Дерево", {0.75}}, {"ПВХ", {0.8}}});
    tables.Tau3 = Table({{"Нет", {1}}, {"Фермы", {0.9}}});
    tables.Tau4 = Table({{"Нет", {1}}, {"Жалюзи", {0.65}}});

    house = south.building.body;
    room = south.room;
    room->Name = "Кв. 5";
    // The height of the point does not come from this zero: the sheet shows the centroid's 10 plus
    // the height of 1.2, that is 11.2.
    room->CalcPoint = {3.5, 2.25, 0};
    room->Centroid = {3, 2, 10};
    room->CalcPointHeight = 1.2;
    room->LightProps.RoomTypeName = "Жилая комната";
    room->LightProps.PointHeight = 0;
    room->LightProps.KEObok = 0.5;
    wall = south.wall;
    window = south.window;
    window->Props.tau1Name = "Стекло";
    window->Props.tau2Name = "Дерево";
    window->Props.tau3Name = "Нет";
    window->Props.tau4Name = "Нет";
    // Turns the four names into numbers from the tables above: 0.8, 0.75, 1 and 1.
    window->Props.OnTauNameChangeAll();
  }
  ~WindowSheetTest() override { KEONameTables() = savedTables; }

  TKEONameTables savedTables;
  // Owns the scene; the pointers below lead into it and are valid only as long as it lives.
  insolationtest::SouthWindow south;
  TBody* house = nullptr;
  TRoom* room = nullptr;
  TRoomWall* wall = nullptr;
  TGap* window = nullptr;
};

TEST_F(WindowSheetTest, TheRoomShowsItsTypeAndItsPointWithTheHeightAboveTheCentroid) {
  windowsheets::AddKeoViewObjToProxy(engine, room);
  EXPECT_EQ(Captions(), (Captions_t{"Название", "Тип помещения", "Высота УРП,м", "Норматив по КЕО,%",
                                    "Расчётная точка КЕО", "X", "Y", "Z", "РТ задана пользователем",
                                    "Средн. коэф. отражения пола, стен и потолка", "Значение КЕО"}));
  EXPECT_EQ(editor.ValueOf("Тип помещения"), "Жилая комната");
  EXPECT_EQ(editor.ValueOf("Высота УРП,м"), "0.0");
  EXPECT_EQ(editor.ValueOf("Норматив по КЕО,%"), "0.5");
  EXPECT_EQ(editor.ValueOf("Z"), "11.2");
  // The closed group sums up its rows: X, Y, Z and then the user-defined flag as a word.
  EXPECT_EQ(editor.ValueOf("Расчётная точка КЕО"), "[3.5; 2.25; 11.2; Нет]");
  for (const char* key : {"X", "Y", "Z", "Высота УРП,м", "Тип помещения"}) EXPECT_TRUE(ReadOnly(key)) << key;

  // Changed behind the sheet's back, so the Z row goes on showing 11.2 until a rebuild, then 10 +
  // 2 = 12.
  room->CalcPointHeight = 2;
  Edit("Название", "Кв. 6");
  EXPECT_EQ(room->Name, "Кв. 6");
  EXPECT_EQ(editor.ValueOf("Z"), "11.2") << "fixed until the sheet is rebuilt";
  Toggle("РТ задана пользователем");
  EXPECT_TRUE(room->UserDefinedCalcPoint);
  EXPECT_EQ(editor.ValueOf("Z"), "12") << "the toggle rebuilds the sheet";
  EXPECT_EQ(editor.ValueOf("Расчётная точка КЕО"), "[3.5; 2.25; 12; Да]");
}

TEST_F(WindowSheetTest, EveryAcceptedEditRecalculatesTheWindow) {
  CountingHost host;
  // Attached before the sheet is filled, and each edit below has to raise the count by exactly
  // one.
  windowsheets::AttachKEOViewHost(engine, host);
  room->KEOCalculated = true;  // the factor's row is a number, as after a calculation
  windowsheets::AddKeoViewObjToProxy(engine, room);
  Edit("Средн. коэф. отражения пола, стен и потолка", "0.4");
  EXPECT_DOUBLE_EQ(room->RoSr, 0.4);
  EXPECT_EQ(host.recalcs, 1);
  Edit("Значение КЕО", "1.25");
  EXPECT_DOUBLE_EQ(room->GlobalKEO, 1.25);
  EXPECT_EQ(host.recalcs, 2);
}

TEST_F(WindowSheetTest, AFinishingMaterialIsPickedOrTyped) {
  windowsheets::AddKeoViewObjToProxy(engine, wall);
  EXPECT_EQ(Captions(), (Captions_t{"Толщина, м", "Длина, м", "Особые свойства", "Коэф.отр. материала",
                                    "Материал отделки"}));
  // Entries have the form value=caption, here with the same text on both sides.
  EXPECT_EQ(engine.ProxyItems.back()->PickList, (std::vector<std::string>{"Кирпич=Кирпич", "Штукатурка=Штукатурка"}));
  Edit("Материал отделки", "Штукатурка");
  EXPECT_EQ(wall->Props.FasadMaterialName, "Штукатурка");
  EXPECT_DOUBLE_EQ(wall->Props.KoefOtrMat, 0.55);
  // Picking a material also marks the wall as having its own properties.
  EXPECT_TRUE(wall->Props.NoDefault);
  Edit("Материал отделки", "Своя отделка");
  EXPECT_EQ(wall->Props.FasadMaterialName, "Своя отделка") << "a typed name is taken";

  windowsheets::AddKeoViewObjToProxy(engine, room->RoomFloorWall.get());
  EXPECT_EQ(Captions(), (Captions_t{"Коэф.отр. материала", "Материал отделки", "Площадь, м2"}));
  EXPECT_TRUE(ReadOnly("Площадь, м2"));
  // The floor uses the same table and again the second number: 0.35 for "Кирпич".
  Edit("Материал отделки", "Кирпич");
  EXPECT_DOUBLE_EQ(room->RoomFloorWall->Props.KoefOtrMat, 0.35);
}

TEST_F(WindowSheetTest, EditingACoefficientKeepsTheMaterialAndAnotherMaterialRecomputesThem) {
  windowsheets::AddKeoViewObjToProxy(engine, window);
  EXPECT_EQ(Captions(),
            (Captions_t{"Высота, м", "Ширина, м", "Высота подоконника, м", "Сдвиг от угла, м", "Особые свойства",
                        "Азимут, °", "Светопропускающий материал", "t1", "Переплёт", "t2", "Несущая конструкция", "t3",
                        "Солнцезащита", "t4", "t5", "MF (коэф.эксплуатации)"}));
  EXPECT_TRUE(ReadOnly("Азимут, °"));
  // A typed coefficient overrides the table's 0.8 while the name stays, so name and number may
  // differ until a material is chosen again.
  Edit("t1", "0.6");
  EXPECT_DOUBLE_EQ(window->Props.tau1, 0.6);
  EXPECT_EQ(window->Props.tau1Name, "Стекло");
  EXPECT_EQ(editor.ValueOf("Светопропускающий материал"), "Стекло");
  // Set to a value no table row has, past the sheet. Changing the first material then has to bring
  // back the 0.75 of "Дерево", which shows that a hand-set coefficient does not outlive a change
  // of any one material here.
  window->Props.tau2 = 0.1;
  Edit("Светопропускающий материал", "Стеклопакет");
  EXPECT_DOUBLE_EQ(window->Props.tau1, 0.7);
  EXPECT_DOUBLE_EQ(window->Props.tau2, 0.75) << "all four are looked up again";
  EXPECT_EQ(editor.ValueOf("t1"), "0.7");
  Edit("Солнцезащита", "Жалюзи");
  EXPECT_DOUBLE_EQ(window->Props.tau4, 0.65);
}

TEST_F(WindowSheetTest, OtherObjectsGiveNoRowsAndNoObjectTheEmptySheet) {
  windowsheets::AddKeoViewObjToProxy(engine, house->Floors[0].get());
  EXPECT_TRUE(Captions().empty());
  // The floor of the building has no rows on this sheet, yet it becomes the current object; a null
  // object clears the rows and leaves the current object alone.
  EXPECT_EQ(engine.CurObject, house->Floors[0].get());
  windowsheets::AddKeoViewObjToProxy(engine, window);
  windowsheets::AddKeoViewObjToProxy(engine, nullptr);
  EXPECT_TRUE(Captions().empty());
  EXPECT_EQ(engine.CurObject, window) << "the empty sheet keeps the object";
}

}  // namespace
