#pragma once
// The developer test bench ("tests"): point rows and other inputs, one button per routine of the
// geometry kernel, the road corrections, the room acoustics, the daylight and sun code, the
// antenna pattern, the facade point grid and the mesh reader, and the memo the buttons write into
// (TestBench.h gives the lines). Two buttons fill a spreadsheet the desktop then opens. It belongs
// to no project and has no visible entry in the program.

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "app/dialogs/TestBench.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TForm1 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The edits of the point rows: row 0 ... 6, column 0 (X) ... 2 (Z).
  QLineEdit* PointEdit(int row, int column) const { return points_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]; }
  // The button of that caption, or null.
  QPushButton* Button(const std::string& caption) const;
  TBenchInputs Inputs() const;

  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* FloatEdit = nullptr;
  QLineEdit* FormatEdit = nullptr;
  QLineEdit* UklonEdit = nullptr;
  QLineEdit* TrackEdit = nullptr;
  QCheckBox* UseODMCheck = nullptr;
  QLineEdit* RazdWidthEdit = nullptr;
  QLineEdit* TemperatureEdit = nullptr;
  QLineEdit* HumidityEdit = nullptr;
  QLineEdit* OktavEdit = nullptr;
  QLineEdit* EnvironmentEdit = nullptr;
  QLineEdit* LowLeftEdit = nullptr;
  QLineEdit* UpRightEdit = nullptr;
  QDateEdit* DatePicker = nullptr;
  // The edits of the panel "MicrofLines" and their "set" buttons, by the edit's label
  // ("LeftShift", "count", "gapwidth", "DownShift", "floor_count", "gapheight"); null for another.
  QLineEdit* GridEdit(const std::string& label) const;
  QPushButton* GridSetButton(const std::string& label) const;
  const TBenchFacadeGrid& FacadeGrid() const { return grid_; }

 private:
  // Runs the routine of a button and shows its lines; a failure (a text that is no number, a
  // file that cannot be read) is told and the memo stays as it was (false).
  bool Run(const std::function<TBenchLines()>& routine);
  // The same for a button that also fills a workbook: its lines are shown, then the workbook, if
  // the routine added a sheet, is opened in the spreadsheet program; when that fails the person
  // is told the spreadsheet could not be reached.
  void RunWithWorkbook(const std::function<TBenchLines(platform::Workbook&)>& routine);
  QPushButton* AddButton(QWidget* parent, const char* caption, std::function<TBenchLines()> routine);
  QWidget* MakeGridPanel();
  // "loadMSIfile": the antenna of row 1, the pattern file asked for, its lines and table.
  TBenchLines LoadMSIFile(platform::Workbook& book) const;
  // "test.txt" in the settings folder.
  static std::string BenchFile();

  std::array<std::array<QLineEdit*, 3>, 7> points_{};
  std::map<std::string, QPushButton*> buttons_;
  struct TGridRow {
    QLineEdit* edit = nullptr;
    QPushButton* set = nullptr;
  };
  std::map<std::string, TGridRow> gridRows_;
  TBenchFacadeGrid grid_;
};
