#pragma once
// The window "Риск": the twelve health-risk models (ticked in the list "Модели", the current one's
// parameters in a value list), the calculated fields of the active project ("Применить к полям:")
// and "Применить", which writes every ticked model as a new series of every ticked field. One
// window for the run, shown modeless; its models and their ticks live as long as it does.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QTableWidget;
class QToolButton;
class TCustomRisk;
class TDelone;
class TWorld;

class TRiskForm : public QWidget {
  Q_OBJECT

 public:
  // activeWorld gives the main window's active project (none when no project is open).
  explicit TRiskForm(std::function<TWorld*()> activeWorld, QWidget* parent = nullptr);
  ~TRiskForm() override;

  const std::vector<std::unique_ptr<TCustomRisk>>& MethodsList() const { return methods_; }
  TCustomRisk* CurMethod() const { return current_; }

  // Lists the fields of the active project, all unticked.
  void FillDeloneCombo();
  // Shows the current model's parameters.
  void FillValEdit();
  // "Применить": each ticked field in order, each ticked model in order.
  void Apply();

  QListWidget* CheckListBox1 = nullptr;
  QListWidget* CheckListBox2 = nullptr;
  QTableWidget* ValueListEditor1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ModelChosen(int row);
  void ValueEdited(int row, int column);

  std::function<TWorld*()> activeWorld_;
  std::vector<std::unique_ptr<TCustomRisk>> methods_;
  TCustomRisk* current_ = nullptr;
  bool filling_ = false;
};
