/*
 * Rasterises glyphs on demand and lays texts out as textured quads. Layout picks the atlas for the
 * font and size, asks GlyphFor for each character, and advances a pen along the baseline. A glyph
 * not yet known is painted into a small image, which PlaceInPage copies to the next free place on
 * a texture page. Glyphs and pages are kept until Release, so repeated texts cost no new
 * rasterising.
 */
#include "views/scene/GlyphAtlas.h"

#include <QOpenGLFunctions_2_1>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "views/scene/SceneFonts.h"

namespace {

// Room around a glyph in its cell, so that antialiased edges and overhangs are not cut.
constexpr int kCellMargin = 2;

}  // namespace

TGlyphAtlas::~TGlyphAtlas() = default;

int TGlyphAtlas::GlyphCount() const {
  int count = 0;
  for (const auto& [key, atlas] : atlases_) count += static_cast<int>(atlas.glyphs.size());
  return count;
}

// Each combination of family, size, weight and pitch has its own atlas. The returned reference
// survives later insertions, since map entries do not move.
TGlyphAtlas::TFontAtlas& TGlyphAtlas::AtlasFor(const TSceneFont& font, int pixelHeight) {
  const auto key = std::make_tuple(font.Family, pixelHeight, font.Bold, font.FixedPitch);
  auto it = atlases_.find(key);
  if (it != atlases_.end()) return it->second;
  TFontAtlas& atlas = atlases_[key];
  atlas.font = QFont(QString::fromStdString(font.Family));
  // Qt does not accept a pixel size of zero or less.
  atlas.font.setPixelSize(std::max(pixelHeight, 1));
  atlas.font.setBold(font.Bold);
  atlas.font.setFixedPitch(font.FixedPitch);
  atlas.font.setStyleStrategy(QFont::PreferAntialias);
  // Made after the font is complete, because metrics keep the font as it was when they were
  // constructed.
  atlas.metrics = std::make_unique<QFontMetricsF>(atlas.font);
  return atlas;
}

unsigned TGlyphAtlas::NewPageTexture() {
  GLuint texture = 0;
  gl_->glGenTextures(1, &texture);
  gl_->glBindTexture(GL_TEXTURE_2D, texture);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Starts the page fully transparent, so linear filtering at a glyph's edge does not blend in
  // undefined texels.
  const std::vector<unsigned char> clear(static_cast<std::size_t>(kGlyphPageSide) * kGlyphPageSide * 4, 0);
  gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kGlyphPageSide, kGlyphPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.data());
  return texture;
}

// Fills the last page in rows from left to right; earlier pages are not revisited. With the cursor
// at 500 and a width of 20, 520 exceeds 512, so the glyph starts a new row below the tallest cell
// of the current one.
void TGlyphAtlas::PlaceInPage(TFontAtlas& atlas, TGlyph& glyph, const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  if (atlas.pages.empty() || atlas.pages.back().cursorX + w > kGlyphPageSide) {
    // Next shelf, or a new page when the shelves are full.
    if (!atlas.pages.empty()) {
      TPage& page = atlas.pages.back();
      page.cursorX = 0;
      page.cursorY += page.rowHeight;
      page.rowHeight = 0;
    }
    // Height is tested only when a row starts. That is enough because GlyphFor gives the drawn
    // cells of one font the same height.
    if (atlas.pages.empty() || atlas.pages.back().cursorY + h > kGlyphPageSide) {
      TPage page;
      page.texture = NewPageTexture();
      atlas.pages.push_back(page);
    }
  }
  TPage& page = atlas.pages.back();
  glyph.page = static_cast<int>(atlas.pages.size()) - 1;
  glyph.px = page.cursorX;
  glyph.py = page.cursorY;
  gl_->glBindTexture(GL_TEXTURE_2D, page.texture);
  // Rows of four-byte pixels fill whole multiples of 4, which matches the image's scan lines
  // without padding.
  gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl_->glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.px, glyph.py, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
  page.cursorX += w;
  page.rowHeight = std::max(page.rowHeight, h);
}

// The reference points into the hash and holds until the next insertion, so Layout finishes with
// it before asking for another glyph.
const TGlyphAtlas::TGlyph& TGlyphAtlas::GlyphFor(TFontAtlas& atlas, char32_t code) {
  auto it = atlas.glyphs.find(code);
  if (it != atlas.glyphs.end()) return it.value();
  const QString text = QString::fromUcs4(&code, 1);
  TGlyph glyph;
  glyph.advance = static_cast<float>(atlas.metrics->horizontalAdvance(text));
  const QRectF bounds = atlas.metrics->boundingRect(text);
  const double ascent = atlas.metrics->ascent();
  // The larger of right edge and advance is used so that an overhang fits: 7.9 against 7.3 rounds
  // up to 8, plus 2 on both sides, makes 12. The cap keeps a cell within a page.
  const int width = std::min(static_cast<int>(std::ceil(std::max<double>(bounds.right(), glyph.advance))) + 2 * kCellMargin,
                             kGlyphPageSide);
  const int height = std::min(static_cast<int>(std::ceil(atlas.metrics->height())) + 2 * kCellMargin, kGlyphPageSide);
  // These offsets mirror the drawText position below, so the pen lands on the glyph's origin on
  // the baseline.
  glyph.left = -kCellMargin;
  glyph.top = static_cast<float>(-(ascent + kCellMargin));
  glyph.width = width;
  glyph.height = height;
  if (!text.trimmed().isEmpty()) {
    QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is converted.
      QPainter painter(&cell);
      painter.setRenderHint(QPainter::TextAntialiasing);
      painter.setFont(atlas.font);
      painter.setPen(Qt::white);
      painter.drawText(QPointF(kCellMargin, ascent + kCellMargin), text);
    }
    // The conversion also turns premultiplied colour into straight alpha, which the blending in
    // DrawGlyphQuads expects.
    PlaceInPage(atlas, glyph, cell.convertToFormat(QImage::Format_RGBA8888));
  } else {
    // A blank has an advance and no picture.
    glyph.width = glyph.height = 0;
  }
  return atlas.glyphs.insert(code, glyph).value();
}

// Without OpenGL functions the result is empty, with zero size. Width is that of the widest line,
// trailing blanks included; an empty text still has the height of one line.
TTextLayoutResult TGlyphAtlas::Layout(const TSceneFont& font, int pixelHeight, const std::string& utf8) {
  TTextLayoutResult result;
  if (gl_ == nullptr) return result;
  TFontAtlas& atlas = AtlasFor(font, pixelHeight);
  const float lineHeight = static_cast<float>(atlas.metrics->height());
  const float ascent = static_cast<float>(atlas.metrics->ascent());
  float penX = 0;
  // The first baseline lies one ascent down, which puts the top of the line at 0; cell margins
  // reach 2 pixels above it.
  float baseline = ascent;
  int lines = 1;
  for (char32_t code : QString::fromStdString(utf8).toUcs4()) {
    if (code == U'\r') continue;
    if (code == U'\n') {
      penX = 0;
      baseline += lineHeight;
      ++lines;
      continue;
    }
    const TGlyph& glyph = GlyphFor(atlas, code);
    if (glyph.width > 0) {
      const TPage& page = atlas.pages[static_cast<std::size_t>(glyph.page)];
      TGlyphQuad quad;
      quad.x0 = penX + glyph.left;
      quad.y0 = baseline + glyph.top;
      quad.x1 = quad.x0 + glyph.width;
      quad.y1 = quad.y0 + glyph.height;
      // Page pixels become texture coordinates: a cell at 12 with width 12 spans 12/512 to 24/512.
      quad.u0 = static_cast<float>(glyph.px) / kGlyphPageSide;
      quad.v0 = static_cast<float>(glyph.py) / kGlyphPageSide;
      quad.u1 = static_cast<float>(glyph.px + glyph.width) / kGlyphPageSide;
      quad.v1 = static_cast<float>(glyph.py + glyph.height) / kGlyphPageSide;
      quad.texture = page.texture;
      result.Quads.push_back(quad);
    }
    penX += glyph.advance;
    result.Width = std::max(result.Width, penX);
  }
  result.Height = lineHeight * static_cast<float>(lines);
  return result;
}

// gl_ is kept, so a later Layout can fill the atlas anew.
void TGlyphAtlas::Release() {
  if (gl_ != nullptr) {
    for (auto& [key, atlas] : atlases_)
      for (TPage& page : atlas.pages) {
        GLuint texture = page.texture;
        gl_->glDeleteTextures(1, &texture);
      }
  }
  atlases_.clear();
}
