#pragma once
// What model code asks of the main window itself: the keyboard steps by which the selection is
// moved and turned, with the running totals that every move adds to, the report window into
// which listings are written, the object tree and properties dialog after a command made an
// object, the saving of calculated fields through the field-file writer, and the mark that the
// active project changed. The main window implements the interface in the running program;
// everything else gets the recording default, and tests install their own.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ValueTypes.h"

// A calculated field; the services only pass it on to the main window's field saving.
class TDelone;

namespace platform {

// The move and turn steps of the selection and their running totals.
struct TSelectionSteps {
  // Shift step in metres ("Шаг сдвига = ") and rotation step in degrees ("Угол сдвига = ").
  double MainDeltaShift = 0.1;
  double MainAngleShift = 1;
  // Every shift adds its vector, every rotation its angle.
  TXYZ ShiftTotal;
  double AngleTotal = 0;
};

class IMainWindowServices {
 public:
  virtual ~IMainWindowServices() = default;
  // The steps and totals of the run; the selection reads the steps and adds to the totals.
  virtual TSelectionSteps& SelectionSteps() = 0;
  // Shows the report window and appends the lines to its text.
  virtual void AppendReportLines(const std::vector<std::string>& lines) = 0;
  // Fills the object tree again after objects were added.
  virtual void RefreshObjectTree() = 0;
  // Opens the properties dialog of the world's selected object.
  virtual void ShowSelectedObjectProperties() = 0;
  // The save-field command ("Сохранить расчётную карту"): asks for a file name and writes the
  // active world's active field there, setting the field's FileName.
  virtual void SaveDelone() = 0;
  // Writes the field again to the file its FileName names, without asking anything.
  virtual void ResaveThisDelone(TDelone* field) = 0;
  // Marks the active world unsaved after an accepted change in a property sheet. The program
  // queues the mark, so that it lands after the handlers of the change have run; without an
  // active world nothing happens.
  virtual void MarkActiveWorldUnsaved() = 0;
  // Shows the colour-scheme window modally for SenderObject (the object that asks, which the
  // window may serve by its kind), starting at the scheme at position ShemeIDX of the shell's
  // schemes: the position chosen with "Выбрать", none when the window was cancelled.
  virtual std::optional<int> QueryColorSheme(const void* SenderObject, int ShemeIDX) = 0;
  // The same window for callers that take its position whatever closed it: the position its
  // list shows when it closes, and whether "Выбрать" closed it. By default the position chosen,
  // or ShemeIDX unchanged when it was cancelled.
  struct TColorShemeChoice {
    int ShemeIDX = 0;
    bool Accepted = false;
  };
  virtual TColorShemeChoice ChooseColorSheme(const void* SenderObject, int ShemeIDX);
  // Runs the main window's command of that name as if the person had chosen it. A property
  // sheet that runs it passes how it fills itself again, for the commands that ask it to.
  virtual void ExecuteAction(const std::string& name, const std::function<void()>& refillSheet) = 0;
};

// One query of the colour-scheme window, as the recording service keeps it.
struct TColorShemeQuery {
  const void* SenderObject = nullptr;
  int ShemeIDX = 0;
};

// One field saving asked of the main window, in order.
struct TFieldSaving {
  enum class Kind { SaveAs, Resave };
  Kind kind;
  // The field rewritten; none for the save-field command, which saves the active field.
  const TDelone* field = nullptr;
};

// Keeps the steps and remembers the report text; the default when no main window is there.
class RecordingMainWindow : public IMainWindowServices {
 public:
  TSelectionSteps& SelectionSteps() override { return steps_; }
  void AppendReportLines(const std::vector<std::string>& lines) override;
  void RefreshObjectTree() override { ++treeRefreshes_; }
  void ShowSelectedObjectProperties() override { ++propertiesShown_; }
  // Record the savings only; no file is written.
  void SaveDelone() override { fieldSavings_.push_back({TFieldSaving::Kind::SaveAs, nullptr}); }
  void ResaveThisDelone(TDelone* field) override { fieldSavings_.push_back({TFieldSaving::Kind::Resave, field}); }
  void MarkActiveWorldUnsaved() override { ++unsavedMarks_; }
  // Records the query and answers what the test set, none unless it set a position.
  std::optional<int> QueryColorSheme(const void* SenderObject, int ShemeIDX) override {
    colorShemeQueries_.push_back({SenderObject, ShemeIDX});
    return colorShemeAnswer_;
  }
  void ExecuteAction(const std::string& name, const std::function<void()>& /*refillSheet*/) override {
    executedActions_.push_back(name);
  }
  const std::vector<std::string>& ExecutedActions() const { return executedActions_; }
  void SetColorShemeAnswer(std::optional<int> answer) { colorShemeAnswer_ = answer; }
  // Records the query; the answer set is chosen, else the window is cancelled showing the
  // position set for a cancel (the starting position unless one is set).
  TColorShemeChoice ChooseColorSheme(const void* SenderObject, int ShemeIDX) override;
  void SetColorShemeShownOnCancel(std::optional<int> shown) { colorShemeShownOnCancel_ = shown; }
  const std::vector<TColorShemeQuery>& ColorShemeQueries() const { return colorShemeQueries_; }
  const std::vector<TFieldSaving>& FieldSavings() const { return fieldSavings_; }
  const std::vector<std::string>& ReportLines() const { return report_; }
  bool ReportShown() const { return shown_; }
  int TreeRefreshes() const { return treeRefreshes_; }
  int PropertiesShown() const { return propertiesShown_; }
  int UnsavedMarks() const { return unsavedMarks_; }

 private:
  TSelectionSteps steps_;
  std::vector<std::string> executedActions_;
  std::vector<std::string> report_;
  bool shown_ = false;
  int treeRefreshes_ = 0;
  int propertiesShown_ = 0;
  int unsavedMarks_ = 0;
  std::vector<TFieldSaving> fieldSavings_;
  std::vector<TColorShemeQuery> colorShemeQueries_;
  std::optional<int> colorShemeAnswer_;
  std::optional<int> colorShemeShownOnCancel_;
};

// The service in force; never null. The pointer may be read from any thread; the services
// themselves (the selection steps, the report window) belong to the UI thread.
IMainWindowServices& MainWindow();

// Installs a service and returns the one it replaces (null for the built-in default).
// Installing null restores the default.
std::unique_ptr<IMainWindowServices> InstallMainWindowServices(std::unique_ptr<IMainWindowServices> service);

// Installs a service for the lifetime of this object and restores the previous one after.
class ScopedMainWindowServices {
 public:
  explicit ScopedMainWindowServices(std::unique_ptr<IMainWindowServices> service);
  ~ScopedMainWindowServices();
  ScopedMainWindowServices(const ScopedMainWindowServices&) = delete;
  ScopedMainWindowServices& operator=(const ScopedMainWindowServices&) = delete;

 private:
  std::unique_ptr<IMainWindowServices> previous_;
};

}  // namespace platform
