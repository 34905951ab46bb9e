#pragma once
// The log window ("Reporter"): the listings that commands write through the main window's
// report service, with Stop (the tracing step switch), Save (the lines into a text file) and
// Clear.

#include <QWidget>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TReporterForm : public QWidget {
  Q_OBJECT

 public:
  explicit TReporterForm(QWidget* parent = nullptr);

  // Appends the lines and shows the window.
  void AppendLines(const std::vector<std::string>& lines);
  // The log's lines.
  std::vector<std::string> Lines() const;

  QPlainTextEdit* RichEdit1 = nullptr;
  QPushButton* BitBtn1 = nullptr;  // "Stop"
  QPushButton* BitBtn2 = nullptr;  // "Save"
  QPushButton* BitBtn3 = nullptr;  // "Clear"

 private:
  void SaveLines();
};
