#pragma once
// The painter that draws the overlay into the current OpenGL frame: immediate-mode primitives
// in scene coordinates, the state switches, and the pixel canvas over the viewer. Consecutive
// points, lines or triangles drawn in one state are sent as one primitive, their order kept; a
// state changed and changed back between two of them does not part them.
// Sizes and the canvas follow the render resolution (an enlarged image draws wider lines and
// larger texts).

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "views/scene/GlyphAtlas.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/ScenePainter.h"

class QOpenGLFunctions_2_1;

// The vertex buffers of the kept vertex lists the overlays draw (IScenePainter::DrawKept), held by
// the renderer of a context. A list is uploaded when first drawn and again when its revision
// moved; a list not drawn during a frame has its buffer released at the frame's end.
class TKeptBuffers {
 public:
  TKeptBuffers() = default;
  TKeptBuffers(const TKeptBuffers&) = delete;
  TKeptBuffers& operator=(const TKeptBuffers&) = delete;

  // With the context current: binds the list's buffer as GL_ARRAY_BUFFER, uploaded as needed.
  void Bind(QOpenGLFunctions_2_1* gl, const TKeptVertices& kept);
  // After a frame: releases the buffers of the lists it did not draw.
  void EndFrame(QOpenGLFunctions_2_1* gl);
  // Releases every buffer (with the context current, before it goes).
  void Release(QOpenGLFunctions_2_1* gl);
  int Count() const { return static_cast<int>(buffers_.size()); }
  std::uint64_t Uploads() const { return uploads_; }

 private:
  struct TBuffer {
    unsigned vbo = 0;
    std::uint64_t revision = 0;
    bool drawn = false;
  };
  std::unordered_map<std::uint64_t, TBuffer> buffers_;
  std::uint64_t uploads_ = 0;
};

class TGlScenePainter : public IScenePainter {
 public:
  // Kept vertices are drawn from kept's buffers; without them they are sent as any other vertices.
  TGlScenePainter(QOpenGLFunctions_2_1* gl, TGlyphAtlas& atlas, const TSceneFontSet& fonts,
                  const TSceneProjection& projection, TKeptBuffers* kept = nullptr);
  ~TGlScenePainter() override;
  TGlScenePainter(const TGlScenePainter&) = delete;
  TGlScenePainter& operator=(const TGlScenePainter&) = delete;

  void SetSwitch(TSceneSwitch which, bool on) override;
  void SetPointSize(float pixels) override;
  void SetLineWidth(float pixels) override;
  void SetLineStipple(int factor, std::uint16_t pattern) override;
  void SetPolygonFill() override;
  void SetSmoothShading(bool smooth) override;
  void SetColor(const TVector4f& color) override;
  void Draw(TScenePrimitive primitive, const std::vector<TVector3f>& points) override;
  void DrawColored(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices) override;
  void DrawKept(TScenePrimitive primitive, const TKeptVertices& kept, std::size_t first, std::size_t count) override;
  void DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices, const TVector4f& color) override;
  int CanvasWidth() const override;
  int CanvasHeight() const override;
  void CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasSetPenAlpha(float alpha) override;
  void CanvasText(TSceneFontId font, int x, int y, const std::string& text, const TVector4f& color) override;

  // Sends what is batched and the state asked for; afterwards the painter takes nothing of the
  // context's state as known (the caller may change it).
  void Flush();

 private:
  // Runs draw with the projection and model view of the pixel canvas (viewer pixels, top left
  // origin), depth test and texturing off.
  template <typename Draw>
  void OnCanvas(Draw draw);
  void Append(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices);
  // Draws the batched vertices in the state they were batched in.
  void SendBatch();
  // Gives the context the switches and sizes asked for that it does not have yet.
  void SendState();
  bool StateChanged() const;

  QOpenGLFunctions_2_1* gl_;
  TGlyphAtlas& atlas_;
  const TSceneFontSet& fonts_;
  const TSceneProjection& projection_;
  TKeptBuffers* kept_;
  TVector4f color_{1, 1, 1, 1};
  float penAlpha_ = 1;
  bool batching_ = false;
  TScenePrimitive batchPrimitive_ = TScenePrimitive::Points;
  std::vector<TColoredVertex> batch_;
  // The switches and sizes asked for since the last Flush, and those the context was given
  // since then (unset: not asked for, or not known). A change reaches the context only when the
  // next primitive needs it: an overlay that sets a point's size and smoothing and takes them back
  // around each point draws all its points in one primitive instead of one per point.
  struct TDrawState {
    std::array<std::optional<bool>, kSceneSwitchCount> switches{};
    std::optional<float> pointSize;
    std::optional<float> lineWidth;
  };
  TDrawState wanted_;
  TDrawState sent_;
};

// Draws laid-out glyphs with the current matrices: the text's top left corner at (x, y), each
// glyph pixel scale units wide, y growing downwards when yDown, upwards otherwise.
void DrawGlyphQuads(QOpenGLFunctions_2_1* gl, const TTextLayoutResult& layout, float x, float y, float scale,
                    bool yDown, const TVector4f& color);
