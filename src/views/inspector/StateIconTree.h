#pragma once
// A tree widget whose items show a state picture (an open eye for visible, a struck one for
// hidden) before their own picture, as the object tree and the underlay tree do. A click on the
// state picture switches what the node stands for; the trees find it with StatePictureRect.
// The object tree shows its rows through an item model (GuideItemModel) and lays its items out
// with the same helpers.

#include <QIcon>
#include <QRect>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

// How a tree with state pictures looks: no header, one column, room for both pictures.
void SetUpStateTree(QTreeView& view);
// The rectangle of the state picture of an item shown at itemRect with that icon and text, in
// viewport coordinates; option is the view's own item option.
QRect StatePictureRectIn(const QTreeView& view, QStyleOptionViewItem option, const QRect& itemRect, const QIcon& icon,
                         const QString& text);

class StateIconTreeView : public QTreeWidget {
 public:
  // The states: 1 visible, 2 hidden, anything else none.
  static constexpr int kStateVisible = 1;
  static constexpr int kStateHidden = 2;

  StateIconTreeView();
  // The rectangle of an item's state picture in viewport coordinates.
  QRect StatePictureRect(const QTreeWidgetItem* item) const;
  // The state picture and the node's picture of that image slot as one icon; made once per
  // combination, so that thousands of nodes refill without painting thousands of pictures.
  static QIcon StateNodeIcon(int state, int image, int selectedImage);
};
