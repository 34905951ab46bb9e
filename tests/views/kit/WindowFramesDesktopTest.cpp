// Where windows open on a real window system: the window manager's frame (its title bar above
// the contents) stays below the strip across the top of the screen, for a window placed below
// the strip, one placed over it and one Qt centres on the strip. Meaningful only on a platform
// whose window manager frames windows (xcb under a window manager); skipped elsewhere.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <memory>

#include "views/kit/WindowPlacement.h"

namespace {

using namespace windowplacement;

constexpr int kPatienceMs = 10000;

// Whether the window manager has framed the window: a title bar above its contents.
bool Framed(const QWidget& window) {
  return window.frameGeometry().top() < window.geometry().top();
}

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

TEST(WindowFramesDesktop, EveryWindowsFrameOpensBelowTheStripsFrame) {
  if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "no window manager frames windows here";
  QWidget strip(nullptr, Qt::Window);
  strip.setWindowTitle("Полоса");
  const QRect screen = ScreenArea(strip);
  PlaceFrame(strip, QRect(screen.left(), screen.top(), screen.width(), 110));
  TKeepOnScreenFilter filter(nullptr, &strip);
  qApp->installEventFilter(&filter);
  strip.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip, kPatienceMs));
  if (!QTest::qWaitFor([&] { return Framed(strip); }, kPatienceMs)) {
    qApp->removeEventFilter(&filter);
    GTEST_SKIP() << "no window manager frames windows on this display";
  }
  const QRect stripFrame = strip.frameGeometry();

  const struct {
    const char* what;
    bool placed;
    QRect frame;
  } cases[] = {
      {"placed at the strip's lower edge, as the tree is", true, QRect(screen.left(), stripFrame.bottom() + 1, 300, 400)},
      {"placed over the strip", true, QRect(screen.left() + 200, screen.top() + 20, 300, 200)},
      {"centred by Qt on the strip", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = std::make_unique<QDialog>(&strip);
    window->setWindowTitle(QString::fromUtf8(c.what));
    window->resize(300, 200);
    if (c.placed) PlaceFrame(*window, c.frame);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kPatienceMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Framed(*window); }, kPatienceMs));
    // The frame settles where the window manager and the filter leave it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().top() > stripFrame.bottom(); }, kPatienceMs))
        << "frame " << Text(window->frameGeometry()) << ", contents " << Text(window->geometry())
        << ", strip's frame " << Text(stripFrame);
  }
  strip.hide();
  qApp->removeEventFilter(&filter);
}

}  // namespace
