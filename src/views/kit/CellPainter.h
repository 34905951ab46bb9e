#pragma once
// What the inspector engine draws a cell with. The engine decides every colour, font weight,
// position and glyph; the value-list editor paints them with its own painter, and tests record
// them.

#include <cstdint>
#include <string>

#include "platform/ValueTypes.h"
#include "views/kit/ValueListEditorIntf.h"

class IProxyAction;

// The four glyphs of group rows and check boxes.
enum class TInspectorGlyph { Plus, Minus, Checked, Unchecked };

// Sizes of the glyphs: group glyphs 9 x 9, check boxes 16 x 16.
inline constexpr int kGroupGlyphSize = 9;
inline constexpr int kCheckGlyphSize = 16;

// The text colours of the engine's cells, as red, green, blue.
struct TTextColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TTextColour&, const TTextColour&) = default;
};

inline constexpr TTextColour kMaroon{128, 0, 0};
inline constexpr TTextColour kNavy{0, 0, 128};
inline constexpr TTextColour kSilver{192, 192, 192};
inline constexpr TTextColour kBlack{0, 0, 0};

struct TCellTextStyle {
  bool Bold = false;
  TTextColour Colour = kBlack;
  friend bool operator==(const TCellTextStyle&, const TCellTextStyle&) = default;
};

class ICellPainter {
 public:
  virtual ~ICellPainter() = default;
  // Fills the cell with the background the editor chose for it (selected or not).
  virtual void FillBackground(const TCellRect& cell, bool selected) = 0;
  // Writes a text into the rectangle, from its left edge, centred vertically.
  virtual void DrawText(const TCellRect& rect, const std::string& text, const TCellTextStyle& style) = 0;
  // Draws a glyph with its top-left corner at (x, y).
  virtual void DrawGlyph(TInspectorGlyph glyph, int x, int y) = 0;
  // A colour swatch: the rectangle outlined with the pen and filled with the stored colour.
  virtual void DrawSwatch(const TCellRect& rect, TColor colour) = 0;
  // An action's icon with its top-left corner at (x, y), greyed when the action is disabled.
  virtual void DrawIcon(const IProxyAction& action, int x, int y, bool enabled) = 0;
};
