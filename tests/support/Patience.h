#pragma once
// How a window test waits: for the state a person waits for (the window shown and active, the list
// shown, the run ended, the file written), never for a fixed time, and at most as long as a
// machine whose every core is busy may take. Windows, lists and dialogs appear when the window
// system gets round to them, calculations and other programs end when they end: a test that
// counts on a time or on a fixed number of passes of the event loop fails on a loaded machine.

#include <QTest>
#include <QWidget>
#include <utility>

namespace testsupport {

// The bound of every wait: only a program that never gets there waits that long.
inline constexpr int kPatienceMs = 60000;

// Lets the events run until the condition holds; false when it does not within the bound.
template <typename Condition>
[[nodiscard]] bool WaitUntil(Condition&& condition, int limitMs = kPatienceMs) {
  return QTest::qWaitFor(std::forward<Condition>(condition), limitMs);
}

// Lets the events run until the window shows on the screen (the window system exposed it).
[[nodiscard]] inline bool WaitUntilShown(QWidget* window) {
  return QTest::qWaitForWindowExposed(window, kPatienceMs);
}

// Lets the events run until the window is the active one, as the window system makes it.
[[nodiscard]] inline bool WaitUntilActive(QWidget* window) {
  return QTest::qWaitForWindowActive(window, kPatienceMs);
}

}  // namespace testsupport
