/*
 * Builds the palette window and the dialog for a new scheme, and runs their controls on the host's
 * list of schemes. ShemeIDX is the shared state: handlers reach the shown scheme through it,
 * change the list in place and then redraw from it. The caller sets ShemeIDX and SenderObject,
 * then calls Execute, whose show event fills the controls. After the number or order of schemes
 * changes, ShemeIDX is set first, then the combo box is refilled, then the rows.
 */
#include "views/drawings/palette/ColorShemasEditor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"

namespace {

QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

// TColor keeps red in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the third byte are dropped.
QColor ToQColor(TColor colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The inverse of ToQColor for the three colour bytes; the alpha of the QColor is not carried over.
TColor FromQColor(const QColor& colour) {
  return static_cast<TColor>(colour.red()) | (static_cast<TColor>(colour.green()) << 8) |
         (static_cast<TColor>(colour.blue()) << 16);
}

// The colour of a row is its data; the value text is its text.
constexpr int kColourRole = Qt::UserRole;

// A colour row: a swatch outlined in black, the value beside it on white, the value part
// highlighted when selected.
class SchemeRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, option.palette.base());
    // A QRect made from two points includes both corners, so the swatch covers left + 2 to left +
    // 78, 77 pixels, and the text part starts at left + 82.
    const QRect swatch(QPoint(r.left() + 2, r.top() + 1), QPoint(r.left() + 78, r.bottom() - 1));
    painter->fillRect(swatch, ToQColor(index.data(kColourRole).toUInt()));
    painter->setPen(Qt::black);
    painter->drawRect(swatch);
    const QRect text(QPoint(r.left() + 82, r.top()), r.bottomRight());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(text, selected ? option.palette.highlight() : QBrush(Qt::white));
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    // Pairs with save() above, so the pen set here does not carry over to the next row painted.
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Takes the larger of each dimension, so a row is at least 160 by 18 pixels and still grows
    // with a larger font.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(160, 18));
  }
};

QToolButton* ToolButton(const char* name, const char* hint, QStyle::StandardPixmap icon, QWidget* owner) {
  auto* button = new QToolButton(owner);
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(hint));
  button->setIcon(owner->style()->standardIcon(icon));
  return button;
}

// Runs a handler of the window: what fails is shown, never passed on into the event loop.
template <typename Handler>
void Guarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}

}  // namespace

// OK only closes the dialog; the three texts are checked afterwards in ToolButton1Click. Widgets
// are created without a parent because the layout hands them to the dialog, which then owns them.
TNewColorShemeDlgForm::TNewColorShemeDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NewColorShemeDlgForm");
  setWindowTitle(QString::fromUtf8("Новая цветовая схема"));
  resize(316, 179);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Введите название цветовой схемы")), 0, 0, 1, 2);
  NameEdit = new QLineEdit;
  NameEdit->setObjectName("NameEdit");
  layout->addWidget(NameEdit, 1, 0, 1, 2);
  layout->addWidget(new QLabel(QString::fromUtf8("Введите шаг цветовой схемы")), 2, 0);
  StepEdit = new QLineEdit(QStringLiteral("0"));
  StepEdit->setObjectName("StepEdit");
  layout->addWidget(StepEdit, 2, 1);
  auto* minLabel = new QLabel(QString::fromUtf8("Введите минимальное значение схемы, кратное шагу схемы"));
  minLabel->setWordWrap(true);
  layout->addWidget(minLabel, 3, 0);
  MinValEdit = new QLineEdit(QStringLiteral("0"));
  MinValEdit->setObjectName("MinValEdit");
  layout->addWidget(MinValEdit, 3, 1);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"));
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QString::fromUtf8("Отмена"));
  CancelBtn->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons, 4, 0, 1, 2);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TColorShemasForm::TColorShemasForm(palette::IColorShemeHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog), host_(host) {
  setObjectName("ColorShemasForm");
  setWindowTitle(QString::fromUtf8("Палитра"));
  setFixedSize(174, 495);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* tools = new QHBoxLayout;
  ToolButton1 = ToolButton("ToolButton1", "Новая цветовая схема", QStyle::SP_FileIcon, this);
  ToolButton2 = ToolButton("ToolButton2", "Сохранить изменения", QStyle::SP_DialogSaveButton, this);
  ToolButton3 = ToolButton("ToolButton3", "Удалить текущую цветовую схему", QStyle::SP_TrashIcon, this);
  tools->addWidget(ToolButton1);
  tools->addWidget(ToolButton2);
  tools->addWidget(ToolButton3);
  tools->addStretch();
  layout->addLayout(tools);
  Label1 = new QLabel(QString::fromUtf8("Выберите цветовую схему"));
  layout->addWidget(Label1);
  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName("ComboBox1");
  layout->addWidget(ComboBox1);
  auto* step = new QHBoxLayout;
  Label2 = new QLabel(QString::fromUtf8("Шаг, дБА"));
  Edit1 = new QLineEdit;
  Edit1->setObjectName("Edit1");
  Edit1->setReadOnly(true);
  step->addWidget(Label2);
  step->addWidget(Edit1);
  layout->addLayout(step);
  SpeedButton4 = new QPushButton(QString::fromUtf8("Добавить градацию"));
  SpeedButton4->setObjectName("SpeedButton4");
  SpeedButton4->setFlat(true);
  layout->addWidget(SpeedButton4);
  ListBox1 = new QListWidget;
  ListBox1->setObjectName("ListBox1");
  // The view does not take ownership of its delegate, so the list box is also passed as the parent
  // that deletes it.
  ListBox1->setItemDelegate(new SchemeRowDelegate(ListBox1));
  layout->addWidget(ListBox1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(QString::fromUtf8("Выбрать"));
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"));
  BitBtn2->setObjectName("BitBtn2");
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  ShowColorShemeCheckBox = new QCheckBox(QString::fromUtf8("показывать на схеме"));
  ShowColorShemeCheckBox->setObjectName("ShowColorShemeCheckBox");
  layout->addWidget(ShowColorShemeCheckBox);
  // Made once and kept as a child of the window, so the step and the minimum typed last are still
  // there at the next opening; the name is set anew each time.
  NewShemeDlg = new TNewColorShemeDlgForm(this);

  // The two dialogs are run through replaceable functions, so the handlers depend only on their
  // results. QColorDialog reports a cancel as an invalid colour, which becomes an empty optional
  // here.
  ColorDialog1 = [this](TColor colour) -> std::optional<TColor> {
    const QColor chosen = QColorDialog::getColor(ToQColor(colour), this);
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
  };
  RunNewShemeDlg = [](TNewColorShemeDlgForm& dialog) { return dialog.exec() == QDialog::Accepted; };

  // The activated signal comes only from the user's choice, not from setCurrentIndex, so refilling
  // the combo box does not run ComboBox1Select.
  connect(ComboBox1, &QComboBox::activated, this, [this](int row) { Guarded([&] { ComboBox1Select(row); }); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Guarded([&] { ListBox1DblClick(); }); });
  connect(SpeedButton4, &QPushButton::clicked, this, [this] { Guarded([&] { SpeedButton4Click(); }); });
  connect(ToolButton1, &QToolButton::clicked, this, [this] { Guarded([&] { ToolButton1Click(); }); });
  connect(ToolButton2, &QToolButton::clicked, this, [this] { Guarded([&] { ToolButton2Click(); }); });
  connect(ToolButton3, &QToolButton::clicked, this, [this] { Guarded([&] { ToolButton3Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([&] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TColorShemasForm::Execute() {
  return exec() == QDialog::Accepted;
}

// Refills at each showing, because the window may be shown again with another ShemeIDX or after
// the list has changed elsewhere.
void TColorShemasForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] {
    FillColorShemasList();
    ShowShema();
  });
}

// The pointer leads into the host's vector, so adding or removing a scheme can invalidate it;
// handlers ask for it anew instead of keeping it. With three schemes, positions 0 to 2 give a
// scheme and -1 or 3 give null.
platform::TColorSheme* TColorShemasForm::Shown() {
  auto& schemes = host_.Schemes();
  if (ShemeIDX < 0 || ShemeIDX >= static_cast<int>(schemes.size())) return nullptr;
  return &schemes[static_cast<std::size_t>(ShemeIDX)];
}

// Rows are added in the order of the host's list, so a combo box row is itself a scheme position
// and ComboBox1Select can store it unchanged.
void TColorShemasForm::FillColorShemasList() {
  ComboBox1->clear();
  for (const platform::TColorSheme& sheme : host_.Schemes()) ComboBox1->addItem(Qt8(sheme.ColorShemeName));
  const bool valid = ShemeIDX >= 0 && ShemeIDX < ComboBox1->count();
  ComboBox1->setCurrentIndex(valid ? ShemeIDX : (ComboBox1->count() > 0 ? 0 : -1));
}

void TColorShemasForm::ShowShema() {
  // Read before clear(), which loses the current row. It is restored below if the row still
  // exists, so recolouring row 3 leaves row 3 selected.
  const int selected = ListBox1->currentRow();
  ListBox1->clear();
  Edit1->clear();
  const platform::TColorSheme* sheme = Shown();
  if (sheme == nullptr) return;
  Edit1->setText(Qt8(FloatToStr(sheme->ColorShemeStep)));
  for (std::size_t i = 0; i < sheme->ColorSheme.size(); ++i) {
    // The value is worked out from the scheme and the row's position; only the colours are stored
    // per row.
    auto* row = new QListWidgetItem(Qt8(FloatToStr(palette::ShemeRowValue(*sheme, i))));
    row->setData(kColourRole, static_cast<uint>(sheme->ColorSheme[i]));
    ListBox1->addItem(row);
  }
  if (selected >= 0 && selected < ListBox1->count()) ListBox1->setCurrentRow(selected);
}

void TColorShemasForm::ComboBox1Select(int row) {
  ShemeIDX = row;
  ShowShema();
}

// A list row and a colour share the same position, which is checked before use because the list
// may have no current row. A confirmed colour goes straight into the host's list; saving it is a
// separate step in ToolButton2Click.
void TColorShemasForm::ListBox1DblClick() {
  platform::TColorSheme* sheme = Shown();
  const int row = ListBox1->currentRow();
  if (sheme == nullptr || row < 0 || row >= static_cast<int>(sheme->ColorSheme.size())) return;
  const auto chosen = ColorDialog1(sheme->ColorSheme[static_cast<std::size_t>(row)]);
  if (!chosen) return;
  sheme->ColorSheme[static_cast<std::size_t>(row)] = *chosen;
  ShowShema();
}

// The new colour goes to the end, so existing rows keep their positions; it starts white and can
// be recoloured by a double click.
void TColorShemasForm::SpeedButton4Click() {
  platform::TColorSheme* sheme = Shown();
  if (sheme == nullptr) return;
  sheme->ColorSheme.push_back(palette::kWhite);
  ShowShema();
}

// Proposes a name from the number of schemes, runs the dialog and checks its texts. A cancel or a
// failed check leaves the list and ShemeIDX as they were.
void TColorShemasForm::ToolButton1Click() {
  NewShemeDlg->NameEdit->setText(Qt8(palette::NewShemeName(host_.Schemes().size())));
  if (!RunNewShemeDlg(*NewShemeDlg)) return;
  const palette::TNewShemeCheck check =
      palette::CheckNewSheme(NewShemeDlg->NameEdit->text().toStdString(), NewShemeDlg->StepEdit->text().toStdString(),
                             NewShemeDlg->MinValEdit->text().toStdString());
  if (!check.sheme) {
    platform::ShowMessage(check.message);
    return;
  }
  host_.Schemes().push_back(*check.sheme);
  // The new scheme is last: with four schemes before, it takes position 4. This must precede the
  // refill, which selects the row by ShemeIDX.
  ShemeIDX = static_cast<int>(host_.Schemes().size()) - 1;
  FillColorShemasList();
  ShowShema();
}

void TColorShemasForm::ToolButton2Click() {
  host_.SaveSchemes();
}

void TColorShemasForm::ToolButton3Click() {
  // The host is passed along with the position, and the result is the position to show next; an
  // empty result leaves the window as it is.
  const std::optional<int> shown = palette::DeleteSheme(host_, ShemeIDX);
  if (!shown) return;
  ShemeIDX = *shown;
  FillColorShemasList();
  ShowShema();
}

// The scheme is applied before accept(), so the target is already updated when Execute returns
// true. If applying throws, Guarded shows the message and the window stays open. With no scheme
// shown, the window still closes as accepted, with nothing applied.
void TColorShemasForm::BitBtn1Click() {
  if (Shown() != nullptr) palette::ApplyChosenSheme(host_, SenderObject, ShemeIDX);
  accept();
}
