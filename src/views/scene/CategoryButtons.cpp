/*
 * Stacks pairs of caption bar and body in one column and collapses a category by hiding its body,
 * whose hidden flag is the only record of that state. AddCategory returns the index that the other
 * calls take, so it comes first. One selection spans the whole column: selected_ is the button
 * last clicked, and Select moves the colour to it.
 */
#include "views/scene/CategoryButtons.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString ButtonStyle(const QColor& color) {
  return QString("QToolButton { background: %1; border: none; text-align: left; padding: 3px 6px; }")
      .arg(color.name());
}

}  // namespace

TCategoryButtons::TCategoryButtons(QWidget* parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(1);
  // This stretch stays the last item and takes the spare height, which keeps the categories at the
  // top.
  column_->addStretch();
}

int TCategoryButtons::AddCategory(const QString& caption, const QColor& color) {
  Category category;
  category.caption = caption;
  category.bar = new QToolButton(this);
  category.bar->setObjectName("Category" + QString::number(categories_.size()));
  category.bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  category.bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  category.bar->setStyleSheet(QString("QToolButton { font-weight: bold; text-align: left; padding: 3px; "
                                      "border: 1px solid gray; background: qlineargradient(x1:0, y1:0, x2:0, "
                                      "y2:1, stop:0 white, stop:1 %1); }")
                                  .arg(color.name()));
  category.body = new QWidget(this);
  category.bodyLayout = new QVBoxLayout(category.body);
  category.bodyLayout->setContentsMargins(0, 0, 0, 0);
  category.bodyLayout->setSpacing(1);
  // The lambda captures the index, not a reference to the entry, because the list may move its
  // entries as it grows. Categories are only appended, so an index stays valid.
  const int index = categories_.size();
  connect(category.bar, &QToolButton::clicked, this, [this, index] { SetCollapsed(index, !IsCollapsed(index)); });
  // Inserts before the stretch: with the stretch alone, count() is 1 and the bar goes to 0;
  // count() is then 2 and the body goes to 1.
  column_->insertWidget(column_->count() - 1, category.bar);
  column_->insertWidget(column_->count() - 1, category.body);
  categories_.append(category);
  ShowSign(categories_.back());
  return index;
}

QToolButton* TCategoryButtons::AddButton(int category, QAction* action) {
  Category& c = categories_[category];
  auto* button = new QToolButton(c.body);
  // The action supplies the text and is triggered by the click itself, so the connection below
  // only moves the highlight.
  button->setDefaultAction(action);
  button->setObjectName(action->objectName() + "Button");
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setStyleSheet(ButtonStyle(kRegularColor));
  connect(button, &QToolButton::clicked, this, [this, button] { Select(button); });
  c.bodyLayout->addWidget(button);
  c.buttons.append(button);
  return button;
}

void TCategoryButtons::Select(QToolButton* button) {
  // The old button is repainted first, so clicking the selected button again still ends in the
  // selected colour.
  if (selected_ != nullptr) selected_->setStyleSheet(ButtonStyle(kRegularColor));
  selected_ = button;
  selected_->setStyleSheet(ButtonStyle(kSelectedColor));
}

QString TCategoryButtons::Caption(int category) const {
  return categories_[category].caption;
}

bool TCategoryButtons::IsCollapsed(int category) const {
  // isHidden reads the body's own flag; isVisible would also be false whenever the whole column is
  // off screen.
  return categories_[category].body->isHidden();
}

void TCategoryButtons::SetCollapsed(int category, bool collapsed) {
  categories_[category].body->setHidden(collapsed);
  ShowSign(categories_[category]);
}

QToolButton* TCategoryButtons::CaptionBar(int category) const {
  return categories_[category].bar;
}

const QList<QToolButton*>& TCategoryButtons::Buttons(int category) const {
  return categories_[category].buttons;
}

void TCategoryButtons::ShowSign(const Category& category) {
  category.bar->setText((category.body->isHidden() ? "+ " : "− ") + category.caption);
}
