#pragma once
// What the daylight windows share: texts to Qt, the boundary of their handlers (a failure is told
// and the window stays usable) and the grid colours of the model as Qt colours.

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QString>
#include <exception>
#include <string>

#include "daylight/KEOViewRows.h"
#include "platform/UserInteraction.h"

namespace daylightui {

inline QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

template <typename F>
void Told(F&& step) {
  try {
    step();
  } catch (const std::exception& error) {
    platform::ShowMessage(std::string("Ошибка: ") + error.what());
  }
}

inline QColor ToQColor(TColor color) {
  if (color == kclBtnFace) return QApplication::palette().color(QPalette::Button);
  if (color == kclInfoBk) return QApplication::palette().color(QPalette::ToolTipBase);
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace daylightui
