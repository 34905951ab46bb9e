#pragma once
// Draws a scene graph with OpenGL (a compatibility-profile context). The graph is walked in
// child order, which is the drawing order; a hidden node is skipped with its subtree. Static
// geometry (meshes, lines, grids, spheres, arrows) is uploaded into vertex buffers once per
// build of its node and drawn from there; a node's buffers are released when the node is
// destroyed or its payload changes. Texts are drawn from the glyph atlas. A direct-OpenGL node
// calls its render event with a painter for the frame, its state saved and restored around it;
// the vertex lists such events keep from frame to frame have their buffers here too.
//
// Scene lighting is off: materials show in their unlit colours. Blending by transparency uses
// source-alpha factors; back faces are culled unless a material turns culling off.

#include <QHash>
#include <QString>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "views/scene/GlScenePainter.h"
#include "views/scene/GlyphAtlas.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneFonts.h"
#include "views/scene/SceneGraph.h"

class QOpenGLFunctions_2_1;

class TSceneRenderer {
 public:
  TSceneRenderer() = default;
  ~TSceneRenderer() = default;
  TSceneRenderer(const TSceneRenderer&) = delete;
  TSceneRenderer& operator=(const TSceneRenderer&) = delete;

  // With the context current, before the first frame.
  void Initialize(QOpenGLFunctions_2_1* gl);
  // Draws one frame of the graph into the bound framebuffer: viewport, clear to the background,
  // then the scene.
  void Render(TSceneGraph& graph, const TSceneProjection& projection, const TSceneFontSet& fonts,
              const TVector4f& background);
  // Deletes every buffer and texture (with the context current, before it goes).
  void Release();

  TGlyphAtlas& Atlas() { return atlas_; }
  // Buffers held for nodes (a measure for tests and benchmarks).
  int BufferCount() const { return static_cast<int>(buffers_.size()); }
  // Buffer uploads since the start (each build of a node's geometry counts once).
  std::uint64_t UploadCount() const { return uploads_; }
  // The buffers of the overlays' kept vertex lists.
  const TKeptBuffers& KeptBuffers() const { return kept_; }

 private:
  struct TBuffer {
    std::uint64_t revision = 0;
    unsigned vbo = 0;
    int vertexCount = 0;
    // Floats per vertex: 3 (positions) or 7 (positions and colours).
    int stride = 3;
  };
  struct TFrame;

  void DrawNode(TFrame& frame, const TSceneNode& node);
  void DrawPayload(TFrame& frame, const TSceneNode& node);
  void DrawMesh(const TSceneNode& node);
  void DrawLines(const TSceneNode& node, const TSceneProjection& projection);
  void DrawGrid(const TSceneNode& node);
  void DrawSphere(const TSceneNode& node);
  void DrawPlane(const TSceneNode& node);
  void DrawArrow(const TSceneNode& node);
  void DrawFlatText(TFrame& frame, const TSceneNode& node);
  void DrawHudText(TFrame& frame, const TSceneNode& node, bool atScenePosition);
  void DrawDirect(TFrame& frame, const TSceneNode& node);

  // The node's buffer, made or renewed from the vertices build() gives when its revision moved.
  template <typename Build>
  const TBuffer& BufferFor(const TSceneNode& node, int stride, Build build);
  void DrawBuffer(const TBuffer& buffer, unsigned mode);
  void ApplySurface(const TSurfaceData& surface, const TSceneMaterial& material);
  void ApplyBlending(TSceneBlending blending);
  void ApplyCulling(bool cull);
  // The texture of a material (built-in or a picture file); 0 for none.
  unsigned TextureOf(const TSceneMaterial& material, const std::string& file);
  void ReleaseDestroyed(TSceneGraph& graph);

  QOpenGLFunctions_2_1* gl_ = nullptr;
  TGlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, TBuffer> buffers_;
  std::unordered_map<int, unsigned> builtInTextures_;
  QHash<QString, unsigned> fileTextures_;
  std::uint64_t uploads_ = 0;
  TKeptBuffers kept_;
};
