#include "app/ActionCatalogue.h"

#include <algorithm>

namespace {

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

std::vector<TActionRow> MakeCatalogue() {
  using K = TActionKind;
  // The rows of the action manager in its order, then the fifteen reopen slots of the recent files.
  std::vector<TActionRow> rows{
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
      {"ShowColorShemas", K::Command, "Редактор", "Палитра", "", 1, "", 0, false, false, true, true},
      {"SetPointer", K::Command, "Редактор", "Режим указателя", "Режим указателя", -1, "", 1, true, false, true, true},
      {"Set2DScene", K::Command, "Редактор", "2D режим", "2D режим", -1, "", 10, true, false, true, true},
      {"Set3DScene", K::Command, "Редактор", "3D режим", "3D режим", -1, "", 10, true, true, true, true},
      {"ClearSelection", K::Command, "Редактор", "Очистить выделение", "Очистить выделение", -1, "", 0, false, false, true, true},
      {"OpenBodyGeometry", K::Command, "Редактор", "Геометрия объекта", "Геометрия объекта", -1, "", 0, false, false, true, true},
      {"AgregatsShow", K::Command, "Редактор", "Каталог", "Каталог оборудования", 9, "", 0, false, false, true, true},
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
      {"ImportFromExcel", K::Command, "Редактор", "Импорт из &Excel", "Импорт из Excel", 65, "", 0, false, false, true, true},
      {"ShowGuide", K::Command, "Вид", "Указатель", "", 34, "", 0, false, false, true, true},
      {"ShowTools", K::Command, "Вид", "Инструменты", "", -1, "", 0, false, false, true, true},
      {"Action2", K::Command, "Вид", "Сервер вычислений", "Сервер вычислений", 54, "", 0, false, false, true, true},
      {"GISReader", K::Command, "Вид", "Импорт слоя &ГИС", "Импорт слоя ГИС", 9, "", 0, false, false, true, true},
      {"OpenRiskForm", K::Command, "Вид", "Риски", "", 64, "", 0, false, false, true, true},
      {"LoadStyle", K::Command, "Вид", "Сменить стиль", "Сменить стиль|Загружает и меняет визуальный стиль оформления", 114, "", 0, false, false, false, true},
      {"SetDefaultStyle", K::Command, "Вид", "Стиль по умолчанию", "", -1, "", 112, true, true, true, true},
      {"SetBlackStyle", K::Command, "Вид", "Тёмный стиль", "", -1, "", 112, true, false, true, true},
      {"SetSilverStyle", K::Command, "Вид", "Серый стиль", "", -1, "", 112, true, false, true, true},
      {"SetLightStyle", K::Command, "Вид", "Светлый стиль", "", -1, "", 112, true, false, true, true},
      {"SetBlueStyle", K::Command, "Вид", "Голубой стиль", "", -1, "", 112, true, false, true, true},
      {"SetPolyLine", K::Command, "Сцена", "Полилиния", "Полилиния", -1, "", 11, true, false, true, true},
      {"SetPolygon", K::Command, "Сцена", "Полигон", "Полигон", -1, "", 11, true, false, true, true},
      {"SetVertexEdit", K::Command, "Сцена", "Вершины", "Вершины", -1, "", 11, true, false, true, true},
      {"SetEdgeEdit", K::Command, "Сцена", "Рёбра", "Рёбра", -1, "", 11, true, false, true, true},
      {"SetMoveSelectionExecute", K::Command, "Сцена", "SetMoveSelectionExecute", "", -1, "", 11, true, false, true, true},
      {"MakePrintImage", K::Command, "Сцена", "Эскиз выделенной области", "Эскиз выделенной области", -1, "", 11, false, false, true, true},
      {"SetMeasureDistance", K::Command, "Сцена", "Измерение расстояний", "Измерение расстояний", -1, "", 11, true, false, true, true},
      {"LinkObjects", K::Command, "Сцена", "Связать с сооружением", "Связать с сооружением", -1, "", 0, false, false, true, true},
      {"ClearDistances", K::Command, "Сцена", "Удалить измерения расстояний", "Удалить измерения расстояний", -1, "", 0, false, false, true, true},
      {"MakeLayout100", K::Command, "Сцена", "Эскиз всего плана", "Эскиз всего плана", -1, "", 0, false, false, true, true},
      {"Action3", K::Command, "Сцена", "Action3", "", -1, "", 0, false, false, true, true},
      {"Action4", K::Command, "Сцена", "Action4", "", -1, "", 0, false, false, true, true},
      {"Action5", K::Command, "Сцена", "Action5", "", -1, "", 0, false, false, true, true},
      {"UnLinkObjects", K::Command, "Сцена", "UnLinkObjects", "Удалить связь", -1, "", 0, false, false, true, true},
      {"ZoomToSelection", K::Command, "Сцена", "Показать на сцене", "Показать на сцене", -1, "", 0, false, false, true, true},
      {"InsertEdge", K::Command, "Сцена", "Добавить ребро", "Добавить ребро", -1, "", 11, true, false, true, true},
      {"AddNewNet", K::Command, "Сцена", "Добавить сетку", "Добавить сетку", -1, "", 0, false, false, true, true},
      {"SetFaceEdit", K::Command, "Сцена", "Выделение поверхностей", "Выделение поверхностей", -1, "", 0, false, false, true, true},
      {"SimplifyVerts", K::Command, "Сцена", "Сгладить вершины", "Сгладить вершины|Удаление смежных вершин рельефа с одинаковой высотой", -1, "", 0, false, false, true, true},
      {"FlipRibs", K::Command, "Сцена", "Флип", "", -1, "", 0, false, false, true, true},
      {"CutRoom", K::Command, "Помещения", "Разрезать комнату", "Разрезать комнату", -1, "", 1, true, false, true, true},
      {"AddWindow", K::Command, "Помещения", "Добавить проём", "Добавить проём", -1, "", 1, true, false, true, true},
      {"AddDoor", K::Command, "Помещения", "Добавить дверь", "Добавить дверь", -1, "", 1, true, false, true, true},
      {"SetRoomSplit", K::Command, "Помещения", "Слить комнаты", "Слить комнаты", -1, "", 1, true, false, true, true},
      {"AddRoom", K::Command, "Помещения", "Добавить комнату", "Добавить комнату", -1, "", 1, true, false, true, true},
      {"SetRoomWallShift", K::Command, "Помещения", "Сдвинуть стену", "Сдвинуть стену", -1, "", 1, true, false, true, true},
      {"SetRoomVertexEdit", K::Command, "Помещения", "Сдвинуть узел", "Сдвинуть узел", -1, "", 1, true, false, true, true},
      {"SetMoveCalcPoint", K::Command, "Помещения", "Сдвиг РТ КЕО", "Сдвиг РТ КЕО", -1, "", 1, false, false, false, true},
      {"AddAbsorber", K::Command, "Помещения", "Добавить штучный звукопоглотитель", "Добавить штучный звукопоглотитель", -1, "", 0, false, false, true, true},
      {"DeleteAbsorber", K::Command, "Помещения", "Удалить штучный звукопоглотитель", "Удалить штучный звукопоглотитель", -1, "", 0, false, false, true, true},
      {"AddOppositeGap", K::Command, "Помещения", "Добавить смежный проём", "Добавить смежный проём", -1, "", 0, false, false, true, true},
      {"AddFloorGap", K::Command, "Помещения", "Добавить проём на потолок", "Добавить проём на потолок", -1, "", 0, false, false, true, true},
      {"AddBalcon", K::Command, "Помещения", "Добавить балкон", "Добавить балкон", -1, "", 0, false, false, true, true},
      {"ChangeRoomLightProps", K::Command, "Помещения", "ChangeRoomLightProps", "Изменить тип помещения", -1, "", 0, false, false, true, true},
      {"SetAddSound", K::Command, "Шум", "Добавить точечный ИШ", "Добавить точечный ИШ", -1, "", 1, true, false, true, true},
      {"SetAddMicrof", K::Command, "Шум", "Добавить РТ", "Добавить РТ", -1, "", 1, true, false, true, true},
      {"SetAddHorDelone", K::Command, "Шум", "Расчёт карты шума", "Расчёт карты шума", -1, "", 1, true, false, true, true},
      {"SetAddVertDelone", K::Command, "Шум", "Расчёт шумового разреза", "Расчёт шумового разреза", -1, "", 1, true, false, true, true},
      {"AddDelonePoint", K::Command, "Шум", "Добавить точку в поле", "Добавить точку в поле", -1, "", 1, true, false, true, true},
      {"OpenSoundProps", K::Command, "Шум", "Свойства ИШ", "", -1, "", 0, false, false, true, true},
      {"SetAddLineSound", K::Command, "Шум", "Добавить линейный ИШ", "Добавить линейный ИШ", -1, "", 1, true, false, true, true},
      {"SetAddSurfaceSound", K::Command, "Шум", "Добавить площадной ИШ", "Добавить площадной ИШ", -1, "", 1, true, false, true, true},
      {"OpenMicrof", K::Command, "Шум", "Свойства РТ", "", -1, "", 0, false, false, true, true},
      {"SetSoundSelect", K::Command, "Шум", "Выбор акустических объектов", "Выбор акустических объектов", -1, "", 1, true, false, true, true},
      {"FlipAllDelone", K::Command, "Шум", "Оптимизировать сетку", "Оптимизировать сетку", -1, "", 0, false, false, true, true},
      {"LinkSoundObj", K::Command, "Шум", "Связать с сооружением", "Связать с сооружением", -1, "", 0, false, false, true, true},
      {"SetAdd3dDelone", K::Command, "Шум", "Расчёт 3D поля", "Расчёт 3D поля", -1, "", 1, true, false, true, true},
      {"ShowMicrofsList", K::Command, "Шум", "Список РТ", "Список РТ", -1, "", 0, false, false, true, true},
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
      {"AddCalculatedField", K::Command, "Шум", "Вычислить ряд", "Добавление вычисляемого ряда на основе имеющихся", -1, "", 0, false, false, true, true},
      {"MakeGapComplexSounds", K::Command, "Шум", "Добавить комплексные источники из проёмов", "Добавить комплексные источники из проёмов", -1, "", 0, false, false, true, true},
      {"MakeComplexSoundsGroups", K::Command, "Шум", "Добавить группы для внутренних источников", "Добавить группы для внутренних источников", -1, "", 0, false, false, true, true},
      {"SendComplexSoundsToGroups", K::Command, "Шум", "Распределить внутренние источники по группам", "Распределить внутренние источники по группам", -1, "", 0, false, false, true, true},
      {"ShowAllGroupItems", K::Command, "Шум", "Показать все элементы группы", "Показать все элементы группы", -1, "", 0, false, false, true, true},
      {"HideAllGroupItems", K::Command, "Шум", "Скрыть все элементы группы", "Скрыть все элементы группы", -1, "", 0, false, false, true, true},
      {"ShowAllGroups", K::Command, "Шум", "Показать все", "Показать все", -1, "", 0, false, false, true, true},
      {"HideAllGroups", K::Command, "Шум", "Скрыть все", "Скрыть все", -1, "", 0, false, false, true, true},
      {"InvertShowGroups", K::Command, "Шум", "Инвертировать выбор", "Инвертировать выбор", -1, "", 0, false, false, true, true},
      {"RecalcMicrofsGroup", K::Command, "Шум", "Пересчитать группу", "Пересчитать группу", -1, "", 0, false, false, true, true},
      {"RecalcMicrof", K::Command, "Шум", "Пересчитать УЗД", "Пересчитать УЗД", -1, "", 0, false, false, true, true},
      {"AllMicrofsReport", K::Command, "Шум", "AllMicrofsReport", "Отчёт по всем расчётным точкам", -1, "", 0, false, false, true, true},
      {"SetMicrofsGrid", K::Command, "Шум", "Настроить окна с РТ", "Настраивает сетку окон на фасаде для создания на их основе  РТ шума", -1, "", 0, false, false, true, true},
      {"CreateMicrofsFromGrid", K::Command, "Шум", "Создать расчётные точки", "Создаёт расчётные точки на фасаде здания в соответствии с настроенными окнами", -1, "", 0, false, false, true, true},
      {"GroupMicrofsReport", K::Command, "Шум", "Отчёт по группе", "Выводит окно с таблицей результатов расчёта по всей группе", -1, "", 0, false, false, true, true},
      {"MakeFasadePlot", K::Command, "Шум", "Показать картинку фасада", "Показать картинку фасада", -1, "", 0, false, false, true, true},
      {"AddMicrofsLine", K::Command, "Шум", "Добавить линию РТ на фасад", "Добавить линию РТ на фасад", -1, "", 1, false, false, true, true},
      {"RecalcMicrofsGroupThreaded", K::Command, "Шум", "Пересчитать группу потоком", "", -1, "", 0, false, false, true, true},
      {"AddBodyesToRelief", K::Command, "Действия", "Вписать объекты в рельеф", "Вписать объекты в рельеф", -1, "", 0, false, false, true, true},
      {"CheckTopology", K::Command, "Действия", "Создание топологии", "Создание топологии", -1, "", 0, false, false, true, true},
      {"ScenePrint", K::Command, "Действия", "Печать сцены", "Сохранить сцену в картинку", -1, "", 0, false, false, true, true},
      {"RecalcActiveDelone", K::Command, "Действия", "Пересчитать выделенное поле", "Пересчитать поле", -1, "", 0, false, false, true, true},
      {"StartVideoCapture", K::Command, "Действия", "Включить запись видео", "Включить запись видео", -1, "", 0, false, false, true, true},
      {"RefreshGuide", K::Command, "Действия", "RefreshGuide", "", -1, "", 0, false, false, true, true},
      {"ChangeBounds", K::Command, "Действия", "ChangeBounds", "Изменить границы плана", -1, "", 0, false, false, true, true},
      {"SaveSceneToFile", K::Command, "Действия", "Сохранить сцену в файл", "Сохранить сцену в файл", -1, "", 0, false, false, true, true},
      {"SaveSceneToClipBoard", K::Command, "Действия", "Сохранить сцену в буфер обмена", "Сохранить сцену в буфер обмена", -1, "", 0, false, false, true, true},
      {"SetZeroPoint", K::Command, "Действия", "Нулевая точка", "Изменить нулевую точку", -1, "", 0, false, false, true, true},
      {"UndoBodyAddPolygon", K::Command, "Действия", "Откат изменений геометрии", "Откат изменений геометрии", -1, "", 0, false, false, true, true},
      {"DoArrangeBodyes", K::Command, "Действия", "Пересчитать границы проекта", "Пересчитать границы проекта", -1, "", 0, false, false, true, true},
      {"ExportTo", K::Command, "Действия", "Экспорт", "Экспорт в другой проект", 71, "", 0, false, false, true, true},
      {"ReloadDBLists", K::Command, "Действия", "Обновить классификаторы", "Обновить классификаторы", -1, "", 0, false, false, true, true},
      {"DoSimpleRelief", K::Command, "Действия", "Рельеф по умолчанию", "Вернуться к рельефу по умолчанию", -1, "", 0, false, false, true, true},
      {"UndoFloorGeometry", K::Command, "Действия", "Откат изменений геометрии", "Откат изменений геометрии", -1, "", 0, false, false, true, true},
      {"OpenTestsForm", K::Command, "Действия", "Открыть тесты", "Открыть тесты", 9, "", 0, false, false, false, true},
      {"SolarDiagramm", K::Command, "Действия", "Солнечная диаграмма участка", "Солнечная диаграмма участка", 79, "", 0, false, false, true, true},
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
      {"OpenONDTests", K::Command, "ОНД86", "Открыть форму тестов", "Открыть форму тестов", -1, "", 0, false, false, true, true},
      {"AddIngredient", K::Command, "ОНД86", "AddIngredient", "Добавить вещество", -1, "", 0, false, false, true, true},
      {"AddPointONDSource", K::Command, "ОНД86", "Добавить источник загрязнения", "Добавить источник загрязнения", -1, "", 0, false, false, true, true},
      {"AddONDCalcPoint", K::Command, "ОНД86", "Добавить расчётную точку", "Добавить расчётную точку", -1, "", 0, false, false, true, true},
      {"SetAddHorONDDelone", K::Command, "ОНД86", "SetAddHorONDDelone", "Построить карту распространения", -1, "", 0, false, false, true, true},
      {"SetAddVertONDDelone", K::Command, "ОНД86", "SetAddVertONDDelone", "Высотный разрез распространения", -1, "", 0, false, false, true, true},
      {"AddAntenna", K::Command, "ЭМИ", "Добавить антенну", "Добавить антенну", -1, "", 0, false, false, true, true},
      {"AddEmiCalcPoint", K::Command, "ЭМИ", "Добавить расчётную точку", "Добавить расчётную точку", -1, "", 0, false, false, true, true},
      {"AntennaFileOpen", K::Command, "ЭМИ", "Загрузить диаграмму направленности", "Загрузить диаграмму направленности", -1, "", 0, false, false, true, true},
      {"SetAddHorEmiDelone", K::Command, "ЭМИ", "Рассчитать поле", "Рассчитать поле", -1, "", 0, false, false, true, true},
      {"SetAddVertEmiDelone", K::Command, "ЭМИ", "Рассчитать вертикальный разрез", "Рассчитать вертикальный разрез", -1, "", 0, false, false, true, true},
      {"AddSolarDiagramm", K::Command, "Инсоляция", "Добавить точку инсоляции", "Добавить точку инсоляции", -1, "", 1, false, false, true, true},
      {"AddGapInsolation", K::Command, "Инсоляция", "Добавить точку инсоляции для проёма", "Добавить точку инсоляции для проёма", -1, "", 0, false, false, true, true},
      {"ExportInsolationToDXF", K::Command, "Инсоляция", "Сохранить диаграммы в DXF", "Сохранить диаграммы в DXF", -1, "", 0, false, false, true, true},
      {"SendSolarDiagrammToExcel", K::Command, "Инсоляция", "Отчет в Excel", "Отчет в Excel", -1, "", 0, false, false, true, true},
      {"OpenSolarDiagrammPrint", K::Command, "Инсоляция", "Схема помещения", "Схема помещения", -1, "", 0, false, false, true, true},
      {"DoRayCastSolarDiagramm", K::Command, "Инсоляция", "Пересчитать", "Пересчитать", -1, "", 0, false, false, true, true},
      {"SetInsolationWindowView", K::Command, "Инсоляция", "Вид из окна", "Вид из окна", -1, "", 0, false, false, true, true},
      {"GetRoomRays", K::Command, "", "GetRoomRays", "", -1, "", 0, false, false, true, true},
      {"OpenKeoView", K::Command, "", "OpenKeoView", "Расчёт КЕО", -1, "", 0, false, false, true, true},
      {"OpenKeoPlots", K::Command, "", "OpenKeoPlots", "", -1, "", 0, false, false, true, true},
  };
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    rows.push_back(Row(ReopenActionName(slot), K::Command, "", ReopenActionName(slot), ""));
  }
  return rows;
}

}  // namespace

std::string ReopenActionName(int slot) {
  return "Action" + std::to_string(kFirstReopenAction + slot);
}

const std::vector<TActionRow>& ActionCatalogue() {
  static const std::vector<TActionRow> rows = MakeCatalogue();
  return rows;
}

const TActionRow* FindActionRow(const std::string& name) {
  const auto& rows = ActionCatalogue();
  const auto it = std::find_if(rows.begin(), rows.end(), [&](const TActionRow& r) { return r.name == name; });
  return it == rows.end() ? nullptr : &*it;
}

namespace {

TMenuEntry Entry(const std::string& action, int image = -1) {
  TMenuEntry entry;
  entry.name = action;
  entry.image = image;
  return entry;
}

TMenuEntry Submenu(const std::string& caption, std::vector<std::string> items) {
  TMenuEntry entry;
  entry.kind = TMenuEntry::Kind::Submenu;
  entry.name = caption;
  entry.items = std::move(items);
  return entry;
}

}  // namespace

const std::vector<TMenuRow>& MainMenuRows() {
  static const std::vector<TMenuRow> menus{
      {"Файл",
       {Entry("Action1", 35), Entry("FileOpen1", 3), Submenu(kRecentFilesMenu, {"ReopenFile"}),
        Entry("SaveProject", 0), Entry("FileSaveAs1", 109), Entry("ExportTo", 71), Entry("ShowAutoSaveParams")}},
      {"Редактор",
       {Entry("AddBigTexture", 5), Entry("SetRasterScale", 4), Entry("LoadDXF", 49), Entry("ShowColorShemas", 1),
        Entry("AgregatsShow", 9), Entry("AssociateHGFiles", 81), Entry("Action7", 1), Entry("NewMirrorAction", 6),
        Entry("SolarDiagramm", 79), Entry("FileOpenTIN", 90), Entry("ImportFromExcel", 65),
        Entry("OpenTestsForm", 9)}},
      {"Вид",
       {Entry("ShowGuide", 34), Entry("ShowTools"), Entry("LoadStyle", 114), Entry("SetDefaultStyle"), Entry("SetBlackStyle"),
        Entry("SetSilverStyle"), Entry("SetLightStyle"), Entry("SetBlueStyle"), Entry("GISReader", 9),
        Entry("Action2", 54), Entry("OpenRiskForm", 64)}},
      {"Справка",
       {Entry("ShowAbout"), Entry("HelpContents1", 53), Entry("OpenNews", 85), Entry("CheckCheckUpdates", 58),
        Entry("ManualCheckUodates", 57)}},
  };
  return menus;
}

const std::vector<TMenuEntry>& MainToolBarRow() {
  static const std::vector<TMenuEntry> bar{Entry("Action1", 35), Entry("SaveProject", 0), Entry("FileSaveAs1", 109),
                                           Entry("FileOpen1", 3)};
  return bar;
}


namespace {

TToolButtonRow Button(const std::string& hint, const std::string& command, bool visible = true) {
  TToolButtonRow button;
  button.hint = hint;
  button.command = command;
  button.visible = visible;
  return button;
}

TToolButtonRow Separator() {
  TToolButtonRow button;
  button.separator = true;
  return button;
}

}  // namespace

const std::vector<TToolTabRow>& ToolTabRows() {
  static const std::vector<TToolTabRow> tabs{
      {"TabSheet1",
       "Объекты сцены",
       {Button("Полилиния", "SetPolyLine"), Button("Полигон", "SetPolygon"), Button("Вершины", "SetVertexEdit"),
        Button("Рёбра", "SetEdgeEdit"), Button("Добавить ребро", "InsertEdge"),
        Button("Загрузить растр", "AddBigTexture"), Button("Масштабировать растр", "SetRasterScale"),
        Button("Геометрия объекта", "OpenBodyGeometry"), Button("Открыть отдельную сцену для здания", "OpenBodyScene"),
        Button("Измерение расстояний", "SetMeasureDistance"),
        Button("Удалить измерения расстояний", "ClearDistances"),
        Button("Эскиз выделенной области", "MakePrintImage"), Button("Эскиз всего плана", "MakeLayout100"),
        Button("Action3", "Action3", false), Button("Action4", "Action4", false), Button("Action5", "Action5", false),
        Button("Добавить сетку", "AddNewNet"), Button("ToolButton70", kKillDuplicatedVertsButton, false)}},
      {"TabSheet2",
       "Помещения",
       {Button("Разрезать комнату", "CutRoom"), Button("Слить комнаты", "SetRoomSplit"),
        Button("Добавить проём", "AddWindow"), Button("Сдвинуть стену", "SetRoomWallShift", false),
        Button("Сдвинуть узел", "SetRoomVertexEdit"), Button("Добавить проём на потолок", "AddFloorGap"),
        Button("Добавить комнату", "AddRoom"), Button("Добавить дверь", "AddDoor"),
        Button("Редактор этажа", kFloorEditorButton)}},
      {"TabSheet3",
       "Шум",
       {Button("Выбор акустических объектов", "SetSoundSelect"), Separator(),
        Button("Добавить точечный ИШ", "SetAddSound"), Button("Добавить линейный ИШ", "SetAddLineSound"),
        Button("Добавить площадной ИШ", "SetAddSurfaceSound"), Separator(), Button("Добавить РТ", "SetAddMicrof"),
        Button("Добавить линию РТ на фасад", "AddMicrofsLine"), Separator(),
        Button("Расчёт карты шума", "SetAddHorDelone"), Button("Расчёт 3D поля", "SetAdd3dDelone"),
        Button("Расчёт шумового разреза", "SetAddVertDelone"), Button("Добавить точку в поле", "AddDelonePoint"),
        Button("Оптимизировать сетку", "FlipAllDelone"), Button("Список РТ", "ShowMicrofsList"),
        Button("Пересчитать группу потоком", "RecalcMicrofsGroupThreaded"),
        Button("Таблица дистанций ИШ-РТ", kDistancesTableButton),
        Button("Список источников в Excel", kSoundsReportButton),
        Button("Отчёт по всем расчётным точкам", "AllMicrofsReport"), Separator(),
        Button("Настроить окна с РТ", "SetMicrofsGrid"), Button("Создать расчётные точки", "CreateMicrofsFromGrid"),
        Separator(), Button("Добавить комплексные источники из проёмов", "MakeGapComplexSounds"),
        Button("Добавить группы для внутренних источников", "MakeComplexSoundsGroups"),
        Button("Распределить внутренние источники по группам", "SendComplexSoundsToGroups")}},
      {"TabSheet4",
       "Действия",
       {Button("Пересчитать границы проекта", "DoArrangeBodyes"), Button("Сохранить сцену в файл", "SaveSceneToFile"),
        Button("Сохранить сцену в буфер обмена", "SaveSceneToClipBoard"),
        Button("Включить запись видео", "StartVideoCapture"),
        Button("Вернуться к рельефу по умолчанию", "DoSimpleRelief"),
        Button("Экспорт проекта в DXF", "ExportWorldToDXF"), Button("Открыть тесты", "OpenTestsForm", false),
        Button("Полный размер", "ZoomToFullExtent"), Button("Изменить границы сцены", "ChangeWorldBoundsByRect"),
        Button("Изменить границы плана", "ChangeBounds"), Button("Печать сцены", "ScenePrint")}},
      {"TabSheet5",
       "ОНД-86",
       {Button("Открыть форму тестов", "OpenONDTests"), Button("Добавить расчётную точку", "AddONDCalcPoint"),
        Button("Добавить источник загрязнения", "AddPointONDSource"),
        Button("Построить карту распространения", "SetAddHorONDDelone"),
        Button("Высотный разрез распространения", "SetAddVertONDDelone")}},
      {"TabSheet6",
       "ЭМИ",
       {Button("Добавить антенну", "AddAntenna"), Button("Добавить расчётную точку", "AddEmiCalcPoint"),
        Button("Рассчитать вертикальный разрез", "SetAddVertEmiDelone"),
        Button("Рассчитать поле", "SetAddHorEmiDelone")}},
      {"TabSheet7",
       "Инсоляция и КЕО",
       {Button("Добавить точку инсоляции на территории", "AddSolarDiagramm"),
        Button("Добавить точку инсоляции для проёма", "AddGapInsolation"),
        Button("Вид из окна", "SetInsolationWindowView"),
        Button("Сохранить диаграммы в DXF", "ExportInsolationToDXF"),
        Button("Сдвиг расчётной точки КЕО", "SetMoveCalcPoint"), Button("Эскизы КЕО проёма", "OpenKeoPlots"), Button("Добавить балкон", "AddBalcon"),
        Button("Солнечная диаграмма участка", "SolarDiagramm"),
        Button("Отчёт по солнечной диаграмме", kSunPathReportButton)}},
  };
  return tabs;
}

const std::vector<TToolButtonRow>& LeftToolBarRow() {
  static const std::vector<TToolButtonRow> bar{
      Button("Режим указателя", "SetPointer"),       Button("Очистить выделение", "ClearSelection"),
      Button("Приблизить", "ZoomInScene"),           Button("Отдалить", "ZoomOutScene"),
      Button("Полный размер", "ZoomToFullExtent"),   Button("2D режим", "Set2DScene"),
      Button("3D режим", "Set3DScene"),              Button("Добавить закладку", "AddBookmark"),
      Button("Выбрать закладку", "ApplyBookmark"),   Button("Удалить закладку", kDeleteBookmarkButton),
  };
  return bar;
}

const std::vector<std::string>& StartUpHiddenActions() {
  static const std::vector<std::string> names{"OpenTestsForm", "Action2"};
  return names;
}

std::string PlainCaption(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}
