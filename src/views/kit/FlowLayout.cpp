/*
 * Wraps widgets into lines, with Arrange doing the work both for measuring and for placing.
 * heightForWidth runs it without moving anything and setGeometry runs it with placing, so the
 * height promised and the lines shown follow the same rules. The layout owns the items in items_
 * and deletes them at its end. Group marks are ordinary widgets recognised by a dynamic property.
 */
#include "views/kit/FlowLayout.h"

#include <QFrame>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kGroupMark = "flowGroupMark";
constexpr int kGroupMarkWidth = 8;

bool IsGroupMark(const QLayoutItem& item) {
  // Items that hold no widget, such as spacers and nested layouts, give null here.
  const QWidget* widget = item.widget();
  return widget != nullptr && widget->property(kGroupMark).toBool();
}

}  // namespace

TFlowLayout::TFlowLayout(QWidget* parent, int spacing) : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  setSpacing(spacing);
}

// QLayout leaves its items to the derived class, so they are deleted here.
TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::AddGroupMark() {
  auto* mark = new QFrame(parentWidget());
  mark->setFrameShape(QFrame::VLine);
  mark->setFrameShadow(QFrame::Sunken);
  mark->setFixedWidth(kGroupMarkWidth);
  mark->setProperty(kGroupMark, true);
  addWidget(mark);
}

void TFlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int TFlowLayout::count() const { return static_cast<int>(items_.size()); }

// Qt walks a layout until it gets null, so an index out of range must give null.
QLayoutItem* TFlowLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TFlowLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

int TFlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::minimumSize() const {
  // No narrower than the widest widget: each stands on a line of its own then.
  QSize size;
  for (const QLayoutItem* item : items_)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize TFlowLayout::sizeHint() const {
  // All on one line.
  int width = 0;
  int height = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // Spacing is added only between items: widths 50 and 40 with spacing 2 give 92.
    width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
    height = std::max(height, item->sizeHint().height());
  }
  const QMargins margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

// Two passes are needed, because whether a mark ends a line is known only once the next item's
// line is. Breaks are decided with the marks counted in, so dropping one never moves a widget to
// another line.
int TFlowLayout::Arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // The visible items with the lines they begin; a group mark is dropped at a line's either end.
  std::vector<std::pair<QLayoutItem*, bool>> laid;
  int x = area.left();
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int width = item->sizeHint().width();
    // QRect::right() is left + width - 1, hence the + 1: in an area 100 wide from 0, an item of 40
    // at x = 60 still fits and one of 41 wraps. The first condition keeps an item wider than the
    // area from leaving an empty line before it.
    const bool newLine = x > area.left() && x + width > area.right() + 1;
    if (newLine) x = area.left();
    laid.emplace_back(item, newLine || laid.empty());
    x += width + spacing();
  }
  const auto dropped = [&laid](std::size_t i) {
    if (!IsGroupMark(*laid[i].first)) return false;
    return laid[i].second || i + 1 == laid.size() || laid[i + 1].second;
  };
  int y = area.top();
  int lineHeight = 0;
  x = area.left();
  for (std::size_t i = 0; i < laid.size(); ++i) {
    QLayoutItem* item = laid[i].first;
    if (laid[i].second && i > 0) {
      y += lineHeight + spacing();
      lineHeight = 0;
      x = area.left();
    }
    if (dropped(i)) {
      // Without the empty rectangle the mark would stay where an earlier arrangement put it.
      if (place) item->setGeometry(QRect());
      continue;
    }
    const QSize size = item->sizeHint();
    if (place) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + spacing();
    lineHeight = std::max(lineHeight, size.height());
  }
  const QMargins margins = contentsMargins();
  // Measured from rect.top(), so the top margin is included and the rectangle's position does not
  // matter.
  return y + lineHeight - rect.top() + margins.bottom();
}
