// Where windows open on a real window system: the window manager's frame (its title bar above
// the contents) stays below the strip across the top of the screen, for a window placed below the
// strip before it shows, one placed over the strip, one Qt centres on the strip and one shown
// again after it was hidden.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <memory>
#include <string>

#include "support/Patience.h"
#include "support/PrivateDisplay.h"
#include "views/kit/WindowPlacement.h"

namespace {

using namespace windowplacement;

// The window's frame as the window system tells it (the widget keeps the frame it learnt at its
// last move or resize).
QRect Frame(const QWidget& window) { return window.windowHandle()->frameGeometry(); }

// Whether the window manager has framed the window: a title bar above its contents.
bool Framed(const QWidget& window) { return Frame(window).top() < window.geometry().top(); }

std::string Text(const QRect& r) {
  return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

TEST(WindowFramesDesktop, EveryWindowsFrameOpensBelowTheStripsFrame) {
  QWidget strip(nullptr, Qt::Window);
  strip.setWindowTitle("Полоса");
  const QRect screen = ScreenArea(strip);
  PlaceFrame(strip, QRect(screen.left(), screen.top(), screen.width(), 110));
  TKeepOnScreenFilter filter(nullptr, &strip);
  qApp->installEventFilter(&filter);
  strip.show();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return Framed(strip); }));
  const QRect stripFrame = Frame(strip);

  enum class Placed { BelowTheStrip, OverTheStrip, ByQt, AgainAfterHiding };
  const struct {
    const char* what;
    Placed placed;
  } cases[] = {
      {"placed at the strip's lower edge, as the tree is", Placed::BelowTheStrip},
      {"placed over the strip", Placed::OverTheStrip},
      {"centred by Qt on the strip", Placed::ByQt},
      {"shown again after it was hidden over the strip", Placed::AgainAfterHiding},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = std::make_unique<QDialog>(&strip);
    window->setWindowTitle(QString::fromUtf8(c.what));
    window->resize(300, 200);
    if (c.placed == Placed::BelowTheStrip) PlaceFrame(*window, QRect(screen.left(), stripFrame.bottom() + 1, 300, 400));
    if (c.placed == Placed::OverTheStrip) PlaceFrame(*window, QRect(screen.left() + 200, screen.top() + 20, 300, 200));
    window->show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Framed(*window); }));
    if (c.placed == Placed::AgainAfterHiding) {
      window->hide();
      // Gone from the screen and let go by the window manager, as a person sees it go, before it
      // comes again.
      ASSERT_TRUE(testsupport::WaitUntil([&] { return !testsupport::PrivateDisplay::InAFrame(window->winId()); }));
      PlaceFrame(*window, QRect(screen.left() + 200, screen.top() + 20, 300, 200));
      window->show();
      ASSERT_TRUE(testsupport::WaitUntilShown(window.get()));
    }
    // The window manager puts the frame where the program asked as it frames the window.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Framed(*window) && Frame(*window).top() > stripFrame.bottom(); }))
        << "frame " << Text(Frame(*window)) << ", contents " << Text(window->geometry())
        << ", strip's frame " << Text(stripFrame);
  }
  strip.hide();
  qApp->removeEventFilter(&filter);
}

}  // namespace
