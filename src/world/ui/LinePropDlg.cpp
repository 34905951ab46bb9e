// The line-type dialog of the isoline editor.

#include "world/ui/LinePropDlg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Used both for the rows and for the list's fixed height, so the two stay in step.
constexpr int kRowHeight = 16;
// The sample line of a row, relative to the row's top left corner.
constexpr int kLineLeft = 6;
constexpr int kLineRight = 98;
constexpr int kLineY = 8;

// A row: the sample line of its style, black, or in the highlight text colour on the highlight
// when selected.
class TLineStyleDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const QRect r = option.rect;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    QPen pen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    pen.setWidth(1);
    // The row number itself is the style number, so the order of the rows must follow
    // IsolinePenStyle.
    pen.setStyle(IsolinePenStyle(index.row()));
    painter->setPen(pen);
    painter->drawLine(r.left() + kLineLeft, r.top() + kLineY, r.left() + kLineRight, r.top() + kLineY);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
  }
};

}  // namespace

// Used for the editor's rows, its line picture and this dialog's samples, so a style looks the
// same in all three. Zero and every unlisted number give a solid line: 3 is dash-dot, 7 is solid.
Qt::PenStyle IsolinePenStyle(int style) {
  switch (style) {
    case 1:
      return Qt::DashLine;
    case 2:
      return Qt::DotLine;
    case 3:
      return Qt::DashDotLine;
    case 4:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

TLinePropDlgForm::TLinePropDlgForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Свойства линии"));
  auto* caption = new QLabel(QString::fromUtf8("Тип линии"), this);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);

  ListBox1 = new QListWidget(this);
  ListBox1->setItemDelegate(new TLineStyleDelegate(ListBox1));
  // The text of an item is never drawn, since the delegate paints only the sample line.
  for (int i = 0; i < kIsolineStyleCount; ++i) ListBox1->addItem(QString::number(i));
  // High enough for every row plus the frame above and below, so the list need not scroll.
  ListBox1->setFixedHeight(kRowHeight * kIsolineStyleCount + 2 * ListBox1->frameWidth());
  // Both signals are needed: clicking the row that is already current does not change the row, yet
  // it must still choose that style.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });

  // The width stays hidden: the isolines keep the width they have.
  WidthLabel = new QLabel(QString::fromUtf8("Толщина линии"), this);
  WidthEdit = new QLineEdit(QStringLiteral("1"), this);
  WidthLabel->hide();
  WidthEdit->hide();

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QString::fromUtf8("Отмена"), this);
  // dlgOk is set before accept() ends exec(), because the editor reads it as soon as exec()
  // returns.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    OKBtnClick();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    CancelBtnClick();
    reject();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(ListBox1);
  layout->addWidget(WidthLabel);
  layout->addWidget(WidthEdit);
  layout->addLayout(buttons);
}

void TLinePropDlgForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TLinePropDlgForm::FormActivate() {
  // The dialog object is reused, so the last answer is cleared at each showing; closing it with
  // Escape then counts as a cancel.
  dlgOk = false;
  const int row = LineStyle >= 0 && LineStyle < kIsolineStyleCount ? LineStyle : 0;
  // setCurrentRow can emit currentRowChanged, which makes ListBox1Click overwrite LineStyle. With
  // style 7 outside the list, row 0 is shown and the signal writes 0, so the saved 7 is put back;
  // OK without a click then returns 7.
  const int chosen = LineStyle;
  ListBox1->setCurrentRow(row);
  // Showing the list on a style outside the list must not change the level's style.
  LineStyle = chosen;
}

void TLinePropDlgForm::ListBox1Click() {
  // A current row of -1 means none, and the style is then kept.
  if (ListBox1->currentRow() >= 0) LineStyle = ListBox1->currentRow();
}

void TLinePropDlgForm::OKBtnClick() {
  dlgOk = true;
}

void TLinePropDlgForm::CancelBtnClick() {
  dlgOk = false;
}
