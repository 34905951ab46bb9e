#pragma once
// The page of the print layout window "Подготовка печати", without its window: a rectangle of a
// world plan (kind 0) or one calculated field in its own plane (kind 1) laid out as one page
// picture, with the user's legends and free texts, the scale bar and the frame with its grid.
//
// Coordinates: metres of the plan (or of the field's plane) map to page pixels by the scale SK
// (pixels per metre) inside margins: IX(x) = left + Trunc(SK (x - lower.x)),
// IY(y) = GlobalMaxHeight + top - Trunc(SK (y - lower.y)); page y runs down.
//
// The page picture is a recording: DrawAll draws on a recording canvas of the page's size, which
// the window replays onto its image, the printer and image files. Fonts are sized in points and
// drawn at 96 pixels per inch, since one page pixel is one screen pixel.
//
// The page's operations live in:
//   Print2DPlot.cpp    page model, opening, tree, items, mouse, zoom, printing pages
//   Print2DFill.cpp    what the page takes from the world (FillWorldObjects)
//   Print2DDraw.cpp    DrawAll and the drawing routines
//   Print2DItems.cpp   the page items

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "views/drawings/canvas/RecordingCanvas.h"
#include "views/drawings/print2d/Print2DItems.h"
#include "views/drawings/print2d/Print2DRecords.h"

class TDelone;
class TWorld;
class TWorldBasis;

namespace drawing {
class IPrinterSink;
}

namespace print2d {

inline constexpr const char* kWindowCaption = "Подготовка печати";
inline constexpr const char* kOpeningFailed = "Ошибка при создании окна!";
inline constexpr const char* kDeleteLegendQuestion = "Вы действительно хотите удалить эту легенду?";
inline constexpr const char* kDeleteTextQuestion = "Вы действительно хотите удалить этот текст?";
inline constexpr const char* kRootNodeText = "Пользовательские объекты";
inline constexpr const char* kGridNodeText = "Сетка";
inline constexpr const char* kScaleNodeText = "Масштабная линейка";
inline constexpr const char* kLegendsNodeText = "Легенды";
inline constexpr const char* kTextsNodeText = "Тексты";
inline constexpr const char* kScaleTitle = "Масштаб, метры:";

// The tree states of an item: shown and hidden.
inline constexpr int kStateShown = 1;
inline constexpr int kStateHidden = 2;

// Fonts are drawn at the screen's resolution: a page pixel is a screen pixel.
inline constexpr int kPageDpi = 96;
// The margins of a new page, pixels.
inline constexpr int kInitialMarginPx = 20;
// The width of the picture control as laid out, the page's first width.
inline constexpr int kInitialImageWidth = 481;
// The font sizes tried for a text of a given height, points.
inline constexpr int kSmallestFontSize = 3;
inline constexpr int kLargestFontSize = 72;

// The page margins in pixels.
struct TBordersInt {
  int Left = kInitialMarginPx;
  int Top = kInitialMarginPx;
  int Right = kInitialMarginPx;
  int Bottom = kInitialMarginPx;
};

// One node of the object tree: the item it stands for (none for the root and the two groups)
// and its state (0 for nodes without an item).
struct TPrint2DTreeNode {
  std::string Text;
  TPlotObject* Item = nullptr;
  int State = 0;
  std::vector<TPrint2DTreeNode> Childs;
};

// The pointer's cursor on the page: the hand over an item, the I-beam while a text is being
// placed (that cursor is the placing mode itself).
enum class TPageCursor { Default, IBeam, HandPoint };

// What a mouse move asks of the window.
struct TPageMove {
  // The scroll positions move by this much (a pan with the arrow).
  int PanX = 0;
  int PanY = 0;
  bool Pans = false;
  // "x = 12.5  |  y = -3.125".
  std::string Status;
};

// The value a calculation point's label adds by MicValueIndex: the level and its unit text;
// none for an index outside 0 to 21.
struct TMicValue {
  double Value = 0;
  const char* Unit = "";
};
std::optional<TMicValue> MicValueOf(const TMicrofObj& mic, int MicValueIndex);

// The name a picture is saved under: the extension of the filter chosen (1 SVG, 2 PDF, 3 JPEG,
// 4 BMP) is appended unless the name's last four characters, in lower case, already are it.
std::string PictureFileName(const std::string& name, int filterIndex);

class TPrint2DPlot {
 public:
  TPrint2DPlot();
  ~TPrint2DPlot();
  TPrint2DPlot(const TPrint2DPlot&) = delete;
  TPrint2DPlot& operator=(const TPrint2DPlot&) = delete;

  // ---- Opening: false (the message shown) when the page cannot be made ----
  bool InitPlot(TWorld& fWorld, const TXYZ& pMin, const TXYZ& pMax, int imageWidth = kInitialImageWidth);
  bool InitPlot(TDelone& Delone, int imageWidth = kInitialImageWidth);

  // ---- Page model ----
  void SetImagesSize(int MaxWidth);
  void ReinitBorders();
  int IX(double val) const;
  int IY(double val) const;
  double RX(int val) const;
  double RY(int val) const;
  // The page picture's size in pixels.
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  // The page picture drawn by the last DrawAll.
  const drawing::RecordingCanvas& PagePicture() const { return page_; }
  // Texts are measured on that canvas from now on (none: the recording's fixed metrics).
  void SetMetricsSource(const drawing::Canvas* source) { page_.SetMetricsSource(source); }

  // ---- Content ----
  void FillWorldObjects();
  // Repaints the whole page picture from the lists and the items.
  void DrawAll();
  // "Обновить сцену": the fill again, then the page; the user's legends and texts stay.
  void RefillObjects();

  // ---- Drawing routines (on MfCanvas, which exists only while DrawAll runs) ----
  void DrawColorTriangs(const TDrawingDelone& DLD);
  void DrawIsolines(TDrawingDelone& DLD, bool SmoothIsolines);
  void DrawWorldPolygons();
  void DrawSounds();
  void DrawLineSound(const TDrawingLineSound& LS);
  void DrawPointSound(const TDrawingPointSound& PS);
  void DrawMicrofs();
  void DrawRealPolyline(const TDrawingPolyLine& sp);
  void DrawPoly(const TAXYZ& Poly, TColor fPenColor, TColor fBrushColor, int fPenWidth, TBrushStyle fBrushStyle);
  void DrawPolyLine(const TAXYZ& PolyLine, TColor fPenColor, TPenStyle fPenStyle, int fPenWidth);
  void DrawLine(const TXYZ& p1, const TXYZ& p2, TColor fPenColor, TPenStyle fPenStyle, int fPenWidth);
  void DrawTextUnderPoint(const TXYZ& p, double ang, double fRealHeight, const TFont& TXTFont, const std::string& text);
  void DrawText(const TXYZ& p, double ang, const TFont& TXTFont, const std::string& text);
  void DrawPoint(const TXYZ& p, int size, TColor Color);
  void DrawArc(const TXYZ& centr, double radius, double ang1, double ang2, TColor Color, TPenStyle Style);
  void DrawLRArrow(std::uint8_t LRtip, const TXYZ& p1, const TXYZ& p2, int lwidth, TColor Color, TPenStyle Style);
  void DrawBorder(std::uint8_t BorderType);
  void DrawScale(TDrawingScale& sc);
  // The scale bar laid out and drawn with its labels in the font, its step as it is.
  void DrawScaleBar(TDrawingScale& sc, const TFont& font);
  // A legend of a colour scheme at one of ten pixel placements relative to the page's size.
  void DrawLegend(int ShemeIDX, std::uint8_t placement);
  // The first font size from 3 to 72 points whose height of "test" exceeds the target in pixels
  // (73 when none does), measured with the font on MfCanvas.
  int FontSizeForHeight(TFont& font, int target);

  // ---- Tree and selection ----
  TPrint2DTreeNode Tree() const;
  // Makes Obj the selection (none leaves it) and shows its sheet.
  void ShowProperties(TPlotObject* Obj);
  // Flips the item's visibility; its new tree state.
  int ToggleVisible(TPlotObject& item);
  static bool IsVisible(const TPlotObject& item);

  // ---- Items ----
  // A new free text at p with its dialog; none when it could not be made.
  TPlotText* AddNewText(const TXYZ& p);
  // "Добавить легенду": a vertical legend in the middle of the top edge, its scheme asked for.
  TDrawingLegend* AddLegend();
  // Deletes the selected legend or text after the question; true when it went.
  bool DeleteObject();
  // The last item under the point: free texts over legends over the scale bar.
  TPlotObject* HitTest(const TXYZ& p);
  // The point a drag moves: a legend's and the scale bar's corner, a text's position.
  std::optional<TXYZ> AnchorOf(const TPlotObject& item) const;
  void MoveAnchor(TPlotObject& item, const TXYZ& p);

  // ---- Mouse on the page (page pixels) ----
  void MouseDown(int X, int Y);
  TPageMove MouseMove(int X, int Y, bool leftDown);
  void MouseUp(int X, int Y);
  // "Добавить текст" and "Отменить": switches the placing of a text; true when it is now on.
  bool SwitchAddText();
  bool AddingText() const { return Cursor == TPageCursor::IBeam; }

  // ---- Zoom ----
  void ZoomIn();
  void ZoomOut();
  void ZoomTo(int width);
  void Wheel(bool up);
  // "уместить на одном листе": the largest page, margins included, that fits the printable area
  // of width × height pixels, and the page drawn at it.
  void FitToPage(int width, int height);

  // ---- The world's deletions and the schemes' moves ----
  // Drops every record of the object (the field of a field page stays shown) and redraws.
  void ForgetObject(const TWorldBasis* obj);
  void RemapColorShemes(const std::function<int(int)>& map);

  // ---- Printing: the page replayed over columns × rows printer pages ----
  // Starts the document, prints every page (column by column) and ends it; a failure aborts the
  // document and is passed on.
  void PrintPages(drawing::IPrinterSink& printer, int columns, int rows) const;

  // ---- Page model fields ----
  std::array<TXYZ, 2> PlotBBox{};
  TAXYZ BoundPoly;
  double RotAng = 0;
  double MaxDist = 0;
  double SK = 0;
  TXYZ ZeroPoint;
  int HzHeight = 0;
  int VertHeight = 0;
  TGPPoint MouseDownPnt;
  TGPPoint MouseMovePnt;
  TXYZ ShiftVal;
  TXYZ MDown;
  TXYZ MMove;
  TXYZ MUp;
  bool FrameBorderVisible = false;
  TPlotObject* Selection = nullptr;
  TBordersInt BordersInt;
  TRealRect BordersReal;
  // The canvas of the page while DrawAll runs, none otherwise.
  drawing::TGdiCanvas* MfCanvas = nullptr;
  TFont MainFont;
  TFont SubFont;
  TFont SoundFont;
  TFont MicFont;
  double LargeFontHeight = 0.6;
  double SmallFontHeight = 0.5;
  std::vector<std::unique_ptr<TPlotText>> UserLabelsList;
  bool ListIsEmpty = true;
  TPlotText* CurLabel = nullptr;
  int GlobalMaxWidth = 0;
  int GlobalMaxHeight = 0;
  TWorld* ParentWorld = nullptr;
  TDelone* ParentDelone = nullptr;
  std::vector<TDrawingPolygon> WorldPolygons;
  std::vector<TDrawingPolygon> WorldPolyLines;
  std::vector<TDrawingDelone> WorldDelones;
  std::vector<TDrawingLineSound> WorldLineSounds;
  std::vector<TDrawingPolygon> WorldPolySounds;
  std::vector<TDrawingPointSound> WorldPointSounds;
  std::vector<TDrawingMicrof> WorldMicrofs;
  std::unique_ptr<TDrawingScale> ScaleLine;
  std::unique_ptr<TDrawingBorder> Border;
  std::vector<TDrawingPolyLine> DXFSplines;
  std::vector<std::unique_ptr<TPlotText>> DXFTexts;
  std::vector<std::unique_ptr<TDrawingLegend>> Legends;
  std::unique_ptr<TPlotText> IsolinesDefFont;
  std::uint8_t PlotType = 0;
  bool ShowIsolines = false;
  bool ShowColorFields = false;
  bool ShowMicValue = true;
  int MicValueIndex = 9;
  double SoundTextExtent = 1.0;
  double MicTextExtent = 1.0;
  double TextExtent = 0;
  double IsolinesExtent = 0;
  TPageCursor Cursor = TPageCursor::Default;
  // The window's own size, which DrawLegend places its legends in.
  int FormWidth = 0;
  int FormHeight = 0;

  // ---- What the window provides ----
  // Shows the sheet of an item (none: the page's settings) in the inspector.
  std::function<void(TPlotObject*)> OnShowProperties;
  // The tree is to be rebuilt (items added or deleted).
  std::function<void()> OnTreeChanged;
  // The page picture changed.
  std::function<void()> OnPageDrawn;
  // The text dialog on a free text; true when OK wrote it.
  std::function<bool(TPlotText&)> RunTextDialog;

  // The failures the drawing routines recorded and went on after, newest last.
  const std::vector<std::string>& DrawingFailures() const { return failures_; }
  void RecordFailure(const std::string& where, const std::exception& error);

 private:
  void BoundPolyFromBox(const TXYZ& lower, const TXYZ& upper);
  void DoInit(int imageWidth);
  void FillWorldPlan();
  void FillField();
  void FillBodies();
  void FillFields();
  void FillMicrofs();
  void FillSounds();
  void FillDXF();
  void DrawPage();
  TXYZ WorldAt(int X, int Y) const;
  // Runs a drawing step; a failure is recorded and the page goes on.
  void Guarded(const char* where, const std::function<void()>& step);

  drawing::RecordingCanvas page_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace print2d
