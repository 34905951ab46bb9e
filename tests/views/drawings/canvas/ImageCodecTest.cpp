/*
 * Encodes small pages made in memory and reads the result back to compare it with what was drawn.
 * Raster formats are decoded by Qt and compared pixel by pixel within a tolerance. Vector pages
 * are drawn by a callback on a canvas; the SVG is both searched as text and rendered to an image,
 * and the PDF is searched for its page size. The last test goes the other way, from an image file
 * to premultiplied pixels.
 */
#include "views/drawings/canvas/ImageCodec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using drawing::MakeArgb;
using drawing::TCanvasBrush;

// A page of 40 × 30 pixels: white at alpha 125, with an opaque red square at (10, 10)-(19, 19).
QImage SamplePage() {
  QImage page(40, 30, QImage::Format_ARGB32_Premultiplied);
  page.fill(QColor(255, 255, 255, 125));
  QPainter painter(&page);
  painter.fillRect(QRect(10, 10, 10, 10), QColor(255, 0, 0));
  return page;
}

// The format is recognised from the bytes. Bytes that cannot be read give a null image, which the
// callers' size checks catch.
QImage Decoded(const QByteArray& bytes) {
  QImage image;
  image.loadFromData(bytes);
  return image;
}

// Formats without alpha must come out opaque and still white, so the half-transparent background
// has to be laid over white; over black it would turn grey. The GIF's resolution is left
// unchecked.
TEST(ImageCodec, RasterFormatsKeepOrFlattenTheAlphaAndCarryTheResolution) {
  struct Case {
    TgpFileType type;
    const char* format;
    bool keepsAlpha;
    bool keepsResolution;
    // The largest difference allowed in a colour channel of the square. The flat background gets a
    // seventh of it: 14 / 7 = 2 for JPEG and 0 for the rest.
    int tolerance;
  };
  const Case cases[] = {
      {TgpFileType::gpfPNG, "png", true, true, 0},    {TgpFileType::gpfTIFF, "tiff", true, true, 0},
      {TgpFileType::gpfBMP, "bmp", false, true, 0},   {TgpFileType::gpfJPEG, "jpeg", false, true, 14},
      {TgpFileType::gpfGIF, "gif", false, false, 0},
  };
  for (const Case& c : cases) {
    QByteArray bytes;
    std::string error;
    ASSERT_TRUE(drawing::EncodeRasterImage(SamplePage(), c.type, 300, bytes, error)) << c.format << ": " << error;
    QBuffer buffer(&bytes);
    // The reader names the format from the content, so this proves which encoder ran, whatever
    // type was asked for.
    EXPECT_EQ(QImageReader(&buffer).format(), QByteArray(c.format)) << c.format;
    const QImage image = Decoded(bytes);
    ASSERT_EQ(image.size(), QSize(40, 30)) << c.format;
    const QColor background = image.pixelColor(2, 2);
    EXPECT_EQ(background.alpha(), c.keepsAlpha ? 125 : 255) << c.format;
    EXPECT_NEAR(background.red(), 255, c.tolerance / 7) << c.format;
    EXPECT_NEAR(background.green(), 255, c.tolerance / 7) << c.format;
    EXPECT_NEAR(background.blue(), 255, c.tolerance / 7) << c.format;
    // The middle of the square, five pixels from its left and top edges, where JPEG's blurring of
    // edges has little effect.
    const QColor square = image.pixelColor(15, 15);
    EXPECT_NEAR(square.red(), 255, c.tolerance) << c.format;
    EXPECT_NEAR(square.green(), 0, c.tolerance) << c.format;
    if (c.keepsResolution) {
      // Qt keeps the resolution as whole dots per metre, so 300 dpi comes back as 11811 × 0.0254 =
      // 299.999 and needs a small tolerance.
      EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1) << c.format;
    }
  }
}

// The page has 64 × 16 = 1024 different colours and a GIF palette holds at most 256, so colours
// can only come back approximately, here within 24 a channel.
TEST(ImageCodec, TheGifHasThePagesColoursInItsPalette) {
  QImage page(64, 16, QImage::Format_ARGB32_Premultiplied);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 16; ++y) page.setPixelColor(x, y, QColor(x * 4, 255 - x * 4, y * 16));
  QByteArray bytes;
  std::string error;
  ASSERT_TRUE(drawing::EncodeRasterImage(page, TgpFileType::gpfGIF, 96, bytes, error)) << error;
  EXPECT_TRUE(bytes.startsWith("GIF8"));
  const QImage image = Decoded(bytes);
  ASSERT_EQ(image.size(), page.size());
  for (const QPoint& p : {QPoint(0, 0), QPoint(40, 8), QPoint(63, 15)}) {
    EXPECT_NEAR(image.pixelColor(p).red(), page.pixelColor(p).red(), 24);
    EXPECT_NEAR(image.pixelColor(p).blue(), page.pixelColor(p).blue(), 24);
  }
}

// The clip covers x from 20 to 59 and y from 20 to 49. The fill and the first line reach past it
// on both sides, the second line at y = 5 misses it entirely, and the hatched square lies inside.
TEST(ImageCodec, TheSvgClipsShapesThatCrossTheClipAndKeepsTexts) {
  QByteArray bytes;
  std::string error;
  ASSERT_TRUE(drawing::WriteVectorPage(
      TgpVectorType::gpvSVG, 100, 80, 96,
      [](drawing::Canvas& canvas) {
        canvas.SetClip(TGPRect{20, 20, 40, 30});
        canvas.FillRectangle(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 255)), TGPRect{0, 0, 100, 80});
        drawing::TCanvasPen pen;
        pen.Width = 4;
        canvas.DrawLine(pen, TGPPoint{0, 40}, TGPPoint{100, 40});
        canvas.DrawLine(pen, TGPPoint{0, 5}, TGPPoint{100, 5});
        canvas.FillRectangle(TCanvasBrush::HatchBrush(drawing::THatchStyle::Cross, MakeArgb(255, 0, 0, 0),
                                                      MakeArgb(255, 255, 255, 255)),
                             TGPRect{25, 22, 10, 10});
        canvas.DrawString("Подпись", drawing::TCanvasFont{"Arial", 10, drawing::fsRegular},
                          TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 0)), TGPPointF{30, 35});
      },
      bytes, error))
      << error;
  const std::string svg = bytes.toStdString();
  EXPECT_NE(svg.find("Подпись"), std::string::npos) << "the text stays a text";
  QSvgRenderer renderer(bytes);
  ASSERT_TRUE(renderer.isValid());
  QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels. Starting from transparent makes alpha 0 mean that nothing
  // was drawn there.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(0, 0, 100, 80));
  painter.end();
  EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0) << "the fill is clipped";
  EXPECT_EQ(image.pixelColor(90, 70).alpha(), 0);
  EXPECT_EQ(image.pixelColor(5, 40).alpha(), 0) << "the line is clipped";
  EXPECT_EQ(image.pixelColor(50, 5).alpha(), 0) << "a shape outside the clip is left out";
  EXPECT_EQ(image.pixelColor(55, 45), QColor(0, 0, 255));
  EXPECT_LT(image.pixelColor(50, 40).red(), 60) << "the line inside the clip";
  // The hatch inside, as the pattern an SVG holds (Qt's renderer draws no patterns): its lines
  // over a fill in its back colour.
  EXPECT_NE(svg.find("<pattern id=\"fillpattern"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"url(#fillpattern"), std::string::npos);
  EXPECT_EQ(image.pixelColor(30, 27), QColor(255, 255, 255)) << "the hatch's back colour";
}

TEST(ImageCodec, ThePdfIsOnePageOfThePagesSize) {
  QByteArray bytes;
  std::string error;
  ASSERT_TRUE(drawing::WriteVectorPage(
      TgpVectorType::gpvPDF, 600, 300, 300,
      [](drawing::Canvas& canvas) {
        canvas.FillRectangle(TCanvasBrush::SolidBrush(MakeArgb(255, 0, 0, 255)), TGPRect{0, 0, 600, 300});
      },
      bytes, error))
      << error;
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  const std::string pdf = bytes.toStdString();
  // 600 × 300 pixels at 300 dpi are 2 × 1 inches, 144 × 72 points.
  const std::size_t box = pdf.find("/MediaBox [0 0 ");
  // The search relies on the page box being written as plain text with its corner at 0 0.
  ASSERT_NE(box, std::string::npos);
  double width = 0;
  double height = 0;
  // sscanf returns how many numbers it read, so 2 shows that both were set and neither kept its
  // starting 0.
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [0 0 %lf %lf]", &width, &height), 2);
  EXPECT_NEAR(width, 144, 0.01);
  EXPECT_NEAR(height, 72, 0.01);
}

TEST(ImageCodec, ImageFilesReadIntoRasterImages) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "hg_image_codec_test.png";
  QImage source(3, 2, QImage::Format_ARGB32);
  source.fill(QColor(0, 0, 255));
  // The source is not premultiplied, so the multiplied value expected below has to come from the
  // decoding.
  source.setPixelColor(2, 1, QColor(255, 0, 0, 128));
  ASSERT_TRUE(source.save(QString::fromStdString(path.string())));
  std::string error;
  const auto raster = drawing::DecodeImageFile(path.string(), error);
  ASSERT_TRUE(raster) << error;
  EXPECT_EQ(raster->Width, 3);
  EXPECT_EQ(raster->Height, 2);
  // Pixels are 0xAARRGGBB values, row after row: the pixel at (2, 1) of a page 3 wide is number 1
  // × 3 + 2 = 5.
  EXPECT_EQ(raster->Pixels[0], 0xFF0000FFu);
  // Red 255 at alpha 128 becomes 255 × 128 / 255 = 128, which is 0x80.
  EXPECT_EQ(raster->Pixels[5], 0x80800000u) << "premultiplied";
  std::filesystem::remove(path);

  // With the file removed the same path gives no image and a filled error text, not an exception.
  EXPECT_FALSE(drawing::DecodeImageFile(path.string(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
