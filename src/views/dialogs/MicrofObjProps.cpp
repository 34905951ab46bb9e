/*
 * Drives the window of one calculation point: its level header, property sheet, day and night
 * report grids, risk page and the copying of properties between points. SetMicrof ties the window
 * to a point through Mic and the point's VisualEditor, and Release undoes both. FillLpHeader is
 * the central refresh: it recalculates the point if AutoCalc is set, then rebuilds the grids, the
 * header and the risks. Opening, accepted edits, Recalc and window activation lead to it. The
 * handlers test Mic first, because the window can outlive its hold on the point.
 */
#include "views/dialogs/MicrofObjProps.h"

#include "views/kit/ValueListEditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTime>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "noise/calculation/MicrofReports.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/SourceReports.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/Feedback.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/dialogs/AllMicrofsTable.h"
#include "views/kit/ReportTelling.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"
#include "world/selection/WorldSelection.h"

namespace {

// TColor keeps red in the low byte, so the channels are taken from the bottom up: 0x008000 gives
// (0, 128, 0) and 0x0000FF gives (255, 0, 0).
QColor Colour(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QTableWidget* ReportGrid() {
  auto* grid = new QTableWidget(1, kReportColumns);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // Separator rows are set to 2 pixels, so the smallest allowed row height is lowered to make room
  // for them.
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setDefaultSectionSize(18);
  grid->horizontalHeader()->setDefaultSectionSize(50);
  grid->setColumnWidth(0, 12);
  grid->setColumnWidth(1, 1);
  grid->setColumnWidth(2, 140);
  grid->setColumnWidth(3, 140);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  return grid;
}

}  // namespace

TMicrofObjPropsForm::TMicrofObjPropsForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  // The window is made with new and deletes itself once closed, so a pointer to it must not be
  // used after that. Release clears the one kept in the point.
  setAttribute(Qt::WA_DeleteOnClose);
  refreshAction_ =
      std::make_unique<windowkit::TSheetAction>("Обновить", [this](TProxyProperties&) { RefreshMicView(); });
  MakeReport = [](TMicrofObj& mic, int kind) {
    platform::PersonFeedback person("Отчёт по расчётной точке «" + mic.Name + "»");
    // The point of a composite source reports all its sources as the protocol of that source's
    // incoming level.
    if (mic.ComplexSound != nullptr && kind == kMicrofReportAllSources) {
      TellReport(CompanionPointReportToExcel(mic, person));
    } else {
      TellReport(MicrofReportToExcel(mic, kind, person));
    }
  };
  setWindowTitle("РТ");
  ToolBar = new QToolBar;
  const auto action = [this](const char* caption, const char* hint, std::function<void()> handler) {
    return windowkit::AddToolAction(ToolBar, this, caption, hint, std::move(handler));
  };
  // The kind is fixed when the button is made, while Mic and MakeReport are read at the click. A
  // button therefore follows the point shown at that moment and a handler that was replaced later.
  const auto report = [this](int kind) {
    return [this, kind] {
      if (Mic != nullptr && MakeReport) MakeReport(*Mic, kind);
    };
  };
  RecalcAction = action("Пересчитать УЗД", "Расчёт уровня звукового давления в точке", [this] { Recalc(); });
  AllReportAction = action("Все источники", "Отчёт по всем источникам", report(0));
  PulseNoPulseReportAction = action("Раздельно постоянные/непостоянные",
                                    "Раздельный отчёт по постоянным и непостоянным источникам шума", report(1));
  SummaryReportAction = action("Сводка", "Сводный отчёт - только итоговые значения", report(2));

  HeaderGrid = new QTableWidget(3, 12);
  HeaderGrid->horizontalHeader()->hide();
  HeaderGrid->verticalHeader()->hide();
  // The default size first: it sets every column, the caption column's 140 pixels too.
  HeaderGrid->horizontalHeader()->setDefaultSectionSize(52);
  HeaderGrid->setColumnWidth(0, 140);
  HeaderGrid->verticalHeader()->setDefaultSectionSize(20);
  HeaderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  HeaderGrid->setMaximumHeight(5 * 20 + 6);
  auto* headerLayout = new QVBoxLayout;
  headerLayout->addWidget(HeaderGrid);
  HeaderGroup = new QGroupBox("Уровни звукового давления в точке ");
  HeaderGroup->setLayout(headerLayout);

  PageControl = new QTabWidget;
  auto* propsPage = new QWidget;
  ItemsEditor = windowkit::AddSheetEditor(propsPage, ItemsList);
  ItemsList.MicrofHost = this;
  // Every accepted edit refreshes the level header.
  ItemsList.AfterEachValidateProc = [this] { FillLpHeader(); };
  PageControl->addTab(propsPage, "Свойства РТ");
  DayGrid = ReportGrid();
  NightGrid = ReportGrid();
  PageControl->addTab(DayGrid, "Отчёт (7.00-23.00)");
  PageControl->addTab(NightGrid, "Отчёт (23.00-7.00)");
  RiskPanel = new QWidget;
  // The layout installs itself on RiskPanel; SetMicrof later reaches it through layout() to put
  // the risk page in, so it must exist even while the page is empty.
  new QVBoxLayout(RiskPanel);
  PageControl->addTab(RiskPanel, "Риски");
  connect(DayGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ReportDoubleClicked(DayGrid, row); });
  connect(NightGrid, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int) { ReportDoubleClicked(NightGrid, row); });

  auto* copyPage = new QWidget;
  auto* options = new QVBoxLayout;
  const char* captions[3] = {"применить свойства выбранной в списке расчётной точки к этой расчётной точке",
                             "применить свойства этой расчётной точки для всех выделенных в списке расчётных точек",
                             "применить свойства этой расчётной точки для выбранной группы и её подгрупп"};
  for (int i = 0; i < 3; ++i) {
    CopyOption[i] = new QRadioButton(captions[i]);
    options->addWidget(CopyOption[i]);
  }
  CopyOption[0]->setChecked(true);
  auto* optionBox = new QGroupBox("Выберите действие");
  optionBox->setLayout(options);
  PointsCheckList = new QListWidget;
  GroupsCheckList = new QListWidget;
  auto* pointsLayout = new QVBoxLayout;
  pointsLayout->addWidget(PointsCheckList);
  auto* pointsBox = new QGroupBox("Список расчётных точек");
  pointsBox->setLayout(pointsLayout);
  auto* groupsLayout = new QVBoxLayout;
  groupsLayout->addWidget(GroupsCheckList);
  auto* groupsBox = new QGroupBox("Список групп");
  groupsBox->setLayout(groupsLayout);
  auto* lists = new QHBoxLayout;
  lists->addWidget(pointsBox);
  lists->addWidget(groupsBox);
  ApplyCopyButton = new QPushButton("Применить выбранное действие");
  auto* copyLayout = new QVBoxLayout(copyPage);
  copyLayout->addWidget(optionBox);
  copyLayout->addLayout(lists, 1);
  copyLayout->addWidget(ApplyCopyButton, 0, Qt::AlignRight);
  PageControl->addTab(copyPage, "Копирование");
  connect(PointsCheckList, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { CopyItemChanged(PointsCheckList, item); });
  connect(GroupsCheckList, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { CopyItemChanged(GroupsCheckList, item); });
  connect(ApplyCopyButton, &QPushButton::clicked, this, [this] { DoCopyOperation(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToolBar);
  layout->addWidget(HeaderGroup);
  layout->addWidget(PageControl, 1);
  PageControl->setCurrentIndex(0);
  resize(900, 620);
}

TMicrofObjPropsForm::~TMicrofObjPropsForm() {
  // Covers a window destroyed without a close event. After closeEvent Mic is already null, and the
  // point is not touched a second time.
  Release();
  // The editor goes before the engine it draws from.
  ItemsList.SetEditor(nullptr);
  delete ItemsEditor;
}

// The header goes first because it may recalculate the point, and the sheet is rebuilt after that.
void TMicrofObjPropsForm::RefreshMicView() {
  FillLpHeader();
  ItemsList.ReAddValuseList();
}

// Cuts the link between window and point from both sides. VisualEditor is cleared only while it
// still names this window, so the link of another editor stays. With Mic null, the recalculation,
// refill, copy and report handlers return without doing anything, and repeated calls are expected:
// CloseEditor, closeEvent and the destructor can follow one another.
void TMicrofObjPropsForm::Release() {
  if (Mic != nullptr && Mic->VisualEditor == this) Mic->VisualEditor = nullptr;
  Mic = nullptr;
  ItemsList.AddEmptyList();
  ItemsList.CurObject = nullptr;
  ItemsList.CurProc = {};
  // The risk window's own controls recalculate too: it must not keep a point that may go.
  if (MicRiskForm != nullptr) MicRiskForm->ReleaseRiskMic();
}

// Keeps one editor for a point: if it has one, that window is brought forward instead of a second
// being made. The result is null when the existing editor is of another class, so callers must be
// ready for that.
TMicrofObjPropsForm* TMicrofObjPropsForm::OpenMicrof(TMicrofObj& mic) {
  if (mic.VisualEditor != nullptr) {
    mic.VisualEditor->BringBack();
    return dynamic_cast<TMicrofObjPropsForm*>(mic.VisualEditor);
  }
  auto* form = new TMicrofObjPropsForm;
  form->SetMicrof(&mic);
  form->show();
  return form;
}

// Passing another point releases the former one first; passing null leaves the window without a
// point. Passing the same point again skips the release and refills everything.
void TMicrofObjPropsForm::SetMicrof(TMicrofObj* fMic) {
  if (Mic != nullptr && Mic != fMic) Release();
  Mic = fMic;
  if (Mic == nullptr) return;
  Mic->VisualEditor = this;
  // The separate report is offered for points that do not belong to a room.
  PulseNoPulseReportAction->setEnabled(Mic->ParentRoom == nullptr);
  // The risk page is made once, at the first point shown after a maker has been supplied, and is
  // then reused for later points.
  if (MicRiskForm == nullptr && PointRiskPageMaker()) {
    MicRiskForm = PointRiskPageMaker()(RiskPanel);
    RiskPanel->layout()->addWidget(MicRiskForm->PageWidget());
  }
  // The risk page must get the point before FillLpHeader, which ends by asking that page to
  // calculate.
  if (MicRiskForm != nullptr) MicRiskForm->SetRiskMic(Mic);
  FillLpHeader();
  FillMicrofsList();
  ItemsList.AddMicrofPropsToProxy(Mic);
}

// Needs a point: Mic is dereferenced unchecked, so Recalc and FillLpHeader test it first. An
// exception derived from std::exception is told to the user and goes no further, which lets the
// cursor and the button be restored after a failure too.
void TMicrofObjPropsForm::CalcPoint() {
  RecalcAction->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    platform::PersonFeedback person(PointCalculationWork(*Mic));
    CalculatePointAlone(*Mic, person);
    // Reached only if the calculation did not throw, so failed runs are not counted.
    ++Calculations;
  } catch (const std::exception&) {
    // current_exception yields the active exception only inside a handler, so the cause has to be
    // taken here.
    platform::ShowMessage(PointFailureText(*Mic, std::current_exception()));
  }
  QApplication::restoreOverrideCursor();
  RecalcAction->setEnabled(true);
  // The object tree's sheet of the point shows the levels just calculated.
  platform::MainWindow().ShowSelectedObjectProperties();
}

void TMicrofObjPropsForm::Recalc() {
  if (Mic == nullptr) return;
  QElapsedTimer clock;
  clock.start();
  CalcPoint();
  // The milliseconds are laid on midnight to get a clock text: 75400 ms is shown as 00:01:15. The
  // fraction is dropped, and a run of 24 hours or more would start again from zero.
  const QTime elapsed = QTime(0, 0).addMSecs(static_cast<int>(clock.elapsed()));
  HeaderGroup->setTitle("Уровни звукового давления в точке (время на расчёт: " + elapsed.toString("hh:mm:ss") + ")");
  // The point was just calculated: not once more for the refill.
  const bool autoCalc = Mic->AutoCalc;
  Mic->AutoCalc = false;
  FillLpHeader();
  Mic->AutoCalc = autoCalc;
}

// With AutoCalc set, each call is a full calculation, including those from accepted edits and
// window activation. Otherwise the levels the point already holds are shown, after GetPDU if the
// world's commander has any MicrofTips.
void TMicrofObjPropsForm::FillLpHeader() {
  if (Mic == nullptr) return;
  if (Mic->AutoCalc) {
    CalcPoint();
  } else if (Mic->ParentWorld != nullptr && Mic->ParentWorld->SoundCommander &&
             !Mic->ParentWorld->SoundCommander->MicrofTips.empty()) {
    Mic->GetPDU();
  }
  MakeGrids();
  setWindowTitle(QString::fromStdString(Mic->Name));
  const std::vector<THeaderRow> rows = HeaderGridRows(*Mic);
  HeaderGrid->clearContents();
  HeaderGrid->setRowCount(static_cast<int>(rows.size()));
  // Row 0 and column 0 carry the caption background. Text is green in row 1, blue in row 2 and
  // black elsewhere, but an exceeding cell turns red in any row. The 12 must match the column
  // count HeaderGrid was made with.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < 12; ++c) {
      const THeaderCell& cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      auto* item = new QTableWidgetItem(QString::fromStdString(cell.Text));
      item->setTextAlignment(Qt::AlignCenter);
      item->setBackground(r == 0 || c == 0 ? Colour(kInfoColour) : QColor(Qt::white));
      QColor text = r == 1 ? QColor(0, 128, 0) : r == 2 ? QColor(Qt::blue) : QColor(Qt::black);
      if (cell.Exceeds) text = QColor(Qt::red);
      item->setForeground(text);
      HeaderGrid->setItem(r, c, item);
    }
  // Widths are fitted after the cells are filled, since they depend on the new texts.
  windowkit::FitColumnsToTexts(*HeaderGrid);
  // The risks follow the levels just shown; the risk window tells its own failures.
  if (MicRiskForm != nullptr) {
    MicRiskForm->CalcRecurseRisks();
    MicRiskForm->CalcOtherRisks();
  }
}

void TMicrofObjPropsForm::ShowReportRows(QTableWidget* grid, const std::vector<TReportRow>& rows) {
  grid->clearContents();
  grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TReportRow& row = rows[static_cast<std::size_t>(r)];
    grid->setRowHeight(r, row.Separator ? 2 : 18);
    for (int c = 0; c < kReportColumns; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row.Cells[static_cast<std::size_t>(c)]));
      // Column 0 keeps the button colour whatever the row's background is. Columns up to 3 take
      // the name colour and weight, and those from 4 on the value ones: column 3 uses NamesColor
      // and boldName, column 4 ValsColor and boldVal. ReportCellRed overrides either colour.
      item->setBackground(c == 0 ? Colour(kButtonFaceColour) : Colour(row.Info.BackgroundColor));
      const bool values = c > 3;
      item->setForeground(ReportCellRed(row, c) ? QColor(Qt::red)
                                                : Colour(values ? row.Info.ValsColor : row.Info.NamesColor));
      QFont font = grid->font();
      font.setBold(values ? row.Info.boldVal : row.Info.boldName);
      item->setFont(font);
      // Texts in column 2 are left-aligned below the first row; the first row and the other
      // columns are centred.
      item->setTextAlignment(c == 2 && r > 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
      grid->setItem(r, c, item);
    }
  }
  windowkit::FitColumnsToTexts(*grid);
}

// The rows are kept beside the grids because a double click finds its source by row number. Rows
// and grid must be refilled together, or a click would open the source of another line.
void TMicrofObjPropsForm::MakeGrids() {
  if (Mic == nullptr) return;
  dayRows_ = ReportGridRows(*Mic, false);
  nightRows_ = ReportGridRows(*Mic, true);
  ShowReportRows(DayGrid, dayRows_);
  ShowReportRows(NightGrid, nightRows_);
}

// The row number indexes the rows kept by MakeGrids for the same grid. Rows with no Source, such
// as one that stands for no single source, do nothing.
void TMicrofObjPropsForm::ReportDoubleClicked(QTableWidget* grid, int row) {
  const std::vector<TReportRow>& rows = grid == DayGrid ? dayRows_ : nightRows_;
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  TSoundObj* source = rows[static_cast<std::size_t>(row)].Source;
  if (source == nullptr || Mic == nullptr || Mic->ParentWorld == nullptr || !Mic->ParentWorld->SoundCommander) return;
  // A source deleted since the grids were made is not touched.
  const auto& sounds = Mic->ParentWorld->SoundCommander->Sounds;
  // Only addresses are compared, so source is not dereferenced until it has been found among the
  // living sounds.
  if (std::none_of(sounds.begin(), sounds.end(), [source](const auto& s) { return s.get() == source; })) return;
  if (Mic->ParentWorld != nullptr) AddToSelection(*Mic->ParentWorld, source, false, true);
  if (OpenSoundProps) OpenSoundProps(source);
}

// Rebuilds both lists so that line i stands for OtherMicrofs[i] or OtherGroups[i]; DoCopyOperation
// relies on this pairing. Without a point, world or commander the lists stay empty. Earlier ticks
// go with the cleared lines.
void TMicrofObjPropsForm::FillMicrofsList() {
  // Changes to list lines can raise itemChanged; the flag makes CopyItemChanged ignore them during
  // the filling.
  filling_ = true;
  PointsCheckList->clear();
  GroupsCheckList->clear();
  OtherMicrofs.clear();
  OtherGroups.clear();
  const TSoundCommander* commander =
      Mic != nullptr && Mic->ParentWorld != nullptr ? Mic->ParentWorld->SoundCommander.get() : nullptr;
  if (commander != nullptr) {
    OtherMicrofs = CopyPointList(*commander);
    for (TMicrofObj* point : OtherMicrofs) windowkit::AddCheckLine(PointsCheckList, QString::fromStdString(point->Name));
    for (const TGroupLine& line : CopyGroupList(*commander)) {
      OtherGroups.push_back(line.Group);
      windowkit::AddCheckLine(GroupsCheckList, QString::fromStdString(line.Text));
    }
  }
  filling_ = false;
}

void TMicrofObjPropsForm::CopyItemChanged(QListWidget* list, QListWidgetItem* item) {
  if (filling_ || !CopyOption[0]->isChecked() || item->checkState() != Qt::Checked) return;
  // Option 0 copies from one point: the others of the point list are unchecked.
  filling_ = true;
  const int keep = list == PointsCheckList ? PointsCheckList->row(item) : PointsCheckList->currentRow();
  // setCheckState raises itemChanged again for each line it changes; with filling_ set those
  // nested calls return at once.
  for (int i = 0; i < PointsCheckList->count(); ++i)
    if (i != keep) PointsCheckList->item(i)->setCheckState(Qt::Unchecked);
  filling_ = false;
}

// Turns the ticked lines back into points and groups by their index, then leaves the copying to
// CopyPointProps. Both lists are passed for each option, with the option number telling which way
// to copy.
void TMicrofObjPropsForm::DoCopyOperation() {
  if (Mic == nullptr) return;
  std::vector<TMicrofObj*> points;
  for (int i = 0; i < PointsCheckList->count() && i < static_cast<int>(OtherMicrofs.size()); ++i)
    if (PointsCheckList->item(i)->checkState() == Qt::Checked) points.push_back(OtherMicrofs[static_cast<std::size_t>(i)]);
  std::vector<TMicrofsGroup*> groups;
  for (int i = 0; i < GroupsCheckList->count() && i < static_cast<int>(OtherGroups.size()); ++i)
    if (GroupsCheckList->item(i)->checkState() == Qt::Checked) groups.push_back(OtherGroups[static_cast<std::size_t>(i)]);
  const int option = CopyOption[0]->isChecked() ? 0 : CopyOption[1]->isChecked() ? 1 : 2;
  try {
    CopyPointProps(*Mic, option, points, groups);
  } catch (const std::exception&) {
    platform::ShowMessage("Ошибка при проведении операции!");
    // A failed copy ends here, before the page is switched or the point recalculated.
    return;
  }
  // In option 0 this point receives the properties, so its sheet is brought up and its levels are
  // calculated anew. The other options write to other points and leave this window as it is.
  if (option == 0) {
    PageControl->setCurrentIndex(0);
    Recalc();
  }
}

// The point is let go before closing; the Release in closeEvent then finds Mic null. Closing also
// schedules the deletion of the window, so the caller should not use it afterwards.
void TMicrofObjPropsForm::CloseEditor() {
  Release();
  close();
}

void TMicrofObjPropsForm::TellCloseFailure(const std::string& text) { platform::ShowMessage(text); }

void TMicrofObjPropsForm::BringBack() { windowkit::BringBack(this); }

// Rebuilds the property sheet alone; the levels are neither recalculated nor redrawn here.
void TMicrofObjPropsForm::RefreshPlacement() {
  ItemsList.ReAddValuseList();
}

void TMicrofObjPropsForm::closeEvent(QCloseEvent* event) {
  Release();
  QWidget::closeEvent(event);
}

void TMicrofObjPropsForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange comes both when the window gains and when it loses activation, and
  // isActiveWindow keeps the gain. The refill picks up changes made in other windows meanwhile,
  // such as renamed or added points.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Mic != nullptr) {
    FillLpHeader();
    FillMicrofsList();
  }
}
