#pragma once
// Image files of the drawing sheets: the raster page written as BMP, PNG, JPEG and TIFF through
// Qt's writers and as GIF through giflib (Qt writes none); the page as an SVG or a PDF file; and
// the reading of underlay images into the drawing layer's raster images.
//
// PNG and TIFF keep the page's alpha; BMP, JPEG and GIF have none, so the page is laid over
// white first. The resolution is written wherever the format stores one (not in GIF).

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "views/drawings/canvas/Canvas.h"

class QImage;
class QPicture;

// The raster formats of the sheets' image files.
enum class TgpFileType : std::uint8_t { gpfBMP = 0, gpfGIF = 1, gpfPNG = 2, gpfTIFF = 3, gpfJPEG = 4 };

// The vector formats of the sheets' files.
enum class TgpVectorType : std::uint8_t { gpvSVG = 0, gpvPDF = 1 };

namespace drawing {

// The most memory one image of the sheets may take: underlay images are read up to it, and a
// page image beyond it is not made (an A0 sheet at 400 dpi takes about 1 GiB; larger pages go to
// the printer tile by tile or to a vector file).
inline constexpr int kImageMemoryLimitMB = 2048;

// A transparent page image of width × height pixels; a null image, without asking for the
// memory, when it would take more than kImageMemoryLimitMB or a side is not positive.
QImage NewPageImage(int width, int height);

// The page painted by paint on a new page image; null, without painting, when NewPageImage
// cannot make it.
QImage PaintedPageImage(int width, int height, const std::function<void(Canvas&)>& paint);

// The page laid over white, without alpha.
QImage FlattenOverWhite(const QImage& page);

// The page encoded in the format, with dpi as its resolution where the format keeps one.
bool EncodeRasterImage(const QImage& page, TgpFileType type, int dpi, QByteArray& bytes, std::string& error);

// A page of width × height pixels at dpi painted by paint as a vector file: an SVG of that size
// or a one-page PDF, one page pixel per unit of the file's resolution.
bool WriteVectorPage(TgpVectorType type, int width, int height, int dpi, const std::function<void(Canvas&)>& paint,
                     QByteArray& bytes, std::string& error);
// The same for a picture recorded with QPainter, its origin at the page's corner.
bool WriteVectorPicture(TgpVectorType type, const QPicture& picture, int width, int height, int dpi, QByteArray& bytes,
                        std::string& error);

// An image file read into a raster image; null, with the reason in error, when it cannot be.
std::shared_ptr<TRasterImage> DecodeImageFile(const std::string& path, std::string& error);
// A Qt image as a raster image of the drawing layer.
std::shared_ptr<TRasterImage> ToRasterImage(const QImage& image);

}  // namespace drawing
