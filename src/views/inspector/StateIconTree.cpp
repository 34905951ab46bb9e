// The state pictures and the node pictures of the trees.

#include "views/inspector/StateIconTree.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <map>
#include <tuple>

namespace {

// Paints the small pictures of the trees and finds where the state picture lies in a shown item.
// StateNodeIcon joins two squares of equal size into one icon, the state on the left and the node
// on the right, and keeps each result for reuse. SetUpStateTree gives the view an icon size that
// fits this pair, and StatePictureRectIn relies on the same layout when it cuts the left square
// out of the decoration area. A change to the picture size or the order of the squares must keep
// these three in step.
constexpr int kPicture = 16;

struct TPictureStyle {
  QColor colour;
  QChar letter;
};

// Our pictures of the tree's image slots: a colour per kind of object and a letter.
TPictureStyle PictureStyle(int slot) {
  // Slots in one case look the same. A slot without a case of its own, such as 5, falls to the
  // default picture.
  switch (slot) {
    case 0: return {QColor(160, 160, 160), QChar(u'П')};
    case 1: return {QColor(150, 110, 60), QChar(u'Р')};
    case 2: return {QColor(120, 120, 200), QChar(u'#')};
    case 3: return {QColor(90, 150, 90), QChar(u'И')};
    case 4: case 24: case 25: case 26: case 27: case 73: case 74: return {QColor(200, 120, 60), QChar(u'З')};
    case 10: case 40: return {QColor(90, 90, 90), QChar(u'Д')};
    case 17: case 41: case 75: case 76: return {QColor(110, 80, 160), QChar(u'Э')};
    case 18: case 48: return {QColor(40, 140, 40), QChar(u'Л')};
    case 28: case 29: return {QColor(230, 170, 90), QChar(u'К')};
    case 30: case 31: case 32: case 33: case 34: case 35: return {QColor(170, 140, 110), QChar(u'С')};
    case 36: case 37: return {QColor(120, 180, 230), QChar(u'О')};
    case 12: case 49: case 56: case 57: return {QColor(40, 90, 200), QChar(u'Т')};
    case 38: case 39: case 63: case 64: return {QColor(60, 170, 170), QChar(u'П')};
    case 58: return {QColor(220, 190, 60), QChar(u'Г')};
    case 68: case 69: return {QColor(200, 60, 60), QChar(u'А')};
    case 70: case 71: case 72: return {QColor(240, 200, 0), QChar(u'С')};
    default: return {QColor(210, 60, 60), QChar(u'Ш')};  // the sources
  }
}

QPixmap Picture(int slot, bool selected) {
  QPixmap pixmap(kPicture, kPicture);
  // A new pixmap has undefined contents, so it is cleared before the early return; a negative slot
  // then gives an empty square that still takes its place.
  pixmap.fill(Qt::transparent);
  if (slot < 0) return pixmap;
  const TPictureStyle style = PictureStyle(slot);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(style.colour.darker(150));
  painter.setBrush(selected ? style.colour.lighter(130) : style.colour);
  // The one pixel inset, a square of 14 inside 16, leaves room for the smoothed outline.
  painter.drawRoundedRect(QRectF(1, 1, kPicture - 2, kPicture - 2), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(style.letter));
  return pixmap;
}

// The state picture: an open eye for a visible object, a struck one for a hidden one.
void DrawState(QPainter& painter, int state) {
  // With any other state the left square stays transparent but keeps its width, so node pictures
  // line up.
  if (state != StateIconTreeView::kStateVisible && state != StateIconTreeView::kStateHidden) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 1.2));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(2, 4, 12, 8));
  if (state == StateIconTreeView::kStateVisible) {
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(QRectF(6, 6, 4, 4));
  } else {
    painter.setPen(QPen(QColor(200, 0, 0), 1.6));
    // Runs from corner to corner through (8, 8), the centre of the eye.
    painter.drawLine(QPointF(2, 14), QPointF(14, 2));
  }
}

// The state picture before the node's picture, as one icon; made once per combination, so that
// a tree of thousands of sources refills without painting thousands of pictures.
}  // namespace

QIcon StateIconTreeView::StateNodeIcon(int state, int image, int selectedImage) {
  // The cache lives as long as the program and is neither locked nor emptied. It holds pixmaps, so
  // call this from the GUI thread.
  static std::map<std::tuple<int, int, int>, QIcon> made;
  const auto key = std::make_tuple(state, image, selectedImage);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  QIcon icon;
  for (const bool selected : {false, true}) {
    QPixmap pixmap(2 * kPicture, kPicture);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawState(painter, state);
    painter.drawPixmap(kPicture, 0, Picture(selected ? selectedImage : image, selected));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    icon.addPixmap(pixmap, selected ? QIcon::Selected : QIcon::Normal);
  }
  made.emplace(key, icon);
  return icon;
}

void SetUpStateTree(QTreeView& view) {
  view.setHeaderHidden(true);
  view.setIndentation(19);
  view.setIconSize(QSize(2 * kPicture, kPicture));
}

QRect StatePictureRectIn(const QTreeView& view, QStyleOptionViewItem option, const QRect& itemRect, const QIcon& icon,
                         const QString& text) {
  option.rect = itemRect;
  // Without this flag the style reserves no space for the icon and the rectangle would be of no
  // use. The option is a copy, so the caller's one is unchanged.
  option.features |= QStyleOptionViewItem::HasDecoration;
  option.decorationSize = view.iconSize();
  option.icon = icon;
  option.text = text;
  option.features |= QStyleOptionViewItem::HasDisplay;
  const QRect decoration = view.style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, &view);
  // Only the left part belongs to the state: a decoration from x = 40 that is 32 wide gives 40 to
  // 55, and the node picture starts at 56.
  return {decoration.left(), decoration.top(), kPicture, decoration.height()};
}

StateIconTreeView::StateIconTreeView() {
  setColumnCount(1);
  SetUpStateTree(*this);
}

QRect StateIconTreeView::StatePictureRect(const QTreeWidgetItem* item) const {
  // A click beside the items has no item; the empty rectangle then contains no point.
  if (item == nullptr) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return StatePictureRectIn(*this, option, visualItemRect(item), item->icon(0), item->text(0));
}
