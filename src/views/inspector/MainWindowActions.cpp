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
