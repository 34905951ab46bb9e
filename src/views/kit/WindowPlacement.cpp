#include "views/kit/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace windowplacement {

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect inner = window.geometry();
  if (frame != inner)
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
  // Not framed yet: a title bar above the contents is what a window manager adds at least.
  const QStyle* style = window.style();
  const int title = style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 0;
  return {0, std::max(title, 0), 0, 0};
}

QRect FrameOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  if (frame != window.geometry()) return frame;
  // Until the frame is known, the window's position is where its frame will stand.
  const QMargins margins = FrameMargins(window);
  return {frame.topLeft(), frame.size().grownBy(margins)};
}

QRect ScreenArea(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect AreaBelow(const QWidget& strip) {
  const QRect area = ScreenArea(strip);
  const int top = std::clamp(FrameOf(strip).bottom() + 1, area.top(), area.bottom());
  return {area.left(), top, area.width(), area.bottom() + 1 - top};
}

void PlaceFrame(QWidget& window, const QRect& frame) {
  const QMargins margins = FrameMargins(window);
  // A window's position is its frame's.
  window.move(frame.topLeft());
  window.resize(std::max(frame.width() - margins.left() - margins.right(), 1),
                std::max(frame.height() - margins.top() - margins.bottom(), 1));
}

void KeepOnScreen(QWidget& window) {
  KeepInArea(window, ScreenArea(window));
}

void KeepInArea(QWidget& window, const QRect& area) {
  const QRect frame = FrameOf(window);
  if (area.contains(frame)) return;
  const QMargins margins = FrameMargins(window);
  const QSize least = window.minimumSize().grownBy(margins);
  const int width = std::max(std::min(frame.width(), area.width()), least.width());
  const int height = std::max(std::min(frame.height(), area.height()), least.height());
  // Whatever does not fit goes past the right and bottom edges; the title bar stays on screen.
  const int left = std::max(std::min(frame.left(), area.right() + 1 - width), area.left());
  const int top = std::max(std::min(frame.top(), area.bottom() + 1 - height), area.top());
  PlaceFrame(window, QRect(left, top, width, height));
}

namespace {

// Whether the window manager has framed the window: its frame is known.
bool Framed(const QWidget& window) {
  return window.frameGeometry() != window.geometry();
}

bool Watched(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
         type != Qt::Desktop;
}

}  // namespace

// How often and how long the windows still unframed are looked at again: long enough for a window
// manager on a loaded machine.
constexpr int kLookAgainMs = 100;
constexpr int kLooksAfterShowing = 300;

TKeepOnScreenFilter::TKeepOnScreenFilter(QObject* parent, const QWidget* strip) : QObject(parent), strip_(strip) {
  lookAgain_.setInterval(kLookAgainMs);
  connect(&lookAgain_, &QTimer::timeout, this, [this] { LookAgainAtUnframed(); });
}

void TKeepOnScreenFilter::LookAgainAtUnframed() {
  for (auto it = unframed_.begin(); it != unframed_.end();) {
    QWidget* window = *it;
    if (window == nullptr || !window->isVisible()) {
      it = unframed_.erase(it);
    } else if (Framed(*window) && AreaOf(*window).contains(FrameOf(*window))) {
      // Framed and in place: from now on the window stands where the person moves it.
      it = unframed_.erase(it);
    } else {
      // A window framed but not in place was moved before the window system knew its frame: the
      // move placed its contents where its frame should stand.
      if (Framed(*window)) Keep(*window);
      ++it;
    }
  }
  if (unframed_.empty() || --looksLeft_ <= 0) {
    lookAgain_.stop();
    if (looksLeft_ <= 0) unframed_.clear();
  }
}

QRect TKeepOnScreenFilter::AreaOf(const QWidget& window) const {
  const bool belowStrip = strip_ != nullptr && &window != strip_ && strip_->isVisible();
  return belowStrip ? AreaBelow(*strip_) : ScreenArea(window);
}

void TKeepOnScreenFilter::Keep(QWidget& window) const { KeepInArea(window, AreaOf(window)); }

void TKeepOnScreenFilter::KeepOnceFramed(const QWindow* shown) {
  for (auto it = unframed_.begin(); it != unframed_.end();) {
    QWidget* window = *it;
    if (window == nullptr || !window->isVisible()) {
      it = unframed_.erase(it);
      continue;
    }
    if (window->windowHandle() != shown || !Framed(*window)) {
      ++it;
      continue;
    }
    Keep(*window);
    ++it;
  }
}

bool TKeepOnScreenFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    if (Watched(*window)) {
      Keep(*window);
      if (!Framed(*window)) {
        unframed_.emplace_back(window);
        looksLeft_ = kLooksAfterShowing;
        if (!lookAgain_.isActive()) lookAgain_.start();
      }
    }
  } else if (!unframed_.empty()) {
    // The window manager frames a window as it maps it: the window is exposed or moved then.
    if (event->type() == QEvent::Expose && watched->isWindowType())
      KeepOnceFramed(static_cast<QWindow*>(watched));
    else if (event->type() == QEvent::Move && watched->isWidgetType())
      KeepOnceFramed(static_cast<QWidget*>(watched)->windowHandle());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace windowplacement
