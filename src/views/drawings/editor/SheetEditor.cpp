/*
 * Builds and edits one drawing sheet of a chosen kind. Each Init method runs NewSheet, the sheet's
 * own Init, the PlotType assignment and then Open, in that order; PlotType (0 plan, 1 field, 2 and
 * 3 daylight, 4 insolation, 5 facade) later steers the refresh offer, the legend's unit and the
 * pointer status. Selection is a bare pointer into the items the sheet owns, so it is dropped
 * before the sheet is replaced or refilled or an item is freed. The methods that add items use the
 * sheet unchecked and need an Init call first. A drag runs from HitTest through GrabOffset to
 * MoveLive for legends and scale bars, or to ApplyDrag for texts and callouts.
 */
#include "views/drawings/editor/SheetEditor.h"

#include <algorithm>
#include <cmath>

#include "core/Angles.h"
#include "core/Delone.h"
#include "core/ObjectLists.h"
#include "core/Transforms.h"
#include "daylight/GapRays.h"
#include "factors/InsolationLib.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/DrawingBorder.h"
#include "views/drawings/DrawingSector.h"
#include "views/drawings/GDIPPlot.h"
#include "views/drawings/GPDrawingInsDiagramm.h"
#include "views/drawings/GPDrawingLegend.h"
#include "views/drawings/GPDrawingMicrof.h"
#include "views/drawings/GPDrawingScale.h"
#include "views/drawings/GPDrawingSound.h"
#include "views/drawings/GPDrawingText.h"
#include "views/drawings/GPDrawingTextArrow.h"
#include "views/drawings/GPHorizGostStamp.h"
#include "views/drawings/InsolationGapDrawing.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"
#include "world/fields/FieldSeries.h"

namespace editor {

namespace {

// Below these whole widths the zoom-out steps do nothing.
constexpr int kZoomOutMinWidth = 200;

// Climbs from room to storey to building; a missing link gives an empty name and the brackets
// stay, so no room at all gives " (этаж: ; здание: )".
std::string StoreySuffix(const TRoom* room) {
  const TFloor* floor = room != nullptr ? room->ParentFloor : nullptr;
  const TBody* body = floor != nullptr ? floor->ParentBody : nullptr;
  return " (этаж: " + (floor != nullptr ? floor->Name : std::string()) +
         "; здание: " + (body != nullptr ? body->Name : std::string()) + ")";
}

// Copies the name and state of the item and, by recursion, of its whole subtree, while Item stays
// a borrowed pointer. The nodes do not follow later changes, so the tree is taken again after
// items are added, moved or deleted.
TSheetTreeNode NodeOf(TCustomDrawingItem& item) {
  TSheetTreeNode node{item.Name, &item, item.visible ? kStateShown : kStateHidden, {}};
  for (auto& child : item.Childs) node.Childs.push_back(NodeOf(*child));
  return node;
}

using TItemList = std::vector<std::unique_ptr<TCustomDrawingItem>>;

// The list that owns the item: its parent's children, or the sheet's top level when it has no
// parent. UpDown and DeleteObj still check that the item is really in it.
TItemList& ListHolding(TGDIPPlot& sheet, TCustomDrawingItem& item) {
  return item.ParentDrawingItem != nullptr ? item.ParentDrawingItem->Childs : sheet.Items;
}

// Counts by dynamic_cast, so classes derived from T count too; items inside groups do not.
template <class T>
int CountTopLevel(const TGDIPPlot& sheet) {
  return static_cast<int>(std::count_if(sheet.Items.begin(), sheet.Items.end(),
                                        [](const auto& item) { return dynamic_cast<const T*>(item.get()) != nullptr; }));
}

// Runs the chooser on the font and takes what it answers.
bool ChooseInto(TFont& font, const std::function<std::optional<TFont>(const TFont&)>& choose) {
  // A cancelled choice leaves the font as it was, and the false answer lets SetFont skip the
  // update of a group's children.
  const std::optional<TFont> chosen = choose(font);
  if (!chosen) return false;
  font = *chosen;
  return true;
}

}  // namespace

// The product is cut to a whole number, so 201 gives 301. It always has an answer; the optional
// only matches the narrowing steps.
std::optional<int> ZoomInWidth(int W) {
  return static_cast<int>(W * 1.5);
}

// The limit is tested on the old width, not the new one: 200 stays, while 201 still shrinks to
// 134.
std::optional<int> ZoomOutWidth(int W) {
  if (W <= kZoomOutMinWidth) return std::nullopt;
  return static_cast<int>(W / 1.5);
}

// Grows by 3 percent, cut to a whole number: 1000 gives 1030, but 33 or less comes back unchanged.
std::optional<int> WheelInWidth(int W) {
  return static_cast<int>(W * 1.03);
}

// Unlike ZoomOutWidth this still acts at exactly 200, giving 194; from 199 down it does nothing.
std::optional<int> WheelOutWidth(int W) {
  if (W < kZoomOutMinWidth) return std::nullopt;
  return static_cast<int>(W * 0.97);
}

std::string FullSizeText(int pageWidth, int pageHeight) {
  return "Полный размер: " + std::to_string(pageWidth) + " x " + std::to_string(pageHeight) + " точек";
}

std::string DaylightSketchCaption(const TGapRays& rays) {
  const std::string room = rays.Room != nullptr ? rays.Room->Name : std::string();
  return "Эскиз для расчёта КЕО помещения " + room + StoreySuffix(rays.Room);
}

// The diagram may belong to something other than a window, or to a window without a wall or room;
// the caption then names the diagram itself and leaves out the storey and building.
std::string InsolationSketchCaption(const TMeanSolarDiagramm& diagram) {
  const auto* gap = dynamic_cast<const TGap*>(diagram.GapObj);
  const TRoom* room = gap != nullptr && gap->RoomWall != nullptr ? gap->RoomWall->ParentRoom : nullptr;
  if (room == nullptr) return "Эскиз для расчёта инсоляции в точке " + diagram.Name;
  return "Эскиз для расчёта инсоляции помещения " + room->Name + StoreySuffix(room);
}

TSheetEditor::TSheetEditor() = default;
TSheetEditor::~TSheetEditor() = default;

// Selection goes first because it points into the old sheet, which is then freed before the new
// one is made.
void TSheetEditor::NewSheet(TWorld& world) {
  Selection = nullptr;
  sheet_.reset();
  sheet_ = std::make_unique<TGDIPPlot>();
  world_ = &world;
}

// The closing half of each Init method; the kind's own Init and PlotType must already be set. The
// resolution is remembered because SetWholeWidth and ZoomAll reuse it, and the world and page
// width are in place before the sheet is filled.
void TSheetEditor::Open(int pageWidth, int dpi) {
  dpi_ = dpi;
  sheet_->ParentWorld = world_;
  sheet_->SetPageWidth(pageWidth, dpi);
  sheet_->FillWorldObjects();
}

void TSheetEditor::InitPlan(TWorld& world, const TXYZ& pMin, const TXYZ& pMax, int pageWidth, int dpi) {
  NewSheet(world);
  sheet_->Init(dpi, TXYZ{0, 0, 0}, TXYZ{0, 0, 1}, pMin, pMax, 0);
  sheet_->PlotType = 0;
  Open(pageWidth, dpi);
}

// Kind 1 is the one kind whose legends take their unit from the sheet's own field instead of the
// world's active one.
void TSheetEditor::InitField(TWorld& world, TDelone* field, int pageWidth, int dpi) {
  NewSheet(world);
  sheet_->Init(dpi, field);
  sheet_->PlotType = 1;
  Open(pageWidth, dpi);
}

// The flag goes both to the sheet's Init and into PlotType, 2 for the plan and 3 otherwise, so the
// two must be changed together.
std::string TSheetEditor::InitDaylight(TWorld& world, const TGapRays& rays, bool isPlan, int pageWidth, int dpi) {
  NewSheet(world);
  sheet_->Init(dpi, rays, isPlan);
  sheet_->PlotType = isPlan ? 2 : 3;
  Open(pageWidth, dpi);
  return DaylightSketchCaption(rays);
}

std::string TSheetEditor::InitInsolation(TWorld& world, TMeanSolarDiagramm& diagram, int pageWidth, int dpi) {
  NewSheet(world);
  sheet_->Init(dpi, &diagram);
  sheet_->PlotType = 4;
  Open(pageWidth, dpi);
  return InsolationSketchCaption(diagram);
}

// Kind 5 lies outside the range 2 to 4, so a facade offers Refresh and the legend, yet
// PointerStatus gives it plane coordinates like the other kinds from 2 up.
void TSheetEditor::InitFacade(TWorld& world, TMicrofsGroup& group, int pageWidth, int dpi) {
  NewSheet(world);
  sheet_->Init(dpi, &group);
  sheet_->PlotType = 5;
  Open(pageWidth, dpi);
}

// With no sheet open the answer is true.
bool TSheetEditor::OffersRefreshAndLegend() const {
  return sheet_ == nullptr || sheet_->PlotType < 2 || sheet_->PlotType > 4;
}

// The root carries no item and state 0, neither shown nor hidden; without a sheet it comes back
// alone.
TSheetTreeNode TSheetEditor::Tree() const {
  TSheetTreeNode root{kRootNodeText, nullptr, 0, {}};
  if (sheet_ == nullptr) return root;
  for (auto& item : sheet_->Items) root.Childs.push_back(NodeOf(*item));
  return root;
}

// Sets both the editor's Selection and the sheet's SelectedItem. HitTest changes only the first,
// while saving and opening a title block or main sector read the second, so an item that was hit
// must pass through here before those commands see it.
void TSheetEditor::ShowProperties(TCustomDrawingItem* item) {
  if (sheet_ == nullptr) return;
  sheet_->UnselectAll();
  Selection = item;
  if (item == nullptr) return;
  sheet_->SelectedItem = item;
  item->Select();
}

// The index is checked at both ends because it may name no zone. The text returned still belongs
// to the title block.
TGPDrawingText* TSheetEditor::SelectedZoneText() const {
  const auto* stamp = dynamic_cast<const TGPHorizGostStamp*>(Selection);
  if (stamp == nullptr || stamp->ZoneIndex < 0 || stamp->ZoneIndex >= kStampZonesCount) return nullptr;
  return stamp->Zones[static_cast<std::size_t>(stamp->ZoneIndex)].Text.get();
}

// The item is unselected while Selection still points at it; ShowProperties then resets the
// pointer.
void TSheetEditor::ClearSelection() {
  if (Selection != nullptr) Selection->UnSelect();
  ShowProperties(nullptr);
}

int TSheetEditor::WholeWidth() const {
  return sheet_ != nullptr ? sheet_->AllImageRect.Width : 0;
}

void TSheetEditor::SetWholeWidth(int W) {
  if (sheet_ != nullptr) sheet_->SetPageWidth(W, dpi_);
}

void TSheetEditor::ZoomAll(int viewWidth) {
  if (sheet_ == nullptr) return;
  sheet_->UnsetViewPort();
  sheet_->SetPageWidth(viewWidth, dpi_);
}

// Up means towards the front of the list, which HitTest walks first, so reordering can change
// which of two overlapping items is picked. Only the owning pointers are swapped: the items stay
// where they are in memory and Selection remains valid.
bool TSheetEditor::UpDown(TCustomDrawingItem* item, bool isUp) {
  if (sheet_ == nullptr || item == nullptr) return false;
  TItemList& list = ListHolding(*sheet_, *item);
  const int at = PositionIn(list, item);
  const int to = isUp ? at - 1 : at + 1;
  // Refuses an item that is not in the list and a step past either end: in a list of three, Down
  // at index 2 would need index 3.
  if (at < 0 || to < 0 || to >= static_cast<int>(list.size())) return false;
  std::swap(list[static_cast<std::size_t>(at)], list[static_cast<std::size_t>(to)]);
  return true;
}

// Nothing is touched until the person has agreed and the item is known to be in its list.
bool TSheetEditor::DeleteObj(TCustomDrawingItem* item) {
  if (sheet_ == nullptr || item == nullptr) return false;
  if (!platform::AskYes("Вы действительно хотите удалить объект " + item->Name + "?")) return false;
  // Read now, since the parent is needed after the item has left the list.
  TCustomDrawingItem* parent = item->ParentDrawingItem;
  TItemList& list = ListHolding(*sheet_, *item);
  if (!Owns(list, item)) return false;
  // Every selection is cleared while the item is still alive, so none is left pointing at freed
  // memory.
  sheet_->UnselectAll();
  Selection = nullptr;
  // Ownership moves to a local, so the cells are laid out without the item and it is freed only
  // afterwards.
  std::unique_ptr<TCustomDrawingItem> removed = TakeOutOf(list, item);
  if (auto* cell = dynamic_cast<TGPDrawingCell*>(parent)) cell->ArrangeCells();
  removed.reset();
  return true;
}

// Changes this item's own flag only; its children keep theirs, and NodeOf reports each separately.
int TSheetEditor::ToggleVisible(TCustomDrawingItem& item) {
  item.visible = !item.visible;
  return item.visible ? kStateShown : kStateHidden;
}

// Takes the first top-level text group by class, not by name, and makes one only when none exists,
// so texts and callouts added one after another share a group.
TGPDrawingTextGroup& TSheetEditor::UserTexts() {
  for (auto& item : sheet_->Items)
    if (auto* group = dynamic_cast<TGPDrawingTextGroup*>(item.get())) return *group;
  auto& group = MakeDrawingItem<TGPDrawingTextGroup>(*sheet_, nullptr);
  group.Name = kUserTextsName;
  group.isManual = true;
  group.TxtSize = 5.0;
  group.SizeInMeters = false;
  return group;
}

// A new text or callout becomes the Selection at once, unlike a new scale bar or legend. The
// sheet's SelectedItem is not changed here.
TGPDrawingText& TSheetEditor::AddNewText(const TXYZ& pos) {
  auto& text = MakeDrawingItem<TGPDrawingText>(*sheet_, &UserTexts());
  text.Position = pos;
  text.isManual = true;
  Selection = &text;
  return text;
}

TGPDrawingTextArrow& TSheetEditor::AddNewCallout(const TXYZ& planePoint) {
  // The text stands this far (page millimetres) right of and above the point the arrow shows.
  constexpr double kCalloutReachMM = 12;
  // Turns page millimetres into metres of the plane: with CurDPmm 4 and SK 20 one millimetre is
  // 0.2, so the text stands 2.4 right and 2.4 up. A scale that is not positive gives 1 and avoids
  // dividing by zero.
  const double metresPerMM = sheet_->SK > 0 ? sheet_->CurDPmm / sheet_->SK : 1;
  const TXYZ textAt{planePoint.x + kCalloutReachMM * metresPerMM, planePoint.y + kCalloutReachMM * metresPerMM, 0};
  auto& callout = MakeDrawingItem<TGPDrawingTextArrow>(*sheet_, &UserTexts(), planePoint, textAt, 2, "");
  // Both ends are plane coordinates, and this flag makes ApplyDrag convert the drag to the plane
  // before moving them.
  callout.isPlane = true;
  callout.isManual = true;
  // The leader runs from the point to the text.
  callout.LineRotAngle = DirectionAngle2D(textAt, planePoint);
  callout.StartCap = 1;
  callout.EndCap = 0;
  callout.LineColor = 0;
  Selection = &callout;
  return callout;
}

// For a width of 130 the limit is 26 and the power 10; 20 fits and 50 does not, so the bar is 20
// long in steps of 4. The sign of the width is ignored.
TScaleBarSize ScaleBarFor(double planWidth) {
  const double most = std::fabs(planWidth) / 5;
  // Written as a negation so that NaN is caught along with zero; these and an infinite width get a
  // bar of 10 in steps of 2, since the logarithm below needs a positive finite number.
  if (!(most > 0) || !std::isfinite(most)) return {10, 2};
  const double power = std::pow(10.0, std::floor(std::log10(most)));
  double length = power;
  // The factors rise, so the last one that fits is the largest.
  for (const double factor : {2.0, 5.0})
    if (factor * power <= most) length = factor * power;
  return {length, length / 5};
}

TGPDrawingScale& TSheetEditor::AddNewScale(const TXYZ& pos) {
  // Counted before the new bar exists, as it would otherwise count itself.
  const int n = CountTopLevel<TGPDrawingScale>(*sheet_);
  const TScaleBarSize size = ScaleBarFor(sheet_->BBox2D[1].x - sheet_->BBox2D[0].x);
  auto& scale = MakeDrawingItem<TGPDrawingScale>(*sheet_, nullptr, size.Length, size.Step, pos);
  scale.Name = "Шкала #" + std::to_string(n + 1);
  scale.isManual = true;
  return scale;
}

// Without a field the unit is empty. An index outside the list of names still goes on to
// FieldSeriesUnit, but with an empty name, so the list is never read out of range.
std::string TSheetEditor::FieldUnit() const {
  const TDelone* field = sheet_->PlotType == 1            ? sheet_->ParentDelone
                         : sheet_->ParentWorld != nullptr ? sheet_->ParentWorld->ActiveDelone
                                                          : nullptr;
  if (field == nullptr) return {};
  const int series = field->CurValueIndex;
  const bool named = series >= 0 && series < static_cast<int>(field->ValuesNames.size());
  return FieldSeriesUnit(field->DataFieldType, series,
                         named ? field->ValuesNames[static_cast<std::size_t>(series)] : std::string());
}

TGPDrawingLegend& TSheetEditor::AddNewLegend(const TXYZ& pos) {
  const int n = CountTopLevel<TGPDrawingLegend>(*sheet_);
  const int scheme = sheet_->ParentWorld != nullptr ? sheet_->ParentWorld->Params.ColorShemeIDX : 0;
  auto& legend = MakeDrawingItem<TGPDrawingLegend>(*sheet_, nullptr, scheme, pos, 3.0, true);
  legend.Name = "Легенда #" + std::to_string(n + 1);
  legend.isManual = true;
  // The title is settled before KeepOnPage measures the frame; an empty unit leaves the legend
  // without a title.
  legend.TitleText = FieldUnit();
  legend.HasTitle = !legend.TitleText.empty();
  KeepOnPage(legend);
  return legend;
}

void TSheetEditor::KeepOnPage(TGPDrawingLegend& legend) {
  const std::optional<TGPRect> frame = legend.PageRect();
  if (!frame) return;
  const TGPRect& page = sheet_->AllImageRect;
  // One pixel to spare: the corner goes to the world and back through whole pixels.
  const auto inside = [](int at, int size, int pageFrom, int pageSize) {
    // On a page from 0 to 500 a frame 100 wide at 450 moves to 399. The outer max wins when the
    // frame is larger than the page, so its left or top edge stays in view.
    return std::max(pageFrom, std::min(at, pageFrom + pageSize - size - 1));
  };
  const TGPPoint corner{inside(frame->X, frame->Width, page.X, page.Width),
                        inside(frame->Y, frame->Height, page.Y, page.Height)};
  // A legend already inside keeps its exact corner, which the trip through whole pixels could
  // shift.
  if (corner.X == frame->X && corner.Y == frame->Y) return;
  legend.LeftTop = sheet_->PageToWorld(corner);
}

// Not a plain getter: when nothing is selected the tree item becomes the Selection and stays so.
TCustomDrawingItem* TSheetEditor::CommandItem(TCustomDrawingItem* treeItem) {
  if (Selection == nullptr) Selection = treeItem;
  return Selection;
}

// True means that the item has a font, even if the choice was cancelled; children are updated only
// after a real choice.
bool TSheetEditor::SetFont(TCustomDrawingItem& item,
                           const std::function<std::optional<TFont>(const TFont&)>& choose) {
  if (auto* group = dynamic_cast<TDrawingMicrofsGroup*>(&item)) {
    if (ChooseInto(group->TxtFont, choose)) group->UpdateChildsFont();
  } else if (auto* point = dynamic_cast<TGPDrawingMicrof*>(&item)) {
    ChooseInto(point->TxtFont, choose);
  } else if (auto* insolation = dynamic_cast<TDrawingInsolationGroup*>(&item)) {
    if (ChooseInto(insolation->TxtFont, choose)) insolation->UpdateChildsFont();
  } else if (auto* diagram = dynamic_cast<TGPDrawingInsDiagramm*>(&item)) {
    ChooseInto(diagram->TxtFont, choose);
  } else if (auto* sounds = dynamic_cast<TDrawingSoundsGroup*>(&item)) {
    if (ChooseInto(sounds->TxtFont, choose)) sounds->UpdateChildsFont();
  } else if (auto* sound = dynamic_cast<TGPDrawingSound*>(&item)) {
    ChooseInto(sound->TxtFont, choose);
  } else if (auto* texts = dynamic_cast<TGPDrawingTextGroup*>(&item)) {
    if (ChooseInto(texts->WinFont, choose)) texts->UpdateChildsFont();
  } else if (auto* border = dynamic_cast<TDrawingBorder*>(&item)) {
    ChooseInto(border->TxtFont, choose);
  } else {
    return false;
  }
  return true;
}

// The title block is tested with the plane point, everything else with the world point. The old
// Selection is lost even when nothing is hit.
TCustomDrawingItem* TSheetEditor::HitTest(const TXYZ& Pw, const TXYZ& Pp) {
  Selection = nullptr;
  if (sheet_ == nullptr) return nullptr;
  for (auto& held : sheet_->Items) {
    TCustomDrawingItem* item = held.get();
    TCustomDrawingItem* hit = nullptr;
    if (auto* stamp = dynamic_cast<TGPHorizGostStamp*>(item)) {
      if (stamp->UnderPoint(Pp)) hit = stamp;
    } else if (auto* legend = dynamic_cast<TGPDrawingLegend*>(item)) {
      if (legend->UnderPoint(Pw)) hit = legend;
    } else if (auto* scale = dynamic_cast<TGPDrawingScale*>(item)) {
      if (scale->UnderPoint(Pw)) hit = scale;
    } else if (auto* text = dynamic_cast<TGPDrawingText*>(item)) {
      // A callout answers by its leader, a text by its outline.
      if (text->UnderPoint(Pw)) hit = text;
    } else if (auto* texts = dynamic_cast<TGPDrawingTextGroup*>(item)) {
      hit = texts->TextUnderPoint(Pw);
    } else if (auto* sector = dynamic_cast<TCustomDrawingSector*>(item)) {
      hit = sector->ArrowUnderPoint(Pw);
    } else if (auto* gap = dynamic_cast<TInsolationGapDrawing*>(item)) {
      // Its answer stands, even none, unless a later item is hit.
      Selection = gap->ObjectUnderPoint(Pw);
      // Skips the break below, so a text later in the list can still replace this answer.
      continue;
    }
    if (hit != nullptr) {
      Selection = hit;
      break;
    }
  }
  return Selection;
}

// The offset is anchor minus press point, so that MoveLive keeps the grabbed spot under the
// pointer: corner (10, 5) pressed at (12, 6) gives (-2, -1), and a pointer at (20, 10) puts the
// corner at (18, 9).
std::optional<TXYZ> TSheetEditor::GrabOffset(const TCustomDrawingItem& item, const TXYZ& MDown) const {
  const auto minus = [](const TXYZ& a, const TXYZ& b) { return TXYZ{a.x - b.x, a.y - b.y, a.z - b.z}; };
  if (const auto* legend = dynamic_cast<const TGPDrawingLegend*>(&item)) return minus(legend->LeftTop, MDown);
  if (const auto* scale = dynamic_cast<const TGPDrawingScale*>(&item)) return minus(scale->LeftTop, MDown);
  // Must come before the text test: a callout is a text too and would otherwise be given an offset
  // from its Position.
  if (dynamic_cast<const TGPDrawingTextArrow*>(&item) != nullptr) return std::nullopt;
  if (const auto* text = dynamic_cast<const TGPDrawingText*>(&item)) return minus(text->Position, MDown);
  return std::nullopt;
}

bool TSheetEditor::MoveLive(TCustomDrawingItem& item, const TXYZ& Pw, const TXYZ& ShiftVal) {
  const TXYZ corner{Pw.x + ShiftVal.x, Pw.y + ShiftVal.y, Pw.z + ShiftVal.z};
  if (auto* legend = dynamic_cast<TGPDrawingLegend*>(&item)) {
    legend->LeftTop = corner;
    return true;
  }
  if (auto* scale = dynamic_cast<TGPDrawingScale*>(&item)) {
    scale->LeftTop = corner;
    return true;
  }
  return false;
}

void TSheetEditor::ApplyDrag(TCustomDrawingItem& item, const TXYZ& MDown, const TXYZ& MUp) {
  auto* text = dynamic_cast<TGPDrawingText*>(&item);
  if (text == nullptr || sheet_ == nullptr) return;
  TXYZ down = MDown;
  TXYZ up = MUp;
  if (text->isPlane) {
    // Both ends are converted before they are subtracted, so the shift is in the same coordinates
    // as the anchors.
    down = TransformPoint(MDown, sheet_->PlaneMatrix);
    up = TransformPoint(MUp, sheet_->PlaneMatrix);
  }
  // Down minus up, which is then subtracted: a press at 3 and release at 5 give -2, and a point at
  // 10 goes to 12.
  const TXYZ D{down.x - up.x, down.y - up.y, down.z - up.z};
  const auto moved = [&D](const TXYZ& p) { return TXYZ{p.x - D.x, p.y - D.y, p.z - D.z}; };
  // No return here: the ends of the leader are still to be moved by the callout branch below.
  if (auto* threePoints = dynamic_cast<TGPDrawing3PointsTextArrow*>(text)) threePoints->MidPoint = moved(threePoints->MidPoint);
  if (auto* callout = dynamic_cast<TGPDrawingTextArrow*>(text)) {
    callout->StartPoint = moved(callout->StartPoint);
    callout->EndPoint = moved(callout->EndPoint);
    return;
  }
  text->Position = moved(text->Position);
}

bool TSheetEditor::PlaceableAt(TPlotOperations op, const TXYZ& planePoint, int pageX, int pageY) const {
  if (sheet_ == nullptr) return false;
  // A callout's arrow shows a place of the map.
  if (op == TPlotOperations::pAddCallout) return InsideSheetBox(planePoint);
  const TGPRect& page = sheet_->AllImageRect;
  // The far edges are excluded: a page at 0 with width 560 accepts pixels 0 to 559.
  return pageX >= page.X && pageX < page.X + page.Width && pageY >= page.Y && pageY < page.Y + page.Height;
}

bool TSheetEditor::InsideSheetBox(const TXYZ& planePoint) const {
  if (sheet_ == nullptr) return false;
  // The two corners may come in either order, hence the min and max on each axis.
  const TXYZ& lo = sheet_->BBox2D[0];
  const TXYZ& hi = sheet_->BBox2D[1];
  return planePoint.x >= std::min(lo.x, hi.x) && planePoint.x <= std::max(lo.x, hi.x) &&
         planePoint.y >= std::min(lo.y, hi.y) && planePoint.y <= std::max(lo.y, hi.y);
}

std::string TSheetEditor::PointerStatus(const TXYZ& world, const TXYZ& plane) const {
  const bool planeKind = sheet_ != nullptr && sheet_->PlotType >= 2;
  const TXYZ& p = planeKind ? plane : world;
  return "x = " + FormatFloat("0.###", p.x) + "  |  y = " + FormatFloat("0.###", p.y);
}

// MakeDefaults runs before the refill and SetDefaults after it, which is how the styles are
// carried over to the refilled items; the order must stay.
void TSheetEditor::Refresh() {
  if (sheet_ == nullptr) return;
  Selection = nullptr;
  sheet_->UnselectAll();
  sheet_->MakeDefaults();
  sheet_->isNew = false;
  sheet_->FillWorldObjects();
  sheet_->SetDefaults();
}

// May be called before any sheet is open. An exception leaving it would end the program, because
// it is noexcept.
void TSheetEditor::ForgetObject(const TWorldBasis* obj) noexcept {
  if (sheet_ != nullptr) sheet_->ForgetObject(obj);
}

}  // namespace editor
