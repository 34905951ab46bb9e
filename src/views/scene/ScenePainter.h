#pragma once
// The drawing surface of the per-frame overlay: what the render events of a scene window draw
// straight into the frame. Points, lines, line strips, triangles, colour triangles and polygons
// in scene coordinates; the OpenGL state switches the overlay sets; and a pixel canvas over the
// viewer (origin at the top left, y down) with filled and framed rectangles, a pen alpha and
// text in one of the window's fonts.
//
// The OpenGL painter (GlScenePainter) draws; the recording painter keeps every call, so tests
// read what an overlay drew, in order, without a rendering context. A painter may merge
// consecutive primitives of one state into one draw but never reorders them.
//
// Large lists that stay the same from frame to frame (a field's edges and nodes) are drawn as kept
// vertices: the OpenGL painter keeps them in a vertex buffer and uploads them again only when
// their revision moves.
//
// Plain C++: no Qt, no OpenGL.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "views/scene/SceneFonts.h"
#include "views/scene/SceneMath.h"

class TSceneProjection;

// A Windows colour value (red in the low byte) with that alpha, as the painters take colours.
TVector4f PainterColor(std::int32_t color, double alpha);

enum class TScenePrimitive : std::uint8_t { Points, Lines, LineStrip, LineLoop, Triangles, Polygon };

// The switches of the rendering state the overlay turns on and off.
enum class TSceneSwitch : std::uint8_t { Lighting, DepthTest, Blend, PointSmooth, LineSmooth, LineStipple, CullFace };
inline constexpr std::size_t kSceneSwitchCount = static_cast<std::size_t>(TSceneSwitch::CullFace) + 1;

struct TColoredVertex {
  TVector3f Position;
  TVector4f Color;
};

// A vertex of a textured polygon: its place and its texture coordinates (s across, t down the
// picture, both 0 to 1).
struct TTexturedVertex {
  TVector3f Position;
  float S = 0;
  float T = 0;
};

// Coloured vertices an overlay keeps from frame to frame. Id names the list for as long as it
// lives (NewKeptVerticesId); Revision moves whenever Vertices change.
struct TKeptVertices {
  std::uint64_t Id = 0;
  std::uint64_t Revision = 0;
  std::vector<TColoredVertex> Vertices;
};

// A fresh id for a list of kept vertices (UI thread).
std::uint64_t NewKeptVerticesId();

class IScenePainter {
 public:
  virtual ~IScenePainter() = default;

  // ---- State ----
  virtual void SetSwitch(TSceneSwitch which, bool on) = 0;
  virtual void SetPointSize(float pixels) = 0;
  virtual void SetLineWidth(float pixels) = 0;
  // The dash pattern of stippled lines: each bit of pattern stands for factor pixels.
  virtual void SetLineStipple(int factor, std::uint16_t pattern) = 0;
  // Polygons filled on both faces.
  virtual void SetPolygonFill() = 0;
  // Colours interpolated across primitives (else each primitive takes its last vertex colour).
  virtual void SetSmoothShading(bool smooth) = 0;
  virtual void SetColor(const TVector4f& color) = 0;

  // ---- Scene primitives (scene coordinates) ----
  // In the current colour.
  virtual void Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) = 0;
  // Each vertex in its own colour.
  virtual void DrawColored(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) = 0;
  // The vertices from first, count of them, of a kept list, each in its own colour, as one
  // primitive; what the current colour was stays the current colour.
  virtual void DrawKept(TScenePrimitive primitive, const TKeptVertices& kept, std::size_t first,
                        std::size_t count) = 0;
  // One filled polygon (front faces) of the texture of the current rendering context, linearly
  // filtered and tinted by the colour; texturing is off again afterwards.
  virtual void DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices, const TVector4f& color) = 0;

  // ---- Pixel canvas (viewer pixels, top left origin) ----
  virtual int CanvasWidth() const = 0;
  virtual int CanvasHeight() const = 0;
  // Fills the rectangle from (x1, y1) to (x2, y2) in the colour, with the pen alpha.
  virtual void CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) = 0;
  // Frames it with a one-pixel line, with the pen alpha.
  virtual void CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) = 0;
  // The alpha of what the canvas draws next (1 at the start of a frame).
  virtual void CanvasSetPenAlpha(float alpha) = 0;
  // Writes the text with its top left corner at (x, y).
  virtual void CanvasText(TSceneFontId font, int x, int y, const std::string& text, const TVector4f& color) = 0;
};

// One call made on the recording painter.
struct TPainterCall {
  enum class Kind : std::uint8_t {
    Switch,
    PointSize,
    LineWidth,
    LineStipple,
    PolygonFill,
    SmoothShading,
    Color,
    Draw,
    DrawColored,
    DrawTextured,
    FillRect,
    FrameRect,
    PenAlpha,
    Text,
  };
  Kind kind = Kind::Draw;
  TSceneSwitch which = TSceneSwitch::Lighting;
  bool on = false;
  float value = 0;
  int factor = 0;
  std::uint16_t pattern = 0;
  TScenePrimitive primitive = TScenePrimitive::Points;
  // The colour of Color and canvas calls; the current colour of a Draw.
  TVector4f color;
  std::vector<TColoredVertex> vertices;
  // The texture and the texture coordinates of a DrawTextured, one pair per vertex.
  unsigned texture = 0;
  std::vector<std::array<float, 2>> texCoords;
  // Rectangles (x1, y1, x2, y2) and text positions (x, y).
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  TSceneFontId font = TSceneFontId::GLWindowsBitmapFont4;
  std::string text;
  // The pen alpha in force for a canvas call.
  float penAlpha = 1;
};

// Keeps every call, in order, with the state each Draw was made in.
class TRecordingScenePainter : public IScenePainter {
 public:
  explicit TRecordingScenePainter(int canvasWidth = 800, int canvasHeight = 600)
      : width_(canvasWidth), height_(canvasHeight) {}

  void SetSwitch(TSceneSwitch which, bool on) override;
  void SetPointSize(float pixels) override;
  void SetLineWidth(float pixels) override;
  void SetLineStipple(int factor, std::uint16_t pattern) override;
  void SetPolygonFill() override;
  void SetSmoothShading(bool smooth) override;
  void SetColor(const TVector4f& color) override;
  void Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) override;
  void DrawColored(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) override;
  // Recorded as a DrawColored of those vertices.
  void DrawKept(TScenePrimitive primitive, const TKeptVertices& kept, std::size_t first, std::size_t count) override;
  void DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices, const TVector4f& color) override;
  int CanvasWidth() const override { return width_; }
  int CanvasHeight() const override { return height_; }
  void CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasSetPenAlpha(float alpha) override;
  void CanvasText(TSceneFontId font, int x, int y, const std::string& text, const TVector4f& color) override;

  const std::vector<TPainterCall>& Calls() const { return calls_; }
  // The calls of that kind, in order.
  std::vector<TPainterCall> CallsOf(TPainterCall::Kind kind) const;
  // The state as the calls left it.
  bool SwitchOn(TSceneSwitch which) const;
  float PointSize() const { return pointSize_; }
  float LineWidth() const { return lineWidth_; }
  void Clear() { calls_.clear(); }

 private:
  TPainterCall& Add(TPainterCall::Kind kind);
  int width_;
  int height_;
  std::vector<TPainterCall> calls_;
  std::vector<bool> switches_ = std::vector<bool>(kSceneSwitchCount, false);
  float pointSize_ = 1;
  float lineWidth_ = 1;
  float penAlpha_ = 1;
  TVector4f color_{1, 1, 1, 1};
};

// What a direct-OpenGL node's render event receives: the painter of the frame and the view it
// is drawn in (size, pixel scale and camera of the viewer or of the image being rendered).
struct TSceneRenderContext {
  IScenePainter& Painter;
  const TSceneProjection& Projection;
};
