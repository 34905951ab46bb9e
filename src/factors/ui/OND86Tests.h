#pragma once
// The OND-86 check window: test stacks and their substances of its own (no manager, no world,
// not stored), edited in an inspector of its own, and the ground concentration of one substance
// along the plume axis as a table and a chart. Closing only hides it: the test stacks stay for
// the next opening.

#include <QWidget>

#include <memory>
#include <vector>

#include "factors/OND86TestTable.h"
#include "factors/ONDLib.h"

class QCheckBox;
class QChartView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QLineSeries;
class QScatterSeries;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TProxyProperties;
class ValueListEditor;

class TOND86TestsForm : public QWidget {
  Q_OBJECT

 public:
  explicit TOND86TestsForm(QWidget* parent = nullptr);
  ~TOND86TestsForm() override;

  // The grid's rows below its header: the table reads at most this many distances.
  static constexpr int kDataRows = 199;
  // The tree's state images.
  static constexpr int kStateVisible = 1;
  static constexpr int kStateHidden = 2;
  // The role of a tree node's object and of its state image.
  static constexpr int kObjectRole = Qt::UserRole;
  static constexpr int kStateRole = Qt::UserRole + 1;

  // ---- Operations of the buttons ----
  void AddSourceClick();
  void AddIngredientClick();
  // Fills the table and the chart for the substance whose sheet is shown.
  void RunTableClick();

  std::vector<std::unique_ptr<TPointONDSource>> SourcesList;
  // The stack or substance whose sheet is shown; null at first.
  TWorldBasis* LastSelected = nullptr;
  std::unique_ptr<TProxyProperties> ItemsList;
  std::vector<TIngredientDef> IngredientDefs;
  std::vector<ondtests::TAxisRow> XCArr;

  QGroupBox* SourcesGroup = nullptr;
  QToolButton* AddSourceButton = nullptr;
  QToolButton* AddIngredientButton = nullptr;
  QComboBox* IngredientBox = nullptr;
  QTreeWidget* Tree = nullptr;
  QGroupBox* PropertiesGroup = nullptr;
  ValueListEditor* Inspector = nullptr;
  QGroupBox* CalcGroup = nullptr;
  QToolButton* RunButton = nullptr;
  QCheckBox* WindCheck = nullptr;
  QLineEdit* WindEdit = nullptr;
  QTableWidget* Grid = nullptr;
  QChartView* Chart = nullptr;
  QLineSeries* Series = nullptr;

 private:
  QWidget* MakeSourcesSide();
  QWidget* MakeCalcSide();
  // Rebuilds the tree, selecting the node of LastSelected (the first node when none) and showing
  // its sheet again.
  void FillTree();
  QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const std::string& text, TWorldBasis* object);
  void TreeNodeClicked(QTreeWidgetItem* item);
  void ShowSheet(TWorldBasis* object);
  void WriteHeader();
  // The cells of the first column from the first data row on.
  std::vector<std::string> DistanceCells() const;

  QScatterSeries* marks_ = nullptr;
};
