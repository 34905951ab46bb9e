#pragma once
// The painter that draws the overlay into the current OpenGL frame: immediate-mode primitives
// in scene coordinates, the state switches, and the pixel canvas over the viewer. Consecutive
// points, lines or triangles drawn in one state are sent as one primitive; their order is kept.
// Sizes and the canvas follow the render resolution (an enlarged image draws wider lines and
// larger texts).

#include <vector>

#include "views/scene/GlyphAtlas.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/ScenePainter.h"

class QOpenGLFunctions_2_1;

class TGlScenePainter : public IScenePainter {
 public:
  TGlScenePainter(QOpenGLFunctions_2_1* gl, TGlyphAtlas& atlas, const TSceneFontSet& fonts,
                  const TSceneProjection& projection);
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
  void DrawTextured(unsigned texture, const std::vector<TTexturedVertex>& vertices, const TVector4f& color) override;
  int CanvasWidth() const override;
  int CanvasHeight() const override;
  void CanvasFillRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasFrameRect(int x1, int y1, int x2, int y2, const TVector4f& color) override;
  void CanvasSetPenAlpha(float alpha) override;
  void CanvasText(TSceneFontId font, int x, int y, const std::string& text, const TVector4f& color) override;

  // Sends what is batched.
  void Flush();

 private:
  // Runs draw with the projection and model view of the pixel canvas (viewer pixels, top left
  // origin), depth test and texturing off.
  template <typename Draw>
  void OnCanvas(Draw draw);
  void Append(TScenePrimitive primitive, const std::vector<TColoredVertex>& vertices);

  QOpenGLFunctions_2_1* gl_;
  TGlyphAtlas& atlas_;
  const TSceneFontSet& fonts_;
  const TSceneProjection& projection_;
  TVector4f color_{1, 1, 1, 1};
  float penAlpha_ = 1;
  bool batching_ = false;
  TScenePrimitive batchPrimitive_ = TScenePrimitive::Points;
  std::vector<TColoredVertex> batch_;
};

// Draws laid-out glyphs with the current matrices: the text's top left corner at (x, y), each
// glyph pixel scale units wide, y growing downwards when yDown, upwards otherwise.
void DrawGlyphQuads(QOpenGLFunctions_2_1* gl, const TTextLayoutResult& layout, float x, float y, float scale,
                    bool yDown, const TVector4f& color);
