// The notice shown while a draped grid is triangulated.

#include "core/ui/WaitForDelone.h"

#include <algorithm>

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 307;
constexpr int kClientHeight = 44;
constexpr int kMargin = 5;
constexpr int kFontPixels = 13;
// The platform's cream colour.
constexpr QRgb kCream = qRgb(255, 251, 240);

}  // namespace

TWaitForDeloneForm::TWaitForDeloneForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Поля"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(kCream));
  setPalette(palette);
  setAutoFillBackground(true);

  Label1 = new QLabel(
      QString::fromUtf8(
          "Производится построение расчётной сетки. Это действие может занять продолжительное время."),
      this);
  Label1->setWordWrap(true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(kFontPixels);
  Label1->setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(Label1);
  // The window keeps its size unless the font at hand wraps the text into more lines.
  const int textHeight = Label1->heightForWidth(kClientWidth - 2 * kMargin);
  setFixedSize(kClientWidth, std::max(kClientHeight, textHeight + 2 * kMargin));
}
