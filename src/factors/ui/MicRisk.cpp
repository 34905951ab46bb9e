// The risk window of a calculation point.

#include "factors/ui/MicRisk.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QAbstractTableModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <exception>
#include <string>

#include "core/NumberText.h"
#include "factors/ui/RiskPropertyGrid.h"
#include "noise/model/NoiseLib.h"
#include "platform/UserInteraction.h"

namespace {

// Shows the risk figures of one bound calculation point on two tabs. RefreshLden copies Lden, Lday
// and Lnight from the point, and both calculations call it first, so a change in the point reaches
// the window at the next calculation. CalcOtherRisks writes the levels into the threshold models,
// then refills the value list and the inputs of the current model. CalcRecurseRisks stores one
// series per recursive model in RecurseResults, which the table model and the chart both read.
// Binding a point only reads its levels; results appear after one of the two calculations is
// called.
constexpr int kClientWidth = 668;
constexpr int kClientHeight = 439;
constexpr int kMaxSteps = 365000;
constexpr int kDefaultSteps = 50;
constexpr int kGridColumnWidth = 40;
constexpr int kGridRowHeight = 18;
constexpr int kValueListWidths[] = {108, 98};
constexpr int kPropsEditorWidths[] = {150, 267};
constexpr int kChartTopMargin = 16;
// The table's part of the page's width at first; the chart takes the rest.
constexpr int kTableShare = 300;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// A cell that shows a text and cannot be edited.
QTableWidgetItem* FixedCell(const std::string& text) {
  auto* item = new QTableWidgetItem(Text(text));
  // Only the editable flag is cleared, so the cell can still be clicked and selected, which
  // choosing a model by its row relies on.
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// Starts with no rows; the fillers insert them. The widths come as a reference to an array of
// exactly two, so an array of another length does not compile. The list has no parent until a
// layout takes it in.
QTableWidget* KeyValueList(const QString& key, const QString& value, const int (&widths)[2]) {
  auto* list = new QTableWidget(0, 2);
  list->setHorizontalHeaderLabels({key, value});
  list->verticalHeader()->hide();
  list->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  list->setColumnWidth(0, widths[0]);
  list->setColumnWidth(1, widths[1]);
  return list;
}

}  // namespace

// Reads the cells through the model with the default display role, so it copies what is shown,
// including the risk table's header row and column, which are ordinary cells there. The whole grid
// is turned into text in memory before it reaches the clipboard.
void GridToClipboard(const QAbstractItemModel& grid) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(static_cast<std::size_t>(grid.rowCount()));
  for (int r = 0; r < grid.rowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < grid.columnCount(); ++c) row.push_back(grid.index(r, c).data().toString().toStdString());
    rows.push_back(std::move(row));
  }
  QApplication::clipboard()->setText(Text(GridClipboardText(rows)));
}

// The table of the aggregated risk over the window's results.
class TRecurseTableModel : public QAbstractTableModel {
 public:
  TRecurseTableModel(QObject* parent, QBrush header) : QAbstractTableModel(parent), header_(std::move(header)) {}

  // Keeps only a pointer to the results: the vector must stay alive while the table is shown, and
  // this must be called again after it changes, because the row and column counts follow from it.
  // The reset makes the view drop what it knew of the former size.
  void SetResults(std::vector<std::string> aliases, const std::vector<std::vector<double>>* results) {
    beginResetModel();
    aliases_ = std::move(aliases);
    results_ = results;
    endResetModel();
  }
  // The first series sets the height, so the series are taken to be equally long. 50 steps give 51
  // rows, one of them the header.
  int rowCount(const QModelIndex& parent = {}) const override {
    if (parent.isValid() || Empty()) return 0;
    return static_cast<int>(results_->front().size()) + 1;
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || Empty() ? 0 : static_cast<int>(aliases_.size()) + 1;
  }
  // Called by the view for the cells it needs. Row 0 and column 0 get the header brush, since the
  // view's own headers are hidden; their texts come from RecurseTableCell like the others, with
  // the row and column passed on unshifted.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || Empty()) return {};
    const int r = index.row();
    const int c = index.column();
    if (role == Qt::BackgroundRole) return r == 0 || c == 0 ? QVariant(header_) : QVariant();
    if (role != Qt::DisplayRole) return {};
    return Text(micrisk::RecurseTableCell(aliases_, *results_, r, c));
  }

 private:
  // True before the first calculation as well, when the pointer is still null. It must be checked
  // before front() is taken.
  bool Empty() const { return results_ == nullptr || results_->empty(); }
  QBrush header_;
  std::vector<std::string> aliases_;
  const std::vector<std::vector<double>>* results_ = nullptr;
};

// Hands over a maker only; no window is built until the maker is called with its parent.
void InstallMicRiskPage() {
  InstallPointRiskPage([](QWidget* parent) { return new TMicRiskForm(parent); });
}

TMicRiskForm::TMicRiskForm(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
  setWindowTitle(QStringLiteral("Расчёт риска"));
  resize(kClientWidth, kClientHeight);
  PageControl1 = new QTabWidget(this);
  TabSheet1 = MakeAggregatedPage();
  TabSheet2 = MakeThresholdPage();
  PageControl1->addTab(TabSheet1, QStringLiteral("Агрегированный риск"));
  PageControl1->addTab(TabSheet2, QStringLiteral("Пороговые риски"));
  PageControl1->setCurrentWidget(TabSheet2);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  // A pointer into the list that Models owns, not to be deleted here. It gives CalcOtherRisks a
  // model to show before any row is clicked. The list must hold at least one model, as front() is
  // taken without a check.
  CurModel = Models.OtherRisksList().front().get();
}

QWidget* TMicRiskForm::MakeAggregatedPage() {
  auto* page = new QWidget;
  auto* params = new QGroupBox(QStringLiteral("Параметры"), page);
  PeriodTypeComboBox = new QComboBox(params);
  for (const std::string& name : micrisk::PeriodTypeNames()) PeriodTypeComboBox->addItem(Text(name));
  PeriodTypeComboBox->setCurrentIndex(0);
  PeriodSpinEdit = new QSpinBox(params);
  PeriodSpinEdit->setRange(1, kMaxSteps);
  PeriodSpinEdit->setValue(kDefaultSteps);
  auto* paramsLayout = new QHBoxLayout(params);
  paramsLayout->addWidget(new QLabel(QStringLiteral("Шаг расчёта"), params));
  paramsLayout->addWidget(PeriodTypeComboBox);
  paramsLayout->addWidget(new QLabel(QStringLiteral("Кол-во шагов"), params));
  paramsLayout->addWidget(PeriodSpinEdit);
  paramsLayout->addStretch(1);
  // Connected after the initial values are set, so building the page starts no calculation. Later
  // changes of the step type or count recalculate at once if a point is bound.
  connect(PeriodSpinEdit, &QSpinBox::valueChanged, this, [this](int) { CalcRecurseRisks(); });
  connect(PeriodTypeComboBox, &QComboBox::currentIndexChanged, this, [this](int) { CalcRecurseRisks(); });

  auto* table = new QGroupBox(QStringLiteral("Таблица"));
  RecurseStringGrid = new QTableView(table);
  // setModel does not take ownership, so the grid is made the model's parent and deletes it. The
  // button brush gives the first row and column the look of a header.
  recurseTable_ = new TRecurseTableModel(RecurseStringGrid, palette().button());
  RecurseStringGrid->setModel(recurseTable_);
  RecurseStringGrid->horizontalHeader()->hide();
  RecurseStringGrid->verticalHeader()->hide();
  RecurseStringGrid->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
  RecurseStringGrid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  RecurseStringGrid->installEventFilter(this);
  connect(RecurseStringGrid, &QTableView::doubleClicked, this, [this] { GridToClipboard(*recurseTable_); });
  auto* tableLayout = new QVBoxLayout(table);
  tableLayout->addWidget(RecurseStringGrid);

  auto* chartFrame = new QGroupBox(QStringLiteral("График"));
  auto* chart = new QChart;
  chart->setTitle(QString());
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setBackgroundBrush(Qt::white);
  // The axes are kept as members because they outlive the series: each calculation removes the
  // lines and attaches the new ones to these same two axes. The chart owns them after addAxis.
  stepsAxis_ = new QValueAxis;
  stepsAxis_->setLabelFormat(QStringLiteral("%g"));
  risksAxis_ = new QValueAxis;
  risksAxis_->setLabelFormat(QStringLiteral("%.3g"));
  chart->addAxis(stepsAxis_, Qt::AlignBottom);
  chart->addAxis(risksAxis_, Qt::AlignLeft);
  RecurseChart = new QChartView(chart);
  // Mouse events of a chart view arrive at its viewport, so the filter sits there, while for the
  // grid's key presses it sits on the grid itself.
  RecurseChart->viewport()->installEventFilter(this);
  auto* chartLayout = new QVBoxLayout(chartFrame);
  chartLayout->setContentsMargins(2, kChartTopMargin, 2, 2);
  chartLayout->addWidget(RecurseChart);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(table);
  split->addWidget(chartFrame);
  // 300 of the 668 pixels go to the table and 368 to the chart; the splitter scales the two to the
  // width it really has.
  split->setSizes({kTableShare, kClientWidth - kTableShare});
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(params);
  layout->addWidget(split, 1);
  return page;
}

QWidget* TMicRiskForm::MakeThresholdPage() {
  auto* page = new QWidget;
  auto* values = new QGroupBox(QStringLiteral("Значения"));
  ModelsValueList = KeyValueList(QStringLiteral("Модель"), QStringLiteral("Значение"), kValueListWidths);
  ModelsValueList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ModelsValueList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(ModelsValueList, &QTableWidget::cellClicked, this, [this](int row, int) { ModelsValueListClick(row); });
  auto* valuesLayout = new QVBoxLayout(values);
  valuesLayout->addWidget(ModelsValueList);

  auto* params = new QGroupBox(QStringLiteral("Парметры"));
  ModelNameLabel = new QLabel(params);
  ModelNameLabel->setWordWrap(true);
  ModelNameLabel->setStyleSheet(QStringLiteral("color: blue"));
  ModelFormulaLabel = new QLabel(params);
  ModelFormulaLabel->setWordWrap(true);
  ModelFormulaLabel->setStyleSheet(QStringLiteral("color: green"));
  ModelPropsEditor = KeyValueList(QStringLiteral("Параметр"), QStringLiteral("Значение"), kPropsEditorWidths);
  // Column 0 holds the input's name, so only a change in column 1 is a value to pass to the model.
  connect(ModelPropsEditor, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!fillingProps_ && item->column() == 1) ModelPropsEditorValidate(item->row());
  });
  auto* paramsLayout = new QVBoxLayout(params);
  paramsLayout->addWidget(ModelNameLabel);
  paramsLayout->addWidget(ModelFormulaLabel);
  paramsLayout->addWidget(ModelPropsEditor, 1);

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(values);
  split->addWidget(params);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(split);
  return page;
}

// Stops exceptions derived from std::exception; others pass through. The rest of the step is
// skipped: if RecurseRisks throws, RecurseResults keeps its former value and neither the table nor
// the chart is touched.
template <typename Step>
void TMicRiskForm::Reported(Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
}

// A null point leaves the former binding in place; ReleaseRiskMic is what clears it. The point is
// not owned, so it has to be released before it is destroyed.
void TMicRiskForm::SetRiskMic(TMicrofObj* point) {
  if (point == nullptr) return;
  RiskMic = point;
  RefreshLden();
}

void TMicRiskForm::RefreshLden() {
  if (RiskMic == nullptr) return;
  const micrisk::TPointLevels levels = micrisk::LevelsOf(*RiskMic);
  Lden = levels.Lden;
  Lday = levels.Lday;
  Lnight = levels.Lnight;
}

// Unlike CalcRecurseRisks, this also runs without a bound point: RefreshLden then changes nothing,
// and the levels read last, or the initial zeros, are used.
void TMicRiskForm::CalcOtherRisks() {
  Reported([this] {
    RefreshLden();
    // The levels go in before the list is filled, because the filling asks each model for its
    // Risk(). They are passed as Lden, Lday, Lnight, which is not the order in which the form
    // declares its fields.
    Models.WriteLevels({Lden, Lday, Lnight});
    FillModelsValueList();
    ShowModel(CurModel);
  });
}

void TMicRiskForm::CalcRecurseRisks() {
  if (RiskMic == nullptr) return;
  Reported([this] {
    RefreshLden();
    // The outer index is the model, in the order of RecurseList, and the inner one the step,
    // counted from 0. The table model points at this very vector, so the grid has to be refilled
    // right after the assignment.
    RecurseResults =
        Models.RecurseRisks({Lden, Lday, Lnight}, PeriodSpinEdit->value(), PeriodTypeComboBox->currentText().toStdString());
    FillRecurseGrid();
    FillRecurseChart();
  });
}

// Rows follow the order of OtherRisksList, and ModelsValueListClick uses the row number as an
// index into that list, so sorting or skipping rows here would select the wrong model. CurModel
// does not change when the rows are rebuilt.
void TMicRiskForm::FillModelsValueList() {
  const auto& models = Models.OtherRisksList();
  if (models.empty()) return;
  ModelsValueList->setRowCount(0);
  for (const auto& model : models) {
    const int row = ModelsValueList->rowCount();
    ModelsValueList->insertRow(row);
    ModelsValueList->setItem(row, 0, FixedCell(model->ModelAlias));
    ModelsValueList->setItem(row, 1, FixedCell(micrisk::RiskText(model->Risk())));
  }
}

void TMicRiskForm::FillRecurseGrid() {
  if (RecurseResults.empty()) return;
  std::vector<std::string> aliases;
  // The aliases must follow the order of the results, as both are addressed by the same column.
  for (const auto& model : Models.RecurseList()) aliases.push_back(model->ModelAlias);
  recurseTable_->SetResults(std::move(aliases), &RecurseResults);
  // The risks are written with four decimals: their columns are widened to show them whole.
  const int valueWidth = std::max(kGridColumnWidth, fontMetrics().horizontalAdvance(QStringLiteral("0.0000")) + 12);
  // Starts at 1: column 0 with the step numbers keeps the default width.
  for (int c = 1; c < recurseTable_->columnCount(); ++c) RecurseStringGrid->setColumnWidth(c, valueWidth);
}

void TMicRiskForm::FillRecurseChart() {
  if (RecurseResults.empty()) return;
  QChart* chart = RecurseChart->chart();
  // Also deletes the former series, so no pointer to them may be kept between calculations.
  chart->removeAllSeries();
  QValueAxis* steps = stepsAxis_;
  QValueAxis* risks = risksAxis_;
  double top = 0;
  for (std::size_t i = 0; i < RecurseResults.size(); ++i) {
    auto* series = new QLineSeries;
    series->setName(Text(Models.RecurseList()[i]->ModelAlias));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(RecurseResults[i].size()));
    for (std::size_t t = 0; t < RecurseResults[i].size(); ++t) {
      // Steps are numbered from 1, so element 0 is drawn at x = 1.
      points.append(QPointF(static_cast<double>(t + 1), RecurseResults[i][t]));
      top = std::max(top, RecurseResults[i][t]);
    }
    // The points are set in one go instead of being appended singly, which would notify the chart
    // for each of what may be hundreds of thousands.
    series->replace(points);
    chart->addSeries(series);
    // A series can be attached to an axis only once it belongs to the chart, hence after
    // addSeries.
    series->attachAxis(steps);
    series->attachAxis(risks);
  }
  // 50 steps give the range 1 to 50. A single step would give 1 to 1, so the upper end is at least
  // 2.
  steps->setRange(1, std::max<double>(2, static_cast<double>(RecurseResults.front().size())));
  // Leaves 5 % of room above the highest line: a top of 0.2 gives 0.21. If all risks are zero the
  // axis runs from 0 to 1.
  risks->setRange(0, top > 0 ? top * 1.05 : 1);
}

void TMicRiskForm::ShowModel(TCustomRisk* model) {
  if (model == nullptr) return;
  ModelNameLabel->setText(QStringLiteral("Название модели: ") + Text(model->ModelName));
  ModelFormulaLabel->setText(QStringLiteral("Формула: ") + Text(model->ModelFormula));
  // Filling the table raises itemChanged just as typing does; the flag keeps those changes from
  // being validated and written back into the model.
  fillingProps_ = true;
  ShowRiskProperties(*ModelPropsEditor, *model);
  fillingProps_ = false;
}

void TMicRiskForm::ModelsValueListClick(int row) {
  const auto& models = Models.OtherRisksList();
  if (row < 0 || row >= static_cast<int>(models.size())) return;
  CurModel = models[static_cast<std::size_t>(row)].get();
  Reported([this] { ShowModel(CurModel); });
}

// The input is found by the text in column 0, so the names shown must be those SetPropFromString
// knows. The value list is refilled afterwards, because a changed input changes the model's risk.
void TMicRiskForm::ModelPropsEditorValidate(int row) {
  if (CurModel == nullptr) return;
  const QTableWidgetItem* key = ModelPropsEditor->item(row, 0);
  const QTableWidgetItem* value = ModelPropsEditor->item(row, 1);
  if (key == nullptr || value == nullptr) return;
  // A text that is no number is told; a number outside the model's rule is dropped silently.
  Reported([&] {
    const std::string refusal =
        CurModel->SetPropFromString(key->text().toStdString(), value->text().toStdString());
    if (!refusal.empty()) platform::ShowMessage(refusal);
    FillModelsValueList();
  });
}

bool TMicRiskForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == RecurseStringGrid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_C) {
      GridToClipboard(*recurseTable_);
      // The key press ends here; otherwise the table view would handle Ctrl+C itself and put only
      // the current cell on the clipboard.
      return true;
    }
  }
  if (watched == RecurseChart->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    // Copies the chart as a picture at its present size on the screen.
    QApplication::clipboard()->setPixmap(RecurseChart->grab());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
