/*
 * Turns each canvas call that draws or changes state into an entry of one list, and gives the list
 * back as filtered copies, as text or as the same calls on another canvas. Each method takes a
 * fresh entry from Record, which stamps the kind and the transform then in force, and fills in the
 * fields its kind uses; Replay reads those same fields, so the two sides must change together.
 * Translation, rotation and page scale also update a running transform, so an entry can place its
 * own points without a replay.
 */
#include "views/drawings/canvas/RecordingCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace drawing {

namespace {

// There is no default case, so a compiler that warns about unhandled enumerators points at a kind
// added without a name. The "?" is left for a value that has no case.
const char* CallName(TCanvasCall kind) {
  switch (kind) {
    case TCanvasCall::SetAntiAlias: return "SetAntiAlias";
    case TCanvasCall::SetTextAntiAlias: return "SetTextAntiAlias";
    case TCanvasCall::TranslateTransform: return "TranslateTransform";
    case TCanvasCall::RotateTransform: return "RotateTransform";
    case TCanvasCall::SetPageScale: return "SetPageScale";
    case TCanvasCall::SetClip: return "SetClip";
    case TCanvasCall::FillRectangle: return "FillRectangle";
    case TCanvasCall::DrawRectangle: return "DrawRectangle";
    case TCanvasCall::DrawLine: return "DrawLine";
    case TCanvasCall::DrawLineF: return "DrawLineF";
    case TCanvasCall::DrawLines: return "DrawLines";
    case TCanvasCall::FillPolygon: return "FillPolygon";
    case TCanvasCall::DrawPolygon: return "DrawPolygon";
    case TCanvasCall::FillPolygons:
      return "FillPolygons";
    case TCanvasCall::DrawArc: return "DrawArc";
    case TCanvasCall::FillEllipse: return "FillEllipse";
    case TCanvasCall::DrawEllipse: return "DrawEllipse";
    case TCanvasCall::DrawBeziers: return "DrawBeziers";
    case TCanvasCall::DrawString: return "DrawString";
    case TCanvasCall::DrawImage: return "DrawImage";
  }
  return "?";
}

// A kind that is not listed counts as drawing. A new call that only sets state has to be added
// here, or DrawingCalls would return it.
bool IsStateCall(TCanvasCall kind) {
  switch (kind) {
    case TCanvasCall::SetAntiAlias:
    case TCanvasCall::SetTextAntiAlias:
    case TCanvasCall::TranslateTransform:
    case TCanvasCall::RotateTransform:
    case TCanvasCall::SetPageScale:
    case TCanvasCall::SetClip:
      return true;
    default:
      return false;
  }
}

// A float holds whole numbers exactly up to 16,777,216 in magnitude. Within that range the points
// come back unchanged through ToWhole.
std::vector<TGPPointF> ToFloat(const std::vector<TGPPoint>& points) {
  std::vector<TGPPointF> result;
  result.reserve(points.size());
  for (const TGPPoint& p : points) result.push_back({static_cast<float>(p.X), static_cast<float>(p.Y)});
  return result;
}

// The cast cuts toward zero, which changes nothing for points that came from ToFloat. A fractional
// point such as 2.9 would become 2, so the entries of DrawLineF must not pass through here.
std::vector<TGPPoint> ToWhole(const std::vector<TGPPointF>& points) {
  std::vector<TGPPoint> result;
  result.reserve(points.size());
  for (const TGPPointF& p : points) result.push_back({static_cast<int>(p.X), static_cast<int>(p.Y)});
  return result;
}

TGPPoint Whole(TGPPointF p) {
  return {static_cast<int>(p.X), static_cast<int>(p.Y)};
}

// Code points of a UTF-8 text: every byte that does not continue a sequence.
int CharacterCount(std::string_view text) {
  int count = 0;
  // The Cyrillic letter б is the bytes D0 B1: the first has the top bits 11 and counts, the second
  // has 10 and does not, so the letter is one character.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++count;
  return count;
}

}  // namespace

// The sums are made in double and narrowed only at the end. After a shift by (10,5) under page
// scale 2 the matrix has M11 = M22 = 2, Dx = 20 and Dy = 10, so (3,4) maps to (26,18).
TGPPointF TCanvasTransform::Map(TGPPointF p) const {
  return {static_cast<float>(M11 * p.X + M21 * p.Y + Dx), static_cast<float>(M12 * p.X + M22 * p.Y + Dy)};
}

// The whole-number rectangle is printed only for the four kinds that set it; for the others it
// would show a default value. Ellipses keep theirs in RectF, which is not printed.
std::string TRecordedCall::Describe() const {
  std::ostringstream text;
  text << CallName(Kind);
  for (const TGPPointF& p : Points) text << " (" << p.X << "," << p.Y << ")";
  if (Kind == TCanvasCall::SetClip || Kind == TCanvasCall::FillRectangle || Kind == TCanvasCall::DrawRectangle ||
      Kind == TCanvasCall::DrawArc)
    text << " [" << Rect.X << "," << Rect.Y << "," << Rect.Width << "," << Rect.Height << "]";
  if (!Text.empty()) text << " \"" << Text << "\"";
  return text.str();
}

// The entries are copied, so the result stays valid after Clear or further recording.
std::vector<TRecordedCall> RecordingCanvas::CallsOf(TCanvasCall kind) const {
  std::vector<TRecordedCall> result;
  for (const TRecordedCall& call : calls_)
    if (call.Kind == kind) result.push_back(call);
  return result;
}

std::vector<TRecordedCall> RecordingCanvas::DrawingCalls() const {
  std::vector<TRecordedCall> result;
  for (const TRecordedCall& call : calls_)
    if (!IsStateCall(call.Kind)) result.push_back(call);
  return result;
}

// The transform starts again from identity with scale 1, so new entries are stamped as on a fresh
// canvas. The metrics source is kept.
void RecordingCanvas::Clear() {
  calls_.clear();
  world_ = {};
  pageScale_ = 1;
  UpdateTransform();
}

// The reference points into calls_ and holds only until the next Record, which may move the
// entries; callers fill it at once. The stamped transform is the one before the call, so a
// translation's own entry does not yet contain its shift.
TRecordedCall& RecordingCanvas::Record(TCanvasCall kind) {
  TRecordedCall& call = calls_.emplace_back();
  call.Kind = kind;
  call.Transform = transform_;
  return call;
}

// The page scale works after the world transform, so the offsets are scaled too. Starting from
// world_ each time keeps scales from piling up: scale 2 followed by scale 3 gives 3, not 6.
void RecordingCanvas::UpdateTransform() {
  transform_ = world_;
  transform_.M11 *= pageScale_;
  transform_.M12 *= pageScale_;
  transform_.M21 *= pageScale_;
  transform_.M22 *= pageScale_;
  transform_.Dx *= pageScale_;
  transform_.Dy *= pageScale_;
}

void RecordingCanvas::SetAntiAlias(bool on) {
  Record(TCanvasCall::SetAntiAlias).On = on;
}

void RecordingCanvas::SetTextAntiAlias(bool on) {
  Record(TCanvasCall::SetTextAntiAlias).On = on;
}

void RecordingCanvas::TranslateTransform(float dx, float dy) {
  TRecordedCall& call = Record(TCanvasCall::TranslateTransform);
  call.A = dx;
  call.B = dy;
  // The shift runs along the axes as they are already turned. After a rotation by 90 degrees M11 =
  // 0 and M12 = 1, so a shift by (10,0) adds nothing to Dx and 10 to Dy.
  world_.Dx += world_.M11 * dx + world_.M21 * dy;
  world_.Dy += world_.M12 * dx + world_.M22 * dy;
  UpdateTransform();
}

void RecordingCanvas::RotateTransform(float degrees) {
  Record(TCanvasCall::RotateTransform).A = degrees;
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a);
  const double s = std::sin(a);
  // The copy is needed because each new coefficient mixes two old ones: with M11 already
  // overwritten, M21 would come out wrong. Dx and Dy stay, so the turn is about the current
  // origin.
  const TCanvasTransform w = world_;
  world_.M11 = c * w.M11 + s * w.M21;
  world_.M12 = c * w.M12 + s * w.M22;
  world_.M21 = -s * w.M11 + c * w.M21;
  world_.M22 = -s * w.M12 + c * w.M22;
  UpdateTransform();
}

void RecordingCanvas::SetPageScale(float scale) {
  Record(TCanvasCall::SetPageScale).A = scale;
  pageScale_ = scale;
  UpdateTransform();
}

void RecordingCanvas::SetClip(const TGPRect& rect) {
  // The clip is only noted, not applied: shapes outside it are recorded like any others.
  Record(TCanvasCall::SetClip).Rect = rect;
}

void RecordingCanvas::FillRectangle(const TCanvasBrush& brush, const TGPRect& rect) {
  TRecordedCall& call = Record(TCanvasCall::FillRectangle);
  call.Brush = brush;
  call.Rect = rect;
}

void RecordingCanvas::DrawRectangle(const TCanvasPen& pen, const TGPRect& rect) {
  TRecordedCall& call = Record(TCanvasCall::DrawRectangle);
  call.Pen = pen;
  call.Rect = rect;
}

void RecordingCanvas::DrawLine(const TCanvasPen& pen, TGPPoint from, TGPPoint to) {
  TRecordedCall& call = Record(TCanvasCall::DrawLine);
  call.Pen = pen;
  call.Points = ToFloat({from, to});
}

void RecordingCanvas::DrawLine(const TCanvasPen& pen, TGPPointF from, TGPPointF to) {
  // The float overload has a kind of its own, so that Replay calls the same overload and fractions
  // are not cut off.
  TRecordedCall& call = Record(TCanvasCall::DrawLineF);
  call.Pen = pen;
  call.Points = {from, to};
}

void RecordingCanvas::DrawLines(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  TRecordedCall& call = Record(TCanvasCall::DrawLines);
  call.Pen = pen;
  call.Points = ToFloat(points);
}

void RecordingCanvas::FillPolygon(const TCanvasBrush& brush, const std::vector<TGPPoint>& points) {
  TRecordedCall& call = Record(TCanvasCall::FillPolygon);
  call.Brush = brush;
  call.Points = ToFloat(points);
}

void RecordingCanvas::FillPolygons(const TCanvasBrush& brush,
                                   const std::vector<std::vector<TGPPoint>>& polygons,
                                   const TCanvasPen* outline) {
  TRecordedCall& call = Record(TCanvasCall::FillPolygons);
  call.Brush = brush;
  for (const std::vector<TGPPoint>& points : polygons) {
    // The sizes are what lets Replay take the joined points apart. A triangle and a square give
    // Parts {3, 4} and seven points; an empty polygon gives a 0 and keeps its place.
    call.Parts.push_back(points.size());
    const std::vector<TGPPointF> floats = ToFloat(points);
    call.Points.insert(call.Points.end(), floats.begin(), floats.end());
  }
  // Pen always holds some value, so On has to tell whether an outline was asked for.
  call.On = outline != nullptr;
  if (outline != nullptr) call.Pen = *outline;
}

void RecordingCanvas::DrawPolygon(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  TRecordedCall& call = Record(TCanvasCall::DrawPolygon);
  call.Pen = pen;
  call.Points = ToFloat(points);
}

void RecordingCanvas::DrawArc(const TCanvasPen& pen, const TGPRect& rect, float startAngle, float sweepAngle) {
  TRecordedCall& call = Record(TCanvasCall::DrawArc);
  call.Pen = pen;
  call.Rect = rect;
  call.A = startAngle;
  call.B = sweepAngle;
}

void RecordingCanvas::FillEllipse(const TCanvasBrush& brush, const TGPRectF& rect) {
  TRecordedCall& call = Record(TCanvasCall::FillEllipse);
  call.Brush = brush;
  call.RectF = rect;
}

void RecordingCanvas::DrawEllipse(const TCanvasPen& pen, const TGPRectF& rect) {
  TRecordedCall& call = Record(TCanvasCall::DrawEllipse);
  call.Pen = pen;
  call.RectF = rect;
}

void RecordingCanvas::DrawBeziers(const TCanvasPen& pen, const std::vector<TGPPoint>& points) {
  TRecordedCall& call = Record(TCanvasCall::DrawBeziers);
  call.Pen = pen;
  call.Points = ToFloat(points);
}

void RecordingCanvas::DrawString(std::string_view text, const TCanvasFont& font, const TCanvasBrush& brush,
                                 TGPPointF origin) {
  TRecordedCall& call = Record(TCanvasCall::DrawString);
  // The view is copied into a string of the entry's own, since the caller's buffer may be gone
  // when the entry is read.
  call.Text = std::string(text);
  call.Font = font;
  call.Brush = brush;
  call.Points = {origin};
}

TGPSizeF RecordingCanvas::MeasureString(std::string_view text, const TCanvasFont& font) const {
  // Measuring leaves no entry. The source is a plain pointer asked at each measurement, so it must
  // stay alive while it is set.
  if (metricsSource_ != nullptr) return metricsSource_->MeasureString(text, font);
  const std::vector<std::string> lines = SplitTextLines(text);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, CharacterCount(line));
  // The longest line sets the width. Two lines, the longer of 3 characters, at font size 10
  // measure 3 · 0.5 · 10 = 15 wide and 2 · 1.25 · 10 = 25 high.
  return {static_cast<float>(widest) * kCharAdvance * font.Size,
          static_cast<float>(lines.size()) * kLineSpacing * font.Size};
}

void RecordingCanvas::DrawImage(const std::shared_ptr<const TRasterImage>& image,
                                const std::array<TGPPointF, 3>& corners, float opacity) {
  TRecordedCall& call = Record(TCanvasCall::DrawImage);
  // The entry shares ownership of the image, so the pixels stay available for a later replay.
  call.Image = image;
  call.Points = {corners[0], corners[1], corners[2]};
  call.A = opacity;
}

// The target must be another canvas: replaying onto this one would append to calls_ while the loop
// walks it. The target's own state is not reset here, so the recorded shifts and rotations add to
// what it already has.
void RecordingCanvas::Replay(Canvas& target) const {
  for (const TRecordedCall& c : calls_) {
    switch (c.Kind) {
      case TCanvasCall::SetAntiAlias: target.SetAntiAlias(c.On); break;
      case TCanvasCall::SetTextAntiAlias: target.SetTextAntiAlias(c.On); break;
      case TCanvasCall::TranslateTransform: target.TranslateTransform(c.A, c.B); break;
      case TCanvasCall::RotateTransform: target.RotateTransform(c.A); break;
      case TCanvasCall::SetPageScale: target.SetPageScale(c.A); break;
      case TCanvasCall::SetClip: target.SetClip(c.Rect); break;
      case TCanvasCall::FillRectangle: target.FillRectangle(c.Brush, c.Rect); break;
      case TCanvasCall::DrawRectangle: target.DrawRectangle(c.Pen, c.Rect); break;
      case TCanvasCall::DrawLine: target.DrawLine(c.Pen, Whole(c.Points[0]), Whole(c.Points[1])); break;
      case TCanvasCall::DrawLineF: target.DrawLine(c.Pen, c.Points[0], c.Points[1]); break;
      case TCanvasCall::DrawLines: target.DrawLines(c.Pen, ToWhole(c.Points)); break;
      case TCanvasCall::FillPolygon: target.FillPolygon(c.Brush, ToWhole(c.Points)); break;
      case TCanvasCall::DrawPolygon: target.DrawPolygon(c.Pen, ToWhole(c.Points)); break;
      case TCanvasCall::FillPolygons: {
        std::vector<std::vector<TGPPoint>> polygons;
        std::size_t at = 0;
        for (const std::size_t count : c.Parts) {
          // Cuts the next polygon out of the joined points. With Parts {3, 4} the first takes
          // points 0 to 2 and the second 3 to 6, at moving from 0 to 3 to 7.
          const std::vector<TGPPointF> part(c.Points.begin() + static_cast<std::ptrdiff_t>(at),
                                            c.Points.begin() + static_cast<std::ptrdiff_t>(at + count));
          polygons.push_back(ToWhole(part));
          at += count;
        }
        target.FillPolygons(c.Brush, polygons, c.On ? &c.Pen : nullptr);
        break;
      }
      case TCanvasCall::DrawArc: target.DrawArc(c.Pen, c.Rect, c.A, c.B); break;
      case TCanvasCall::FillEllipse: target.FillEllipse(c.Brush, c.RectF); break;
      case TCanvasCall::DrawEllipse: target.DrawEllipse(c.Pen, c.RectF); break;
      case TCanvasCall::DrawBeziers: target.DrawBeziers(c.Pen, ToWhole(c.Points)); break;
      case TCanvasCall::DrawString: target.DrawString(c.Text, c.Font, c.Brush, c.Points[0]); break;
      case TCanvasCall::DrawImage:
        target.DrawImage(c.Image, {c.Points[0], c.Points[1], c.Points[2]}, c.A);
        break;
    }
  }
}

}  // namespace drawing
