#include "views/inspector/MainWindowActions.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "platform/MainWindowServices.h"
#include "views/inspector/ProxyProperties.h"

namespace {

class TMainWindowAction : public IProxyAction {
 public:
  TMainWindowAction(std::string name, std::string caption, std::string hint)
      : name_(std::move(name)), caption_(std::move(caption)), hint_(std::move(hint)) {}
  std::string Caption() const override { return caption_; }
  std::string Hint() const override { return hint_; }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties& sender) override {
    platform::MainWindow().ExecuteAction(name_, [&sender] { sender.ReAddValuseList(); });
  }

 private:
  std::string name_;
  std::string caption_;
  std::string hint_;
};

struct TActionText {
  const char* Caption;
  const char* Hint;
};

const std::map<std::string, TActionText>& ActionTexts() {
  static const std::map<std::string, TActionText> texts = {
      {"RefreshGuide", {"Обновить дерево", "Обновить дерево"}},
      {"ZoomToSelection", {"Показать на сцене", "Показать на сцене"}},
      {"LinkSoundObj", {"Связать с сооружением", "Связать с сооружением"}},
      {"UnLinkObjects", {"Удалить связь", "Удалить связь"}},
      {"LinkObjects", {"Связать с сооружением", "Связать с сооружением"}},
      {"RecalcMicrof", {"Пересчитать УЗД", "Пересчитать УЗД"}},
      {"ShowAllSounds", {"Показать все источники", "Показать все источники"}},
      {"HideAllSounds", {"Скрыть все источники", "Скрыть все источники"}},
      {"ShowAllChildSounds", {"Показать все источники группы", "Показать все источники группы"}},
      {"HideAllChildSounds", {"Скрыть все источники группы", "Скрыть все источники группы"}},
      {"ShowOnlyPulse", {"Показать только непостоянные источники", "Показать только непостоянные источники"}},
      {"ShowOnlyNoPulse", {"Показать только постоянные источники", "Показать только постоянные источники"}},
      {"InvertShowSounds", {"Инвертировать выбор", "Инвертировать выбор"}},
      {"ShowAllGroups", {"Показать все", "Показать все"}},
      {"HideAllGroups", {"Скрыть все", "Скрыть все"}},
      {"ShowAllGroupItems", {"Показать все элементы группы", "Показать все элементы группы"}},
      {"HideAllGroupItems", {"Скрыть все элемнты группы", "Скрыть все элемнты группы"}},
      {"InvertShowGroups", {"Инвертировать выбор", "Инвертировать выбор"}},
      {"ShowAllBodies", {"Показать все сооружения", "Показать все сооружения"}},
      {"HideAllBodies", {"Скрыть все сооружения", "Скрыть все сооружения"}},
      {"ShowAllChildBodies", {"Показать все сооружения группы", "Показать все сооружения группы"}},
      {"HideAllChildBodies", {"Скрыть все сооружения группы", "Скрыть все сооружения группы"}},
      {"InvertShowBodies", {"Инвертировать выбор", "Инвертировать выбор"}},
      {"ShowAllMicrofs", {"Показать все расчётные точки", "Показать все расчётные точки"}},
      {"HideAllMicrofs", {"Скрыть все расчётные точки", "Скрыть все расчётные точки"}},
      {"InvertShowMicrofs", {"Инвертировать выбор", "Инвертировать выбор"}},
      {"MakeFasadePlot", {"Показать картинку фасада", "Показать картинку фасада"}},
      {"LoadDelone", {"Открыть расчётную карту", "Открыть расчётную карту"}},
      {"GroupMicrofsReport", {"Отчёт по группе", "Отчёт по группе"}},
      {"RecalcMicrofsGroup", {"Пересчитать группу", "Пересчитать группу"}},
  };
  return texts;
}

}  // namespace

IProxyAction* MainWindowAction(const std::string& name) {
  static std::map<std::string, std::unique_ptr<TMainWindowAction>> actions;
  auto found = actions.find(name);
  if (found != actions.end()) return found->second.get();
  const auto text = ActionTexts().find(name);
  if (text == ActionTexts().end()) throw std::logic_error("no main window action " + name);
  auto action = std::make_unique<TMainWindowAction>(name, text->second.Caption, text->second.Hint);
  return actions.emplace(name, std::move(action)).first->second.get();
}
