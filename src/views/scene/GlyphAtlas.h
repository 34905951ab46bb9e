#pragma once
// Glyphs of the scene's fonts as OpenGL textures: each glyph is rasterised with Qt on first use
// (Cyrillic as well as Latin) into a page of an atlas of that font and size, and a text becomes
// a list of textured quads. Glyphs are white, their coverage in the alpha channel, so a text
// takes the colour it is drawn in.
//
// The atlas belongs to one rendering context: it is used and released with that context
// current.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class QOpenGLFunctions_2_1;
struct TSceneFont;

// One glyph of a laid-out text: its rectangle in pixels (x right, y down from the text's top
// left corner) and its place in an atlas texture.
struct TGlyphQuad {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
  float u0 = 0;
  float v0 = 0;
  float u1 = 0;
  float v1 = 0;
  unsigned texture = 0;
};

struct TTextLayoutResult {
  std::vector<TGlyphQuad> Quads;
  float Width = 0;
  float Height = 0;
};

class TGlyphAtlas {
 public:
  TGlyphAtlas() = default;
  ~TGlyphAtlas();
  TGlyphAtlas(const TGlyphAtlas&) = delete;
  TGlyphAtlas& operator=(const TGlyphAtlas&) = delete;

  void Initialize(QOpenGLFunctions_2_1* gl) { gl_ = gl; }
  // Lays the text out in the font at that pixel height (the font's own height scaled for the
  // render resolution). "\n" starts a new line; "\r" is ignored.
  TTextLayoutResult Layout(const TSceneFont& font, int pixelHeight, const std::string& utf8);
  // Deletes every texture (with the context current).
  void Release();
  // The number of glyphs rasterised so far.
  int GlyphCount() const;

 private:
  struct TGlyph {
    float advance = 0;
    // Cell rectangle relative to the pen position on the baseline.
    float left = 0;
    float top = 0;
    int width = 0;
    int height = 0;
    int page = 0;
    int px = 0;
    int py = 0;
  };
  struct TPage {
    unsigned texture = 0;
    int cursorX = 0;
    int cursorY = 0;
    int rowHeight = 0;
  };
  struct TFontAtlas {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<char32_t, TGlyph> glyphs;
    std::vector<TPage> pages;
  };

  TFontAtlas& AtlasFor(const TSceneFont& font, int pixelHeight);
  const TGlyph& GlyphFor(TFontAtlas& atlas, char32_t code);
  void PlaceInPage(TFontAtlas& atlas, TGlyph& glyph, const QImage& image);
  unsigned NewPageTexture();

  QOpenGLFunctions_2_1* gl_ = nullptr;
  std::map<std::tuple<std::string, int, bool, bool>, TFontAtlas> atlases_;
};

inline constexpr int kGlyphPageSide = 512;
