// The import of a GIS layer: records from the selected shapes, the target project, the bodies of
// each kind in their subgroups, and the closing message.

#include "exchange/GISImport.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/Offsets.h"
#include "core/Triangulation.h"
#include "exchange/GISLayer.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/ReliefFrame.h"
#include "world/bodies/RoadSound.h"

namespace {

// The road body's surface stands this much over its axis, m.
constexpr double kRoadSurfaceRise = 0.1;
// Buildings get vertical walls and a flat roof.
constexpr double kFlatRoofSlope = 90;
// The kind of body a forest strip is made as.
constexpr int kForestBodyKind = 4;
// The initial body groups the kinds go to (positions in TWorld::BodiesGroups).
constexpr std::size_t kBuildingsGroup = 0;
constexpr std::size_t kRoadsGroup = 1;
constexpr std::size_t kScreensGroup = 2;
constexpr std::size_t kForestsGroup = 3;
// Lines of shapes in the "Info" box.
constexpr int kInfoShapes = 11;
// Failed objects named in the closing message at the most.
constexpr std::size_t kNamedFailures = 20;

bool IsPolygonKind(TGISImportKind kind) {
  return kind == TGISImportKind::Buildings || kind == TGISImportKind::Forests ||
         kind == TGISImportKind::ClosedScreens;
}

// What a shape's geometry is to the import: the kinds take lines or polygons; points, measured
// shapes and surfaces no kind takes.
enum class TGeometryClass { None, Points, Lines, Polygons, Other };

TGeometryClass ClassOf(int shapeType) {
  switch (shapeType) {
    case kShpNull:
      return TGeometryClass::None;
    case kShpPoint:
    case kShpMultiPoint:
    case kShpPointZ:
    case kShpMultiPointZ:
    case kShpPointM:
    case kShpMultiPointM:
      return TGeometryClass::Points;
    case kShpPolyLine:
    case kShpPolyLineZ:
      return TGeometryClass::Lines;
    case kShpPolygon:
    case kShpPolygonZ:
      return TGeometryClass::Polygons;
    default:
      return TGeometryClass::Other;
  }
}

// The kind the settings give a shape of that geometry; none when no kind chosen takes it.
std::optional<TGISImportKind> KindFor(const TGISImportSettings& settings, TGeometryClass geometry) {
  const auto takes = [geometry](TGISImportKind kind) {
    return geometry == (IsPolygonKind(kind) ? TGeometryClass::Polygons : TGeometryClass::Lines);
  };
  if (takes(settings.Kind)) return settings.Kind;
  if (settings.LineKind && takes(*settings.LineKind)) return settings.LineKind;
  return std::nullopt;
}

// Why a shape of that type is left out when no kind chosen takes it.
std::string LeftOutReason(int shapeType) {
  switch (ClassOf(shapeType)) {
    case TGeometryClass::None:
      return "объекты без геометрии";
    case TGeometryClass::Points:
      return "точки (" + ShapeTypeName(shapeType) + "): по точке не строится ни один из видов объектов импорта";
    case TGeometryClass::Lines:
      return "линии (" + ShapeTypeName(shapeType) + "): для линий не выбран вид объектов";
    case TGeometryClass::Polygons:
      return "полигоны (" + ShapeTypeName(shapeType) + "): для полигонов не выбран вид объектов";
    case TGeometryClass::Other:
      break;
  }
  return "объекты типа " + ShapeTypeName(shapeType) + ": такие объекты не импортируются";
}

void CountLeftOut(std::vector<TGISLeftOut>& leftOut, const std::string& reason) {
  for (TGISLeftOut& entry : leftOut) {
    if (entry.Reason == reason) {
      ++entry.Count;
      return;
    }
  }
  leftOut.push_back({1, reason});
}

std::string NamePrefix(TGISImportKind kind) {
  switch (kind) {
    case TGISImportKind::Roads:
    case TGISImportKind::RoadsWithSources:
      return "дорога ";
    case TGISImportKind::Screens:
    case TGISImportKind::ClosedScreens:
      return "экран ";
    case TGISImportKind::Buildings:
      return "здание ";
    case TGISImportKind::Forests:
      return "лесополоса ";
  }
  return {};
}

std::size_t GroupOfKind(TGISImportKind kind) {
  switch (kind) {
    case TGISImportKind::Roads:
    case TGISImportKind::RoadsWithSources:
      return kRoadsGroup;
    case TGISImportKind::Screens:
    case TGISImportKind::ClosedScreens:
      return kScreensGroup;
    case TGISImportKind::Buildings:
      return kBuildingsGroup;
    case TGISImportKind::Forests:
      return kForestsGroup;
  }
  return kBuildingsGroup;
}

// The constant of an edit when its list stands on the constant item; else unused.
double ConstantOf(int fieldItem, const std::string& text) {
  return fieldItem == 0 ? CheckedStrToFloat(text) : 0;
}

// A cell's number, or the constant; a cell that does not convert leaves its field and text in
// error.
double ValueOf(const TGISLayer& layer, int fieldItem, double constant, int shape, std::string& error) {
  if (fieldItem == 0) return constant;
  const std::string& cell = layer.CellValue(fieldItem - 1, shape);
  try {
    return CheckedStrToFloat(cell);
  } catch (const EConvertError&) {
    if (error.empty())
      error = "в поле " + layer.FieldNames()[static_cast<std::size_t>(fieldItem - 1)] + " не число: «" + cell + "»";
    return 0;
  }
}

// The parts of a shape that become records: every part but the holes; a shape without any gives
// one record without points, which fails.
std::vector<const TGISPart*> RecordParts(const TGISShape& shape, int& holes) {
  std::vector<const TGISPart*> parts;
  for (const TGISPart& part : shape.Parts) {
    if (part.Hole) {
      ++holes;
    } else {
      parts.push_back(&part);
    }
  }
  if (parts.empty()) parts.push_back(nullptr);
  return parts;
}

// Closes the progress window however the run ends.
class TProgressCloser {
 public:
  explicit TProgressCloser(platform::IProgress& progress) : progress_(progress) {}
  ~TProgressCloser() { progress_.Close(); }
  TProgressCloser(const TProgressCloser&) = delete;
  TProgressCloser& operator=(const TProgressCloser&) = delete;

 private:
  platform::IProgress& progress_;
};

// Makes the bodies of the records in one world, each kind in the subgroup of this run under its
// initial group.
class TRecordBodies {
 public:
  TRecordBodies(TWorld& world, std::string subgroupName) : world_(world), subgroupName_(std::move(subgroupName)) {}

  // What the bodies said while they were made (a screen that could not be built), in order.
  TEditOutcome told;

  // Why the record's body (or, for roads with sources, its source) was not made; empty when it
  // was.
  std::string Make(const TGISShapeRecord& record) {
    if (!record.CellError.empty()) return record.CellError;
    if (record.Points.empty()) return "у объекта нет точек";
    TBodiesGroup* group = Subgroup(record.Kind);
    TAXYZ points = record.Points;
    TAXYZ outline;
    if (IsPolygonKind(record.Kind)) {
      if (!IsPolygonCCW2D(points)) ReversePoints(points);
      outline = RemoveSelfIntersections(points);
      if (!IsPolygonCCW2D(outline)) ReversePoints(outline);
    }
    TBody* body = MakeBody(record, points, outline);
    if (body == nullptr) return "тело не построено по его контуру";
    body->Name = record.Name;
    group->AddBodyToGroup(body, false);
    if (record.Kind == TGISImportKind::RoadsWithSources && AddRoadSound(*body, record.Height) == nullptr)
      return "источник шума дороги не создан";
    return {};
  }

 private:
  TBody* MakeBody(const TGISShapeRecord& record, const TAXYZ& points, const TAXYZ& outline) {
    switch (record.Kind) {
      case TGISImportKind::Roads:
      case TGISImportKind::RoadsWithSources:
        return MakeRoad(points, record.Height);
      case TGISImportKind::Screens:
        return MakeScreen(points, kPolyLineScreen, record);
      case TGISImportKind::ClosedScreens:
        return MakeScreen(points, kPolyLineClosedScreen, record);
      case TGISImportKind::Buildings:
        return world_.AddSimpleHouse(record.BaseHeight, record.Height, kFlatRoofSlope, outline, record.Name);
      case TGISImportKind::Forests:
        return MakeForest(outline, record.Height);
    }
    return nullptr;
  }

  // The body made from a helper object of the world, which goes once the body is made, whether
  // or not it was.
  template <typename Helper, typename Make, typename Remove>
  static TBody* FromHelper(Helper* helper, Make make, Remove remove) {
    if (helper == nullptr) return nullptr;
    TBody* body = nullptr;
    try {
      body = make(*helper);
    } catch (...) {
      remove(helper);
      throw;
    }
    remove(helper);
    return body;
  }

  // The road is made along its axis object.
  TBody* MakeRoad(const TAXYZ& points, double width) {
    return FromHelper(
        world_.AddPolyLineBody(points, kPolyLineRoad, nullptr),
        [&](TPolyLineBody& axis) { return axis.MakeRoadBody(width, kRoadSurfaceRise); },
        [&](TPolyLineBody* axis) { world_.DeletePLBody(axis); });
  }

  // A screen keeps its axis object; its thickness is the record's base height.
  TBody* MakeScreen(const TAXYZ& points, std::uint8_t axisKind, const TGISShapeRecord& record) {
    TPolyLineBody* axis = world_.AddPolyLineBody(points, axisKind, nullptr);
    return axis != nullptr ? axis->MakeShieldBody(record.Height, record.BaseHeight, told) : nullptr;
  }

  // The strip is made over its polygon object.
  TBody* MakeForest(const TAXYZ& outline, double height) {
    return FromHelper(
        world_.AddPolygonBody(outline, kPolygonForest),
        [&](TPolygonBody& area) {
          area.Height = height;
          return area.MakeForestBody(height, kForestBodyKind);
        },
        [&](TPolygonBody* area) { world_.DeletePolygonBody(area); });
  }

  // The subgroup of this run under the kind's initial group, made on the group's first record
  // (or that group itself when no subgroup can be made).
  TBodiesGroup* Subgroup(TGISImportKind kind) {
    const std::size_t index = GroupOfKind(kind);
    if (const auto made = subgroups_.find(index); made != subgroups_.end()) return made->second;
    world_.MakeInitialBodiesGroups();
    if (index >= world_.BodiesGroups.size() || world_.BodiesGroups[index] == nullptr) {
      throw std::runtime_error("в проекте нет группы тел для объектов этого вида");
    }
    TBodiesGroup* parent = world_.BodiesGroups[index];
    TBodiesGroup* subgroup = parent->MakeNewSubGroup(subgroupName_);
    if (subgroup == nullptr) subgroup = parent;
    subgroups_[index] = subgroup;
    return subgroup;
  }

  TWorld& world_;
  std::string subgroupName_;
  std::map<std::size_t, TBodiesGroup*> subgroups_;
};

// The project the records go to: an open one by its place in the list, or a new one over the
// plan bounds the person confirms; none when the person did not.
TWorld* ChooseTarget(const TGISLayer& layer, const TGISImportSettings& settings, IGISImportShell& shell,
                     TGISImportResult& result) {
  if (settings.Target > 0) {
    const std::vector<TWorld*> worlds = shell.OpenWorlds();
    const auto index = static_cast<std::size_t>(settings.Target - 1);
    if (index >= worlds.size()) throw std::runtime_error("выбранный проект уже закрыт");
    return worlds[index];
  }
  const std::array<TXYZ, 2> extents = settings.WholeLayer ? layer.Extents() : settings.LastBBox;
  const std::optional<std::array<TXYZ, 2>> bounds = shell.AskPlanBounds(extents);
  if (!bounds) {
    result.Message = kImportAborted;
    return nullptr;
  }
  auto world = std::make_unique<TWorld>();
  world->MakeInitialBodiesGroups();
  world->Name = layer.LayerFileName();
  world->BoundBox = {MakeXYZ((*bounds)[0].x, (*bounds)[0].y, 0), MakeXYZ((*bounds)[1].x, (*bounds)[1].y, 0)};
  result.NewWorld = shell.ShowNewWorld(std::move(world));
  return result.NewWorld;
}

// Records whose extents do not meet the bounds of the world they go to: the person chooses to
// shift them onto the bounds (the extents' centre onto the bounds' centre), to take them as they
// are, or to stop (false).
bool PlaceOnWorld(const std::array<TXYZ, 2>& extents, const TWorld& world,
                  std::vector<TGISShapeRecord>& records, IGISImportShell& shell) {
  const std::array<TXYZ, 2>& bounds = world.BoundBox;
  const bool meets = extents[0].x <= bounds[1].x && extents[1].x >= bounds[0].x && extents[0].y <= bounds[1].y &&
                     extents[1].y >= bounds[0].y;
  if (meets) return true;
  const TXYZ shift = MakeXYZ((bounds[0].x + bounds[1].x - extents[0].x - extents[1].x) / 2,
                             (bounds[0].y + bounds[1].y - extents[0].y - extents[1].y) / 2, 0);
  switch (shell.AskFarLayer(FarLayerQuestion(extents, bounds, shift))) {
    case platform::Answer::Yes:
      for (TGISShapeRecord& record : records)
        for (TXYZ& p : record.Points) p = MakeXYZ(p.x + shift.x, p.y + shift.y, p.z);
      return true;
    case platform::Answer::No:
      return true;
    case platform::Answer::Cancel:
      break;
  }
  return false;
}

// The records of the shapes to take: the whole layer (its selection cleared again after) or the
// shapes of the last box.
TGISShapeRecords TakeRecords(TGISLayer& layer, const TGISImportSettings& settings,
                             platform::IFeedback& feedback) {
  const platform::ScopedWait busy(feedback, platform::WaitShown::Cursor);
  if (!settings.WholeLayer) {
    layer.SelectInBox(settings.LastBBox[0], settings.LastBBox[1], settings.LastSelectMode);
    return MakeShapeRecords(layer, settings);
  }
  layer.SelectAll();
  try {
    TGISShapeRecords records = MakeShapeRecords(layer, settings);
    layer.ClearSelection();
    return records;
  } catch (...) {
    layer.ClearSelection();
    throw;
  }
}

// Steps 7 to 9 of a run: the records made into bodies under the progress window.
void ProcessRecords(TWorld& target, const TGISLayer& layer, const std::vector<TGISShapeRecord>& records,
                    TGISImportResult& result, platform::IFeedback& feedback) {
  platform::IProgress& progress = feedback.Progress();
  TProgressCloser closer(progress);
  progress.Init("Импорт объектов", 1, static_cast<int>(records.size()));
  progress.Show();
  TRecordBodies bodies(target, "Импорт из SHP, слой: \"" + layer.LayerFileName() + "\"");
  // A run of buildings only places houses, which change the relief through its frame's refit
  // alone: the frame's corners are found once, not once per house.
  std::optional<TReliefFrameScope> frame;
  const bool housesOnly = !records.empty() && std::all_of(records.begin(), records.end(), [](const TGISShapeRecord& r) {
    return r.Kind == TGISImportKind::Buildings;
  });
  if (housesOnly) frame.emplace(target.Relief);
  for (const TGISShapeRecord& record : records) {
    std::string failure = bodies.Make(record);
    for (std::string& note : bodies.told.messages) result.Notes.push_back(std::move(note));
    bodies.told = {};
    if (!failure.empty()) {
      ++result.Failed;
      result.Failures.push_back({record.Shape + 1, record.Name, std::move(failure)});
    }
    ++result.Processed;
    progress.SetPGVal(result.Processed);
    if (progress.BreakCalc()) break;
  }
}

}  // namespace

std::vector<TGISImportKind> KindsOfShapeType(int shapeType) {
  using K = TGISImportKind;
  switch (shapeType) {
    case kShpPolyLine:
    case kShpPolyLineZ:
      return {K::Roads, K::RoadsWithSources, K::Screens};
    case kShpPolygon:
    case kShpPolygonZ:
      return {K::Buildings, K::Forests, K::ClosedScreens};
    default:
      return {};
  }
}

bool CanImportShapeType(int shapeType) {
  return !KindsOfShapeType(shapeType).empty();
}

TGISLayerKinds KindsOfLayer(const TGISLayer& layer) {
  if (layer.ShapeType() != kShpNull) return {KindsOfShapeType(layer.ShapeType()), {}};
  bool polygons = false;
  bool lines = false;
  for (const auto& [type, count] : layer.ShapeTypeCounts()) {
    polygons = polygons || ClassOf(type) == TGeometryClass::Polygons;
    lines = lines || ClassOf(type) == TGeometryClass::Lines;
  }
  const std::vector<TGISImportKind> lineKinds = KindsOfShapeType(kShpPolyLine);
  if (polygons) return {KindsOfShapeType(kShpPolygon), lines ? lineKinds : std::vector<TGISImportKind>{}};
  if (lines) return {lineKinds, {}};
  return {};
}

std::string ShapeTypeName(int shapeType) {
  switch (shapeType) {
    case kShpNull: return "Null Shape";
    case kShpPoint: return "Point";
    case kShpPolyLine: return "PolyLine";
    case kShpPolygon: return "Polygon";
    case kShpMultiPoint: return "MultiPoint";
    case kShpPointZ: return "PointZ";
    case kShpPolyLineZ: return "PolyLineZ";
    case kShpPolygonZ: return "PolygonZ";
    case kShpMultiPointZ: return "MultiPointZ";
    case kShpPointM: return "PointM";
    case kShpPolyLineM: return "PolyLineM";
    case kShpPolygonM: return "PolygonM";
    case kShpMultiPointM: return "MultiPointM";
    case kShpMultiPatch: return "MultiPatch";
    default: return "тип " + std::to_string(shapeType);
  }
}

std::string KindCaption(TGISImportKind kind) {
  switch (kind) {
    case TGISImportKind::Roads:
      return "дороги";
    case TGISImportKind::RoadsWithSources:
      return "дороги + источники шума";
    case TGISImportKind::Screens:
      return "Экраны";
    case TGISImportKind::Buildings:
      return "здания";
    case TGISImportKind::Forests:
      return "лесополосы";
    case TGISImportKind::ClosedScreens:
      return "замкнутые экраны";
  }
  return {};
}

std::vector<std::string> FieldListItems(const TGISLayer& layer, const std::string& firstItem) {
  std::vector<std::string> items{firstItem};
  items.insert(items.end(), layer.FieldNames().begin(), layer.FieldNames().end());
  return items;
}

namespace {

// The line of «Сведения о слое» naming the layer's coordinate system.
std::string ReferenceLine(const TGISLayer& layer) {
  if (layer.Projection().empty()) return "Система координат: не задана";
  std::string name = layer.SpatialReferenceName().empty() ? std::string() : "«" + layer.SpatialReferenceName() + "» ";
  if (!layer.ReferenceNamed()) {
    return "Система координат: в файле не названа, GDAL принимает " + name + "(WKT: " + layer.Projection() + ")";
  }
  return "Система координат: " + name + "(WKT: " + layer.Projection() + ")";
}

std::string GeometryLine(const TGISLayer& layer) {
  const int type = layer.ShapeType();
  if (type != kShpNull || layer.NumShapes() == 0)
    return "Тип геометрии: " + ShapeTypeName(type) + " (код " + std::to_string(type) + ")";
  std::string line = "Тип геометрии: разный (код 0), объектов:";
  const auto counts = layer.ShapeTypeCounts();
  for (std::size_t k = 0; k < counts.size(); ++k)
    line += (k == 0 ? " " : ", ") + ShapeTypeName(counts[k].first) + " — " + std::to_string(counts[k].second);
  return line;
}

}  // namespace

std::vector<std::string> LayerInfoLines(const TGISLayer& layer) {
  const auto& box = layer.Extents();
  std::vector<std::string> lines{ReferenceLine(layer),
                                 GeometryLine(layer),
                                 "Xmin=" + FloatToStr(box[0].x),
                                 "Xmax=" + FloatToStr(box[1].x),
                                 "Ymin=" + FloatToStr(box[0].y),
                                 "Ymax=" + FloatToStr(box[1].y)};
  const int shown = std::min(layer.NumShapes(), kInfoShapes);
  for (int i = 0; i < shown; ++i) {
    std::string line = "Объект " + std::to_string(i + 1) + ": " + layer.Shape(i).Text + "; поля: ";
    for (int f = 0; f < layer.NumFields(); ++f)
      line += layer.FieldNames()[static_cast<std::size_t>(f)] + "=" + layer.CellValue(f, i) + "|";
    lines.push_back(std::move(line));
  }
  lines.push_back("Координаты: " + JudgeLayerCoordinates(layer).Reason + ".");
  return lines;
}

TGISShapeRecords MakeShapeRecords(const TGISLayer& layer, const TGISImportSettings& settings) {
  const double heightConstant = ConstantOf(settings.HeightField, settings.HeightText);
  const double baseConstant = ConstantOf(settings.BaseField, settings.BaseText);
  TGISShapeRecords taken;
  // Records are numbered by their kind: the third building of a layer is "здание #3".
  std::map<TGISImportKind, int> numbers;
  for (int i = 0; i < layer.NumShapes(); ++i) {
    if (!layer.ShapeSelected(i)) continue;
    const int type = layer.ShapeTypeOf(i);
    const std::optional<TGISImportKind> kind = KindFor(settings, ClassOf(type));
    if (!kind) {
      CountLeftOut(taken.LeftOut, LeftOutReason(type));
      continue;
    }
    for (const TGISPart* part : RecordParts(layer.Shape(i), taken.HolesSkipped)) {
      TGISShapeRecord record;
      record.Kind = *kind;
      record.Shape = i;
      const int n = ++numbers[*kind];
      record.Name =
          settings.NameField > 0 ? layer.CellValue(settings.NameField - 1, i) : NamePrefix(*kind) + "#" + std::to_string(n);
      record.Height = ValueOf(layer, settings.HeightField, heightConstant, i, record.CellError);
      record.BaseHeight = ValueOf(layer, settings.BaseField, baseConstant, i, record.CellError);
      if (part != nullptr) record.Points = part->Points;
      taken.Records.push_back(std::move(record));
    }
  }
  return taken;
}

namespace {

std::string LeftOutLines(const std::vector<TGISLeftOut>& leftOut) {
  std::string text;
  for (const TGISLeftOut& entry : leftOut)
    text += "\nПропущено объектов: " + std::to_string(entry.Count) + " — " + entry.Reason;
  return text;
}

}  // namespace

std::string ImportReport(int processed, const std::vector<TGISImportFailure>& failures, int holesSkipped,
                         const std::vector<TGISLeftOut>& leftOut) {
  const int failed = static_cast<int>(failures.size());
  std::string text = failed > 0 ? "Не удалось импортировать:" + std::to_string(failed) +
                                      ". Успешно импортировано: " + std::to_string(processed - failed)
                                : "Импортировано объектов: " + std::to_string(processed);
  text += LeftOutLines(leftOut);
  if (holesSkipped > 0) text += "\nПропущено отверстий в полигонах: " + std::to_string(holesSkipped);
  if (failed > 0) text += "\nНе импортированы:";
  for (std::size_t k = 0; k < failures.size() && k < kNamedFailures; ++k) {
    const TGISImportFailure& f = failures[k];
    text += "\nобъект " + std::to_string(f.Shape) + " «" + f.Name + "»: " + f.Reason;
  }
  if (failures.size() > kNamedFailures) text += "\nи ещё " + std::to_string(failures.size() - kNamedFailures);
  return text;
}

std::string NothingToImport(const TGISLayer& layer, const std::vector<TGISLeftOut>& leftOut) {
  return "Из слоя «" + layer.LayerFileName() + "» ничего не импортировано." + LeftOutLines(leftOut);
}

std::string EmptySelectionMessage(const std::string& layerFileName) {
  return "В выборке слоя «" + layerFileName + "» нет объектов: импортировать нечего.";
}

namespace {

// Longitudes and latitudes lie within these bounds.
constexpr double kLargestLongitude = 180;
constexpr double kLargestLatitude = 90;

std::string ExtentText(const std::array<TXYZ, 2>& box) {
  return "X от " + FormatFloat("0.###", box[0].x) + " до " + FormatFloat("0.###", box[1].x) + ", Y от " +
         FormatFloat("0.###", box[0].y) + " до " + FormatFloat("0.###", box[1].y);
}

std::string ReferenceText(const TGISLayer& layer) {
  return layer.SpatialReferenceName().empty() ? std::string("слоя")
                                              : "слоя «" + layer.SpatialReferenceName() + "»";
}

bool WithinDegrees(const std::array<TXYZ, 2>& box) {
  return std::abs(box[0].x) <= kLargestLongitude && std::abs(box[1].x) <= kLargestLongitude &&
         std::abs(box[0].y) <= kLargestLatitude && std::abs(box[1].y) <= kLargestLatitude;
}

// The judgement of a layer that names no coordinate system: by its extent, else by the answer.
TGISCoordinates JudgeUnnamedCoordinates(const TGISLayer& layer) {
  const std::array<TXYZ, 2>& box = layer.Extents();
  const std::string unnamed = layer.Projection().empty()
                                  ? "у слоя нет системы координат"
                                  : "файл слоя не называет системы координат (GDAL принимает для него " +
                                        (layer.SpatialReferenceName().empty() ? std::string("градусы")
                                                                              : layer.SpatialReferenceName()) +
                                        " по правилу формата, каковы бы ни были числа)";
  const std::string extent = "протяжённость слоя (" + ExtentText(box) + ")";
  if (!WithinDegrees(box)) {
    return {false, false,
            unnamed + ", а " + extent + " выходит за ±180 по X или ±90 по Y и градусами быть не может: " +
                "координаты взяты в метрах"};
  }
  const std::string either = unnamed + ", а " + extent + " годится и для метров, и для градусов";
  const std::optional<bool>& degrees = layer.DegreesAnswer();
  if (!degrees) return {false, true, either + ": метры это или градусы, не решено"};
  if (*degrees) return {true, false, either + ": по ответу пользователя координаты — градусы"};
  return {false, false, either + ": по ответу пользователя координаты взяты в метрах"};
}

// The layer holds shapes some kind of the import takes.
bool HoldsSomethingToImport(const TGISLayer& layer) {
  return !KindsOfLayer(layer).Main.empty();
}

// The shapes of a layer none of whose shapes any kind takes, counted by why.
std::vector<TGISLeftOut> LeftOutOfLayer(const TGISLayer& layer) {
  std::vector<TGISLeftOut> leftOut;
  for (int i = 0; i < layer.NumShapes(); ++i) CountLeftOut(leftOut, LeftOutReason(layer.ShapeTypeOf(i)));
  return leftOut;
}

}  // namespace

TGISCoordinates JudgeLayerCoordinates(const TGISLayer& layer) {
  const std::array<TXYZ, 2>& box = layer.Extents();
  if (!layer.ReferenceNamed()) return JudgeUnnamedCoordinates(layer);
  if (!layer.Geographic()) {
    return {false, false,
            "система координат " + ReferenceText(layer) + " задана в метрах, координаты взяты в метрах"};
  }
  if (!WithinDegrees(box)) {
    return {false, false,
            "система координат " + ReferenceText(layer) + " говорит о градусах, но протяжённость слоя (" +
                ExtentText(box) + ") выходит за ±180 по X или ±90 по Y и градусами быть не может: " +
                "координаты взяты в метрах"};
  }
  return {true, false,
          "система координат " + ReferenceText(layer) + " задана в градусах, и протяжённость слоя (" +
              ExtentText(box) + ") лежит в пределах ±180 по X и ±90 по Y: координаты — градусы"};
}

std::string LayerUnitsQuestion(const TGISLayer& layer) {
  return "Слой «" + layer.LayerFileName() + "» не называет системы координат, а его числа (" +
         ExtentText(layer.Extents()) + ") могут быть и метрами, и градусами долготы и широты.\n" +
         "Это градусы?\n«Да» — градусы: такой слой не импортируется, его нужно перепроецировать в метры; " +
         "«Нет» — метры: слой импортируется как есть.";
}

void SettleLayerUnits(TGISLayer& layer, const std::function<bool(const std::string&)>& askDegrees) {
  if (!JudgeLayerCoordinates(layer).Undecided || !HoldsSomethingToImport(layer)) return;
  layer.AnswerDegrees(askDegrees(LayerUnitsQuestion(layer)));
}

std::string GeographicLayerRefusal(const TGISLayer& layer) {
  std::string text = "Слой «" + layer.LayerFileName() +
                     "» задан в географических координатах (градусах), а проект строится в метрах. "
                     "Перепроецируйте слой в прямоугольную систему координат в метрах (например, UTM) и "
                     "загрузите его снова.";
  if (!layer.SpatialReferenceName().empty()) text += "\nСистема координат слоя: " + layer.SpatialReferenceName() + ".";
  text += "\nОснование: " + JudgeLayerCoordinates(layer).Reason + ".";
  return text;
}

std::string FarLayerQuestion(const std::array<TXYZ, 2>& extents, const std::array<TXYZ, 2>& bounds, const TXYZ& shift) {
  const auto box = [](const std::array<TXYZ, 2>& b) {
    return "X " + FormatFloat("0.##", b[0].x) + " … " + FormatFloat("0.##", b[1].x) + ", Y " +
           FormatFloat("0.##", b[0].y) + " … " + FormatFloat("0.##", b[1].y);
  };
  return "Слой лежит вне границ проекта.\nСлой: " + box(extents) + "\nПроект: " + box(bounds) +
         "\nСдвинуть объекты слоя на X " + FormatFloat("0.##", shift.x) + " м, Y " + FormatFloat("0.##", shift.y) +
         " м, чтобы слой лёг в границы проекта?\n«Да» — сдвинуть, «Нет» — импортировать как есть, «Отмена» — прервать "
         "импорт.";
}

TGISImportResult ImportGISLayer(TGISLayer& layer, const TGISImportSettings& settings, IGISImportShell& shell,
                                platform::IFeedback& feedback) {
  TGISImportResult result;
  if (layer.NumShapes() == 0) {
    result.Message = EmptyLayerMessage(layer.LayerFileName());
    return result;
  }
  if (!HoldsSomethingToImport(layer)) {
    result.LeftOut = LeftOutOfLayer(layer);
    result.Message = NothingToImport(layer, result.LeftOut);
    return result;
  }
  // A layer the window opened is settled already; another one is asked about now.
  SettleLayerUnits(layer, [&shell](const std::string& question) { return shell.AskLayerInDegrees(question); });
  if (JudgeLayerCoordinates(layer).Degrees) {
    result.Message = GeographicLayerRefusal(layer);
    return result;
  }
  std::vector<TGISShapeRecord> records;
  try {
    TGISShapeRecords taken = TakeRecords(layer, settings, feedback);
    records = std::move(taken.Records);
    result.HolesSkipped = taken.HolesSkipped;
    result.LeftOut = std::move(taken.LeftOut);
  } catch (const EConvertError& error) {
    result.Message = error.what();
    return result;
  }
  // Nothing taken, or every shape taken left out: nothing to make, no project to make it in.
  if (records.empty()) {
    result.Message = !result.LeftOut.empty() ? NothingToImport(layer, result.LeftOut)
                     : settings.WholeLayer   ? EmptyLayerMessage(layer.LayerFileName())
                                             : EmptySelectionMessage(layer.LayerFileName());
    return result;
  }
  try {
    result.Target = ChooseTarget(layer, settings, shell, result);
    if (result.Target == nullptr) return result;
    if (result.NewWorld == nullptr && !PlaceOnWorld(settings.WholeLayer ? layer.Extents() : settings.LastBBox,
                                                    *result.Target, records, shell)) {
      result.Message = kImportAborted;
      return result;
    }
    result.Started = true;
    ProcessRecords(*result.Target, layer, records, result, feedback);
    if (result.Processed > 0) result.Target->Saved = false;
    result.Target->ReBuildMirrors();
  } catch (const std::exception& error) {
    if (result.Target != nullptr) result.Target->ReBuildMirrors();
    result.Message = std::string("Импорт прерван из-за ошибки: ") + error.what() +
                     ". Успешно импортировано: " + std::to_string(result.Processed - result.Failed);
    return result;
  }
  result.Message = ImportReport(result.Processed, result.Failures, result.HolesSkipped, result.LeftOut);
  shell.ShowInObjectTree(result.Target);
  return result;
}
