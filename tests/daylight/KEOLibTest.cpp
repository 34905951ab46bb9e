// The daylight catalogue of room types.

#include <gtest/gtest.h>

#include <array>

#include "daylight/KEOLib.h"
#include "support/ReferenceDatabaseFixture.h"
#include "world/bodies/PropertyRecords.h"

// A number the catalogue does not hold gives row 1 instead of an error: 35 is a gap, and 0 and 85
// lie outside 1..84. A caller can notice this only by comparing the returned RoomType with the
// number asked for.
TEST(KEOLib, RoomTypeLookUp) {
  struct TCase {
    int RoomType;
    int Expected;  // the catalogue row found (1 for the default)
    double PointHeight;
    double KEOup;
    double KEObok;
  };
  const TCase cases[] = {
      {1, 1, 0, 2, 0.5},       {35, 1, 0, 2, 0.5},  {0, 1, 0, 2, 0.5}, {85, 1, 0, 2, 0.5},
      {12, 12, 1.0, 2.5, 0.7}, {67, 67, 0.8, 3, 1}, {54, 54, 0, 3, 1}, {84, 84, 0.8, 2.5, 0.7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.RoomType);
    const TRoomLightProps props = FindRoomLightProps(c.RoomType);
    EXPECT_EQ(props.RoomType, c.Expected);
    EXPECT_DOUBLE_EQ(props.PointHeight, c.PointHeight);
    EXPECT_DOUBLE_EQ(props.KEOup, c.KEOup);
    EXPECT_DOUBLE_EQ(props.KEObok, c.KEObok);
  }
  EXPECT_EQ(FindRoomLightProps(12).RoomTypeName, "Читательские каталоги");
  EXPECT_EQ(FindRoomLightProps(67).RoomTypeName, "Моечные");
  EXPECT_EQ(FindRoomLightProps(67).RoomKategory, 7);
  // Types 19 and 67 have the same name but belong to different kinds, so a name does not identify
  // a row; the number does.
  EXPECT_EQ(FindRoomLightProps(19).RoomTypeName, "Моечные");
  EXPECT_EQ(FindRoomLightProps(19).RoomKategory, 1);
}

// Finds the rows through the look-up alone, without the list of kinds, so the numbers here and in
// the next test check each other.
TEST(KEOLib, CatalogueKindsAndDefaults) {
  // Room types per building kind, counted over every number the catalogue holds.
  std::array<int, 9> perKind{};
  int count = 0;
  for (int type = 1; type <= 84; ++type) {
    const TRoomLightProps props = FindRoomLightProps(type);
    // An unused number comes back as row 1. Without this check 35 would count row 1 a second time
    // and kind 0 would have 7 types, not 6.
    if (props.RoomType != type) continue;
    ++count;
    // The kind is used as an index just below, so a value out of range must end the test here.
    ASSERT_GE(props.RoomKategory, 0);
    ASSERT_LT(props.RoomKategory, 9);
    ++perKind[static_cast<std::size_t>(props.RoomKategory)];
  }
  EXPECT_EQ(count, 83);
  EXPECT_EQ(perKind, (std::array<int, 9>{6, 14, 10, 2, 4, 2, 3, 39, 3}));

  EXPECT_EQ(DefaultRoomLightProps().RoomTypeName, "Жилые комнаты, гостиные, спальни");
  EXPECT_EQ(DefaultOfficeRoomLightProps().RoomType, 7);
  EXPECT_EQ(DefaultOfficeRoomLightProps().RoomKategory, 1);
  EXPECT_EQ(DefaultOfficeRoomLightProps().RoomTypeName,
            "Кабинеты, рабочие комнаты, офисы, представительства");
  EXPECT_DOUBLE_EQ(DefaultOfficeRoomLightProps().PointHeight, 0.8);
  EXPECT_DOUBLE_EQ(DefaultOfficeRoomLightProps().KEOup, 3);
  EXPECT_DOUBLE_EQ(DefaultOfficeRoomLightProps().KEObok, 1);
}

// The second fill must replace the first: adding to it would leave 18 kinds.
TEST(KEOLib, FillRoomKategoriesBuildsNineKindsInCatalogueOrder) {
  FillRoomKategories();
  FillRoomKategories();  // a second fill rebuilds the same catalogue
  const std::vector<TRoomKategory>& kinds = RoomKategories();
  ASSERT_EQ(kinds.size(), 9u);
  const std::array<std::size_t, 9> counts = {6, 14, 10, 2, 4, 2, 3, 39, 3};
  // A kind's position in the list equals its number, so the list can be indexed by kind, and each
  // row carries the number of the kind that holds it.
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    EXPECT_EQ(kinds[k].RoomKategory, static_cast<int>(k));
    EXPECT_EQ(kinds[k].RoomTypes.size(), counts[k]);
    for (const TRoomLightProps& row : kinds[k].RoomTypes) EXPECT_EQ(row.RoomKategory, static_cast<int>(k));
  }
  EXPECT_EQ(kinds[0].RoomKategoryName, "Жилые здания");
  EXPECT_EQ(kinds[7].RoomKategoryName, "Учреждения здравоохранения");
  EXPECT_EQ(kinds[8].RoomKategoryName, "Вокзалы");
  // Kinds 0 to 3 hold 6 + 14 + 10 + 2 = 32 types, so this kind begins at 33 and its third row
  // would be 35 if that number were in use.
  EXPECT_EQ(kinds[4].RoomTypes[2].RoomType, 36);  // 35 is not used
  // The last number is 84 although there are 83 rows, because of the one gap.
  EXPECT_EQ(kinds[8].RoomTypes.back().RoomType, 84);
  EXPECT_EQ(kinds[7].RoomTypes[11].RoomTypeName,
            "Палаты: детских отделений, для новорожденных; интенсивной терапии, послеоперационные, палаты "
            "матери и ребенка");
}

namespace {

// Keeps the process-wide name tables of the other tests as they were.
class KEOTablesLoadTest : public testsupport::ReferenceDatabaseTest {
 protected:
  // The tables are copied before each test and put back in the destructor, which also runs when an
  // ASSERT ends the test early.
  KEOTablesLoadTest() : saved_(KEONameTables()) {}
  ~KEOTablesLoadTest() override { KEONameTables() = saved_; }

 private:
  // Must be a copy: a reference would follow the changes that the test makes.
  TKEONameTables saved_;
};

// Checks how a table is described, not its rows. Value names and field names go in pairs: the
// heading at a position belongs to the database field at the same position. The name column is
// "Name" in each table checked.
void ExpectDescribed(const TRealNameTable& table, const std::string& caption, const std::string& source,
                     const std::vector<std::string>& valueNames, const std::vector<std::string>& fieldNames) {
  EXPECT_EQ(table.TableCaption, caption);
  EXPECT_EQ(table.SourceTableName, source);
  EXPECT_EQ(table.NamesName, "Name");
  EXPECT_EQ(table.ValueNames, valueNames);
  EXPECT_EQ(table.FieldNames, fieldNames);
}

}  // namespace

TEST_F(KEOTablesLoadTest, LoadKEOTablesFillsTheFiveTablesFromTheDatabase) {
  ASSERT_TRUE(Connect(CopyShipped()));
  // Emptied first, so that the rows found below come from this load and not from an earlier test.
  KEONameTables() = TKEONameTables{};
  ASSERT_TRUE(LoadKEOTables());
  const TKEONameTables& t = KEONameTables();
  ExpectDescribed(t.FasadMaterials, "Материалы фасада", "FasadMaterials",
                  {"Средневзвешенный коэф.отражения фасада", "Коэф.отражения материала"},
                  {"KoefOtrFas", "KoefOtrMat"});
  ExpectDescribed(t.Tau1, "Коэф. светопропускания материала", "tau1", {"Значение"}, {"val"});
  ExpectDescribed(t.Tau2, "Коэф. потерь в светопроёмах", "tau2", {"Значение"}, {"val"});
  ExpectDescribed(t.Tau3, "Коэф. потерь в несущих конструкциях", "tau3", {"Значение"}, {"val"});
  ExpectDescribed(t.Tau4, "Коэф. потерь в солнцезащитных устройствах", "tau4", {"Значение"}, {"val"});
  ASSERT_EQ(t.FasadMaterials.Rows.size(), 31u);
  // The values follow the order of the field names: 0.36 is KoefOtrFas and 0.45 is KoefOtrMat.
  EXPECT_EQ(t.FasadMaterials.Rows[0].Values, (std::vector<double>{0.36, 0.45}));
  ASSERT_FALSE(t.Tau3.Rows.empty());
  EXPECT_EQ(t.Tau3.Rows[0].Name, "Несущие конструкции отсутствуют (боковое освещение)");
  EXPECT_FALSE(t.Tau1.Rows.empty());
  EXPECT_FALSE(t.Tau2.Rows.empty());
  EXPECT_FALSE(t.Tau4.Rows.empty());
  EXPECT_EQ(RoomKategories().size(), 9u);

  // After the load a facade material fills both reflectances and a glazing material its tau1.
  TWallProps wall;
  wall.FasadMaterialName = "штукатурка белая";
  // Setting the name alone changes no number; this call looks the name up in the loaded tables and
  // fills in the values, so it must come after both the load and the new name.
  wall.OnFasadMaterialNameChange();
  EXPECT_DOUBLE_EQ(wall.KoefOtrFas, 0.55);
  EXPECT_DOUBLE_EQ(wall.KoefOtrMat, 0.7);
  TGapProps gap;
  gap.tau1Name = "Стеклопакет однокамерный";
  gap.OnTau1NameChange();
  EXPECT_DOUBLE_EQ(gap.tau1, 0.8);

  // A reload of the reference lists rebuilds the same tables.
  const TKEONameTables first = t;
  // The tables from before are held as a copy, because t refers to the live ones and would be
  // compared with itself. Equal sizes show that a reload replaces the rows and does not add to
  // them.
  ASSERT_TRUE(LoadKEOTables());
  EXPECT_EQ(KEONameTables().FasadMaterials.Rows.size(), first.FasadMaterials.Rows.size());
  EXPECT_EQ(KEONameTables().Tau4.Rows.size(), first.Tau4.Rows.size());
  EXPECT_EQ(KEONameTables().Tau1.Rows.back().Name, first.Tau1.Rows.back().Name);
}
