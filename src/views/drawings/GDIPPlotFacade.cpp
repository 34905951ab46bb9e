// The facade sheet (kind 5): the facade wall of a group of calculation points in its own plane,
// with every point of the group and of its subgroups drawn as its window opening.

#include <exception>

#include "core/Transforms.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "world/bodies/Wall.h"

namespace {

constexpr int kFacadeMarginMM = 5;
// Added around the wall on each side, in plane x and y.
constexpr double kFacadeBoxMargin = 1;
// Height of symbols and of their text in millimetres, the same for groups and openings.
constexpr double kFacadeSymbolMM = 4;

// A point group of the sheet named after the model's group, with the plan's sizes.
TDrawingMicrofsGroup& MakeSymbolGroup(TGDIPPlot& plot, TCustomDrawingItem* parent, const TWorldBasisGroup& group) {
  auto& symbols = MakeDrawingItem<TDrawingMicrofsGroup>(plot, parent);
  symbols.Name = group.GroupName;
  symbols.SymbolHeightMM = kFacadeSymbolMM;
  symbols.TextHeightMM = kFacadeSymbolMM;
  return symbols;
}

// Takes the group's direct items only; FillMicrofGaps walks the subgroups. Items that are not a
// TMicrofObj are skipped, and each opening keeps a pointer to the model's point.
void AddOpenings(TGDIPPlot& plot, TDrawingMicrofsGroup& symbols, const TWorldBasisGroup& group) {
  for (TWorldBasis* item : group.Items) {
    auto* point = dynamic_cast<TMicrofObj*>(item);
    if (point == nullptr) continue;
    auto& opening = MakeDrawingItem<TDrawingMicrofGap>(plot, &symbols);
    opening.Mic = point;
    opening.Name = point->Name;
    opening.SymbolHeightMM = kFacadeSymbolMM;
    opening.TextHeightMM = kFacadeSymbolMM;
  }
}

}  // namespace

// A null group returns quietly with the borders already emptied. A group without a wall is logged
// as a failure, with ParentMicrofsGroup and PlotType already set.
void TGDIPPlot::Init(int, TMicrofsGroup* MG) {
  Border3D.clear();
  Border2D.clear();
  try {
    if (MG == nullptr) return;
    ParentMicrofsGroup = MG;
    BordersMM = {kFacadeMarginMM, kFacadeMarginMM, kFacadeMarginMM, kFacadeMarginMM};
    PlotType = 5;
    const TWall* wall = MG->ParentWall;
    if (wall == nullptr) throw std::runtime_error("у группы нет фасадной стены");
    ZeroPoint = wall->Points[0];
    Normal = wall->Normal;
    BuildLocalFrame(PlaneMatrix, WorldMatrix, ZeroPoint, Normal, 0);
    // Points[0] and Points[2] serve as the lower and upper corners without being sorted, so the
    // wall's order of points has to map them that way. A wall 12 wide and 3 high gives a box from
    // (-1, -1) to (13, 4).
    TXYZ lower = TransformPoint(wall->Points[0], PlaneMatrix);
    TXYZ upper = TransformPoint(wall->Points[2], PlaneMatrix);
    lower.x -= kFacadeBoxMargin;
    lower.y -= kFacadeBoxMargin;
    upper.x += kFacadeBoxMargin;
    upper.y += kFacadeBoxMargin;
    BBox2D = {lower, upper};
    BBox3D = BBox2D;
    MakeBorder3DFromBox();
  } catch (const std::exception& error) {
    LogDrawingFailure("Init", error);
  }
}

void TGDIPPlot::FillMicrofGaps() {
  try {
    const TMicrofsGroup* group = ParentMicrofsGroup;
    if (group == nullptr || group->ParentWall == nullptr) return;
    const TWall& wall = *group->ParentWall;
    auto& facade = MakeOutlineSet("Фасад", 11, 1, 0x0054A8, 0x55AAFF);
    TDrawingPolygonRec outline;
    // The first corner is repeated at the end to close the outline. The corners stay in world
    // coordinates.
    outline.Poly = {wall.Points[0], wall.Points[1], wall.Points[2], wall.Points[3], wall.Points[0]};
    facade.Polygons.push_back(std::move(outline));
    // A group without points of its own gets no symbol group. Its subgroups then have a null
    // parent and stand at the top level of the sheet instead of under it.
    TDrawingMicrofsGroup* own = group->Items.empty() ? nullptr : &MakeSymbolGroup(*this, nullptr, *group);
    for (const auto& child : group->ChildGroups) {
      auto& symbols = MakeSymbolGroup(*this, own, *child);
      AddOpenings(*this, symbols, *child);
    }
    // The group's own openings are made after the subgroups, which are therefore created first
    // under the same parent.
    if (own != nullptr) AddOpenings(*this, *own, *group);
  } catch (const std::exception& error) {
    LogDrawingFailure("FillMicrofGaps", error);
  }
}
