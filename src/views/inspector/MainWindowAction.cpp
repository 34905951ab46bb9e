// The main window's commands as row actions.

#include "views/inspector/MainWindowAction.h"

#include <map>
#include <memory>
#include <utility>

#include "platform/MainWindowServices.h"
#include "views/inspector/ProxyItem.h"
#include "views/inspector/ProxyProperties.h"

namespace sheetactions {

namespace {

class TMainWindowAction : public IProxyAction {
 public:
  TMainWindowAction(std::string command, std::string caption)
      : command_(std::move(command)), caption_(std::move(caption)) {}
  std::string Caption() const override { return caption_; }
  std::string Hint() const override { return caption_; }
  int ImageIndex() const override { return -1; }
  bool Enabled() const override { return true; }
  void Execute(TProxyProperties& sender) override {
    // The command receives the sheet's rebuild as a callback, so the services decide when to run
    // it. The callback holds `sender` by reference, so the sheet must still exist whenever it is
    // called.
    platform::MainWindow().ExecuteAction(command_, [&sender] { sender.ReAddValuseList(); });
  }

 private:
  std::string command_;
  std::string caption_;
};

}  // namespace

IProxyAction* MainWindowAction(const std::string& command, const std::string& caption) {
  // Rows keep plain pointers to their actions: the actions live as long as the program.
  static std::map<std::string, std::unique_ptr<TMainWindowAction>> actions;
  // On the first request for a command, operator[] inserts an empty pointer, which the next test
  // finds and fills. Later requests get the filled slot, and their caption argument goes unused.
  auto& action = actions[command];
  if (action == nullptr) action = std::make_unique<TMainWindowAction>(command, caption);
  return action.get();
}

IProxyAction* RepaintCurWorld() { return MainWindowAction("RepaintCurWorld", "RepaintCurWorld"); }

IProxyAction* RefreshGuide() { return MainWindowAction("RefreshGuide", "RefreshGuide"); }

}  // namespace sheetactions
