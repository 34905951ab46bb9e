#pragma once
// Keeps a grabbed window as a PNG in the folder HG_GRAB_DIR names, to be looked at; nothing
// without it.

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace testsupport {

inline void KeepGrab(QWidget& window, const char* name) {
  if (const char* dir = std::getenv("HG_GRAB_DIR"))
    window.grab().save(QString::fromUtf8(dir) + "/" + QString::fromUtf8(name) + ".png");
}

}  // namespace testsupport
