/*
 * Shows and edits one sound source through five property sheets, a header with its computed power
 * and a page that copies properties between sources. SetSound binds the source, registers the
 * dialog in its VisualEditor and fills the sheets; until then the handlers do nothing. Edits of
 * the general and line sheets lead to FillLwHeader, which works the power out again, while
 * RefreshSndView also rebuilds the sheets after elements come or go. The sheets and the catalogue
 * work on the bare source pointer, so closing clears VisualEditor, empties the sheets and
 * withdraws a pending pick.
 */
#include "views/dialogs/SoundObjProps.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

#include "noise/emission/SourcePower.h"
#include "noise/model/ContributionFailures.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/catalogue/Agregats.h"
#include "views/kit/ValueListEditor.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"
#include "world/selection/WorldSelection.h"

namespace {

// A grid that shows values worked out from the sheets below it: nothing in it takes the focus, a
// selection or typing, and its cells have the window's colour rather than an edit's white.
QTableWidget* ValuesGrid(int rows, const QStringList& rowCaptions, const QStringList& columnCaptions) {
  auto* grid = new QTableWidget(rows, static_cast<int>(columnCaptions.size()));
  grid->setHorizontalHeaderLabels(columnCaptions);
  grid->setVerticalHeaderLabels(rowCaptions);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::NoFocus);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  grid->setPalette(palette);
  grid->setToolTip(QString::fromUtf8("Рассчитывается по свойствам источника"));
  grid->horizontalHeader()->setDefaultSectionSize(56);
  grid->verticalHeader()->setDefaultSectionSize(20);
  // Two rows give 22 + 40 + 4 = 66 pixels. The 20 per row repeats the section size set above, so
  // the two have to change together.
  grid->setMaximumHeight(22 + rows * 20 + 4);
  // Every cell gets its item now, because FillLwHeader writes through item(r, c) without a null
  // test.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid->columnCount(); ++c) grid->setItem(r, c, new QTableWidgetItem);
  // A caption longer than the column ("Эквивалентный") widens it: no caption is cut.
  windowkit::FitColumnsToTexts(*grid);
  return grid;
}

}  // namespace

namespace {

// The index an element action works on: the Tag of the row whose icon was clicked; -1 when that
// row is gone.
int ClickedIndex(const TProxyProperties& sender) {
  // The engine holds the row weakly, so lock() gives null once a rebuild has destroyed it.
  const auto row = sender.LastActItem.lock();
  return row != nullptr ? row->Tag : -1;
}

// Ties one element list of the source to its add and delete actions. The names are the keys under
// which DialogAction finds them, the captions are what the user reads.
struct TElementActionNames {
  TSoundElementList List;
  const char* Add;
  const char* AddCaption;
  const char* Delete;
  const char* DeleteCaption;
};

// MakeActions goes through this table, so a further element list needs one line here to get both
// of its actions.
constexpr TElementActionNames kElementActions[] = {
    {TSoundElementList::Vozduhovod, "AddVozduhovod", "Добавить воздуховод", "DeleteVozduhovod", "Удалить воздуховод"},
    {TSoundElementList::Glushitel, "AddGlushitel", "Добавить глушитель", "DeleteGlushitel", "Удалить глушитель"},
    {TSoundElementList::Povorot, "AddPovorot", "Добавить поворот", "DeletePovorot", "Удалить поворот"},
    {TSoundElementList::Otragenie, "AddOtragenie", "Добавить отражение", "DeleteOtragenie", "Удалить отражение"},
    {TSoundElementList::Razvetvlenie, "AddRazvetvlenie", "Добавить разветвление", "DeleteRazvetvlenie",
     "Удалить разветвление"},
    {TSoundElementList::Izmenenie, "AddIzmenenie", "Добавить изменение сечения", "DeleteIzmenenie",
     "Удалить изменение сечения"},
    {TSoundElementList::LossActions, "AddLossAction", "Добавить мероприятие", "DeleteLossAction",
     "Удалить мероприятие"},
};

}  // namespace

void TSoundObjPropsForm::MakeActions() {
  // Stores the action under its name; a name used twice would replace the earlier action.
  const auto add = [this](const std::string& name, const char* caption, std::function<void(TProxyProperties&)> run) {
    actions_[name] = std::make_unique<windowkit::TSheetAction>(caption, std::move(run));
  };
  add("RefreshSndView", "Обновить", [this](TProxyProperties&) { RefreshSndView(); });
  add("ShowSndKatalog", "Каталог оборудования", [this](TProxyProperties&) { ShowSndKatalog(); });
  add("ShowKorrScaleKatalog", "Выбрать шкалу коррекции", [this](TProxyProperties&) { ShowKorrScaleKatalog(); });
  add("ShowGlushitelKatalog", "Добавить глушитель из каталога", [this](TProxyProperties&) { ShowGlushitelKatalog(); });
  add("ShowDiagrammKatalog", "Выбрать из каталога", [this](TProxyProperties&) { ShowDiagrammKatalog(); });
  add("CalcDiametr", "Рассчитать диаметр", [this](TProxyProperties& sender) { CalcDiametr(sender); });
  add("AddDirAngle", "Добавить угловое значение", [this](TProxyProperties&) { AddDirAngle(); });
  add("AddDirStep", "Добавить серию угловых значений", [this](TProxyProperties&) { AddDirStep(); });
  add("DelDir", "Удалить угловое значение", [this](TProxyProperties& sender) {
    if (const int index = ClickedIndex(sender); index >= 0) DelDir(index);
  });
  for (const TElementActionNames& names : kElementActions) {
    // The list is copied into both closures, so each action keeps its own value after the loop has
    // moved on.
    const TSoundElementList list = names.List;
    add(names.Add, names.AddCaption, [this, list](TProxyProperties&) { AddElement(list); });
    add(names.Delete, names.DeleteCaption, [this, list](TProxyProperties& sender) {
      if (const int index = ClickedIndex(sender); index >= 0) DeleteElement(list, index);
    });
  }
}

// The action stays owned by actions_ and lives as long as the dialog; an unknown name gives null.
IProxyAction* TSoundObjPropsForm::DialogAction(const std::string& name) {
  const auto found = actions_.find(name);
  return found != actions_.end() ? found->second.get() : nullptr;
}

// ParentForm lets code that has only the engine in hand reach this dialog.
ValueListEditor* TSoundObjPropsForm::AddInspector(QWidget* page, TProxyProperties& engine) {
  ValueListEditor* editor = windowkit::AddSheetEditor(page, engine);
  engine.ParentForm = this;
  return editor;
}

TSoundObjPropsForm::TSoundObjPropsForm(TAgregatsForm* catalogue, QWidget* parent)
    : QWidget(parent, Qt::Window), catalogue_(catalogue) {
  // Closing deletes the dialog, so nobody has to free it and a pointer to it must not be kept past
  // closing.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Источник шума");
  auto* tools = new QToolBar;
  const auto action = [this, tools](const char* caption, const char* hint, std::function<void()> handler) {
    windowkit::AddToolAction(tools, this, caption, hint, std::move(handler));
  };
  action("Обновить", "Пересчитать", [this] { RefreshSndView(); });
  action("Каталог", "Каталог оборудования", [this] { ShowSndKatalog(); });
  action("Выбрать шкалу коррекции", "Выбрать шкалу коррекции", [this] { ShowKorrScaleKatalog(); });
  action("Добавить глушитель из каталога", "Добавить глушитель из каталога", [this] { ShowGlushitelKatalog(); });
  action("Выбрать из каталога", "Выбрать из каталога", [this] { ShowDiagrammKatalog(); });
  action("Добавить угловое значение", "Добавить угловое значение", [this] { AddDirAngle(); });
  action("Добавить серию угловых значений", "Добавить серию угловых значений", [this] { AddDirStep(); });

  QStringList bands;
  for (const char* band : {"31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000"}) bands << band;
  LwGrid = ValuesGrid(2, {"День", "Ночь"}, bands);
  auto* lwLayout = new QVBoxLayout;
  lwLayout->addWidget(LwGrid);
  auto* lwGroup = new QGroupBox(" Уровни звуковой мощности источника, дБ  ");
  lwGroup->setLayout(lwLayout);
  RoGrid = ValuesGrid(2, {"День", "Ночь"}, {"Эквивалентный", "Максимальный"});
  auto* roLayout = new QVBoxLayout;
  roLayout->addWidget(RoGrid);
  RoGroup = new QGroupBox(" Уровни звука на дистанции Ro, дБА  ");
  RoGroup->setLayout(roLayout);

  PageControl = new QTabWidget;
  GeneralPage = new QWidget;
  DirectivityPage = new QWidget;
  PointGeometryPage = new QWidget;
  LineGeometryPage = new QWidget;
  SurfGeometryPage = new QWidget;
  CopyPage = new QWidget;
  // SetSound shows and hides tabs by number, 2 to 4 for the geometries and 5 for the copy page, so
  // the order of these calls matters. The three geometry tabs can share a title because SetSound
  // leaves at most one of them visible.
  PageControl->addTab(GeneralPage, "Общие свойства");
  PageControl->addTab(DirectivityPage, "Направленность");
  PageControl->addTab(PointGeometryPage, "Геометрия");
  PageControl->addTab(LineGeometryPage, "Геометрия");
  PageControl->addTab(SurfGeometryPage, "Геометрия");
  PageControl->addTab(CopyPage, "Копирование");
  MakeActions();
  ItemsEditor = AddInspector(GeneralPage, ItemsList);
  DirectivityEditor = AddInspector(DirectivityPage, DirectivityList);
  PointGeometryEditor = AddInspector(PointGeometryPage, PointGeometryList);
  LineGeometryEditor = AddInspector(LineGeometryPage, LineGeometryList);
  SurfGeometryEditor = AddInspector(SurfGeometryPage, SurfGeometryList);
  // Every edit of the general and the line page recomputes and shows the power; the point and
  // area sheets set their own procedure when they are built.
  ItemsList.AfterEachValidateProc = [this] { FillLwHeader(); };
  LineGeometryList.AfterEachValidateProc = [this] { FillLwHeader(); };

  CopyIntoThis = new QRadioButton("применить свойства выбранного в списке источника к редактируемому источнику");
  CopyFromThis = new QRadioButton("применить свойства редактируемого источника  для всех выделенных в списке источников");
  // Checked before the signals are connected, so this first choice does not run the handlers
  // below.
  CopyIntoThis->setChecked(true);
  auto* choice = new QVBoxLayout;
  choice->addWidget(CopyIntoThis);
  choice->addWidget(CopyFromThis);
  auto* choiceBox = new QGroupBox("Выберите действие");
  choiceBox->setLayout(choice);
  SourcesCheckList = new QListWidget;
  auto* listLayout = new QVBoxLayout;
  listLayout->addWidget(SourcesCheckList);
  auto* listBox = new QGroupBox("Список источников");
  listBox->setLayout(listLayout);
  ApplyCopyButton = new QPushButton("Применить выбранное действие");
  auto* copyLayout = new QVBoxLayout(CopyPage);
  copyLayout->addWidget(choiceBox);
  copyLayout->addWidget(listBox, 1);
  copyLayout->addWidget(ApplyCopyButton, 0, Qt::AlignRight);
  // Marks made for one direction of copying must not carry over to the other, since copying into
  // this source allows a single mark. filling_ silences itemChanged meanwhile.
  const auto uncheckAll = [this] {
    filling_ = true;
    for (int i = 0; i < SourcesCheckList->count(); ++i) SourcesCheckList->item(i)->setCheckState(Qt::Unchecked);
    filling_ = false;
  };
  // The two radio buttons exclude each other, so the toggling of this one reports a change either
  // way.
  connect(CopyIntoThis, &QRadioButton::toggled, this, uncheckAll);
  connect(SourcesCheckList, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { CopyItemChanged(SourcesCheckList->row(item)); });
  connect(ApplyCopyButton, &QPushButton::clicked, this, [this] { DoCopyOperation(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tools);
  layout->addWidget(lwGroup);
  layout->addWidget(RoGroup);
  layout->addWidget(PageControl, 1);
  resize(640, 600);
}

TSoundObjPropsForm::~TSoundObjPropsForm() {
  // Covers a dialog destroyed without being closed; after a normal close Snd is already null. The
  // comparison leaves the field alone if another editor has taken it.
  if (Snd != nullptr && Snd->VisualEditor == this) Snd->VisualEditor = nullptr;
  LeaveCatalogue();
  ForgetSheets();
  // The editors go with the widgets before the engines that draw into them.
  for (TProxyProperties* engine : Sheets()) engine->SetEditor(nullptr);
}

// The one list of engines for clearing, rebuilding and detaching; a sheet left out of it would
// keep its source pointer after the dialog lets go.
std::array<TProxyProperties*, 5> TSoundObjPropsForm::Sheets() {
  return {&ItemsList, &DirectivityList, &PointGeometryList, &LineGeometryList, &SurfGeometryList};
}

// Rows, object and procedure are all dropped, so that an engine has nothing left that points to
// the former source.
void TSoundObjPropsForm::ForgetSheets() {
  for (TProxyProperties* engine : Sheets()) {
    engine->AddEmptyList();
    engine->CurObject = nullptr;
    engine->CurProc = {};
  }
}

void TSoundObjPropsForm::RebuildSheets() {
  for (TProxyProperties* engine : Sheets()) engine->ReAddValuseList();
}

void TSoundObjPropsForm::LeaveCatalogue() {
  // A pick the catalogue still waits for would write into a source nobody shows.
  if (catalogue_ != nullptr && catalogue_->Data().SenderForm == this) {
    // The catalogue is left alone when its pick belongs to another form, which is why SenderForm
    // is compared first.
    catalogue_->Data().ClearPick();
    catalogue_->hide();
  }
}

// Keeps one dialog per source: an existing editor is brought to the front instead of a second one
// being made. The result is null if that editor is of another class.
TSoundObjPropsForm* TSoundObjPropsForm::OpenSoundProps(TSoundObj& snd, TAgregatsForm* catalogue) {
  if (snd.VisualEditor != nullptr) {
    snd.VisualEditor->BringBack();
    return dynamic_cast<TSoundObjPropsForm*>(snd.VisualEditor);
  }
  auto* form = new TSoundObjPropsForm(catalogue);
  // The source is bound before the window is shown, so the first activation already finds it in
  // changeEvent.
  form->SetSound(&snd);
  form->show();
  return form;
}

void TSoundObjPropsForm::SetSound(TSoundObj* TheSnd) {
  // A former source must not keep pointing to a dialog that now shows another one; binding the
  // same source again leaves the link in place.
  if (Snd != nullptr && Snd != TheSnd && Snd->VisualEditor == this) Snd->VisualEditor = nullptr;
  Snd = TheSnd;
  if (Snd == nullptr) return;
  Snd->VisualEditor = this;
  // The direction is kept as two angles for editing; ChangeDirAngle turns them back into the
  // source's direction.
  const TDirectionAngles angles = DirectionAnglesOf(Snd->Direction);
  DirectionHorizAngle = angles.Horizontal;
  DirectionVertAngle = angles.Vertical;
  RoGroup->setVisible(Snd->InitialData.SoundTip == kSoundTipTransport);
  PageControl->setTabVisible(2, Snd->GeomTip == kSoundPoint);
  PageControl->setTabVisible(3, Snd->GeomTip == kSoundLine);
  PageControl->setTabVisible(4, Snd->GeomTip == kSoundArea);
  PageControl->setTabVisible(5, !Snd->isComplexSound);
  // The power is worked out before the sheets are built, so a row that shows it gets the new
  // value.
  FillLwHeader();
  // All five are emptied, as only one geometry sheet is filled below and the other two could still
  // hold the former source.
  ForgetSheets();
  ItemsList.AddSoundPropsToProxy(Snd);
  DirectivityList.AddSoundDirectivityToPrixy(Snd);
  if (Snd->GeomTip == kSoundPoint) PointGeometryList.AddSoundPointGeometryToProxy(Snd);
  if (Snd->GeomTip == kSoundLine) LineGeometryList.AddSoundLineGeometryToProxy(Snd);
  if (Snd->GeomTip == kSoundArea) SurfGeometryList.AddSoundSurfaceGeometryToProxy(Snd);
}

void TSoundObjPropsForm::Repaint() {
  if (Snd != nullptr && Snd->ParentWorld != nullptr) Snd->ParentWorld->ReDrawMirrors();
}

// Works out the source's power and refreshes everything that shows it: title, both grids, the copy
// list, the views and the main window's sheet. A failed calculation is reported and the rest still
// runs, with Lw left at its last value.
void TSoundObjPropsForm::FillLwHeader() {
  if (Snd == nullptr) return;
  // A composite source's power calculates its companion point: the sources whose contribution
  // failed there are told after the power.
  TContributionFailures failures;
  try {
    // The optional makes the scope depend on a commander being there. It ends with the try block,
    // while failures is declared outside and can still be read afterwards.
    std::optional<TCalculationRunning> running;
    if (Snd->Commander != nullptr) running.emplace(*Snd->Commander, &failures);
    Snd->Lw = EmissionSoundPower(Snd->InitialData, true);
  } catch (const std::exception& e) {
    platform::ShowMessage("Не удалось рассчитать звуковую мощность источника " + Snd->Name + ": " + e.what());
  }
  const std::string failed = failures.Empty() ? std::string() : failures.Text();
  // This runs after edits and on each activation, so the same failure is told once and not every
  // time. A run without failures clears the memory: the texts A, A, none, A give a message at the
  // first and the fourth run.
  if (!failed.empty() && failed != toldFailures_) platform::ShowMessage(failed);
  toldFailures_ = failed;
  setWindowTitle(QString::fromStdString(Snd->Name));
  const auto texts = PowerGridTexts(*Snd);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 9; ++c)
      LwGrid->item(r, c)->setText(QString::fromStdString(texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
  // Transport sources have these levels; with no texts the grid is left as it is. Text i goes to
  // row i / 2 and column i % 2, so 2 is the night's equivalent level and 3 the night's maximum.
  if (const auto ro = RoLevelTexts(*Snd))
    for (int i = 0; i < 4; ++i) RoGrid->item(i / 2, i % 2)->setText(QString::fromStdString((*ro)[static_cast<std::size_t>(i)]));
  FillSourcesList();
  Repaint();
  // The object tree's sheet of the source shows the power just worked out, not the one before.
  platform::MainWindow().ShowSelectedObjectProperties();
}

// For changes that add or remove rows: the power comes first, then the sheets are built again
// around the new elements.
void TSoundObjPropsForm::RefreshSndView() {
  FillLwHeader();
  RebuildSheets();
}

// Line i of the list stands for OtherSounds[i], and DoCopyOperation relies on that to get from a
// mark to its source, so both are refilled together. filling_ keeps the new lines from being
// handled as marks by the user.
void TSoundObjPropsForm::FillSourcesList() {
  filling_ = true;
  SourcesCheckList->clear();
  OtherSounds = Snd != nullptr ? CopyCandidates(*Snd) : std::vector<TSoundObj*>{};
  for (TSoundObj* other : OtherSounds) windowkit::AddCheckLine(SourcesCheckList, QString::fromStdString(other->Name));
  filling_ = false;
}

void TSoundObjPropsForm::CopyItemChanged(int row) {
  // Several marks are allowed when copying from this source to others, so the rule of one mark is
  // applied only with CopyIntoThis, and only when a mark is set.
  if (filling_ || !CopyIntoThis->isChecked() || SourcesCheckList->item(row)->checkState() != Qt::Checked) return;
  // One source at most is copied from.
  filling_ = true;
  for (int i = 0; i < SourcesCheckList->count(); ++i)
    if (i != row) SourcesCheckList->item(i)->setCheckState(Qt::Unchecked);
  filling_ = false;
}

void TSoundObjPropsForm::DoCopyOperation() {
  if (Snd == nullptr) return;
  std::vector<TSoundObj*> checked;
  // The second bound keeps the index inside OtherSounds should the list and the vector ever differ
  // in length.
  for (int i = 0; i < SourcesCheckList->count() && i < static_cast<int>(OtherSounds.size()); ++i)
    if (SourcesCheckList->item(i)->checkState() == Qt::Checked) checked.push_back(OtherSounds[static_cast<std::size_t>(i)]);
  const int option = CopyIntoThis->isChecked() ? 0 : 1;
  // The global function of the same name does the copy. Only option 0 changes the source shown
  // here, so only then are the general page brought up and the sheets rebuilt.
  try {
    ::DoCopyOperation(*Snd, option, checked);
    if (option == 0) {
      PageControl->setCurrentIndex(0);
      RefreshSndView();
    }
  } catch (const std::exception&) {
    platform::ShowMessage("Ошибка при проведении операции!");
  }
}

void TSoundObjPropsForm::AddElement(TSoundElementList list) {
  // The sheets are rebuilt only if an element was really added.
  if (Snd != nullptr && AddSoundElement(*Snd, list)) RefreshSndView();
}

void TSoundObjPropsForm::DeleteElement(TSoundElementList list, int index) {
  if (Snd == nullptr || !platform::AskYes(DeleteElementQuestion(list))) return;
  // The question comes before any change; a refusal, or a deletion that did not happen, leaves the
  // sheets as they are.
  if (DeleteSoundElement(*Snd, list, index)) RefreshSndView();
}

void TSoundObjPropsForm::CalcDiametr(TProxyProperties& sender) {
  if (Snd == nullptr) return;
  // The action sits on a row inside a duct's group, so the duct's index is the Tag of the parent
  // row, not of the row itself.
  const auto row = sender.LastValidateItem.lock();
  const int index = row != nullptr && row->Parent != nullptr ? row->Parent->Tag : -1;
  auto& ducts = Snd->InitialData.Vent.Vozduhovod;
  // The row or its parent may be gone, which gives -1, and an index past the end would reach
  // outside the ducts; both end here.
  if (index < 0 || index >= static_cast<int>(ducts.size())) return;
  ducts[static_cast<std::size_t>(index)].CalcHydroDiametr();
  // No element comes or goes, so the values are filled in again without a rebuild of the sheet.
  sender.FillValuesList();
}

// Asks for the angle and then the deviation; cancelling either leaves the table untouched. The
// texts go on as typed, and the global AddDirAngle answers with a message when it does not accept
// them.
void TSoundObjPropsForm::AddDirAngle() {
  if (Snd == nullptr) return;
  std::string angle = "0";
  if (!platform::InputQuery("Направленность", "Введите угол отклонения от вектора направленности в градусах", angle)) return;
  std::string value = "0";
  if (!platform::InputQuery("Направленность", "Введите значение отклонения уровня звука в выбранном направлении, дБ",
                            value))
    return;
  if (const auto message = ::AddDirAngle(Snd->InitialData.OktavDirectivity, angle, value)) {
    platform::ShowMessage(*message);
    return;
  }
  RefreshSndView();
}

void TSoundObjPropsForm::AddDirStep() {
  if (Snd == nullptr) return;
  std::string step = "45";
  if (!platform::InputQuery("Направленность", "Введите угловой шаг в градусах", step)) return;
  // A message means the step was refused: it is shown and the sheets are not rebuilt.
  if (const auto message = ::AddDirStep(Snd->InitialData.OktavDirectivity, step)) {
    platform::ShowMessage(*message);
    return;
  }
  RefreshSndView();
}

// The index comes from the Tag of the clicked row; the action made in MakeActions has already
// dropped a negative one.
void TSoundObjPropsForm::DelDir(int index) {
  if (Snd == nullptr || !platform::AskYes("Вы уверены, что хотите удалить выбранное направление?")) return;
  Snd->InitialData.OktavDirectivity.DeleteDirection(index);
  RefreshSndView();
}

// Writes the two edited angles into the source, the reverse of what SetSound reads, then works the
// power out again and redraws.
void TSoundObjPropsForm::ChangeDirAngle() {
  if (Snd == nullptr) return;
  ::ChangeDirAngle(*Snd, DirectionHorizAngle, DirectionVertAngle);
  FillLwHeader();
}

void TSoundObjPropsForm::InitSoundDirection() {
  if (Snd == nullptr) return;
  ::InitSoundDirection(*Snd);
  Repaint();
}

// A page above 0 is opened as asked; 0 keeps the page the catalogue is on. The dialog passes
// itself as the sender, which is how LeaveCatalogue later knows the pick is its own.
void TSoundObjPropsForm::OpenCatalogue(int page) {
  if (catalogue_ == nullptr || Snd == nullptr) return;
  if (page > 0) {
    catalogue_->ShowForSoundPick(page, Snd, this);
  } else {
    catalogue_->ShowForSoundPick(catalogue_->Data().CurPage, Snd, this);
  }
}

void TSoundObjPropsForm::ShowSndKatalog() {
  if (Snd == nullptr) return;
  const int tip = Snd->InitialData.SoundTip;
  // A source that already names a group opens the catalogue at that group; the ID has to be set
  // before SetSSGroupID applies it.
  if (tip == 0 && catalogue_ != nullptr && Snd->InitialData.AnySound.SSGroupID != 0) {
    TAgregatsData& data = catalogue_->Data();
    data.CurSSGroupID = Snd->InitialData.AnySound.SSGroupID;
    data.SetSSGroupID();
  }
  // Tip 0 and ventilation have pages of their own; any other tip passes 0 and sees the page last
  // open.
  OpenCatalogue(tip == 0 ? kPageSS : tip == kSoundTipVentilation ? kPageVent : 0);
}

void TSoundObjPropsForm::ShowKorrScaleKatalog() { OpenCatalogue(kPageKorrScale); }
void TSoundObjPropsForm::ShowGlushitelKatalog() { OpenCatalogue(kPageGlushitel); }
void TSoundObjPropsForm::ShowDiagrammKatalog() { OpenCatalogue(kPageDiagramms); }

void TSoundObjPropsForm::SetGroupName() {
  if (Snd == nullptr) return;
  ::SetGroupName(Snd->InitialData);
  // The catalogue rows take the titles of the new category.
  ItemsList.ReAddValuseList();
}

void TSoundObjPropsForm::CloseEditor() {
  // The source goes: the dialog lets go of it first.
  if (Snd != nullptr && Snd->VisualEditor == this) Snd->VisualEditor = nullptr;
  // Cleared before close(), so closeEvent finds no source to touch. The deletion that follows a
  // close is deferred, so the members are still valid when this returns.
  Snd = nullptr;
  ForgetSheets();
  close();
}

void TSoundObjPropsForm::TellCloseFailure(const std::string& text) { platform::ShowMessage(text); }

void TSoundObjPropsForm::BringBack() { windowkit::BringBack(this); }

void TSoundObjPropsForm::RefreshPlacement() {
  // For a line or area source this sheet was emptied in SetSound, so there is no placement row to
  // renew.
  PointGeometryList.ReAddValuseList();
}

void TSoundObjPropsForm::closeEvent(QCloseEvent* event) {
  // The source is let go here and not left to the destructor, because deletion comes later and the
  // source could be gone by then.
  if (Snd != nullptr && Snd->VisualEditor == this) Snd->VisualEditor = nullptr;
  Snd = nullptr;
  ForgetSheets();
  LeaveCatalogue();
  QWidget::closeEvent(event);
}

void TSoundObjPropsForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes when the window loses activation as well, hence the test. Gaining it selects
  // the source in its world and refreshes the dialog, since other windows may have changed the
  // source meanwhile.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Snd != nullptr) {
    if (Snd->ParentWorld != nullptr) AddToSelection(*Snd->ParentWorld, Snd, false, true);
    RefreshSndView();
  }
}
