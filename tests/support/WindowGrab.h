#pragma once
// Keeps a grabbed window as a PNG in the folder HG_GRAB_DIR names, to be looked at; nothing
// without it.

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace testsupport {

inline void KeepGrab(QWidget& window, const char* name) {
  if (const char* dir = std::getenv("HG_GRAB_DIR"))
    window.grab().save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
}

// The whole screen as the person sees it, the pop-ups open on it and the window manager's frames.
// The shown windows are painted first: a window just opened or changed may not have been yet, and
// the screen would still show what was under it.
inline void KeepScreen(const char* name) {
  const char* dir = std::getenv("HG_GRAB_DIR");
  QScreen* screen = QGuiApplication::primaryScreen();
  if (dir == nullptr || screen == nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) window->repaint();
  screen->grabWindow(0).save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
}

}  // namespace testsupport
