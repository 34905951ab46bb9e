/*
 * Fills the fixed table of fonts for one scene window and lets an entry's size change at run time.
 * The constructor builds each entry through MakeFont, which derives the drawn family from the face
 * by SceneFontFamily. Lookups index the table by the numeric value of the id.
 */
#include "views/scene/SceneFonts.h"

namespace {

constexpr const char* kLatinAndCyrillic = " -z, А-я";

TSceneFont MakeFont(std::string name, std::string face, int pixelHeight, TVector4f color) {
  TSceneFont f;
  f.Name = std::move(name);
  f.Face = std::move(face);
  f.Family = SceneFontFamily(f.Face);
  f.PixelHeight = pixelHeight;
  f.Color = color;
  f.Ranges = kLatinAndCyrillic;
  return f;
}

constexpr TVector4f kBlack{0, 0, 0, 1};
constexpr TVector4f kRed{1, 0, 0, 1};

}  // namespace

std::string SceneFontFamily(const std::string& face) {
  if (face == "Arial") return "Liberation Sans";
  if (face == "Arial Narrow") return "Liberation Sans Narrow";
  if (face == "Tahoma") return "DejaVu Sans";
  return face;
}

TSceneFontSet::TSceneFontSet() {
  TSceneFont font1 = MakeFont("GLWindowsBitmapFont1", "Arial", 11, kBlack);
  font1.Bold = true;
  font1.FixedPitch = true;
  font1.Ranges = "А-я,  -z";
  TSceneFont font5 = MakeFont("GLWindowsBitmapFont5", "Arial", 11, kBlack);
  font5.Ranges = "#0-#255, А-я";
  // The order must match TSceneFontId, whose value is the array index: SoundsWindowsBitmapFont,
  // value 5, needs the last slot.
  fonts_ = {font1,
            MakeFont("GLWindowsBitmapFont2", "Arial Narrow", 13, kRed),
            MakeFont("GLWindowsBitmapFont4", "Arial", 13, kBlack),
            font5,
            MakeFont("MicrofsWindowsBitmapFont", "Arial", 11, kBlack),
            MakeFont("SoundsWindowsBitmapFont", "Arial", 11, kBlack)};
}

void TSceneFontSet::SetPixelHeight(TSceneFontId id, int pixelHeight) {
  TSceneFont& f = fonts_[static_cast<int>(id)];
  // Leaving early keeps Revision as it is, so glyphs are not made again for nothing.
  if (f.PixelHeight == pixelHeight) return;
  f.PixelHeight = pixelHeight;
  ++f.Revision;
}
