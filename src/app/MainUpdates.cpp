// The main window's update check: the version query, the answer told to the person, the updater
// window with the download page, the start-up setting and the news page.

#include <QAction>

#include "app/ProductSite.h"
#include "app/UpdateCheck.h"
#include "app/UpdateTransport.h"
#include "app/Updater.h"
#include "app/main.h"
#include "platform/DesktopShell.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"

namespace {

constexpr int kCheckOnStartImage = 58;
constexpr int kNoCheckOnStartImage = 59;

}  // namespace

void TMainForm::BindUpdateCommands() {
  Bind("CheckUpdates", [this] { CheckUpdatesExecute(); });
  Bind("ManualCheckUodates", [this] { ManualCheckUodatesExecute(); });
  Bind("CheckCheckUpdates", [this] { CheckCheckUpdatesExecute(); });
  Bind("OpenNews", [this] { OpenNewsExecute(); });
  Bind("Action6", [this] { UpdaterForm()->show(); });
}

TUpdaterForm* TMainForm::UpdaterForm() {
  if (updater_ == nullptr) {
    updater_ = new TUpdaterForm(this);
    // Every unsaved project is offered to be saved; Cancel (or a failed save) stops.
    updater_->SaveOpenProjects = [this] {
      for (TWorld* world : WorldsList.Worlds())
        if (!QueryCloseWorld(world)) return false;
      return true;
    };
  }
  return updater_;
}

void TMainForm::CheckUpdatesExecute() {
  Updates->Get(kUpdateVersionListPath, [this](const TUpdateReply& reply) { HandleVersionAnswer(reply); });
}

void TMainForm::HandleVersionAnswer(const TUpdateReply& reply) {
  if (reply.status == TUpdateReply::Status::TooLong) {
    // An answer that cannot be read.
    if (!SlientCheckUpdates) platform::ShowMessage(kUpdateInfoNotFound);
    return;
  }
  if (!reply.Ok()) {
    // A silent check tells no failure to reach the server; the reason goes to the program's log.
    qWarning("update check: %s", reply.error.c_str());
    if (!SlientCheckUpdates) platform::ShowMessage(UpdateServerErrorMessage());
    return;
  }
  const TUpdateAnswer answer = ReadUpdateAnswer(reply.text, PrgVersion, SlientCheckUpdates);
  switch (answer.kind) {
    case TUpdateAnswer::Kind::Silent:
      return;
    case TUpdateAnswer::Kind::Message:
      platform::ShowMessage(answer.text);
      return;
    case TUpdateAnswer::Kind::NewerVersion:
      if (!platform::AskYes(answer.text)) {
        platform::ShowMessage(UpdateDeclinedMessage());
      } else if (UpdaterForm()->InitDownload(*Updates, answer.serverVersion)) {
        UpdaterForm()->show();
      } else {
        platform::ShowMessage(UpdateConnectionMessage());
      }
      return;
  }
}

void TMainForm::ManualCheckUodatesExecute() {
  SlientCheckUpdates = false;
  ExecuteAction("CheckUpdates");
}

void TMainForm::CheckCheckUpdatesExecute() {
  QAction* action = Action("CheckCheckUpdates");
  Settings.doCheckUpdates = action->isChecked();
  action->setProperty("image", Settings.doCheckUpdates ? kCheckOnStartImage : kNoCheckOnStartImage);
}

void TMainForm::OpenNewsExecute() {
  if (!platform::Desktop().OpenWebAddress(ProductNewsAddress()))
    platform::ShowMessage("Не удалось открыть страницу " + ProductNewsAddress());
}

void TMainForm::StartUpdateCheck() {
  QAction* action = Action("CheckCheckUpdates");
  action->setChecked(Settings.doCheckUpdates);
  action->setProperty("image", Settings.doCheckUpdates ? kCheckOnStartImage : kNoCheckOnStartImage);
  if (Settings.doCheckUpdates) CheckUpdatesExecute();
}
