#pragma once
// The pages "Вершины", "Рёбра" and "Топооснова" of the object tree window: thin Qt views of the
// vertex and edge tables (TBodyGridPages) and of the underlay tree (TUnderlayTree).

#include <QTableWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "views/inspector/BodyGridPages.h"
#include "views/inspector/StateIconTree.h"
#include "views/inspector/UnderlayTree.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The owner-drawn coordinate table of a page: a fixed header row and number column in the info
// colour, x green, y blue, z red, a check box per data row ticked when its vertex or edge is
// selected, and rows of selected vertices in money green. Tab or Enter takes a typed coordinate.
class BodyGridWidget : public QTableWidget {
 public:
  enum class Kind { Verts, Edges };
  BodyGridWidget(TBodyGridPages& pages, Kind kind);
  // Shows the model's rows again.
  void ShowRows();
  // After a tick in the first column; when the person enters the grid.
  std::function<void()> OnTicked;
  std::function<void()> OnEntered;

  TBodyGridPages& Pages() const { return pages_; }
  Kind GridKind() const { return kind_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  class Delegate;
  TBodyGridPages& pages_;
  Kind kind_;
};

// "Вершины" and "Рёбра": the shift group, and on the edge page the height group and the road
// filters, above the grid.
class BodyPageWidget : public QWidget {
 public:
  BodyPageWidget(TBodyGridPages& pages, BodyGridWidget::Kind kind);
  // Shows the model: rows, edits, filters and the height group.
  void ShowModel();
  // After anything that changed the rows of either page.
  std::function<void()> OnChanged;

  BodyGridWidget* Grid() const { return grid_; }
  std::array<QLineEdit*, 3> ShiftEdits() const { return shift_; }
  QPushButton* ShiftButton() const { return shiftButton_; }
  QGroupBox* HeightGroup() const { return heightGroup_; }
  QGroupBox* FilterGroup() const { return filterGroup_; }
  QLineEdit* StartZEdit() const { return startZ_; }
  QLineEdit* StopZEdit() const { return stopZ_; }
  QPushButton* HeightButton() const { return heightButton_; }
  QCheckBox* UpCheckBox() const { return up_; }
  QCheckBox* DownCheckBox() const { return down_; }
  QCheckBox* LongCheckBox() const { return long_; }

 private:
  void Guarded(const char* what, const std::function<void()>& body);

  TBodyGridPages& pages_;
  BodyGridWidget::Kind kind_;
  BodyGridWidget* grid_ = nullptr;
  std::array<QLineEdit*, 3> shift_{};
  QPushButton* shiftButton_ = nullptr;
  QGroupBox* heightGroup_ = nullptr;
  QGroupBox* filterGroup_ = nullptr;
  QLineEdit* startZ_ = nullptr;
  QLineEdit* stopZ_ = nullptr;
  QPushButton* heightButton_ = nullptr;
  QCheckBox* up_ = nullptr;
  QCheckBox* down_ = nullptr;
  QCheckBox* long_ = nullptr;
};

// The tree of "Топооснова": clicks choose, a click on the selected node's state picture switches.
class UnderlayTreeView : public StateIconTreeView {
 public:
  explicit UnderlayTreeView(TUnderlayTree& model);
  void Rebuild();
  TUnderlayNode* NodeOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemOf(const TUnderlayNode* node) const;
  // After a click chose or switched something.
  std::function<void()> OnClicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TUnderlayTree& model_;
  bool pressedOnState_ = false;
};

// "Топооснова": the tool bar of the eight buttons above the tree.
class UnderlayPageWidget : public QWidget {
 public:
  explicit UnderlayPageWidget(TUnderlayTree& model);
  // Shows the model: the tree and the buttons' enabling.
  void ShowModel();
  void ShowButtons();
  UnderlayTreeView* Tree() const { return tree_; }
  // DelDXFBtn, DXFtoBodyBtn, DxfToTINButton, ToolButton3 .. ToolButton7, in that order.
  const std::array<QToolButton*, 8>& Buttons() const { return buttons_; }

 private:
  TUnderlayTree& model_;
  UnderlayTreeView* tree_ = nullptr;
  std::array<QToolButton*, 8> buttons_{};
};
