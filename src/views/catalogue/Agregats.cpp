/*
 * Runs the frame of the catalogue window: its tabs, the current page, the record and pick buttons
 * and the locks of protected rows, while the records stay in data_. Control goes both ways: the
 * window hands page choices and clicks to data_, which answers through RecordChanged and
 * CategoriesChanged, and those redraw one page or the category box. Page numbers start at 1 and
 * tab indexes at 0, hence the steps by one throughout. A pick starts in one of the two ShowFor
 * methods, gets its buttons in showEvent and is dropped in closeEvent.
 */
#include "views/catalogue/Agregats.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/catalogue/CatalogueGrid.h"

// The callbacks are set before Create() so that its FillLists can fill the category box.
// RefreshPage does nothing while building_ is true, because opening the data sets may report
// records page by page; the loop then loads each page once.
TAgregatsForm::TAgregatsForm(platform::SqlDatabase& db, QWidget* parent) : QWidget(parent, Qt::Window), data_(db) {
  setWindowTitle(kCatalogueCaption);
  data_.RecordChanged = [this](int page) { RefreshPage(page); };
  data_.CategoriesChanged = [this] { FillCategoryBox(); };
  BuildWindow();
  data_.Create();
  building_ = false;
  for (int page = 1; page <= kCataloguePageCount; ++page) RefreshPage(page);
  ShowPickButtons(false);
  resize(1100, 860);
}

TAgregatsForm::~TAgregatsForm() {
  // The data sets outlive no widget: their callbacks go first.
  data_.RecordChanged = nullptr;
  // Members are destroyed in reverse order, pages_ before data_, so a late callback would reach
  // page views that are already gone.
  data_.CategoriesChanged = nullptr;
}

void TAgregatsForm::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget;
  layout->addWidget(PageControl, 1);
  for (int page = 1; page <= kCataloguePageCount; ++page) BuildPage(page);
  // Connected after the pages are built: the first tab added becomes current and would otherwise
  // be reported as a choice.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) { PageClicked(index); });

  auto* bottom = new QHBoxLayout;
  RequeryButton = new QToolButton;
  RequeryButton->setText("Обновить таблицы");
  RequeryButton->setToolTip("Обновить таблицы");
  RequeryButton->setAutoRaise(true);
  connect(RequeryButton, &QToolButton::clicked, this, [this] {
    data_.RequeryTables();
    RefreshActions();
  });
  bottom->addWidget(RequeryButton);
  bottom->addStretch(1);
  LevelPanel = new QFrame;
  LevelPanel->setFixedWidth(28);
  LevelPanel->setFixedHeight(22);
  LevelPanel->setFrameShape(QFrame::Panel);
  LevelPanel->installEventFilter(this);
  bottom->addWidget(LevelPanel);
  layout->addLayout(bottom);
}

// Returns 0 when no tab is current; DataSetOfPage answers that number with the fan table.
int TAgregatsForm::ActivePage() const {
  const int index = PageControl->currentIndex();
  return index < 0 ? 0 : index + 1;
}

void TAgregatsForm::PageClicked(int index) {
  if (building_ || index < 0) return;
  data_.PageChosen(index + 1);
  RefreshActions();
}

// Page 0, the value after Create(), matches no tab: with hideOther false the tabs all become
// visible and the current one stays.
void TAgregatsForm::SetCurPage(int page, bool hideOther) {
  data_.CurPage = page;
  for (int number = 1; number <= kCataloguePageCount; ++number) {
    if (number == page) {
      PageControl->setTabVisible(number - 1, true);
      // Signals are blocked so that this change does not come back through PageClicked as a choice
      // by the user.
      PageControl->blockSignals(true);
      PageControl->setCurrentIndex(number - 1);
      PageControl->blockSignals(false);
    } else {
      PageControl->setTabVisible(number - 1, !hideOther);
    }
  }
  // Takes the tab really shown instead of the argument, since page 0 selects none.
  data_.SetCurDataSet(ActivePage());
  RefreshActions();
}

void TAgregatsForm::AgregatsShow() {
  show();
  raise();
  activateWindow();
  // Comes after show(), because showEvent puts a window without a pick back on its first tab.
  // CurPage brings back the page last chosen.
  SetCurPage(data_.CurPage, false);
}

void TAgregatsForm::ShowForSoundPick(int page, TSoundObj* snd, ICatalogueRequester* requester) {
  SetCurPage(page, true);
  // The target of the pick is stored before show(), as showEvent asks data_.Picking() to decide on
  // the pick buttons.
  data_.SenderSnd = snd;
  data_.SenderForm = requester;
  data_.SenderObj = nullptr;
  show();
  raise();
  activateWindow();
}

void TAgregatsForm::ShowForConstructionPick(int page, TWorld* world, ICatalogueRequester* requester,
                                            TSoundWallIsolation* isolation, TSoundWallAbsorption* absorption) {
  SetCurPage(page, true);
  data_.SenderSnd = nullptr;
  data_.SenderForm = requester;
  data_.SenderObj = world;
  data_.PIsolation = isolation;
  data_.PAbsorption = absorption;
  show();
  raise();
  activateWindow();
}

void TAgregatsForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Opening again also binds the detail sets to the rows their masters stand on now.
  data_.OpenTabes();
  if (!data_.Picking()) {
    for (int number = 1; number <= kCataloguePageCount; ++number) PageControl->setTabVisible(number - 1, true);
    PageControl->blockSignals(true);
    PageControl->setCurrentIndex(0);
    PageControl->blockSignals(false);
    ShowPickButtons(false);
  } else {
    ShowPickButtons(true);
  }
  data_.SetCurDataSet(ActivePage());
  RefreshActions();
}

// Ends a pick whether a record was taken or the window was just closed, so the next plain opening
// starts without a target.
void TAgregatsForm::closeEvent(QCloseEvent* event) {
  data_.ClearPick();
  ShowPickButtons(false);
  QWidget::closeEvent(event);
}

bool TAgregatsForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LevelPanel && event->type() == QEvent::MouseButtonPress) {
    // The click may complete the unlocking or cancel it, so the locks are applied again straight
    // after it.
    data_.LevelPanelClick(ActivePage());
    ApplyLocks();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TAgregatsForm::ShowPickButtons(bool shown) {
  for (TCataloguePageView& view : pages_)
    if (view.PickButton != nullptr) view.PickButton->setVisible(shown);
}

void TAgregatsForm::Pick(int page) {
  // The window stays open when nothing was copied, so that another record can be tried.
  if (data_.Pick(page)) close();
}

// Rows keep the order of SSGroups, so a row number is also an index for ChooseCategory. Row 0
// agrees with FillLists, which has just made the first category current; blocked signals keep the
// refill from counting as a choice.
void TAgregatsForm::FillCategoryBox() {
  if (CategoryBox == nullptr) return;
  CategoryBox->blockSignals(true);
  CategoryBox->clear();
  for (const auto& [id, name] : data_.SSGroups) CategoryBox->addItem(QString::fromStdString(name));
  if (!data_.SSGroups.empty()) CategoryBox->setCurrentIndex(0);
  CategoryBox->blockSignals(false);
}

void TAgregatsForm::RefreshActions() {
  for (TCataloguePageView& view : pages_) {
    if (view.NewButton != nullptr) view.NewButton->setEnabled(data_.AddNewRecEnabled);
  }
  ApplyLocks();
}

// Covers the tables that have a marker column. Each lock is judged on the current row, so this
// must run again after a scroll, a page change or a change of the protection level. It uses the
// page widgets without testing them and must not run before BuildWindow is done.
void TAgregatsForm::ApplyLocks() {
  const bool scaleLocked = data_.Locked(data_.KorrScaleDataSet);
  TCataloguePageView& scales = PageView(kPageKorrScale);
  scales.Editors->SetEnabled(!scaleLocked);
  scales.Grid->Model()->GridEditable = !scaleLocked;
  scales.DeleteButton->setEnabled(!scaleLocked);

  const bool normLocked = data_.Locked(data_.MicrofTipsDataSet);
  TCataloguePageView& norms = PageView(kPageMicrofTips);
  norms.Editors->SetEnabled(!normLocked);
  norms.DeleteButton->setEnabled(!normLocked);

  TCataloguePageView& sources = PageView(kPageSources);
  sources.Grid->Model()->GridEditable = !data_.Locked(data_.SourceDataSet);
  sources.DeleteButton->setEnabled(!data_.Locked(data_.SourceDataSet));
  SubSourceGrid->Model()->GridEditable = !data_.Locked(data_.SubSourceDataSet);
  SubSourceDeleteButton->setEnabled(!data_.Locked(data_.SubSourceDataSet));
}

// The editors load first, then the grids, then the page's own hook. The locks come last and so
// have the final word on what is enabled.
void TAgregatsForm::RefreshPage(int page) {
  if (building_ || page < 1 || page > kCataloguePageCount) return;
  TCataloguePageView& view = PageView(page);
  view.Editors->Load();
  if (view.Grid != nullptr) view.Grid->Refresh();
  if (page == kPageSources && SubSourceGrid != nullptr) SubSourceGrid->Refresh();
  if (page == kPageDiagramms && DiagValuesGrid != nullptr) DiagValuesGrid->Refresh();
  if (view.Refresh) view.Refresh();
  ApplyLocks();
}
