/*
 * Turns painted pages into encoded image, SVG or PDF bytes, and image files into raster pixels.
 * For raster output a paint callback fills a premultiplied page image, which the encoder then
 * converts to what the format can hold. Vector output has no page image: the callback or recorded
 * picture runs straight on a painter opened on the output device. The encoders empty the caller's
 * byte array first and signal failure by returning false with a message in error; the array can
 * then hold the beginning of a file. One memory limit bounds both new pages and decoded files.
 */
#include "views/drawings/canvas/ImageCodec.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "views/drawings/canvas/QtCanvas.h"

namespace drawing {

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// The largest side a GIF can describe.
constexpr int kGifMaxSide = 65535;

// The output callback of giflib: UserData is the byte array handed to EGifOpen. The full length
// must be returned, as giflib takes any other count for a failed write.
int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

std::string GifErrorText(int code) {
  // GifErrorString returns null for a code it does not know, and a std::string must not be built
  // from null.
  const char* text = GifErrorString(code);
  return std::string("GIF: ") + (text != nullptr ? text : "ошибка записи");
}

// The quantizer keeps five bits of each channel; each colour of the palette becomes the mean of
// the pixels given it, so that white stays white and a flat colour keeps its value.
void AverageColoursOfTheirPixels(const std::vector<GifByteType>& red, const std::vector<GifByteType>& green,
                                 const std::vector<GifByteType>& blue, const std::vector<GifByteType>& indexes,
                                 GifColorType (&colours)[256]) {
  // Each entry holds the red, green and blue sums and the pixel count. They need 64 bits: about
  // 16.8 million white pixels in one entry would already overflow 32.
  std::array<std::array<std::uint64_t, 4>, 256> sums{};
  for (std::size_t k = 0; k < indexes.size(); ++k) {
    auto& sum = sums[indexes[k]];
    sum[0] += red[k];
    sum[1] += green[k];
    sum[2] += blue[k];
    ++sum[3];
  }
  for (std::size_t i = 0; i < sums.size(); ++i) {
    const auto& sum = sums[i];
    // An entry without pixels keeps the quantizer's colour, and the division by its count is
    // avoided.
    if (sum[3] == 0) continue;
    // Adding half the count rounds to the nearest value: a sum of 5 over 2 pixels gives (5 + 1) /
    // 2 = 3.
    const auto mean = [&](int channel) { return static_cast<GifByteType>((sum[channel] + sum[3] / 2) / sum[3]); };
    colours[i] = {mean(0), mean(1), mean(2)};
  }
}

bool EncodeGif(const QImage& page, QByteArray& bytes, std::string& error) {
  const QImage rgb = FlattenOverWhite(page).convertToFormat(QImage::Format_RGB888);
  const int width = rgb.width();
  const int height = rgb.height();
  if (width > kGifMaxSide || height > kGifMaxSide) {
    error = "GIF: изображение больше 65535 точек";
    return false;
  }
  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<GifByteType> red(count), green(count), blue(count), indexes(count);
  for (int y = 0; y < height; ++y) {
    // Rows are fetched one at a time because QImage pads them to a multiple of four bytes: 5
    // pixels take 15 bytes but occupy 16. The arrays for the quantizer have no padding.
    const uchar* line = rgb.constScanLine(y);
    for (int x = 0; x < width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * width + x;
      red[k] = line[3 * x];
      green[k] = line[3 * x + 1];
      blue[k] = line[3 * x + 2];
    }
  }
  int mapSize = 256;
  GifColorType colours[256];
  std::memset(colours, 0, sizeof colours);
  if (GifQuantizeBuffer(width, height, &mapSize, red.data(), green.data(), blue.data(), indexes.data(), colours) ==
      GIF_ERROR) {
    error = "GIF: не удалось подобрать палитру";
    return false;
  }
  AverageColoursOfTheirPixels(red, green, blue, indexes, colours);
  // giflib makes colour maps only for counts that are powers of two, so all 256 entries go in,
  // even when the quantizer needed fewer and lowered mapSize.
  ColorMapObject* map = GifMakeMapObject(256, colours);
  int code = 0;
  GifFileType* gif = EGifOpen(&bytes, GifWrite, &code);
  if (gif == nullptr) {
    GifFreeMapObject(map);
    error = GifErrorText(code);
    return false;
  }
  // giflib wants the screen descriptor, then the image descriptor, then the rows from the top. The
  // palette is the global one, so the image gets none of its own. The first failure stops the
  // chain and skips the rows.
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) != GIF_ERROR &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_ERROR;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, indexes.data() + static_cast<std::size_t>(y) * width, width) != GIF_ERROR;
  // The error has to be read before closing, which frees gif.
  if (!ok) code = gif->Error;
  int closeCode = 0;
  // Closing writes the end of the file, so it can fail too; its code is taken only if nothing
  // failed before, which keeps the first cause in the message.
  if (EGifCloseFile(gif, &closeCode) == GIF_ERROR && ok) {
    ok = false;
    code = closeCode;
  }
  // giflib keeps its own copy of the map in the file structure, so this one is still ours to free.
  if (map != nullptr) GifFreeMapObject(map);
  if (!ok) error = GifErrorText(code);
  return ok;
}

const char* QtFormatName(TgpFileType type) {
  switch (type) {
    case TgpFileType::gpfBMP: return "bmp";
    case TgpFileType::gpfPNG: return "png";
    case TgpFileType::gpfTIFF: return "tiff";
    case TgpFileType::gpfJPEG: return "jpeg";
    // GIF never gets here: EncodeRasterImage hands it to EncodeGif first.
    case TgpFileType::gpfGIF: break;
  }
  return "";
}

}  // namespace

QImage NewPageImage(int width, int height) {
  constexpr std::int64_t kBytesPerPixel = 4;
  constexpr std::int64_t kLimit = std::int64_t{kImageMemoryLimitMB} << 20;
  if (width <= 0 || height <= 0) return {};
  // The limit is divided by the pixel size and compared with a 64-bit product, since width *
  // height can overflow an int. 2048 MB allow 536870912 pixels: a square of 23170 passes, one of
  // 23171 does not.
  if (std::int64_t{width} * height > kLimit / kBytesPerPixel) return {};
  QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it must be cleared before painting; it is null if the
  // memory could not be had.
  if (!page.isNull()) page.fill(Qt::transparent);
  return page;
}

QImage PaintedPageImage(int width, int height, const std::function<void(Canvas&)>& paint) {
  QImage page = NewPageImage(width, height);
  if (page.isNull()) return page;
  {
    // The inner scope destroys the canvas before the page is returned, so no drawing is still open
    // on the image the caller receives.
    QtCanvas canvas(&page);
    paint(canvas);
  }
  return page;
}

QImage FlattenOverWhite(const QImage& page) {
  QImage flat(page.size(), QImage::Format_RGB32);
  if (flat.isNull()) return flat;
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, page);
  painter.end();
  // A new image starts with a default resolution, so the page's own is carried over.
  flat.setDotsPerMeterX(page.dotsPerMeterX());
  flat.setDotsPerMeterY(page.dotsPerMeterY());
  return flat;
}

bool EncodeRasterImage(const QImage& page, TgpFileType type, int dpi, QByteArray& bytes, std::string& error) {
  bytes.clear();
  if (type == TgpFileType::gpfGIF) return EncodeGif(page, bytes, error);
  const bool keepsAlpha = type == TgpFileType::gpfPNG || type == TgpFileType::gpfTIFF;
  QImage image = keepsAlpha ? page.convertToFormat(QImage::Format_ARGB32) : FlattenOverWhite(page);
  // Catches a null page as well as a conversion that found no memory.
  if (image.isNull()) {
    error = "не удалось подготовить изображение";
    return false;
  }
  // Qt stores the resolution per metre: 300 dpi are 11811.02, so 11811. It must be set before
  // writing, because the writer takes it from the image.
  const int dotsPerMeter = static_cast<int>(std::lround(dpi / kMetresPerInch));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QtFormatName(type));
  if (!writer.write(image)) {
    error = writer.errorString().toStdString();
    return false;
  }
  return true;
}

namespace {

// A page of width × height pixels at dpi as an SVG of that size or a one-page PDF of pdfPage,
// painted on a painter whose pixel is one unit of the file's resolution.
bool WriteVectorFile(TgpVectorType type, int width, int height, int dpi, const QPageSize& pdfPage,
                     const std::function<void(QPainter&)>& paint, QByteArray& bytes, std::string& error) {
  bytes.clear();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (type == TgpVectorType::gpvSVG) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    // A view box equal to the size makes one SVG unit one page pixel. Size, view box and
    // resolution must be set before the painter begins.
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(dpi);
    QPainter painter;
    if (!painter.begin(&svg)) {
      error = "не удалось начать файл SVG";
      return false;
    }
    paint(painter);
    painter.end();
    return true;
  }
  QPdfWriter pdf(&buffer);
  pdf.setResolution(dpi);
  // Page size and margins must be set before begin, which starts the first page. Without margins
  // the painter's origin is the corner of the paper.
  pdf.setPageSize(pdfPage);
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) {
    error = "не удалось начать файл PDF";
    return false;
  }
  paint(painter);
  // Ending the painter completes the document in the buffer while the writer and the buffer still
  // exist.
  painter.end();
  return true;
}

}  // namespace

bool WriteVectorPage(TgpVectorType type, int width, int height, int dpi, const std::function<void(Canvas&)>& paint,
                     QByteArray& bytes, std::string& error) {
  // An SVG generator drops the clip: the canvas clips the shapes itself there.
  const auto clipping =
      type == TgpVectorType::gpvSVG ? QtCanvas::TClipping::ClipsShapesItself : QtCanvas::TClipping::ByPainter;
  // Pixels become millimetres: 1000 at 254 dpi are 100 mm. ExactMatch keeps that size, where the
  // default matching could replace it with a standard format close to it.
  const QPageSize page(QSizeF(width * kMillimetresPerInch / dpi, height * kMillimetresPerInch / dpi),
                       QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return WriteVectorFile(
      type, width, height, dpi, page,
      [&](QPainter& painter) {
        QtCanvas canvas(painter, clipping);
        paint(canvas);
      },
      bytes, error);
}

// The picture is replayed directly on the painter, without a QtCanvas between, so the canvas's own
// clipping for SVG plays no part here.
bool WriteVectorPicture(TgpVectorType type, const QPicture& picture, int width, int height, int dpi, QByteArray& bytes,
                        std::string& error) {
  // The pictures' pages are measured in points, rounded to whole ones.
  const QPageSize page(QSizeF(width * kPointsPerInch / dpi, height * kPointsPerInch / dpi), QPageSize::Point);
  return WriteVectorFile(
      type, width, height, dpi, page, [&](QPainter& painter) { painter.drawPicture(0, 0, picture); }, bytes, error);
}

std::shared_ptr<TRasterImage> ToRasterImage(const QImage& image) {
  // In this format a pixel is the same 32-bit value that TRasterImage holds, so whole rows can be
  // copied as bytes.
  const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (premultiplied.isNull()) return nullptr;
  auto raster = std::make_shared<TRasterImage>();
  raster->Width = premultiplied.width();
  raster->Height = premultiplied.height();
  raster->Pixels.resize(static_cast<std::size_t>(raster->Width) * static_cast<std::size_t>(raster->Height));
  for (int y = 0; y < raster->Height; ++y)
    std::memcpy(raster->Pixels.data() + static_cast<std::size_t>(y) * raster->Width, premultiplied.constScanLine(y),
                static_cast<std::size_t>(raster->Width) * 4);
  return raster;
}

std::shared_ptr<TRasterImage> DecodeImageFile(const std::string& path, std::string& error) {
  QImageReader reader(QString::fromStdString(path));
  // Qt's default limit is lower and would refuse large underlays. An image beyond the limit makes
  // read() return null, with the reason in the reader's error text.
  reader.setAllocationLimit(kImageMemoryLimitMB);
  const QImage image = reader.read();
  if (image.isNull()) {
    error = reader.errorString().toStdString();
    return nullptr;
  }
  std::shared_ptr<TRasterImage> raster = ToRasterImage(image);
  if (!raster) error = "недостаточно памяти для изображения";
  return raster;
}

}  // namespace drawing
