/*
 * Shows a data set as a table and keeps the view's current row in step with the data set's current
 * record. The model holds no copy of the values but reads them from the set when the view asks. A
 * row chosen in the view goes through RowChosen to MoveTo; Refresh works the other way, resetting
 * the model and selecting the set's record. The flags moving_ and refreshing_ keep one direction
 * from setting off the other.
 */
#include "views/catalogue/CatalogueGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QStyledItemDelegate>

#include "platform/NumberFormat.h"
#include "platform/SqlDataSet.h"

namespace {

// Cells take the colours of their row from the model, selected or not.
class TRowColourDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // With these states cleared, the style paints the model's brushes instead of its own highlight
    // and focus frame.
    option->state &= ~QStyle::State_Selected;
    option->state &= ~QStyle::State_HasFocus;
  }
};

}  // namespace

TDataSetModel::TDataSetModel(platform::SqlDataSet& set, std::vector<TGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), set_(set), columns_(std::move(columns)) {}

// A valid parent is a cell, and cells of a flat table have no children.
int TDataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : set_.RecordCount(); }

int TDataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TDataSetModel::Text(int row, int column) const {
  const TGridColumn& c = columns_[static_cast<std::size_t>(column)];
  const platform::SqlValue value = set_.Value(row, set_.FieldIndex(c.Name));
  // NULL is caught before the pattern is applied, so it shows as blank and not as a formatted
  // number.
  if (std::holds_alternative<std::monostate>(value)) return {};
  if (!c.Pattern.empty()) return QString::fromStdString(FormatFloat(c.Pattern, platform::SqlValueToReal(value)));
  return QString::fromStdString(platform::SqlValueToText(value));
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row();
  const bool current = row == set_.RecNo();
  // A negative number in MarkerColumn marks the row: -1 turns it grey, 0 or 5 does not. An empty
  // MarkerColumn turns the test off.
  const bool builtIn = !MarkerColumn.empty() &&
                       platform::SqlValueToInteger(set_.Value(row, set_.FieldIndex(MarkerColumn))) < 0;
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Text(row, index.column());
    case Qt::ForegroundRole:
      // Grey wins over blue, so a current row of this kind is told only by its background.
      if (builtIn) return QColor(128, 128, 128);
      return current ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::BackgroundRole:
      return current ? QApplication::palette().color(QPalette::ToolTipBase) : QColor(Qt::white);
    case Qt::TextAlignmentRole:
      if (!columns_[static_cast<std::size_t>(index.column())].Pattern.empty())
        return QVariant::fromValue(Qt::AlignCenter);
      return {};
    default: return {};
  }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
    return columns_[static_cast<std::size_t>(section)].Title;
  return {};
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // GridEditable must be on for a cell to be editable; RowEditable, when set, can then still
  // refuse single rows.
  if (GridEditable && (!RowEditable || RowEditable(index.row()))) f |= Qt::ItemIsEditable;
  return f;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // SetField takes no row and writes to the current record, so the set must stand on the edited
  // row first.
  if (index.row() != set_.RecNo()) set_.MoveTo(index.row());
  const TGridColumn& c = columns_[static_cast<std::size_t>(index.column())];
  const std::string text = value.toString().toStdString();
  platform::SqlValue stored = text;
  if (!c.Pattern.empty()) stored = text.empty() ? platform::SqlValue{} : platform::SqlValue{SafeStrToFloat(text)};
  const bool written = set_.SetField(c.Name, stored);
  // Sent for the whole row even when the write was refused, so the view reads the stored values
  // again.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return written;
}

void TDataSetModel::SetColumnTitle(int column, const QString& title) {
  if (column < 0 || column >= columnCount()) return;
  columns_[static_cast<std::size_t>(column)].Title = title;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void TDataSetModel::Reload() {
  // A reset makes the view drop its current index, which is why Refresh saves the column
  // beforehand and selects the row afterwards.
  beginResetModel();
  endResetModel();
}

TCatalogueGrid::TCatalogueGrid(TDataSetModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  // The grid becomes the model's parent and deletes it with itself.
  model_->setParent(this);
  setModel(model_);
  setItemDelegate(new TRowColourDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setDefaultSectionSize(20);
  // Must follow setModel, which gives the view a new selection model; a later setModel would leave
  // this connection behind.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { RowChosen(current); });
}

void TCatalogueGrid::RowChosen(const QModelIndex& current) {
  if (refreshing_ || !current.isValid()) return;
  platform::SqlDataSet& set = model_->DataSet();
  // While this is up, a Refresh set off by MoveTo only repaints and does not reset the model in
  // the middle of a selection change.
  moving_ = true;
  if (current.row() != set.RecNo()) set.MoveTo(current.row());
  moving_ = false;
  // The colours depend on RecNo, so both the row left and the row entered need painting.
  viewport()->update();
}

void TCatalogueGrid::Refresh() {
  // The row the person chose is current already: only the row colours change.
  if (moving_ || refreshing_) {
    viewport()->update();
    return;
  }
  refreshing_ = true;
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  model_->Reload();
  const int row = model_->DataSet().RecNo();
  // This emits currentRowChanged, which RowChosen ignores as refreshing_ is still up. With no
  // current record, nothing is selected.
  if (row >= 0) setCurrentIndex(model_->index(row, column));
  refreshing_ = false;
}
