/*
 * Holds the main window's commands as plain data and gives readers the filled catalogue. Actions,
 * menu entries and buttons are separate lists joined by the action's name string, so a rename has
 * to reach each place that quotes it. ProgramCatalogue fills one constant object on first request,
 * the main window's part first and the subsystems' parts after it. Ranks place menus, tabs and
 * buttons from different contributors among each other. The getters for rows, menus, bars and tabs
 * read that object, so they must not be called while it is being filled.
 */
#include "app/ActionCatalogue.h"

#include <algorithm>

#include "daylight/ui/DaylightCommands.h"
#include "exchange/ui/ExchangeCommands.h"
#include "factors/ui/FactorsCommands.h"
#include "factors/ui/InsolationWindowCommands.h"
#include "noise/ui/NoiseCalculationCommands.h"
#include "noise/ui/NoiseCommands.h"
#include "noise/ui/PointWindowCommands.h"
#include "world/bodies/ui/RoomCommands.h"
#include "world/ui/FieldWindowCommands.h"
#include "world/ui/GeometryCommands.h"
#include "views/catalogue/CatalogueCommands.h"
#include "views/drawings/editor/SheetCommands.h"
#include "views/drawings/palette/ColorShemeCommands.h"

namespace {

// Sets the members a simple command needs and leaves the rest of TActionRow at their defaults. It
// serves the reopen slots; the large table below writes its remaining members out by position
// instead.
TActionRow Row(const std::string& name, TActionKind kind, const std::string& category, const std::string& caption,
               const std::string& hint, int image = -1, const std::string& shortcut = {}) {
  TActionRow row;
  row.name = name;
  row.kind = kind;
  row.category = category;
  row.caption = caption;
  row.hint = hint;
  row.image = image;
  row.shortcut = shortcut;
  return row;
}

// Rows are filled by position, so the values must follow the member order of TActionRow; two
// neighbouring values of one type could be swapped unnoticed. The name is the key, not the
// caption: InvertShowSounds, InvertShowMicrofs, InvertShowBodies and InvertShowGroups have the
// same caption. A row added here brings no menu entry or button with it; those are listed
// separately in the functions below.
void AddMainWindowActions(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  // The main window's rows of the action manager in its order, then the fifteen reopen slots of
  // the recent files.
  const std::vector<TActionRow> rows{
      {"Action1", K::Command, "Файл", "Новый проект", "Новый проект", 35, "", 0, false, false, true, true},
      {"FileSaveAs1", K::FileSaveAs, "Файл", "Сохранить как", "Сохранить как|Сохранить проект под другим именем", 109, "", 0, false, false, true, true},
      {"ExportWorldToDXF", K::Command, "Файл", "Экспорт проекта в DXF", "Экспорт проекта в DXF", -1, "", 0, false, false, true, true},
      {"FileOpen1", K::FileOpen, "Файл", "Загрузить", "Загрузить|Загрузить имеющийся проект", 3, "Ctrl+O", 0, false, false, true, true},
      {"SaveDelone", K::FileSaveAs, "Файл", "Сохранить расчётную карту", "Сохранить расчётную карту", -1, "", 0, false, false, true, true},
      {"LoadDelone", K::FileOpen, "Файл", "Открыть расчётную карту", "Открыть расчётную карту", -1, "Ctrl+O", 0, false, false, true, true},
      {"ExportDeloneNodesToTXT", K::Command, "Файл", "Экспорт результатов в текстовый файл", "Экспорт результатов в текстовый файл", -1, "", 0, false, false, true, true},
      {"ExportDeloneNodesToExcel", K::Command, "Файл", "Экспорт результатов в Excel", "Экспорт результатов в Excel", -1, "", 0, false, false, true, true},
      {"DXFSaveAs", K::Command, "Файл", "Экспорт изолиний в DXF", "Экспорт изолиний в DXF", -1, "", 0, false, false, true, true},
      {"SaveProject", K::Command, "Файл", "Сохранить", "Сохранить|Сохранить проект", 0, "", 0, false, false, true, true},
      {"ShowAutoSaveParams", K::Command, "Файл", "Параметры автосохранения", "", -1, "", 0, false, false, true, true},
      {"NewMirrorAction", K::Command, "Редактор", "Новое зеркало", "", 6, "", 0, false, false, true, true},
      {"AddRaterAction", K::Command, "Редактор", "Загрузить растр(old)", "Загрузить растр", -1, "", 0, false, false, true, true},
      {"SetRasterScale", K::Command, "Редактор", "Масштабировать растр", "Масштабировать растр", 4, "", 1, true, false, true, true},
      {"DeleteSelected", K::Command, "Редактор", "Удалить выделенный объект", "", -1, "", 0, false, false, true, true},
      {"RefreshBody", K::Command, "Редактор", "RefreshBody", "", -1, "", 0, false, false, true, true},
      {"SetPointer", K::Command, "Редактор", "Режим указателя", "Режим указателя", -1, "", 1, true, false, true, true},
      {"Set2DScene", K::Command, "Редактор", "2D режим", "2D режим", -1, "", 10, true, false, true, true},
      {"Set3DScene", K::Command, "Редактор", "3D режим", "3D режим", -1, "", 10, true, true, true, true},
      {"ClearSelection", K::Command, "Редактор", "Очистить выделение", "Очистить выделение", -1, "", 0, false, false, true, true},
      {"OpenBodyGeometry", K::Command, "Редактор", "Геометрия объекта", "Геометрия объекта", -1, "", 0, false, false, true, true},
      {"LoadDXF", K::Command, "Редактор", "Загрузить .&DXF файл", "Загрузить .DXF файл", 49, "", 0, false, false, true, true},
      {"AssociateHGFiles", K::Command, "Редактор", "Ассоциировать .&hgw с программой", "", 81, "", 0, false, false, false, true},
      {"Action7", K::Command, "Редактор", "Action7", "", 1, "", 0, false, false, false, true},
      {"AddBigTexture", K::Command, "Редактор", "Загрузить растр", "Загрузить растр", 5, "", 0, false, false, true, true},
      {"ZoomInScene", K::Command, "Редактор", "Приблизить", "Приблизить", -1, "", 0, false, false, true, true},
      {"ZoomOutScene", K::Command, "Редактор", "Отдалить", "Отдалить", -1, "", 0, false, false, true, true},
      {"ZoomToFullExtent", K::Command, "Редактор", "Полный размер", "Полный размер", -1, "", 0, false, false, true, true},
      {"AddBookmark", K::Command, "Редактор", "Добавить закладку", "Добавить закладку", -1, "", 0, false, false, true, true},
      {"ApplyBookmark", K::Command, "Редактор", "Выбрать закладку", "Выбрать закладку", -1, "", 0, false, false, true, true},
      {"FileOpenTIN", K::Command, "Редактор", "Загрузить &TIN", "Загрузить TIN", 90, "", 0, false, false, true, true},
      {"ShowGuide", K::Command, "Вид", "Указатель", "", 34, "", 0, false, false, true, true},
      {"ShowTools", K::Command, "Вид", "Инструменты", "", -1, "", 0, false, false, true, true},
      {"Action2", K::Command, "Вид", "Сервер вычислений", "Сервер вычислений", 54, "", 0, false, false, true, true},
      {"LoadStyle", K::Command, "Вид", "Сменить стиль", "Сменить стиль|Загружает и меняет визуальный стиль оформления", 114, "", 0, false, false, false, true},
      {"SetDefaultStyle", K::Command, "Вид", "Стиль по умолчанию", "", -1, "", 112, true, true, true, true},
      {"SetBlackStyle", K::Command, "Вид", "Тёмный стиль", "", -1, "", 112, true, false, true, true},
      {"SetSilverStyle", K::Command, "Вид", "Серый стиль", "", -1, "", 112, true, false, true, true},
      {"SetLightStyle", K::Command, "Вид", "Светлый стиль", "", -1, "", 112, true, false, true, true},
      {"SetBlueStyle", K::Command, "Вид", "Голубой стиль", "", -1, "", 112, true, false, true, true},
      {"MakePrintImage", K::Command, "Сцена", "Эскиз выделенной области", "Эскиз выделенной области", -1, "", 11, false, false, true, true},
      {"LinkObjects", K::Command, "Сцена", "Связать с сооружением", "Связать с сооружением", -1, "", 0, false, false, true, true},
      {"ClearDistances", K::Command, "Сцена", "Удалить измерения расстояний", "Удалить измерения расстояний", -1, "", 0, false, false, true, true},
      {"Action3", K::Command, "Сцена", "Action3", "", -1, "", 0, false, false, true, true},
      {"Action4", K::Command, "Сцена", "Action4", "", -1, "", 0, false, false, true, true},
      {"Action5", K::Command, "Сцена", "Action5", "", -1, "", 0, false, false, true, true},
      {"UnLinkObjects", K::Command, "Сцена", "UnLinkObjects", "Удалить связь", -1, "", 0, false, false, true, true},
      {"ZoomToSelection", K::Command, "Сцена", "Показать на сцене", "Показать на сцене", -1, "", 0, false, false, true, true},
      {"SimplifyVerts", K::Command, "Сцена", "Сгладить вершины", "Сгладить вершины|Удаление смежных вершин рельефа с одинаковой высотой", -1, "", 0, false, false, true, true},
      {"FlipRibs", K::Command, "Сцена", "Флип", "", -1, "", 0, false, false, true, true},
      {"FlipAllDelone", K::Command, "Шум", "Оптимизировать сетку", "Оптимизировать сетку", -1, "", 0, false, false, true, true},
      {"LinkSoundObj", K::Command, "Шум", "Связать с сооружением", "Связать с сооружением", -1, "", 0, false, false, true, true},
      {"ShowAllSounds", K::Command, "Шум", "Показать все источники", "Показать все источники", -1, "", 0, false, false, true, true},
      {"HideAllSounds", K::Command, "Шум", "Скрыть все источники", "Скрыть все источники", -1, "", 0, false, false, true, true},
      {"ShowOnlyNoPulse", K::Command, "Шум", "Показать только постоянные источники", "Показать только постоянные источники", -1, "", 0, false, false, true, true},
      {"ShowOnlyPulse", K::Command, "Шум", "Показать только непостоянные источники", "Показать только непостоянные источники", -1, "", 0, false, false, true, true},
      {"InvertShowSounds", K::Command, "Шум", "Инвертировать выбор", "Инвертировать выбор", -1, "", 0, false, false, true, true},
      {"ShowAllMicrofs", K::Command, "Шум", "Показать все расчётные точки", "Показать все расчётные точки", -1, "", 0, false, false, true, true},
      {"HideAllMicrofs", K::Command, "Шум", "Скрыть все расчётные точки", "Скрыть все расчётные точки", -1, "", 0, false, false, true, true},
      {"InvertShowMicrofs", K::Command, "Шум", "Инвертировать выбор", "Инвертировать выбор", -1, "", 0, false, false, true, true},
      {"ShowAllChildSounds", K::Command, "Шум", "Показать все источники группы", "Показать все источники группы", -1, "", 0, false, false, true, true},
      {"HideAllChildSounds", K::Command, "Шум", "Скрыть все источники группы", "Скрыть все источники группы", -1, "", 0, false, false, true, true},
      {"ShowAllBodies", K::Command, "Шум", "Показать все сооружения", "Показать все сооружения", -1, "", 0, false, false, true, true},
      {"HideAllChildBodies", K::Command, "Шум", "Скрыть все сооружения группы", "Скрыть все сооружения группы", -1, "", 0, false, false, true, true},
      {"InvertShowBodies", K::Command, "Шум", "Инвертировать выбор", "Инвертировать выбор", -1, "", 0, false, false, true, true},
      {"HideAllBodies", K::Command, "Шум", "Скрыть все сооружения", "Скрыть все сооружения", -1, "", 0, false, false, true, true},
      {"ShowAllChildBodies", K::Command, "Шум", "Показать все сооружения группы", "Показать все сооружения группы", -1, "", 0, false, false, true, true},
      {"ShowAllGroupItems", K::Command, "Шум", "Показать все элементы группы", "Показать все элементы группы", -1, "", 0, false, false, true, true},
      {"HideAllGroupItems", K::Command, "Шум", "Скрыть все элементы группы", "Скрыть все элементы группы", -1, "", 0, false, false, true, true},
      {"ShowAllGroups", K::Command, "Шум", "Показать все", "Показать все", -1, "", 0, false, false, true, true},
      {"HideAllGroups", K::Command, "Шум", "Скрыть все", "Скрыть все", -1, "", 0, false, false, true, true},
      {"InvertShowGroups", K::Command, "Шум", "Инвертировать выбор", "Инвертировать выбор", -1, "", 0, false, false, true, true},
      {"SetMicrofsGrid", K::Command, "Шум", "Настроить окна с РТ", "Настраивает сетку окон на фасаде для создания на их основе  РТ шума", -1, "", 0, false, false, true, true},
      {"AddBodyesToRelief", K::Command, "Действия", "Вписать объекты в рельеф", "Вписать объекты в рельеф", -1, "", 0, false, false, true, true},
      {"CheckTopology", K::Command, "Действия", "Создание топологии", "Создание топологии", -1, "", 0, false, false, true, true},
      {"ScenePrint", K::Command, "Действия", "Печать сцены", "Сохранить сцену в картинку", -1, "", 0, false, false, true, true},
      {"StartVideoCapture", K::Command, "Действия", "Включить запись видео", "Включить запись видео", -1, "", 0, false, false, true, true},
      {"RefreshGuide", K::Command, "Действия", "RefreshGuide", "", -1, "", 0, false, false, true, true},
      {"ChangeBounds", K::Command, "Действия", "ChangeBounds", "Изменить границы плана", -1, "", 0, false, false, true, true},
      {"SaveSceneToFile", K::Command, "Действия", "Сохранить сцену в файл", "Сохранить сцену в файл", -1, "", 0, false, false, true, true},
      {"SaveSceneToClipBoard", K::Command, "Действия", "Сохранить сцену в буфер обмена", "Сохранить сцену в буфер обмена", -1, "", 0, false, false, true, true},
      {"SetZeroPoint", K::Command, "Действия", "Нулевая точка", "Изменить нулевую точку", -1, "", 0, false, false, true, true},
      {"UndoBodyAddPolygon", K::Command, "Действия", "Откат изменений геометрии", "Откат изменений геометрии", -1, "", 0, false, false, true, true},
      {"DoArrangeBodyes", K::Command, "Действия", "Пересчитать границы проекта", "Пересчитать границы проекта", -1, "", 0, false, false, true, true},
      {"ReloadDBLists", K::Command, "Действия", "Обновить классификаторы", "Обновить классификаторы", -1, "", 0, false, false, true, true},
      {"DoSimpleRelief", K::Command, "Действия", "Рельеф по умолчанию", "Вернуться к рельефу по умолчанию", -1, "", 0, false, false, true, true},
      {"UndoFloorGeometry", K::Command, "Действия", "Откат изменений геометрии", "Откат изменений геометрии", -1, "", 0, false, false, true, true},
      {"OpenTestsForm", K::Command, "Действия", "Открыть тесты", "Открыть тесты", 9, "", 0, false, false, false, true},
      {"RepaintCurWorld", K::Command, "Действия", "RepaintCurWorld", "", -1, "", 0, false, false, true, true},
      {"ChangeWorldBoundsByRect", K::Command, "Действия", "Изменить границы сцены", "Изменить границы сцены", -1, "", 0, false, false, true, true},
      {"OpenBodyScene", K::Command, "Действия", "OpenBodyScene", "Открыть отдельную сцену для здания", -1, "", 0, false, false, true, true},
      {"ShowAbout", K::Command, "Справка", "О программе", "", -1, "", 0, false, false, true, true},
      {"HelpContents1", K::HelpContents, "Справка", "Справка", "Справка", 53, "", 0, false, false, true, false},
      {"CheckUpdates", K::Command, "Справка", "Проверить обновления сейчас", "Проверить обновления сейчас", -1, "", 0, false, false, true, true},
      {"CheckCheckUpdates", K::Command, "Справка", "Проверять обновления при запуске", "", 58, "", 0, true, true, true, true},
      {"Action6", K::Command, "Справка", "Update", "", -1, "", 0, false, false, true, true},
      {"OpenNews", K::Command, "Справка", "Новости проекта", "Новости проекта", 85, "", 0, false, false, true, true},
      {"ManualCheckUodates", K::Command, "Справка", "Проверить обновления", "Проверить обновления", 57, "", 0, false, false, true, true},
      {"ReopenFile", K::Command, "Последние открытые", "(список пуст)", "", -1, "", 0, false, false, true, true},
      {"ExportInsolationToDXF", K::Command, "Инсоляция", "Сохранить диаграммы в DXF", "Сохранить диаграммы в DXF", -1, "", 0, false, false, true, true},
  };
  for (const TActionRow& row : rows) catalogue.AddAction(row);
  // The table already uses Action1 to Action7, so the slots continue from 8: slot 0 becomes
  // Action8 and slot 14, the last, Action22. Category and hint stay empty, and the caption just
  // repeats the name.
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    catalogue.AddAction(Row(ReopenActionName(slot), K::Command, "", ReopenActionName(slot), ""));
  }
}

// In an entry of this kind name holds the visible caption, not an action's name, and items holds
// the names of the actions inside. Code that looks up an entry's action must therefore test kind
// first.
TMenuEntry Submenu(const std::string& caption, std::vector<std::string> items) {
  TMenuEntry entry;
  entry.kind = TMenuEntry::Kind::Submenu;
  entry.name = caption;
  entry.items = std::move(items);
  return entry;
}

// Lets a menu be written as one braced list; the rank is passed on beside the entry and is not
// stored in it.
struct TRankedEntry {
  int rank;
  TMenuEntry entry;
};

// The caption is the menu's key: entries are attached by repeating it, so another contributor must
// spell it identically. The parameter rank places the menu in the bar, each entry's own rank
// places it within the menu.
void AddMenu(TCommandCatalogue& catalogue, const std::string& caption, int rank, std::vector<TRankedEntry> entries) {
  catalogue.AddMenu(caption, rank);
  // The loop variable is not const because std::move on a const entry would quietly copy it. The
  // vector is this function's own, so emptying its entries takes nothing from the caller.
  for (TRankedEntry& entry : entries) catalogue.AddMenuEntry(caption, entry.rank, std::move(entry.entry));
}

// The menus' ranks leave room between the entries: the subsystems put theirs in between.
void AddMainWindowMenus(TCommandCatalogue& catalogue) {
  // The number after a name repeats the image in that action's row, as 35 does for Action1, so a
  // changed picture has to be entered in both places. An entry of rank 60 would fit between
  // FileSaveAs1 and ShowAutoSaveParams. The submenu begins with the single item ReopenFile, whose
  // row has the placeholder caption; the reopen slots get no entry here.
  AddMenu(catalogue, "Файл", 10,
          {{10, MenuEntry("Action1", 35)}, {20, MenuEntry("FileOpen1", 3)}, {30, Submenu(kRecentFilesMenu, {"ReopenFile"})},
           {40, MenuEntry("SaveProject", 0)}, {50, MenuEntry("FileSaveAs1", 109)}, {70, MenuEntry("ShowAutoSaveParams")}});
  // Ranks 40, 50, 90 and 110 are left unused here, so an entry can be added at those places
  // without renumbering the others.
  AddMenu(catalogue, "Редактор", 20,
          {{10, MenuEntry("AddBigTexture", 5)}, {20, MenuEntry("SetRasterScale", 4)}, {30, MenuEntry("LoadDXF", 49)},
           {60, MenuEntry("AssociateHGFiles", 81)}, {70, MenuEntry("Action7", 1)}, {80, MenuEntry("NewMirrorAction", 6)},
           {100, MenuEntry("FileOpenTIN", 90)}, {120, MenuEntry("OpenTestsForm", 9)}});
  // The style entries at ranks 40 to 80 name the rows that share the number 112 in the action
  // table, in the same order. Entries written without a number here have -1 as the image in their
  // rows.
  AddMenu(catalogue, "Вид", 30,
          {{10, MenuEntry("ShowGuide", 34)}, {20, MenuEntry("ShowTools")}, {30, MenuEntry("LoadStyle", 114)},
           {40, MenuEntry("SetDefaultStyle")}, {50, MenuEntry("SetBlackStyle")}, {60, MenuEntry("SetSilverStyle")},
           {70, MenuEntry("SetLightStyle")}, {80, MenuEntry("SetBlueStyle")}, {100, MenuEntry("Action2", 54)}});
  // CheckUpdates and Action6 have rows in this category but are not in this list, which shows that
  // the category of a row does not put it into a menu.
  AddMenu(catalogue, "Справка", 40,
          {{10, MenuEntry("ShowAbout")}, {20, MenuEntry("HelpContents1", 53)}, {30, MenuEntry("OpenNews", 85)},
           {40, MenuEntry("CheckCheckUpdates", 58)}, {50, MenuEntry("ManualCheckUodates", 57)}});
  // The bar has its own order, new, save, save as, open, which differs from the File menu. The
  // rank is raised before each call, so the entries get 10, 20, 30 and 40; inserting one in the
  // middle shifts the ranks of those after it.
  int rank = 0;
  for (const TMenuEntry& entry : {MenuEntry("Action1", 35), MenuEntry("SaveProject", 0), MenuEntry("FileSaveAs1", 109),
                                  MenuEntry("FileOpen1", 3)})
    catalogue.AddToolBarEntry(rank += 10, entry);
}

// Sets the flag alone and leaves the other members at their defaults, so code that walks a tab's
// buttons must test separator before it uses a button's command.
TToolButtonRow Separator() {
  TToolButtonRow button;
  button.separator = true;
  return button;
}

// Buttons name their commands by bare strings and nothing here checks them: SetPolyLine and
// SetAddSound, for example, have no row in AddMainWindowActions, so a mistyped name passes
// unnoticed. TabSheet2 and TabSheet7 get single buttons without being created here. As
// ProgramCatalogue registers the main window before the subsystems, AddToolButton runs for these
// two tabs ahead of the subsystems' own calls, and that order has to keep working when the
// registration is changed.
void AddMainWindowTabs(TCommandCatalogue& catalogue) {
  catalogue.AddToolTab("TabSheet1", "Объекты сцены", 10,
         {ToolButton("Полилиния", "SetPolyLine"), ToolButton("Полигон", "SetPolygon"), ToolButton("Вершины", "SetVertexEdit"),
          ToolButton("Рёбра", "SetEdgeEdit"), ToolButton("Добавить ребро", "InsertEdge"),
          ToolButton("Загрузить растр", "AddBigTexture"), ToolButton("Масштабировать растр", "SetRasterScale"),
          ToolButton("Геометрия объекта", "OpenBodyGeometry"), ToolButton("Открыть отдельную сцену для здания", "OpenBodyScene"),
          ToolButton("Измерение расстояний", "SetMeasureDistance"),
          ToolButton("Удалить измерения расстояний", "ClearDistances"),
          ToolButton("Эскиз выделенной области", "MakePrintImage"), ToolButton("Эскиз всего плана", "MakeLayout100"),
          ToolButton("Action3", "Action3", false), ToolButton("Action4", "Action4", false), ToolButton("Action5", "Action5", false),
          ToolButton("Добавить сетку", "AddNewNet"), ToolButton("ToolButton70", kKillDuplicatedVertsButton, false)});
  // The floor-plan editor after the rooms' own buttons on their tab.
  catalogue.AddToolButton("TabSheet2", 90, ToolButton("Редактор этажа", kFloorEditorButton));
  // Five separators cut this tab into six groups, so a new button belongs inside the group it
  // extends. Rank 30 leaves 20 free for a tab between this one and TabSheet1, which has 10.
  catalogue.AddToolTab("TabSheet3", "Шум", 30,
         {ToolButton("Выбор акустических объектов", "SetSoundSelect"), Separator(),
          ToolButton("Добавить точечный ИШ", "SetAddSound"), ToolButton("Добавить линейный ИШ", "SetAddLineSound"),
          ToolButton("Добавить площадной ИШ", "SetAddSurfaceSound"), Separator(), ToolButton("Добавить РТ", "SetAddMicrof"),
          ToolButton("Добавить линию РТ на фасад", "AddMicrofsLine"), Separator(),
          ToolButton("Расчёт карты шума", "SetAddHorDelone"), ToolButton("Расчёт 3D поля", "SetAdd3dDelone"),
          ToolButton("Расчёт шумового разреза", "SetAddVertDelone"), ToolButton("Добавить точку в поле", "AddDelonePoint"),
          ToolButton("Оптимизировать сетку", "FlipAllDelone"), ToolButton("Список РТ", "ShowMicrofsList"),
          ToolButton("Пересчитать группу потоком", "RecalcMicrofsGroupThreaded"),
          ToolButton("Таблица дистанций ИШ-РТ", kDistancesTableButton),
          ToolButton("Список источников в Excel", kSoundsReportButton),
          ToolButton("Отчёт по всем расчётным точкам", "AllMicrofsReport"), Separator(),
          ToolButton("Настроить окна с РТ", "SetMicrofsGrid"), ToolButton("Создать расчётные точки", "CreateMicrofsFromGrid"),
          Separator(), ToolButton("Добавить комплексные источники из проёмов", "MakeGapComplexSounds"),
          ToolButton("Добавить группы для внутренних источников", "MakeComplexSoundsGroups"),
          ToolButton("Распределить внутренние источники по группам", "SendComplexSoundsToGroups")});
  // A command can sit in several places: ZoomToFullExtent is also on the left tool bar,
  // OpenTestsForm also in a menu. The text belongs to the button, not to the action: the row of
  // DoSimpleRelief has a shorter caption than its button here.
  catalogue.AddToolTab("TabSheet4", "Действия", 40,
         {ToolButton("Пересчитать границы проекта", "DoArrangeBodyes"), ToolButton("Сохранить сцену в файл", "SaveSceneToFile"),
          ToolButton("Сохранить сцену в буфер обмена", "SaveSceneToClipBoard"),
          ToolButton("Включить запись видео", "StartVideoCapture"),
          ToolButton("Вернуться к рельефу по умолчанию", "DoSimpleRelief"),
          ToolButton("Экспорт проекта в DXF", "ExportWorldToDXF"), ToolButton("Открыть тесты", "OpenTestsForm", false),
          ToolButton("Полный размер", "ZoomToFullExtent"), ToolButton("Изменить границы сцены", "ChangeWorldBoundsByRect"),
          ToolButton("Изменить границы плана", "ChangeBounds"), ToolButton("Печать сцены", "ScenePrint")});
  // The drawing export of the insolation diagrams on the tab of insolation and daylight.
  catalogue.AddToolButton("TabSheet7", 40, ToolButton("Сохранить диаграммы в DXF", "ExportInsolationToDXF"));
  // The ten buttons get ranks 10 to 100 from their position in the list. The last one's command,
  // DeleteBookmark, has no row in the table above, so code that takes a button's state from its
  // action must cope with a missing row.
  int rank = 0;
  for (const TToolButtonRow& button :
       {ToolButton("Режим указателя", "SetPointer"), ToolButton("Очистить выделение", "ClearSelection"),
        ToolButton("Приблизить", "ZoomInScene"), ToolButton("Отдалить", "ZoomOutScene"),
        ToolButton("Полный размер", "ZoomToFullExtent"), ToolButton("2D режим", "Set2DScene"),
        ToolButton("3D режим", "Set3DScene"), ToolButton("Добавить закладку", "AddBookmark"),
        ToolButton("Выбрать закладку", "ApplyBookmark"), ToolButton("Удалить закладку", kDeleteBookmarkButton)})
    catalogue.AddLeftToolButton(rank += 10, button);
}

}  // namespace

// Writes to the catalogue it is given and keeps nothing, so it can also fill a separate object.
// Each call adds the rows again, so it should run once per catalogue, as it does in
// ProgramCatalogue.
void RegisterMainWindowCommands(TCommandCatalogue& catalogue) {
  AddMainWindowActions(catalogue);
  AddMainWindowMenus(catalogue);
  AddMainWindowTabs(catalogue);
}

// The lambda fills a local object whose value becomes the static constant, so no caller sees a
// half-filled catalogue. The language runs this once even if several threads ask together; the
// others wait. If a registration throws, the static stays uninitialised and the next call starts
// over with an empty catalogue. A Register function must not call ProgramCatalogue or a getter
// built on it, such as FindActionRow, since entering the initialisation again from inside itself
// is undefined behaviour.
const TCommandCatalogue& ProgramCatalogue() {
  static const TCommandCatalogue catalogue = [] {
    TCommandCatalogue filled;
    RegisterMainWindowCommands(filled);
    RegisterGeometryCommands(filled);
    RegisterRoomCommands(filled);
    RegisterNoiseCommands(filled);
    RegisterFactorsCommands(filled);
    RegisterInsolationWindowCommands(filled);
    RegisterDaylightCommands(filled);
    RegisterExchangeCommands(filled);
    RegisterSheetCommands(filled);
    RegisterColorShemeCommands(filled);
    RegisterCatalogueCommands(filled);
    RegisterPointWindowCommands(filled);
    RegisterNoiseCalculationCommands(filled);
    RegisterFieldWindowCommands(filled);
    return filled;
  }();
  return catalogue;
}

// The slot counts from zero and is not checked. Slots 0 to 14 give names that have rows; 15 would
// give Action23, beyond the last slot, and -1 would give Action7, the name of a different command.
std::string ReopenActionName(int slot) {
  return "Action" + std::to_string(kFirstReopenAction + slot);
}

const std::vector<TActionRow>& ActionCatalogue() {
  return ProgramCatalogue().Actions();
}

// Null is an ordinary answer, because some buttons carry command names without an action row; test
// the result before using it.
const TActionRow* FindActionRow(const std::string& name) {
  return ProgramCatalogue().FindAction(name);
}

// Keeps the list in a static of its own, built on the first call, so references to its elements
// stay good for later calls. It cannot fall behind the catalogue, which is constant once filled.
// The bar and tab getters below do the same.
const std::vector<TMenuRow>& MainMenuRows() {
  static const std::vector<TMenuRow> menus = ProgramCatalogue().Menus();
  return menus;
}

const std::vector<TMenuEntry>& MainToolBarRow() {
  static const std::vector<TMenuEntry> bar = ProgramCatalogue().ToolBar();
  return bar;
}

// AddMainWindowTabs creates just TabSheet1, TabSheet3 and TabSheet4; the other tabs come from the
// subsystems. Going through ProgramCatalogue makes sure their registrations have run before this
// list is taken.
const std::vector<TToolTabRow>& ToolTabRows() {
  static const std::vector<TToolTabRow> tabs = ProgramCatalogue().ToolTabs();
  return tabs;
}

const std::vector<TToolButtonRow>& LeftToolBarRow() {
  static const std::vector<TToolButtonRow> bar = ProgramCatalogue().LeftToolBar();
  return bar;
}

// Just lists names; hiding is left to the caller. Action2 also has a menu entry, and OpenTestsForm
// a menu entry and a button on TabSheet4, so the hiding has to reach those too. The strings must
// match the names in the action table exactly.
const std::vector<std::string>& StartUpHiddenActions() {
  static const std::vector<std::string> names{"OpenTestsForm", "Action2"};
  return names;
}

// Drops each mark and keeps the character after it, even if that is another '&': "a&&b" becomes
// "a&b", while a single '&' at the very end stays. Going byte by byte does not damage Cyrillic
// text in UTF-8, because the byte of '&' never occurs inside a multibyte character.
std::string PlainCaption(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // Stepping i forward makes the next line append the character behind the mark. The bound check
    // keeps i inside the string when '&' comes last.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}
