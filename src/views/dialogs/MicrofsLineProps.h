#pragma once
// The modal dialog "Параметры расчётных точек" of a line of facade calculation points: the line's
// shifts, floors and window edited with the facade's limits shown at once, and on "OK" the points
// of this line or of a series of lines at a fixed step. "Cancel" hands the line back to be removed.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TMicrofsLine;
class TWorld;

class TMicrofsLinePropsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMicrofsLinePropsForm(QWidget* parent = nullptr);

  // The line edited and the world whose views show it.
  void SetMicLine(TMicrofsLine* line, TWorld* world);
  TMicrofsLine* MicLine() const { return line_; }
  // Shows the line's values (what its setters kept) and repaints the world's views.
  void ShowValues();
  // Told on "Cancel": the caller takes the line out of the world and frees it.
  std::function<void(TMicrofsLine*)> RemoveLine;
  // Told after "OK" made the points (the object tree is refreshed).
  std::function<void()> RefreshGuide;

  QLineEdit* LeftShiftEdit = nullptr;
  QLineEdit* DownShiftEdit = nullptr;
  QSpinBox* FloorsCountSpinEdit = nullptr;
  QLineEdit* GapWidthEdit = nullptr;
  QLineEdit* GapHeightEdit = nullptr;
  QLineEdit* FloorHeightEdit = nullptr;
  QRadioButton* OnlyThisLine = nullptr;
  QRadioButton* SeveralLines = nullptr;
  QSpinBox* LinesCountEdit = nullptr;
  QLineEdit* StepEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void accept() override;
  void reject() override;

 private:
  void EditFinished(QLineEdit* edit);
  void Repaint();

  TMicrofsLine* line_ = nullptr;
  TWorld* world_ = nullptr;
  bool showing_ = false;
};
