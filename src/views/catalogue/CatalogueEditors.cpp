/*
 * Ties Qt editors to columns of one data set's current record. Each editor gets a signal handler
 * that writes its column through SetField, and a loader in bindings_ that copies the column back
 * into the widget. Load runs the loaders with loading_ raised, and the handlers return at once
 * while it is up. Loaders hold raw widget pointers and handlers hold this, so the widgets must
 * exist whenever Load or SetEnabled runs, and this object must outlast the widgets' signals.
 */
#include "views/catalogue/CatalogueEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/NumberFormat.h"

using platform::SqlValue;

namespace {

// Having no current record is tested first, so the column is not read without one; that case and
// NULL both show as empty text.
QString Shown(const platform::SqlDataSet& set, const std::string& column, const std::string& pattern) {
  if (set.RecNo() < 0 || set.IsNull(column)) return {};
  if (pattern.empty()) return QString::fromStdString(set.AsText(column));
  return QString::fromStdString(FormatFloat(pattern, set.AsReal(column)));
}

}  // namespace

std::vector<std::string> TRecordEditors::Bands(const std::string& stem) {
  std::vector<std::string> columns;
  for (int i = 0; i < 9; ++i) columns.push_back(stem + std::to_string(i));
  return columns;
}

QLineEdit* TRecordEditors::AddEdit(const std::string& column, const std::string& pattern) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromStdString(column));
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [this, edit, column, pattern] {
    // The comparison is with the formatted text, so leaving an unchanged edit writes nothing and a
    // stored number with more digits than the pattern shows is not replaced by its rounded form.
    if (loading_ || set_.RecNo() < 0 || edit->text() == Shown(set_, column, pattern)) return;
    const std::string text = edit->text().trimmed().toStdString();
    SqlValue value = text;
    // A cleared number edit stores an empty value instead of zero, while a cleared text edit
    // stores an empty string.
    if (!pattern.empty()) value = text.empty() ? SqlValue{} : SqlValue{SafeStrToFloat(text)};
    // A refused write (a protected record) shows the stored value again.
    if (!set_.SetField(column, value)) edit->setText(Shown(set_, column, pattern));
  });
  bindings_.push_back({edit, [this, edit, column, pattern] { edit->setText(Shown(set_, column, pattern)); }});
  return edit;
}

QCheckBox* TRecordEditors::AddCheck(const std::string& column, const QString& caption,
                                    std::function<void(bool)> clicked) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(QString::fromStdString(column));
  // Qt emits clicked for the person's action but not for setChecked, so loading or restoring the
  // box does not write.
  QObject::connect(box, &QCheckBox::clicked, box, [this, box, column, clicked](bool checked) {
    if (loading_ || set_.RecNo() < 0) return;
    // After a refused write the box returns to the stored flag and the callback is skipped.
    if (!set_.SetField(column, std::int64_t{checked ? 1 : 0})) {
      box->setChecked(set_.AsBoolean(column));
      return;
    }
    if (clicked) clicked(checked);
  });
  bindings_.push_back({box, [this, box, column] { box->setChecked(set_.RecNo() >= 0 && set_.AsBoolean(column)); }});
  return box;
}

QComboBox* TRecordEditors::AddLookup(const std::string& column,
                                     std::function<std::vector<platform::SqlLookupItem>()> items) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromStdString(column));
  box->setEditable(false);
  QObject::connect(box, &QComboBox::activated, box, [this, box, column](int index) {
    if (loading_ || set_.RecNo() < 0 || index < 0) return;
    set_.SetField(column, SqlValue{box->itemData(index).toLongLong()});
  });
  bindings_.push_back({box, [this, box, column, items] {
                         box->clear();
                         for (const platform::SqlLookupItem& item : items())
                           box->addItem(QString::fromStdString(item.Text), QVariant::fromValue<qlonglong>(item.Key));
                         // Keys are qlonglong both here and in the items, so findData compares
                         // like with like; NULL or a key not in the list gives -1, which leaves
                         // nothing picked.
                         const int at = set_.RecNo() < 0 || set_.IsNull(column)
                                            ? -1
                                            : box->findData(QVariant::fromValue<qlonglong>(set_.AsInteger(column)));
                         box->setCurrentIndex(at);
                       }});
  return box;
}

TRecordEditors::TBandRow TRecordEditors::AddBandRow(QGridLayout* grid, int row, const QString& caption,
                                                    const std::vector<std::string>& columns,
                                                    const std::string& pattern) {
  TBandRow band;
  band.Caption = new QLabel(caption);
  grid->addWidget(band.Caption, row, 0);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    QLineEdit* edit = AddEdit(columns[i], pattern);
    edit->setMaximumWidth(60);
    // Column 0 holds the label, so nine edits fill grid columns 1 to 9.
    grid->addWidget(edit, row, static_cast<int>(i) + 1);
    band.Edits.push_back(edit);
  }
  return band;
}

void TRecordEditors::Load() {
  loading_ = true;
  for (const TBinding& b : bindings_) b.load();
  loading_ = false;
}

void TRecordEditors::SetEnabled(bool enabled) {
  for (const TBinding& b : bindings_) b.widget->setEnabled(enabled);
}
