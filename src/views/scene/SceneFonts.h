#pragma once
// The six bitmap fonts of a scene window: their faces, pixel heights, styles and colours, the
// font family each face is drawn with on this platform, and the run-time size of the two label
// fonts. A text node names its font; the renderer draws the glyphs of that font from its atlas.
//
// Faces are mapped onto fonts Debian ships: Arial onto Liberation Sans, Arial Narrow onto
// Liberation Sans Narrow (both fonts-liberation), Tahoma onto DejaVu Sans.
//
// Plain C++: no Qt.

#include <array>
#include <cstdint>
#include <string>

#include "views/scene/SceneMath.h"

enum class TSceneFontId : std::uint8_t {
  // Arial 11, bold, fixed pitch, black: the cursor readout.
  GLWindowsBitmapFont1,
  // Arial Narrow 13, red: texts of bodies, room walls, details, fields and distances.
  GLWindowsBitmapFont2,
  // Arial 13, black: texts of sources, points, DXF layers, sun-path diagrams and legends.
  GLWindowsBitmapFont4,
  // Arial 11, black: screen readouts and overlay point labels.
  GLWindowsBitmapFont5,
  // Arial 11, black, sized by the commander: calculation-point labels.
  MicrofsWindowsBitmapFont,
  // Arial 11, black, sized by the commander: source labels.
  SoundsWindowsBitmapFont,
};
inline constexpr int kSceneFontCount = 6;

struct TSceneFont {
  std::string Name;
  // The face the form names and the family drawn on this platform.
  std::string Face;
  std::string Family;
  int PixelHeight = 11;
  bool Bold = false;
  bool FixedPitch = false;
  // The font's own colour (the text node's colour multiplies it).
  TVector4f Color{0, 0, 0, 1};
  // Glyphs outside Latin " " to "z" and Cyrillic "А" to "я" may still be drawn; the ranges
  // only tell what the form declared.
  std::string Ranges;
  // Counts every change of size, so that glyphs drawn at the old size are made again.
  int Revision = 0;
};

// The fonts of one window, in TSceneFontId order.
class TSceneFontSet {
 public:
  TSceneFontSet();
  const TSceneFont& Font(TSceneFontId id) const { return fonts_[static_cast<int>(id)]; }
  // Gives the font that pixel height (an unchanged height changes nothing).
  void SetPixelHeight(TSceneFontId id, int pixelHeight);

 private:
  std::array<TSceneFont, kSceneFontCount> fonts_;
};

// The family a face of the form is drawn with ("Arial" -> "Liberation Sans", "Arial Narrow"
// -> "Liberation Sans Narrow", "Tahoma" -> "DejaVu Sans"; another face stays itself).
std::string SceneFontFamily(const std::string& face);
