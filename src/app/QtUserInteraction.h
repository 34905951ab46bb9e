#pragma once
// The running program's answer to model code's questions: Qt message boxes, input dialogs and a
// progress dialog with a cancel button.

#include <memory>

#include "platform/UserInteraction.h"

class QWidget;
class TProgressForm;
class TWaitForDeloneForm;

// The progress run of the program: the progress window TProgressForm, owned here.
class QtProgress : public platform::IProgress {
 public:
  explicit QtProgress(QWidget* parent);
  ~QtProgress() override;
  void Init(const std::string& caption, int min, int max) override;
  void SetPGVal(int pos) override;
  bool BreakCalc() const override;
  void Show() override;
  void Close() override;
  TProgressForm& Form() { return *form_; }

 private:
  std::unique_ptr<TProgressForm> form_;
};

class QtUserInteraction : public platform::IUserInteraction {
 public:
  // parent: the window the dialogs belong to (may be null).
  explicit QtUserInteraction(QWidget* parent = nullptr);
  ~QtUserInteraction() override;
  void ShowMessage(const std::string& text) override;
  platform::Answer AskYesNo(const std::string& text) override;
  platform::Answer AskYesNoCancel(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  platform::IProgress& Progress() override { return progress_; }
  void ProcessMessages() override;
  void ProcessPaintMessages() override;
  void Sleep(int milliseconds) override;
  // The field dialogs: the build options (TPreCalcDlgForm, modal) and the wait window
  // (TWaitForDeloneForm, not modal) with the busy cursor.
  int ChooseFieldBuildOption() override;
  void BeginWaitNotice() override;
  void EndWaitNotice() override;
  void SetBusyCursor(bool busy) override;
  // The file dialog of the program with the question's filters, extension and folder.
  std::optional<std::string> AskFileName(const platform::FileNameQuestion& question) override;

 private:
  QWidget* parent_;
  QtProgress progress_;
  std::unique_ptr<TWaitForDeloneForm> waitNotice_;
};
