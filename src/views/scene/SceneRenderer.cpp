/*
 * Draws a whole scene graph into the current OpenGL context with the fixed-function pipeline.
 * Render clears the frame, loads the camera matrices and a base state, then walks the tree depth
 * first; each node multiplies its matrix onto the modelview stack, and a switch on its kind picks
 * the drawing method. Generated or copied geometry sits in one vertex buffer per node, rebuilt
 * when the node's revision moves, while textures are cached by file path or built-in kind. The
 * drawing methods lean on the base state that Render sets, so those that change it push the
 * attributes they touch and pop them before returning. Every call that reaches OpenGL needs the
 * context of the functions given to Initialize to be current.
 */
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneRenderer.h"

#include <QImage>
#include <QOpenGLFunctions_2_1>
#include <cmath>
#include <numbers>
#include <vector>

#include "views/scene/GlScenePainter.h"
#include "views/scene/ScenePainter.h"

namespace {

// Segments of the generated round shapes.
constexpr int kRoundSlices = 16;
// With 16 slices this makes 12 * 16 quads of two triangles, so 1152 vertices per sphere.
constexpr int kSphereStacks = 12;
// Built-in textures repeat every half scene unit on meshes that have no texture coordinates.
constexpr double kTextureRepeatsPerUnit = 2;

// Narrows to float and appends three values, the position layout that DrawBuffer reads from the
// start of each vertex.
void PushVertex(std::vector<float>& out, const TVec3d& p) {
  out.push_back(static_cast<float>(p.x));
  out.push_back(static_cast<float>(p.y));
  out.push_back(static_cast<float>(p.z));
}

void PushVertex(std::vector<float>& out, const TVector3f& p) {
  out.push_back(p.x);
  out.push_back(p.y);
  out.push_back(p.z);
}

// Goes right after the PushVertex of the same vertex: the two together give the 7-float vertex
// whose colour DrawBuffer expects at float 3.
void PushColor(std::vector<float>& out, const TVector4f& c) {
  out.push_back(c.x);
  out.push_back(c.y);
  out.push_back(c.z);
  out.push_back(c.w);
}

// Lines of an XY grid: parallel to X at each Y sample, parallel to Y at each X sample.
std::vector<float> GridVertices(const TGridData& grid) {
  std::vector<float> out;
  const auto samples = [](const TGridSampling& s) {
    std::vector<double> values;
    // A step that is zero or negative would break the division below, and an inverted range has no
    // samples, so both shrink to a single line at Min.
    if (s.Step <= 0 || s.Max < s.Min) {
      values.push_back(s.Min);
      return values;
    }
    // The small addend keeps the last line when rounding leaves the quotient just short of a whole
    // number: 3.9999995 still counts as 4. From 0 to 10 by 2.5 the count is 4, giving five
    // samples; up to 11 it is 4 as well, so no line falls on Max itself.
    const int count = static_cast<int>(std::floor((s.Max - s.Min) / s.Step + 1e-6));
    // Each value is worked out from Min rather than from the one before, so rounding errors do not
    // add up along the grid.
    for (int i = 0; i <= count; ++i) values.push_back(s.Min + i * static_cast<double>(s.Step));
    return values;
  };
  // Two vertices go out per sample, as GL_LINES pairs them: 5 samples in Y and 3 in X make 8 lines
  // from 16 vertices.
  for (double y : samples(grid.YSampling)) {
    PushVertex(out, TVec3d{grid.XSampling.Min, y, 0});
    PushVertex(out, TVec3d{grid.XSampling.Max, y, 0});
  }
  for (double x : samples(grid.XSampling)) {
    PushVertex(out, TVec3d{x, grid.YSampling.Min, 0});
    PushVertex(out, TVec3d{x, grid.YSampling.Max, 0});
  }
  return out;
}

// A unit sphere as triangles.
std::vector<float> SphereVertices() {
  std::vector<float> out;
  // Stack 0 is the pole at z = 1 and stack 12 the one at z = -1; slice 16 comes round to slice 0,
  // which closes the seam.
  const auto point = [](int stack, int slice) {
    const double theta = std::numbers::pi * stack / kSphereStacks;
    const double phi = 2 * std::numbers::pi * slice / kRoundSlices;
    return TVec3d{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
  };
  for (int st = 0; st < kSphereStacks; ++st) {
    for (int sl = 0; sl < kRoundSlices; ++sl) {
      // The corners run counter-clockwise seen from outside, so face culling keeps the outer side.
      // At the poles two corners coincide and one of the two triangles has no area.
      const TVec3d a = point(st, sl), b = point(st + 1, sl), c = point(st + 1, sl + 1), d = point(st, sl + 1);
      for (const TVec3d& p : {a, b, c, a, c, d}) PushVertex(out, p);
    }
  }
  return out;
}

// A cylinder from z0 to z1 of radii r0 and r1 (a cone when r1 is 0), as triangles.
void AddFrustum(std::vector<float>& out, double z0, double z1, double r0, double r1) {
  for (int sl = 0; sl < kRoundSlices; ++sl) {
    const double a0 = 2 * std::numbers::pi * sl / kRoundSlices;
    const double a1 = 2 * std::numbers::pi * (sl + 1) / kRoundSlices;
    const TVec3d p00{r0 * std::cos(a0), r0 * std::sin(a0), z0}, p01{r0 * std::cos(a1), r0 * std::sin(a1), z0};
    const TVec3d p10{r1 * std::cos(a0), r1 * std::sin(a0), z1}, p11{r1 * std::cos(a1), r1 * std::sin(a1), z1};
    // Wound to face outwards. With r1 at 0, p10 and p11 meet at the tip and the second triangle
    // collapses.
    for (const TVec3d& p : {p00, p01, p11, p00, p11, p10}) PushVertex(out, p);
    // The base disc.
    for (const TVec3d& p : {TVec3d{0, 0, z0}, p01, p00}) PushVertex(out, p);
  }
}

}  // namespace

// What the drawing methods share during one Render. It holds references to Render's arguments, so
// it must not outlive that call; the painter is passed on to the render events and keeps its state
// from one event to the next.
struct TSceneRenderer::TFrame {
  const TSceneProjection& projection;
  const TSceneFontSet& fonts;
  TGlScenePainter painter;
};

// Keeps the pointer for all later calls; until this has run, Render and Release return without
// doing anything.
void TSceneRenderer::Initialize(QOpenGLFunctions_2_1* gl) {
  gl_ = gl;
  atlas_.Initialize(gl);
}

// Frees the buffers of nodes that have left the graph. Render calls it first, when the context is
// current, as deleting a buffer needs that.
void TSceneRenderer::ReleaseDestroyed(TSceneGraph& graph) {
  for (std::uint64_t id : graph.TakeDestroyedIds()) {
    auto it = buffers_.find(id);
    // A node that was never drawn from a buffer, such as a text or a plane, has no entry here.
    if (it == buffers_.end()) continue;
    GLuint vbo = it->second.vbo;
    gl_->glDeleteBuffers(1, &vbo);
    buffers_.erase(it);
  }
}

// Gives back the OpenGL objects while their context is still current. The maps are emptied along
// with them, so a later Render finds no stale names and builds the buffers and textures again.
void TSceneRenderer::Release() {
  if (gl_ == nullptr) return;
  for (auto& [id, buffer] : buffers_) {
    GLuint vbo = buffer.vbo;
    gl_->glDeleteBuffers(1, &vbo);
  }
  buffers_.clear();
  kept_.Release(gl_);
  for (auto& [kind, texture] : builtInTextures_) {
    GLuint t = texture;
    gl_->glDeleteTextures(1, &t);
  }
  builtInTextures_.clear();
  for (unsigned texture : fileTextures_) {
    GLuint t = texture;
    // Zero stands for a picture that could not be read, kept by TextureOf without a texture behind
    // it.
    if (t != 0) gl_->glDeleteTextures(1, &t);
  }
  fileTextures_.clear();
  atlas_.Release();
}

void TSceneRenderer::Render(TSceneGraph& graph, const TSceneProjection& projection, const TSceneFontSet& fonts,
                            const TVector4f& background) {
  if (gl_ == nullptr) return;
  ReleaseDestroyed(graph);
  gl_->glViewport(0, 0, projection.Width(), projection.Height());
  gl_->glClearColor(background.x, background.y, background.z, background.w);
  gl_->glClearDepth(1);
  // Clearing obeys the colour mask, so alpha has to be writable here for the background's alpha to
  // reach the frame.
  gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The frame stays as opaque as it is cleared: the half-transparent fields and bodies blend
  // their colours in but write no alpha, which every reading of the frame (a grab of the
  // window, the tiles of an image) would otherwise take as premultiplied transparency.
  gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glLoadMatrixd(projection.Projection().m.data());
  gl_->glMatrixMode(GL_MODELVIEW);
  // The view matrix is the bottom of the modelview stack; DrawNode multiplies the node matrices
  // onto it.
  gl_->glLoadMatrixd(projection.View().m.data());
  gl_->glDisable(GL_LIGHTING);
  gl_->glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so of two things at the very same depth the one drawn later shows.
  gl_->glDepthFunc(GL_LEQUAL);
  gl_->glDepthMask(GL_TRUE);
  gl_->glEnable(GL_BLEND);
  gl_->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_->glFrontFace(GL_CCW);
  gl_->glCullFace(GL_BACK);
  gl_->glShadeModel(GL_SMOOTH);
  gl_->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl_->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  {
    // The inner block ends the painter's life before EndFrame works on the kept vertices it points
    // to.
    TFrame frame{projection, fonts, TGlScenePainter(gl_, atlas_, fonts, projection, &kept_)};
    // Starts at the root's children, so the root's own matrix and visibility play no part in the
    // drawing.
    for (const auto& child : graph.Root().Children()) DrawNode(frame, *child);
  }
  kept_.EndFrame(gl_);
  // Opens alpha writing again, so the mask does not carry over to whatever draws next in this
  // context.
  gl_->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws the node before its children, with its matrix in force for the whole subtree. A hidden
// node hides everything below it, the same rule picking follows. Push and pop must stay paired, or
// the siblings that follow would be drawn in the wrong place.
void TSceneRenderer::DrawNode(TFrame& frame, const TSceneNode& node) {
  if (!node.Visible) return;
  gl_->glPushMatrix();
  gl_->glMultMatrixd(node.LocalMatrix().m.data());
  DrawPayload(frame, node);
  for (const auto& child : node.Children()) DrawNode(frame, *child);
  gl_->glPopMatrix();
}

void TSceneRenderer::DrawPayload(TFrame& frame, const TSceneNode& node) {
  switch (node.Kind()) {
    case TSceneNodeKind::Mesh:
      DrawMesh(node);
      break;
    case TSceneNodeKind::Lines:
      DrawLines(node, frame.projection);
      break;
    case TSceneNodeKind::XYZGrid:
      DrawGrid(node);
      break;
    case TSceneNodeKind::Sphere:
      DrawSphere(node);
      break;
    case TSceneNodeKind::Plane:
      DrawPlane(node);
      break;
    case TSceneNodeKind::ArrowLine:
      DrawArrow(node);
      break;
    case TSceneNodeKind::FlatText:
      DrawFlatText(frame, node);
      break;
    case TSceneNodeKind::HUDText:
      DrawHudText(frame, node, false);
      break;
    case TSceneNodeKind::AbsoluteHUDText:
      DrawHudText(frame, node, true);
      break;
    case TSceneNodeKind::DirectOpenGL:
      DrawDirect(frame, node);
      break;
    // Nothing to draw for the node itself, but its matrix still places the children that DrawNode
    // visits next.
    case TSceneNodeKind::DummyCube:
    case TSceneNodeKind::Light:
    case TSceneNodeKind::Camera:
      break;
  }
}

// Returns the node's vertex buffer, running build only on first use or after the revision has
// moved. Whatever build reads must therefore move the revision when it changes, or the old
// geometry stays on screen; colours, widths and scales set at draw time need no such step. The
// build must return whole vertices of stride floats each.
template <typename Build>
const TSceneRenderer::TBuffer& TSceneRenderer::BufferFor(const TSceneNode& node, int stride, Build build) {
  TBuffer& buffer = buffers_[node.Id()];
  if (buffer.vbo != 0 && buffer.revision == node.Revision()) return buffer;
  if (buffer.vbo == 0) {
    GLuint vbo = 0;
    gl_->glGenBuffers(1, &vbo);
    buffer.vbo = vbo;
  }
  const std::vector<float> data = build();
  gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  gl_->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                    GL_STATIC_DRAW);
  // Unbound again because, with a buffer bound, OpenGL takes later vertex pointers as offsets into
  // it.
  gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
  buffer.revision = node.Revision();
  buffer.stride = stride;
  // For example, 42 floats at stride 7 are 6 vertices.
  buffer.vertexCount = static_cast<int>(data.size() / static_cast<std::size_t>(stride));
  // Counts real uploads: a node served from its existing buffer returns above without touching it.
  ++uploads_;
  return buffer;
}

// Draws position-only vertices (stride 3, 12 bytes) in the current colour, or coloured ones
// (stride 7, 28 bytes) in their own. The current colour is undefined after a coloured draw, so the
// caller must have pushed GL_CURRENT_BIT.
void TSceneRenderer::DrawBuffer(const TBuffer& buffer, unsigned mode) {
  if (buffer.vertexCount == 0) return;
  const GLsizei stride = static_cast<GLsizei>(buffer.stride * sizeof(float));
  gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
  gl_->glEnableClientState(GL_VERTEX_ARRAY);
  // With the buffer bound the null pointer means offset 0; the colours below start 12 bytes in.
  gl_->glVertexPointer(3, GL_FLOAT, stride, nullptr);
  if (buffer.stride == 7) {
    gl_->glEnableClientState(GL_COLOR_ARRAY);
    gl_->glColorPointer(4, GL_FLOAT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  }
  gl_->glDrawArrays(mode, 0, buffer.vertexCount);
  gl_->glDisableClientState(GL_COLOR_ARRAY);
  gl_->glDisableClientState(GL_VERTEX_ARRAY);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Uses the blend function set in Render; every value other than Transparency draws opaque.
void TSceneRenderer::ApplyBlending(TSceneBlending blending) {
  if (blending == TSceneBlending::Transparency)
    gl_->glEnable(GL_BLEND);
  else
    gl_->glDisable(GL_BLEND);
}

// Drops back faces as Render defines them, with counter-clockwise as front, so geometry drawn with
// culling on must be wound that way.
void TSceneRenderer::ApplyCulling(bool cull) {
  if (cull)
    gl_->glEnable(GL_CULL_FACE);
  else
    gl_->glDisable(GL_CULL_FACE);
}

// Returns the texture name for a material, or 0 for none, uploading it on first use. Later calls
// take it from the cache, so filter and pixels stay as they were at the upload until Release.
unsigned TSceneRenderer::TextureOf(const TSceneMaterial& material, const std::string& file) {
  if (!material.TextureEnabled || material.Texture == TSceneTexture::None) return 0;
  const auto upload = [this, &material](int width, int height, const void* rgba) {
    GLuint texture = 0;
    gl_->glGenTextures(1, &texture);
    gl_->glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = material.TextureNearest ? GL_NEAREST : GL_LINEAR;
    // The default minifying filter needs mipmaps, and only level 0 is uploaded; without this the
    // texture would be incomplete and have no effect.
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Rows of four-byte pixels always end on a multiple of 4, so this alignment reads them without
    // gaps.
    gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<unsigned>(texture);
  };
  if (material.Texture == TSceneTexture::File) {
    const QString path = QString::fromStdString(file);
    auto it = fileTextures_.find(path);
    if (it != fileTextures_.end()) return it.value();
    // A picture that cannot be read leaves the plane without picture.
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGBA8888).mirrored();
    // A failed load stays null through the conversion and the flip. The flip is there because
    // OpenGL takes the first row as t = 0, which DrawPlane puts at the lower edge.
    const unsigned texture = image.isNull() ? 0 : upload(image.width(), image.height(), image.constBits());
    // Failures are stored too, as 0, so an unreadable file is not tried again on every frame.
    fileTextures_.insert(path, texture);
    return texture;
  }
  const int key = static_cast<int>(material.Texture);
  auto it = builtInTextures_.find(key);
  if (it != builtInTextures_.end()) return it->second;
  const TSceneImage image = BuiltInTextureImage(material.Texture);
  const unsigned texture = image.Rgba.empty() ? 0 : upload(image.Width, image.Height, image.Rgba.data());
  builtInTextures_[key] = texture;
  return texture;
}

// Colour, blending, culling and texture of a surface; texture coordinates, where the geometry
// has none, from the scene x and y of the object.
void TSceneRenderer::ApplySurface(const TSurfaceData& surface, const TSceneMaterial& material) {
  // Lighting is off in Render, so the material is reduced to one flat colour.
  const TVector4f c = UnlitColor(material);
  gl_->glColor4f(c.x, c.y, c.z, c.w);
  ApplyBlending(material.Blending);
  ApplyCulling(material.FaceCulling);
  // Comes before the bind below, since an upload binds the new texture itself.
  const unsigned texture = TextureOf(material, surface.TextureFile);
  if (texture == 0) {
    gl_->glDisable(GL_TEXTURE_2D);
    return;
  }
  gl_->glEnable(GL_TEXTURE_2D);
  gl_->glBindTexture(GL_TEXTURE_2D, texture);
  // Modulate multiplies the picture by the colour set above; replace shows the picture's own
  // colour and alpha. The callers push GL_TEXTURE_BIT, which brings the previous mode back.
  gl_->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, material.TextureModulate ? GL_MODULATE : GL_REPLACE);
}

void TSceneRenderer::DrawMesh(const TSceneNode& node) {
  const TMeshData& mesh = node.Mesh();
  if (mesh.Vertices.empty()) return;
  const bool colored = mesh.VertexMode == TMeshVertexMode::VNC;
  // The buffer holds 7 floats per vertex for a mesh with its own colours, else 3, and this must
  // agree with the branch taken below.
  const TBuffer& buffer = BufferFor(node, colored ? 7 : 3, [&mesh, colored] {
    std::vector<float> out;
    out.reserve(mesh.Vertices.size() * (colored ? 7 : 3));
    for (const TMeshVertex& v : mesh.Vertices) {
      PushVertex(out, v.Position);
      if (colored) PushColor(out, v.Color);
    }
    return out;
  });
  // These groups cover the switches, the current colour, and the texture binding, environment and
  // coordinate generation changed below.
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  if (colored) {
    ApplyBlending(mesh.Blending);
    ApplyCulling(true);
    gl_->glDisable(GL_TEXTURE_2D);
  } else {
    const TSceneMaterial* material = FindSceneMaterial(mesh.MaterialName);
    const TSceneMaterial fallback;
    const TSceneMaterial& m = material != nullptr ? *material : fallback;
    ApplySurface(TSurfaceData{}, m);
    // Reads back the switch ApplySurface has just set to learn whether the material has a texture.
    if (gl_->glIsEnabled(GL_TEXTURE_2D)) {
      // Gives s = 2x and t = 2y from the untransformed vertex, so x = 0.5 is one full repeat and
      // the pattern moves with the object.
      const GLdouble sPlane[4] = {kTextureRepeatsPerUnit, 0, 0, 0};
      const GLdouble tPlane[4] = {0, kTextureRepeatsPerUnit, 0, 0};
      gl_->glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      gl_->glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
      gl_->glTexGendv(GL_S, GL_OBJECT_PLANE, sPlane);
      gl_->glTexGendv(GL_T, GL_OBJECT_PLANE, tPlane);
      gl_->glEnable(GL_TEXTURE_GEN_S);
      gl_->glEnable(GL_TEXTURE_GEN_T);
    }
  }
  DrawBuffer(buffer, GL_TRIANGLES);
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawLines(const TSceneNode& node, const TSceneProjection& projection) {
  const TLinesData& lines = node.Lines();
  // A single node makes no segment, and it gets no node cube either.
  if (lines.Nodes.size() < 2) return;
  const TBuffer& buffer = BufferFor(node, 3, [&lines] {
    std::vector<float> out;
    for (const TVector3f& p : lines.Nodes) PushVertex(out, p);
    return out;
  });
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  gl_->glDisable(GL_TEXTURE_2D);
  gl_->glDisable(GL_CULL_FACE);
  // Line smoothing puts its coverage into alpha, so it needs blending whatever the node's own
  // blending says.
  if (lines.Antialiased) {
    gl_->glEnable(GL_LINE_SMOOTH);
    gl_->glEnable(GL_BLEND);
  } else {
    ApplyBlending(lines.Blending);
  }
  // The minimum applies before the scale: a width of 0.5 at a pixel scale of 3 is drawn 3 pixels
  // wide.
  gl_->glLineWidth(static_cast<float>(std::max(lines.LineWidth, 1.0f) * projection.PixelScale()));
  gl_->glColor4f(lines.LineColor.x, lines.LineColor.y, lines.LineColor.z, lines.LineColor.w);
  // Four nodes make two separate lines as segments, or three joined ones as a strip. LinesHit
  // steps through the nodes the same way, so picking and drawing have to change together.
  DrawBuffer(buffer, lines.SplineMode == TLineSplineMode::Segments ? GL_LINES : GL_LINE_STRIP);
  // Picking tests the segments alone, so a cube adds nothing to the area that can be hit.
  if (lines.NodesAspect == TLineNodesAspect::Cube) {
    // Node cubes in the line's colour.
    const float h = lines.NodeSize / 2;
    for (const TVector3f& p : lines.Nodes) {
      gl_->glPushMatrix();
      gl_->glTranslatef(p.x, p.y, p.z);
      // The corners lie at -1 and 1, so scaling by half the node size gives edges of the full
      // size: 0.2 runs from -0.1 to 0.1.
      gl_->glScalef(h, h, h);
      gl_->glBegin(GL_QUADS);
      static const float kFaces[6][4][3] = {
          {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
          {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
          {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}};
      for (const auto& face : kFaces)
        for (const auto& v : face) gl_->glVertex3fv(v);
      gl_->glEnd();
      gl_->glPopMatrix();
    }
  }
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawGrid(const TSceneNode& node) {
  const TGridData& grid = node.Grid();
  const TBuffer& buffer = BufferFor(node, 3, [&grid] { return GridVertices(grid); });
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
  gl_->glDisable(GL_TEXTURE_2D);
  // Set outright, so the alpha of the line colour counts whatever earlier drawing left behind.
  gl_->glEnable(GL_BLEND);
  gl_->glColor4f(grid.LineColor.x, grid.LineColor.y, grid.LineColor.z, grid.LineColor.w);
  DrawBuffer(buffer, GL_LINES);
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawSphere(const TSceneNode& node) {
  const TSphereData& sphere = node.Sphere();
  const TBuffer& buffer = BufferFor(node, 3, [] { return SphereVertices(); });
  const TSceneMaterial* lib = FindSceneMaterial(sphere.Surface.LibMaterialName);
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  // A library material found by name wins over the one stored in the surface.
  ApplySurface(sphere.Surface, lib != nullptr ? *lib : sphere.Surface.Material);
  gl_->glPushMatrix();
  // The buffer holds a unit sphere, so a new radius takes effect here without a new upload.
  gl_->glScalef(sphere.Radius, sphere.Radius, sphere.Radius);
  DrawBuffer(buffer, GL_TRIANGLES);
  gl_->glPopMatrix();
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawArrow(const TSceneNode& node) {
  const TArrowLineData& arrow = node.Arrow();
  const TBuffer& buffer = BufferFor(node, 3, [&arrow] {
    std::vector<float> out;
    // The arrow lies along z, centred on the origin. With height 10 and a head of 2, the shaft
    // runs from -5 to 3 and the head from 3 to 5. These sizes are baked into the buffer.
    const double half = arrow.Height / 2.0;
    const double shaftEnd = half - arrow.TopArrowHeadHeight;
    AddFrustum(out, -half, shaftEnd, arrow.BottomRadius, arrow.TopRadius);
    AddFrustum(out, shaftEnd, half, arrow.TopArrowHeadRadius, 0);
    return out;
  });
  const TSceneMaterial* lib = FindSceneMaterial(arrow.LibMaterialName);
  const TSceneMaterial fallback;
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  ApplySurface(TSurfaceData{}, lib != nullptr ? *lib : fallback);
  // Has to follow ApplySurface, which sets culling from the material; the arrow is drawn with both
  // sides showing.
  gl_->glDisable(GL_CULL_FACE);
  DrawBuffer(buffer, GL_TRIANGLES);
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawPlane(const TSceneNode& node) {
  const TPlaneData& plane = node.Plane();
  const TSceneMaterial* lib = FindSceneMaterial(plane.Surface.LibMaterialName);
  const TSceneMaterial& material = lib != nullptr ? *lib : plane.Surface.Material;
  gl_->glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
  ApplySurface(plane.Surface, material);
  // Overrides the material's culling, so the plane can be seen from behind.
  ApplyCulling(false);
  const float w = plane.Width / 2;
  const float h = plane.Height / 2;
  gl_->glBegin(GL_QUADS);
  gl_->glTexCoord2f(0, 0);
  gl_->glVertex3f(-w, -h, 0);
  gl_->glTexCoord2f(1, 0);
  gl_->glVertex3f(w, -h, 0);
  gl_->glTexCoord2f(1, 1);
  gl_->glVertex3f(w, h, 0);
  gl_->glTexCoord2f(0, 1);
  gl_->glVertex3f(-w, h, 0);
  gl_->glEnd();
  // Otherwise the axis lines would take on the texture at the last coordinate given, the upper
  // left corner.
  gl_->glDisable(GL_TEXTURE_2D);
  if (plane.ShowAxes) {
    // All three axes take the larger half side: a plane of 4 by 2 gets axes of length 2.
    const float len = std::max(w, h);
    gl_->glBegin(GL_LINES);
    gl_->glColor3f(1, 0, 0);
    gl_->glVertex3f(0, 0, 0);
    gl_->glVertex3f(len, 0, 0);
    gl_->glColor3f(0, 1, 0);
    gl_->glVertex3f(0, 0, 0);
    gl_->glVertex3f(0, len, 0);
    gl_->glColor3f(0, 0, 1);
    gl_->glVertex3f(0, 0, 0);
    gl_->glVertex3f(0, 0, len);
    gl_->glEnd();
  }
  gl_->glPopAttrib();
}

namespace {

// The y of the text's top edge relative to its position, for a text of that height, in glyph
// pixels growing downwards.
float LayoutTop(TTextLayout layout, float height) {
  // For a height of 20 the results are 0, -10 and -20.
  switch (layout) {
    case TTextLayout::Top:
      return 0;
    case TTextLayout::Center:
      return -height / 2;
    case TTextLayout::Bottom:
      return -height;
  }
  return 0;
}

}  // namespace

void TSceneRenderer::DrawFlatText(TFrame& frame, const TSceneNode& node) {
  const TTextData& text = node.Text();
  if (text.Text.empty()) return;
  const TSceneFont& font = frame.fonts.Font(text.Font);
  // Laid out at the font's own height whatever the zoom; the size on screen comes from the node's
  // matrix and the camera.
  const TTextLayoutResult layout = atlas_.Layout(font, font.PixelHeight, text.Text);
  // One scene unit per glyph pixel in the node's plane, y upwards: the top edge sits at
  // -LayoutTop.
  DrawGlyphQuads(gl_, layout, 0, -LayoutTop(text.Layout, layout.Height), 1, false, text.Color);
}

// Draws text upright in pixels over the scene, at the node's position read as viewer pixels or,
// with atScenePosition, at the projection of its place in the scene. Both cases end up in pixels
// of the full view, so one formula places the text on the screen and in each tile of an image.
void TSceneRenderer::DrawHudText(TFrame& frame, const TSceneNode& node, bool atScenePosition) {
  const TTextData& text = node.Text();
  if (text.Text.empty()) return;
  const TSceneProjection& projection = frame.projection;
  const double ps = projection.PixelScale();
  // The text's anchor in viewer pixels of the full view, and its size factor.
  double x = node.Position.x;
  double y = node.Position.y;
  double scale = 1;
  if (atScenePosition) {
    TVec3d screen;
    // Without a screen point for the anchor the text is left out of this frame.
    if (!projection.SceneToScreen(node.AbsolutePosition(), screen)) return;
    // Turns a tile pixel into a viewer pixel of the full view. With scale 2 and tile left 100,
    // screen x 50 becomes 75, and below 75 * 2 - 100 gives 50 again.
    x = (screen.x + projection.TileLeft()) / ps;
    y = (screen.y + projection.TileTop()) / ps;
    scale = node.Scale.x;
  }
  const TSceneFont& font = frame.fonts.Font(text.Font);
  // The font is laid out at the final size instead of being stretched: height 12 at pixel scale 2
  // and factor 1.5 gives 36. A tiny factor still leaves one pixel.
  const int pixels = std::max(1, static_cast<int>(std::lround(font.PixelHeight * ps * scale)));
  const TTextLayoutResult layout = atlas_.Layout(font, pixels, text.Text);
  gl_->glPushAttrib(GL_ENABLE_BIT);
  gl_->glDisable(GL_DEPTH_TEST);
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glPushMatrix();
  gl_->glLoadIdentity();
  // One unit per pixel with y downwards from the top left, which is why LayoutTop is added below
  // while DrawFlatText negates it.
  gl_->glOrtho(0, projection.Width(), projection.Height(), 0, -1, 1);
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glPushMatrix();
  gl_->glLoadIdentity();
  const float left = static_cast<float>(x * ps - projection.TileLeft());
  const float top = static_cast<float>(y * ps - projection.TileTop()) + LayoutTop(text.Layout, layout.Height);
  // Whole pixels keep the glyph images aligned with the screen, so they stay sharp.
  DrawGlyphQuads(gl_, layout, std::round(left), std::round(top), 1, true, text.Color);
  gl_->glPopMatrix();
  gl_->glMatrixMode(GL_PROJECTION);
  gl_->glPopMatrix();
  // The attribute pop does not cover the matrix mode, and DrawNode's glPopMatrix has to act on the
  // modelview stack.
  gl_->glMatrixMode(GL_MODELVIEW);
  gl_->glPopAttrib();
}

void TSceneRenderer::DrawDirect(TFrame& frame, const TSceneNode& node) {
  const TDirectOpenGLData& direct = node.Direct();
  if (!direct.OnRender) return;
  // A render event may change any state through the painter, so every attribute group is saved
  // here.
  gl_->glPushAttrib(GL_ALL_ATTRIB_BITS);
  gl_->glPushMatrix();
  gl_->glDisable(GL_TEXTURE_2D);
  gl_->glDisable(GL_CULL_FACE);
  TSceneRenderContext context{frame.painter, frame.projection};
  try {
    direct.OnRender(context);
  } catch (...) {
    scene::ReportSceneFailure("DrawDirect");
    // A failing render event loses the rest of its own drawing for this frame, nothing more.
  }
  // The painter may still hold merged primitives; they must go out before the pops, under this
  // node's matrix and state. This also draws what an event queued before it threw.
  frame.painter.Flush();
  gl_->glPopMatrix();
  gl_->glPopAttrib();
}
