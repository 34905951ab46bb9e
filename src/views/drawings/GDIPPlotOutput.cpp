// The outputs of a drawing sheet: each makes a drawing surface for one destination, sets the
// page window where the destination shows part of the page, paints the page once and releases
// the surface. Every output but the editor's screen image paints the whole drawing, whatever
// the editor's draft flag says; every output to a printer or a file unselects the items first.
// An output returns what it did, and a failed file write leaves an existing file as it was.

#include <QImage>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/AtomicFile.h"
#include "platform/UserInteraction.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/canvas/ImageCodec.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "views/drawings/canvas/QtCanvas.h"

namespace {

// Paints without the draft flag for its lifetime, then gives the flag back.
class TFullDrawing {
 public:
  explicit TFullDrawing(TGDIPPlot& plot) : plot_(plot), draft_(plot.isDraftDraw) { plot_.isDraftDraw = false; }
  ~TFullDrawing() { plot_.isDraftDraw = draft_; }
  TFullDrawing(const TFullDrawing&) = delete;
  TFullDrawing& operator=(const TFullDrawing&) = delete;

 private:
  TGDIPPlot& plot_;
  bool draft_;
};

// Paints the whole page whatever the editor shows, then gives the view-port flag back.
class TWholePage {
 public:
  explicit TWholePage(TGDIPPlot& plot) : plot_(plot), set_(plot.ViewPortSet) { plot_.ViewPortSet = false; }
  ~TWholePage() { plot_.ViewPortSet = set_; }
  TWholePage(const TWholePage&) = delete;
  TWholePage& operator=(const TWholePage&) = delete;

 private:
  TGDIPPlot& plot_;
  bool set_;
};

// The bitmap of an image control sized to the control; false when it cannot be made.
bool SizeBitmapToControl(QImage& bitmap, int controlWidth, int controlHeight) {
  if (bitmap.width() != controlWidth || bitmap.height() != controlHeight)
    bitmap = QImage(std::max(controlWidth, 1), std::max(controlHeight, 1), QImage::Format_ARGB32_Premultiplied);
  if (bitmap.isNull()) return false;
  bitmap.fill(Qt::white);
  return true;
}

// The file name's extension with its dot, in upper case; empty without one.
std::string UpperExtension(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return {};
  std::string extension = fileName.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

void TGDIPPlot::PaintViewPortImage(drawing::Canvas& canvas) {
  drawing::TCanvasPen outline;
  outline.Color = ColorToColor(0xC0C0C0, 255);
  outline.Width = 1;
  outline.DashStyle = drawing::TDashStyle::Dash;
  TGPRect page = AllImageRect;
  if (ViewPortSet) {
    page.X -= ViewPort.X;
    page.Y -= ViewPort.Y;
  }
  canvas.DrawRectangle(outline, page);
  PaintPageOn(canvas);
}

bool TGDIPPlot::PaintPreview(drawing::Canvas& canvas, int ImageWidth, int ImageHeight, int dx, int dy) {
  const int pageWidth = AllImageRect.Width;
  const int pageHeight = AllImageRect.Height;
  if (pageWidth <= 0 || pageHeight <= 0) return false;
  // The page fitted whole into the image and centred both ways.
  const double scale =
      std::min(static_cast<double>(ImageWidth) / pageWidth, static_cast<double>(ImageHeight) / pageHeight);
  if (!(scale > 0)) return false;
  const int xOffset = ImageWidth / 2 - static_cast<int>(pageWidth * scale) / 2;
  const int yOffset = ImageHeight / 2 - static_cast<int>(pageHeight * scale) / 2;
  canvas.SetPageScale(static_cast<float>(scale));
  canvas.TranslateTransform(static_cast<float>(std::floor(xOffset / scale)),
                            static_cast<float>(std::floor(yOffset / scale)));
  PaintPageOn(canvas);
  canvas.SetClip(AllImageRect);
  // Where the page is split over printer pages.
  if (dx > 1 || dy > 1) {
    drawing::TCanvasPen split;
    split.Color = ColorToColor(0xFF0000, 128);
    split.Width = static_cast<float>(std::ceil(2 / scale));
    for (int l = 1; l < dx; ++l) {
      const int x = l * (pageWidth / dx);
      canvas.DrawLine(split, TGPPoint{x, 0}, TGPPoint{x, pageHeight});
    }
    for (int m = 1; m < dy; ++m) {
      const int y = m * (pageHeight / dy);
      canvas.DrawLine(split, TGPPoint{0, y}, TGPPoint{pageWidth, y});
    }
  }
  drawing::TCanvasPen border;
  border.Color = ColorToColor(0x808080, 255);
  border.Width = static_cast<float>(std::ceil(3 / scale));
  canvas.DrawRectangle(border, AllImageRect);
  return true;
}

TDrawStatus TGDIPPlot::DrawToTImageViewPort(QImage& Bitmap, int ControlWidth, int ControlHeight) {
  try {
    if (!SizeBitmapToControl(Bitmap, ControlWidth, ControlHeight)) return TDrawStatus::dsPageTooLarge;
    drawing::QtCanvas canvas(&Bitmap);
    PaintViewPortImage(canvas);
    return TDrawStatus::dsDone;
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToTImageViewPort", error);
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::RenderPage(QImage& page) {
  if (AllImageRect.Width <= 0 || AllImageRect.Height <= 0) return TDrawStatus::dsFailed;
  page = drawing::PaintedPageImage(AllImageRect.Width, AllImageRect.Height,
                                   [this](drawing::Canvas& canvas) { PaintPageOn(canvas); });
  return page.isNull() ? TDrawStatus::dsPageTooLarge : TDrawStatus::dsDone;
}

TDrawStatus TGDIPPlot::DrawToTImage2(QImage& Page) {
  const TFullDrawing full(*this);
  try {
    return RenderPage(Page);
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToTImage2", error);
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::DrawToPreviewImage(QImage& Bitmap, int ControlWidth, int ControlHeight, int dx, int dy) {
  const TFullDrawing full(*this);
  try {
    UnsetViewPort();
    if (AllImageRect.Width <= 0 || AllImageRect.Height <= 0) return TDrawStatus::dsDone;
    if (!SizeBitmapToControl(Bitmap, ControlWidth, ControlHeight)) return TDrawStatus::dsPageTooLarge;
    drawing::QtCanvas canvas(&Bitmap);
    PaintPreview(canvas, Bitmap.width(), Bitmap.height(), dx, dy);
    return TDrawStatus::dsDone;
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToPreviewImage", error);
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::DrawToPrinter5(drawing::IPrinterSink& Printer) {
  const TFullDrawing full(*this);
  try {
    const int w = Printer.PrintableWidth();
    const int h = Printer.PrintableHeight();
    if (w <= 0 || h <= 0) throw std::runtime_error("у принтера нет области печати");
    UnselectAll();
    const int pageWidth = AllImageRect.Width;
    const int pageHeight = AllImageRect.Height;
    const drawing::TPageTiles cover = drawing::TilesToCover(pageWidth, pageHeight, w, h);
    // A page of one printable area prints whole; a larger one through a view port per tile, the
    // tiles without margins of their own.
    drawing::PrintPageTiles(Printer, cover.Tiles(pageWidth, pageHeight, w, h), [&](const drawing::TPageTile& tile) {
      if (cover.Pages() == 1) UnsetViewPort();
      else SetViewPort(tile.Area.X, tile.Area.Y, tile.Area.Width, tile.Area.Height);
      PaintPageOn(Printer.PageCanvas());
    });
    UnsetViewPort();
    return TDrawStatus::dsDone;
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToPrinter5", error);
    UnsetViewPort();
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::WriteFile(const std::string& FileName, const QByteArray& bytes) {
  std::string error;
  if (platform::WriteFileAtomically(FileName, std::string_view(bytes.constData(), bytes.size()), &error))
    return TDrawStatus::dsDone;
  LogDrawingFailure(FileName, std::runtime_error(error));
  return TDrawStatus::dsFailed;
}

TDrawStatus TGDIPPlot::DrawToRasterFile(const std::string& FileName, TgpFileType gpFileType) {
  const TFullDrawing full(*this);
  try {
    UnselectAll();
    QImage page;
    {
      const TWholePage whole(*this);
      const TDrawStatus rendered = RenderPage(page);
      if (rendered != TDrawStatus::dsDone) return rendered;
    }
    QByteArray bytes;
    std::string error;
    if (!drawing::EncodeRasterImage(page, gpFileType, CurDPI, bytes, error)) throw std::runtime_error(error);
    return WriteFile(FileName, bytes);
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToRasterFile", error);
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::DrawToVectorFile(const std::string& FileName, TgpVectorType gpVectorType) {
  const TFullDrawing full(*this);
  try {
    UnselectAll();
    if (AllImageRect.Width <= 0 || AllImageRect.Height <= 0) return TDrawStatus::dsFailed;
    QByteArray bytes;
    std::string error;
    {
      const TWholePage whole(*this);
      if (!drawing::WriteVectorPage(gpVectorType, AllImageRect.Width, AllImageRect.Height, CurDPI,
                                    [this](drawing::Canvas& canvas) { PaintPageOn(canvas); }, bytes, error))
        throw std::runtime_error(error);
    }
    return WriteFile(FileName, bytes);
  } catch (const std::exception& error) {
    LogDrawingFailure("DrawToVectorFile", error);
    return TDrawStatus::dsFailed;
  }
}

TDrawStatus TGDIPPlot::DrawToFile(const std::string& FileName) {
  const std::string extension = UpperExtension(FileName);
  if (extension == ".BMP") return DrawToRasterFile(FileName, TgpFileType::gpfBMP);
  if (extension == ".GIF") return DrawToRasterFile(FileName, TgpFileType::gpfGIF);
  if (extension == ".PNG") return DrawToRasterFile(FileName, TgpFileType::gpfPNG);
  if (extension == ".TIFF" || extension == ".TIF") return DrawToRasterFile(FileName, TgpFileType::gpfTIFF);
  if (extension == ".JPG" || extension == ".JPEG") return DrawToRasterFile(FileName, TgpFileType::gpfJPEG);
  if (extension == ".SVG") return DrawToVectorFile(FileName, TgpVectorType::gpvSVG);
  if (extension == ".PDF") return DrawToVectorFile(FileName, TgpVectorType::gpvPDF);
  platform::ShowMessage(kUnknownExtensionMessage);
  return TDrawStatus::dsUnknownExtension;
}
