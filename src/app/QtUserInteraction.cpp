#include "app/QtUserInteraction.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <algorithm>

#include "app/main.h"
#include "core/ui/PreCalcDlg.h"
#include "core/ui/WaitForDelone.h"

namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}
QString Caption() {
  return QString::fromUtf8(kProgramCaption);
}

// Dialogs open on the UI thread only. Another thread (one without a task sink, which
// platform::ShowMessage and friends would have used instead) waits while the UI thread runs the
// dialog through a queued call; that thread must not be the one the UI thread is waiting for.
template <typename Dialog>
void RunOnUiThread(Dialog dialog) {
  if (QCoreApplication::instance() == nullptr || platform::OnUiThread()) {
    dialog();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), dialog, Qt::BlockingQueuedConnection);
}

}  // namespace

QtProgress::QtProgress(QWidget* parent) : dialog_(std::make_unique<QProgressDialog>(parent)) {
  dialog_->setWindowModality(Qt::ApplicationModal);
  dialog_->setCancelButtonText(QStringLiteral("Отмена"));
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  dialog_->setMinimumDuration(0);
  dialog_->reset();
  dialog_->hide();
}

QtProgress::~QtProgress() = default;

void QtProgress::Init(const std::string& caption, int min, int max) {
  dialog_->reset();
  dialog_->setWindowTitle(ToQt(caption));
  dialog_->setLabelText(ToQt(caption));
  dialog_->setRange(min, std::max(min, max));
  dialog_->setValue(min);
}

void QtProgress::SetPGVal(int pos) {
  if (!platform::OnUiThread()) return;
  dialog_->setValue(pos);
  QCoreApplication::processEvents();
}

bool QtProgress::BreakCalc() const {
  return dialog_->wasCanceled();
}
void QtProgress::Show() {
  dialog_->show();
}
void QtProgress::Close() {
  dialog_->hide();
}

QtUserInteraction::QtUserInteraction(QWidget* parent) : parent_(parent), progress_(parent) {}

QtUserInteraction::~QtUserInteraction() = default;

void QtUserInteraction::ShowMessage(const std::string& text) {
  RunOnUiThread([&] { QMessageBox::information(parent_, Caption(), ToQt(text)); });
}

platform::Answer QtUserInteraction::AskYesNo(const std::string& text) {
  auto button = QMessageBox::No;
  RunOnUiThread([&] {
    button = QMessageBox::question(parent_, Caption(), ToQt(text), QMessageBox::Yes | QMessageBox::No);
  });
  return button == QMessageBox::Yes ? platform::Answer::Yes : platform::Answer::No;
}

platform::Answer QtUserInteraction::AskYesNoCancel(const std::string& text) {
  auto button = QMessageBox::Cancel;
  RunOnUiThread([&] {
    button = QMessageBox::question(parent_, Caption(), ToQt(text),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  });
  if (button == QMessageBox::Yes) return platform::Answer::Yes;
  if (button == QMessageBox::No) return platform::Answer::No;
  return platform::Answer::Cancel;
}

bool QtUserInteraction::InputQuery(const std::string& caption, const std::string& prompt,
                                   std::string& value) {
  bool ok = false;
  QString answer;
  RunOnUiThread([&] {
    answer = QInputDialog::getText(parent_, ToQt(caption), ToQt(prompt), QLineEdit::Normal, ToQt(value), &ok);
  });
  if (!ok) return false;
  value = answer.toStdString();
  return true;
}

void QtUserInteraction::ProcessMessages() {
  if (platform::OnUiThread()) QCoreApplication::processEvents();
}

void QtUserInteraction::ProcessPaintMessages() {
  if (platform::OnUiThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUserInteraction::SetBusyCursor(bool busy) {
  if (!platform::OnUiThread()) return;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUserInteraction::Sleep(int milliseconds) {
  QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

int QtUserInteraction::ChooseFieldBuildOption() {
  int item = -1;
  RunOnUiThread([&] {
    TPreCalcDlgForm dialog(parent_);
    if (dialog.exec() == QDialog::Accepted) item = dialog.ItemIndex();
  });
  return item;
}

void QtUserInteraction::BeginWaitNotice() {
  RunOnUiThread([&] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (waitNotice_ == nullptr) waitNotice_ = std::make_unique<TWaitForDeloneForm>(parent_);
    waitNotice_->show();
  });
}

void QtUserInteraction::EndWaitNotice() {
  RunOnUiThread([&] {
    if (waitNotice_ != nullptr) waitNotice_->hide();
    if (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
  });
}
