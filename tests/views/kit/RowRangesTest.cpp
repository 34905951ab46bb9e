#include "views/kit/RowRanges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// What a caption says its row holds decides the numbers it takes.
TEST(RowRanges, TheCaptionTellsTheRangeOfItsRow) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* caption;
    double inside;
    double outside;
  } cases[] = {
      {"Высота здания, м", 30, 0},
      {"Высота здания, м", 1e5, 1e6},
      {"Толщина, м", 0.3, -0.2},
      {"Длина состава, м", 100, 1e300},
      {"Высота подоконника, м", 0, -1},
      {"Отступ от объекта, м", 0, 2e5},
      {"Высота основания здания, м", -3, -2e5},
      {"Сдвиг от оси полотна, м", -2, inf},
      {"Коэф.отражения G (от 0 до 1)", 1, -5},
      {"Коэф.отражения поверхности G (от 0 до 1; по ГОСТ 31295)", 0, 1e300},
      {"Коэф. светоотражения фасада", 0.4, 1.5},
      {" Эквивалентный уровень звуковой мощности, дБА", 95, 250},
      {"Общая изоляция, дБА", -10, -60},
      // An antenna's power and factors: the field strength is the root of their product.
      {"Мощность, Вт", 0, -10},
      {"Коэф.усиления, разы", 1, -1},
      {"Потери в АФТ, разы", 1e6, -1},
      {"Коэф. влияния подстилающей, разы", 0.5, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const auto range = RangeByCaption(c.caption);
    ASSERT_TRUE(range.has_value());
    EXPECT_TRUE(range->Holds(c.inside));
    EXPECT_FALSE(range->Holds(c.outside));
    EXPECT_FALSE(range->Holds(std::nan("")));
  }
  // Captions of no quantity with a range: any number within the rows' bound.
  for (const char* caption : {"X", "Скорость звука, м/с", "Высота текста, мм", "Угол поворота,°"})
    EXPECT_FALSE(RangeByCaption(caption).has_value()) << caption;
  EXPECT_TRUE(TPPRange::Any().Holds(-7.5e6));
  EXPECT_FALSE(TPPRange::Any().Holds(1e300));
  EXPECT_EQ(TPPRange::Length().Text(), "больше 0 и не больше 100000");
  EXPECT_EQ(TPPRange::Level().Text(), "от -50 до 200");
  EXPECT_EQ(TPPRange::Fraction().Refusal("1E300"), "«1E300» — недопустимое значение: нужно число от 0 до 1");
  EXPECT_EQ(TPPRange::Fraction().Refusal("0,5"), "");
}

}  // namespace
