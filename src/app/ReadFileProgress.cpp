/*
 * Builds the window that shows a project being read and refreshes it from within the reading. Both
 * log methods change a widget and then process events themselves, so the change is painted before
 * the caller goes on; other pending handlers can therefore run inside these calls too.
 */
#include "app/ReadFileProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include "views/kit/WindowKit.h"

// The window hints ask for a title bar without a close button.
TReadFileProgressForm::TReadFileProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ReadFileProgressForm"));
  setWindowTitle(QStringLiteral("Чтение файла"));
  // The shell's gate of long work holds the person's input while a project opens; the log may be
  // read meanwhile.
  windowkit::LetActDuringWork(this);
  setStyleSheet(QStringLiteral("QDialog { background: white; }"));
  auto* layout = new QVBoxLayout(this);
  Image1 = new QProgressBar(this);
  // With minimum and maximum both 0, Qt draws a busy indicator instead of a share done.
  Image1->setRange(0, 0);
  Image1->setTextVisible(false);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Memo2 = new QPlainTextEdit(this);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->setReadOnly(true);
  layout->addWidget(Image1);
  layout->addWidget(Label1);
  layout->addWidget(Memo2);
  resize(460, 260);
}

void TReadFileProgressForm::SetFileName(const std::string& fileName) {
  Label1->setText(QString::fromStdString(fileName));
  Image1->reset();
  QCoreApplication::processEvents();
}

void TReadFileProgressForm::AppendMessage(const std::string& message) {
  Memo2->appendPlainText(QString::fromStdString(message));
  QCoreApplication::processEvents();
}
