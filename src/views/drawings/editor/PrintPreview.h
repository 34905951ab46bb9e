#pragma once
// The print preview "Предпросмотр печати": the whole sheet scaled into the window with the
// printer page divisions, the paper's printable size and the page count; "Продолжить" prints.

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QWidget;
class TGDIPPlot;

class TPrintPreviewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPrintPreviewForm(QWidget* parent = nullptr);

  // The sheet shown (not owned) and the pages across and down.
  TGDIPPlot* SrcPlot = nullptr;
  int fdx = 1;
  int fdy = 1;

  QWidget* Image1 = nullptr;
  QLabel* SizeLabel = nullptr;
  QLabel* PagesLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // The preview as last drawn.
  QImage Preview;

  // Draws the preview for the image's present size.
  void DrawPreview();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
