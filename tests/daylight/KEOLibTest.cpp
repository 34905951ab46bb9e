// The daylight catalogue of room types.

#include <gtest/gtest.h>

#include <array>

#include "daylight/KEOLib.h"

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
  EXPECT_EQ(FindRoomLightProps(19).RoomTypeName, "Моечные");
  EXPECT_EQ(FindRoomLightProps(19).RoomKategory, 1);
}

TEST(KEOLib, CatalogueKindsAndDefaults) {
  // Room types per building kind, counted over every number the catalogue holds.
  std::array<int, 9> perKind{};
  int count = 0;
  for (int type = 1; type <= 84; ++type) {
    const TRoomLightProps props = FindRoomLightProps(type);
    if (props.RoomType != type) continue;
    ++count;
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
