#pragma once
// A person at a modal dialog: waits until the dialog shows and has the keyboard (its window active,
// as a window manager makes it), then answers it. The answer runs from the event loop the dialog
// runs, so the test starts it before the command that shows the dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "support/Patience.h"

namespace testsupport {

// True once the window shows on the screen and has the keyboard.
inline bool WindowStandsActive(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  return window.isVisible() && handle != nullptr && handle->isExposed() && window.isActiveWindow();
}

// Runs the step on the first visible top-level dialog of the class once it stands active; a
// dialog that does not within the bound fails the test.
template <typename Dialog>
void WhenDialogShows(std::function<void(Dialog&)> step, int limitMs = kPatienceMs) {
  auto* poll = new QTimer(qApp);
  auto* waited = new QElapsedTimer;
  waited->start();
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, [poll, waited, step, limitMs] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      if (dialog == nullptr || !WindowStandsActive(*dialog)) continue;
      poll->stop();
      poll->deleteLater();
      delete waited;
      step(*dialog);
      return;
    }
    if (waited->elapsed() > limitMs) {
      poll->stop();
      poll->deleteLater();
      delete waited;
      ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " stood on the screen";
      // A dialog that shows but never gets the keyboard would keep the test waiting in it.
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) modal->reject();
    }
  });
  poll->start();
}

}  // namespace testsupport
