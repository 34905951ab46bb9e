// The page of the print layout window: opening, the page model, the tree of the user's items,
// adding and deleting items, the mouse, zoom and printing the page over printer pages.

#include "views/drawings/print2d/Print2DPlot.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "core/Delone.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/drawings/canvas/PagePrinting.h"
#include "views/drawings/canvas/PrinterSink.h"
#include "world/Architect.h"

namespace print2d {

namespace {

// Plan pages take objects of any height.
constexpr double kPlanZRange = 5000;
// The label fonts of sources and points, and the fonts no operation draws with.
constexpr int kMainFontSize = 10;
constexpr int kSubFontSize = 8;
// The scale bar of a page narrower than 100 m, and of a wider one.
constexpr double kWidePlan = 100;
// How many one-pixel steps a fitted page may still take to fit.
constexpr int kFitSteps = 16;
// The newest drawing failures kept.
constexpr std::size_t kKeptFailures = 50;

// Cuts toward zero, so a length in pixels is never rounded up.
int Trunc(double v) {
  return static_cast<int>(std::trunc(v));
}

TFont FontOf(const char* name, TColor color, int size) {
  TFont font;
  font.Name = name;
  font.Color = color;
  font.Size = size;
  return font;
}

template <class T>
bool Remove(std::vector<std::unique_ptr<T>>& list, const TPlotObject* item) {
  // Items are matched by address. Erasing the entry destroys the item, so the pointer passed in
  // must not be used after a true result.
  const auto at = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

}  // namespace

// Day values come first and night values follow 11 places later: 0 to 8 are the octave bands, 9 is
// La and 10 is MaxLa, then 11 to 21 repeat this for the night. Index 13, for example, reads
// night.Okt[2]. Other indexes give no value.
std::optional<TMicValue> MicValueOf(const TMicrofObj& mic, int MicValueIndex) {
  constexpr const char* kDb = ", дБ)";
  constexpr const char* kDbA = ", дБА)";
  const TSoundVals& day = mic.Lp.Day;
  const TSoundVals& night = mic.Lp.Night;
  if (MicValueIndex >= 0 && MicValueIndex <= 8) return TMicValue{day.Okt[static_cast<std::size_t>(MicValueIndex)], kDb};
  if (MicValueIndex == 9) return TMicValue{day.La, kDbA};
  if (MicValueIndex == 10) return TMicValue{day.MaxLa, kDbA};
  if (MicValueIndex >= 11 && MicValueIndex <= 19)
    return TMicValue{night.Okt[static_cast<std::size_t>(MicValueIndex - 11)], kDb};
  if (MicValueIndex == 20) return TMicValue{night.La, kDbA};
  if (MicValueIndex == 21) return TMicValue{night.MaxLa, kDbA};
  return std::nullopt;
}

std::string PictureFileName(const std::string& name, int filterIndex) {
  static const std::array<const char*, 4> extensions{".svg", ".pdf", ".jpg", ".bmp"};
  // filterIndex counts from 1; outside 1 to 4 the name is returned as it came.
  if (filterIndex < 1 || filterIndex > static_cast<int>(extensions.size())) return name;
  const std::string ext = extensions[static_cast<std::size_t>(filterIndex - 1)];
  // A name shorter than four characters is compared whole, as substr must not start before the
  // beginning.
  std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : name;
  // The unsigned char parameter matters: tolower is undefined for negative values, which bytes of
  // non-ASCII names can be.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Only the chosen extension counts. With filter 1 "plan.SVG" stays as it is, while "plan.pdf"
  // becomes "plan.pdf.svg".
  return tail == ext ? name : name + ext;
}

// ---- Creation and opening ------------------------------------------------------------------------

TPrint2DPlot::TPrint2DPlot()
    : MainFont(FontOf("Arial", kBlack, kMainFontSize)),
      SubFont(FontOf("Arial", kGrey, kSubFontSize)),
      SoundFont(DefaultItemFont()),
      MicFont(DefaultItemFont()) {
  // A text object kept outside UserLabelsList, so it is neither listed in the tree nor found by
  // HitTest.
  IsolinesDefFont = std::make_unique<TPlotText>(this, TXYZ{0, 0, 0}, 0, 0, "FontForIsolines");
  IsolinesDefFont->NoShowTextInProps = true;
}

TPrint2DPlot::~TPrint2DPlot() = default;

void TPrint2DPlot::RecordFailure(const std::string& where, const std::exception& error) {
  const std::string text = where + ": " + error.what();
  std::cerr << "print layout: " << text << '\n';
  failures_.push_back(text);
  // At most one entry is added per call, so dropping one from the front is enough to hold the
  // limit.
  if (failures_.size() > kKeptFailures) failures_.erase(failures_.begin());
}

void TPrint2DPlot::BoundPolyFromBox(const TXYZ& lower, const TXYZ& upper) {
  // Closed ring starting at the lower-left corner. Index 3 is the upper-left one, which DoInit
  // takes as the place of the scale bar.
  BoundPoly = {lower, {upper.x, lower.y, lower.z}, upper, {lower.x, upper.y, upper.z}, lower};
}

bool TPrint2DPlot::InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax, int imageWidth) {
  try {
    PlotType = 0;
    // Only the address is kept, so the world has to live as long as the page uses it.
    ParentWorld = &fWorld;
    // The corners of a dragged rectangle may come in any order.
    const TXYZ lower{std::min(pMin.x, pMax.x), std::min(pMin.y, pMax.y), pMin.z};
    // Only x and y are sorted; the heights are passed on as given.
    const TXYZ upper{std::max(pMin.x, pMax.x), std::max(pMin.y, pMax.y), pMax.z};
    // The box gets the fixed height range, while BoundPoly below keeps the heights of the two
    // corners.
    PlotBBox = {TXYZ{lower.x, lower.y, -kPlanZRange}, TXYZ{upper.x, upper.y, kPlanZRange}};
    BoundPolyFromBox(lower, upper);
    DoInit(imageWidth);
    return true;
  } catch (const std::exception& error) {
    RecordFailure("InitPlot", error);
    // The user gets the general message; the exact cause is kept by RecordFailure.
    platform::ShowMessage(kOpeningFailed);
    return false;
  }
}

bool TPrint2DPlot::InitPlot(TDelone& Delone, int imageWidth) {
  try {
    PlotType = 1;
    // Kept by address; ForgetObject clears it when the field is deleted.
    ParentDelone = &Delone;
    // This box is used as it is; SetImagesSize throws if it has no width, and the opening then
    // fails here.
    PlotBBox = Delone.BoundBox2D;
    BoundPolyFromBox(PlotBBox[0], PlotBBox[1]);
    DoInit(imageWidth);
    return true;
  } catch (const std::exception& error) {
    RecordFailure("InitPlot", error);
    platform::ShowMessage(kOpeningFailed);
    return false;
  }
}

// Lays out a fresh page once PlotBBox and BoundPoly are set. The order matters: the frame takes
// its sizes from the scale bar, the margins in metres need the scale from SetImagesSize, and the
// drawing comes last because laying out the page clears it.
void TPrint2DPlot::DoInit(int imageWidth) {
  const double w = PlotBBox[1].x - PlotBBox[0].x;
  // Both sizes follow the width of the plan: 200 m give 2 and 10.
  TextExtent = w / 100;
  IsolinesExtent = w / 20;
  ShowIsolines = true;
  ShowColorFields = true;
  FillWorldObjects();
  ScaleLine = std::make_unique<TDrawingScale>(this);
  ScaleLine->LeftTop = BoundPoly.at(3);
  ScaleLine->visible = false;
  ScaleLine->BorderVisible = false;
  ScaleLine->BrushColor = kWhite;
  // A page of exactly 100 m counts as wide.
  const bool wide = w >= kWidePlan;
  ScaleLine->LineWidth = wide ? 100 : 10;
  ScaleLine->LineHeight = wide ? 2 : 0.5;
  ScaleLine->MinTick = 1;
  ScaleLine->MaxTick = wide ? 10 : 1;
  Border = std::make_unique<TDrawingBorder>(this);
  Border->visible = true;
  Border->LineHeight = 1;
  // Labels are 4 m high on a wide page and 1 m on a narrow one.
  Border->TicksHeight = 2 * ScaleLine->LineHeight;
  // The grid step equals the bar's length: 100 m on a wide page, 10 m on a narrow one.
  Border->NetXStep = Trunc(ScaleLine->LineWidth);
  Border->NetYStep = Border->NetXStep;
  SetImagesSize(imageWidth);
  if (OnTreeChanged) OnTreeChanged();
  // The scale is known now, so the pixel margins can be stored in metres, the form that
  // ReinitBorders scales from.
  if (SK != 0) {
    BordersReal.Left = BordersInt.Left / SK;
    BordersReal.Top = BordersInt.Top / SK;
    BordersReal.Right = BordersInt.Right / SK;
    BordersReal.Bottom = BordersInt.Bottom / SK;
  }
  // Replaces the left and bottom margins with twice the label height, 8 m on a wide page, and lays
  // the page out again with them.
  Border->ChangeTicksHeight();
  DrawAll();
}

// ---- Page model ----------------------------------------------------------------------------------

void TPrint2DPlot::SetImagesSize(int MaxWidth) {
  const double w = PlotBBox[1].x - PlotBBox[0].x;
  const double h = PlotBBox[1].y - PlotBBox[0].y;
  // The conditions are negated so that NaN fails as well. A height of zero is allowed. The check
  // stands before any change, so a rejected rectangle leaves the present page untouched.
  if (!(w > 0) || !std::isfinite(w) || !(h >= 0) || !std::isfinite(h))
    throw std::invalid_argument("прямоугольник страницы не имеет ширины");
  // A page keeps at least one pixel of drawing, so that its scale stays positive.
  GlobalMaxWidth = std::max(1, MaxWidth);
  // Drops what was drawn for the old size; callers follow up with DrawAll.
  page_.Clear();
  // Pixels per metre: 800 pixels for 200 m give 4. The conversions between plan and page all
  // depend on it.
  SK = GlobalMaxWidth / w;
  // Keeps the proportions of the plan: 200 by 100 m at 800 pixels gives 400.
  GlobalMaxHeight = Trunc(GlobalMaxWidth * (h / w));
  // Uses the pixel margins as they stand, so after a change of BordersReal ReinitBorders has to
  // run first.
  pageWidth_ = GlobalMaxWidth + BordersInt.Left + BordersInt.Right;
  pageHeight_ = GlobalMaxHeight + BordersInt.Top + BordersInt.Bottom;
}

void TPrint2DPlot::ReinitBorders() {
  // Metres to whole pixels: 8 m at 4 pixels per metre become 32.
  BordersInt.Left = Trunc(BordersReal.Left * SK);
  BordersInt.Top = Trunc(BordersReal.Top * SK);
  BordersInt.Right = Trunc(BordersReal.Right * SK);
  BordersInt.Bottom = Trunc(BordersReal.Bottom * SK);
}

int TPrint2DPlot::IX(double val) const {
  // With a left margin of 32, a scale of 4 and a plan starting at x 100, the value 110 lands on
  // pixel 72.
  return BordersInt.Left + Trunc(SK * (val - PlotBBox[0].x));
}

int TPrint2DPlot::IY(double val) const {
  // Plan y grows upwards and pixel y downwards, so the distance is subtracted from the lower edge
  // of the drawing.
  return GlobalMaxHeight + BordersInt.Top - Trunc(SK * (val - PlotBBox[0].y));
}

double TPrint2DPlot::RX(int val) const {
  // Inverse of IX up to its truncation: in the same example both 110 and 110.2 go to pixel 72,
  // which comes back as 110. SK must not be zero, so the page has to be laid out before.
  return (val - BordersInt.Left) / SK + PlotBBox[0].x;
}

double TPrint2DPlot::RY(int val) const {
  return (GlobalMaxHeight + BordersInt.Top - val) / SK + PlotBBox[0].y;
}

TXYZ TPrint2DPlot::WorldAt(int X, int Y) const {
  return TXYZ{RX(X), RY(Y), 0};
}

void TPrint2DPlot::RefillObjects() {
  FillWorldObjects();
  DrawAll();
}

// ---- Tree and selection --------------------------------------------------------------------------

bool TPrint2DPlot::IsVisible(const TPlotObject& item) {
  // TPlotObject has no visibility flag, so each class is tried in turn. A new item class has to be
  // added here and in ToggleVisible, and in AnchorOf and MoveAnchor if it can be dragged.
  if (const auto* text = dynamic_cast<const TPlotText*>(&item)) return text->visible;
  if (const auto* legend = dynamic_cast<const TDrawingLegend*>(&item)) return legend->visible;
  if (const auto* scale = dynamic_cast<const TDrawingScale*>(&item)) return scale->visible;
  if (const auto* frame = dynamic_cast<const TDrawingBorder*>(&item)) return frame->visible;
  return false;
}

int TPrint2DPlot::ToggleVisible(TPlotObject& item) {
  if (auto* text = dynamic_cast<TPlotText*>(&item)) text->visible = !text->visible;
  if (auto* legend = dynamic_cast<TDrawingLegend*>(&item)) legend->visible = !legend->visible;
  if (auto* scale = dynamic_cast<TDrawingScale*>(&item)) scale->visible = !scale->visible;
  if (auto* frame = dynamic_cast<TDrawingBorder*>(&item)) frame->visible = !frame->visible;
  // Returns the new state for the tree and does not redraw the page; that is left to the caller.
  return IsVisible(item) ? kStateShown : kStateHidden;
}

TPrint2DTreeNode TPrint2DPlot::Tree() const {
  const auto node = [](std::string text, TPlotObject* item) {
    // Group nodes have no item and get state 0. The item pointers do not own anything and become
    // invalid when the item is deleted.
    return TPrint2DTreeNode{std::move(text), item, item != nullptr ? (IsVisible(*item) ? kStateShown : kStateHidden) : 0, {}};
  };
  TPrint2DTreeNode root{kRootNodeText, nullptr, 0, {}};
  root.Childs.push_back(node(kGridNodeText, Border.get()));
  root.Childs.push_back(node(kScaleNodeText, ScaleLine.get()));
  TPrint2DTreeNode legends = node(kLegendsNodeText, nullptr);
  for (std::size_t i = 0; i < Legends.size(); ++i) {
    std::string caption = "#";
    // Numbered by position, so deleting the first legend turns "#2" into "#1".
    caption += std::to_string(i + 1);
    legends.Childs.push_back(node(std::move(caption), Legends[i].get()));
  }
  root.Childs.push_back(std::move(legends));
  TPrint2DTreeNode texts = node(kTextsNodeText, nullptr);
  for (const auto& text : UserLabelsList)
    texts.Childs.push_back(node(text->StrLines.empty() ? std::string() : text->StrLines.front(), text.get()));
  root.Childs.push_back(std::move(texts));
  return root;
}

void TPrint2DPlot::ShowProperties(TPlotObject* Obj) {
  // A null object empties the panel but leaves the selection alone.
  if (Obj != nullptr) Selection = Obj;
  if (OnShowProperties) OnShowProperties(Obj);
}

// ---- Items ---------------------------------------------------------------------------------------

TPlotText* TPrint2DPlot::AddNewText(const TXYZ& p) {
  try {
    auto text = std::make_unique<TPlotText>(this, p, 0, 1.0, "");
    // The object lives on the heap, so this pointer stays valid when its owner moves into the
    // list.
    TPlotText* added = text.get();
    // The dialog runs before the text is added: if it throws, the text is destroyed and the list
    // is unchanged.
    text->SetProps();
    UserLabelsList.push_back(std::move(text));
    Selection = added;
    if (OnTreeChanged) OnTreeChanged();
    DrawAll();
    // A text placed by the mouse arrives here in text mode, so this toggle ends the mode after one
    // text. After an exception it is not reached and the mode stays on.
    SwitchAddText();
    return added;
  } catch (const std::exception& error) {
    RecordFailure("AddNewText", error);
    platform::ShowMessage(error.what());
    return nullptr;
  }
}

TDrawingLegend* TPrint2DPlot::AddLegend() {
  // There is no scale bar before the page is opened, and the legend takes its size from it.
  if (ScaleLine == nullptr) return nullptr;
  const TXYZ& lo = PlotBBox[0];
  const TXYZ& hi = PlotBBox[1];
  // The middle of the top edge: a plan from x 100 to 300 puts the legend's corner at 200.
  const TXYZ place{hi.x - (hi.x - lo.x) / 2, hi.y, hi.z};
  // Starts as a vertical legend on scheme 0, with a unit of about 8.33 m for a bar of 100 m.
  auto legend = std::make_unique<TDrawingLegend>(this, 0, place, ScaleLine->LineWidth / 12, true);
  legend->visible = true;
  legend->QuerySheme();
  TDrawingLegend* added = legend.get();
  Legends.push_back(std::move(legend));
  Selection = added;
  if (OnTreeChanged) OnTreeChanged();
  DrawAll();
  return added;
}

bool TPrint2DPlot::DeleteObject() {
  if (Selection == nullptr) return false;
  const char* question = nullptr;
  if (dynamic_cast<TDrawingLegend*>(Selection) != nullptr) question = kDeleteLegendQuestion;
  if (dynamic_cast<TPlotText*>(Selection) != nullptr) question = kDeleteTextQuestion;
  // The question stays null for the scale bar and the frame, so they cannot be deleted, only
  // hidden.
  if (question == nullptr || !platform::AskYes(question)) return false;
  if (!Remove(Legends, Selection) && !Remove(UserLabelsList, Selection)) return false;
  // The item is already destroyed, so the pointer has to go before the tree callback and the
  // redraw can use it.
  Selection = nullptr;
  if (OnTreeChanged) OnTreeChanged();
  DrawAll();
  return true;
}

// Changes the selection as well as returning it: a miss clears it. Later tests override earlier
// ones, so texts win over legends and legends over the scale bar, and within a list the last item
// wins. The frame is not tested.
TPlotObject* TPrint2DPlot::HitTest(const TXYZ& p) {
  Selection = nullptr;
  if (ScaleLine != nullptr && ScaleLine->UnderPoint(p)) Selection = ScaleLine.get();
  for (const auto& legend : Legends)
    if (legend->UnderPoint(p)) Selection = legend.get();
  for (const auto& text : UserLabelsList)
    if (text->UnderPoint(p)) Selection = text.get();
  return Selection;
}

std::optional<TXYZ> TPrint2DPlot::AnchorOf(const TPlotObject& item) const {
  if (const auto* legend = dynamic_cast<const TDrawingLegend*>(&item)) return legend->LeftTop;
  if (const auto* scale = dynamic_cast<const TDrawingScale*>(&item)) return scale->LeftTop;
  if (const auto* text = dynamic_cast<const TPlotText*>(&item)) return text->Position;
  // The frame has no anchor, so it cannot be dragged.
  return std::nullopt;
}

void TPrint2DPlot::MoveAnchor(TPlotObject& item, const TXYZ& p) {
  // Covers the same classes as AnchorOf; other items are left where they are.
  if (auto* legend = dynamic_cast<TDrawingLegend*>(&item)) legend->LeftTop = p;
  if (auto* scale = dynamic_cast<TDrawingScale*>(&item)) scale->LeftTop = p;
  if (auto* text = dynamic_cast<TPlotText*>(&item)) text->Position = p;
}

// ---- Mouse ---------------------------------------------------------------------------------------

void TPrint2DPlot::MouseDown(int X, int Y) {
  MouseDownPnt = {X, Y};
  MDown = WorldAt(X, Y);
  // Only a press on an item starts a drag; the hand cursor was set by the last hover in MouseMove.
  if (Cursor != TPageCursor::HandPoint || Selection == nullptr) return;
  if (const std::optional<TXYZ> anchor = AnchorOf(*Selection))
    ShiftVal = TXYZ{anchor->x - MDown.x, anchor->y - MDown.y, anchor->z - MDown.z};
}

TPageMove TPrint2DPlot::MouseMove(int X, int Y, bool leftDown) {
  TPageMove move;
  MouseMovePnt = {X, Y};
  MMove = WorldAt(X, Y);
  // Not tested while the button is down, as a fast drag that leaves the item would lose the
  // selection. The text cursor is kept too, since it marks the mode for adding texts.
  if (!leftDown && Cursor != TPageCursor::IBeam)
    Cursor = HitTest(MMove) != nullptr ? TPageCursor::HandPoint : TPageCursor::Default;
  if (leftDown) {
    if (Cursor == TPageCursor::HandPoint && Selection != nullptr) {
      if (AnchorOf(*Selection).has_value()) {
        // Adding the offset from MouseDown keeps the item from jumping to the pointer: anchor (10,
        // 20) pressed at (12, 19) gives (-2, 1), and moving to (15, 19) puts the anchor at (13,
        // 20).
        MoveAnchor(*Selection, TXYZ{ShiftVal.x + MMove.x, ShiftVal.y + MMove.y, ShiftVal.z + MMove.z});
        DrawAll();
      }
    } else if (Cursor == TPageCursor::Default) {
      move.Pans = true;
      // Measured in pixels from the press point, not from the previous move; the scrolling itself
      // is up to the caller.
      move.PanX = MouseDownPnt.X - X;
      move.PanY = MouseDownPnt.Y - Y;
    }
  }
  move.Status = "x = " + FormatFloat("0.###", MMove.x) + "  |  y = " + FormatFloat("0.###", MMove.y);
  return move;
}

void TPrint2DPlot::MouseUp(int X, int Y) {
  MUp = WorldAt(X, Y);
  // The text goes where the button is released, not where it was pressed.
  if (AddingText()) AddNewText(MUp);
}

bool TPrint2DPlot::SwitchAddText() {
  Cursor = AddingText() ? TPageCursor::Default : TPageCursor::IBeam;
  return AddingText();
}

// ---- Zoom ----------------------------------------------------------------------------------------

void TPrint2DPlot::ZoomIn() {
  ZoomTo(2 * GlobalMaxWidth);
}

void TPrint2DPlot::ZoomOut() {
  // Integer halving may reach 0 from a width of 1; SetImagesSize raises that to 1.
  ZoomTo(GlobalMaxWidth / 2);
}

void TPrint2DPlot::ZoomTo(int width) {
  // Has to come before DrawAll, as it sets the new scale and clears the page.
  SetImagesSize(width);
  DrawAll();
}

void TPrint2DPlot::Wheel(bool up) {
  // A tenth in whole pixels: 800 becomes 880 or 720. Below 10 pixels the tenth is 0 and the size
  // stays.
  ZoomTo(up ? GlobalMaxWidth + GlobalMaxWidth / 10 : GlobalMaxWidth - GlobalMaxWidth / 10);
}

void TPrint2DPlot::FitToPage(int width, int height) {
  // The margins grow with the scale (they are kept in metres), so the drawing's width is chosen
  // from the whole page's extent in metres, not from the margins of the present scale.
  const double w = PlotBBox[1].x - PlotBBox[0].x;
  const double h = PlotBBox[1].y - PlotBBox[0].y;
  const double pageW = w + BordersReal.Left + BordersReal.Right;
  const double pageH = h + BordersReal.Top + BordersReal.Bottom;
  // The smaller of the two limits wins. A 200 by 100 m plan with left and bottom margins of 8 m on
  // 800 by 600 pixels allows 769 by width and 1111 by height, so 769 is taken.
  int drawing = Trunc(std::min(width * w / pageW, height * w / pageH));
  ZoomTo(drawing);
  // Truncated margins can leave a pixel over.
  for (int step = 0; step < kFitSteps && drawing > 1 && (PageWidth() > width || PageHeight() > height); ++step)
    ZoomTo(--drawing);
}

// ---- The world's deletions -----------------------------------------------------------------------

void TPrint2DPlot::ForgetObject(const TWorldBasis* obj) {
  if (obj == nullptr) return;
  // Converts to the common base before comparing, so that both sides are the same kind of address.
  const auto same = [obj](const auto* held) { return held != nullptr && static_cast<const TWorldBasis*>(held) == obj; };
  std::erase_if(WorldPolygons, [&](const TDrawingPolygon& r) { return same(r.TagObject); });
  std::erase_if(WorldPolySounds, [&](const TDrawingPolygon& r) { return same(r.Obj); });
  std::erase_if(WorldLineSounds, [&](const TDrawingLineSound& r) { return same(r.Snd); });
  std::erase_if(WorldPointSounds, [&](const TDrawingPointSound& r) { return same(r.Snd); });
  std::erase_if(WorldMicrofs, [&](const TDrawingMicrof& r) { return same(r.Mic); });
  // This has to happen before the last erase: with its TagObject cleared, the record no longer
  // matches and stays on the page.
  if (ParentDelone != nullptr && same(ParentDelone)) {
    // The field of a field page goes: the page keeps showing it.
    ParentDelone = nullptr;
    for (TDrawingDelone& record : WorldDelones)
      if (same(record.TagObject)) record.TagObject = nullptr;
  }
  std::erase_if(WorldDelones, [&](const TDrawingDelone& r) { return same(r.TagObject); });
  // The frame exists only once an opening has got that far; before that there is nothing to
  // redraw.
  if (Border != nullptr) DrawAll();
}

void TPrint2DPlot::RemapColorShemes(const std::function<int(int)>& map) {
  // The function gets the old index and returns the new one. A result outside the list of schemes
  // shows up as a recorded failure when the legend is drawn.
  for (const auto& legend : Legends) legend->ShemeIDX = map(legend->ShemeIDX);
  if (Border != nullptr) DrawAll();
}

// ---- Printing ------------------------------------------------------------------------------------

void TPrint2DPlot::PrintPages(drawing::IPrinterSink& printer, int columns, int rows) const {
  // Prints what was last drawn to the page, at its present zoom, and changes nothing in it.
  const int width = printer.PrintableWidth();
  const int height = printer.PrintableHeight();
  const drawing::TPageTiles pages{columns, rows};
  drawing::PrintPageTiles(printer, pages.Tiles(PageWidth(), PageHeight(), width, height),
                          [&](const drawing::TPageTile& tile) {
                            drawing::Canvas& canvas = printer.PageCanvas();
                            // Moves the tile's corner to the sheet's origin: a tile starting at x
                            // 600 shifts the page by -600. The whole page is then replayed for
                            // each tile, and the parts beyond the sheet fall outside it.
                            canvas.TranslateTransform(static_cast<float>(-tile.Area.X), static_cast<float>(-tile.Area.Y));
                            page_.Replay(canvas);
                          });
}

}  // namespace print2d
