// The drawing sheet's life, its set-up from a plane, its page sizes, the mapping of world and
// plane points to page pixels and back, the painting of its items and their look-up.

#include "views/drawings/GDIPPlot.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingText.h"

#include <algorithm>
#include <cmath>

#include "core/Predicates.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"

namespace {

// An outline whose last point is within this distance of its first on every axis is closed.
constexpr double kOutlineClosedTolerance = 0.001;
constexpr double kMillimetresPerInch = 25.4;
// Page pixels are kept well inside the integer range, so that margins and view ports can be
// added to any of them.
constexpr double kPixelLimit = 1e9;

}  // namespace

int TruncToPixels(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kPixelLimit, kPixelLimit));
}

int CeilToPixels(double value) {
  return TruncToPixels(std::ceil(value));
}

TGDIPPlot::TGDIPPlot() = default;

TGDIPPlot::~TGDIPPlot() {
  SelectedItem = nullptr;
  for (auto& item : Items) item.reset();
  Items.clear();
}

// ---- Set-up and page sizes -------------------------------------------------------------------

void TGDIPPlot::Init(int, const TXYZ& fZeroPoint, const TXYZ& fNormal, const TAXYZ& fBorder, double XAng) {
  Border3D = fBorder;
  if (!Border3D.empty() && !SamePoint3D(Border3D.back(), Border3D.front(), kOutlineClosedTolerance))
    Border3D.push_back(Border3D.front());
  ZeroPoint = fZeroPoint;
  Normal = fNormal;
  NormalizeVector(Normal);
  BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, XAng);
  Border2D = TransformedPoints(Border3D, PlaneMatrix);
  BBox2D = {};
  if (Border2D.empty()) return;
  BBox2D[0] = {Border2D[0].x, Border2D[0].y, 0};
  BBox2D[1] = BBox2D[0];
  for (const TXYZ& p : Border2D) {
    BBox2D[0].x = std::min(BBox2D[0].x, p.x);
    BBox2D[0].y = std::min(BBox2D[0].y, p.y);
    BBox2D[1].x = std::max(BBox2D[1].x, p.x);
    BBox2D[1].y = std::max(BBox2D[1].y, p.y);
  }
}

bool TGDIPPlot::TakeViewPortCentre(TXYZ& centre, int& width, int& height) {
  const TGPPoint middle{ViewPort.X + ViewPort.Width / 2, ViewPort.Y + ViewPort.Height / 2};
  width = ViewPort.Width;
  height = ViewPort.Height;
  UnsetViewPort();
  // The plane point needs a scale; without one the page operation stops here.
  if (SK == 0) return false;
  centre = PageToPlane(middle);
  return true;
}

void TGDIPPlot::RestoreViewPortCentre(const TXYZ& centre, int width, int height) {
  const TGPPoint middle = PlaneToPage(centre);
  SetViewPort(middle.X - width / 2, middle.Y - height / 2, width, height);
}

void TGDIPPlot::SetResolution(int fDPI) {
  CurDPI = fDPI;
  CurDPmm = static_cast<int>(fDPI / kMillimetresPerInch);
  BordersInt = {BordersMM.Left * CurDPmm, BordersMM.Top * CurDPmm, BordersMM.Right * CurDPmm,
                BordersMM.Bottom * CurDPmm};
}

void TGDIPPlot::FinishPageRects() {
  AllImageRect.Height = PageHeight + BordersInt.Top + BordersInt.Bottom;
  BorderRect = {BordersInt.Left - 1, BordersInt.Top - 1, PageWidth + 2, PageHeight + 2};
}

void TGDIPPlot::SetPageWidth(int fPageWidth, int fDPI) {
  const bool keepCentre = ViewPortSet;
  TXYZ centre;
  int width = 0;
  int height = 0;
  if (keepCentre && !TakeViewPortCentre(centre, width, height)) return;
  SetResolution(fDPI);
  PageWidth = fPageWidth - BordersInt.Left - BordersInt.Right;
  const double planeWidth = BBox2D[1].x - BBox2D[0].x;
  const double planeHeight = BBox2D[1].y - BBox2D[0].y;
  // A plane extent without width gives no scale: the operation stops at that step.
  if (planeWidth == 0) return;
  SK = PageWidth / planeWidth;
  PageHeight = TruncToPixels(PageWidth * planeHeight / planeWidth);
  AllImageRect = {0, 0, fPageWidth, 0};
  FinishPageRects();
  if (keepCentre) RestoreViewPortCentre(centre, width, height);
}

void TGDIPPlot::SetPageHeight(int fPageHeight) {
  if (fPageHeight < AllImageRect.Height) return;
  const int newPageHeight = fPageHeight - BordersInt.Top - BordersInt.Bottom;
  if (SK == 0) return;
  BBox2D[0].y -= (newPageHeight - PageHeight) / SK;
  PageHeight = newPageHeight;
  SetPageWidth(AllImageRect.Width, CurDPI);
}

void TGDIPPlot::SetPageWH(int fPageWidth, int fPageHeight, int fDPI, bool ChangeMetricScale) {
  const bool keepCentre = ViewPortSet;
  TXYZ centre;
  int width = 0;
  int height = 0;
  if (keepCentre && !TakeViewPortCentre(centre, width, height)) return;
  SetResolution(fDPI);
  PageWidth = fPageWidth - BordersInt.Left - BordersInt.Right;
  PageHeight = fPageHeight - BordersInt.Top - BordersInt.Bottom;
  if (ChangeMetricScale) {
    // The extent widened to the drawing area's proportions; the added strip lies on the right or
    // at the bottom.
    const double w = BBox2D[1].x - BBox2D[0].x;
    const double h = BBox2D[1].y - BBox2D[0].y;
    if (PageHeight == 0) return;
    const double e = static_cast<double>(PageWidth) / PageHeight;
    if (e * h > w) {
      BBox2D[1].x = BBox2D[0].x + e * h;
    } else {
      if (e == 0) return;
      BBox2D[0].y = BBox2D[1].y - w / e;
    }
    const double newWidth = BBox2D[1].x - BBox2D[0].x;
    if (newWidth == 0) return;
    SK = PageWidth / newWidth;
  } else {
    // The scale stays; a larger page shows more of the plane.
    if (AllImageRect.Width < fPageWidth) {
      if (SK == 0) return;
      BBox2D[1].x += (fPageWidth - AllImageRect.Width) / SK;
    }
    if (AllImageRect.Height < fPageHeight) {
      if (SK == 0) return;
      BBox2D[0].y -= (fPageHeight - AllImageRect.Height) / SK;
    }
  }
  AllImageRect = {0, 0, fPageWidth, 0};
  FinishPageRects();
  if (keepCentre) RestoreViewPortCentre(centre, width, height);
}

void TGDIPPlot::SetViewPort(int x, int y, int w, int h) {
  SetViewPort(TGPRect{x, y, w, h});
}

void TGDIPPlot::SetViewPort(const TGPRect& VPRect) {
  ViewPort = VPRect;
  ViewPortSet = true;
}

void TGDIPPlot::UnsetViewPort() {
  ViewPortSet = false;
  ViewPort = AllImageRect;
}

// ---- Mapping ---------------------------------------------------------------------------------

TGPPoint TGDIPPlot::MapPlanePoint(const TXYZ& q) const {
  // Truncation toward zero of the scaled distance, before the margin is added.
  TGPPoint p{BordersInt.Left + TruncToPixels(SK * (q.x - BBox2D[0].x)),
             PageHeight + BordersInt.Top - TruncToPixels(SK * (q.y - BBox2D[0].y))};
  if (ViewPortSet) {
    p.X -= ViewPort.X;
    p.Y -= ViewPort.Y;
  }
  return p;
}

TGPPoint TGDIPPlot::WorldToPage(const TXYZ& p) const {
  return MapPlanePoint(TransformPoint(p, PlaneMatrix));
}

TPointDynArray TGDIPPlot::MapPoints(const TAXYZ& points, bool isPlaneXYZ) const {
  TPointDynArray pixels;
  pixels.reserve(points.size());
  for (const TXYZ& p : points) pixels.push_back(isPlaneXYZ ? MapPlanePoint(p) : WorldToPage(p));
  return pixels;
}

TPointDynArray TGDIPPlot::WorldToPage(const TAXYZ& points) const {
  return MapPoints(points, false);
}

TGPPointF TGDIPPlot::WorldToPageF(const TXYZ& p) const {
  const TGPPoint q = WorldToPage(p);
  return {static_cast<float>(q.X), static_cast<float>(q.Y)};
}

TGPPoint TGDIPPlot::PlaneToPage(const TXYZ& p) const {
  return MapPlanePoint(p);
}

TPointDynArray TGDIPPlot::PlaneToPage(const TAXYZ& points) const {
  return MapPoints(points, true);
}

TGPPointF TGDIPPlot::PlaneToPageF(const TXYZ& p) const {
  const TGPPoint q = MapPlanePoint(p);
  return {static_cast<float>(q.X), static_cast<float>(q.Y)};
}

TXYZ TGDIPPlot::PageToPlane(const TGPPoint& p) const {
  double px = p.X;
  double py = p.Y;
  if (ViewPortSet) {
    px += ViewPort.X;
    py += ViewPort.Y;
  }
  return {(px - BordersInt.Left) / SK + BBox2D[0].x, BBox2D[0].y + (PageHeight + BordersInt.Top - py) / SK, 0};
}

TXYZ TGDIPPlot::PageToWorld(const TGPPoint& p) const {
  return TransformPoint(PageToPlane(p), WorldMatrix);
}

void TGDIPPlot::SectorToPlaneCoord(TSector& Sector) const {
  for (TXYZ* p : {&Sector.BegPnt, &Sector.EndPnt, &Sector.LeftPnt, &Sector.RightPnt, &Sector.UpPnt, &Sector.DownPnt,
                  &Sector.LeftGPnt, &Sector.LeftWndGPnt, &Sector.RightGPnt, &Sector.RightWndGPnt, &Sector.Cpoint,
                  &Sector.CLeftPnt, &Sector.CRightPnt, &Sector.FrontLine[0], &Sector.FrontLine[1]})
    *p = TransformPoint(*p, PlaneMatrix);
  TransformPointsInPlace(Sector.Poly, PlaneMatrix);
  for (TSubSector& part : Sector.SubSectors)
    for (TXYZ* p : {&part.LeftPnt, &part.RightPnt, &part.UpPnt, &part.DownPnt}) *p = TransformPoint(*p, PlaneMatrix);
  Sector.Cnormal = {1, 0, 0};
  Sector.Zmin -= ZeroPoint.z;
  Sector.Zmax -= ZeroPoint.z;
}

// ---- Painting and items ----------------------------------------------------------------------

namespace {

// The items that belong to the page rather than to the map: legends, scale bars and the
// person's own texts may stand in the margins, so they are not cut at the map's frame. A text of
// the person's group counts as its group also when it is painted alone (the selected item).
bool DrawnOnWholePage(const TCustomDrawingItem& item) {
  const TCustomDrawingItem* top = &item;
  while (top->ParentDrawingItem != nullptr) top = top->ParentDrawingItem;
  if (dynamic_cast<const TGPDrawingLegend*>(top) != nullptr ||
      dynamic_cast<const TGPDrawingScale*>(top) != nullptr)
    return true;
  const auto* texts = dynamic_cast<const TGPDrawingTextGroup*>(top);
  return texts != nullptr && texts->isManual;
}

// Whether the item is, or holds, a loaded drawing.
bool HoldsDrawing(const TCustomDrawingItem& item) {
  if (dynamic_cast<const TGPDrawingDXF*>(&item) != nullptr) return true;
  return std::any_of(item.Childs.begin(), item.Childs.end(),
                     [](const auto& child) { return HoldsDrawing(*child); });
}

}  // namespace

void TGDIPPlot::PaintPage() {
  if (graphics == nullptr) return;
  graphics->SetAntiAlias(true);
  // On the screen, the preview and the printer the surface is white already; a raster file keeps
  // this alpha where no item covers the page.
  graphics->FillRectangle(drawing::TCanvasBrush::SolidBrush(ColorToColor(0xFFFFFF, 125)), AllImageRect);
  graphics->SetClip(OnSurface(BorderRect));
  if (Items.empty()) return;
  PaintItems();
}

TGPRect TGDIPPlot::OnSurface(TGPRect rect) const {
  if (ViewPortSet) {
    rect.X -= ViewPort.X;
    rect.Y -= ViewPort.Y;
  }
  return rect;
}

void TGDIPPlot::PaintItem(TCustomDrawingItem& item) {
  const bool wholePage = DrawnOnWholePage(item);
  if (wholePage) graphics->SetClip(OnSurface(AllImageRect));
  try {
    item.Draw();
  } catch (const std::exception& error) {
    LogDrawingFailure(item.Name, error);
  }
  if (wholePage) graphics->SetClip(OnSurface(BorderRect));
}

void TGDIPPlot::PaintItems() {
  // The frame's grid goes under the first loaded drawing painted before the frame.
  TDrawingBorder* frame = nullptr;
  const TCustomDrawingItem* gridUnder = nullptr;
  for (const auto& item : Items) {
    if (auto* border = dynamic_cast<TDrawingBorder*>(item.get()); border != nullptr && border->visible) {
      frame = border;
      break;
    }
    if (gridUnder == nullptr && item->visible && HoldsDrawing(*item)) gridUnder = item.get();
  }
  // The selected item is painted last, over everything else.
  TCustomDrawingItem* selected = SelectedItem;
  const bool selectedVisible = selected != nullptr && selected->visible;
  if (selected != nullptr) selected->visible = false;
  for (const auto& item : Items) {
    if (frame != nullptr && item.get() == gridUnder) frame->DrawGridBelow();
    if (item->visible) PaintItem(*item);
  }
  if (selected != nullptr) {
    selected->visible = selectedVisible;
    if (selectedVisible) PaintItem(*selected);
  }
  if (frame != nullptr) frame->EndPaint();
}

void TGDIPPlot::PaintPageOn(drawing::Canvas& canvas) {
  TGraphicsScope scope(*this, canvas);
  PaintPage();
}

void TGDIPPlot::UnselectAll() {
  for (const auto& item : Items) item->UnSelect();
  SelectedItem = nullptr;
}

TCustomDrawingItem* TGDIPPlot::GetItemByClassName(const std::string& fClassName) const {
  for (const auto& item : Items)
    if (item->ClassName() == fClassName) return item.get();
  return nullptr;
}

TCustomDrawingItem* TGDIPPlot::GetItemByName(const std::string& fName) const {
  for (const auto& item : Items)
    if (item->Name == fName) return item.get();
  return nullptr;
}
