#pragma once
// A layout that lines its widgets up from left to right and begins a new line where the next one
// would reach past the right edge, as words wrap in a paragraph: a row of command buttons shows
// every command at any width, on as many lines as that width needs. A hidden widget takes no
// room; a group mark (AddGroupMark) that would begin or end a line is left out there.

#include <QLayout>
#include <QList>

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(QWidget* parent = nullptr, int spacing = 2);
  ~TFlowLayout() override;
  TFlowLayout(const TFlowLayout&) = delete;
  TFlowLayout& operator=(const TFlowLayout&) = delete;

  // A thin vertical line between two groups of widgets.
  void AddGroupMark();

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items out in the rectangle (placing them when place is set); the height they take.
  int Arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
};
