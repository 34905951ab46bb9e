// Where windows open: the frames placed, the area below the strip, and windows kept inside the
// screen as they are shown.

#include "views/kit/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <algorithm>

namespace {

using namespace windowplacement;

// How long a window may take to show and be framed on a loaded machine, at most.
constexpr int kPatienceMs = 20000;

// Waits until the window shows and, on a window system whose manager frames windows, stands in
// its frame: where it opens is known only then.
bool Settled(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window, kPatienceMs)) return false;
  if (QGuiApplication::platformName() != "xcb") return true;
  return QTest::qWaitFor([&] { return window.frameGeometry().top() < window.geometry().top(); }, kPatienceMs);
}

TEST(WindowPlacement, AFramePlacedIsTheFrameTheWindowHas) {
  QWidget window(nullptr, Qt::Window);
  const QRect area = ScreenArea(window);
  const QRect frame(area.left() + 30, area.top() + 40, 300, 200);
  PlaceFrame(window, frame);
  EXPECT_EQ(FrameOf(window), frame);
  EXPECT_EQ(window.height(), 200 - FrameMargins(window).top() - FrameMargins(window).bottom());
}

TEST(WindowPlacement, TheAreaBelowAStripStartsUnderItsFrame) {
  QWidget strip(nullptr, Qt::Window);
  const QRect area = ScreenArea(strip);
  PlaceFrame(strip, QRect(area.left(), area.top(), area.width(), 90));
  const QRect below = AreaBelow(strip);
  EXPECT_EQ(below.top(), area.top() + 90);
  EXPECT_EQ(below.bottom(), area.bottom());
  EXPECT_EQ(below.left(), area.left());
  EXPECT_EQ(below.width(), area.width());
}

TEST(WindowPlacement, AWindowOffTheScreenIsMovedAndShrunkOntoIt) {
  QWidget probe(nullptr, Qt::Window);
  const QRect area = ScreenArea(probe);
  const struct {
    const char* what;
    QRect frame;
    QSize least;
    QRect kept;
  } cases[] = {
      {"inside", QRect(area.left() + 10, area.top() + 10, 200, 100), {}, QRect(area.left() + 10, area.top() + 10, 200, 100)},
      {"below the bottom edge", QRect(area.left() + 10, area.bottom() - 50, 200, 300), {},
       QRect(area.left() + 10, area.bottom() + 1 - 300, 200, 300)},
      {"above the top edge", QRect(area.left() + 10, area.top() - 60, 200, 100), {},
       QRect(area.left() + 10, area.top(), 200, 100)},
      {"taller and wider than the screen", QRect(area.left() - 20, area.top() + 30, area.width() + 100, area.height() + 80),
       {}, area},
      {"that cannot shrink enough", QRect(area.right() - 10, area.bottom() - 10, 100, 100),
       QSize(area.width() + 50, area.height() + 50), QRect(area.topLeft(), QSize(area.width() + 50, area.height() + 50))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window(nullptr, Qt::Window);
    PlaceFrame(window, c.frame);
    if (c.least.isValid()) window.setMinimumSize(c.least - QSize(0, FrameMargins(window).top()));
    KeepOnScreen(window);
    const QRect frame = FrameOf(window);
    EXPECT_EQ(frame.topLeft(), c.kept.topLeft());
    if (!c.least.isValid()) EXPECT_EQ(frame, c.kept);
  }
}

TEST(WindowPlacement, TheFilterKeepsADialogShownBelowTheScreenOnIt) {
  TKeepOnScreenFilter filter;
  qApp->installEventFilter(&filter);
  QDialog dialog;
  const QRect area = ScreenArea(dialog);
  PlaceFrame(dialog, QRect(area.left() + 50, area.bottom() - 40, 320, 240));
  dialog.show();
  ASSERT_TRUE(Settled(dialog));
  EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(FrameOf(dialog)); }, kPatienceMs))
      << FrameOf(dialog).bottom() << " below " << area.bottom();
  dialog.hide();
  qApp->removeEventFilter(&filter);
}

// With the strip shown, every other window opens below it: over its menus or with its title bar
// above the screen it is moved down; the strip itself keeps the screen's top.
TEST(WindowPlacement, TheFilterOpensWindowsBelowTheShownStrip) {
  QWidget strip(nullptr, Qt::Window);
  const QRect area = ScreenArea(strip);
  PlaceFrame(strip, QRect(area.left(), area.top(), area.width(), 90));
  TKeepOnScreenFilter filter(nullptr, &strip);
  qApp->installEventFilter(&filter);
  strip.show();
  ASSERT_TRUE(Settled(strip));
  EXPECT_TRUE(QTest::qWaitFor([&] { return FrameOf(strip).top() == area.top(); }, kPatienceMs))
      << "the strip stays at the top, not at " << FrameOf(strip).top();
  const QRect below = AreaBelow(strip);
  const struct {
    const char* what;
    QRect frame;
  } cases[] = {
      {"over the strip's menus", QRect(area.left() + 2, area.top() + 40, 400, 300)},
      {"with its title bar above the screen", QRect(area.left() + 200, area.top() - 30, 300, 200)},
      {"below the strip already", QRect(area.left() + 20, below.top() + 50, 300, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog(&strip);
    PlaceFrame(dialog, c.frame);
    dialog.show();
    ASSERT_TRUE(Settled(dialog));
    // The window manager may place the frame once more after it is shown; it settles below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.contains(FrameOf(dialog)); }, kPatienceMs));
    const QRect frame = FrameOf(dialog);
    EXPECT_TRUE(below.contains(frame)) << frame.x() << ", " << frame.y() << " " << frame.width() << " x "
                                       << frame.height() << " below " << below.top();
    EXPECT_LE(frame.top(), std::max(c.frame.top(), below.top()) + FrameMargins(dialog).top())
        << "no lower than it needs";
    dialog.hide();
  }
  strip.hide();
  qApp->removeEventFilter(&filter);
}

}  // namespace
