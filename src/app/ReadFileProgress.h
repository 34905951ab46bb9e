#pragma once
// The reading window of one project opening ("Чтение файла"): the file's name, a moving picture
// and the log of the reading stages. It lives from the start to the end of one opening and holds
// the input of the whole program meanwhile.

#include <QDialog>

#include "project/ProjectOpening.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;

class TReadFileProgressForm : public QDialog, public IReadingLog {
  Q_OBJECT

 public:
  explicit TReadFileProgressForm(QWidget* parent = nullptr);

  // Shows the name, restarts the picture and lets pending window events run.
  void SetFileName(const std::string& fileName) override;
  // Adds a line to the log and lets pending window events run.
  void AppendMessage(const std::string& message) override;

  QLabel* Label1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  // The moving picture: a bar that runs without end.
  QProgressBar* Image1 = nullptr;
};
