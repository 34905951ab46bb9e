/*
 * Paints the filled polygons, raster images and DXF drawings that lie under a plan's results. Each
 * Draw returns early when the item is hidden or has no plot, then turns world sizes into pixels
 * through the plot's SK and hands the shapes to the plot or its canvas. A standard exception
 * raised while painting is logged inside Draw, so the sheet goes on to its next item. Polygon sets
 * also save and restore their style as JSON, while an image is decoded once, in its constructor.
 */
#include "views/drawings/DrawingUnderlays.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/Transforms.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/SheetJson.h"
#include "views/drawings/canvas/ImageCodec.h"

namespace {

using SetKeys = TSheetJsonKeys<TDrawingPolygonsSet>;
// One table serves both writing and reading, so a field added here is saved and restored together.
// The quoted names are the stored keys: renaming one cuts the link to sheets already saved.
constexpr std::array kPolygonsSetKeys{
    SetKeys::Real<&TDrawingPolygonsSet::Alfa>("Alfa"),
    SetKeys::Colour<&TDrawingPolygonsSet::PenColor>("PenColor"),
    SetKeys::Colour<&TDrawingPolygonsSet::BrushColor>("BrushColor"),
    SetKeys::Boolean<&TDrawingPolygonsSet::isPlane>("isPlane"),
    SetKeys::Boolean<&TDrawingPolygonsSet::UseOwnProps>("UseOwnProps"),
    SetKeys::Boolean<&TDrawingPolygonsSet::PenInMeters>("PenInMeters"),
    SetKeys::Real<&TDrawingPolygonsSet::PenWidth>("PenWidth"),
};

// Below this turn, in degrees, an image is drawn unturned.
constexpr double kSmallestImageTurn = 0.001;

bool FileExists(const std::string& name) {
  std::error_code error;
  // The error_code overload makes a failed file query count as "no file" instead of throwing.
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

}  // namespace

// ---- TDrawingPolygonsSet -----------------------------------------------------------------------

void TDrawingPolygonsSet::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    const std::uint8_t alpha = AlphaByte();
    drawing::TCanvasPen pen;
    // CurDPmm is a whole number of pixels per millimetre, and the product is truncated as well: at
    // 300 DPI it is 11, so a 0.5 mm pen gives 5.5 and is drawn 5 pixels wide.
    pen.Width = static_cast<float>(TruncToPixels(PenInMeters ? PenWidth * plot.SK : PenWidth * plot.CurDPmm));
    pen.Color = TGDIPPlot::ColorToColor(selected ? plot.SelectionColor : PenColor, alpha);
    drawing::TCanvasBrush brush = drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(BrushColor, alpha));
    for (const TDrawingPolygonRec& polygon : Polygons) {
      // Only the colours come from the polygon; the pen width stays that of the set.
      if (UseOwnProps) {
        pen.Color = TGDIPPlot::ColorToColor(polygon.PenColor, alpha);
        if (!plot.isDraftDraw) brush = drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(polygon.BrushColor, alpha));
      }
      plot.DrawPolygon(polygon.Poly, &pen, plot.isDraftDraw ? nullptr : &brush, isPlane);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

// The pointers are only compared, never followed. Both fields must be cleared, since either may
// refer to the deleted object.
void TDrawingPolygonsSet::ForgetObject(const TWorldBasis* obj) noexcept {
  for (TDrawingPolygonRec& polygon : Polygons) {
    if (polygon.TagObject == obj) polygon.TagObject = nullptr;
    if (polygon.Obj == obj) polygon.Obj = nullptr;
  }
  TCustomDrawingItem::ForgetObject(obj);
}

std::string TDrawingPolygonsSet::ToJSONString(bool) const {
  return WriteSheetJson<TDrawingPolygonsSet>(*this, kPolygonsSetKeys);
}

void TDrawingPolygonsSet::FromJSONString(const std::string& JSContent, bool) {
  ReadSheetJson<TDrawingPolygonsSet>(JSContent, *this, kPolygonsSetKeys);
}

// ---- TDrawingImage -----------------------------------------------------------------------------

TDrawingImage::TDrawingImage(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem,
                             const std::string& fFileName)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  // A missing file leaves FileName empty, whereas a file that fails to decode keeps its name and
  // leaves Image null.
  if (!FileExists(fFileName)) return;
  FileName = fFileName;
  std::string error;
  Image = drawing::DecodeImageFile(fFileName, error);
  if (Image == nullptr)
    LogDrawingFailure("TDrawingImage", std::runtime_error("Не удалось прочитать изображение " + fFileName + ": " + error));
}

TDrawingImage::~TDrawingImage() = default;

void TDrawingImage::Draw() {
  if (!visible || ParentPlot == nullptr || ParentPlot->isDraftDraw || Image == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    if (plot.graphics == nullptr) return;
    // World y grows upwards, so the upper edge is at plus half the height. With the centre at
    // (100, 50), width 40 and height 20, the corners are (80, 60), (120, 60) and (80, 40).
    TXYZ upperLeft{Centroid.x - RealWidth / 2, Centroid.y + RealHeight / 2, Centroid.z};
    TXYZ upperRight{upperLeft.x + RealWidth, upperLeft.y, upperLeft.z};
    TXYZ lowerLeft{upperLeft.x, upperLeft.y - RealHeight, upperLeft.z};
    // The corners are turned only after all three are derived, because the offsets above hold for
    // an upright image. Three corners are enough to fix the parallelogram, turn included.
    if (std::abs(Angle) > kSmallestImageTurn) {
      upperLeft = RotatePointAround(upperLeft, Centroid, 0, 0, Angle);
      upperRight = RotatePointAround(upperRight, Centroid, 0, 0, Angle);
      lowerLeft = RotatePointAround(lowerLeft, Centroid, 0, 0, Angle);
    }
    const auto corner = [&plot](const TXYZ& p) {
      const TGPPoint q = plot.WorldToPage(p);
      return TGPPointF{static_cast<float>(q.X), static_cast<float>(q.Y)};
    };
    const float opacity = Alfa == 1 ? 1.0F : static_cast<float>(Alfa);
    plot.graphics->DrawImage(Image, {corner(upperLeft), corner(upperRight), corner(lowerLeft)}, opacity);
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

// ---- TGPDrawingDXF -----------------------------------------------------------------------------

TGPDrawingDXF::TGPDrawingDXF(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem)
    : TCustomDrawingItem(fParentPlot, fParentDrawingItem) {
  TxtFont.Name = "Arial";
}

void TGPDrawingDXF::Draw() {
  if (!visible || ParentPlot == nullptr) return;
  try {
    TGDIPPlot& plot = *ParentPlot;
    drawing::TCanvasPen pen;
    pen.Width = 1;
    for (const TDrawingPolyLineRec& line : DXFSplines) {
      pen.Color = TGDIPPlot::ColorToColor(line.PenColor, AlphaByte());
      pen.Width = static_cast<float>(TruncToPixels(line.RealWidth * plot.SK));
      plot.DrawPolyLine(line.Poly, &pen, false);
    }
    // The texts share the try block with the lines, so an exception in a polyline skips the
    // remaining lines and all texts.
    DrawDXFTexts();
  } catch (const std::exception& error) {
    LogDrawingFailure(Name, error);
  }
}

void TGPDrawingDXF::DrawDXFTexts() {
  if (DXFTexts.empty() || ParentPlot == nullptr) return;
  TGDIPPlot& plot = *ParentPlot;
  drawing::TCanvasFont font;
  font.Family = TxtFont.Name;
  font.Style = SingleFontStyle(TxtFont);
  for (const TDrawingTextRec& text : DXFTexts) {
    const drawing::TCanvasBrush brush =
        drawing::TCanvasBrush::SolidBrush(TGDIPPlot::ColorToColor(text.Color, AlphaByte()));
    // Family and style are common to all texts, but the size follows each record: height 2.5 at an
    // SK of 10 gives 25 pixels.
    font.Size = static_cast<float>(TruncToPixels(text.Height * plot.SK));
    const TXYZ anchor{text.Position.x, text.Position.y + text.Height, text.Position.z};
    plot.DrawText(&font, &brush, anchor, text.Text, text.Angle, false);
  }
}
