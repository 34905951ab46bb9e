/*
 * Runs the dialog that shows how far a long operation has come and takes the person's request to
 * stop it. Init() starts a run and clears the stop flag. Each SetPGVal() then passes the position
 * through timing_, which supplies the texts and the bar's value, and lets waiting events run. The
 * button, the close box and Escape all lead to Stop(), whose flag the operation reads through
 * BreakCalc().
 */
#include "app/progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/LongWork.h"
#include "views/kit/WindowKit.h"

TProgressForm::TProgressForm(QWidget* parent, TProgressTiming::Clock clock)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), timing_(std::move(clock)) {
  setObjectName(QStringLiteral("ProgressForm"));
  setWindowTitle(QStringLiteral("Прогресс"));
  windowkit::LetActDuringWork(this);
  auto* layout = new QVBoxLayout(this);
  NameLabel = new QLabel(this);
  NameLabel->setObjectName(QStringLiteral("NameLabel"));
  NameLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  PercentLabel = new QLabel(this);
  PercentLabel->setObjectName(QStringLiteral("PercentLabel"));
  PercentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
  SpeedButton1 = new QPushButton(QStringLiteral("Прервать операцию"), this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  // Enter in a dialog presses an auto-default button, which here would stop the work.
  SpeedButton1->setAutoDefault(false);
  layout->addWidget(NameLabel);
  layout->addWidget(ProgressBar1);
  layout->addWidget(PercentLabel);
  layout->addWidget(TimeLabel);
  layout->addWidget(SpeedButton1);
  setMinimumWidth(420);
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { Stop(); });
}

void TProgressForm::Init(const std::string& caption, int min, int max) {
  NameLabel->setText(QString::fromStdString(caption));
  timing_.Init(min, max);
  breakCalc_ = false;
  ProgressBar1->setRange(timing_.Min(), timing_.Max());
  ProgressBar1->setValue(timing_.Min());
  PercentLabel->setText(QString::fromStdString(timing_.CountText()));
  TimeLabel->clear();
}

void TProgressForm::SetPGVal(int pos) {
  // Widgets may be touched only on the GUI thread, so a call from another thread is dropped before
  // it changes timing_ or the labels.
  if (!platform::OnUiThread()) return;
  timing_.SetPGVal(pos);
  PercentLabel->setText(QString::fromStdString(timing_.CountText()));
  PercentLabel->repaint();
  ProgressBar1->setValue(timing_.Position());
  TimeLabel->setText(QString::fromStdString(timing_.TimeText()));
  // The stop button and the close box act here.
  QCoreApplication::processEvents();
}

void TProgressForm::Show() {
  show();
  raise();
}

void TProgressForm::Close() {
  closingByProgram_ = true;
  hide();
  closingByProgram_ = false;
}

void TProgressForm::ShowForWork(const std::string& work) {
  NameLabel->setText(QString::fromStdString(work));
  // A range of 0 to 0 puts QProgressBar in its busy state, which lasts until Init() sets a run's
  // range.
  ProgressBar1->setRange(0, 0);
  PercentLabel->clear();
  TimeLabel->clear();
  Show();
}

void TProgressForm::Stop() {
  breakCalc_ = true;
  platform::AskRunningWorkToStop();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
  // QDialog::closeEvent() calls reject() on a visible dialog, so the close box reaches Stop() here
  // and again there.
  if (!closingByProgram_) Stop();
  QDialog::closeEvent(event);
}

void TProgressForm::reject() {
  // Escape and the close box stop the run as the button does.
  Stop();
  QDialog::reject();
}
