// The OND-86 check window.

#include "factors/ui/OND86Tests.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/inspector/AirDispersionSheets.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListEditor.h"

namespace {

// Lets the user put together point sources and their substances and tabulates the concentration
// along the axis for the selected substance. SourcesList holds the sources, and LastSelected, set
// by a click in the tree, is what the other actions work on: a substance is added to a selected
// source, a run needs a selected substance. The add buttons change the data and rebuild the tree
// from it, and the property sheet of the selected object is shown through ItemsList in Inspector.
// A run reads the distances from the grid's first column, keeps the result in XCArr and writes it
// to the other two columns and the chart.
constexpr int kClientWidth = 918;
constexpr int kClientHeight = 527;
constexpr int kCaptionColumnWidth = 130;
constexpr int kGridColumnWidths[] = {46, 68, 64};
constexpr int kWindEditWidth = 40;
constexpr double kMarkSize = 7;
constexpr int kAxisTicks = 3;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The little square of a tree node's state: filled for a visible object, hollow for a hidden one.
QIcon StateIcon(int state) {
  QPixmap picture(12, 12);
  // A new pixmap has undefined content, so it is cleared before painting.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::darkGray);
  painter.setBrush(state == TOND86TestsForm::kStateVisible ? QColor(Qt::darkGreen) : QColor(Qt::transparent));
  // With the one-pixel pen the outline covers pixels 1 to 10 of the 12, which leaves one clear
  // pixel on each side.
  painter.drawRect(1, 1, 9, 9);
  return QIcon(picture);
}

}  // namespace

// The order matters: the substance definitions must exist before MakeSourcesSide fills the combo
// box from them, and Inspector and Tree are created there, before Attach and FillTree use them.
// Qt::Window makes this a window of its own even when it has a parent.
TOND86TestsForm::TOND86TestsForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ItemsList(std::make_unique<TProxyProperties>()), IngredientDefs(BuiltInIngredientDefs()) {
  setWindowTitle(QStringLiteral("ОНД 86"));
  resize(kClientWidth, kClientHeight);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->addWidget(MakeSourcesSide());
  sides->addWidget(MakeCalcSide());
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(sides);
  Inspector->Attach(*ItemsList);
  FillTree();
}

TOND86TestsForm::~TOND86TestsForm() {
  // The editor calls into the engine until it is gone: it goes first, then the engine.
  ItemsList->SetEditor(nullptr);
  // As a child widget it would otherwise be deleted by the QWidget destructor, which runs after
  // the members, ItemsList among them, are gone. Deleting it here also takes it off its parent's
  // list of children, so it is not deleted twice.
  delete Inspector;
  Inspector = nullptr;
}

QWidget* TOND86TestsForm::MakeSourcesSide() {
  SourcesGroup = new QGroupBox(QStringLiteral("Источники"));
  auto* bar = new QToolBar(SourcesGroup);
  AddSourceButton = new QToolButton(bar);
  AddSourceButton->setText(QStringLiteral("+источник"));
  AddIngredientButton = new QToolButton(bar);
  AddIngredientButton->setText(QStringLiteral("+вещество"));
  IngredientBox = new QComboBox(bar);
  IngredientBox->setEditable(false);
  // The position in the box is the index into IngredientDefs, which AddIngredientClick relies on;
  // the box must not be sorted or filtered on its own.
  for (const TIngredientDef& def : IngredientDefs) IngredientBox->addItem(Text(def.Name));
  IngredientBox->setCurrentIndex(0);
  bar->addWidget(AddSourceButton);
  bar->addWidget(AddIngredientButton);
  bar->addWidget(IngredientBox);
  connect(AddSourceButton, &QToolButton::clicked, this, &TOND86TestsForm::AddSourceClick);
  connect(AddIngredientButton, &QToolButton::clicked, this, &TOND86TestsForm::AddIngredientClick);

  Tree = new QTreeWidget;
  Tree->setHeaderHidden(true);
  connect(Tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeNodeClicked(item); });

  PropertiesGroup = new QGroupBox(QStringLiteral("Свойства"));
  Inspector = new ValueListEditor(PropertiesGroup);
  Inspector->SetTitles(QStringLiteral("Наименование"), QStringLiteral("Величина"));
  Inspector->setColumnWidth(0, kCaptionColumnWidth);
  QPalette tooltip = Inspector->palette();
  tooltip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
  Inspector->setPalette(tooltip);
  auto* properties = new QVBoxLayout(PropertiesGroup);
  properties->setContentsMargins(2, 2, 2, 2);
  properties->addWidget(Inspector);

  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(Tree);
  split->addWidget(PropertiesGroup);
  auto* layout = new QVBoxLayout(SourcesGroup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(bar);
  layout->addWidget(split);
  return SourcesGroup;
}

QWidget* TOND86TestsForm::MakeCalcSide() {
  CalcGroup = new QGroupBox(QStringLiteral("Расчёт"));
  auto* bar = new QToolBar(CalcGroup);
  RunButton = new QToolButton(bar);
  RunButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  RunButton->setToolTip(QStringLiteral("Рассчитать"));
  bar->addWidget(RunButton);
  connect(RunButton, &QToolButton::clicked, this, &TOND86TestsForm::RunTableClick);

  auto* left = new QWidget;
  WindCheck = new QCheckBox(QStringLiteral("Задать ветер"), left);
  auto* windLabel = new QLabel(QStringLiteral("Ветер, м/с"), left);
  WindEdit = new QLineEdit(QStringLiteral("5"), left);
  WindEdit->setAlignment(Qt::AlignCenter);
  WindEdit->setFixedWidth(kWindEditWidth);
  auto* wind = new QHBoxLayout;
  wind->addWidget(windLabel);
  wind->addWidget(WindEdit);
  wind->addStretch(1);
  Grid = new QTableWidget(kDataRows, 3, left);
  for (int c = 0; c < 3; ++c) Grid->setColumnWidth(c, kGridColumnWidths[c]);
  Grid->verticalHeader()->setVisible(false);
  Grid->verticalHeader()->setDefaultSectionSize(18);
  WriteHeader();
  // The distances are put in as editable text and parsed only at a run. A row without a default
  // gets no item, which DistanceCells reads as an empty text.
  const std::vector<std::string>& distances = ondtests::DefaultDistances();
  for (std::size_t r = 0; r < distances.size(); ++r)
    Grid->setItem(static_cast<int>(r), 0, new QTableWidgetItem(Text(distances[r])));
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(WindCheck);
  leftLayout->addLayout(wind);
  leftLayout->addWidget(Grid);
  // 46 + 68 + 64 + 24 = 202 pixels: the three columns and a margin. The width is fixed, so a wider
  // window enlarges only the chart.
  left->setFixedWidth(kGridColumnWidths[0] + kGridColumnWidths[1] + kGridColumnWidths[2] + 24);

  auto* chart = new QChart;
  chart->legend()->setVisible(false);
  // The line and the square marks are two series over the same points; whatever changes one must
  // change the other.
  Series = new QLineSeries;
  marks_ = new QScatterSeries;
  marks_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
  marks_->setMarkerSize(kMarkSize);
  chart->addSeries(Series);
  chart->addSeries(marks_);
  auto* xAxis = new QValueAxis;
  xAxis->setTitleText(QStringLiteral("X, м"));
  xAxis->setLabelFormat(QStringLiteral("%g"));
  // Three ticks include both ends: a range of 0 to 500 is labelled 0, 250 and 500.
  xAxis->setTickCount(kAxisTicks);
  auto* cAxis = new QValueAxis;
  cAxis->setTitleText(QStringLiteral("С(х), мг/м3"));
  cAxis->setLabelFormat(QStringLiteral("%.3g"));
  // The X axis is added first and the concentration axis second; RunTableClick addresses them by
  // these positions.
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(cAxis, Qt::AlignLeft);
  for (QXYSeries* s : {static_cast<QXYSeries*>(Series), static_cast<QXYSeries*>(marks_)}) {
    s->attachAxis(xAxis);
    s->attachAxis(cAxis);
  }
  // Done after both series are in the chart, because the chart's theme gives a series its colour
  // when it is added.
  marks_->setColor(Series->color());
  Chart = new QChartView(chart);
  Chart->setRenderHint(QPainter::Antialiasing);

  auto* panels = new QHBoxLayout;
  panels->addWidget(left);
  panels->addWidget(Chart, 1);
  auto* layout = new QVBoxLayout(CalcGroup);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(bar);
  layout->addLayout(panels);
  return CalcGroup;
}

void TOND86TestsForm::WriteHeader() {
  Grid->setHorizontalHeaderLabels({QStringLiteral("x"), QStringLiteral("s1"), QStringLiteral("C(x)")});
}

// The number in the name is the new length of the list, so the first source gets 1. The list holds
// the sources by pointer, so its growth does not move them and LastSelected stays valid. The
// selection does not pass to the new source.
void TOND86TestsForm::AddSourceClick() {
  auto source = std::make_unique<TPointONDSource>();
  source->Visible = true;
  source->Name = "Источник " + std::to_string(SourcesList.size() + 1);
  SourcesList.push_back(std::move(source));
  FillTree();
}

// Works only while a source itself is selected; with a substance selected, or nothing, the cast
// gives null and the click has no effect. The source stays selected afterwards, so several
// substances can be added in a row.
void TOND86TestsForm::AddIngredientClick() {
  auto* source = dynamic_cast<TPointONDSource*>(LastSelected);
  const int index = IngredientBox->currentIndex();
  if (source == nullptr || index < 0 || index >= static_cast<int>(IngredientDefs.size())) return;
  TSourceIngredient* substance = source->AddIngredient();
  // The definition is copied into the substance, so later edits there leave the list of
  // definitions as it was. The coefficient F is set separately, from the copied default.
  substance->Props = IngredientDefs[static_cast<std::size_t>(index)];
  substance->SetFkoef(substance->Props.defF);
  FillTree();
}

QTreeWidgetItem* TOND86TestsForm::AddNode(QTreeWidgetItem* parent, const std::string& text, TWorldBasis* object) {
  auto* item = parent == nullptr ? new QTreeWidgetItem(Tree) : new QTreeWidgetItem(parent);
  item->setText(0, Text(text));
  // The pointer is stored as void* made from a TWorldBasis*, so it must be read back as exactly
  // that type and only then cast to a derived one. The node does not own the object. The root
  // carries null and gets no state icon.
  item->setData(0, kObjectRole, QVariant::fromValue(static_cast<void*>(object)));
  if (object != nullptr) {
    const int state = object->Visible ? kStateVisible : kStateHidden;
    item->setData(0, kStateRole, state);
    item->setIcon(0, StateIcon(state));
  }
  return item;
}

// Rebuilds all nodes from SourcesList, so no tree item may be kept across a call. The selection
// survives because it is held as the object in LastSelected and looked up again among the new
// nodes; all branches come back expanded.
void TOND86TestsForm::FillTree() {
  Tree->clear();
  QTreeWidgetItem* root = AddNode(nullptr, "Источники", nullptr);
  // With nothing selected the root becomes current; otherwise this stays null until the node of
  // the selected object is met.
  QTreeWidgetItem* selected = LastSelected == nullptr ? root : nullptr;
  for (const auto& source : SourcesList) {
    QTreeWidgetItem* node = AddNode(root, source->Name, source.get());
    if (source.get() == LastSelected) selected = node;
    for (int i = 0; i < source->IngredientsCount(); ++i) {
      TSourceIngredient* substance = source->Ingredient(i);
      QTreeWidgetItem* leaf = AddNode(node, substance->Props.Name, substance);
      if (substance == LastSelected) selected = leaf;
    }
    node->setExpanded(true);
  }
  root->setExpanded(true);
  if (selected == nullptr) return;
  Tree->setCurrentItem(selected);
  // Setting the current item does not raise itemClicked, so the sheet has to be shown explicitly.
  if (LastSelected != nullptr) ShowSheet(LastSelected);
}

// A click on the root, which has no object, leaves both the selection and the sheet as they were.
void TOND86TestsForm::TreeNodeClicked(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  auto* object = static_cast<TWorldBasis*>(item->data(0, kObjectRole).value<void*>());
  if (object == nullptr) return;
  LastSelected = object;
  ShowSheet(object);
}

// The sheet is chosen by the object's run-time type; an object that is neither a source nor a
// substance gets an empty list.
void TOND86TestsForm::ShowSheet(TWorldBasis* object) {
  if (auto* source = dynamic_cast<TPointONDSource*>(object))
    airsheets::AddPointONDSourceToProxy(*ItemsList, source);
  else if (auto* substance = dynamic_cast<TSourceIngredient*>(object))
    airsheets::AddSourceIngredientToProxy(*ItemsList, substance);
  else
    ItemsList->AddEmptyList();
}

// Gives one text per grid row, empty where there is no item, so positions in the result match the
// rows.
std::vector<std::string> TOND86TestsForm::DistanceCells() const {
  std::vector<std::string> cells;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QTableWidgetItem* item = Grid->item(r, 0);
    cells.push_back(item == nullptr ? std::string() : item->text().toStdString());
  }
  return cells;
}

void TOND86TestsForm::RunTableClick() {
  try {
    // The distances and the wind are read before anything is cleared: if reading them throws, the
    // message is shown and the former table and chart remain.
    const std::vector<double> distances = ondtests::ReadDistances(DistanceCells(), kDataRows);
    auto* substance = dynamic_cast<TSourceIngredient*>(LastSelected);
    // Without distances or a selected substance the former results also stay.
    if (distances.empty() || substance == nullptr) return;
    // A ticked box takes the wind typed by the user. Otherwise Umax() of the substance's source is
    // used, and the 5 that the field starts with has no effect. A substance without a source is
    // calculated with 0.
    double u = 0;
    if (WindCheck->isChecked())
      u = CheckedStrToFloat(WindEdit->text().toStdString());
    else if (substance->ONDSource() != nullptr)
      u = substance->ONDSource()->Umax();
    WriteHeader();
    Series->clear();
    marks_->clear();
    XCArr = ondtests::AxisTable(*substance, u, distances);
    for (std::size_t r = 0; r < XCArr.size(); ++r) {
      const ondtests::TAxisRow& row = XCArr[r];
      // The grid takes ownership of the new item and deletes the one it replaces, so repeated runs
      // do not pile up items.
      Grid->setItem(static_cast<int>(r), 1, new QTableWidgetItem(Text(ondtests::TableText(row.s1))));
      Grid->setItem(static_cast<int>(r), 2, new QTableWidgetItem(Text(ondtests::TableText(row.C))));
      Series->append(row.x, row.C);
      marks_->append(row.x, row.C);
    }
    if (!XCArr.empty()) {
      const auto axes = Chart->chart()->axes();
      double maxX = 0;
      double maxC = 0;
      // Both maxima are searched for over all rows, so the distances need not be in ascending
      // order for the axes to fit.
      for (const ondtests::TAxisRow& row : XCArr) {
        maxX = std::max(maxX, row.x);
        maxC = std::max(maxC, row.C);
      }
      axes.at(0)->setRange(0, maxX > 0 ? maxX : 1);
      // Concentrations get 5 % of room above the peak: a peak of 0.4 gives an axis up to 0.42,
      // while the X axis ends exactly at the largest distance. If the maximum is zero the axis
      // runs to 1, so its range is never empty.
      axes.at(1)->setRange(0, maxC > 0 ? maxC * 1.05 : 1);
    }
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}
