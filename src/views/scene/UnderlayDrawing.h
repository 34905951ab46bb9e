#pragma once
// The drawing of what lies under the model: the large raster underlays (TTexture) as textured
// quadrilaterals with their selection outline, and the world's own coordinate grid.
//
// An underlay's picture becomes one texture per OpenGL context, once: the texture cache keeps
// them, keyed by the underlay and the context, in two kinds. The scene window's render event
// builds through Init, which never tries a context again once its read failed; the world's own
// drawing of a view builds through InitInContext2, which tries again at its next call. A
// context's textures go when the context is destroyed; an underlay's when it is hidden (Init) or
// freed. The cache reaches OpenGL only through its texture maker (a fake in tests).
//
// Plain C++: no Qt, no OpenGL.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/ValueTypes.h"
#include "views/scene/SceneMath.h"

class IScenePainter;
class TTexture;
class TWorld;

// The world's grid options (NetOptions) as thin lines of their colour with alpha 0.4: from the
// origin NetMin one line every Step up to one step past NetMin + NetLen when the extent is a
// multiple of the step; no lines across an axis whose step is 0. SubStep, ShowDigits, ShowSubNet
// and ShowNet play no part here.
void GLDrawNet(const TWorld& world, IScenePainter& painter);

// ---- Textures of the underlays -------------------------------------------------------------------

// A texture built from a picture: its name in the context and the picture's size in pixels.
struct TBuiltTexture {
  unsigned Id = 0;
  int Width = 0;
  int Height = 0;
};

// The OpenGL side of the texture cache.
class IUnderlayTextureMaker {
 public:
  virtual ~IUnderlayTextureMaker() = default;
  // The rendering context current now; none outside a frame.
  virtual const void* CurrentContext() = 0;
  // Calls gone once when the context is destroyed.
  virtual void WatchContext(const void* context, std::function<void()> gone) = 0;
  // Reads the picture and builds its texture with mipmaps in the current context; throws on
  // failure (a message for the person).
  virtual TBuiltTexture Build(const std::string& fileName) = 0;
  // Deletes textures of the current context.
  virtual void Delete(const std::vector<unsigned>& ids) = 0;
};

// The two ways a texture is built: by the scene window's render event, or by the world's own
// drawing of a view.
enum class TUnderlayTextureKind : std::uint8_t { Render, Viewer };

class TUnderlayTextureCache {
 public:
  explicit TUnderlayTextureCache(IUnderlayTextureMaker& maker);
  ~TUnderlayTextureCache();
  TUnderlayTextureCache(const TUnderlayTextureCache&) = delete;
  TUnderlayTextureCache& operator=(const TUnderlayTextureCache&) = delete;

  // A hidden underlay loses its textures in every context. A visible one without a Render entry
  // in the current context gets one and its texture is built there: the picture's size is
  // taken, an unplaced underlay is laid over its world at WorldZeroHeight + 0.05 and Inited set.
  // A failed build keeps its entry (without a texture), so the context is not tried again.
  void Init(TTexture& underlay);
  // For a visible underlay: builds its Viewer texture in the current context unless it is
  // built; an unplaced underlay is laid over its world at 0.1. A failed build is tried again at
  // the next call.
  void InitInContext2(TTexture& underlay);
  // Whether the underlay has an entry of that kind in the current context.
  bool HasEntry(const TTexture& underlay, TUnderlayTextureKind kind);
  // Its texture there; 0 when none was built.
  unsigned Texture(const TTexture& underlay, TUnderlayTextureKind kind);
  // The context is gone, and its textures with it.
  void ContextDestroyed(const void* context);
  // Entries of every context (of one underlay), for the tests.
  std::size_t EntryCount() const { return entries_.size(); }
  std::size_t EntryCount(const TTexture& underlay) const;

 private:
  struct TEntry {
    const TTexture* Underlay = nullptr;
    const void* Context = nullptr;
    TUnderlayTextureKind Kind = TUnderlayTextureKind::Render;
    unsigned Id = 0;
    bool Built = false;
  };
  TEntry* Find(const TTexture& underlay, const void* context, TUnderlayTextureKind kind);
  // Builds into the entry; a failure is reported and leaves the entry without a texture.
  bool Build(TTexture& underlay, TEntry& entry, double placeAtZ);
  // Every entry of the underlay goes; the textures of other contexts are deleted when those
  // contexts are current next.
  void Drop(const TTexture& underlay);
  // Deletes the textures of the current context that wait for it.
  void DeleteDoomed(const void* context);
  void Watch(const void* context);
  void Hook(TTexture& underlay);

  IUnderlayTextureMaker& maker_;
  std::vector<TEntry> entries_;
  std::vector<std::pair<const void*, unsigned>> doomed_;
  std::set<const void*> watched_;
  std::set<TTexture*> hooked_;
  // Told to the context watchers, which may outlive the cache.
  std::shared_ptr<TUnderlayTextureCache*> self_;
};

// The cache of the running program, over the OpenGL texture maker.
TUnderlayTextureCache& UnderlayTextures();

// ---- Drawing an underlay -----------------------------------------------------------------------

// The drawing operations of the window an underlay is drawn in.
class IUnderlayCanvas {
 public:
  virtual ~IUnderlayCanvas() = default;
  virtual void Line(const TXYZ& p1, const TXYZ& p2, int width, TColor color, double alfa) = 0;
  virtual void Point(const TXYZ& p, int size, TColor color, double alfa) = 0;
  // The world point in the window's drawing coordinates.
  virtual TVector3f ToScene(const TXYZ& p) = 0;
};

// The corners computed, then a selected underlay's outline (edges of width 2 in $FFFF, DownLeft
// a point of size 7 in $FF0000, the other corners size 5 in $FFFF) and the quad of the texture,
// white with alpha Alfa, UpLeft (0, 0), DownLeft (0, 1), DownRight (1, 1), UpRight (1, 0).
void DrawUnderlayQuad(TTexture& underlay, unsigned texture, IUnderlayCanvas& canvas, IScenePainter& painter);
// The scene window's drawing: nothing for a hidden underlay or one without a Render entry in
// the current context. Errors are reported and leave the underlay out of the frame.
void DirectDraw(TTexture& underlay, TUnderlayTextureCache& cache, IUnderlayCanvas& canvas, IScenePainter& painter);
// The world's own drawing of a view: nothing for a hidden underlay; with its Viewer texture
// built in the current context, the outline and the quad.
void GLDraw(TTexture& underlay, TUnderlayTextureCache& cache, IUnderlayCanvas& canvas, IScenePainter& painter);

// The canvas of the world's own drawing: points mapped by the world's active view, drawn by the
// painter.
class TWorldUnderlayCanvas : public IUnderlayCanvas {
 public:
  TWorldUnderlayCanvas(const TWorld& world, IScenePainter& painter) : world_(world), painter_(painter) {}
  void Line(const TXYZ& p1, const TXYZ& p2, int width, TColor color, double alfa) override;
  void Point(const TXYZ& p, int size, TColor color, double alfa) override;
  TVector3f ToScene(const TXYZ& p) override;

 private:
  const TWorld& world_;
  IScenePainter& painter_;
};
