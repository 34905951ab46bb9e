// The overlay: what the scene window draws straight into every frame from the model, after the
// bodies and drawings and before the screen texts and the objects of sources and fields. Its
// render event and the primitives every overlay routine draws with.
//
// Whatever way the render event ends, it leaves the drawing state as the rest of the frame
// expects it: depth test on, line width and point size 1, smoothing and stippling off.

#include <stdexcept>

#include "core/Delone.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "noise/model/SoundCommander.h"
#include "views/scene/SceneFailures.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "views/scene/UnderlayDrawing.h"
#include "world/Architect.h"
#include "world/CoordNet.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/fields/FieldSeries.h"

using namespace scenecolor;

namespace {

// Puts the drawing state back on every way out of the render event.
class TOverlayStateGuard {
 public:
  // Keeps a reference and reads no state: the destructor writes fixed values, not the ones found
  // on entry.
  explicit TOverlayStateGuard(IScenePainter& painter) : painter_(painter) {}
  ~TOverlayStateGuard() {
    painter_.SetSwitch(TSceneSwitch::DepthTest, true);
    painter_.SetLineWidth(1);
    painter_.SetPointSize(1);
    painter_.SetSwitch(TSceneSwitch::PointSmooth, false);
    painter_.SetSwitch(TSceneSwitch::LineSmooth, false);
    painter_.SetSwitch(TSceneSwitch::LineStipple, false);
  }
  TOverlayStateGuard(const TOverlayStateGuard&) = delete;
  TOverlayStateGuard& operator=(const TOverlayStateGuard&) = delete;

 private:
  IScenePainter& painter_;
};

// An underlay drawn by the scene window: through its own line and point primitives, in its scene
// coordinates.
class TSceneUnderlayCanvas : public IUnderlayCanvas {
 public:
  // Borrows the form and draws through its primitives, so its Line and Point work while an overlay
  // frame is open.
  explicit TSceneUnderlayCanvas(TSceneViewForm& form) : form_(form) {}
  void Line(const TXYZ& p1, const TXYZ& p2, int width, TColor color, double alfa) override {
    form_.DDrawLine(p1, p2, width, color, alfa);
  }
  void Point(const TXYZ& p, int size, TColor color, double alfa) override { form_.DDrawPoint(p, size, color, alfa); }
  TVector3f ToScene(const TXYZ& p) override { return form_.PointToScene(p); }

 private:
  TSceneViewForm& form_;
};

}  // namespace

// Makes rci the context that OverlayPainter hands out. The former one is read in the initializer
// list, before the body overwrites it, so a nested frame can give it back. Just the address is
// kept, so rci has to outlive the frame.
TSceneViewForm::TOverlayFrame::TOverlayFrame(TSceneViewForm& form, TSceneRenderContext& rci)
    : form_(form), previous_(form.overlay_) {
  form.overlay_ = &rci;
}

// Frames must end in the reverse order of their start, which local variables ensure.
TSceneViewForm::TOverlayFrame::~TOverlayFrame() {
  form_.overlay_ = previous_;
}

IScenePainter& TSceneViewForm::OverlayPainter() {
  // Every primitive below gets its painter here. DDrawLine lets this exception through to its
  // caller, while the other primitives catch and report it.
  if (overlay_ == nullptr) throw std::logic_error("the overlay is drawn outside a render event");
  return overlay_->Painter;
}

// ---- Render event ------------------------------------------------------------------------------

void TSceneViewForm::GLDirectRender(TSceneRenderContext& rci) {
  // A builder that is set replaces the whole event. It runs before the frame is opened and the
  // guard is made, so neither covers it.
  if (Builders.DirectRender) return Builders.DirectRender(*this, rci);
  if (CurWorld == nullptr) return;
  TOverlayFrame frame(*this, rci);
  // Declared after the frame and therefore destroyed first. Standing outside the try block, it
  // also acts after the handler has swallowed an exception.
  TOverlayStateGuard restore(rci.Painter);
  try {
    TWorld& world = *CurWorld;
    DDrawKEOCalcPoint();
    if (world.SolarManager != nullptr)
      for (int i = 0; i < world.SolarManager->DiagrammsCount(); ++i)
        DDrawMeanSolarDiagram(world.SolarManager->GetDiagramm(i));
    TSceneUnderlayCanvas canvas(*this);
    TUnderlayTextureCache& textures = UnderlayTextures();
    for (const auto& underlay : world.BigTextures) {
      // Init comes first for each underlay, so the cache has been given it by the time DirectDraw
      // uses both.
      textures.Init(*underlay);
      DirectDraw(*underlay, textures, canvas, rci.Painter);
    }
    rci.Painter.SetSwitch(TSceneSwitch::Lighting, false);
    // From here on depth is not tested unless a routine turns it on itself, so selection marks,
    // rays and fields show through bodies standing in front of them. The diagrams and underlays
    // above were drawn before this switch.
    rci.Painter.SetSwitch(TSceneSwitch::DepthTest, false);
    DDrawTempPoints(rci);
    // The cast yields null for a null entry or another class, so both are skipped without a
    // separate check.
    for (TWorldBasis* item : world.Selection)
      if (auto* body = dynamic_cast<TBody*>(item)) DDrawBody(body);
    // Marks the two sides of the selected net that start at its minimum corner. With the corner at
    // (2, 3), lengths 10 and 5 and no angle, the lines run to (12, 3) and (2, 8). An angle turns
    // both far ends about the corner, which itself stays put.
    if (auto* net = dynamic_cast<TCoordNet*>(world.LastSelected)) {
      const TXYZ o = net->NetOptions.NetMin;
      TXYZ ex{o.x + net->NetOptions.NetLen.x, o.y, o.z};
      TXYZ ey{o.x, o.y + net->NetOptions.NetLen.y, o.z};
      if (net->NetAngle != 0) {
        ex = RotatePointAround(ex, o, 0, 0, net->NetAngle);
        ey = RotatePointAround(ey, o, 0, 0, net->NetAngle);
      }
      DDrawLine(o, ex, 2, kYellow, 1.0);
      DDrawLine(o, ey, 2, kYellow, 1.0);
    }
    DDrawPointSoundsAndMicrofs(rci);
    DDrawFactorObjects();
    DDrawGapRaysArray();
    DDrawSelectedGapRay();
    DDrawSolarDiagram(world.SolarDiagramm.get());
    for (TWorldBasis* item : world.Selection) {
      // Needed here because ClassName is called on the item, unlike the cast in the earlier loop.
      if (item == nullptr) continue;
      // Compared by exact name, so a derived class that reports its own name is passed over,
      // whereas the cast above would accept it. The static casts below rely on the name matching
      // the real type.
      const std::string_view kind = item->ClassName();
      if (kind == "TRoom") DDrawRoomCuts(static_cast<TRoom*>(item));
      if (kind == "TBody") DDrawBodyLinks(static_cast<TBody*>(item));
    }
    for (const auto& field : world.DeloneList)
      if (field->Visible) DDrawDelone(field.get());
    ForgetHiddenFieldOverlays();
    if (ActiveOperation == TWorldOperations::wFaceEdit && world.Relief != nullptr)
      DDrawSimpleLegend(rci, 0, 1, world.Relief->MinColor, world.Relief->MaxColor, world.Relief->GAlpha, 0.1, 6);
    rci.Painter.SetSwitch(TSceneSwitch::DepthTest, true);
  } catch (...) {
    scene::ReportSceneFailure("GLDirectRender");
    // The rest of this frame's overlay is skipped; the guard puts the state back.
  }
}

void TSceneViewForm::GLDirectOpenGL2Render(TSceneRenderContext& rci) {
  if (Builders.LegendAndBorderRender) return Builders.LegendAndBorderRender(*this, rci);
  // With no fields in the list nothing is drawn, whatever ActiveDelone holds.
  if (CurWorld == nullptr || CurWorld->DeloneList.empty() || CurWorld->ActiveDelone == nullptr) return;
  TOverlayFrame frame(*this, rci);
  TDelone* field = CurWorld->ActiveDelone;
  if (field->ShowLegend) {
    const int series = field->CurValueIndex;
    // The index may be negative or past the names, and then an empty name is passed on: with three
    // names, 3 and -1 both count as unnamed. The sign is tested before the conversion to size_t,
    // which would turn -1 into a huge index.
    const bool named = series >= 0 && series < static_cast<int>(field->ValuesNames.size());
    const std::string unit =
        FieldSeriesUnit(field->DataFieldType, series, named ? field->ValuesNames[static_cast<std::size_t>(series)] : "");
    DDrawLegend(rci, field->ColorShemeIDX, field->LegendLayout, unit);
  }
  // The border does not depend on ShowLegend.
  DDrawDeloneBorder(field);
}

// ---- Primitives --------------------------------------------------------------------------------

void TSceneViewForm::DDrawPoint(const TXYZ& pnt, int Size, TColor Color, double alfa) {
  // A failure is reported and swallowed, so one bad point does not cost the caller the rest of its
  // drawing. If it strikes midway, size and smoothing stay changed until a later call or the
  // event's guard resets them.
  try {
    IScenePainter& painter = OverlayPainter();
    painter.SetPointSize(static_cast<float>(Size));
    painter.SetSwitch(TSceneSwitch::PointSmooth, true);
    painter.SetColor(PainterColor(Color, alfa));
    painter.Draw(TScenePrimitive::Points, {PointToScene(pnt)});
    painter.SetSwitch(TSceneSwitch::PointSmooth, false);
    painter.SetPointSize(1);
  } catch (...) {
    scene::ReportSceneFailure("DDrawPoint");
    // The point is missing.
  }
}

void TSceneViewForm::DDrawLine(const TXYZ& p1, const TXYZ& p2, int Width, TColor Color, double alfa) {
  IScenePainter& painter = OverlayPainter();
  painter.SetColor(PainterColor(Color, alfa));
  // Set explicitly because an earlier routine may have left stippling on, which would break the
  // line into dashes.
  painter.SetSwitch(TSceneSwitch::LineStipple, false);
  painter.SetSwitch(TSceneSwitch::LineSmooth, true);
  // Zero and negative widths are drawn as 1.
  painter.SetLineWidth(static_cast<float>(Width < 1 ? 1 : Width));
  painter.Draw(TScenePrimitive::Lines, {PointToScene(p1), PointToScene(p2)});
  painter.SetLineWidth(1);
  painter.SetSwitch(TSceneSwitch::LineSmooth, false);
}

void TSceneViewForm::DDrawTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TColor Color, double alfa) {
  try {
    IScenePainter& painter = OverlayPainter();
    painter.SetColor(PainterColor(Color, alfa));
    painter.SetPolygonFill();
    painter.Draw(TScenePrimitive::Triangles, {PointToScene(p1), PointToScene(p2), PointToScene(p3)});
  } catch (...) {
    scene::ReportSceneFailure("DDrawTriangle");
    // The triangle is missing.
  }
}

void TSceneViewForm::DDrawColorTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TColor Color1,
                                        TColor Color2, TColor Color3) {
  try {
    // One white corner makes the whole triangle white, so red, white and blue corners give no
    // blend toward white. The colours are passed by value, so the caller's own are untouched.
    if (Color1 == kWhite || Color2 == kWhite || Color3 == kWhite) Color1 = Color2 = Color3 = kWhite;
    IScenePainter& painter = OverlayPainter();
    // Lets the colour run gradually between the three corners instead of filling the triangle with
    // one.
    painter.SetSmoothShading(true);
    painter.SetPolygonFill();
    painter.DrawColored(TScenePrimitive::Triangles, {{PointToScene(p1), PainterColor(Color1, 0.8)},
                                                     {PointToScene(p2), PainterColor(Color2, 0.8)},
                                                     {PointToScene(p3), PainterColor(Color3, 0.8)}});
  } catch (...) {
    scene::ReportSceneFailure("DDrawColorTriangle");
    // The triangle is missing.
  }
}

// Collects the shaft and the barbs as pairs of points and draws them in one call: with both heads
// that is 2 + 4 + 4 = 10 points, or five lines. A failure before that call therefore leaves no
// partial arrow.
void TSceneViewForm::DDrawArrow(const TXYZ& p1, const TXYZ& p2, int LineWidth, bool p1Arr, bool p2Arr,
                                bool inPercent, double ArrowWidth, double ArrowLength, TColor Color, double alfa) {
  // Declared outside the first try block so the second can use it. When no painter can be had, the
  // routine reports that and returns.
  IScenePainter* painter = nullptr;
  try {
    painter = &OverlayPainter();
    painter->SetColor(PainterColor(Color, alfa));
  } catch (...) {
    scene::ReportSceneFailure("DDrawArrow");
    return;
  }
  try {
    painter->SetSwitch(TSceneSwitch::LineStipple, false);
    painter->SetSwitch(TSceneSwitch::LineSmooth, true);
    painter->SetLineWidth(static_cast<float>(LineWidth < 1 ? 1 : LineWidth));
    std::vector<TVector3f> segments{PointToScene(p1), PointToScene(p2)};
    const double L = Distance3D(p1, p2);
    TXYZ N = LeftNormal2D(p1, p2);
    // The normal is taken in plan, so an arrow that runs straight up, or has no length, has none.
    // The x axis then serves as the direction of the barbs.
    if (N.x == 0 && N.y == 0) N = {1, 0, 0};
    // In percent the head scales with the arrow: at a length of 200, a width of 5 gives 10 and a
    // length of 10 gives 20. Otherwise both are plain distances in the units of the points.
    const double w = inPercent ? ArrowWidth * L / 100 : ArrowWidth;
    const double a = inPercent ? ArrowLength * L / 100 : ArrowLength;
    // B is the foot of the head, set back from the tip toward the tail; a barb runs to the tip
    // from each side of it along N. Swapping the arguments puts the head on the other end.
    const auto head = [&](const TXYZ& tip, const TXYZ& tail) {
      const TXYZ B = PointAlongLine(tip, tail, a);
      for (const TXYZ& barb : {PointAlongDirection(B, N, w), PointAlongDirection(B, N, -w)}) {
        segments.push_back(PointToScene(barb));
        segments.push_back(PointToScene(tip));
      }
    };
    if (p1Arr) head(p1, p2);
    if (p2Arr) head(p2, p1);
    painter->Draw(TScenePrimitive::Lines, segments);
    painter->SetLineWidth(1);
    painter->SetSwitch(TSceneSwitch::LineSmooth, false);
  } catch (...) {
    scene::ReportSceneFailure("DDrawArrow");
    // The arrow is missing.
  }
}

void TSceneViewForm::DDrawCut(TBody*) {}

void TSceneViewForm::DDrawXYZArr(const TAXYZ& arr, TColor Color, int LineWidth, bool isPolygon, double alfa) {
  // Returns before any state is touched, and without needing an open frame.
  if (arr.empty()) return;
  try {
    IScenePainter& painter = OverlayPainter();
    painter.SetLineWidth(static_cast<float>(LineWidth < 1 ? 1 : LineWidth));
    painter.SetSwitch(TSceneSwitch::LineStipple, false);
    painter.SetColor(PainterColor(Color, alfa));
    std::vector<TVector3f> points;
    points.reserve(arr.size());
    for (const TXYZ& p : arr) points.push_back(PointToScene(p));
    if (isPolygon) painter.SetPolygonFill();
    // A strip does not close itself: four points give three segments, so a closed line has to
    // repeat its first point. A polygon needs no repeat.
    painter.Draw(isPolygon ? TScenePrimitive::Polygon : TScenePrimitive::LineStrip, points);
    painter.SetLineWidth(1);
  } catch (...) {
    scene::ReportSceneFailure("DDrawXYZArr");
    // The line is missing.
  }
}
