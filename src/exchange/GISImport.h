#pragma once
// The import of a GIS layer into a project: the shapes taken (the whole layer or those in the
// last box), one record per line part or polygon with its name, height and base height, the
// target project (an open one, or a new one over plan bounds the person confirms), and the
// bodies made from the records: roads, roads with their noise sources, screens, buildings,
// forest strips or closed screens, each kind in a subgroup of its body group named after the
// layer. The run shows its progress, honours a stop between records and ends with a message
// that counts what was made and what failed, which the import window tells.
//
// Plain C++: the import window's part (the list of projects, the plan bounds dialog, the question
// of a layer off the project, showing a new project, the object tree) through IGISImportShell.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"

class TGISLayer;
class TWorld;

// What a layer becomes.
enum class TGISImportKind { Roads, RoadsWithSources, Screens, Buildings, Forests, ClosedScreens };

// The kinds offered for a shape type, in list order; none for a type that is not imported.
std::vector<TGISImportKind> KindsOfShapeType(int shapeType);
bool CanImportShapeType(int shapeType);

// What the window offers for a layer: the kinds of «Результат импорта» (the kinds of its
// polygons, else of its lines) and, for a layer that holds both polygons and lines, the kinds of
// its lines as well. A layer of one type is offered the kinds of its type.
struct TGISLayerKinds {
  std::vector<TGISImportKind> Main;
  std::vector<TGISImportKind> Lines;
};
TGISLayerKinds KindsOfLayer(const TGISLayer& layer);
// The first item of the list of the lines' kinds: the lines are left out.
inline constexpr const char* kLinesNotImportedItem = "не импортировать";
// "дороги", "дороги + источники шума", "Экраны", "здания", "лесополосы", "замкнутые экраны".
std::string KindCaption(TGISImportKind kind);

// The first item of the field lists: generated names, and the constant of the edit beside the
// height lists.
inline constexpr const char* kGeneratedNameItem = "автогенерация имени";
inline constexpr const char* kConstantValueItem = "постоянное значение,м ->";
// The first item of the project list.
inline constexpr const char* kNewProjectItem = "новый проект";
inline constexpr const char* kImportAborted = "Импорт прерван.";
// Whether a layer's coordinates are degrees of longitude and latitude, judged by its spatial
// reference and its extent: a reference in degrees says so only while every x lies within ±180
// and every y within ±90. A layer that names no coordinate system (a GeoJSON without "crs",
// which GDAL takes for WGS 84 whatever its numbers, or a file without any) is metres when its
// extent cannot be degrees; within ±180 and ±90 it could be either, and the person's answer
// (TGISLayer::DegreesAnswer) decides; Undecided while there is none. Reason says in Russian what
// the judgement rests on.
struct TGISCoordinates {
  bool Degrees = false;
  bool Undecided = false;
  std::string Reason;
};
TGISCoordinates JudgeLayerCoordinates(const TGISLayer& layer);
// The question whether the numbers of an undecided layer are degrees («Да») or metres («Нет»).
std::string LayerUnitsQuestion(const TGISLayer& layer);
// Asks (askDegrees, true for «Да») whether an undecided layer that holds something to import is
// in degrees, and keeps the answer in the layer; nothing for a layer that is decided or holds
// nothing to import. The window asks when it opens the layer, the import through its shell.
void SettleLayerUnits(TGISLayer& layer, const std::function<bool(const std::string&)>& askDegrees);

// A layer in degrees is refused: the program takes coordinates as metres and never reprojects.
std::string GeographicLayerRefusal(const TGISLayer& layer);
// A layer whose extents do not meet the project's bounds: the shift that brings them onto the
// bounds is offered (Yes), or the import as is (No), or none (Cancel).
std::string FarLayerQuestion(const std::array<TXYZ, 2>& extents, const std::array<TXYZ, 2>& bounds,
                             const TXYZ& shift);

// A field list: its first item, then the layer's field names in field order; item k > 0 stands
// for field k - 1.
std::vector<std::string> FieldListItems(const TGISLayer& layer, const std::string& firstItem);

// The lines of «Сведения о слое» for a layer: its coordinate system, its geometry type (the
// shapefile's names and codes; a layer of several types counts its shapes of each), extents and
// up to eleven shapes as WKT with their cells, then how its coordinates are taken and why.
std::vector<std::string> LayerInfoLines(const TGISLayer& layer);
// The shapefile's name of a shape-type code ("Polygon", "PolyLineZ", "MultiPatch").
std::string ShapeTypeName(int shapeType);

// The settings of one import, as the window shows them.
struct TGISImportSettings {
  // What the shapes of the kind's geometry become (polygons or lines).
  TGISImportKind Kind = TGISImportKind::Roads;
  // A layer of polygons and lines: what its lines become; none: they are left out.
  std::optional<TGISImportKind> LineKind;
  // Items of the field lists (0: generated names, or the constant of the edit).
  int NameField = 0;
  int HeightField = 0;
  std::string HeightText = "10";
  int BaseField = 0;
  std::string BaseText = "0";
  // "весь слой", else "выборку": the shapes in LastBBox taken by LastSelectMode.
  bool WholeLayer = true;
  std::array<TXYZ, 2> LastBBox{};
  unsigned LastSelectMode = 0;
  // The item of the project list: 0 a new project, k > 0 the k-th open project.
  int Target = 0;
};

// One record: a line part, or a polygon's outer ring, of a shape taken.
struct TGISShapeRecord {
  // What it becomes.
  TGISImportKind Kind = TGISImportKind::Roads;
  std::string Name;
  double Height = 0;
  double BaseHeight = 0;
  TAXYZ Points;
  // Why a cell of the record did not convert to a number; empty when all did. Such a record
  // makes nothing and counts as failed.
  std::string CellError;
  // The shape it comes from, counted from 0.
  int Shape = -1;
};

// A record that made nothing: its shape's number (from 1), its name and why.
struct TGISImportFailure {
  int Shape = 0;
  std::string Name;
  std::string Reason;
};

// Shapes taken but left out by their geometry: how many, and why.
struct TGISLeftOut {
  int Count = 0;
  std::string Reason;
};

// What the selected shapes give: the records in shape order, each shape by its own geometry
// (a polygon by the polygons' kind, a line by the lines'); the holes of polygons left out and
// counted; the shapes whose geometry no kind chosen takes, counted by their reason.
struct TGISShapeRecords {
  std::vector<TGISShapeRecord> Records;
  int HolesSkipped = 0;
  std::vector<TGISLeftOut> LeftOut;
};
// Throws EConvertError for a constant that is in use and does not convert.
TGISShapeRecords MakeShapeRecords(const TGISLayer& layer, const TGISImportSettings& settings);

// What the import needs of the main window.
class IGISImportShell {
 public:
  virtual ~IGISImportShell() = default;
  // The open projects in opening order.
  virtual std::vector<TWorld*> OpenWorlds() const = 0;
  // The plan bounds dialog, showing the extents: the lower-left and upper-right corners as
  // confirmed, none when the person did not confirm.
  virtual std::optional<std::array<TXYZ, 2>> AskPlanBounds(const std::array<TXYZ, 2>& extents) = 0;
  // Opens the new project with its view and makes it the active one; the shell owns it after.
  virtual TWorld* ShowNewWorld(std::unique_ptr<TWorld> world) = 0;
  // Binds the object tree to the project and fills it again.
  virtual void ShowInObjectTree(TWorld* world) = 0;
  // The question (FarLayerQuestion) whether records lying off the project's bounds are shifted
  // onto them (Yes), taken as they are (No), or the import stopped (Cancel).
  virtual platform::Answer AskFarLayer(const std::string& question) = 0;
  // The question (LayerUnitsQuestion) whether the numbers of a layer that names no coordinate
  // system are degrees (true) or metres (false).
  virtual bool AskLayerInDegrees(const std::string& question) = 0;
};

// How a run ended.
struct TGISImportResult {
  // The run did not reach the records (nothing to import, a refusal, a bad constant).
  bool Started = false;
  // The new project the run made, or none.
  TWorld* NewWorld = nullptr;
  TWorld* Target = nullptr;
  int Processed = 0;
  int Failed = 0;
  int HolesSkipped = 0;
  std::vector<TGISLeftOut> LeftOut;
  std::vector<TGISImportFailure> Failures;
  // What the objects said while they were made (a screen not built), told in order before Message.
  std::vector<std::string> Notes;
  // What the command tells when the run ends: the refusal, the stop, the error, the closing
  // report (ImportReport), or for a layer of shapes none of which can be imported, why
  // (NothingToImport).
  std::string Message;
};

// The closing message of a run: the counts, the shapes left out by their geometry with their
// reasons, then the failed objects named (the first twenty).
std::string ImportReport(int processed, const std::vector<TGISImportFailure>& failures, int holesSkipped,
                         const std::vector<TGISLeftOut>& leftOut = {});
// What is told of a layer none of whose shapes the import takes, naming what it holds and why.
std::string NothingToImport(const TGISLayer& layer, const std::vector<TGISLeftOut>& leftOut);
// What is told of a selection (the shapes of the last box) that takes none of the layer's shapes.
std::string EmptySelectionMessage(const std::string& layerFileName);

// The import of the layer with the settings. A layer without shapes (EmptyLayerMessage) or a
// selection without any (EmptySelectionMessage) ends the run before a project is asked for,
// changing nothing. Any error after the records were taken ends the run
// with the message "Импорт прерван из-за ошибки: <reason>. Успешно импортировано: <n>". The
// command's feedback shows the busy cursor while the records are taken and the progress while
// they are made into objects (closed in every case), and takes the stop the person asks for.
TGISImportResult ImportGISLayer(TGISLayer& layer, const TGISImportSettings& settings, IGISImportShell& shell,
                                platform::IFeedback& feedback);
