/*
 * Shows an offered update, fetches its description and leads the person to the download page.
 * InitDownload fills the label, then has PreLoadInfo ask the transport, keep the answer on disk
 * and show it; a failure at any of these steps is logged and clears the label. A click runs the
 * SaveOpenProjects hook and opens the page when that allows it. InitDownload enables the button
 * again, since a successful click leaves it disabled.
 */
#include "app/Updater.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <filesystem>

#include "app/ProductSite.h"
#include "app/UpdateCheck.h"
#include "app/UpdateTransport.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopShell.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"

namespace {

QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

}  // namespace

std::string UpdateCacheFolder() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  std::filesystem::path base;
  // An empty variable counts as unset. With HOME=/home/u and no cache variable the base is
  // /home/u/.cache; without HOME it is .cache under the current directory.
  if (cacheHome != nullptr && *cacheHome != '\0') {
    base = cacheHome;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr ? home : ".") / ".cache";
  }
  return (base / platform::kSettingsFolderName).string();
}

TUpdaterForm::TUpdaterForm(QWidget* parent) : QDialog(parent) {
  setObjectName("UpdaterForm");
  setWindowTitle(Utf8("Обновление Тишеград"));
  auto* layout = new QVBoxLayout(this);
  auto* news = new QGroupBox(Utf8("Наличие обновления"), this);
  auto* newsLayout = new QVBoxLayout(news);
  MsgLabel = new QLabel(Utf8("Ваша версия актуальна - обновлений не требуется."), news);
  MsgLabel->setObjectName("MsgLabel");
  MsgLabel->setStyleSheet("QLabel { color: #c00000; font-weight: bold; }");
  newsLayout->addWidget(MsgLabel);
  layout->addWidget(news);
  auto* details = new QGroupBox(Utf8("Подробности"), this);
  auto* detailsLayout = new QVBoxLayout(details);
  Memo1 = new QPlainTextEdit(details);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  detailsLayout->addWidget(Memo1);
  layout->addWidget(details, 1);
  BitBtn1 = new QPushButton(Utf8(kDownloadButtonCaption), this);
  BitBtn1->setObjectName("BitBtn1");
  layout->addWidget(BitBtn1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  resize(520, 420);
}

bool TUpdaterForm::InitDownload(TUpdateTransport& transport, const std::string& serverVersion) {
  SrvVersion = serverVersion;
  MsgLabel->setText(Utf8("Имеется обновление программы до версии " + SrvVersion));
  BitBtn1->setEnabled(true);
  if (PreLoadInfo(transport) == 0) return true;
  MsgLabel->clear();
  return false;
}

// The description counts as had only once it is also on disk: a failure returns 2 before Memo1 is
// touched, so the earlier text stays.
int TUpdaterForm::PreLoadInfo(TUpdateTransport& transport) {
  const platform::ScopedBusyCursor busy;
  const TUpdateReply reply = transport.GetAndWait(UpdateDescriptionRequest());
  if (!reply.Ok()) {
    qWarning("update description: %s", reply.error.c_str());
    return 2;
  }
  const std::filesystem::path folder = UpdateCacheFolder();
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  std::string error;
  // A folder that already exists sets no error. When it cannot be made, the write is not tried and
  // the log takes its message from made.
  if (made || !platform::WriteFileAtomically((folder / kUpdateReadmeFile).string(), reply.text, &error)) {
    qWarning("update description not kept: %s", made ? made.message().c_str() : error.c_str());
    return 2;
  }
  // Plain text: the server's answer is never rendered.
  Memo1->setPlainText(QString::fromUtf8(reply.text.data(), static_cast<qsizetype>(reply.text.size())));
  return 0;
}

void TUpdaterForm::BitBtn1Click() {
  // Disabled first, so that a second click cannot start while the hook runs.
  BitBtn1->setEnabled(false);
  // An unset hook counts as consent; calling an empty std::function would throw.
  if (SaveOpenProjects && !SaveOpenProjects()) {
    BitBtn1->setEnabled(true);
    return;
  }
  if (!platform::Desktop().OpenWebAddress(kUpdateDownloadPage)) {
    BitBtn1->setEnabled(true);
    platform::ShowMessage(std::string("Не удалось открыть страницу загрузки обновления ") + kUpdateDownloadPage);
  }
}
