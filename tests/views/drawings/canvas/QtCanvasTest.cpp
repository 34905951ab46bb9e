/*
 * Pins down which pixels the canvas over a QImage inks for lines, dashes, hatches, arcs, caps,
 * text and images, and how clip and transforms act on them. Drawing is done in an inner scope, so
 * the canvas is gone before the pixels are read. The results are then compared pixel by pixel, as
 * strings of inked and empty pixels, or by the bounding box of the ink. The text tests depend on
 * the fonts installed, since one expects the line height of the Liberation face used for Arial.
 */
#include "views/drawings/canvas/QtCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cstring>

namespace {

using drawing::MakeArgb;
using drawing::QtCanvas;
using drawing::TCanvasBrush;
using drawing::TCanvasFont;
using drawing::TCanvasPen;

const drawing::TArgb kBlack = MakeArgb(255, 0, 0, 0);
const drawing::TArgb kWhite = MakeArgb(255, 255, 255, 255);

// The fill is needed because a new QImage has undefined pixels; starting fully transparent also
// lets alpha alone show what was drawn.
QImage Blank(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Counts a pixel that is at least half opaque and dark. The alpha test is needed because a
// transparent pixel reads as black: its grey value is 0.
bool Inked(const QImage& image, int x, int y) {
  return qAlpha(image.pixel(x, y)) > 127 && qGray(image.pixel(x, y)) < 128;
}

// The bounding box of the inked pixels; empty when there are none.
QRect InkedBox(const QImage& image) {
  // The limits start inverted, so the first inked pixel replaces all four, and right staying at -1
  // means none was found. The alpha limit of 60 also takes in partly covered edge pixels, of any
  // colour.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 60) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Both corners are inclusive: columns 10 to 29 make a box 20 wide.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(QtCanvas, AOnePixelLineAtAWholeCoordinateFillsThatRow) {
  QImage image = Blank(20, 10);
  {
    QtCanvas canvas(&image);
    // With antialiasing, a one-pixel line centred on y 5 would cover half of row 4 and half of row
    // 5. The checks demand full alpha in row 5 and nothing beside it.
    canvas.SetAntiAlias(true);
    canvas.DrawLine(TCanvasPen{}, TGPPoint{2, 5}, TGPPoint{17, 5});
  }
  // The end columns are left out, so the test says nothing about how the line's ends are covered.
  for (int x = 3; x < 17; ++x) {
    EXPECT_EQ(qAlpha(image.pixel(x, 5)), 255) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 4)), 0) << x;
    EXPECT_EQ(qAlpha(image.pixel(x, 6)), 0) << x;
  }
}

TEST(QtCanvas, AOnePixelDashedLineReadsThreeOnOneOff) {
  QImage image = Blank(60, 10);
  TCanvasPen pen;
  pen.DashStyle = drawing::TDashStyle::Dash;
  {
    QtCanvas canvas(&image);
    canvas.DrawLine(pen, TGPPoint{0, 5}, TGPPoint{59, 5});
  }
  std::string row;
  // Reading stops three pixels before the line's end, so the end cannot disturb the pattern.
  for (int x = 0; x < 56; ++x) row += Inked(image, x, 5) ? '#' : '.';
  EXPECT_EQ(row.substr(0, 16), "###.###.###.###.") << row;
  // Together with the next check this covers the whole row: no dash longer than three pixels and
  // no gap longer than one.
  EXPECT_EQ(row.find("####"), std::string::npos) << row;
  EXPECT_EQ(row.find(".."), std::string::npos) << row;
}

TEST(QtCanvas, DotsAndDashDotsFollowTheirPatterns) {
  struct Case {
    drawing::TDashStyle style;
    const char* start;
  };
  // A dot repeats every 2 pixels, a dash-dot every 6 and a dash-dot-dot every 8, so each string
  // spans at least two periods and a drift between them would show.
  for (const Case& c : {Case{drawing::TDashStyle::Dot, "#.#.#.#."}, Case{drawing::TDashStyle::DashDot, "###.#.###.#."},
                        Case{drawing::TDashStyle::DashDotDot, "###.#.#.###.#.#."}}) {
    QImage image = Blank(40, 4);
    TCanvasPen pen;
    pen.DashStyle = c.style;
    {
      QtCanvas canvas(&image);
      canvas.DrawLine(pen, TGPPoint{0, 1}, TGPPoint{39, 1});
    }
    std::string row;
    for (int x = 0; x < static_cast<int>(std::strlen(c.start)); ++x) row += Inked(image, x, 1) ? '#' : '.';
    EXPECT_EQ(row, c.start);
  }
}

TEST(QtCanvas, HatchesAreEightPixelPatternsOverTheBackColour) {
  // The points are device pixels expected in the fore or the back colour. Some lie 8 pixels from
  // another, such as {9, 1} and {1, 1}, and so check the period as well.
  struct Case {
    drawing::THatchStyle hatch;
    std::vector<QPoint> fore;
    std::vector<QPoint> back;
  };
  // The forward diagonal runs from the upper left to the lower right, the backward one the other way.
  const Case cases[] = {
      {drawing::THatchStyle::ForwardDiagonal, {{0, 0}, {1, 1}, {5, 5}, {9, 1}}, {{1, 0}, {7, 0}, {0, 7}}},
      {drawing::THatchStyle::BackwardDiagonal, {{7, 0}, {0, 7}, {6, 1}, {15, 0}}, {{0, 0}, {1, 1}}},
      {drawing::THatchStyle::Horizontal, {{0, 0}, {5, 0}, {3, 8}}, {{0, 1}, {5, 4}}},
      {drawing::THatchStyle::Vertical, {{0, 0}, {0, 5}, {8, 3}}, {{1, 0}, {4, 5}}},
      {drawing::THatchStyle::Cross, {{0, 3}, {3, 0}}, {{3, 3}}},
      {drawing::THatchStyle::DiagonalCross, {{2, 2}, {5, 2}}, {{3, 2}}},
  };
  for (const Case& c : cases) {
    QImage image = Blank(16, 16);
    {
      QtCanvas canvas(&image);
      canvas.TranslateTransform(3, 5);  // the pattern stays fixed to the device
      // The negative corner cancels the translation, so the rectangle covers the whole 16 by 16
      // image while the origin of the drawing is moved.
      canvas.FillRectangle(TCanvasBrush::HatchBrush(c.hatch, kBlack, kWhite), TGPRect{-3, -5, 16, 16});
    }
    for (const QPoint& p : c.fore) EXPECT_EQ(image.pixel(p), 0xFF000000u) << static_cast<int>(c.hatch) << " " << p.x() << "," << p.y();
    for (const QPoint& p : c.back) EXPECT_EQ(image.pixel(p), 0xFFFFFFFFu) << static_cast<int>(c.hatch) << " " << p.x() << "," << p.y();
  }
}

TEST(QtCanvas, TheClipCoversThePixelsOfItsRectangle) {
  QImage image = Blank(40, 40);
  {
    QtCanvas canvas(&image);
    canvas.SetClip(TGPRect{10, 10, 20, 20});
    canvas.FillRectangle(TCanvasBrush::SolidBrush(kBlack), TGPRect{0, 0, 40, 40});
  }
  // A clip 20 pixels wide from 10 ends at pixel 29. The fill covers the whole image, so the box
  // shows the clip alone.
  EXPECT_EQ(InkedBox(image), QRect(QPoint(10, 10), QPoint(29, 29)));
}

TEST(QtCanvas, AnArcFromZeroOverMinusNinetyIsTheUpperRightQuarter) {
  QImage image = Blank(100, 100);
  TCanvasPen pen;
  pen.Width = 3;
  {
    QtCanvas canvas(&image);
    canvas.SetAntiAlias(true);
    // Angles start at three o'clock and grow clockwise, so -90 runs counterclockwise up to twelve
    // o'clock.
    canvas.DrawArc(pen, TGPRect{10, 10, 80, 80}, 0, -90);
  }
  // The circle has its centre at (50, 50) and radius 40; its point at 45 degrees is 50 + 28.3 and
  // 50 - 28.3, about (78, 22). The other three points mirror it.
  EXPECT_TRUE(Inked(image, 78, 22)) << "upper right";
  EXPECT_FALSE(Inked(image, 22, 22)) << "upper left";
  EXPECT_FALSE(Inked(image, 22, 78)) << "lower left";
  EXPECT_FALSE(Inked(image, 78, 78)) << "lower right";
  const QRect box = InkedBox(image);
  // The quarter begins at the circle's right end, level with the centre, and stops straight above
  // it, so its left and bottom limits both lie near 50.
  EXPECT_NEAR(box.left(), 50, 2);
  EXPECT_NEAR(box.bottom(), 50, 2);
}

TEST(QtCanvas, TextsStartAtTheirTopLeftCornerLineByLine) {
  const TCanvasFont font{"Arial", 20, drawing::fsRegular};
  QImage one = Blank(120, 120);
  QImage two = Blank(120, 120);
  float lineHeight = 0;
  {
    QtCanvas canvas(&one);
    canvas.DrawString("ЖЖ", font, TCanvasBrush::SolidBrush(kBlack), TGPPointF{20, 30});
    lineHeight = canvas.MeasureString("ЖЖ", font).Height;
  }
  {
    QtCanvas canvas(&two);
    canvas.DrawString("ЖЖ\r\nЖЖ", font, TCanvasBrush::SolidBrush(kBlack), TGPPointF{20, 30});
    // A line feed followed by a carriage return is one break, as is the usual order drawn above;
    // counted as two, the height would be three lines.
    EXPECT_NEAR(canvas.MeasureString("ЖЖ\n\rЖЖ", font).Height, 2 * lineHeight, 0.01);
  }
  const QRect first = InkedBox(one);
  EXPECT_GE(first.left(), 20);
  EXPECT_LE(first.left(), 22);
  EXPECT_GE(first.top(), 30);
  EXPECT_LE(first.top(), 30 + 8) << "the capital's top lies just under the line's top";
  const QRect both = InkedBox(two);
  // The same letters end both texts, so the bottoms differ by exactly the step from one line to
  // the next.
  EXPECT_NEAR(both.bottom() - first.bottom(), lineHeight, 1);
  EXPECT_NEAR(lineHeight, 23, 1) << "the Liberation face of Arial at 20 pixels";
}

TEST(QtCanvas, ATextTurnedNinetyDegreesLiesAboveAndRightOfItsAnchor) {
  QImage image = Blank(120, 120);
  {
    QtCanvas canvas(&image);
    canvas.TranslateTransform(50, 100);
    // A quarter turn counterclockwise: the text's own x axis points up the image and its lines
    // advance to the right, so the ink lies right of x 50 and above y 100.
    canvas.RotateTransform(-90);
    canvas.DrawString("Текст", TCanvasFont{"Arial", 16, drawing::fsRegular}, TCanvasBrush::SolidBrush(kBlack),
                      TGPPointF{0, 0});
    // The steps are undone in reverse order, rotation first; the other way round the translation
    // would run along turned axes.
    canvas.RotateTransform(90);
    canvas.TranslateTransform(-50, -100);
  }
  const QRect box = InkedBox(image);
  ASSERT_FALSE(box.isEmpty());
  EXPECT_GE(box.left(), 49);
  // The width of the ink is now at most one line's height, which stays under 20 pixels for a
  // 16-pixel font.
  EXPECT_LE(box.right(), 50 + 20);
  EXPECT_LE(box.bottom(), 101);
  EXPECT_LT(box.top(), 100 - 30) << "the text runs upwards";
}

TEST(QtCanvas, FontSizesRoundToWholePixelsAndBelowOneDrawNothing) {
  QImage image = Blank(40, 40);
  {
    QtCanvas canvas(&image);
    canvas.DrawString("Ж", TCanvasFont{"Arial", 0.4f, drawing::fsRegular}, TCanvasBrush::SolidBrush(kBlack),
                      TGPPointF{5, 5});
    // 0.4 rounds to 0, which measures as no width and draws nothing; 11.6 rounds to 12 and must
    // measure just as 12 does.
    EXPECT_EQ(canvas.MeasureString("Ж", TCanvasFont{"Arial", 0.4f, drawing::fsRegular}).Width, 0);
    EXPECT_EQ(canvas.MeasureString("Ж", TCanvasFont{"Arial", 11.6f, drawing::fsRegular}).Width,
              canvas.MeasureString("Ж", TCanvasFont{"Arial", 12, drawing::fsRegular}).Width);
  }
  EXPECT_TRUE(InkedBox(image).isEmpty());
}

TEST(QtCanvas, FontStylesChangeTheGlyphs) {
  const auto width = [](std::uint8_t style) {
    QImage image = Blank(10, 10);
    // Measuring needs a canvas, and so an image, though nothing is drawn on it.
    QtCanvas canvas(&image);
    return canvas.MeasureString("Подпись", TCanvasFont{"Arial", 20, style}).Width;
  };
  EXPECT_GT(width(drawing::fsBold), width(drawing::fsRegular));
  QImage plain = Blank(100, 40);
  QImage underlined = Blank(100, 40);
  {
    QtCanvas canvas(&plain);
    canvas.DrawString("ппп", TCanvasFont{"Arial", 20, drawing::fsRegular}, TCanvasBrush::SolidBrush(kBlack),
                      TGPPointF{5, 5});
  }
  {
    QtCanvas canvas(&underlined);
    canvas.DrawString("ппп", TCanvasFont{"Arial", 20, drawing::fsUnderline}, TCanvasBrush::SolidBrush(kBlack),
                      TGPPointF{5, 5});
  }
  // The letters have no descenders, so only the underline can push the box further down.
  EXPECT_GT(InkedBox(underlined).bottom(), InkedBox(plain).bottom()) << "the underline lies under the letters";
}

TEST(QtCanvas, CapsGrowTheLinesEnds) {
  // Draws the same line with the given end cap. The start is alike in each run, so boxes differ
  // only by what the cap adds.
  const auto endInk = [](std::uint8_t cap) {
    QImage image = Blank(60, 40);
    TCanvasPen pen;
    pen.Width = 4;
    pen.EndCap = cap;
    {
      QtCanvas canvas(&image);
      canvas.DrawLine(pen, TGPPoint{10, 20}, TGPPoint{40, 20});
    }
    return InkedBox(image);
  };
  // The line's body ends at x 40; a pen 4 pixels wide covers the rows 18 to 21.
  const QRect flat = endInk(drawing::lcFlat);
  EXPECT_LE(flat.right(), 40);
  EXPECT_EQ(flat.top(), 18);
  // No anchor must look exactly like a flat end.
  EXPECT_EQ(endInk(drawing::lcNoAnchor), flat);
  // These caps reach half the pen's width, 2 pixels, past x 40, so column 41 is inked; the square
  // keeps the height of the line's body.
  EXPECT_GE(endInk(drawing::lcTriangle).right(), 41);
  EXPECT_GE(endInk(drawing::lcSquare).right(), 41);
  EXPECT_EQ(endInk(drawing::lcSquare).top(), 18);
  const QRect arrow = endInk(drawing::lcArrowAnchor);
  EXPECT_GE(arrow.right(), 42) << "the arrow's tip lies a pen width beyond the end";
  EXPECT_LE(arrow.top(), 17) << "twice the pen width across";
  // The anchors are wider than the line, so their ink rises above row 18, where the body starts.
  EXPECT_LE(endInk(drawing::lcRoundAnchor).top(), 17);
  EXPECT_LE(endInk(drawing::lcSquareAnchor).top(), 17);
  EXPECT_GE(endInk(drawing::lcDiamondAnchor).right(), 42);
}

TEST(QtCanvas, ImagesFillTheirParallelogramAtTheirOpacity) {
  auto raster = std::make_shared<drawing::TRasterImage>();
  raster->Width = 2;
  raster->Height = 2;
  raster->Pixels.assign(4, 0xFFFF0000u);
  QImage image = Blank(40, 40);
  {
    QtCanvas canvas(&image);
    // The three points are the upper left, upper right and lower left corners; the fourth, (30,
    // 20), follows from them. The 2 by 2 raster is stretched to 20 by 10.
    canvas.DrawImage(raster, {TGPPointF{10, 10}, TGPPointF{30, 10}, TGPPointF{10, 20}}, 0.5f);
  }
  const QRect box = InkedBox(image);
  EXPECT_NEAR(box.left(), 10, 1);
  EXPECT_NEAR(box.right(), 30, 1);
  EXPECT_NEAR(box.top(), 10, 1);
  EXPECT_NEAR(box.bottom(), 20, 1);
  // Half opacity gives 0.5 * 255, about 128, in alpha only: read back without premultiplication,
  // the red is still 255.
  EXPECT_NEAR(qAlpha(image.pixel(20, 15)), 128, 2);
  EXPECT_NEAR(image.pixelColor(20, 15).red(), 255, 2);
}

TEST(QtCanvas, PageScaleAndTranslationMoveTheDrawing) {
  QImage image = Blank(100, 100);
  {
    QtCanvas canvas(&image);
    canvas.SetPageScale(0.5f);
    canvas.TranslateTransform(40, 20);
    canvas.FillRectangle(TCanvasBrush::SolidBrush(kBlack), TGPRect{0, 0, 20, 20});
  }
  // The page scale applies to the translation as well: 40 and 20 become 20 and 10, and the side of
  // 20 becomes 10. An unscaled translation would start the box at (40, 20).
  EXPECT_EQ(InkedBox(image), QRect(QPoint(20, 10), QPoint(29, 19)));
}

}  // namespace
