#pragma once
// The about box ("О программе"): the product picture, the version with its bitness and build,
// the copyright notice and the contact addresses, and OK. The version line is short when the
// box is made and complete whenever it is activated or the notice is double-clicked.

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

// "Версия 3.3.3" and "Версия 3.3.3, 64-bit, сборка 3" (no build part for build 0).
std::string ShortVersionText(const std::string& version);
std::string FullVersionText(const std::string& version, int buildNum);

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  TAboutBox(const std::string& version, int buildNum, QWidget* parent = nullptr);

  QLabel* NoiseIcon = nullptr;
  QLabel* Version = nullptr;
  QLabel* Copyright = nullptr;
  QPushButton* OKButton = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFullVersion();

  std::string version_;
  int buildNum_ = 0;
};
