#pragma once
// Where the program's windows open. The main window is a strip across the top of the screen; the
// object tree and the scene windows share the screen's area below it, and every window is kept
// inside the screen it opens on, so that its title bar and close button stay within reach of the
// mouse.
//
// Rectangles named "frame" include the window manager's frame and title bar. Until the window
// manager has framed a window its frame is not known: it is taken as a title bar of the style's
// title-bar height above the contents, at the position the window was moved to.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class QWidget;

namespace windowplacement {

// The margins the frame adds around the window's contents.
QMargins FrameMargins(const QWidget& window);
// The frame of the window, as it is or (not yet shown) as it will be.
QRect FrameOf(const QWidget& window);
// The available area (without panels and docks) of the screen the window is on.
QRect ScreenArea(const QWidget& window);
// The part of the screen's available area below the window's frame.
QRect AreaBelow(const QWidget& strip);
// Moves and sizes a top-level window so that its frame covers the rectangle.
void PlaceFrame(QWidget& window, const QRect& frame);
// Moves the window's frame into the area, and shrinks it to that area when it is larger (down to
// the window's minimum size; a window that cannot shrink enough keeps its title bar in the area).
void KeepInArea(QWidget& window, const QRect& area);
// KeepInArea with the available area of the window's screen.
void KeepOnScreen(QWidget& window);

// Keeps every top-level window it watches inside the work area as it is shown: the screen's area
// below the strip while the strip shows (the strip itself on its screen), so that no window opens
// over the strip's menus or with its title bar out of reach. A window opened for the first time
// where it would cover the top-left corner of another window of its kind (two points' windows,
// two sources') is moved down and right by a title bar until it covers none, cascaded. Installed on the application, it
// watches them all (menus, tool tips and the splash excepted). A window shown before the window manager framed it is kept by a frame guessed; it is kept once
// more as it is framed, and when that window is the strip, so are the windows below it.
class TKeepOnScreenFilter : public QObject {
 public:
  explicit TKeepOnScreenFilter(QObject* parent = nullptr, const QWidget* strip = nullptr)
      : QObject(parent), strip_(strip) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Below the strip while it shows, the window's screen otherwise.
  QRect AreaOf(const QWidget& window) const;
  void KeepOnceFramed(QWidget& window);
  void Cascade(QWidget& window);

  const QWidget* strip_;
  std::vector<QPointer<QWidget>> unframed_;
};

}  // namespace windowplacement
