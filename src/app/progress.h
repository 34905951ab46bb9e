#pragma once
// The progress window of long operations ("Прогресс"): the operation's caption, a bar, the count
// done, the elapsed and the estimated remaining time, and the button "Прервать операцию" that, as
// the window's close box does, sets the cancel flag the operation reads after each step and asks
// the running work to stop. It is the one window the person acts on while long work runs (the
// shell's gate of long work, app/WorkGate.h, holds the input of every other), and it is shown by
// the gate for a work that runs no progress of its own when the person's input is refused. It is
// the progress run of platform::UI().Progress() in the program.

#include <QDialog>

#include "app/ProgressTiming.h"
#include "platform/UserInteraction.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog, public platform::IProgress {
  Q_OBJECT

 public:
  explicit TProgressForm(QWidget* parent = nullptr, TProgressTiming::Clock clock = {});

  void Init(const std::string& caption, int min, int max) override;
  void SetPGVal(int pos) override;
  bool BreakCalc() const override { return breakCalc_; }
  void Show() override;
  void Close() override;
  // Shows the window for the running work without a run of its own: its name and a bar that only
  // moves, the stop flag as it stands.
  void ShowForWork(const std::string& work);

  QLabel* NameLabel = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* PercentLabel = nullptr;
  QLabel* TimeLabel = nullptr;
  QPushButton* SpeedButton1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  // The person's stop: the run's flag, and the running work asked to stop.
  void Stop();
  TProgressTiming timing_;
  bool breakCalc_ = false;
  // Close() hides the window without counting as the person's stop.
  bool closingByProgram_ = false;
};
