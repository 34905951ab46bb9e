#include "views/kit/RowRanges.h"

#include <array>
#include <utility>

namespace {

// A caption in metres names a model dimension ("Высота, м"); one in millimetres a size on a sheet.
bool InMetres(std::string_view caption) {
  return caption.ends_with(", м") || caption.find(", м,") != std::string_view::npos;
}

// A radiated power, or a gain or loss factor in times: nothing below 0 (a negative one makes the
// field strength the root of a negative number).
bool PowerOrFactor(std::string_view caption) {
  return caption.ends_with(", разы") || caption.ends_with(", Вт");
}

// Where a metre value is a place rather than a size: the base of a building may stand below the
// zero level, a road's line may lie either side of its axis.
constexpr std::array kSignedPlaces{std::string_view("Высота основания"), std::string_view("Сдвиг от оси"),
                                   std::string_view("Сдиг от центра")};
// Distances that may be nothing: a sill on the floor, an opening at the wall's corner, a point on
// its object's surface, a road without a median strip, a radius or a label length that leaves
// nothing out.
constexpr std::array kOffsets{std::string_view("Высота подоконника"), std::string_view("Сдвиг от угла"),
                              std::string_view("Отступ"),             std::string_view("Вылет"),
                              std::string_view("Высота ИШ над"),      std::string_view("Ширина разделительной"),
                              std::string_view("Радиус"),             std::string_view("Мин. длина"),
                              std::string_view("Минимальная длина")};
// Sizes that are more than nothing.
constexpr std::array kLengths{std::string_view("Высота"),        std::string_view("Ширина"),
                              std::string_view("Толщина"),       std::string_view("Длина"),
                              std::string_view("Размер"),        std::string_view("Протяжённость"),
                              std::string_view("Диаметр"),       std::string_view("Шаг"),
                              std::string_view("Начальный шаг"), std::string_view("Средняя фактическая длина"),
                              std::string_view("Дистанция")};
// Shares of the light or sound a surface reflects, and the ground factor G.
constexpr std::array kFractions{std::string_view("Коэф.отражения"), std::string_view("Коэф. отражения"),
                                std::string_view("Коэф.отр"), std::string_view("Коэф. светоотражения"),
                                std::string_view("Средн. коэф. отражения")};

template <std::size_t N>
bool StartsWithAny(std::string_view caption, const std::array<std::string_view, N>& prefixes) {
  for (std::string_view prefix : prefixes)
    if (caption.starts_with(prefix)) return true;
  return false;
}

}  // namespace

std::optional<TPPRange> RangeByCaption(std::string_view caption) {
  while (!caption.empty() && caption.front() == ' ') caption.remove_prefix(1);
  if (caption.find("дБ") != std::string_view::npos) return TPPRange::Level();
  if (StartsWithAny(caption, kFractions)) return TPPRange::Fraction();
  if (PowerOrFactor(caption)) return TPPRange::NonNegative();
  if (!InMetres(caption)) return std::nullopt;
  if (StartsWithAny(caption, kSignedPlaces)) return TPPRange::Between(-kLargestModelSize, kLargestModelSize);
  if (StartsWithAny(caption, kOffsets)) return TPPRange::Offset();
  if (StartsWithAny(caption, kLengths)) return TPPRange::Length();
  return std::nullopt;
}
