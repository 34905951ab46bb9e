#pragma once
// The JSON keys every text label writes, in their order, for the label and for the callouts and
// dimension callouts built on it, which append keys of their own.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "views/drawings/GPDrawingText.h"
#include "views/drawings/SheetJson.h"

// The label's keys bound to the members of Item, a label class.
template <class Item>
constexpr std::array<TSheetJsonKey<Item>, 15> LabelKeysOf() {
  using Keys = TSheetJsonKeys<Item>;
  return {
      Keys::template Text<&Item::Text>("Text"),
      Keys::template Coordinate<&Item::Position, &TXYZ::x>("X"),
      Keys::template Coordinate<&Item::Position, &TXYZ::y>("Y"),
      Keys::template Coordinate<&Item::Position, &TXYZ::z>("Z"),
      Keys::template Boolean<&Item::SizeInMeters>("SizeInMeters"),
      Keys::template Boolean<&Item::DrawOverPoint>("DrawOverPoint"),
      Keys::template Real<&Item::TxtSize>("TxtSize"),
      Keys::template FontColour<&Item::WinFont>("WinColor"),
      Keys::template Colour<&Item::FonColor>("FonColor"),
      Keys::template Colour<&Item::PenFonColor>("PenFonColor"),
      Keys::template Boolean<&Item::UseFon>("UseFon"),
      Keys::template Boolean<&Item::isPlane>("isPlane"),
      Keys::template Real<&Item::RotAngle>("RotAngle"),
      Keys::template FontName<&Item::WinFont>("FontName"),
      Keys::template FontStyle<&Item::WinFont>("FontStyle"),
  };
}

// The label's keys followed by the class's own.
template <class Item, std::size_t N>
constexpr std::array<TSheetJsonKey<Item>, 15 + N> LabelKeysWith(const std::array<TSheetJsonKey<Item>, N>& own) {
  const std::array<TSheetJsonKey<Item>, 15> label = LabelKeysOf<Item>();
  std::array<TSheetJsonKey<Item>, 15 + N> keys{};
  for (std::size_t k = 0; k < 15; ++k) keys[k] = label[k];
  for (std::size_t k = 0; k < N; ++k) keys[15 + k] = own[k];
  return keys;
}

template <class Item>
std::span<const TSheetJsonKey<Item>> LabelJsonKeys() {
  static constexpr std::array<TSheetJsonKey<Item>, 15> keys = LabelKeysOf<Item>();
  return keys;
}

// The keys a template leaves alone on a label: its text and its place.
inline constexpr std::array<std::string_view, 4> kLabelPlaceKeysArray{"Text", "X", "Y", "Z"};
inline constexpr std::span<const std::string_view> kLabelPlaceKeys{kLabelPlaceKeysArray};
