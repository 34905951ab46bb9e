#pragma once
// Editors bound to the columns of a data set's current record: line edits for texts and numbers,
// check boxes for flags, drop-down look-ups keyed by an integer, and band rows of nine numbers.
// An editor writes when the person leaves it (or ticks, or picks), and is read back from the
// record on Load.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/SqlDataSet.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

class TRecordEditors {
 public:
  explicit TRecordEditors(platform::SqlDataSet& set) : set_(set) {}

  // A text edit, or a number edit shown with the pattern ("0.##").
  QLineEdit* AddEdit(const std::string& column, const std::string& pattern = {});
  QCheckBox* AddCheck(const std::string& column, const QString& caption, std::function<void(bool)> clicked = {});
  // A pick-only list of (key, text) items, read again on each Load.
  QComboBox* AddLookup(const std::string& column, std::function<std::vector<platform::SqlLookupItem>()> items);
  // A row of nine number edits for the columns stem0..stem8 (or the names given), with its label,
  // placed in the grid at the row given (column 0 the label).
  struct TBandRow {
    QLabel* Caption = nullptr;
    std::vector<QLineEdit*> Edits;
  };
  TBandRow AddBandRow(QGridLayout* grid, int row, const QString& caption, const std::vector<std::string>& columns,
                      const std::string& pattern);

  // Shows the current record in every editor.
  void Load();
  // Enables or disables every editor (the protected records).
  void SetEnabled(bool enabled);

  static std::vector<std::string> Bands(const std::string& stem);

 private:
  struct TBinding {
    QWidget* widget;
    std::function<void()> load;
  };
  platform::SqlDataSet& set_;
  std::vector<TBinding> bindings_;
  bool loading_ = false;
};
