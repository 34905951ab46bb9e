#include "app/about.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ProductSite.h"

namespace {

QString Qt8(const std::string& text) {
  return QString::fromUtf8(text.c_str());
}

// The product picture: a house under a noise wave, drawn so that the box needs no image file.
QPixmap ProductPicture() {
  QPixmap picture(64, 64);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 96, 160), 3));
  p.drawPolyline(QPolygon({QPoint(14, 34), QPoint(32, 18), QPoint(50, 34)}));
  p.drawRect(19, 33, 26, 22);
  p.setPen(QPen(QColor(200, 40, 40), 2));
  // Three arcs of radius 8, 14 and 20 share the centre (32, 12). Qt counts arc angles in
  // sixteenths of a degree, hence the factor 16: each arc starts at 30 degrees and spans 120,
  // which centres it on the vertical.
  for (int r = 8; r <= 20; r += 6) p.drawArc(QRect(32 - r, 12 - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
  return picture;
}

}  // namespace

std::string ShortVersionText(const std::string& version) {
  return "Версия " + version;
}

std::string FullVersionText(const std::string& version, int buildNum) {
  std::string text = ShortVersionText(version) + ", 64-bit";
  if (buildNum > 0) text += ", сборка " + std::to_string(buildNum);
  return text;
}

TAboutBox::TAboutBox(const std::string& version, int buildNum, QWidget* parent)
    : QDialog(parent), version_(version), buildNum_(buildNum) {
  setObjectName("AboutBox");
  setWindowTitle("О программе");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  NoiseIcon = new QLabel(this);
  NoiseIcon->setPixmap(ProductPicture());
  auto* product = new QLabel(Qt8(kProductTitle), this);
  QFont bold = product->font();
  bold.setBold(true);
  product->setFont(bold);
  Version = new QLabel(Qt8(ShortVersionText(version_)), this);
  Version->setObjectName("Version");
  Version->setFont(bold);
  Copyright = new QLabel(Qt8(kProductCopyright), this);
  Copyright->setObjectName("Copyright");
  // QLabel has no double-click signal, so the dialog watches the label's events itself.
  Copyright->installEventFilter(this);
  auto* site = new QLabel(Qt8(std::string("Сайт: ") + kProductWebAddress), this);
  auto* mail = new QLabel(Qt8(std::string("Почта: ") + kProductMail), this);
  for (QLabel* label : {site, mail}) label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  OKButton = new QPushButton("OK", this);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  for (QLabel* label : {product, Version, Copyright, site, mail}) texts->addWidget(label);
  auto* panel = new QHBoxLayout;
  panel->addWidget(NoiseIcon, 0, Qt::AlignTop);
  panel->addLayout(texts);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panel);
  layout->addWidget(OKButton, 0, Qt::AlignHCenter);
  // Taken last, because the size hint depends on all the widgets and layouts added above.
  setFixedSize(sizeHint());
}

void TAboutBox::ShowFullVersion() {
  Version->setText(Qt8(FullVersionText(version_, buildNum_)));
}

void TAboutBox::changeEvent(QEvent* event) {
  // ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow keeps
  // only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) ShowFullVersion();
  QDialog::changeEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed here: the base class still decides what is returned.
  if (watched == Copyright && event->type() == QEvent::MouseButtonDblClick) ShowFullVersion();
  return QDialog::eventFilter(watched, event);
}
