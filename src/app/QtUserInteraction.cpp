/*
 * Carries each dialog to the UI thread and brings its answer back to the caller. The asking
 * methods hand a lambda to RunOnUiThread, which returns only after the lambda has run, so the
 * lambdas can write into the caller's locals by reference. Event pumping and the busy cursor are
 * instead skipped off the UI thread, and Sleep blocks whichever thread calls it. The progress
 * calls go straight to the form on the calling thread.
 */
#include "app/QtUserInteraction.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <algorithm>

#include "app/ProductSite.h"
#include "app/main.h"
#include "app/progress.h"
#include "core/ui/PreCalcDlg.h"
#include "core/ui/WaitForDelone.h"

namespace {

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}
QString Caption() {
  return QString::fromUtf8(kProductTitle);
}

// Dialogs open on the UI thread only. Another thread (one without a task sink, which
// platform::ShowMessage and friends would have used instead) waits while the UI thread runs the
// dialog through a queued call; that thread must not be the one the UI thread is waiting for.
template <typename Dialog>
void RunOnUiThread(Dialog dialog) {
  // On the UI thread the dialog runs directly: a blocking queued call to the receiver's own thread
  // would deadlock. Without an application object there is no receiver to queue to.
  if (QCoreApplication::instance() == nullptr || platform::OnUiThread()) {
    dialog();
    return;
  }
  QMetaObject::invokeMethod(QCoreApplication::instance(), dialog, Qt::BlockingQueuedConnection);
}

// "Проект Тишеград 3D|*.hgw|Карта|*.hgd" as the dialog's filters "Проект Тишеград 3D (*.hgw)" and
// "Карта (*.hgd)". A description that already ends with its patterns in brackets keeps them once.
QStringList DialogFilters(const std::string& filter) {
  const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts go in pairs of description and patterns; a last description without patterns is dropped.
  // "A|*.x;*.y" gives "A (*.x *.y)", as Qt separates patterns by blanks.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    const QString bracketed = QStringLiteral("(") + patterns + QLatin1Char(')');
    filters << (parts[i].endsWith(bracketed) ? parts[i] : parts[i] + QLatin1Char(' ') + bracketed);
  }
  return filters;
}

}  // namespace

QtProgress::QtProgress(QWidget* parent) : form_(std::make_unique<TProgressForm>(parent)) {}

// Defined here because destroying the unique_ptr needs the complete TProgressForm, which the
// header only declares.
QtProgress::~QtProgress() = default;

void QtProgress::Init(const std::string& caption, int min, int max) {
  form_->Init(caption, min, max);
}
void QtProgress::SetPGVal(int pos) {
  form_->SetPGVal(pos);
}
bool QtProgress::BreakCalc() const {
  return form_->BreakCalc();
}
void QtProgress::Show() {
  form_->Show();
}
void QtProgress::Close() {
  form_->Close();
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
  // On cancel, value keeps what the caller put in, which was also the dialog's preset text.
  if (!ok) return false;
  value = answer.toStdString();
  return true;
}

std::optional<std::string> QtUserInteraction::AskFileName(const platform::FileNameQuestion& question) {
  std::optional<std::string> name;
  RunOnUiThread([&] {
    QFileDialog dialog(parent_, Caption(), ToQt(question.initialDir));
    const bool save = question.kind == platform::FileNameQuestion::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile lets the person type a name that does not exist yet; opening takes one existing
    // file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.confirmOverwrite);
    const QStringList filters = DialogFilters(question.filter);
    dialog.setNameFilters(filters);
    // The index counts from 0; one outside the list leaves the filter choice to the dialog.
    if (question.filterIndex >= 0 && question.filterIndex < filters.size()) {
      dialog.selectNameFilter(filters[question.filterIndex]);
    }
    QString ext = ToQt(question.defaultExt);
    // ".hgw" and "hgw" both give the suffix "hgw", which the dialog adds to a name typed without
    // one.
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      name = dialog.selectedFiles().first().toStdString();
    }
  });
  return name;
}

void QtUserInteraction::ProcessMessages() {
  if (platform::OnUiThread()) QCoreApplication::processEvents();
}

void QtUserInteraction::ProcessPaintMessages() {
  // Repaints while clicks and keys stay queued, so no handler of the person's input runs in the
  // middle of the caller's work.
  if (platform::OnUiThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtUserInteraction::SetBusyCursor(bool busy) {
  if (!platform::OnUiThread()) return;
  if (busy) {
    // Qt stacks override cursors: each call with true needs one with false, or the wait cursor
    // stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void QtUserInteraction::Sleep(int milliseconds) {
  // A negative time would turn into a huge unsigned one, so it is taken as 0.
  QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

int QtUserInteraction::ChooseFieldBuildOption() {
  // -1 stands for a dialog that was not accepted.
  int item = -1;
  RunOnUiThread([&] {
    TPreCalcDlgForm dialog(parent_);
    if (dialog.exec() == QDialog::Accepted) item = dialog.ItemIndex();
  });
  return item;
}

void QtUserInteraction::BeginWaitNotice() {
  RunOnUiThread([&] {
    // Pushed on each call, even while the window is already showing: two Begins need two Ends to
    // restore the cursor, though the first End already hides the window.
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
