// The question on what to do with a new draped grid.

#include "core/ui/PreCalcDlg.h"

#include <algorithm>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 371;
constexpr int kClientHeight = 109;
constexpr int kButtonWidth = 75;
constexpr int kFontPoints = 8;

}  // namespace

TPreCalcDlgForm::TPreCalcDlgForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Параметры построения"));
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(kFontPoints);
  setFont(font);

  RadioGroup1 = new QGroupBox(QString::fromUtf8("Выберите вариант действий"), this);
  auto* items = new QVBoxLayout(RadioGroup1);
  items->setContentsMargins(8, 2, 8, 2);
  items->setSpacing(0);
  const char* captions[3] = {"рассчитать поле ", "сохранить сетку, затем рассчитать поле",
                             "только сохранить сетку"};
  // The order of the captions fixes the numbers ItemIndex returns, 0 to 2. Sharing RadioGroup1 as
  // parent makes the buttons exclusive, so checking one clears the others.
  for (int i = 0; i < 3; ++i) {
    items_[i] = new QRadioButton(QString::fromUtf8(captions[i]), RadioGroup1);
    items->addWidget(items_[i]);
  }
  items_[0]->setChecked(true);

  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setDefault(true);
  BitBtn1->setFixedWidth(kButtonWidth);
  // Accepting hides the dialog and leaves its buttons as they were, so the choice can still be
  // read through ItemIndex afterwards.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->addWidget(RadioGroup1, 1);
  layout->addWidget(BitBtn1, 0, Qt::AlignBottom);

  // The window keeps its size unless the fonts at hand need more room for the texts.
  const QSize need = layout->minimumSize();
  // Each dimension takes the larger value: a layout that needs 390 by 100 gives a window of 390 by
  // 109. The minimum is measured after both widgets are in the layout, or it would not count them.
  setFixedSize(std::max(kClientWidth, need.width()), std::max(kClientHeight, need.height()));
}

int TPreCalcDlgForm::ItemIndex() const {
  for (int i = 0; i < 3; ++i)
    if (items_[i]->isChecked()) return i;
  return -1;
}
