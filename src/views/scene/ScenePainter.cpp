/*
 * Converts colours, hands out ids and implements a painter that records the calls made to it. The
 * recording methods go through Add, directly or by way of DrawColored, which stamps a new entry
 * with the current colour and pen alpha; they then fill in the fields their kind needs. Several
 * setters also store their value, so later draw entries can carry the state in force when they
 * were made.
 */
#include "views/scene/ScenePainter.h"

#include "world/GLColor.h"

TVector4f PainterColor(std::int32_t color, double alpha) {
  TGLColorRecord record;
  SetGLColor(record, color, static_cast<float>(alpha));
  return {record.Red, record.Green, record.Blue, record.Alpha};
}

// The counter is raised before it is returned, so ids start at 1 and 0 can stand for no id. It has
// no locking, so calls must not run at the same time.
std::uint64_t NewKeptVerticesId() {
  static std::uint64_t last = 0;
  return ++last;
}

// Fill in the returned entry before calling Add again, as growing the list may move its entries.
TPainterCall& TRecordingScenePainter::Add(TPainterCall::Kind kind) {
  TPainterCall& call = calls_.emplace_back();
  call.kind = kind;
  call.color = color_;
  call.penAlpha = penAlpha_;
  return call;
}

void TRecordingScenePainter::SetSwitch(TSceneSwitch which, bool on) {
  switches_[static_cast<std::size_t>(which)] = on;
  TPainterCall& call = Add(TPainterCall::Kind::Switch);
  call.which = which;
  call.on = on;
}

void TRecordingScenePainter::SetPointSize(float pixels) {
  pointSize_ = pixels;
  Add(TPainterCall::Kind::PointSize).value = pixels;
}

void TRecordingScenePainter::SetLineWidth(float pixels) {
  lineWidth_ = pixels;
  Add(TPainterCall::Kind::LineWidth).value = pixels;
}

// Kept in this entry alone; draw entries do not repeat the stipple.
void TRecordingScenePainter::SetLineStipple(int factor, std::uint16_t pattern) {
  TPainterCall& call = Add(TPainterCall::Kind::LineStipple);
  call.factor = factor;
  call.pattern = pattern;
}

void TRecordingScenePainter::SetPolygonFill() {
  Add(TPainterCall::Kind::PolygonFill);
}

void TRecordingScenePainter::SetSmoothShading(bool smooth) {
  Add(TPainterCall::Kind::SmoothShading).on = smooth;
}

void TRecordingScenePainter::SetColor(const TVector4f& color) {
  // Stored before Add, so that the entry is stamped with the new colour and not the previous one.
  color_ = color;
  Add(TPainterCall::Kind::Color);
}

void TRecordingScenePainter::DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices,
                                          const TVector4f& color) {
  TPainterCall& call = Add(TPainterCall::Kind::DrawTextured);
  call.primitive = TScenePrimitive::Polygon;
  call.texture = texture;
  // Replaces the stamped colour for this entry; the current colour stays as it was. The vertices
  // and texture coordinates below run in parallel, one of each per input vertex.
  call.color = color;
  for (const TTexturedVertex& v : vertices) {
    call.vertices.push_back({v.Position, color});
    call.texCoords.push_back({v.S, v.T});
  }
}

void TRecordingScenePainter::Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) {
  TPainterCall& call = Add(TPainterCall::Kind::Draw);
  call.primitive = primitive;
  // Holds the point size for points and the line width for any other primitive, filled ones
  // included.
  call.value = primitive == TScenePrimitive::Points ? pointSize_ : lineWidth_;
  for (const TVector3f& p : points) call.vertices.push_back({p, color_});
}

// The vertices bring their own colours, while the entry's colour field still holds the current
// one.
void TRecordingScenePainter::DrawColored(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) {
  TPainterCall& call = Add(TPainterCall::Kind::DrawColored);
  call.primitive = primitive;
  call.value = primitive == TScenePrimitive::Points ? pointSize_ : lineWidth_;
  call.vertices = vertices;
}

// Copies the range into an ordinary DrawColored entry: first = 6 and count = 3 take vertices 6, 7
// and 8. The range must lie within the kept vertices, as it is not checked here.
void TRecordingScenePainter::DrawKept(TScenePrimitive primitive, const TKeptVertices& kept, std::size_t first,
                                      std::size_t count) {
  const auto begin = kept.Vertices.begin() + static_cast<std::ptrdiff_t>(first);
  DrawColored(primitive, std::vector<TColoredVertex>(begin, begin + static_cast<std::ptrdiff_t>(count)));
}

void TRecordingScenePainter::CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) {
  TPainterCall& call = Add(TPainterCall::Kind::FillRect);
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.color = color;
}

void TRecordingScenePainter::CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) {
  TPainterCall& call = Add(TPainterCall::Kind::FrameRect);
  call.x1 = x1;
  call.y1 = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.color = color;
}

void TRecordingScenePainter::CanvasSetPenAlpha(float alpha) {
  // Set before Add, so this entry already carries the new alpha.
  penAlpha_ = alpha;
  Add(TPainterCall::Kind::PenAlpha).value = alpha;
}

void TRecordingScenePainter::CanvasText(TSceneFontId font, int x, int y, const std::string& text,
                                        const TVector4f& color) {
  TPainterCall& call = Add(TPainterCall::Kind::Text);
  call.font = font;
  call.x1 = x;
  call.y1 = y;
  call.text = text;
  call.color = color;
}

// Returns copies in the order the calls were made, so changing them leaves the record alone.
std::vector<TPainterCall> TRecordingScenePainter::CallsOf(TPainterCall::Kind kind) const {
  std::vector<TPainterCall> out;
  for (const TPainterCall& call : calls_)
    if (call.kind == kind) out.push_back(call);
  return out;
}

bool TRecordingScenePainter::SwitchOn(TSceneSwitch which) const {
  return switches_[static_cast<std::size_t>(which)];
}
