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
#include "views/drawings/GPDrawingInsDiagramm.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/GPDrawingSound.h"
#include "core/PolygonBooleans.h"
#include "core/PolygonSplit.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/Architect.h"

namespace {

// CurDPmm is the sheet's DPI divided by this and cut to a whole number, so 96 DPI gives 3 dots per
// millimetre and 300 DPI gives 11.
constexpr double kMillimetresPerInch = 25.4;
// The symbol size and text height of the plan's symbols, millimetres of the page.
constexpr double kSymbolHeightMM = 4;

// Shared by the symbol groups and the symbols inside them, so both start with the same size. A
// caller that wants another height sets it after this call, as FillSounds does for area sources.
void TakePlanSymbolSize(TSymbolLabelStyle& style) {
  style.SymbolHeightMM = kSymbolHeightMM;
  style.TextHeightMM = kSymbolHeightMM;
}

// A grid step in whole metres, truncated toward zero and kept inside the integer range.
int WholeMetres(double step) {
  // NaN has to be caught before the clamp: it compares false with both limits, would pass through
  // unchanged, and its cast to int is undefined.
  if (std::isnan(step)) return 0;
  // The largest int is exact in a double, so the clamped value can be cast without overflow. A
  // step of 12.9 gives 12, 0.5 gives 0, and 1e12 gives 2147483647.
  constexpr double limit = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(std::trunc(step), -limit, limit));
}

// Searches the item and its children at any depth by address. FillWorldObjects needs the depth
// because the selection may be a symbol inside a group that is about to be destroyed.
bool HoldsItem(const TCustomDrawingItem& item, const TCustomDrawingItem* wanted) {
  if (&item == wanted) return true;
  return std::any_of(item.Childs.begin(), item.Childs.end(),
                     [wanted](const auto& child) { return HoldsItem(*child, wanted); });
}

}  // namespace

// Builds a closed ring of five points, the first repeated at the end, which the fillers use as the
// clipping contour. The first two corners take the low z and the next two the high z: a box from
// (0,0,0) to (10,5,2) gives (0,0,0), (10,0,0), (10,5,2), (0,5,2), (0,0,0).
void TGDIPPlot::MakeBorder3DFromBox() {
  const TXYZ& lo = BBox3D[0];
  const TXYZ& hi = BBox3D[1];
  Border3D = {lo, {hi.x, lo.y, lo.z}, hi, {lo.x, hi.y, hi.z}, lo};
}

// The order matters: the normal is normalised before the frame is built from it, and the plane box
// needs the finished PlaneMatrix. The borders are emptied first, so a failure before the last step
// is logged and leaves Border3D empty rather than holding the ring of an earlier set-up.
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
    // A turned frame can reverse the corners, so x and y are put back in ascending order
    // separately. After a half turn about the zero point, corners (0,0) and (10,5) become (0,0)
    // and (-10,-5), and the swaps give a box from (-10,-5) to (0,0).
    if (lo.x > hi.x) std::swap(lo.x, hi.x);
    if (lo.y > hi.y) std::swap(lo.y, hi.y);
    BBox2D = {lo, hi};
    MakeBorder3DFromBox();
  } catch (const std::exception& error) {
    LogDrawingFailure("Init", error);
  }
}

void TGDIPPlot::Init(int, TDelone* dl) {
  // Without a field nothing is touched, so the earlier borders, boxes and frame stay in force.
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

// Tells whether the object behind the sheet is still there; ForgetObject nulls the pointers read
// here. The two section types, 2 and 3, need both the gap and the room. The scene plan falls under
// default and passes even without a world, since its fillers test ParentWorld themselves.
bool TGDIPPlot::HasParentObject() const {
  switch (PlotType) {
    case 1:
      return ParentDelone != nullptr;
    case 2:
    case 3:
      return GapRay.Gap != nullptr && GapRay.Room != nullptr;
    case 4:
      return ParentDiagramm != nullptr;
    case 5:
      return ParentMicrofsGroup != nullptr;
    default:
      return true;
  }
}

void TGDIPPlot::FillWorldObjects() {
  // The object the sheet was made from is gone: the sheet keeps what it shows.
  if (!HasParentObject()) return;
  // The manual items leave Items for the whole refill, so the fillers can't touch them;
  // RemoveEmptyPolygonSets, for example, can't delete a manual set that happens to be empty.
  std::vector<std::unique_ptr<TCustomDrawingItem>> kept;
  for (auto& item : Items) {
    if (item->isManual) {
      kept.push_back(std::move(item));
      continue;
    }
    // The selection has to be dropped before the item is destroyed, because the search walks the
    // item's children. A selection inside a manual item stays valid: moving the unique_ptr doesn't
    // move the object.
    if (SelectedItem != nullptr && HoldsItem(*item, SelectedItem)) SelectedItem = nullptr;
    item.reset();
  }
  Items.clear();
  try {
    switch (PlotType) {
      case 0:
        FillScene();
        break;
      case 1:
        FillDeloneScene();
        break;
      case 2:
        FillHorCutScene();
        break;
      case 3:
        FillVertCutScene();
        break;
      case 4:
        FillInsolationCuts();
        break;
      case 5:
        FillMicrofGaps();
        break;
      default:
        break;
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillWorldObjects", error);
  }
  // Standing after the catch, this gives the user's items back even when a filler throws. They
  // follow the newly built items and keep their order among themselves.
  for (auto& item : kept) Items.push_back(std::move(item));
}

// The order of the calls sets the order in which the items join the sheet, beginning with the
// rasters and ending with the insolation points. Fillers such as FillGLSImages and FillSounds log
// their own exceptions, so a failure there doesn't stop those after it.
void TGDIPPlot::FillScene() {
  try {
    FillGLSImages();
    FillDXFFeatures();
    FillXYDelones();
    FillBodies();
    FillMicrofs();
    FillSounds();
    FillInsolation();
    // MakeFrame marks the frame manual, so it outlives refills; making it again on an ordinary
    // refill would put a second frame on the sheet.
    if (isNew) MakeSceneFrame();
  } catch (const std::exception& error) {
    LogDrawingFailure("FillScene", error);
  }
}

// Picks the source of the grid settings: without a world the frame gets none, a world without nets
// supplies its general NetOptions and ShowNet, and otherwise the first net supplies its own
// options and its Visible flag.
void TGDIPPlot::MakeSceneFrame() {
  if (ParentWorld == nullptr) {
    MakeFrame(nullptr, false);
    return;
  }
  if (ParentWorld->Nets.empty()) {
    MakeFrame(&ParentWorld->NetOptions, ParentWorld->NetOptions.ShowNet);
    return;
  }
  const TCoordNet& grid = *ParentWorld->Nets.front();
  MakeFrame(&grid.NetOptions, grid.Visible);
}

// With a null grid the frame is returned with its net settings as the item was constructed. The
// caller decides the main net's visibility, while the subnet and the ticks follow the options.
TDrawingBorder& TGDIPPlot::MakeFrame(const TNetOptions* grid, bool netVisible) {
  auto& frame = MakeDrawingItem<TDrawingBorder>(*this, nullptr);
  frame.Name = "Рамка";
  frame.PenColor = 0;
  frame.BorderWidthMM = 0.5;
  frame.NetLineHeightMM = 0.1;
  frame.isManual = true;
  if (grid == nullptr) return frame;
  const TNetOptions& options = *grid;
  frame.NetXStep = WholeMetres(options.Step.x);
  frame.NetYStep = WholeMetres(options.Step.y);
  frame.SubNetXStep = WholeMetres(options.SubStep.x);
  frame.SubNetYStep = WholeMetres(options.SubStep.y);
  frame.NetVisible = netVisible;
  frame.SubNetVisible = options.ShowSubNet;
  frame.TicksVisible = options.ShowDigits;
  frame.NetColor = options.Color;
  frame.TxtFont.Color = options.Color;
  return frame;
}

void TGDIPPlot::FillMicrofs() {
  try {
    if (ParentWorld == nullptr || ParentWorld->SoundCommander == nullptr) return;
    const auto& points = ParentWorld->SoundCommander->Microfs;
    // The group is made once there is at least one point, before visibility and position are
    // tested, so it may end up without symbols.
    if (points.empty()) return;
    auto& group = MakeDrawingItem<TDrawingMicrofsGroup>(*this, nullptr);
    group.Name = "Расчётные точки";
    TakePlanSymbolSize(group);
    for (const auto& point : points) {
      if (!point->Visible || !PointInBox2D(point->Coord, BBox3D)) continue;
      auto& symbol = MakeDrawingItem<TGPDrawingMicrof>(*this, &group);
      // The symbol holds a plain pointer to a point that SoundCommander owns; the sheet passes
      // word of a vanishing object to its items through ForgetObject.
      symbol.Mic = point.get();
      symbol.Name = point->Name;
      TakePlanSymbolSize(symbol);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillMicrofs", error);
  }
}

namespace {

// The colours of a transport source's symbol by its RoadTip 0 to 2 (symbol, border, fill); the
// other kinds keep the symbol's defaults.
struct TRoadColours {
  TColor Symbol;
  TColor Border;
  TColor Fill;
};
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kMagenta = 0xFF00FF;
// The position in the array is the RoadTip, so the order of rows matters: kind 1, for instance,
// gets a red symbol and border with a white fill.
constexpr std::array<TRoadColours, 3> kRoadColours{
    TRoadColours{kWhite, 0, kSilver}, TRoadColours{kRed, kRed, kWhite}, TRoadColours{0, kSilver, kWhite}};
// The circle of an area source's symbol, millimetres of the page.
constexpr double kAreaSymbolHeightMM = 0.5;

// Returns a list because a line that leaves the border and comes back yields several pieces; a
// line wholly outside yields none.
TAAXYZ ClippedBy(const TAXYZ& line, const TAXYZ& border) {
  TAAXYZ pieces;
  ClipPolylineByPolygon(line, border, pieces);
  return pieces;
}

// Both contours are taken by value, so CutPolygon works on copies and the caller's border and
// perimeter stay as they were.
TAAXYZ InsidePieces(TAXYZ polygon, TAXYZ border) {
  return CutPolygon(polygon, border).InPolygons;
}

}  // namespace

// Makes one symbol per visible source that has geometry and meets the sheet's box, then fills it
// by geometry kind. A break inside the switch ends the work on the current source and the loop
// goes on to the next.
void TGDIPPlot::FillSounds() {
  try {
    if (ParentWorld == nullptr || ParentWorld->SoundCommander == nullptr) return;
    const auto& sources = ParentWorld->SoundCommander->Sounds;
    if (sources.empty()) return;
    auto& group = MakeDrawingItem<TDrawingSoundsGroup>(*this, nullptr);
    group.Name = "Источники шума";
    TakePlanSymbolSize(group);
    for (const auto& source : sources) {
      if (!source->Visible) continue;
      switch (source->GeomTip) {
        case kSoundPoint: {
          const TMyVertex* vertex = source->PointGeometry();
          if (vertex == nullptr || !PointInBox2D(vertex->pnt, BBox3D)) break;
          auto& symbol = MakeSoundSymbol(group, *source);
          symbol.SymbolColor = kRed;
          symbol.BorderColor = kRed;
          symbol.FillColor = kRed;
          break;
        }
        case kSoundLine: {
          const TPolyLineBody* line = source->LineGeometry();
          // The box test is a coarse filter made before the symbol. On a sheet from (0,0) to
          // (10,10), a line from (8,-8) to (18,2) passes it yet stays outside, so its symbol
          // exists with no centre line pieces.
          if (line == nullptr || !BoxesOverlap2D(line->BoundBox, BBox3D)) break;
          auto& symbol = MakeSoundSymbol(group, *source);
          symbol.LineRec.CenterLines = ClippedBy(line->Perimeter, Border3D);
          // A line source that isn't transport is finished here with a red centre line; the side
          // lines, the band and the road colours below are for transport.
          if (source->InitialData.SoundTip != kSoundTipTransport) {
            symbol.LineRec.CenterColor = kRed;
            break;
          }
          symbol.LineRec.LeftLines = ClippedBy(line->LeftBorder, Border3D);
          symbol.LineRec.RightLines = ClippedBy(line->RightBorder, Border3D);
          TAXYZ band = line->RightBorder;
          // The left side is added backwards so that the contour runs out along one side and back
          // along the other. Right (0,0), (10,0) and left (0,4), (10,4) give (0,0), (10,0),
          // (10,4), (0,4); added forwards, the band would cross itself.
          band.insert(band.end(), line->LeftBorder.rbegin(), line->LeftBorder.rend());
          symbol.LineRec.Bounds = InsidePieces(band, Border3D);
          const int kind = source->InitialData.Road.RoadTip;
          // The range is tested on the signed value, before the cast to an unsigned index, so a
          // negative RoadTip can't turn into a huge one.
          if (kind >= 0 && kind < static_cast<int>(kRoadColours.size())) {
            const TRoadColours& colours = kRoadColours[static_cast<std::size_t>(kind)];
            symbol.SymbolColor = colours.Symbol;
            symbol.BorderColor = colours.Border;
            symbol.FillColor = colours.Fill;
          }
          break;
        }
        case kSoundArea: {
          const TPolygonBody* area = source->AreaGeometry();
          if (area == nullptr || !BoxesOverlap2D(area->BoundBox, BBox3D)) break;
          auto& symbol = MakeSoundSymbol(group, *source);
          symbol.SymbolHeightMM = kAreaSymbolHeightMM;
          // The cut serves as a test here: the surface record below takes the whole perimeter, not
          // the pieces. If no part lies inside the border, the symbol remains without a surface
          // and with its default colours.
          if (InsidePieces(area->Perimeter, Border3D).empty()) break;
          symbol.SurfRec.PLGtip = 5;
          symbol.SurfRec.PenWidth = 1;
          symbol.SurfRec.Poly = area->Perimeter;
          symbol.SymbolColor = kMagenta;
          symbol.FillColor = kMagenta;
          symbol.BorderColor = 0;
          break;
        }
        default:
          break;
      }
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillSounds", error);
  }
}

// The symbol becomes a child of the group and points to the source without owning it. The caller
// sets colours and geometry on the returned reference.
TGPDrawingSound& TGDIPPlot::MakeSoundSymbol(TCustomDrawingItem& group, TSoundObj& source) {
  auto& symbol = MakeDrawingItem<TGPDrawingSound>(*this, &group);
  symbol.Snd = &source;
  symbol.Name = source.Name;
  TakePlanSymbolSize(symbol);
  return symbol;
}

void TGDIPPlot::FillInsolation() {
  try {
    if (ParentWorld == nullptr || ParentWorld->SolarManager == nullptr) return;
    const TInsolationManager& manager = *ParentWorld->SolarManager;
    if (manager.DiagrammsCount() < 1) return;
    auto& group = MakeDrawingItem<TDrawingInsolationGroup>(*this, nullptr);
    group.Name = "Точки инсоляции";
    for (int index = 0; index < manager.DiagrammsCount(); ++index) {
      TMeanSolarDiagramm* diagram = manager.GetDiagramm(index);
      if (diagram == nullptr || !diagram->Visible) continue;
      auto& item = MakeDrawingItem<TGPDrawingInsDiagramm>(*this, &group);
      item.SetDiagramm(diagram);
      // The rays are filled after SetDiagramm, once the item has the diagram to work from.
      item.FillRays();
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillInsolation", error);
  }
}

// Drops the sheet's plain pointers to an object, first in the items and then in the sheet's own
// links. Once a link that the plot type needs is null, HasParentObject returns false and
// FillWorldObjects leaves the shown items alone. For a section, losing either the room or the gap
// is enough.
void TGDIPPlot::ForgetObject(const TWorldBasis* obj) noexcept {
  if (obj == nullptr) return;
  for (const auto& item : Items) item->ForgetObject(obj);
  if (ParentDelone != nullptr && static_cast<const TWorldBasis*>(ParentDelone) == obj) ParentDelone = nullptr;
  if (ParentMicrofsGroup != nullptr && static_cast<const TWorldBasis*>(ParentMicrofsGroup) == obj)
    ParentMicrofsGroup = nullptr;
  if (ParentDiagramm != nullptr && static_cast<const TWorldBasis*>(ParentDiagramm) == obj) ParentDiagramm = nullptr;
  if (GapRay.Room != nullptr && static_cast<const TWorldBasis*>(GapRay.Room) == obj) GapRay.Room = nullptr;
  if (GapRay.Gap != nullptr && static_cast<const TWorldBasis*>(GapRay.Gap) == obj) GapRay.Gap = nullptr;
}
