/*
 * Turns a main window command name into something a sheet row can hold: a shared action object or
 * a plain callback. Both end in ExecuteAction of the main window services, but the action passes
 * the sheet's rebuild along while the callback passes an empty function. An action takes its
 * caption from a fixed table on its first request and then stays in a map that later requests read
 * first. The callback path uses neither the table nor the map, so it does not check the name.
 */
#include "views/inspector/MainWindowActions.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/MainWindowServices.h"
#include "views/kit/ProxyProperties.h"

namespace {

// Holds just the command's name and caption. The sheet comes in as the argument of Execute, so one
// shared object can serve rows of several sheets.
class TMainWindowAction : public IProxyAction {
 public:
  TMainWindowAction(std::string name, std::string caption)
      : name_(std::move(name)), caption_(std::move(caption)) {}
  std::string Caption() const override { return caption_; }
  std::string Hint() const override { return caption_; }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties& sender) override {
    platform::MainWindow().ExecuteAction(name_, [&sender] { sender.ReAddValuseList(); });
  }

 private:
  std::string name_;
  std::string caption_;
};

// The caption each command shows, which is also its hint.
const std::map<std::string, std::string>& ActionCaptions() {
  // Built on the first call. Names must match exactly, case included, and each should stand here
  // once, since a map keeps one entry per key. Captions may repeat: "LinkSoundObj" and
  // "LinkObjects" show the same text yet run different commands.
  static const std::map<std::string, std::string> captions = {
      {"RefreshGuide", "Обновить дерево"},
      {"ZoomToSelection", "Показать на сцене"},
      {"LinkSoundObj", "Связать с сооружением"},
      {"UnLinkObjects", "Удалить связь"},
      {"LinkObjects", "Связать с сооружением"},
      {"RecalcMicrof", "Пересчитать УЗД"},
      {"ShowAllSounds", "Показать все источники"},
      {"HideAllSounds", "Скрыть все источники"},
      {"ShowAllChildSounds", "Показать все источники группы"},
      {"HideAllChildSounds", "Скрыть все источники группы"},
      {"ShowOnlyPulse", "Показать только непостоянные источники"},
      {"ShowOnlyNoPulse", "Показать только постоянные источники"},
      {"InvertShowSounds", "Инвертировать выбор"},
      {"ShowAllGroups", "Показать все"},
      {"HideAllGroups", "Скрыть все"},
      {"ShowAllGroupItems", "Показать все элементы группы"},
      {"HideAllGroupItems", "Скрыть все элементы группы"},
      {"InvertShowGroups", "Инвертировать выбор"},
      {"ShowAllBodies", "Показать все сооружения"},
      {"HideAllBodies", "Скрыть все сооружения"},
      {"ShowAllChildBodies", "Показать все сооружения группы"},
      {"HideAllChildBodies", "Скрыть все сооружения группы"},
      {"InvertShowBodies", "Инвертировать выбор"},
      {"ShowAllMicrofs", "Показать все расчётные точки"},
      {"HideAllMicrofs", "Скрыть все расчётные точки"},
      {"InvertShowMicrofs", "Инвертировать выбор"},
      {"MakeFasadePlot", "Показать картинку фасада"},
      {"LoadDelone", "Открыть расчётную карту"},
      {"SaveDelone", "Сохранить расчётную карту"},
      {"ExportDeloneNodesToTXT", "Экспорт результатов в текстовый файл"},
      {"ExportDeloneNodesToExcel", "Экспорт результатов в Excel"},
      {"DXFSaveAs", "Экспорт изолиний в DXF"},
      {"AddCalculatedField", "Вычислить ряд"},
      {"RecalcActiveDelone", "Пересчитать выделенное поле"},
      {"GroupMicrofsReport", "Отчёт по группе"},
      {"RecalcMicrofsGroup", "Пересчитать группу"},
      {"RepaintCurWorld", "Перерисовать сцену"},
      {"RefreshBody", "Обновить сооружение"},
      {"OpenInsolationDateDlg", "Дата расчёта"},
      {"DoRayCastSolarDiagramm", "Пересчитать"},
      {"SendSolarDiagrammToExcel", "Отчет в Excel"},
      {"OpenSolarDiagrammPrint", "Схема помещения"},
      {"AddIngredient", "Добавить вещество"},
      {"AntennaFileOpen", "Загрузить диаграмму направленности"},
      {"ChangeWorldBoundsByRect", "Изменить границы сцены"},
      {"SetZeroPoint", "Изменить нулевую точку"},
      {"CheckTopology", "Создание топологии"},
      {"SimplifyVerts", "Сгладить вершины"},
      {"SetFaceEdit", "Выделение поверхностей"},
      {"UndoBodyAddPolygon", "Откат изменений геометрии"},
      {"UndoFloorGeometry", "Откат изменений геометрии"},
      {"AddAbsorber", "Добавить штучный звукопоглотитель"},
      {"DeleteAbsorber", "Удалить штучный звукопоглотитель"},
      {"AddOppositeGap", "Добавить смежный проём"},
      {"AddGapInsolation", "Добавить точку инсоляции для проёма"},
      {"OpenKeoView", "Расчёт КЕО"},
      {"ChangeRoomLightProps", "Изменить тип помещения"},
      {"SetRasterScale", "Масштабировать растр"},
      {"OpenComplexMicrof", "Расчётная точка комплексного источника"},
  };
  return captions;
}

}  // namespace

IProxyAction* MainWindowAction(const std::string& name) {
  // Rows keep plain pointers to their actions: the actions live as long as the program.
  static std::map<std::string, std::unique_ptr<TMainWindowAction>> actions;
  // Using find rather than operator[] leaves the map untouched for a name that raises below, so no
  // empty pointer is left behind for a later request to return.
  auto found = actions.find(name);
  if (found != actions.end()) return found->second.get();
  const auto caption = ActionCaptions().find(name);
  // A command needs its entry in the captions before a row can ask for it; otherwise the exception
  // leaves through the code that is building the sheet.
  if (caption == ActionCaptions().end()) throw std::logic_error("no main window action " + name);
  auto action = std::make_unique<TMainWindowAction>(name, caption->second);
  // The pointer is read from the stored entry that emplace gives back, because `action` has been
  // moved from by then.
  return actions.emplace(name, std::move(action)).first->second.get();
}

std::function<void()> MainWindowCommand(const std::string& name) {
  // The name is copied into the callback, which may therefore outlive the caller's string.
  return [name] { platform::MainWindow().ExecuteAction(name, {}); };
}
