#pragma once
// The drawing commands of the main window: a DXF drawing loaded as an underlay of the active
// project, the base drawing of a new project, and the project, the isolines of the active field and the insolation diagrams written
// as DXF files.
//
// Plain C++: the window asks for the file names and calls these; messages and questions go
// through the platform's user interaction. A drawing that cannot be read is told and nothing of
// it is added; other failures reach the command's boundary. The drawings a project names are read
// with the project (project/ProjectDrawings.h).

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "exchange/DXFObject.h"
#include "project/ProjectDrawings.h"
#include "world/Architect.h"

class TDXFObject;

inline constexpr const char* kDXFOpenFilter = "Файлы DXF|*.dxf";
inline constexpr const char* kDXFSaveFilter = "файлы DXF|*.dxf";
inline constexpr const char* kDXFExtension = ".dxf";
inline constexpr const char* kLoadDXFNeedsProject =
    "Эта опция загружает DXF в открытый проект.\n\rДля создания нового проекта с этой подосновой выберите "
    "\"Новый проект\" в меню \"Файл\".";
inline constexpr const char* kDXFLayersHidden =
    "Более 5 слоёв в DXF-файле! Слои загружены, но их видимость отключена.\n\rМожно включить видимость слоёв "
    "во вкладке \"Топооснова\" окна Указателя. ";
inline constexpr const char* kDXFBoundsQuestion =
    "Границы DXF отличаются от границ проекта. Расширить границы проекта?\n(* при значительных различиях границ "
    "отображение проекта может быть искажено)";
inline constexpr const char* kIsolineLayersQuestion = "Сохранять отдельный слой для каждого значения изолиний?";
inline constexpr const char* kNoProjectSelected = "Не выделен ни один проект!";
inline constexpr const char* kBaseDrawingUnreadable = "Не удалось прочитать файл";
// A drawing with more layers holding entities than this comes with all of them hidden.
inline constexpr std::size_t kMostShownDXFLayers = 5;

// More than five layers holding entities: every layer is hidden and the person is told where to
// show them.
void HideLayersOfCrowdedDrawing(TDXFObject& drawing);

// "Загрузить .DXF файл": the drawing becomes a visible underlay of the world, raised to its
// zero height, its box the box of what it holds (cut to header extents that meet it); a drawing
// reaching outside the world's bounds asks whether they are widened; the object tree is filled
// again, «Топооснова» with the drawing. Told without a world; a file that cannot be read, or a
// drawing with nothing in it (EmptyDrawingMessage), is told and changes nothing. True when added.
bool LoadDXFIntoWorld(TWorld* world, const std::string& fileName);
std::string EmptyDrawingMessage(const std::string& fileName);

// The base drawing of a new project: read, shown, its box reduced to every entity it holds,
// crowded layers hidden, placed 0.1 above the zero height given. None when the file could not be
// opened or read, or holds no entity to bound a project (told: BaseDrawingEmpty).
TDXFDrawing ReadBaseDrawing(const std::string& fileName, double worldZeroHeight);
std::string BaseDrawingEmpty(const std::string& fileName);
// The plan bounds of a new project on the drawing: its box widened by 10 m in x and y.
std::array<TXYZ, 2> BaseDrawingBounds(const TDXFObject& drawing);

// "Экспорт изолиний в DXF": the isolines of the active field (asking whether each level gets
// its own layer), none without one, in the world's box. Told without a world. False when
// nothing was written.
bool ExportIsolinesToDXF(TWorld* world, const std::string& fileName);
// "Экспорт проекта в DXF": buildings, calculation points, sources, the isolines of the
// horizontal fields and the insolation diagrams. Told without a world.
bool ExportWorldToDXF(TWorld* world, const std::string& fileName);
// "Сохранить диаграммы в DXF": buildings and the insolation diagrams. Told without a world.
bool ExportInsolationToDXF(TWorld* world, const std::string& fileName);
