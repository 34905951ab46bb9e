#pragma once
// The grids of the catalogue: a table model over one data set showing chosen columns under their
// titles, and the grid that keeps the data set's current row and the grid's selection together.
// Rows of the protected tables are drawn by their marker: grey text for a built-in row, blue for
// a selected ordinary row, the info-tip background for the selected row.

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class SqlDataSet;
}

struct TGridColumn {
  std::string Name;
  QString Title;
  // A number pattern ("0.##") for real columns; empty shows the value as text.
  std::string Pattern;
};

class TDataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TDataSetModel(platform::SqlDataSet& set, std::vector<TGridColumn> columns, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Editable grids accept typing unless the row is refused (Editable may say so per row).
  bool GridEditable = false;
  std::function<bool(int row)> RowEditable;
  // The marker column whose negative value greys a row; empty for unprotected tables.
  std::string MarkerColumn;
  void SetColumnTitle(int column, const QString& title);
  // The rows or their values changed.
  void Reload();
  platform::SqlDataSet& DataSet() const { return set_; }

 private:
  QString Text(int row, int column) const;
  platform::SqlDataSet& set_;
  std::vector<TGridColumn> columns_;
};

class TCatalogueGrid : public QTableView {
  Q_OBJECT
 public:
  TCatalogueGrid(TDataSetModel* model, QWidget* parent = nullptr);
  TDataSetModel* Model() const { return model_; }
  // Shows the data set's rows again and selects its current row.
  void Refresh();

 private:
  void RowChosen(const QModelIndex& current);
  TDataSetModel* model_;
  bool refreshing_ = false;
  bool moving_ = false;
};
