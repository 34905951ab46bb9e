/*
 * Shows a sheet as a ready-made image and asks whether to print it. DrawPreview has the sheet
 * render into Preview at the current size of the image area, and the event filter copies that
 * picture to the screen on each paint. The opener sets the sheet and the page counts first; if
 * they change while the size stays the same, it has to call DrawPreview itself.
 */
#include "views/drawings/editor/PrintPreview.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/drawings/GDIPPlot.h"

TPrintPreviewForm::TPrintPreviewForm(QWidget* parent) : QDialog(parent) {
  setObjectName("PrintPreviewForm");
  setWindowTitle(QString::fromUtf8("Предпросмотр печати"));
  resize(592, 566);
  setMinimumSize(500, 500);
  auto* layout = new QVBoxLayout(this);
  Image1 = new QWidget;
  Image1->setObjectName("Image1");
  // The filter lets a plain QWidget be painted from here without a class of its own.
  Image1->installEventFilter(this);
  layout->addWidget(Image1, 1);
  auto* bottom = new QHBoxLayout;
  auto* labels = new QGridLayout;
  labels->addWidget(new QLabel(QString::fromUtf8("Размер бумаги выбранного принтера:")), 0, 0);
  SizeLabel = new QLabel;
  SizeLabel->setObjectName("SizeLabel");
  SizeLabel->setStyleSheet(QStringLiteral("color: blue;"));
  labels->addWidget(SizeLabel, 0, 1);
  labels->addWidget(new QLabel(QString::fromUtf8("Будет напечатано страниц:")), 1, 0);
  PagesLabel = new QLabel;
  PagesLabel->setObjectName("PagesLabel");
  PagesLabel->setStyleSheet(QStringLiteral("color: blue;"));
  labels->addWidget(PagesLabel, 1, 1);
  bottom->addLayout(labels);
  bottom->addStretch();
  OKBtn = new QPushButton(QString::fromUtf8("Продолжить"));
  OKBtn->setObjectName("OKBtn");
  CancelBtn = new QPushButton(QString::fromUtf8("Отмена"));
  CancelBtn->setObjectName("CancelBtn");
  bottom->addWidget(OKBtn);
  bottom->addWidget(CancelBtn);
  layout->addLayout(bottom);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TPrintPreviewForm::DrawPreview() {
  // Resize events can come before a sheet is set or while the area has no size.
  if (SrcPlot == nullptr || Image1->width() <= 0 || Image1->height() <= 0) return;
  SrcPlot->DrawToPreviewImage(Preview, Image1->width(), Image1->height(), fdx, fdy);
  Image1->update();
}

void TPrintPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  DrawPreview();
}

bool TPrintPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::Paint) {
    QPainter painter(Image1);
    // The grey shows wherever Preview does not reach, and alone while nothing has been drawn yet.
    painter.fillRect(Image1->rect(), Qt::gray);
    painter.drawImage(0, 0, Preview);
    // Returning true keeps the widget's own paint handling from running as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
