// The overlay of calculated fields: the edges of the triangulation by kind, the open edges, the
// border in space, the outline pieces of included objects outside the field and the coloured
// nodes; the border and the colour legend of the active field; and the two-colour legend of the
// relief's ground factor. Legends are drawn in viewer pixels on the painter's canvas.

#include <cmath>
#include <string>
#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Delone.h"
#include "core/NumberText.h"
#include "core/Transforms.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"

using namespace scenecolor;

namespace {

// Edge kinds of the triangulation.
constexpr std::uint8_t kBorderRib = 1;
constexpr std::uint8_t kConstraintRib = 2;

TVector4f Opaque(TColor color) {
  return ColorWithAlpha(color, 1);
}

// One level of a legend: its colour and its value.
struct TLegendLevel {
  TColor Color = 0;
  double Value = 0;
};

// Where a legend of n + 1 levels stands and which way it runs; false for an unknown placement.
bool LegendCorner(int placement, int n, int W, int H, int& X, int& Y, bool& vertical) {
  const int b = 22 * n + 36;
  const int centred = W / 2 - b / 2;
  const int right = W - b - 10;
  vertical = placement >= 6;
  switch (placement) {
    case 0: X = 6, Y = 6; return true;
    case 1: X = centred, Y = 6; return true;
    case 2: X = right, Y = 6; return true;
    case 3: X = 6, Y = H - 40; return true;
    case 4: X = centred, Y = H - 40; return true;
    case 5: X = right, Y = H - 40; return true;
    case 6: X = 6, Y = 6; return true;
    case 7: X = 6, Y = H - 14 * n - 36; return true;
    case 8: X = W - 80, Y = 6; return true;
    case 9: X = W - 80, Y = H - 14 * n - 36; return true;
    default: return false;
  }
}

// The legend of the levels: a white background framed black, a framed box per level filled in
// its colour with the pen alpha brickAlpha, and the level's value beside or below it.
void DrawLegendBoxes(IScenePainter& canvas, const std::vector<TLegendLevel>& levels, int placement, double brickAlpha,
                     TSceneFontId horizontalFont, const std::string& unit = {}) {
  const int n = static_cast<int>(levels.size()) - 1;
  int X = 0;
  int Y = 0;
  bool vertical = false;
  if (!LegendCorner(placement, n, canvas.CanvasWidth(), canvas.CanvasHeight(), X, Y, vertical)) return;
  const TVector4f black = Opaque(kBlack);
  if (!unit.empty()) {
    // The unit's band, as wide as a column legend, on the side of the legend that faces the
    // viewer's middle and at its side nearer the viewer's edge.
    constexpr int kBandWidth = 70;
    constexpr int kBandHeight = 16;
    const int right = vertical ? X + 70 : X + 22 * n + 30;
    const int bottom = vertical ? Y + 14 * n + 20 : Y + 30;
    const bool atTop = placement <= 2 || placement == 6 || placement == 8;
    const bool atRight = placement == 2 || placement == 5 || placement == 8 || placement == 9;
    const int bx = atRight ? right - kBandWidth : X;
    const int by = atTop ? bottom : Y - kBandHeight;
    canvas.CanvasFillRect(bx, by, bx + kBandWidth, by + kBandHeight, Opaque(kWhite));
    canvas.CanvasFrameRect(bx, by, bx + kBandWidth, by + kBandHeight, black);
    canvas.CanvasText(TSceneFontId::GLWindowsBitmapFont4, bx + 4, by + 2, unit, black);
  }
  if (vertical) {
    canvas.CanvasFillRect(X, Y, X + 70, Y + 14 * n + 20, Opaque(kWhite));
    canvas.CanvasFrameRect(X, Y, X + 70, Y + 14 * n + 20, black);
  } else {
    canvas.CanvasFillRect(X, Y, X + 22 * n + 30, Y + 30, Opaque(kWhite));
    canvas.CanvasFrameRect(X, Y, X + 22 * n + 30, Y + 30, black);
  }
  for (int i = 0; i <= n; ++i) {
    const int x1 = vertical ? X + 4 : X + 22 * i + 4;
    const int y1 = vertical ? Y + 14 * i + 4 : Y + 4;
    const int x2 = vertical ? X + 24 : X + 22 * i + 24;
    const int y2 = vertical ? Y + 14 * i + 16 : Y + 16;
    canvas.CanvasSetPenAlpha(static_cast<float>(brickAlpha));
    canvas.CanvasFillRect(x1, y1, x2, y2, Opaque(levels[i].Color));
    canvas.CanvasSetPenAlpha(1);
    canvas.CanvasFrameRect(x1, y1, x2, y2, black);
    const std::string value = FloatToStr(levels[i].Value);
    if (vertical)
      canvas.CanvasText(TSceneFontId::GLWindowsBitmapFont4, X + 26, Y + 14 * i + 4, " - " + value, black);
    else
      canvas.CanvasText(horizontalFont, X + 22 * i + 6, Y + 16, value, black);
  }
}

}  // namespace

TSceneMappingOfPoints TSceneViewForm::MappingOfPoints() const {
  TSceneMappingOfPoints mapping;
  mapping.ToScene = [this](const TXYZ& p) { return PointToScene(p); };
  const TXYZ& min = GLBoundBox[0];
  mapping.Stamp = {min.x, min.y, min.z, GLDelta, GLBoundDelta};
  return mapping;
}

// The edges and nodes come from vertex lists kept from frame to frame and drawn as the lines and
// points of one primitive each would be, in the same order and state: the picture is the same,
// without a call per edge and per node.
void TSceneViewForm::DDrawDelone(TDelone* dl) {
  if (dl == nullptr) return;
  try {
    TFieldOverlayLists& lists = fieldOverlays_[dl];
    IScenePainter& painter = OverlayPainter();
    if (dl->ShowTriangs) {
      if (dl->RibsList.Empty()) return;
      lists.UpdateRibs(*dl, MappingOfPoints());
      painter.SetSwitch(TSceneSwitch::LineStipple, false);
      painter.SetSwitch(TSceneSwitch::LineSmooth, true);
      for (const TFieldOverlayLists::TRun& run : lists.RibRuns()) {
        painter.SetLineWidth(static_cast<float>(run.width));
        painter.DrawKept(TScenePrimitive::Lines, lists.Ribs(), run.first, run.count);
      }
      painter.SetLineWidth(1);
      painter.SetSwitch(TSceneSwitch::LineSmooth, false);
      // The colour the last edge left, as drawing the edges one by one leaves it.
      painter.SetColor(lists.LastRibColor());
      if (dl->LiveRibs.Empty()) return;
      painter.SetSwitch(TSceneSwitch::LineSmooth, true);
      painter.DrawKept(TScenePrimitive::Lines, lists.Ribs(), lists.LiveFirst(),
                       lists.Ribs().Vertices.size() - lists.LiveFirst());
      painter.SetSwitch(TSceneSwitch::LineSmooth, false);
      painter.SetColor(PainterColor(kLime, 1.0));
      DDrawXYZArr(dl->Border3D, kBlue, 1, false, 1.0);
      for (const TIncudedObj& included : dl->IncludedObjects)
        for (const TAXYZ& piece : included.OutPolygons)
          DDrawXYZArr(TransformedPoints(piece, dl->Matrix3D), kRed, 2, false, 1.0);
    }
    if (dl->ShowColorPoints && !dl->NodesList.Empty()) {
      lists.UpdateNodes(*dl, MappingOfPoints());
      painter.SetPointSize(static_cast<float>(dl->ColorPointsIntSize));
      painter.SetSwitch(TSceneSwitch::PointSmooth, true);
      painter.DrawKept(TScenePrimitive::Points, lists.Nodes(), 0, lists.Nodes().Vertices.size());
      painter.SetSwitch(TSceneSwitch::PointSmooth, false);
      painter.SetPointSize(1);
      painter.SetColor(lists.Nodes().Vertices.back().Color);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawDelone");
    // The rest of the field's overlay is skipped for this frame.
  }
}

void TSceneViewForm::ForgetHiddenFieldOverlays() {
  if (fieldOverlays_.empty()) return;
  std::erase_if(fieldOverlays_, [this](const auto& entry) {
    if (CurWorld == nullptr) return true;
    for (const auto& field : CurWorld->DeloneList)
      if (field.get() == entry.first) return !field->Visible || !(field->ShowTriangs || field->ShowColorPoints);
    return true;
  });
}

void TSceneViewForm::DDrawDeloneBorder(TDelone* dl) {
  if (dl == nullptr || !dl->Visible) return;
  try {
    DDrawXYZArr(dl->Border3D, kYellow, 2, false, 1.0);
  } catch (...) {
    scene::ReportSceneFailure("DDrawDeloneBorder");
    // No border this frame.
  }
}

void TSceneViewForm::DDrawDeloneCalcPoints() {
  if (CurWorld == nullptr || CurWorld->ActiveDelone == nullptr) return;
  try {
    for (const auto& field : CurWorld->DeloneList) {
      if (!field->Visible || !field->FieldInCalcProcess) continue;
      for (const TNode* node : field->NodesList) DDrawPoint(node->Coord3D, 3, node->Calculated ? kLime : kWhite, 1.0);
    }
  } catch (...) {
    scene::ReportSceneFailure("DDrawDeloneCalcPoints");
    // The loop ends.
  }
}

void TSceneViewForm::DDrawLegend(TSceneRenderContext& rci, int ShemeIDX, int placement, const std::string& unit) {
  try {
    const std::vector<platform::TColorSheme>& schemes = platform::Shell().ColorShemas();
    if (schemes.empty()) return;
    // An index outside the list takes scheme 0, as the colouring by value does.
    const platform::TColorSheme& scheme =
        ShemeIDX >= 0 && ShemeIDX < static_cast<int>(schemes.size()) ? schemes[ShemeIDX] : schemes.front();
    std::vector<TLegendLevel> levels;
    for (std::size_t i = 0; i < scheme.ColorSheme.size(); ++i)
      levels.push_back({scheme.ColorSheme[i], scheme.ColorShemeMinValue + static_cast<double>(i) * scheme.ColorShemeStep});
    DrawLegendBoxes(rci.Painter, levels, placement, 1.0, TSceneFontId::GLWindowsBitmapFont4, unit);
  } catch (...) {
    scene::ReportSceneFailure("DDrawLegend");
    // No legend this frame.
  }
}

void TSceneViewForm::DDrawSimpleLegend(TSceneRenderContext& rci, double MinVal, double MaxVal, TColor MinColor,
                                       TColor MaxColor, double BrickAlpha, double LegendStep, int placement) {
  // A step of 0 or less has no levels to show.
  if (!(LegendStep > 0)) return;
  try {
    const int n = static_cast<int>(std::floor((MaxVal - MinVal) / LegendStep));
    std::vector<TLegendLevel> levels;
    for (int i = 0; i <= n; ++i) {
      const double v = MinVal + i * LegendStep;
      levels.push_back({BlendColorByValue(v, MinVal, MaxVal, MinColor, MaxColor), v});
    }
    DrawLegendBoxes(rci.Painter, levels, placement, BrickAlpha, TSceneFontId::GLWindowsBitmapFont5);
  } catch (...) {
    scene::ReportSceneFailure("DDrawSimpleLegend");
    // No legend this frame.
  }
}
