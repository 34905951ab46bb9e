#pragma once
// The drawing-sheet editor without its window: the sheet it owns, the item chosen, the mouse
// operation armed, the tree of items it shows, the zoom steps, and the commands that add,
// delete, reorder, hide and restyle items. The window "Подготовка печати" is thin over it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TCustomDrawingItem;
class TDelone;
class TGDIPPlot;
class TGPDrawingLegend;
class TGPDrawingScale;
class TGPDrawingText;
class TGPDrawingTextArrow;
class TGPDrawingTextGroup;
class TMeanSolarDiagramm;
class TMicrofsGroup;
class TWorld;
class TWorldBasis;
struct TGapRays;

namespace editor {

// The pending mouse operation; the editor enters only pDefault and the four placements.
enum class TPlotOperations {
  pDefault,
  pMoveSelection,
  pCopy,
  pDrawLine,
  pDrawPolyline,
  pDrawPolygon,
  pAddText,
  pAddScale,
  pAddLegend,
  pAddCallout
};

// A scale bar's length and the step of its divisions, metres.
struct TScaleBarSize {
  double Length = 0;
  double Step = 0;
};
// The scale bar a plan of that width (metres) is given: a round length (1, 2 or 5 times a power
// of ten) of at most a fifth of the width, in five divisions.
TScaleBarSize ScaleBarFor(double planWidth);

inline constexpr const char* kRootNodeText = "Макет";
inline constexpr const char* kUserTextsName = "Пользовательские тексты";

// The tree state of an item: 1 shown, 2 hidden.
inline constexpr int kStateShown = 1;
inline constexpr int kStateHidden = 2;

// One node of the item tree: the root holds the sheet (item none), the others an item.
struct TSheetTreeNode {
  std::string Text;
  TCustomDrawingItem* Item = nullptr;
  int State = 0;
  std::vector<TSheetTreeNode> Childs;
};

// The new whole page width of each zoom step, none when the step does nothing.
std::optional<int> ZoomInWidth(int W);
std::optional<int> ZoomOutWidth(int W);
std::optional<int> WheelInWidth(int W);
std::optional<int> WheelOutWidth(int W);

// "Полный размер: 560 x 395 точек".
std::string FullSizeText(int pageWidth, int pageHeight);

// The caption of a daylight sketch and of an insolation sheet.
std::string DaylightSketchCaption(const TGapRays& rays);
std::string InsolationSketchCaption(const TMeanSolarDiagramm& diagram);

class TSheetEditor {
 public:
  TSheetEditor();
  ~TSheetEditor();

  // Each opening replaces the sheet: made by kind, filled from the world, its whole page
  // pageWidth pixels wide at dpi; the selection is forgotten. The caption for kinds 2 to 4.
  void InitPlan(TWorld& world, const TXYZ& pMin, const TXYZ& pMax, int pageWidth, int dpi);
  void InitField(TWorld& world, TDelone* field, int pageWidth, int dpi);
  std::string InitDaylight(TWorld& world, const TGapRays& rays, bool isPlan, int pageWidth, int dpi);
  std::string InitInsolation(TWorld& world, TMeanSolarDiagramm& diagram, int pageWidth, int dpi);
  void InitFacade(TWorld& world, TMicrofsGroup& group, int pageWidth, int dpi);

  TGDIPPlot* Sheet() const { return sheet_.get(); }
  TWorld* World() const { return world_; }
  int Dpi() const { return dpi_; }
  // Kinds 2 to 4 have neither Refresh nor Add legend.
  bool OffersRefreshAndLegend() const;

  TCustomDrawingItem* Selection = nullptr;
  TPlotOperations ActiveOp = TPlotOperations::pDefault;

  // The tree: the root "Макет" with every item below, in list order.
  TSheetTreeNode Tree() const;
  // Makes the item the sheet's selected one (none: nothing selected).
  void ShowProperties(TCustomDrawingItem* item);
  void ClearSelection();

  // The whole page width, and a new one at the editor's resolution.
  int WholeWidth() const;
  void SetWholeWidth(int W);
  // "Всё видно": the view port removed, the page as wide as the view.
  void ZoomAll(int viewWidth);

  // Up (isUp) or Down among its siblings; false when it has no such neighbour.
  bool UpDown(TCustomDrawingItem* item, bool isUp);
  // Asks "Вы действительно хотите удалить объект <name>?"; on Yes takes the item out of its
  // list (a title-block cell's parent lays its cells out again) and frees it. True when deleted.
  bool DeleteObj(TCustomDrawingItem* item);
  // Flips the item's visibility; its new tree state.
  int ToggleVisible(TCustomDrawingItem& item);

  // The placements at a world point. A legend is titled with the unit of the sheet's field (a
  // plan's: the world's active field) and moved in so that it keeps to the page.
  TGPDrawingText& AddNewText(const TXYZ& pos);
  TGPDrawingScale& AddNewScale(const TXYZ& pos);
  TGPDrawingLegend& AddNewLegend(const TXYZ& pos);
  // A callout among the person's texts, its arrow at the plane point and its text up and to the
  // right of it.
  TGPDrawingTextArrow& AddNewCallout(const TXYZ& planePoint);
  // Whether an armed placement may go at the plane point of that page pixel: a legend, a scale bar
  // or a text anywhere on the page, the margins included; a callout inside the sheet's plane box.
  bool PlaceableAt(TPlotOperations op, const TXYZ& planePoint, int pageX, int pageY) const;

  // The selection, else the given tree item, for the font and text commands.
  TCustomDrawingItem* CommandItem(TCustomDrawingItem* treeItem);
  // Gives a chosen font to the item by its class, a group passing it on to its children. The
  // chooser gets the item's font and answers the new one, none when cancelled. False when the
  // item has no font.
  bool SetFont(TCustomDrawingItem& item, const std::function<std::optional<TFont>(const TFont&)>& choose);

  // The item under the pointer (Pw its world point, Pp its plane point), walking the top-level
  // items in order: the title block, a legend, a scale bar, a callout by its leader, a text by its
  // outline, a text of a text group, a callout of a daylight sector; each hit ends the walk but an
  // insolation window drawing, whose answer (even none) stands until a later item is hit. The
  // answer becomes the Selection.
  TCustomDrawingItem* HitTest(const TXYZ& Pw, const TXYZ& Pp);
  // The anchor of a draggable item (a legend's or scale bar's corner, a text's position) minus
  // the press point; none for an item that moves otherwise or not at all.
  std::optional<TXYZ> GrabOffset(const TCustomDrawingItem& item, const TXYZ& MDown) const;
  // Moves a legend or a scale bar during the drag: its corner to Pw + ShiftVal. False for others.
  bool MoveLive(TCustomDrawingItem& item, const TXYZ& Pw, const TXYZ& ShiftVal);
  // Applies a finished drag from MDown to MUp (world points): callouts move their leader ends,
  // texts their position (in plane coordinates when anchored in the plane); legends, scale bars
  // and the rest do not move here.
  void ApplyDrag(TCustomDrawingItem& item, const TXYZ& MDown, const TXYZ& MUp);

  // The text of the title block zone the last hit test found, when the selection is a title
  // block; none otherwise.
  TGPDrawingText* SelectedZoneText() const;

  // Whether a plane point lies in the sheet's plane box, bounds included.
  bool InsideSheetBox(const TXYZ& planePoint) const;
  // The status text of the pointer: world coordinates on plans and fields, plane ones on the
  // other kinds: "x = 12.5  |  y = -3.125".
  std::string PointerStatus(const TXYZ& world, const TXYZ& plane) const;

  // Refills the sheet from the world, keeping the user's items and each tagged item's style;
  // the selection is forgotten.
  void Refresh();
  // A model object the world deleted: the sheet forgets it.
  void ForgetObject(const TWorldBasis* obj) noexcept;

 private:
  // The unit of the values of the field the sheet shows; empty when none is known.
  std::string FieldUnit() const;
  void KeepOnPage(TGPDrawingLegend& legend);
  // The group of the person's own texts, made when there is none yet.
  TGPDrawingTextGroup& UserTexts();
  void NewSheet(TWorld& world);
  void Open(int pageWidth, int dpi);

  std::unique_ptr<TGDIPPlot> sheet_;
  TWorld* world_ = nullptr;
  int dpi_ = 96;
};

}  // namespace editor
