#include "app/WorkGate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/LongWork.h"
#include "support/Patience.h"
#include "views/kit/WindowKit.h"

namespace {

// The window system asks the window to close, as its title bar's × does.
bool AskToClose(QWidget& window) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  qApp->notify(&window, &close);
  return close.isAccepted();
}

// The window system tells the window it was activated or let go.
void ChangeActivation(QWidget& window) {
  QEvent activation(QEvent::ActivationChange);
  QSpontaneKeyEvent::setSpontaneous(&activation);
  qApp->notify(&window, &activation);
}

// A window whose activation starts work of its own, as a point's window with «Авторасчёт» does,
// and which notes when it was closed.
class ActiveWindow : public QWidget {
 public:
  ActiveWindow() : QWidget(nullptr, Qt::Window) {
    auto* layout = new QVBoxLayout(this);
    button = new QPushButton("Пересчитать", this);
    edit = new QLineEdit(this);
    layout->addWidget(button);
    layout->addWidget(edit);
    connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    connect(edit, &QLineEdit::editingFinished, this, [this] { ++edits; });
  }
  QPushButton* button;
  QLineEdit* edit;
  int clicks = 0;
  int edits = 0;
  int activations = 0;
  int closes = 0;
  // The activations the window had met when it closed.
  int activationsAtClose = -1;

 protected:
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    ++activations;
    const platform::LongWork work("Расчёт точки «РТ-2»");
  }
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    activationsAtClose = activations;
    QWidget::closeEvent(event);
  }
};

class WorkGateTest : public ::testing::Test {
 protected:
  WorkGateTest() {
    main.setWindowTitle("Тишеград 3D");
    main.show();
    other.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::processEvents();
    other.activations = 0;
  }

  QWidget main;
  TWorkGate gate{&main};
  ActiveWindow other;
};

}  // namespace

// While work runs the person's clicks, keys and shortcuts reach no window but those that act
// during work; a press is answered with the word. After the work they act again.
TEST_F(WorkGateTest, InputToOtherWindowsIsRefusedWithTheWordWhileWorkRuns) {
  QPushButton stop("Прервать операцию");
  windowkit::LetActDuringWork(&stop);
  int stops = 0;
  QObject::connect(&stop, &QPushButton::clicked, [&stops] { ++stops; });
  stop.show();
  {
    const platform::LongWork work("Расчёт поля");
    QTest::mouseClick(other.button, Qt::LeftButton);
    EXPECT_EQ(other.clicks, 0);
    EXPECT_EQ(QToolTip::text().toStdString(), platform::kWorkRunningText);
    QTest::keyClicks(other.edit, "42");
    EXPECT_EQ(other.edit->text(), "");
    QTest::mouseClick(&stop, Qt::LeftButton);
    EXPECT_EQ(stops, 1) << "the stop acts during work";
  }
  QTest::mouseClick(other.button, Qt::LeftButton);
  EXPECT_EQ(other.clicks, 1);
  QTest::keyClicks(other.edit, "42");
  EXPECT_EQ(other.edit->text(), "42");
}

// A close the window system asks for during work waits: the window stands until the work has
// ended and the command that ran it has returned, then closes as it would have. The work is asked
// to stop when the window is the main window or the one the work began in, not for another.
TEST_F(WorkGateTest, AWindowsCloseWaitsForTheEndAndStopsOnlyTheWorkOfItsOwn) {
  // The work begins in the main window.
  QApplication::setActiveWindow(&main);
  {
    const platform::LongWork work("Расчёт точки «РТ-1»");
    EXPECT_FALSE(AskToClose(other)) << "held";
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(other.closes, 0);
    EXPECT_FALSE(platform::RunningWorkStopAsked()) << "another window's work goes on";
    EXPECT_FALSE(AskToClose(main));
    EXPECT_TRUE(platform::RunningWorkStopAsked()) << "the program's close stops the work";
    EXPECT_EQ(gate.HeldCount(), 2);
  }
  EXPECT_TRUE(other.isVisible()) << "not inside the command that ran the work";
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !other.isVisible() && !main.isVisible(); }));
  EXPECT_EQ(other.closes, 1);
  EXPECT_EQ(gate.HeldCount(), 0);
}

// A window activated during work starts its own work only after the running one, once; a window
// that is asked to close meanwhile starts none. No work is begun inside another (the test program
// would end).
TEST_F(WorkGateTest, AnActivationDuringWorkIsHeldAndStartsItsWorkAfterwards) {
  {
    const platform::LongWork work("Расчёт точки «РТ-1»");
    ChangeActivation(other);
    ChangeActivation(other);
    EXPECT_EQ(other.activations, 0);
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return other.activations > 0; }));
  EXPECT_EQ(other.activations, 1) << "the window's last activation only";

  {
    const platform::LongWork work("Расчёт точки «РТ-1»");
    ChangeActivation(other);
    EXPECT_FALSE(AskToClose(other));
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !other.isVisible(); }));
  EXPECT_EQ(other.activationsAtClose, 1) << "a closing window calculates nothing more";
}

// An editor that loses the keyboard during work writes its value only after the work.
TEST_F(WorkGateTest, AnEditorLosingTheFocusDuringWorkFinishesItsEditAfterwards) {
  QTest::keyClicks(other.edit, "12,5");
  {
    const platform::LongWork work("Расчёт поля");
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(other.edit, &out);
    EXPECT_EQ(other.edits, 0);
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return other.edits == 1; }));
}

// A dialog the work opens (its question) is answered as ever; what the person did meanwhile waits
// while a dialog the command opened after its work still stands.
TEST_F(WorkGateTest, TheWorksOwnDialogIsAnsweredAndTheHeldWaitsForTheCommandsDialog) {
  QDialog question;
  question.setWindowModality(Qt::ApplicationModal);
  auto* yes = new QPushButton("Да", &question);
  int answers = 0;
  QObject::connect(yes, &QPushButton::clicked, [&answers] { ++answers; });
  QDialog told;
  told.setWindowModality(Qt::ApplicationModal);
  {
    const platform::LongWork work("Расчёт точки «РТ-1»");
    question.show();
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_EQ(answers, 1);
    question.hide();
    EXPECT_FALSE(AskToClose(other));
  }
  told.show();
  QApplication::processEvents();
  QTest::qWait(0);
  EXPECT_TRUE(other.isVisible()) << "the command's own message still stands";
  told.hide();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !other.isVisible(); }));
}

// What waits for the end of a work (an automatic save) runs after what the person did meanwhile.
TEST_F(WorkGateTest, WhatWaitedRunsAfterTheHeldInOrder) {
  std::vector<std::string> done;
  {
    const platform::LongWork work("Расчёт поля");
    EXPECT_FALSE(AskToClose(other));
    platform::WhenNoLongWork([&] { done.push_back(other.isVisible() ? "saved, window open" : "saved, window closed"); });
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !done.empty(); }));
  EXPECT_EQ(done, std::vector<std::string>{"saved, window closed"});
}
