#include "views/scene/SceneCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

// A black figure with a white rim on a transparent square, so that it reads on any scene.
QPixmap Figure(const QPainterPath& path) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 3));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, 1.5));
  painter.drawPath(path);
  return pixmap;
}

// A double arrow across a wall line.
QCursor WallShiftCursor() {
  QPainterPath path;
  path.moveTo(16, 4);
  path.lineTo(16, 28);
  path.moveTo(4, 16);
  path.lineTo(28, 16);
  path.moveTo(8, 12);
  path.lineTo(4, 16);
  path.lineTo(8, 20);
  path.moveTo(24, 12);
  path.lineTo(28, 16);
  path.lineTo(24, 20);
  return QCursor(Figure(path), 16, 16);
}

// An arrow with a loudspeaker beside it.
QCursor SoundCursor() {
  QPainterPath path;
  path.moveTo(1, 1);
  path.lineTo(1, 14);
  path.lineTo(5, 10);
  path.lineTo(12, 10);
  path.closeSubpath();
  path.addRect(16, 18, 4, 6);
  path.moveTo(20, 18);
  path.lineTo(26, 14);
  path.lineTo(26, 28);
  path.lineTo(20, 24);
  return QCursor(Figure(path), 1, 1);
}

// A cross with a ruler under it.
QCursor MeasureCursor() {
  QPainterPath path;
  path.moveTo(8, 1);
  path.lineTo(8, 15);
  path.moveTo(1, 8);
  path.lineTo(15, 8);
  path.addRect(10, 22, 20, 6);
  for (int x = 14; x < 30; x += 4) {
    path.moveTo(x, 22);
    path.lineTo(x, 25);
  }
  return QCursor(Figure(path), 8, 8);
}

}  // namespace

QCursor ModeCursor(TViewCursor cursor) {
  switch (cursor) {
    case TViewCursor::crCross:
      return QCursor(Qt::CrossCursor);
    case TViewCursor::crMultiDrag:
      return QCursor(Qt::DragMoveCursor);
    case TViewCursor::crRWShift: {
      static const QCursor shape = WallShiftCursor();
      return shape;
    }
    case TViewCursor::crSound: {
      static const QCursor shape = SoundCursor();
      return shape;
    }
    case TViewCursor::crMeasure: {
      static const QCursor shape = MeasureCursor();
      return shape;
    }
    case TViewCursor::crDefault:
      break;
  }
  return QCursor(Qt::ArrowCursor);
}
