/*
 * Turns painter calls into fixed-function OpenGL. Switches, point size and line width are first
 * recorded in wanted_, while vertices gather in batch_ through Append until a primitive or state
 * that cannot share the batch forces SendBatch. sent_ mirrors what the context was given, so code
 * that changes those settings directly has to undo them, as the attribute push and pop do here.
 * Kept lists, textured polygons and the pixel canvas bypass the batch and send it first, which
 * keeps the drawing order. TKeptBuffers outlives a single painter's calls: Bind marks a buffer as
 * used, EndFrame drops the unmarked ones.
 */
#include "views/scene/GlScenePainter.h"

#include <QOpenGLFunctions_2_1>
#include <cmath>
#include <cstddef>

namespace {

GLenum GlMode(TScenePrimitive primitive) {
  switch (primitive) {
    case TScenePrimitive::Points:
      return GL_POINTS;
    case TScenePrimitive::Lines:
      return GL_LINES;
    case TScenePrimitive::LineStrip:
      return GL_LINE_STRIP;
    case TScenePrimitive::LineLoop:
      return GL_LINE_LOOP;
    case TScenePrimitive::Triangles:
      return GL_TRIANGLES;
    case TScenePrimitive::Polygon:
      return GL_POLYGON;
  }
  // Reached only by a value outside the enumerators above.
  return GL_POINTS;
}

GLenum GlCapability(TSceneSwitch which) {
  switch (which) {
    case TSceneSwitch::Lighting:
      return GL_LIGHTING;
    case TSceneSwitch::DepthTest:
      return GL_DEPTH_TEST;
    case TSceneSwitch::Blend:
      return GL_BLEND;
    case TSceneSwitch::PointSmooth:
      return GL_POINT_SMOOTH;
    case TSceneSwitch::LineSmooth:
      return GL_LINE_SMOOTH;
    case TSceneSwitch::LineStipple:
      return GL_LINE_STIPPLE;
    case TSceneSwitch::CullFace:
      return GL_CULL_FACE;
  }
  return GL_LIGHTING;
}

// Primitives whose consecutive draws can be joined into one.
bool Mergeable(TScenePrimitive primitive) {
  // Strips, loops and polygons connect their vertices, so two strips of 3 points joined into one
  // of 6 would gain a segment between them. The three kinds here group vertices by fixed counts,
  // so joining holds as long as each draw brings whole primitives; 4 vertices sent as triangles
  // would shift the grouping of the next draw.
  return primitive == TScenePrimitive::Points || primitive == TScenePrimitive::Lines ||
         primitive == TScenePrimitive::Triangles;
}

}  // namespace

// Changes neither matrices nor shader state, so the caller sets up the coordinates first. Quads
// are sent in layout order, and the attribute push and pop hand the caller's state back unchanged.
void DrawGlyphQuads(QOpenGLFunctions_2_1* gl, const TTextLayoutResult& layout, float x, float y, float scale,
                    bool yDown, const TVector4f& color) {
  if (layout.Quads.empty()) return;
  // The four groups cover what is changed below: the enables, the texture binding and environment,
  // the blend function, and the current colour with its texture coordinate.
  gl->glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  gl->glEnable(GL_TEXTURE_2D);
  gl->glDisable(GL_CULL_FACE);
  gl->glDisable(GL_LIGHTING);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl->glColor4f(color.x, color.y, color.z, color.w);
  // Layout measures y downwards from the text's top, so an upward axis needs the sign turned. With
  // y = 100, scale 1 and a quad from 2 to 14, the edges land at 98 and 86 when yDown is false.
  const float sy = yDown ? scale : -scale;
  unsigned bound = 0;
  bool open = false;
  for (const TGlyphQuad& q : layout.Quads) {
    // A texture cannot be bound between glBegin and glEnd, so a change of page closes the open run
    // and starts another. The open flag makes the first quad bind even if its texture equals the
    // initial value of bound.
    if (q.texture != bound || !open) {
      if (open) gl->glEnd();
      gl->glBindTexture(GL_TEXTURE_2D, q.texture);
      bound = q.texture;
      gl->glBegin(GL_QUADS);
      open = true;
    }
    const float x0 = x + q.x0 * scale;
    const float x1 = x + q.x1 * scale;
    const float y0 = y + q.y0 * sy;
    const float y1 = y + q.y1 * sy;
    gl->glTexCoord2f(q.u0, q.v0);
    gl->glVertex2f(x0, y0);
    gl->glTexCoord2f(q.u1, q.v0);
    gl->glVertex2f(x1, y0);
    gl->glTexCoord2f(q.u1, q.v1);
    gl->glVertex2f(x1, y1);
    gl->glTexCoord2f(q.u0, q.v1);
    gl->glVertex2f(x0, y1);
  }
  if (open) gl->glEnd();
  gl->glPopAttrib();
}

// Finds the buffer by the list's Id and uploads on first use or when Revision differs. A change to
// the vertices that leaves Revision as it was would therefore keep drawing the old contents. The
// drawn mark is set in each case, as EndFrame relies on it.
void TKeptBuffers::Bind(QOpenGLFunctions_2_1* gl, const TKeptVertices& kept) {
  TBuffer& buffer = buffers_[kept.Id];
  buffer.drawn = true;
  if (buffer.vbo == 0) {
    GLuint vbo = 0;
    gl->glGenBuffers(1, &vbo);
    buffer.vbo = vbo;
  } else if (buffer.revision == kept.Revision) {
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    return;
  }
  static_assert(sizeof(TColoredVertex) == 7 * sizeof(float), "a vertex is its position and colour, packed");
  gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  // The whole store is replaced, so a list may grow or shrink under the same Id. The revision is
  // noted only after the upload.
  gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kept.Vertices.size() * sizeof(TColoredVertex)),
                   kept.Vertices.data(), GL_STATIC_DRAW);
  buffer.revision = kept.Revision;
  ++uploads_;
}

// Keeps the marked buffers and clears their mark for the next frame. It must run once per frame: a
// second call with no Bind in between would find no marks and delete everything.
void TKeptBuffers::EndFrame(QOpenGLFunctions_2_1* gl) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.drawn) {
      it->second.drawn = false;
      ++it;
      continue;
    }
    GLuint vbo = it->second.vbo;
    gl->glDeleteBuffers(1, &vbo);
    // erase returns the following entry, so the loop goes on without touching the removed one.
    it = buffers_.erase(it);
  }
}

// Leaves the object usable: the next Bind finds no entry and generates a new buffer. The upload
// counter is not reset.
void TKeptBuffers::Release(QOpenGLFunctions_2_1* gl) {
  for (auto& [id, buffer] : buffers_) {
    GLuint vbo = buffer.vbo;
    gl->glDeleteBuffers(1, &vbo);
  }
  buffers_.clear();
}

// Atlas, fonts and projection are held by reference and gl and kept by pointer, so they have to
// outlive the painter, including the Flush in its destructor.
TGlScenePainter::TGlScenePainter(QOpenGLFunctions_2_1* gl, TGlyphAtlas& atlas, const TSceneFontSet& fonts,
                                 const TSceneProjection& projection, TKeptBuffers* kept)
    : gl_(gl), atlas_(atlas), fonts_(fonts), projection_(projection), kept_(kept) {}

// Sends what is still batched, so the context must be current when the painter is destroyed.
TGlScenePainter::~TGlScenePainter() {
  Flush();
}

// The batch goes first, in the state it was gathered under; only then do switches and sizes
// requested after the last primitive reach the context.
void TGlScenePainter::Flush() {
  SendBatch();
  SendState();
  // Whoever draws next may change the context's state behind the painter (the renderer restores
  // what a render event changed): nothing asked for or given so far is taken as still in force.
  wanted_ = {};
  sent_ = {};
}

// Compares the final request with what the context has, not the steps between. Size 5 already
// sent, then 8, then 5 again before the next draw counts as no change, so the batch continues. A
// setting not asked for is ignored.
bool TGlScenePainter::StateChanged() const {
  for (std::size_t i = 0; i < kSceneSwitchCount; ++i) {
    if (wanted_.switches[i] && wanted_.switches[i] != sent_.switches[i]) return true;
  }
  return (wanted_.pointSize && wanted_.pointSize != sent_.pointSize) ||
         (wanted_.lineWidth && wanted_.lineWidth != sent_.lineWidth);
}

// Must not run while a batch waits for a different state, or those vertices would be drawn in the
// new one. An entry unset in sent_ differs from both true and false, so the first request after a
// Flush is sent whatever its value.
void TGlScenePainter::SendState() {
  for (std::size_t i = 0; i < kSceneSwitchCount; ++i) {
    const std::optional<bool> on = wanted_.switches[i];
    if (!on || on == sent_.switches[i]) continue;
    // The array index is the enumerator's value, the same mapping SetSwitch uses, so the
    // enumerators have to fill 0 to kSceneSwitchCount - 1.
    const GLenum capability = GlCapability(static_cast<TSceneSwitch>(i));
    if (*on)
      gl_->glEnable(capability);
    else
      gl_->glDisable(capability);
    sent_.switches[i] = on;
  }
  if (wanted_.pointSize && wanted_.pointSize != sent_.pointSize) {
    gl_->glPointSize(*wanted_.pointSize);
    sent_.pointSize = wanted_.pointSize;
  }
  if (wanted_.lineWidth && wanted_.lineWidth != sent_.lineWidth) {
    gl_->glLineWidth(*wanted_.lineWidth);
    sent_.lineWidth = wanted_.lineWidth;
  }
}

// Draws with the state already in the context; callers that need the pending state call SendState
// afterwards. Vertices carry their own colours, so one batch can hold several.
void TGlScenePainter::SendBatch() {
  if (!batching_) return;
  batching_ = false;
  if (batch_.empty()) return;
  gl_->glBegin(GlMode(batchPrimitive_));
  for (const TColoredVertex& v : batch_) {
    gl_->glColor4f(v.Color.x, v.Color.y, v.Color.z, v.Color.w);
    gl_->glVertex3f(v.Position.x, v.Position.y, v.Position.z);
  }
  gl_->glEnd();
  batch_.clear();
  // The colour in force afterwards is the painter's, as if each primitive had been sent alone.
  gl_->glColor4f(color_.x, color_.y, color_.z, color_.w);
}

// The order matters: an old batch that cannot take these vertices is drawn first, then the pending
// state is applied, then the vertices are stored. Three points followed by two in the same state
// become one run of five. When the batch continues, SendState finds nothing to send.
void TGlScenePainter::Append(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) {
  if (batching_ && (batchPrimitive_ != primitive || !Mergeable(primitive) || StateChanged())) SendBatch();
  SendState();
  batching_ = true;
  batchPrimitive_ = primitive;
  batch_.insert(batch_.end(), vertices.begin(), vertices.end());
  // A connected primitive is drawn at once, so nothing can be appended to it.
  if (!Mergeable(primitive)) SendBatch();
}

// Draws one polygon at once, after the pending batch and state. GL_POLYGON expects the vertices in
// order around a convex outline.
void TGlScenePainter::DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices,
                                   const TVector4f& color) {
  SendBatch();
  SendState();
  // The picture shows its own colours, tinted by the colour and blended by its alpha, whatever
  // lighting the frame is in; the state is put back afterwards.
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
  gl_->glDisable(GL_LIGHTING);
  gl_->glDisable(GL_CULL_FACE);
  gl_->glEnable(GL_BLEND);
  gl_->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_->glEnable(GL_TEXTURE_2D);
  gl_->glBindTexture(GL_TEXTURE_2D, texture);
  // OpenGL's default minifying filter needs mipmaps; the linear filter also lets a texture with a
  // single level be sampled.
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl_->glPolygonMode(GL_FRONT, GL_FILL);
  gl_->glColor4f(color.x, color.y, color.z, color.w);
  gl_->glBegin(GL_POLYGON);
  for (const TTexturedVertex& v : vertices) {
    gl_->glTexCoord2f(v.S, v.T);
    gl_->glVertex3f(v.Position.x, v.Position.y, v.Position.z);
  }
  gl_->glEnd();
  gl_->glBindTexture(GL_TEXTURE_2D, 0);
  gl_->glPopAttrib();
  gl_->glColor4f(color_.x, color_.y, color_.z, color_.w);
}

// Only records the request; Append, DrawKept, DrawTextured, OnCanvas or Flush passes it on.
void TGlScenePainter::SetSwitch(TSceneSwitch which, bool on) {
  wanted_.switches[static_cast<std::size_t>(which)] = on;
}

void TGlScenePainter::SetPointSize(float pixels) {
  // Viewer pixels become render pixels: a size of 5 at a pixel scale of 2 is requested as 10.
  wanted_.pointSize = static_cast<float>(pixels * projection_.PixelScale());
}

void TGlScenePainter::SetLineWidth(float pixels) {
  wanted_.lineWidth = static_cast<float>(pixels * projection_.PixelScale());
}

// The pattern goes to the context immediately and is not tracked in wanted_, so lines already
// batched are drawn first, with the old pattern.
void TGlScenePainter::SetLineStipple(int factor, std::uint16_t pattern) {
  SendBatch();
  gl_->glLineStipple(factor, pattern);
}

void TGlScenePainter::SetPolygonFill() {
  SendBatch();
  gl_->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void TGlScenePainter::SetSmoothShading(bool smooth) {
  SendBatch();
  gl_->glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
}

// A change of colour does not end the batch, because Draw copies the colour into each vertex.
// While a batch is open the OpenGL call is left out, and SendBatch sets color_ after drawing its
// vertices.
void TGlScenePainter::SetColor(const TVector4f& color) {
  color_ = color;
  if (!batching_) gl_->glColor4f(color.x, color.y, color.z, color.w);
}

void TGlScenePainter::Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) {
  std::vector<TColoredVertex> vertices;
  vertices.reserve(points.size());
  for (const TVector3f& p : points) vertices.push_back({p, color_});
  Append(primitive, vertices);
}

void TGlScenePainter::DrawColored(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) {
  Append(primitive, vertices);
}

// The range first to first + count has to lie within the list, as neither branch checks it.
void TGlScenePainter::DrawKept(TScenePrimitive primitive, const TKeptVertices& kept, std::size_t first,
                               std::size_t count) {
  if (count == 0) return;
  // Without buffers the range is copied and can join the batch like other vertices.
  if (kept_ == nullptr) {
    const auto begin = kept.Vertices.begin() + static_cast<std::ptrdiff_t>(first);
    Append(primitive, std::vector<TColoredVertex>(begin, begin + static_cast<std::ptrdiff_t>(count)));
    return;
  }
  SendBatch();
  SendState();
  kept_->Bind(gl_, kept);
  const GLsizei stride = sizeof(TColoredVertex);
  gl_->glEnableClientState(GL_VERTEX_ARRAY);
  // With a buffer bound, the pointer arguments are byte offsets into it: positions start at 0,
  // colours at the offset of Color within the vertex.
  gl_->glVertexPointer(3, GL_FLOAT, stride, nullptr);
  gl_->glEnableClientState(GL_COLOR_ARRAY);
  gl_->glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(TColoredVertex, Color)));
  gl_->glDrawArrays(GlMode(primitive), static_cast<GLint>(first), static_cast<GLsizei>(count));
  gl_->glDisableClientState(GL_COLOR_ARRAY);
  gl_->glDisableClientState(GL_VERTEX_ARRAY);
  // Left bound, the buffer would make later client pointers be read as offsets.
  gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
  // A colour array leaves the current colour undefined: the painter's colour is in force again.
  gl_->glColor4f(color_.x, color_.y, color_.z, color_.w);
}

// The size of the whole image in viewer pixels, whatever tile is being rendered: a full width of
// 1600 at scale 2 gives 800.
int TGlScenePainter::CanvasWidth() const {
  return static_cast<int>(std::lround(projection_.FullWidth() / projection_.PixelScale()));
}

int TGlScenePainter::CanvasHeight() const {
  return static_cast<int>(std::lround(projection_.FullHeight() / projection_.PixelScale()));
}

template <typename DrawOnCanvas>
void TGlScenePainter::OnCanvas(DrawOnCanvas draw) {
  SendBatch();
  SendState();
  // Line width and blending are among the saved groups, so what draw changes there is undone and
  // sent_ stays true.
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT);
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glPushMatrix();
  gl_->glLoadIdentity();
  // Spans the current tile in render pixels, with y growing downwards from the top edge.
  gl_->glOrtho(0, projection_.Width(), projection_.Height(), 0, -1, 1);
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glPushMatrix();
  gl_->glLoadIdentity();
  // Canvas pixels are viewer pixels; the render resolution and the tile place them.
  gl_->glTranslated(-projection_.TileLeft(), -projection_.TileTop(), 0);
  // The scale applies to a vertex before the translation: at scale 2 with the tile starting at
  // 1000, canvas x 600 becomes 1200 and then 200 within the tile.
  gl_->glScaled(projection_.PixelScale(), projection_.PixelScale(), 1);
  gl_->glDisable(GL_DEPTH_TEST);
  gl_->glDisable(GL_LIGHTING);
  gl_->glDisable(GL_TEXTURE_2D);
  gl_->glDisable(GL_CULL_FACE);
  gl_->glEnable(GL_BLEND);
  gl_->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  draw();
  gl_->glPopMatrix();
  // The projection matrix is restored last, and the mode returns to model view for the scene
  // drawing that follows.
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glPopMatrix();
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glPopAttrib();
}

void TGlScenePainter::CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) {
  OnCanvas([&] {
    gl_->glColor4f(color.x, color.y, color.z, color.w * penAlpha_);
    gl_->glRectf(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2));
  });
}

void TGlScenePainter::CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) {
  OnCanvas([&] {
    gl_->glColor4f(color.x, color.y, color.z, color.w * penAlpha_);
    // Set directly, not through SetLineWidth; OnCanvas restores the former width.
    gl_->glLineWidth(static_cast<float>(projection_.PixelScale()));
    // Through the centres of the edge pixels.
    const float l = x1 + 0.5f;
    const float t = y1 + 0.5f;
    // A frame from 0 to 10 runs from 0.5 to 9.5, so its one-pixel line stays inside the area
    // CanvasFillRect covers for the same corners.
    const float r = x2 - 0.5f;
    const float b = y2 - 0.5f;
    gl_->glBegin(GL_LINE_LOOP);
    gl_->glVertex2f(l, t);
    gl_->glVertex2f(r, t);
    gl_->glVertex2f(r, b);
    gl_->glVertex2f(l, b);
    gl_->glEnd();
  });
}

// Multiplies the alpha of later canvas fills, frames and texts until it is set again; Flush does
// not reset it.
void TGlScenePainter::CanvasSetPenAlpha(float alpha) {
  penAlpha_ = alpha;
}

// Glyphs are rasterised at render resolution and drawn at the inverse scale, so one glyph pixel
// meets one render pixel. A font height of 12 at scale 2 gives glyphs for 24 pixels drawn at 0.5,
// which the canvas scale doubles back.
void TGlScenePainter::CanvasText(TSceneFontId font, int x, int y, const std::string& text, const TVector4f& color) {
  const TSceneFont& spec = fonts_.Font(font);
  const int pixels = static_cast<int>(std::lround(spec.PixelHeight * projection_.PixelScale()));
  const TTextLayoutResult layout = atlas_.Layout(spec, pixels, text);
  OnCanvas([&] {
    DrawGlyphQuads(gl_, layout, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(1 / projection_.PixelScale()), true,
                   TVector4f{color.x, color.y, color.z, color.w * penAlpha_});
  });
}
