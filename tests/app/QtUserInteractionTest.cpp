#include "app/QtUserInteraction.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QObject>
#include <QTimer>

#include "core/ui/WaitForDelone.h"
#include "platform/UserInteraction.h"

namespace {

// Counts the events of one kind it receives.
class EventCounter : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : type_(type) {}
  bool event(QEvent* e) override {
    if (e->type() == type_) ++count;
    return QObject::event(e);
  }
  int count = 0;

 private:
  QEvent::Type type_;
};

}  // namespace

// The paint-only mode still lets the events that are no user input run; both modes can be asked
// for through the model's call.
TEST(QtUserInteraction, PaintOnlyModeRunsPendingEventsThatAreNoUserInput) {
  QtUserInteraction ui;
  platform::ScopedUserInteraction scope(std::make_unique<QtUserInteraction>());
  EventCounter counter(QEvent::User);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  ui.ProcessPaintMessages();
  EXPECT_EQ(counter.count, 1);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  platform::ProcessMessages(platform::PendingEvents::PaintOnly);
  EXPECT_EQ(counter.count, 2);
  QCoreApplication::postEvent(&counter, new QEvent(QEvent::User));
  platform::ProcessMessages();
  EXPECT_EQ(counter.count, 3);
}

// The wait notice is a window shown without waiting, with the busy cursor; closing it puts the
// cursor back.
TEST(QtUserInteraction, WaitNoticeShowsTheWindowWithTheBusyCursor) {
  QtUserInteraction ui;
  ui.BeginWaitNotice();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  bool noticeShown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TWaitForDeloneForm*>(w) != nullptr && w->isVisible()) noticeShown = true;
  EXPECT_TRUE(noticeShown);
  ui.EndWaitNotice();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (dynamic_cast<TWaitForDeloneForm*>(w) != nullptr) EXPECT_FALSE(w->isVisible());
}

// The build options answer the item chosen on OK, and -1 when the window is closed otherwise.
TEST(QtUserInteraction, BuildOptionsAnswerTheItemOnOkOnly) {
  QtUserInteraction ui;
  for (const bool ok : {true, false}) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (ok)
        dialog->accept();
      else
        dialog->reject();
    });
    EXPECT_EQ(ui.ChooseFieldBuildOption(), ok ? 0 : -1);
  }
}

// A save dialog confirms replacing a file unless the command asks that itself; an open dialog
// never asks. Cancelling answers no name.
TEST(QtUserInteraction, TheSaveDialogAsksBeforeReplacingOnlyWhenTheCommandDoesNot) {
  QtUserInteraction ui;
  struct Case {
    platform::FileNameQuestion::Kind kind;
    bool confirmOverwrite;
  };
  for (const Case c : {Case{platform::FileNameQuestion::Kind::Save, true},
                       Case{platform::FileNameQuestion::Kind::Save, false},
                       Case{platform::FileNameQuestion::Kind::Open, true}}) {
    bool dialogAsks = false;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      dialogAsks = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      dialog->reject();
    });
    platform::FileNameQuestion question;
    question.kind = c.kind;
    question.filter = "файлы DXF|*.dxf";
    question.confirmOverwrite = c.confirmOverwrite;
    EXPECT_EQ(ui.AskFileName(question), std::nullopt);
    ASSERT_TRUE(seen);
    EXPECT_EQ(dialogAsks, c.confirmOverwrite);
  }
}

// A filter entry whose description already names its patterns in brackets shows them once; the
// others get theirs added.
TEST(QtUserInteraction, TheFileDialogsTypesNameTheirPatternsOnce) {
  QtUserInteraction ui;
  QStringList shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = dialog->nameFilters();
    dialog->reject();
  });
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = "Рисунок JPEG (*.jpg)|*.jpg|Рисунки|*.jpg;*.jpeg";
  EXPECT_EQ(ui.AskFileName(question), std::nullopt);
  EXPECT_EQ(shown, (QStringList{QString::fromUtf8("Рисунок JPEG (*.jpg)"),
                                QString::fromUtf8("Рисунки (*.jpg *.jpeg)")}));
}

// A long operation's busy cursor is the application's wait cursor until its scope ends.
TEST(QtUserInteraction, BusyCursorIsTheWaitCursorForItsScope) {
  platform::ScopedUserInteraction scope(std::make_unique<QtUserInteraction>());
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    const platform::ScopedBusyCursor busy;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

