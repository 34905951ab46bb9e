// The set-up of the plan and field sheets and their filling from the world model: which items a
// sheet builds, and how the items the user made by hand survive every refill.

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "core/Delone.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "views/drawings/DrawingBorder.h"
#include "factors/InsolationLib.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "world/Architect.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
// The symbol size and text height of the plan's symbols, millimetres of the page.
constexpr double kSymbolHeightMM = 4;

// A grid step in whole metres, truncated toward zero and kept inside the integer range.
int WholeMetres(double step) {
  if (std::isnan(step)) return 0;
  constexpr double limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(step), -limit, limit));
}

bool HoldsItem(const TCustomDrawingItem& item, const TCustomDrawingItem* wanted) {
  if (&item == wanted) return true;
  return std::any_of(item.Childs.begin(), item.Childs.end(),
                     [wanted](const auto& child) { return HoldsItem(*child, wanted); });
}

}  // namespace

void TGDIPPlot::MakeBorder3DFromBox() {
  const TXYZ& lo = BBox3D[0];
  const TXYZ& hi = BBox3D[1];
  Border3D = {lo, {hi.x, lo.y, lo.z}, hi, {lo.x, hi.y, hi.z}, lo};
}

void TGDIPPlot::Init(int fDPI, const TXYZ& fZeroPoint, const TXYZ& fNormal, const TXYZ& MinBound,
                     const TXYZ& MaxBound, double XAng) {
  Border3D.clear();
  Border2D.clear();
  try {
    CurDPI = fDPI;
    CurDPmm = static_cast<int>(fDPI / kMillimetresPerInch);
    BBox3D = {MinBound, MaxBound};
    ZeroPoint = fZeroPoint;
    Normal = fNormal;
    NormalizeVector(Normal);
    BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, XAng);
    TXYZ lo = TransformPoint(MinBound, PlaneMatrix);
    TXYZ hi = TransformPoint(MaxBound, PlaneMatrix);
    if (lo.x > hi.x) std::swap(lo.x, hi.x);
    if (lo.y > hi.y) std::swap(lo.y, hi.y);
    BBox2D = {lo, hi};
    MakeBorder3DFromBox();
  } catch (const std::exception& error) {
    LogDrawingFailure("Init", error);
  }
}

void TGDIPPlot::Init(int, TDelone* dl) {
  if (dl == nullptr) return;
  Border3D.clear();
  Border2D.clear();
  ParentDelone = dl;
  BBox3D = dl->BoundBox2D;
  BBox2D = dl->BoundBox2D;
  ZeroPoint = {0, 0, 0};
  Normal = {0, 0, 1};
  BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, 0);
  MakeBorder3DFromBox();
}

void TGDIPPlot::FillWorldObjects() {
  std::vector<std::unique_ptr<TCustomDrawingItem>> kept;
  for (auto& item : Items) {
    if (item->isManual) {
      kept.push_back(std::move(item));
      continue;
    }
    if (SelectedItem != nullptr && HoldsItem(*item, SelectedItem)) SelectedItem = nullptr;
    item.reset();
  }
  Items.clear();
  try {
    switch (PlotType) {
      case 0:
        FillScene();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillWorldObjects", error);
  }
  for (auto& item : kept) Items.push_back(std::move(item));
}

void TGDIPPlot::FillScene() {
  try {
    FillMicrofs();
    if (isNew) MakeSceneFrame();
  } catch (const std::exception& error) {
    LogDrawingFailure("FillScene", error);
  }
}

void TGDIPPlot::MakeSceneFrame() {
  auto& frame = MakeDrawingItem<TDrawingBorder>(*this, nullptr);
  frame.Name = "Рамка";
  frame.PenColor = 0;
  frame.BorderWidthMM = 0.5;
  frame.NetLineHeightMM = 0.1;
  frame.isManual = true;
  if (ParentWorld == nullptr) return;
  const bool hasGrid = !ParentWorld->Nets.empty();
  const TNetOptions& options = hasGrid ? ParentWorld->Nets.front()->NetOptions : ParentWorld->NetOptions;
  frame.NetXStep = WholeMetres(options.Step.x);
  frame.NetYStep = WholeMetres(options.Step.y);
  frame.SubNetXStep = WholeMetres(options.SubStep.x);
  frame.SubNetYStep = WholeMetres(options.SubStep.y);
  frame.NetVisible = hasGrid ? ParentWorld->Nets.front()->Visible : options.ShowNet;
  frame.SubNetVisible = options.ShowSubNet;
  frame.TicksVisible = options.ShowDigits;
  frame.NetColor = options.Color;
  frame.TxtFont.Color = options.Color;
}

void TGDIPPlot::FillMicrofs() {
  try {
    if (ParentWorld == nullptr || ParentWorld->SoundCommander == nullptr) return;
    const auto& points = ParentWorld->SoundCommander->Microfs;
    if (points.empty()) return;
    auto& group = MakeDrawingItem<TDrawingMicrofsGroup>(*this, nullptr);
    group.Name = "Расчётные точки";
    group.SymbolHeightMM = kSymbolHeightMM;
    group.TextHeightMM = kSymbolHeightMM;
    for (const auto& point : points) {
      if (!point->Visible || !PointInBox2D(point->Coord, BBox3D)) continue;
      auto& symbol = MakeDrawingItem<TGPDrawingMicrof>(*this, &group);
      symbol.Mic = point.get();
      symbol.Name = point->Name;
      symbol.SymbolHeightMM = kSymbolHeightMM;
      symbol.TextHeightMM = kSymbolHeightMM;
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillMicrofs", error);
  }
}

void TGDIPPlot::ForgetObject(const TWorldBasis* obj) noexcept {
  if (obj == nullptr) return;
  for (const auto& item : Items) item->ForgetObject(obj);
  if (ParentDelone != nullptr && static_cast<const TWorldBasis*>(ParentDelone) == obj) ParentDelone = nullptr;
  if (ParentMicrofsGroup != nullptr && static_cast<const TWorldBasis*>(ParentMicrofsGroup) == obj)
    ParentMicrofsGroup = nullptr;
  if (ParentDiagramm != nullptr && static_cast<const TWorldBasis*>(ParentDiagramm) == obj) ParentDiagramm = nullptr;
}
