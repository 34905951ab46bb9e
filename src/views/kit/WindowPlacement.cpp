#include "views/kit/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <QWidget>
#include <algorithm>
#include <cstring>

namespace windowplacement {

namespace {

// The frame the window system knows around the window's contents; none before the window
// manager framed it. Asked of the native window: the widget keeps the frame it learnt at its last
// move or resize, and a window manager may frame a window after that without moving it again.
QMargins KnownFrame(const QWidget& window) {
  const QWindow* native = window.windowHandle();
  return native != nullptr ? native->frameMargins() : QMargins();
}

}  // namespace

QMargins FrameMargins(const QWidget& window) {
  const QMargins known = KnownFrame(window);
  if (!known.isNull()) return known;
  // Not framed yet: a title bar above the contents is what a window manager adds at least.
  const QStyle* style = window.style();
  const int title = style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) : 0;
  return {0, std::max(title, 0), 0, 0};
}

QRect FrameOf(const QWidget& window) {
  const QRect contents = window.geometry();
  const QMargins known = KnownFrame(window);
  if (!known.isNull()) return contents.marginsAdded(known);
  // Until the frame is known, the window's position is where its frame will stand.
  return {contents.topLeft(), contents.size().grownBy(FrameMargins(window))};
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
  const QSize contents(std::max(frame.width() - margins.left() - margins.right(), 1),
                       std::max(frame.height() - margins.top() - margins.bottom(), 1));
  if (!KnownFrame(window).isNull()) {
    window.setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), contents));
    return;
  }
  window.resize(contents);
  // A window's position is its frame's.
  window.move(frame.topLeft());
  // A window that exists in the window system but is not framed yet (as one being shown) takes
  // the position above for its contents', and its title bar would stand above the point. Its
  // native window is told the point is its frame's: the window manager then puts the frame
  // there as it frames the window, however late that comes. Its size is told first: a native
  // window of another size than the contents' is given the contents' rectangle as the window
  // shows, which takes the point for the contents' again.
  if (QWindow* native = window.windowHandle()) {
    native->resize(window.size());
    native->setFramePosition(frame.topLeft());
  }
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

// The property that marks a window the filter has seen opened.
constexpr const char* kOpenedOnce = "windowOpenedOnce";
// A cascade's step when the window manager gives no title bar; the most windows stepped over.
constexpr int kLeastCascadeStep = 16;
constexpr int kMostCascaded = 64;

bool Watched(const QWidget& window) {
  const Qt::WindowType type = window.windowType();
  return window.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
         type != Qt::Desktop;
}

}  // namespace

namespace {

// Whether the frame covers the top-left corner of another shown window of the same kind (class),
// where its title bar begins: the window manager's menu and the title a person takes it by.
bool CoversOneOfItsKind(const QWidget& window, const QRect& frame) {
  const char* kind = window.metaObject()->className();
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible() || !Watched(*other)) continue;
    if (std::strcmp(other->metaObject()->className(), kind) != 0) continue;
    if (frame.contains(FrameOf(*other).topLeft())) return true;
  }
  return false;
}

}  // namespace

void TKeepOnScreenFilter::Cascade(QWidget& window) {
  const QRect area = AreaOf(window);
  const int step = std::max(FrameMargins(window).top(), kLeastCascadeStep);
  const QRect start = FrameOf(window);
  QRect frame = start;
  // One title bar down and right at a time; where that runs out of the area, a new column begins
  // at the area's top, two steps right of the last (back at the left where the area ends).
  const int columns = std::max(area.width() - frame.width() + 1, 1);
  for (int tries = 0, column = 0; tries < kMostCascaded && CoversOneOfItsKind(window, frame); ++tries) {
    frame.translate(step, step);
    if (frame.bottom() > area.bottom() || frame.right() > area.right()) {
      ++column;
      frame.moveTopLeft(QPoint(area.left() + (start.left() - area.left() + column * 2 * step) % columns, area.top()));
    }
  }
  if (frame != start) PlaceFrame(window, frame);
}

QRect TKeepOnScreenFilter::AreaOf(const QWidget& window) const {
  const bool belowStrip = strip_ != nullptr && &window != strip_ && strip_->isVisible();
  return belowStrip ? AreaBelow(*strip_) : ScreenArea(window);
}

void TKeepOnScreenFilter::KeepOnceFramed(QWidget& window) {
  const auto placed = std::find(unframed_.begin(), unframed_.end(), &window);
  if (placed == unframed_.end() || KnownFrame(window).isNull()) return;
  unframed_.erase(placed);
  KeepInArea(window, AreaOf(window));
  if (&window != strip_) return;
  // The windows below the strip were placed by its frame as it was guessed.
  for (QWidget* other : QApplication::topLevelWidgets())
    if (other != strip_ && other->isVisible() && Watched(*other)) KeepInArea(*other, AreaOf(*other));
}

bool TKeepOnScreenFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool placing = type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize;
  // Child widgets move and resize all the time: only the windows are looked at.
  if (!placing || !watched->isWidgetType() || !Watched(*static_cast<QWidget*>(watched)))
    return QObject::eventFilter(watched, event);
  auto* window = static_cast<QWidget*>(watched);
  if (type == QEvent::Show) {
    KeepInArea(*window, AreaOf(*window));
    // A window opened for the first time does not open over another of its kind: one shown
    // again opens where it was. Cascaded from where it stands in the area: from the corner of
    // the screen, above the strip, it would be taken down to the area's top again and cover the
    // other's title bar.
    if (window != strip_ && !window->property(kOpenedOnce).toBool()) {
      window->setProperty(kOpenedOnce, true);
      Cascade(*window);
    }
    // Kept by a frame guessed: kept again once, as the window manager frames it.
    if (KnownFrame(*window).isNull() && std::find(unframed_.begin(), unframed_.end(), window) == unframed_.end())
      unframed_.emplace_back(window);
  } else if (!unframed_.empty()) {
    // A window manager frames a window by moving its contents into the frame.
    std::erase_if(unframed_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    KeepOnceFramed(*window);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace windowplacement
