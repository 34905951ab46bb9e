/*
 * Draws canvas calls through a QPainter that is either borrowed or its own. Shapes become paths in
 * page coordinates and pass through StrokePath or FillPath, which add pens, caps and brushes; text
 * and images have their own routes. The world transform, page scale and anti-aliasing offset are
 * kept here and put on the painter by ApplyTransform. Under ClipsShapesItself the painter gets no
 * clip: bounds are compared with deviceClip_, and the shape is dropped, cut or drawn whole. Code
 * that draws in device pixels must put the transform back afterwards.
 */
#include "views/drawings/canvas/QtCanvas.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace drawing {

namespace {

// The sheet's graphics library has pixel centres on whole coordinates, Qt between them. Qt's
// aliased drawing already puts a whole coordinate's pixel to its right and below, so the offset
// applies to anti-aliased drawing only.
constexpr double kPixelCentreOffset = 0.5;
// The miter limit of the sheet's pens, in pen widths.
constexpr double kMiterLimit = 10;

// fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would ignore.
QColor ToQColor(TArgb c) {
  return QColor::fromRgba(static_cast<QRgb>(c));
}

QPointF ToQPoint(TGPPoint p) {
  return QPointF(p.X, p.Y);
}

QPointF ToQPoint(TGPPointF p) {
  return QPointF(p.X, p.Y);
}

QPolygonF ToPolygon(const std::vector<TGPPoint>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<int>(points.size()));
  for (const TGPPoint& p : points) polygon << ToQPoint(p);
  return polygon;
}

QString ToQString(std::string_view text) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An empty result means an undashed line to BodyPen and CapShapes, which choose the caps
// differently for the two.
std::vector<float> PatternOf(const TCanvasPen& pen) {
  std::vector<float> pattern = pen.DashStyle == TDashStyle::Custom ? pen.DashPattern : DashPatternOf(pen.DashStyle);
  // A pattern of an odd count repeats with dashes and gaps exchanged.
  if (pattern.size() % 2 == 1) pattern.insert(pattern.end(), pattern.begin(), pattern.end());
  return pattern;
}

// Caps that the body of a solid line draws itself when both ends have them.
bool IsBodyCap(std::uint8_t cap) {
  return cap == lcFlat || cap == lcSquare || cap == lcRound || cap == lcNoAnchor;
}

bool IsFlat(std::uint8_t cap) {
  return cap == lcFlat || cap == lcNoAnchor;
}

Qt::PenCapStyle QtCap(std::uint8_t cap) {
  if (cap == lcSquare) return Qt::SquareCap;
  if (cap == lcRound) return Qt::RoundCap;
  return Qt::FlatCap;
}

// The shape of one cap at the end e of a line whose outward direction is u, for a pen w wide.
QPainterPath CapShape(std::uint8_t cap, QPointF e, QPointF u, double w) {
  // The outward direction turned by a quarter, so each corner below is a step along u plus a step
  // across it along n. For u = (1, 0), n is (0, 1).
  const QPointF n(-u.y(), u.x());
  QPainterPath shape;
  const auto polygon = [&](std::initializer_list<QPointF> points) {
    shape.addPolygon(QPolygonF(points));
    shape.closeSubpath();
  };
  switch (cap) {
    case lcSquare:
      // The near edge lies on the line's end and the far edge half a pen width beyond it.
      polygon({e + n * (w / 2), e - n * (w / 2), e - n * (w / 2) + u * (w / 2), e + n * (w / 2) + u * (w / 2)});
      break;
    case lcRound:
      shape.addEllipse(e, w / 2, w / 2);
      break;
    case lcTriangle:
      polygon({e + n * (w / 2), e + u * (w / 2), e - n * (w / 2)});
      break;
    case lcSquareAnchor:
      // Anchors reach a full pen width to every side of the end, so they are twice as wide as the
      // line; the plain caps above keep to its width.
      polygon({e + u * w + n * w, e + u * w - n * w, e - u * w - n * w, e - u * w + n * w});
      break;
    case lcRoundAnchor:
      shape.addEllipse(e, w, w);
      break;
    case lcDiamondAnchor:
      polygon({e + u * w, e + n * w, e - u * w, e - n * w});
      break;
    case lcArrowAnchor:
      // For a pen 4 wide ending at x = 100 and pointing right, the tip is at 104 and the base at
      // 96, reaching 4 to each side.
      polygon({e + u * w, e - u * w + n * w, e - u * w - n * w});
      break;
    default:
      break;
  }
  return shape;
}

QPointF Unit(QPointF v) {
  const double length = std::hypot(v.x(), v.y());
  // A zero vector stays zero rather than being divided by zero.
  return length > 0 ? v / length : QPointF(0, 0);
}

}  // namespace

// The painter is borrowed and must outlive the canvas. Reset overwrites its transform, clip,
// opacity and hints, so a caller who needs them must save them first.
QtCanvas::QtCanvas(QPainter& painter, TClipping clipping) : painter_(&painter), clipping_(clipping) {
  Reset();
}

// painter_ points into ownPainter_, so the owning member has to be initialised before it.
QtCanvas::QtCanvas(QPaintDevice* device, TClipping clipping)
    : ownPainter_(std::make_unique<QPainter>(device)), painter_(ownPainter_.get()), clipping_(clipping) {
  Reset();
}

QtCanvas::~QtCanvas() {
  // Only an own painter is ended; a borrowed one stays active so that its owner can go on, as
  // QtPrinterSink does from page to page.
  if (ownPainter_ && ownPainter_->isActive()) ownPainter_->end();
}

void QtCanvas::Reset() {
  world_ = QTransform();
  pageScale_ = 1;
  hasClip_ = false;
  deviceClip_ = QPainterPath();
  antiAlias_ = false;
  painter_->setClipping(false);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_->setOpacity(1);
  ApplyTransform();
}

QTransform QtCanvas::DeviceTransform() const {
  const double offset = antiAlias_ ? kPixelCentreOffset : 0;
  // Qt applies the factors from left to right: world, then page scale, then offset. The offset is
  // therefore half a device pixel at any scale: with a page scale of 2, x = 10 becomes 20 and then
  // 20.5.
  return world_ * QTransform::fromScale(pageScale_, pageScale_) * QTransform::fromTranslate(offset, offset);
}

void QtCanvas::ApplyTransform() {
  painter_->setTransform(DeviceTransform());
}

double QtCanvas::DeviceScale() const {
  // The determinant is the factor by which areas grow, so its root is a mean length factor: 2 for
  // a scale of 2 both ways, 4 for scales of 2 and 8, and 1 for a pure rotation.
  return std::sqrt(std::abs(DeviceTransform().determinant()));
}

void QtCanvas::SetAntiAlias(bool on) {
  antiAlias_ = on;
  painter_->setRenderHint(QPainter::Antialiasing, on);
  // The pixel offset depends on antiAlias_, so the painter's transform has to follow.
  ApplyTransform();
}

void QtCanvas::SetTextAntiAlias(bool on) {
  textAntiAlias_ = on;
  painter_->setRenderHint(QPainter::TextAntialiasing, on);
}

void QtCanvas::TranslateTransform(float dx, float dy) {
  // The new step is put in front and so works in the axes already set: after a rotation by 90
  // degrees, a move of (10, 0) goes 10 down the page.
  world_ = QTransform::fromTranslate(dx, dy) * world_;
  ApplyTransform();
}

void QtCanvas::RotateTransform(float degrees) {
  // Qt's rotation is clockwise on a page whose y runs down, as the sheet's is.
  world_ = QTransform().rotate(degrees) * world_;
  ApplyTransform();
}

void QtCanvas::SetPageScale(float scale) {
  // Kept apart from world_ and applied after it, so the scale also stretches earlier translations,
  // whatever the order of the calls.
  pageScale_ = scale;
  ApplyTransform();
}

void QtCanvas::SetClip(const TGPRect& rect) {
  // The clip covers the pixels whose centres lie in the rectangle: in Qt's device coordinates the
  // rectangle itself, without the half-pixel offset.
  const QTransform toDevice = world_ * QTransform::fromScale(pageScale_, pageScale_);
  // Mapped once, here: later changes of transform or scale leave the clip where it is on the
  // device.
  const QPolygonF devicePolygon = toDevice.map(QPolygonF(QRectF(rect.X, rect.Y, rect.Width, rect.Height)));
  deviceClip_ = QPainterPath();
  deviceClip_.addPolygon(devicePolygon);
  deviceClip_.closeSubpath();
  hasClip_ = true;
  // In this mode the clip is only remembered, and the drawing methods apply it through Relation.
  if (clipping_ == TClipping::ClipsShapesItself) return;
  // The clip is already in device pixels, so the painter must not transform it again.
  painter_->setTransform(QTransform());
  // Without rotation or shear the mapped rectangle is its own bounding box, so a plain rectangle
  // clip is exact; otherwise the path is needed.
  if (toDevice.isRotating())
    painter_->setClipPath(deviceClip_, Qt::ReplaceClip);
  else
    painter_->setClipRect(devicePolygon.boundingRect(), Qt::ReplaceClip);
  ApplyTransform();
}

QPen QtCanvas::BodyPen(const TCanvasPen& pen) const {
  QPen q(ToQColor(pen.Color));
  // A negative width becomes 0, which Qt draws as a line one device pixel wide at any scale.
  q.setWidthF(std::max(0.0f, pen.Width));
  q.setJoinStyle(Qt::MiterJoin);
  q.setMiterLimit(kMiterLimit);
  const std::vector<float> pattern = PatternOf(pen);
  if (!pattern.empty()) {
    q.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    // A square or round cap would be put on every dash and eat into the gaps; the caps of the
    // line's two ends come from CapShapes.
    q.setCapStyle(Qt::FlatCap);
  } else {
    // A Qt pen has one cap style for both ends. When they differ the body ends flat and CapShapes
    // adds what is missing; anchors also come out flat here.
    q.setCapStyle(pen.StartCap == pen.EndCap ? QtCap(pen.StartCap) : Qt::FlatCap);
  }
  return q;
}

namespace {

Qt::BrushStyle QtPattern(THatchStyle hatch) {
  switch (hatch) {
    case THatchStyle::Horizontal: return Qt::HorPattern;
    case THatchStyle::Vertical: return Qt::VerPattern;
    case THatchStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case THatchStyle::BackwardDiagonal: return Qt::BDiagPattern;
    case THatchStyle::Cross: return Qt::CrossPattern;
    case THatchStyle::DiagonalCross: return Qt::DiagCrossPattern;
  }
  // Reached only by a value outside the enumerators above, each of which returns.
  return Qt::SolidPattern;
}

}  // namespace

// The style of the brush returned tells FillPath what to do: a texture holds both hatch colours
// itself, while a Qt pattern holds only the fore colour and needs the painter's background for the
// other.
QBrush QtCanvas::QtBrush(const TCanvasBrush& brush) const {
  if (brush.Kind == TCanvasBrush::TKind::None) return QBrush(Qt::NoBrush);
  if (brush.Kind == TCanvasBrush::TKind::Solid) return QBrush(ToQColor(brush.Fore));
  // An SVG generator writes Qt's own patterns only; their back colour is the painter's
  // background (see FillPath).
  if (clipping_ == TClipping::ClipsShapesItself) return QBrush(ToQColor(brush.Fore), QtPattern(brush.Hatch));
  QImage pattern(8, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pattern.setPixel(x, y, HatchPixelIsFore(brush.Hatch, x, y) ? brush.Fore : brush.Back);
  QBrush q(pattern);
  // The pattern stays fixed to the device pixels whatever the transform.
  q.setTransform(painter_->transform().inverted());
  return q;
}

QFont QtCanvas::QtFont(const TCanvasFont& font, int pixelSize) const {
  QFont q(ToQString(font.Family));
  // Pixels rather than points, so that text scales with the transform as shapes do and not with
  // the device's resolution.
  q.setPixelSize(pixelSize);
  q.setBold((font.Style & fsBold) != 0);
  q.setItalic((font.Style & fsItalic) != 0);
  q.setUnderline((font.Style & fsUnderline) != 0);
  q.setStrikeOut((font.Style & fsStrikeout) != 0);
  q.setStyleStrategy(textAntiAlias_ ? QFont::PreferAntialias : QFont::NoAntialias);
  return q;
}

QPainterPath QtCanvas::CapShapes(const QPainterPath& path, const TCanvasPen& pen) const {
  const bool dashed = !PatternOf(pen).empty();
  // Must agree with BodyPen, or caps would be drawn twice or not at all: two round caps on a solid
  // line are left to the pen, while a flat start with an arrow end is handled here.
  const bool bodyDrawsCaps = !dashed && pen.StartCap == pen.EndCap && IsBodyCap(pen.StartCap);
  QPainterPath shapes;
  // A path without length has no outward direction to set a cap along.
  if (bodyDrawsCaps || path.elementCount() < 2 || path.length() <= 0) return shapes;
  // A pen of width 0 is drawn one device pixel wide, so its caps use that pixel in page units: 0.5
  // at a scale of 2.
  const double w = pen.Width > 0 ? pen.Width : 1.0 / DeviceScale();
  // The outward directions at both ends, from a short step along the path.
  const double step = std::min(0.5, std::max(w, 1.0) / path.length());
  const QPointF start = path.pointAtPercent(0);
  const QPointF end = path.pointAtPercent(1);
  const QPointF startOut = Unit(start - path.pointAtPercent(step));
  const QPointF endOut = Unit(end - path.pointAtPercent(1 - step));
  if (!IsFlat(pen.StartCap)) shapes.addPath(CapShape(pen.StartCap, start, startOut, w));
  if (!IsFlat(pen.EndCap)) shapes.addPath(CapShape(pen.EndCap, end, endOut, w));
  return shapes;
}

QtCanvas::TClipRelation QtCanvas::Relation(const QRectF& deviceBounds) const {
  // Inside is also the answer when the painter does the clipping, so callers then draw normally
  // and leave the cutting to it.
  if (clipping_ != TClipping::ClipsShapesItself || !hasClip_) return TClipRelation::Inside;
  if (deviceClip_.contains(deviceBounds)) return TClipRelation::Inside;
  if (deviceClip_.intersects(deviceBounds)) return TClipRelation::Crossing;
  return TClipRelation::Outside;
}

// Takes a path already in device pixels and fills what the clip leaves of it.
void QtCanvas::FillDevicePath(const QPainterPath& devicePath, const QBrush& brush) {
  const QPainterPath clipped = devicePath.intersected(deviceClip_);
  if (clipped.isEmpty()) return;
  painter_->setTransform(QTransform());
  QBrush deviceBrush = brush;
  // Neither painter nor brush may transform here, as the path needs no further mapping.
  deviceBrush.setTransform(QTransform());
  painter_->fillPath(clipped, deviceBrush);
  ApplyTransform();
}

void QtCanvas::StrokePath(const QPainterPath& path, const TCanvasPen& pen, bool open) {
  const QPen body = BodyPen(pen);
  // Closed shapes have no ends, so only open paths get caps.
  const QPainterPath caps = open ? CapShapes(path, pen) : QPainterPath();
  if (clipping_ == TClipping::ClipsShapesItself && hasClip_) {
    const QTransform toDevice = DeviceTransform();
    QPainterPathStroker stroker;
    // The stroker runs on the path mapped to the device, so the width is scaled by hand: 2 at a
    // scale of 3 becomes 6. The dash pattern counts in pen widths and needs no scaling.
    stroker.setWidth(pen.Width > 0 ? pen.Width * DeviceScale() : 1.0);
    stroker.setCapStyle(body.capStyle());
    stroker.setJoinStyle(body.joinStyle());
    stroker.setMiterLimit(body.miterLimit());
    if (body.style() == Qt::CustomDashLine) stroker.setDashPattern(body.dashPattern());
    QPainterPath outline = stroker.createStroke(toDevice.map(path));
    // Caps join the outline before the test, so an arrow reaching over the clip's edge is cut
    // along with its line.
    outline.addPath(toDevice.map(caps));
    switch (Relation(outline.boundingRect())) {
      case TClipRelation::Outside:
        return;
      case TClipRelation::Crossing:
        // Simplifying merges body and caps into one outline without overlaps before it is cut.
        FillDevicePath(outline.simplified(), QBrush(body.color()));
        return;
      case TClipRelation::Inside:
        break;
    }
  }
  painter_->setPen(body);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPath(path);
  if (!caps.isEmpty()) {
    // Without this the caps would be stroked as well and grow by half a pen width.
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(body.color());
    painter_->drawPath(caps);
  }
}

void QtCanvas::FillPath(const QPainterPath& path, const TCanvasBrush& brush) {
  if (brush.Kind == TCanvasBrush::TKind::None) return;
  const QBrush q = QtBrush(brush);
  // True only for Qt's own patterns; a solid brush has no second colour and a texture already
  // contains it.
  const bool patterned = q.style() != Qt::SolidPattern && q.style() != Qt::TexturePattern;
  if (patterned) {
    // By default Qt leaves the gaps of a pattern transparent; opaque mode paints them in the back
    // colour.
    painter_->setBackgroundMode(Qt::OpaqueMode);
    painter_->setBackground(ToQColor(brush.Back));
  }
  FillWithBrush(path, q);
  // Left opaque, the mode would also put a background behind later text and dashed lines.
  if (patterned) painter_->setBackgroundMode(Qt::TransparentMode);
}

void QtCanvas::FillWithBrush(const QPainterPath& path, const QBrush& q) {
  if (clipping_ == TClipping::ClipsShapesItself && hasClip_) {
    // Compared in device pixels because deviceClip_ is kept in them.
    const QPainterPath devicePath = DeviceTransform().map(path);
    switch (Relation(devicePath.boundingRect())) {
      case TClipRelation::Outside:
        return;
      case TClipRelation::Crossing:
        FillDevicePath(devicePath, q);
        return;
      case TClipRelation::Inside:
        break;
    }
  }
  painter_->fillPath(path, q);
}

void QtCanvas::FillRectangle(const TCanvasBrush& brush, const TGPRect& rect) {
  QPainterPath path;
  path.addRect(rect.X, rect.Y, rect.Width, rect.Height);
  FillPath(path, brush);
}

void QtCanvas::DrawRectangle(const TCanvasPen& pen, const TGPRect& rect) {
  QPainterPath path;
  path.addRect(rect.X, rect.Y, rect.Width, rect.Height);
  StrokePath(path, pen, false);
}

void QtCanvas::DrawLine(const TCanvasPen& pen, TGPPoint from, TGPPoint to) {
  DrawLine(pen, TGPPointF{static_cast<float>(from.X), static_cast<float>(from.Y)},
           TGPPointF{static_cast<float>(to.X), static_cast<float>(to.Y)});
}

void QtCanvas::DrawLine(const TCanvasPen& pen, TGPPointF from, TGPPointF to) {
  QPainterPath path(ToQPoint(from));
  path.lineTo(ToQPoint(to));
  StrokePath(path, pen, true);
}

void QtCanvas::DrawLines(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  if (points.size() < 2) return;
  QPainterPath path;
  path.addPolygon(ToPolygon(points));
  StrokePath(path, pen, true);
}

void QtCanvas::FillPolygon(const TCanvasBrush& brush, const std::vector<TGPPoint>& points) {
  if (points.size() < 3) return;
  QPainterPath path;
  // Where the outline crosses itself, areas enclosed an even number of times stay empty.
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(ToPolygon(points));
  path.closeSubpath();
  FillPath(path, brush);
}

void QtCanvas::DrawPolygon(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  if (points.size() < 2) return;
  QPainterPath path;
  path.addPolygon(ToPolygon(points));
  path.closeSubpath();
  StrokePath(path, pen, false);
}

void QtCanvas::FillPolygons(const TCanvasBrush& brush, const std::vector<std::vector<TGPPoint>>& polygons,
                            const TCanvasPen* outline) {
  QPainterPath path;
  // Overlapping polygons of the same direction fill as one area, while one running the opposite
  // way inside another cuts a hole.
  path.setFillRule(Qt::WindingFill);
  for (const std::vector<TGPPoint>& points : polygons) {
    // A polygon too short to enclose an area is skipped, and the others are still drawn.
    if (points.size() < 3) continue;
    path.addPolygon(ToPolygon(points));
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  FillPath(path, brush);
  // Stroked after the fill, which would otherwise cover the inner half of the line.
  if (outline != nullptr) StrokePath(path, *outline, false);
}

void QtCanvas::DrawArc(const TCanvasPen& pen, const TGPRect& rect, float startAngle, float sweepAngle) {
  if (rect.Width <= 0 || rect.Height <= 0) return;
  // Qt counts angles counter-clockwise on the page.
  const QRectF box(rect.X, rect.Y, rect.Width, rect.Height);
  QPainterPath path;
  // Starts the path on the arc itself; arcTo alone would first draw a line from the origin. With
  // both signs turned, a start of 0 and a sweep of 90 run from the right side to the bottom.
  path.arcMoveTo(box, -startAngle);
  path.arcTo(box, -startAngle, -sweepAngle);
  StrokePath(path, pen, true);
}

void QtCanvas::FillEllipse(const TCanvasBrush& brush, const TGPRectF& rect) {
  QPainterPath path;
  path.addEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
  FillPath(path, brush);
}

void QtCanvas::DrawEllipse(const TCanvasPen& pen, const TGPRectF& rect) {
  QPainterPath path;
  path.addEllipse(QRectF(rect.X, rect.Y, rect.Width, rect.Height));
  StrokePath(path, pen, false);
}

void QtCanvas::DrawBeziers(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  if (points.size() < 4) return;
  QPainterPath path(ToQPoint(points[0]));
  // Each curve takes three more points and starts where the last one ended: 7 points give two
  // curves, and an eighth would be ignored.
  for (std::size_t i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(ToQPoint(points[i]), ToQPoint(points[i + 1]), ToQPoint(points[i + 2]));
  StrokePath(path, pen, true);
}

void QtCanvas::DrawString(std::string_view text, const TCanvasFont& font, const TCanvasBrush& brush,
                          TGPPointF origin) {
  const long pixelSize = std::lround(font.Size);
  // The size is rounded to whole pixels, so text below half a pixel is not drawn.
  if (pixelSize < 1 || brush.Kind == TCanvasBrush::TKind::None) return;
  const QFont q = QtFont(font, static_cast<int>(pixelSize));
  const QFontMetricsF metrics(q, painter_->device());
  const std::vector<std::string> lines = SplitTextLines(text);
  const TGPSizeF size = MeasureString(text, font);
  const QRectF box(origin.X, origin.Y, std::max(1.0f, size.Width), std::max(1.0f, size.Height));
  // Text is never cut here: under ClipsShapesItself a string wholly outside the clip is dropped,
  // and one that crosses its edge is written in full.
  if (Relation(DeviceTransform().mapRect(box)) == TClipRelation::Outside) return;
  painter_->setFont(q);
  painter_->setPen(QPen(ToQColor(brush.Fore)));
  // The origin is the top of the first line but drawText wants the baseline. With an ascent of 12,
  // a spacing of 15 and an origin at y = 100, the baselines are 112 and 127.
  double baseline = origin.Y + metrics.ascent();
  for (const std::string& line : lines) {
    // An empty line draws nothing but still moves the baseline down.
    if (!line.empty()) painter_->drawText(QPointF(origin.X, baseline), ToQString(line));
    baseline += metrics.lineSpacing();
  }
}

// Uses the same rounding, font and device metrics as DrawString, which takes its clip box from
// here. The width is that of the widest line; three lines with a spacing of 15 are 45 high.
TGPSizeF QtCanvas::MeasureString(std::string_view text, const TCanvasFont& font) const {
  const long pixelSize = std::lround(font.Size);
  if (pixelSize < 1) return {};
  const QFontMetricsF metrics(QtFont(font, static_cast<int>(pixelSize)), painter_->device());
  const std::vector<std::string> lines = SplitTextLines(text);
  double widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, metrics.horizontalAdvance(ToQString(line)));
  return {static_cast<float>(widest), static_cast<float>(metrics.lineSpacing() * static_cast<double>(lines.size()))};
}

void QtCanvas::DrawImage(const std::shared_ptr<const TRasterImage>& image, const std::array<TGPPointF, 3>& corners,
                         float opacity) {
  if (!image || image->IsNull()) return;
  const auto pixelCount = static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height);
  // QImage reads the buffer without knowing its length, so one that is too short for the stated
  // size has to be refused here.
  if (image->Pixels.size() < pixelCount) return;
  // Wraps the pixels without copying them, so the image must stay alive until the drawing below is
  // done. A row is four bytes per pixel with no padding.
  const QImage picture(reinterpret_cast<const uchar*>(image->Pixels.data()), image->Width, image->Height,
                       static_cast<qsizetype>(image->Width) * 4, QImage::Format_ARGB32_Premultiplied);
  // The image's rectangle onto the parallelogram of the three corners.
  const double w = image->Width;
  const double h = image->Height;
  // Corners 0, 1 and 2 are where the image's top left, top right and bottom left go. An image 200
  // pixels wide between x = 50 and x = 150 gets a factor of 0.5, so its right edge lands on 150.
  const QTransform toCorners((corners[1].X - corners[0].X) / w, (corners[1].Y - corners[0].Y) / w,
                             (corners[2].X - corners[0].X) / h, (corners[2].Y - corners[0].Y) / h, corners[0].X,
                             corners[0].Y);
  const QTransform toDevice = toCorners * DeviceTransform();
  const QRectF deviceBounds = toDevice.mapRect(QRectF(0, 0, w, h));
  switch (Relation(deviceBounds)) {
    case TClipRelation::Outside:
      return;
    case TClipRelation::Crossing: {
      // Only the part inside the clip is written, as a raster of its own.
      const QRectF part = deviceBounds.intersected(deviceClip_.boundingRect());
      // Rounds outward, so pixels only partly covered at the edge are kept.
      const QRect tileRect = part.toAlignedRect();
      if (tileRect.isEmpty()) return;
      QImage tile(tileRect.size(), QImage::Format_ARGB32_Premultiplied);
      tile.fill(Qt::transparent);
      QPainter tilePainter(&tile);
      tilePainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
      // The tile's own origin is the corner of tileRect, so clip and transform are both shifted
      // back by that corner.
      tilePainter.setClipPath(deviceClip_.translated(-tileRect.topLeft()));
      tilePainter.setTransform(toDevice * QTransform::fromTranslate(-tileRect.left(), -tileRect.top()));
      tilePainter.setOpacity(opacity);
      tilePainter.drawImage(QPointF(0, 0), picture);
      tilePainter.end();
      // The tile is already in device pixels and must be placed unscaled.
      painter_->setTransform(QTransform());
      painter_->drawImage(tileRect.topLeft(), tile);
      ApplyTransform();
      return;
    }
    case TClipRelation::Inside:
      break;
  }
  // Saving and restoring keeps the image's transform and opacity from reaching later drawing.
  painter_->save();
  painter_->setTransform(toDevice);
  painter_->setOpacity(std::clamp(opacity, 0.0f, 1.0f));
  painter_->drawImage(QPointF(0, 0), picture);
  painter_->restore();
}

}  // namespace drawing
