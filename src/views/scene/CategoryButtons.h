#pragma once
// A column of collapsible button categories: each category has a caption bar in its own colour
// with a plus or minus sign, and under it full-width buttons bound to actions. Buttons show the
// regular colour, the one clicked last the selected colour.

#include <QColor>
#include <QList>
#include <QWidget>

class QAction;
class QToolButton;
class QVBoxLayout;

class TCategoryButtons : public QWidget {
  Q_OBJECT

 public:
  // $EEF6F7 and $CBE2E5 as RGB.
  static inline const QColor kRegularColor{0xF7, 0xF6, 0xEE};
  static inline const QColor kSelectedColor{0xE5, 0xE2, 0xCB};

  explicit TCategoryButtons(QWidget* parent = nullptr);

  // A new expanded category at the bottom; its index.
  int AddCategory(const QString& caption, const QColor& color);
  QToolButton* AddButton(int category, QAction* action);

  int CategoryCount() const { return categories_.size(); }
  QString Caption(int category) const;
  bool IsCollapsed(int category) const;
  void SetCollapsed(int category, bool collapsed);
  // The caption bar, which collapses or expands the category when clicked.
  QToolButton* CaptionBar(int category) const;
  const QList<QToolButton*>& Buttons(int category) const;
  QToolButton* SelectedButton() const { return selected_; }

 private:
  struct Category {
    QString caption;
    QToolButton* bar = nullptr;
    QWidget* body = nullptr;
    QVBoxLayout* bodyLayout = nullptr;
    QList<QToolButton*> buttons;
  };
  void ShowSign(const Category& category);
  void Select(QToolButton* button);

  QVBoxLayout* column_ = nullptr;
  QList<Category> categories_;
  QToolButton* selected_ = nullptr;
};
