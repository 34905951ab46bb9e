#pragma once
// The label list "Текстовые метки" of a drawings window: every label with its tick, text, height
// and angle in a table; the ticks are set, cleared, flipped and deleted together, and a font,
// height and angle are applied to the ticked labels or to the active one. Text typed into a cell
// goes back to its label at every key and the drawings are redrawn.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "daylight/RayDrawing.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class TPlotsForm;

class TTextLabelsForm : public QWidget {
  Q_OBJECT

 public:
  explicit TTextLabelsForm(QWidget* parent = nullptr);

  // The labels of the drawings window, which redraws after changes; then as on activation.
  void SetLabels(std::vector<std::unique_ptr<TPlotText>>* list, TPlotsForm* sender);
  void FormActivate();
  void FillGrid();
  void SetFontByCurLabel();
  void FillFont();

  void SelectAll();      // "Выделить все"
  void UnselectAll();    // "Снять все выделения"
  void InvertSelection();  // "Инвертировать"
  void DeleteSelected();   // "Удалить выделенные"
  void ApplyToSelected();  // "Применить к выделенным меткам"
  void ApplyToActive();    // "Применить к активной метке"
  void ChooseFont();       // "..."
  // A cell of a data row: the tick column flips the tick; a release makes the row's label the
  // active one; a key written into a cell goes back to the label.
  void FixedCellClick(int row);
  void CellMouseUp(int row);
  void CellKeyUp(int row, int col, const QString& text);

  std::vector<std::unique_ptr<TPlotText>>* LbList = nullptr;
  TPlotsForm* SenderForm = nullptr;
  TPlotText* CurLb = nullptr;
  TLabelFont AllFont;
  double AllHeight = 0.6;
  double AllAng = 0;

  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton7 = nullptr;
  QLineEdit* FontEdit = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QLineEdit* HeightEdit = nullptr;
  QLineEdit* AngEdit = nullptr;
  QPushButton* SpeedButton5 = nullptr;
  QPushButton* SpeedButton6 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  std::function<std::optional<TLabelFont>(const TLabelFont&)> FontDialog1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool Empty() const { return LbList == nullptr || LbList->empty(); }
  TPlotText* LabelOfRow(int row) const;
  void ApplyTo(TPlotText& label) const;
  void RedrawSender();
  void EditChanged(QLineEdit* edit, double& stored);
};
