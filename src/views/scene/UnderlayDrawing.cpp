/*
 * Lays the coordinate net and the raster underlays into a view through an abstract painter, and
 * keeps the underlays' textures per rendering context. Textures are built by Init or
 * InitInContext2 while a context is current; DirectDraw and GLDraw then look up the Render or
 * Viewer texture and build nothing themselves, so the matching init has to come first in the same
 * context. Both end in DrawUnderlayQuad, which gets its coordinates from the canvas. The cache's
 * entries are tied to addresses of underlays and contexts, so the destruction callbacks set by
 * Hook and Watch must remove them before an address can be used again.
 */
#include "views/scene/UnderlayDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/NumberText.h"
#include "core/VectorMath.h"
#include "views/kit/MirrorWnd.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "world/Architect.h"
#include "world/Rasters.h"

namespace {

constexpr float kNetLineWidth = 0.5f;
constexpr float kNetAlpha = 0.4f;

// The heights an unplaced underlay is laid at over the world: above the zero height in the scene
// window, at 0.1 in the world's own drawing.
constexpr double kRenderLayLift = 0.05;
constexpr double kViewerLayHeight = 0.1;

// The selection outline of an underlay.
constexpr int kOutlineWidth = 2;
constexpr TColor kOutlineColor = 0xFFFF;
constexpr TColor kPlacementPointColor = 0xFF0000;
constexpr int kPlacementPointSize = 7;
constexpr int kCornerPointSize = 5;

// The number of steps across an extent, 0 for a step of 0.
int StepCount(double extent, double step) {
  // The extra step carries the net past an extent that is not a whole multiple: extent 10 with
  // step 3 gives 3 + 1 = 4, so the last line lies at 12. A view that mirrors an axis negates both
  // values, and -10 / -3 gives the same 4.
  return step != 0 ? static_cast<int>(std::trunc(extent / step)) + 1 : 0;
}

}  // namespace

void GLDrawNet(const TWorld& world, IScenePainter& painter) {
  const TNetOptions& options = world.NetOptions;
  float r = 0;
  float g = 0;
  float b = 0;
  ColorToRGBFloat(options.Color, r, g, b);
  const TXYZ A = ActiveViewPointToGL(world, options.NetMin);
  const TXYZ B = ActiveViewPointToGL(world, AddXYZ(options.NetMin, options.NetLen));
  // The step is the difference of two mapped points, so the view's offset cancels out and its
  // scale and sign stay in.
  const TXYZ step = SubtractXYZ(ActiveViewPointToGL(world, AddXYZ(options.NetMin, options.Step)), A);
  const int nx = StepCount(B.x - A.x, step.x);
  const int ny = StepCount(B.y - A.y, step.y);
  const auto line = [&](double x1, double y1, double x2, double y2) {
    painter.SetSwitch(TSceneSwitch::LineSmooth, true);
    painter.SetColor({r, g, b, kNetAlpha});
    painter.Draw(TScenePrimitive::Lines, {MakeVector3f(x1, y1, A.z), MakeVector3f(x2, y2, A.z)});
  };
  painter.SetLineWidth(kNetLineWidth);
  if (step.x != 0) {
    // The bounds are inclusive, so nx steps give nx + 1 lines, and they run the full ny steps so
    // that the outer cells close.
    for (int a = 0; a <= nx; ++a) line(A.x + a * step.x, A.y, A.x + a * step.x, A.y + ny * step.y);
  }
  if (step.y != 0) {
    for (int a = 0; a <= ny; ++a) line(A.x, A.y + a * step.y, A.x + nx * step.x, A.y + a * step.y);
  }
  painter.SetLineWidth(1);
}

// ---- Texture cache -------------------------------------------------------------------------------

TUnderlayTextureCache::TUnderlayTextureCache(IUnderlayTextureMaker& maker)
    : maker_(maker), self_(std::make_shared<TUnderlayTextureCache*>(this)) {}

// Underlays may outlive the cache and their hooks hold a bare pointer to it, so the hooks are
// cleared here. The textures themselves are not deleted.
TUnderlayTextureCache::~TUnderlayTextureCache() {
  *self_ = nullptr;
  for (TTexture* underlay : hooked_) underlay->OnDestroy = nullptr;
}

// The result points into entries_ and is valid until the next insertion or removal. An entry whose
// build failed is found too.
TUnderlayTextureCache::TEntry* TUnderlayTextureCache::Find(const TTexture& underlay, const void* context,
                                                           TUnderlayTextureKind kind) {
  for (TEntry& e : entries_)
    if (e.Underlay == &underlay && e.Context == context && e.Kind == kind) return &e;
  return nullptr;
}

std::size_t TUnderlayTextureCache::EntryCount(const TTexture& underlay) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const TEntry& e) { return e.Underlay == &underlay; }));
}

// One watch per context, however many underlays it shows. The callback holds a weak pointer, so a
// context that ends after the cache does nothing.
void TUnderlayTextureCache::Watch(const void* context) {
  if (!watched_.insert(context).second) return;
  std::weak_ptr<TUnderlayTextureCache*> self = self_;
  maker_.WatchContext(context, [self, context] {
    if (const auto cache = self.lock(); cache != nullptr && *cache != nullptr) (*cache)->ContextDestroyed(context);
  });
}

void TUnderlayTextureCache::Hook(TTexture& underlay) {
  if (!hooked_.insert(&underlay).second) return;
  underlay.OnDestroy = [this](const TTexture& gone) {
    // Without this the destructor would write to a freed underlay, and a new one at the same
    // address would get no hook.
    hooked_.erase(const_cast<TTexture*>(&gone));
    Drop(gone);
  };
}

// Texture names mean something only in their own context. With an underlay built in contexts A and
// B and A current, A's name is deleted at once and B's waits in doomed_; with no context current,
// both wait.
void TUnderlayTextureCache::Drop(const TTexture& underlay) {
  const void* current = maker_.CurrentContext();
  std::vector<unsigned> now;
  for (const TEntry& e : entries_) {
    if (e.Underlay != &underlay || !e.Built) continue;
    if (e.Context == current)
      now.push_back(e.Id);
    else
      doomed_.emplace_back(e.Context, e.Id);
  }
  std::erase_if(entries_, [&](const TEntry& e) { return e.Underlay == &underlay; });
  if (!now.empty()) maker_.Delete(now);
}

void TUnderlayTextureCache::DeleteDoomed(const void* context) {
  std::vector<unsigned> ids;
  for (const auto& [c, id] : doomed_)
    if (c == context) ids.push_back(id);
  if (ids.empty()) return;
  // The names leave the list before the deletion, since OpenGL may hand a freed name out again and
  // a second deletion would hit the new texture.
  std::erase_if(doomed_, [context](const auto& d) { return d.first == context; });
  maker_.Delete(ids);
}

// Nothing is deleted through the maker here. Forgetting the watch lets a later context at the same
// address be watched anew.
void TUnderlayTextureCache::ContextDestroyed(const void* context) {
  std::erase_if(entries_, [context](const TEntry& e) { return e.Context == context; });
  std::erase_if(doomed_, [context](const auto& d) { return d.first == context; });
  watched_.erase(context);
}

bool TUnderlayTextureCache::Build(TTexture& underlay, TEntry& entry, double placeAtZ) {
  try {
    const TBuiltTexture built = maker_.Build(underlay.FileName);
    // The entry takes the texture before the underlay is touched, so a failure in the sizing or
    // laying below still leaves it owned and deletable.
    entry.Id = built.Id;
    entry.Built = true;
    underlay.TakePictureSize(built.Width, built.Height);
    underlay.LayOverWorld(placeAtZ);
    return true;
  } catch (...) {
    scene::ReportSceneFailure("underlay texture");
    return false;
  }
}

void TUnderlayTextureCache::Init(TTexture& underlay) {
  const void* context = maker_.CurrentContext();
  if (context == nullptr) return;
  DeleteDoomed(context);
  if (!underlay.Visible) {
    // Failed entries go as well, so an underlay hidden during one call and shown again gets a
    // fresh attempt at its picture.
    Drop(underlay);
    return;
  }
  if (Find(underlay, context, TUnderlayTextureKind::Render) != nullptr) return;
  Watch(context);
  Hook(underlay);
  // The entry is added before the build, which is what stops a second attempt after a failure.
  entries_.push_back({&underlay, context, TUnderlayTextureKind::Render, 0, false});
  const double z = underlay.ParentWorld != nullptr ? underlay.ParentWorld->WorldZeroHeight + kRenderLayLift : kRenderLayLift;
  if (Build(underlay, entries_.back(), z)) underlay.Inited = true;
}

void TUnderlayTextureCache::InitInContext2(TTexture& underlay) {
  const void* context = maker_.CurrentContext();
  if (context == nullptr || !underlay.Visible) return;
  DeleteDoomed(context);
  TEntry* entry = Find(underlay, context, TUnderlayTextureKind::Viewer);
  if (entry != nullptr && entry->Built) return;
  Watch(context);
  Hook(underlay);
  // A failed entry is reused for the retry, so no duplicate arises. The pointer is taken after the
  // insertion, which may move the entries.
  if (entry == nullptr) {
    entries_.push_back({&underlay, context, TUnderlayTextureKind::Viewer, 0, false});
    entry = &entries_.back();
  }
  Build(underlay, *entry, kViewerLayHeight);
}

bool TUnderlayTextureCache::HasEntry(const TTexture& underlay, TUnderlayTextureKind kind) {
  const void* context = maker_.CurrentContext();
  return context != nullptr && Find(underlay, context, kind) != nullptr;
}

// The 0 covers three cases: no current context, no entry, and a failed build.
unsigned TUnderlayTextureCache::Texture(const TTexture& underlay, TUnderlayTextureKind kind) {
  const void* context = maker_.CurrentContext();
  const TEntry* entry = context != nullptr ? Find(underlay, context, kind) : nullptr;
  return entry != nullptr && entry->Built ? entry->Id : 0;
}

// ---- Drawing an underlay -------------------------------------------------------------------------

void DrawUnderlayQuad(TTexture& underlay, unsigned texture, IUnderlayCanvas& canvas, IScenePainter& painter) {
  // This must precede the drawing, as the outline and the quad both read the corners it computes.
  underlay.CalcCorners();
  const TXYZ& UL = underlay.UpLeft;
  const TXYZ& DL = underlay.DownLeft;
  const TXYZ& DR = underlay.DownRight;
  const TXYZ& UR = underlay.UpRight;
  if (underlay.Selected) {
    canvas.Line(UL, DL, kOutlineWidth, kOutlineColor, 1);
    canvas.Line(DL, DR, kOutlineWidth, kOutlineColor, 1);
    canvas.Line(DR, UR, kOutlineWidth, kOutlineColor, 1);
    canvas.Line(UR, UL, kOutlineWidth, kOutlineColor, 1);
    canvas.Point(DL, kPlacementPointSize, kPlacementPointColor, 1);
    canvas.Point(UL, kCornerPointSize, kOutlineColor, 1);
    canvas.Point(DR, kCornerPointSize, kOutlineColor, 1);
    canvas.Point(UR, kCornerPointSize, kOutlineColor, 1);
  }
  const TVector4f white{1, 1, 1, static_cast<float>(underlay.Alfa)};
  // The picture's rows are uploaded from the top, so texture row 0 belongs to the upper corners
  // and the image stands upright.
  painter.DrawTextured(texture,
                       {{canvas.ToScene(UL), 0, 0}, {canvas.ToScene(DL), 0, 1}, {canvas.ToScene(DR), 1, 1},
                        {canvas.ToScene(UR), 1, 0}},
                       white);
}

void DirectDraw(TTexture& underlay, TUnderlayTextureCache& cache, IUnderlayCanvas& canvas, IScenePainter& painter) {
  try {
    if (!underlay.Visible || !cache.HasEntry(underlay, TUnderlayTextureKind::Render)) return;
    const unsigned texture = cache.Texture(underlay, TUnderlayTextureKind::Render);
    // A picture that could not be read leaves nothing to lay out.
    if (texture == 0) return;
    DrawUnderlayQuad(underlay, texture, canvas, painter);
  } catch (...) {
    scene::ReportSceneFailure("underlay drawing");
  }
}

// Unlike in DirectDraw, an exception here passes on to the caller.
void GLDraw(TTexture& underlay, TUnderlayTextureCache& cache, IUnderlayCanvas& canvas, IScenePainter& painter) {
  if (!underlay.Visible) return;
  const unsigned texture = cache.Texture(underlay, TUnderlayTextureKind::Viewer);
  if (texture == 0) return;
  DrawUnderlayQuad(underlay, texture, canvas, painter);
}

void TWorldUnderlayCanvas::Line(const TXYZ& p1, const TXYZ& p2, int width, TColor color, double alfa) {
  painter_.SetLineWidth(static_cast<float>(width));
  painter_.SetColor(PainterColor(color, alfa));
  painter_.Draw(TScenePrimitive::Lines, {ToScene(p1), ToScene(p2)});
  // The width stays set in the painter, so it goes back to 1 for whatever is drawn next.
  painter_.SetLineWidth(1);
}

void TWorldUnderlayCanvas::Point(const TXYZ& p, int size, TColor color, double alfa) {
  painter_.SetPointSize(static_cast<float>(size));
  painter_.SetColor(PainterColor(color, alfa));
  painter_.Draw(TScenePrimitive::Points, {ToScene(p)});
  painter_.SetPointSize(1);
}

// Lines, points and the quad's corners share this mapping, which keeps the outline on the
// picture's edges.
TVector3f TWorldUnderlayCanvas::ToScene(const TXYZ& p) {
  const TXYZ q = ActiveViewPointToGL(world_, p);
  return MakeVector3f(q.x, q.y, q.z);
}
