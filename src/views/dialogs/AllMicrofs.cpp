/*
 * Lists a world's calculation points, shows them as coloured table rows and recalculates them on
 * demand. The data passes through two stages: FillTheMicrofs walks the groups into list_, and
 * FillGrid turns list_ into rows_ and the rows into cells. Both hold plain pointers to objects the
 * world owns, so entries are pruned against the commander before their objects are read. A
 * recalculation works on list_, keeps the progress bar moving and reads BreakCalc after each
 * point.
 */
#include "views/dialogs/AllMicrofs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/UserInteraction.h"
#include "platform/Workbook.h"
#include "views/kit/ReportTelling.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"
#include "world/selection/WorldSelection.h"

namespace {

// The colour value keeps red in its lowest byte, so 0x0000FF becomes QColor(255, 0, 0) and
// 0xFF0000 becomes pure blue.
QColor Colour(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Indexed by table column. Column 1 has width 0 and is also hidden in the constructor.
constexpr int kColumnWidths[kAllMicrofsColumns] = {16, 0, 120, 147, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 143, 145};

}  // namespace

TAllMicrofsForm::TAllMicrofsForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Расчётные точки");
  const auto check = [](const char* caption) {
    auto* box = new QCheckBox(caption);
    box->setChecked(true);
    return box;
  };
  NeedDay = check("День");
  NeedNigth = check("Ночь");
  NeedPDK = check("Норматив");
  NeedPrev = check("Превышение");
  NeedIsolation = check("Изоляция");
  TerrCheckBox = check("Территория");
  FlatCheckBox = check("Помещение");
  auto* info = new QHBoxLayout;
  for (QCheckBox* box : {NeedDay, NeedNigth, NeedPDK, NeedPrev, NeedIsolation}) {
    info->addWidget(box);
    // These boxes change which rows a point gets, not which points are listed, so the existing
    // list is enough. The signal is clicked, which setChecked does not emit, so correcting a box
    // from code starts no second fill.
    connect(box, &QCheckBox::clicked, this, [this] { OptionClicked(); });
  }
  auto* infoBox = new QGroupBox("Информация для вывода");
  infoBox->setLayout(info);
  auto* kinds = new QHBoxLayout;
  for (QCheckBox* box : {TerrCheckBox, FlatCheckBox}) {
    kinds->addWidget(box);
    // Territory and room decide which points enter the list, so the groups have to be walked
    // again.
    connect(box, &QCheckBox::clicked, this, [this] { FillTheMicrofs(); });
  }
  auto* kindsBox = new QGroupBox("Тип РТ");
  kindsBox->setLayout(kinds);
  const auto button = [](const char* hint) {
    auto* b = new QToolButton;
    b->setText(hint);
    b->setToolTip(hint);
    return b;
  };
  SpeedButton1 = button("Отправить в Excel");
  SpeedButton2 = button("Обновить");
  SpeedButton3 = button("Пересчитать");
  SpeedButton4 = button("Остановить расчёт");
  SpeedButton3->setCheckable(true);
  SpeedButton4->setCheckable(true);
  // The exclusive pair shows the state of the calculation: one button is down while it runs, the
  // other while it is idle. RecalcTheMicrofs moves them with setChecked, which emits no clicked
  // and so starts nothing.
  auto* pair = new QButtonGroup(this);
  pair->addButton(SpeedButton3);
  pair->addButton(SpeedButton4);
  pair->setExclusive(true);
  SpeedButton4->setChecked(true);
  // The table's own stop acts while its recalculation runs.
  windowkit::LetActDuringWork(SpeedButton4);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SendGridToExcel(); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { FillTheMicrofs(); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { RecalcTheMicrofs(); });
  // Sets a flag and nothing more; the running loop sees it after the current point is done.
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { BreakCalc = true; });
  auto* options = new QHBoxLayout;
  options->addWidget(infoBox);
  options->addWidget(kindsBox);
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) options->addWidget(b);
  options->addStretch(1);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setMaximumHeight(6);
  ProgressBar1->setTextVisible(false);

  DayGrid = new QTableWidget(1, kAllMicrofsColumns);
  DayGrid->horizontalHeader()->hide();
  DayGrid->verticalHeader()->hide();
  DayGrid->horizontalHeader()->setDefaultSectionSize(40);
  // Without this low minimum the header would not let separator rows shrink to the 2 pixels
  // FillGrid gives them.
  DayGrid->verticalHeader()->setMinimumSectionSize(1);
  DayGrid->verticalHeader()->setDefaultSectionSize(18);
  DayGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DayGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  DayGrid->setWordWrap(false);
  for (int c = 0; c < kAllMicrofsColumns; ++c) DayGrid->setColumnWidth(c, kColumnWidths[c]);
  DayGrid->setColumnHidden(1, true);
  connect(DayGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { RowDoubleClicked(row); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addWidget(ProgressBar1);
  layout->addWidget(DayGrid, 1);
  resize(1200, 600);
  // With no world bound yet the list is empty, so this shows just the header row.
  FillGrid();
}

TAllMicrofsOptions TAllMicrofsForm::Options() const {
  TAllMicrofsOptions o;
  o.Day = NeedDay->isChecked();
  o.Night = NeedNigth->isChecked();
  o.Norm = NeedPDK->isChecked();
  o.Exceedance = NeedPrev->isChecked();
  o.Isolation = NeedIsolation->isChecked();
  o.Territory = TerrCheckBox->isChecked();
  o.Room = FlatCheckBox->isChecked();
  return o;
}

void TAllMicrofsForm::SetWorld(TWorld* fWorld, TMicrofsGroup* initialGroup) {
  CurWorld = fWorld;
  FirstGroup = initialGroup;
  FillTheMicrofs();
  if (CurWorld != nullptr && CurWorld->SoundCommander && CurWorld->SoundCommander->AutoCalc) RecalcTheMicrofs();
}

// Acts only for the bound world. The list is emptied before the refill, so neither list_ nor rows_
// keeps a pointer into the closing world.
void TAllMicrofsForm::ReleaseWorld(const TWorld* world) {
  if (world == nullptr || world != CurWorld) return;
  CurWorld = nullptr;
  FirstGroup = nullptr;
  list_.clear();
  FillGrid();
}

// Walks from the chosen group, or from the commander's root group when none was chosen. With
// neither available the start is null and the list comes out empty.
void TAllMicrofsForm::FillTheMicrofs() {
  TMicrofsGroup* start = FirstGroup;
  if (start == nullptr && CurWorld != nullptr && CurWorld->SoundCommander)
    start = CurWorld->SoundCommander->RootMicrofsGroup();
  list_ = ListTheMicrofs(start, Options());
  FillGrid();
}

void TAllMicrofsForm::PruneGone() {
  if (CurWorld == nullptr || !CurWorld->SoundCommander) {
    list_.clear();
    return;
  }
  const TSoundCommander& commander = *CurWorld->SoundCommander;
  // Only addresses are compared: an entry whose object the world deleted is never read.
  const auto present = [&commander](const TMicrofsListEntry& entry) {
    // An entry carries either a point or a group, and each kind is looked up in its own container
    // of the commander.
    if (entry.Point != nullptr)
      return std::any_of(commander.Microfs.begin(), commander.Microfs.end(),
                         [&entry](const auto& p) { return p.get() == entry.Point; });
    return std::find(commander.MicrofGroups.begin(), commander.MicrofGroups.end(), entry.Group) !=
           commander.MicrofGroups.end();
  };
  list_.erase(std::remove_if(list_.begin(), list_.end(), [&present](const auto& e) { return !present(e); }),
              list_.end());
}

void TAllMicrofsForm::FillGrid() {
  // Has to come first, because building the rows reads the names and levels of the listed objects.
  PruneGone();
  rows_ = FillAllMicrofsRows(list_, Options());
  DayGrid->clearContents();
  DayGrid->setRowCount(static_cast<int>(rows_.size()));
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
    const TAllMicrofsRow& row = rows_[static_cast<std::size_t>(r)];
    DayGrid->setRowHeight(r, row.Separator ? 2 : 18);
    for (int c = 0; c < kAllMicrofsColumns; ++c) {
      const std::string& text = row.Cells[static_cast<std::size_t>(c)];
      auto* item = new QTableWidgetItem(QString::fromStdString(text));
      item->setBackground(c == 0 ? Colour(kButtonFaceColour) : Colour(row.Info.BackgroundColor));
      // Red is decided per cell from its text, so one exceedance row can mix red and ordinary
      // values.
      item->setForeground(DrawnRed(row, text) ? Colour(kRedColour) : Colour(row.Info.ValsColor));
      QFont font = DayGrid->font();
      font.setBold(row.Info.boldVal);
      item->setFont(font);
      // Names in column 2 are aligned left; row 0 is the header and stays centred.
      item->setTextAlignment(c == 2 && r > 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
      DayGrid->setItem(r, c, item);
    }
  }
}

void TAllMicrofsForm::RecalcTheMicrofs() {
  PruneGone();
  // Cleared before the run, or a stop pressed earlier would end this one after its first point.
  BreakCalc = false;
  SpeedButton3->setChecked(true);
  bool finished = true;
  if (!list_.empty()) {
    // Positions are list indexes plus one and include group entries. For a group followed by four
    // points the range is 1 to 5 and the bar receives 2, 3, 4 and 5.
    ProgressBar1->setRange(1, static_cast<int>(list_.size()));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      // The leading :: selects the free function; without it the name would mean this method.
      finished = ::RecalcTheMicrofs(
          list_,
          [this](int position) {
            ProgressBar1->setValue(position);
            if (AfterEachPoint) AfterEachPoint();
          },
          [this] { return BreakCalc; });
    } catch (const std::exception& e) {
      // The exception is handled here, so the cursor, progress bar and buttons below are restored
      // after a failure too.
      finished = false;
      platform::ShowMessage(std::string("Ошибка при расчёте точек: ") + e.what());
    }
    ProgressBar1->setValue(ProgressBar1->minimum());
    QApplication::restoreOverrideCursor();
  }
  SpeedButton4->setChecked(true);
  // A stopped or failed run leaves the cells as they were. An empty list counts as finished.
  if (finished) FillGrid();
}

void TAllMicrofsForm::SendGridToExcel() {
  platform::Workbook book;
  // Writes rows_ from the last fill, so the sheet follows what the grid shows and calculates
  // nothing.
  WriteRowsToSheet(rows_, book);
  ShowTableWorkbook(book);
}

void TAllMicrofsForm::OptionClicked() {
  TAllMicrofsOptions o = Options();
  // With both periods switched off, day comes back on. Night is never altered there, so the day
  // box is the only one to write back.
  KeepDayOrNight(o);
  NeedDay->setChecked(o.Day);
  FillGrid();
}

void TAllMicrofsForm::RowDoubleClicked(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  // Header, group and separator rows carry no point, so a double click on them ends below.
  TMicrofObj* point = rows_[static_cast<std::size_t>(row)].Point;
  if (point == nullptr || CurWorld == nullptr) return;
  PruneGone();
  // The row's pointer may be older than a deletion in the world. It is compared by address with
  // the pruned list and used only if still there.
  if (std::none_of(list_.begin(), list_.end(), [point](const auto& e) { return e.Point == point; })) return;
  AddToSelection(*CurWorld, point, false, false);
  if (OpenMicrof) OpenMicrof(point);
}
