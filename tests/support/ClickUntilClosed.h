#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Clicks a dialog's button as a person does until the dialog closes. A path typed into a file name
// field opens the field's completion list whenever the folder's reading ends, which can be after
// the typing: the click that closes the list does not reach the button, and the person clicks
// again. False when the dialog is still open after the time given.
inline bool ClickUntilClosed(QWidget& dialog, QAbstractButton* button, int timeoutMs = 10000) {
  return QTest::qWaitFor(
      [&] {
        if (!dialog.isVisible()) return true;
        QTest::mouseClick(button, Qt::LeftButton);
        return !dialog.isVisible();
      },
      timeoutMs);
}

}  // namespace testsupport
