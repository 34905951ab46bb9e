#pragma once
// The main window of the program. For now an empty frame with the program's caption; the
// start-up sequence, the open worlds and the command set grow here.

#include <QMainWindow>

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
};

// The caption of the main window and of every message box of the program.
inline constexpr const char* kProgramCaption = "Тишеград 3D";
