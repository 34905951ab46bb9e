#pragma once
// A drawing sheet: one printable page that shows a part of a world, or one calculation result, in
// two dimensions as an ordered tree of drawing items. The sheet maps world points to a plane of
// its own (metres, x right, y up) and plane points to page pixels (y down, origin at the page's
// top-left corner, margins included), and paints its items onto whatever drawing surface an
// output gives it: the editor's screen image, a preview, the printer tile by tile, raster, SVG
// and PDF files.
//
// TGDIPPlot is implemented by concern in:
//   GDIPPlot.cpp           life, set-up from a plane, page sizes, mapping, painting, item look-up
//   GDIPPlotPrimitives.cpp the drawing primitives the items draw with, and the style conventions
//   GDIPPlotOutput.cpp     the outputs: screen image, page image, preview, printer, files
//   GDIPPlotTemplates.cpp  the item defaults by tag and the view templates
//   GDIPPlotScene.cpp      the set-up of the plan and field sheets and the filling from the world

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "daylight/GapRays.h"
#include "views/drawings/CustomDrawingItem.h"
#include "views/drawings/canvas/Canvas.h"
#include "views/drawings/canvas/ImageCodec.h"

class QImage;
class TWorld;
class TWorldBasis;
class TDelone;
class TMicrofsGroup;
class TMeanSolarDiagramm;
class TDrawingPolygonsSet;
class TDrawingBorder;
class TGPDrawingDXF;
class TGPDrawingSound;
class TSoundObj;
class TDXFObject;
struct TLayer;
struct TNetOptions;

namespace drawing {
class IPrinterSink;
}

// Four integers for the four sides of a page.
struct TSheetBorders {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TSheetBorders&, const TSheetBorders&) = default;
};

// What an output did.
enum class TDrawStatus : std::uint8_t {
  dsDone,
  // Something failed on the way: nothing usable was written, a print job was aborted.
  dsFailed,
  // The page is too large for an image in memory.
  dsPageTooLarge,
  // The file name's extension names no format the sheet writes; nothing was written.
  dsUnknownExtension,
};

// The message of a file name whose extension names no format.
inline constexpr const char* kUnknownExtensionMessage = "Не опознано расширение файла!\nПовторите ввод.";

// The pen style codes of the items (psSolid 0 ... psDashDotDot 4; any other draws solid) as a
// dash style.
drawing::TDashStyle DashStyleOfPenStyle(int PenStyle);
// The brush of a brush style code: the six hatch styles (2 to 7) hatch in the colour over white,
// every other style (bsClear 1 included) is solid; both colours at the alpha.
drawing::TCanvasBrush BrushOfBrushStyle(int BrushStyle, TColor Color, std::uint8_t Alpha);
// The one style a font is drawn with: strike-out, else underline, else italic, else bold.
std::uint8_t SingleFontStyle(const TFont& Font);
// Trunc and Ceil of a size in pixels, kept well inside the integer range (no number gives 0).
int TruncToPixels(double value);
int CeilToPixels(double value);

class TGDIPPlot {
 public:
  TGDIPPlot();
  // Frees the items from the first to the last.
  ~TGDIPPlot();
  TGDIPPlot(const TGDIPPlot&) = delete;
  TGDIPPlot& operator=(const TGDIPPlot&) = delete;

  // The surface of the output being painted; set for one paint by TGraphicsScope, else none.
  drawing::Canvas* graphics = nullptr;
  // Pixels per inch of the output the page was last set for, and whole pixels per millimetre.
  int CurDPI = 0;
  int CurDPmm = 0;
  // The top-level items in painting order.
  std::vector<std::unique_ptr<TCustomDrawingItem>> Items;
  // The plane: its origin and unit normal in the world, world to plane and plane to world.
  TXYZ ZeroPoint;
  TXYZ Normal;
  TMatrix4x4 PlaneMatrix{};
  TMatrix4x4 WorldMatrix{};
  // The plane rectangle the drawing area shows (minimum and maximum corner, z 0), and the region
  // the filling selects objects by.
  std::array<TXYZ, 2> BBox2D{};
  std::array<TXYZ, 2> BBox3D{};
  // The page margins in pixels and in whole millimetres.
  TSheetBorders BordersInt;
  TSheetBorders BordersMM{20, 20, 20, 20};
  // The closed outline of the shown area in the world and in the plane.
  TAXYZ Border3D;
  TAXYZ Border2D;
  // The drawing area (the page without its margins) in pixels, and the pixels per plane metre.
  int PageWidth = 0;
  int PageHeight = 0;
  double SK = 0;
  // The drawing area grown by one pixel on every side (the clip of every paint), the whole
  // page, and the window of the page being output while ViewPortSet.
  TGPRect BorderRect;
  TGPRect AllImageRect;
  TGPRect ViewPort;
  // The sheet kind: 0 scene plan, 1 one calculated field, 2 daylight plan, 3 daylight section,
  // 4 insolation sheet, 5 facade.
  std::uint8_t PlotType = 0;
  TWorld* ParentWorld = nullptr;
  TDelone* ParentDelone = nullptr;
  TMicrofsGroup* ParentMicrofsGroup = nullptr;
  TMeanSolarDiagramm* ParentDiagramm = nullptr;
  // Fast painting while the editor moves something: no fills, rasters, colour fields or labels.
  bool isDraftDraw = false;
  bool ViewPortSet = false;
  // Not yet refilled by the editor: the first filling adds the sheet frame.
  bool isNew = true;
  // The sheet's own copy of a window's daylight rays, and the sheet's turn about the vertical.
  TGapRays GapRay;
  double RotAngByZRad = 0;
  double RotAngByZ = 0;
  TCustomDrawingItem* SelectedItem = nullptr;
  // The colour selected items draw in (pure blue).
  TColor SelectionColor = 0xFF0000;
  // Per item tag, the JSON of an item's style.
  std::map<int, std::string> ViewDefaults;

  // ---- Set-up and page sizes (GDIPPlot.cpp) ----

  // The plane through fZeroPoint with the normal fNormal, turned by XAng radians about it, and
  // the outline of the area to show in world coordinates (closed when it is not). fDPI is not
  // used: the next page-size operation sets the resolution.
  void Init(int fDPI, const TXYZ& fZeroPoint, const TXYZ& fNormal, const TAXYZ& fBorder, double XAng);
  // The page for an output of fDPI pixels per inch, fPageWidth pixels wide; the scale follows
  // from the plane extent. A view port keeps the plane point at its centre.
  void SetPageWidth(int fPageWidth, int fDPI);
  // Grows the page toward the bottom at the same scale; a smaller height changes nothing.
  void SetPageHeight(int fPageHeight);
  // A page of both sizes: the extent widened to the page's proportions (ChangeMetricScale), or
  // the scale kept and the extent grown.
  void SetPageWH(int fPageWidth, int fPageHeight, int fDPI, bool ChangeMetricScale);
  void SetViewPort(int x, int y, int w, int h);
  void SetViewPort(const TGPRect& VPRect);
  void UnsetViewPort();

  // ---- Mapping (GDIPPlot.cpp) ----

  TGPPoint WorldToPage(const TXYZ& p) const;
  TPointDynArray WorldToPage(const TAXYZ& points) const;
  TGPPointF WorldToPageF(const TXYZ& p) const;
  TGPPoint PlaneToPage(const TXYZ& p) const;
  TPointDynArray PlaneToPage(const TAXYZ& points) const;
  TGPPointF PlaneToPageF(const TXYZ& p) const;
  TXYZ PageToPlane(const TGPPoint& p) const;
  TXYZ PageToWorld(const TGPPoint& p) const;
  // Moves the points of one daylight sector into plane coordinates, in place.
  void SectorToPlaneCoord(TSector& Sector) const;

  // ---- Painting and items (GDIPPlot.cpp) ----

  // Paints the whole page on graphics: the half-transparent page, then the visible items clipped
  // to the drawing area (legends, scale bars and the person's texts to the page), the selected
  // one last. Each item's failure is contained.
  void PaintPage();
  // PaintPage on the canvas, with graphics set for the paint only.
  void PaintPageOn(drawing::Canvas& canvas);
  void UnselectAll();
  // The first top-level item of that class name, or of that name; none when there is none.
  TCustomDrawingItem* GetItemByClassName(const std::string& fClassName) const;
  TCustomDrawingItem* GetItemByName(const std::string& fName) const;

  // ---- Sheet kinds and filling from the world (GDIPPlotScene.cpp) ----

  // A plan (kind 0): the world region between the corners MinBound and MaxBound, on the plane
  // through fZeroPoint with the normal fNormal (made unit length) turned by XAng radians.
  void Init(int fDPI, const TXYZ& fZeroPoint, const TXYZ& fNormal, const TXYZ& MinBound, const TXYZ& MaxBound,
            double XAng);
  // One calculated field (kind 1) in its own plan box; nothing happens without a field.
  void Init(int fDPI, TDelone* dl);
  // Frees every item made from the world, fills the sheet anew by its kind and puts the items
  // the user made by hand back after the new ones, in their previous order.
  void FillWorldObjects();
  // The scene plan (kind 0); the sheet frame is made only while isNew.
  void FillScene();
  // The group "Расчётные точки" with a symbol for every visible point in the box; no group
  // without points.
  void FillMicrofs();
  // The group "Источники шума" with a symbol for every visible source on the sheet: a point in
  // the box, a line or an area whose box overlaps it; no group without sources.
  void FillSounds();
  // The group "Точки инсоляции" with an item and its rays for every visible diagram of the
  // world's insolation manager; no group without diagrams.
  void FillInsolation();

  // ---- Calculated fields (GDIPPlotFields.cpp) ----

  // The group "Поля" with a drawing of every visible horizontal field whose box overlaps the
  // sheet's, holding the triangles whose boxes overlap it; no group without fields.
  void FillXYDelones();
  // The field sheet (kind 1): its field with the outlines of the objects the field took in, and
  // the frame while isNew.
  void FillDeloneScene();
  // The drawing of the sheet's own field (whatever dl is) in its plane, under Group when given,
  // and the outline sets of its included objects. The field's own triangles end up in world
  // coordinates again.
  void FillAnyDelone(TDelone* dl, TCustomDrawingItem* Group);

  // ---- The daylight sketch (GDIPPlotDaylight.cpp) ----

  // The daylight sketch of a window in plan (kind 2) or section (kind 3): a copy of the rays in
  // the plane through the calculation point (the plan turned so that the main sector's axis runs
  // along +x; the section's normal to the right of the axis), the box around the room, the
  // wall and the opposing facades, 5-mm margins. The world's rays stay as they were.
  void Init(int fDPI, const TGapRays& fGR, bool isPlan);
  // The frame, the window sector "Помешение", the live body and sky sectors, the hidden title
  // block "Штамп".
  void FillHorCutScene();
  // The same for the section, the window sector "Помещение", body and sky sectors numbered from 1.
  void FillVertCutScene();

  // ---- The insolation sheet (GDIPPlotInsolation.cpp) ----

  // The insolation sheet (kind 4) of a diagram's window: the horizontal plane through the
  // diagram's point turned so that x runs from the room outwards across the window's wall and y
  // along the wall from its start to its end, the box around the wall, the opening and the
  // section beside it, 5-mm margins. Nothing happens without a diagram or without its window.
  void Init(int fDPI, TMeanSolarDiagramm* fDiagramm);
  // The frame, the sketch "План и разрез" and the hidden title block.
  void FillInsolationCuts();

  // ---- The facade sheet (GDIPPlotFacade.cpp) ----

  // The facade (kind 5) of a group of calculation points: the plane of its facade wall with the
  // origin at the wall's corner 0, the box over corners 0 and 2 widened by a metre, 5-mm margins.
  void Init(int fDPI, TMicrofsGroup* MG);
  // The wall's outline "Фасад", then a point group per subgroup (under the group's own one when
  // it has points) and the group's own points, each point as its window opening.
  void FillMicrofGaps();

  // ---- Underlays (GDIPPlotUnderlays.cpp) ----

  // The outline sets "Здания", "Дорожное полотно", "Экраны" and "Лесополосы" of the visible
  // bodies whose footprints overlap the sheet's box, each building in its own colour; empty sets
  // go. With toPlane the footprints are taken into a field's plane by it (a field sheet), else
  // they stay in world coordinates (a plan). The bodies drawn already are left out.
  void FillBodies(const TMatrix4x4* toPlane = nullptr, const std::vector<const TWorldBasis*>& drawn = {});
  // The group "Растры" with the visible scene rasters and large underlays on the sheet; removed
  // when empty.
  void FillGLSImages();
  // The group "Подложка DXF" with every loaded drawing on the sheet, cut to the border; kept when
  // empty.
  void FillDXFFeatures();

  // Lets go of a model object the world deleted: every item drops it, and the sheet forgets it as
  // its field or point group. A refill without its parent object leaves the items as they are.
  void ForgetObject(const TWorldBasis* obj) noexcept;

  // ---- Primitives (GDIPPlotPrimitives.cpp) ----

  // A colour with the alpha byte, as the drawing layer takes it; the highest byte of the colour
  // is ignored.
  static drawing::TArgb ColorToColor(TColor Color, std::uint8_t alfa);
  // Points are plane coordinates when isPlaneXYZ, else world coordinates. No pen, brush or font
  // draws nothing of its part; failures are contained.
  void DrawLine(const drawing::TCanvasPen* Pen, const TXYZ& p1, const TXYZ& p2, bool isPlaneXYZ);
  // With the caps set on the pen for the line; the pen's caps are flat again afterwards.
  void DrawLine(drawing::TCanvasPen* Pen, const TXYZ& p1, const TXYZ& p2, std::uint8_t StartCap, std::uint8_t EndCap,
                bool isPlaneXYZ);
  void DrawPolyLine(const TAXYZ& PolyLine, const drawing::TCanvasPen* Pen, bool isPlaneXYZ);
  // Fills (odd-even) then outlines.
  void DrawPolygon(const TAXYZ& Polygon, const drawing::TCanvasPen* Pen, const drawing::TCanvasBrush* Brush,
                   bool isPlaneXYZ);
  // A text with its top-left corner at Pos, turned RotAngle degrees counter-clockwise about it.
  void DrawText(const drawing::TCanvasFont* Font, const drawing::TCanvasBrush* Brush, const TXYZ& Pos,
                const std::string& Text, double RotAngle, bool isPlaneXYZ);
  // A text with its top-left corner at a page point, turned the same way.
  void DrawPageText(const drawing::TCanvasFont& Font, const drawing::TCanvasBrush& Brush, TGPPointF TopLeft,
                    const std::string& Text, double RotAngle);
  // The same with an item's font: one style, FontSize pixels, the font's colour at Alfa.
  void DrawText(const TFont& WinFont, double Alfa, int FontSize, const TXYZ& Pos, const std::string& Text,
                double RotAngle, bool isPlaneXYZ);
  // An arc of Radius plane metres about Centr from StartAng over the sweep EndAng, degrees
  // counter-clockwise from the plane's x axis.
  void DrawArc(const drawing::TCanvasPen* Pen, const TXYZ& Centr, double Radius, double StartAng, double EndAng,
               bool isPlaneXYZ);

  // ---- Item defaults and view templates (GDIPPlotTemplates.cpp) ----

  // Remembers, per tag above 0, the JSON of the last top-level item with that tag (items without
  // a JSON form are left out).
  void MakeDefaults();
  // Gives every tagged top-level item its remembered style and lets it pass the style on to its
  // children; an item that cannot read its style keeps what it read and the next goes on.
  void SetDefaults();
  // The view template: the remembered styles by tag in ascending order, the margins, the user
  // text groups, the legends and the scale bars.
  std::string MakeTemplateJSONString();
  // Applies a view template, pair by pair in the text's order, each on its own; adds the
  // template's texts, legends and scale bars to the sheet's. Throws ESheetJsonError, before
  // anything is applied, when the text is not one JSON object (the remembered styles are
  // forgotten all the same).
  void SetTemplateJSONString(const std::string& JSContent);

  // ---- Outputs (GDIPPlotOutput.cpp) ----

  // The editor's view through the view port: Bitmap at least ControlWidth × ControlHeight,
  // white, with the page's dashed outline and the page.
  TDrawStatus DrawToTImageViewPort(QImage& Bitmap, int ControlWidth, int ControlHeight);
  // The whole page as an image of the page's size.
  TDrawStatus DrawToTImage2(QImage& Page);
  // The whole page fitted into Bitmap (at least ControlWidth × ControlHeight) and centred, with
  // the split lines of dx × dy printer pages.
  TDrawStatus DrawToPreviewImage(QImage& Bitmap, int ControlWidth, int ControlHeight, int dx, int dy);
  // Prints the page, split into printer pages column by column when it is larger than one.
  TDrawStatus DrawToPrinter5(drawing::IPrinterSink& Printer);
  TDrawStatus DrawToRasterFile(const std::string& FileName, TgpFileType gpFileType);
  TDrawStatus DrawToVectorFile(const std::string& FileName, TgpVectorType gpVectorType);
  // By the extension: a raster format, ".SVG" or ".PDF"; anything else shows
  // kUnknownExtensionMessage and writes nothing.
  TDrawStatus DrawToFile(const std::string& FileName);

  // The canvas steps of the screen image and of the preview, on any canvas. PaintPreview is
  // false for a page without width or height.
  void PaintViewPortImage(drawing::Canvas& canvas);
  bool PaintPreview(drawing::Canvas& canvas, int ImageWidth, int ImageHeight, int dx, int dy);

 private:
  TGPPoint MapPlanePoint(const TXYZ& q) const;
  TPointDynArray MapPoints(const TAXYZ& points, bool isPlaneXYZ) const;
  // CurDPI, CurDPmm and the margins in pixels for an output of fDPI pixels per inch.
  void SetResolution(int fDPI);
  TGPPoint ToPage(const TXYZ& p, bool isPlaneXYZ) const;
  TGPPointF ToPageF(const TXYZ& p, bool isPlaneXYZ) const;
  // The centre of the view port as a plane point, with the view port unset; false without one.
  bool TakeViewPortCentre(TXYZ& centre, int& width, int& height);
  void RestoreViewPortCentre(const TXYZ& centre, int width, int height);
  void FinishPageRects();
  void PaintItems();
  void PaintItem(TCustomDrawingItem& item);
  // A page rectangle on the surface painted, which shows the view port when one is set.
  TGPRect OnSurface(TGPRect rect) const;
  // Renders the whole page into an image of its size; false with the status when it cannot.
  TDrawStatus RenderPage(QImage& page);
  TDrawStatus WriteFile(const std::string& FileName, const QByteArray& bytes);
  // A template's user texts: added to the first user text group, or to a new manual one.
  void ApplyTemplateTexts(const std::string& content);
  // Border3D := the closed five-point rectangle over BBox3D.
  void MakeBorder3DFromBox();
  // The plan's frame, with the grid settings of the world's first coordinate grid.
  void MakeSceneFrame();
  // A manual frame "Рамка" with the grid settings of the options (none: the frame's defaults).
  TDrawingBorder& MakeFrame(const TNetOptions* grid, bool netVisible);
  // The frame of the sketch sheets, made anew at every fill, and their hidden title block.
  void MakeSketchFrame();
  void MakeSketchStamp();
  void FillDaylightSketch(const char* mainName);
  // Whether the object the sheet kind is made from is there (kinds without one: always).
  bool HasParentObject() const;
  // A polygon set of the plan's outlines, with no polygons yet.
  TDrawingPolygonsSet& MakeOutlineSet(const char* name, int tag, double alfa, TColor penColor, TColor brushColor);
  // Takes every polygon set without polygons out of the items, from the last to the first.
  void RemoveEmptyPolygonSets();
  // A symbol of the source under the group, with the plan's sizes.
  TGPDrawingSound& MakeSoundSymbol(TCustomDrawingItem& group, TSoundObj& source);
  // A shown layer's polylines, lines, circles, arcs and texts, cut to the sheet's border.
  void AddDXFLayer(TGPDrawingDXF& drawing, const TDXFObject& dxf, const TLayer& layer);
  // The pieces of a closed outline inside the border, closed; of an open line, open.
  void AddDXFOutline(TGPDrawingDXF& drawing, TAXYZ outline, TColor colour, double thickness);
  void AddDXFPolyline(TGPDrawingDXF& drawing, const TAXYZ& line, TColor colour, double thickness);
  // The outline sets of the objects a field took in, by the object's kind.
  void AddFieldObjectOutlines(const TDelone& field);
};

// Sets the sheet's drawing surface for its lifetime and clears it again, also on exceptions.
class TGraphicsScope {
 public:
  TGraphicsScope(TGDIPPlot& plot, drawing::Canvas& canvas) : plot_(plot) { plot_.graphics = &canvas; }
  ~TGraphicsScope() { plot_.graphics = nullptr; }
  TGraphicsScope(const TGraphicsScope&) = delete;
  TGraphicsScope& operator=(const TGraphicsScope&) = delete;

 private:
  TGDIPPlot& plot_;
};
