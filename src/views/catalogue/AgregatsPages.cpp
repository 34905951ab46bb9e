// The ten pages of the catalogue window: editors of the current record, grids and charts.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/catalogue/Agregats.h"
#include "views/catalogue/CatalogueGrid.h"
#include "views/catalogue/OctaveChart.h"

using platform::SqlDataSet;

namespace {

// Turns kBandLabels into the category axis of a chart. AddBandHeader and BandColumns read the same
// array, so value i stands under the same band in the chart, the edit row and the grid. Callers
// get their own copy and may append to it, as the page of sources by category does.
QStringList BandCategories() {
  QStringList labels;
  for (const char* label : kBandLabels) labels << label;
  return labels;
}

// Reads one number per named column, in the order given, from the current record. A negative
// RecNo() means there is no current record; each value is then 0.0 and no field is read. The
// result has as many values as columns either way, so a chart on an empty table is reset to zeros
// and does not keep the previous record's curve.
std::vector<double> ValuesOf(const SqlDataSet& set, const std::vector<std::string>& columns) {
  std::vector<double> values;
  for (const std::string& column : columns) values.push_back(set.RecNo() < 0 ? 0.0 : set.AsReal(column));
  return values;
}

// The head of a band-edit block: "Частота, Гц" and the nine band labels.
void AddBandHeader(QGridLayout* grid, int row) {
  grid->addWidget(new QLabel("Частота, Гц"), row, 0);
  // Column 0 belongs to the row captions, so band i goes to column i + 1: the first band in column
  // 1, the ninth in column 9. The norms page relies on this when it adds its own headings in
  // columns 10 and 11.
  for (int i = 0; i < 9; ++i) grid->addWidget(new QLabel(kBandLabels[static_cast<std::size_t>(i)]), row, i + 1);
}

// Describes nine grid columns whose field names are the stem followed by 0 to 8: "Kat" gives Kat0,
// Kat1 and so on up to Kat8. The title comes from the label with the same index, so the fields
// must be numbered in the order of kBandLabels.
std::vector<TGridColumn> BandColumns(const std::string& stem) {
  std::vector<TGridColumn> columns;
  for (int i = 0; i < 9; ++i)
    columns.push_back({stem + std::to_string(i), kBandLabels[static_cast<std::size_t>(i)], "0.##"});
  return columns;
}

// Puts a model over the set and a grid over the model. The set is passed by reference and belongs
// to data_, so it has to live as long as the grid uses it. The marker names the column that flags
// protected records; left empty, no such column is set.
TCatalogueGrid* MakeGrid(SqlDataSet& set, std::vector<TGridColumn> columns, bool editable,
                         const std::string& marker = {}) {
  auto* model = new TDataSetModel(set, std::move(columns));
  model->GridEditable = editable;
  model->MarkerColumn = marker;
  auto* grid = new TCatalogueGrid(model);
  // The view is told as well as the model, so a double click or a key press in a read-only grid
  // does not try to open a cell editor.
  if (!editable) grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

// The box takes over the layout and becomes the parent of the widgets in it. The layout must not
// already be installed on another widget or nested in another layout.
QGroupBox* Group(const QString& title, QLayout* content) {
  auto* box = new QGroupBox(title);
  box->setLayout(content);
  return box;
}

// The page: the record group above, the catalogue group (grid and chart side by side) below.
void PlacePage(TCataloguePageView& view, QGroupBox* record, QWidget* grid, QWidget* chart,
               const QString& catalogueTitle = "Каталог") {
  // A null chart is allowed and leaves the whole width to the grid. With a chart, equal stretch
  // factors share the width between the two.
  auto* catalogue = new QHBoxLayout;
  catalogue->addWidget(grid, 1);
  if (chart != nullptr) catalogue->addWidget(chart, 1);
  // Constructing the layout with view.Page installs it there, so the page widget must exist
  // already and this may run only once per page: a widget accepts a single top-level layout.
  auto* layout = new QVBoxLayout(view.Page);
  layout->addWidget(record);
  // Only the catalogue group has a stretch factor, so extra window height goes to the grid and
  // chart while the record group keeps the height it needs.
  layout->addWidget(Group(catalogueTitle, catalogue), 1);
}

}  // namespace

// Creates the button row under a record's fields and leaves the buttons in the view, where they
// can be reached later. view.Number must be set before the call, because the handlers copy it. An
// empty pickCaption gives a page without a pick button and leaves view.PickButton untouched.
QWidget* TAgregatsForm::RecordButtons(TCataloguePageView& view, const QString& pickCaption) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  view.NewButton = new QPushButton("Новая запись");
  view.SaveButton = new QPushButton("Сохранить");
  view.DeleteButton = new QPushButton("Удалить");
  const int page = view.Number;
  connect(view.NewButton, &QPushButton::clicked, this, [this, page] {
    // The record actions take no page and work on CurDataSet, so each handler first makes its own
    // page's set current. Without this step the action could hit the set of another page.
    data_.SetCurDataSet(page);
    data_.AddNewRec();
    RefreshActions();
  });
  connect(view.SaveButton, &QPushButton::clicked, this, [this, page] {
    data_.SetCurDataSet(page);
    data_.SaveRec();
    RefreshActions();
  });
  connect(view.DeleteButton, &QPushButton::clicked, this, [this, page] {
    data_.SetCurDataSet(page);
    // The result is not needed here: the actions are refreshed whether the record went, the person
    // declined or the deletion failed.
    data_.DeleteRec();
    RefreshActions();
  });
  layout->addWidget(view.NewButton);
  layout->addWidget(view.SaveButton);
  layout->addWidget(view.DeleteButton);
  layout->addStretch(1);
  if (!pickCaption.isEmpty()) {
    view.PickButton = new QPushButton(pickCaption);
    connect(view.PickButton, &QPushButton::clicked, this, [this, page] { Pick(page); });
    layout->addWidget(view.PickButton);
  }
  return row;
}

// Adds the two literature fields shared by most pages. The lists are handed over as functions, not
// as ready items, because the places offered depend on the source of the current record. The
// column of the second field differs between tables, so it is asked from SubSourceColumn.
void TAgregatsForm::AddReferenceLookups(TCataloguePageView& view, QFormLayout* form) {
  const int page = view.Number;
  form->addRow("Источник информации", view.Editors->AddLookup("SourceID", [this] { return data_.SourceLookup(); }));
  form->addRow("Ссылка в источнике", view.Editors->AddLookup(TAgregatsData::SubSourceColumn(page), [this, page] {
    return data_.SubSourceLookup(page);
  }));
}

// Prepares the parts that the builders dereference (number, page widget, editors), lets one
// builder fill the page, then adds it as a tab. The order of calls is therefore the order of tabs.
// The number must lie in 1 to 10: the default branch stands for page 10, and the caption is looked
// up without a range check.
void TAgregatsForm::BuildPage(int number) {
  TCataloguePageView& view = PageView(number);
  view.Number = number;
  view.Page = new QWidget;
  // The editors are bound to the page's set for good. Page 1 gets VentDataSet through the fallback
  // of DataSetOfPage.
  view.Editors = std::make_unique<TRecordEditors>(data_.DataSetOfPage(number));
  switch (number) {
    case kPageVent: BuildVentPage(view); break;
    case kPageSS: BuildSSPage(view); break;
    case kPageSSGroups: BuildSSGroupsPage(view); break;
    case kPageKorrScale: BuildKorrScalePage(view); break;
    case kPageGlushitel: BuildGlushitelPage(view); break;
    case kPageSources: BuildSourcesPage(view); break;
    case kPageDiagramms: BuildDiagrammsPage(view); break;
    case kPageMicrofTips: BuildMicrofTipsPage(view); break;
    case kPageIsolation: BuildWallPage(view, true); break;
    default: BuildWallPage(view, false); break;
  }
  // Pages count from 1 and the captions from 0, so page 10 takes element 9. The tab control
  // becomes the owner of the page widget.
  PageControl->addTab(view.Page, kCataloguePageCaptions[static_cast<std::size_t>(number - 1)]);
}

// Builds the fan page: three band rows, a read-only list and a chart with three curves. Two flags
// of the record decide captions, axis title and whether the distance Ro is shown; Refresh applies
// that rule again for the current record.
void TAgregatsForm::BuildVentPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Фирма", e.AddEdit("Firm"));
  form->addRow("Марка блока", e.AddEdit("Mark"));
  form->addRow(e.AddCheck("isDBA", "значения А-корректированы"));
  form->addRow(e.AddCheck("isLp", "вводится звуковое давление"));
  // The label is kept in a member next to its edit so that Refresh can hide both; hiding only the
  // edit would leave a caption without a field.
  VentRoLabel = new QLabel("Ro, м: ");
  VentRoEdit = e.AddEdit("Ro", "0.#");
  form->addRow(VentRoLabel, VentRoEdit);
  auto* bands = new QGridLayout;
  AddBandHeader(bands, 0);
  // The order of these three calls fixes the indexes of view.Bands. Refresh uses 0 for the inlet,
  // 1 for the outlet and 2 for the surroundings, and the captions given here last only until it
  // runs.
  view.Bands.push_back(e.AddBandRow(bands, 1, "на входе", TRecordEditors::Bands("KatIn"), "0.##"));
  view.Bands.push_back(e.AddBandRow(bands, 2, "на выходе", TRecordEditors::Bands("KatOut"), "0.##"));
  view.Bands.push_back(e.AddBandRow(bands, 3, "к окружению", TRecordEditors::Bands("KatOkr"), "0.##"));
  form->addRow(bands);
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, "Выбрать для ИШ"));
  view.Grid = MakeGrid(data_.VentDataSet, {{"Firm", "Фирма", ""}, {"Mark", "Марка блока", ""}}, false);
  view.Chart = new TOctaveChart(BandCategories(), 0, 140);
  // One series holding three curves, not three series. The second argument of SetValues selects
  // the curve, so the names must stay in the order of the band rows.
  view.Chart->AddSeries("Вентилятор", {"на входе", "на выходе", "к окружению"});
  view.Chart->SetCategoryTitle("Частота, Гц");
  PlacePage(view, Group("Выбранный объект", form), view.Grid, view.Chart);
  // The view is captured by reference, so it must stay at the same address for as long as Refresh
  // can be called.
  view.Refresh = [this, &view] {
    const TVentView rule = data_.CurrentVentView();
    VentRoLabel->setVisible(rule.RoVisible);
    VentRoEdit->setVisible(rule.RoVisible);
    view.Bands[0].Caption->setText(QString::fromStdString(rule.InCaption));
    view.Bands[1].Caption->setText(QString::fromStdString(rule.OutCaption));
    view.Bands[2].Caption->setText(QString::fromStdString(rule.OkrCaption));
    view.Chart->SetValueTitle(QString::fromStdString(rule.AxisTitle));
    // The same order as the band rows and the curve names: index s reads the stem and fills curve
    // s, so KatOut at 1 lands on the outlet curve.
    const char* stems[] = {"KatIn", "KatOut", "KatOkr"};
    for (int s = 0; s < 3; ++s) view.Chart->SetValues(0, s, ValuesOf(data_.VentDataSet, TRecordEditors::Bands(stems[s])));
  };
}

// Builds the page of sources by category. The chosen category supplies the titles of the name
// fields and of up to five extra values, while the record's flags choose between octave levels and
// single total levels. Both variants are created here, and Refresh shows one and hides the other.
void TAgregatsForm::BuildSSPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  CategoryBox = new QComboBox;
  CategoryBox->setEditable(false);
  CategoryBox->setMaxVisibleItems(20);
  // This signal also comes when code changes the box, not only when a person does. Clearing the
  // box reports index -1, which names no category and is skipped.
  connect(CategoryBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) data_.ChooseCategory(index);
  });
  auto* categoryLayout = new QHBoxLayout;
  categoryLayout->addWidget(CategoryBox, 1);

  auto* form = new QFormLayout;
  NameLabel = new QLabel("Наименование");
  SubNameLabel = new QLabel("Марка");
  form->addRow(NameLabel, e.AddEdit("Name"));
  form->addRow(SubNameLabel, e.AddEdit("SubName"));
  form->addRow(e.AddCheck("isOktav", "вводятся октавные уровни"));
  form->addRow(e.AddCheck("isAkorr", "уровни А-корректированы"));
  SSRoEdit = e.AddEdit("Ro", "0.#");
  // The check box takes the place of the row's label, so it stays visible when Refresh hides the
  // Ro edit beside it.
  form->addRow(e.AddCheck("isLp", "вводится звуковое давление на Ro, м:"), SSRoEdit);
  // The band row sits in a widget of its own, as do the level edits below, so that one setVisible
  // call switches the whole block with its captions.
  SSBandsPanel = new QWidget;
  auto* bands = new QGridLayout(SSBandsPanel);
  bands->setContentsMargins(0, 0, 0, 0);
  AddBandHeader(bands, 0);
  view.Bands.push_back(e.AddBandRow(bands, 1, "УЗМ источника, дБ", TRecordEditors::Bands("Kat"), "0.##"));
  form->addRow(SSBandsPanel);
  SSLevelEdits = new QWidget;
  auto* levels = new QFormLayout(SSLevelEdits);
  levels->setContentsMargins(0, 0, 0, 0);
  levels->addRow("Эквивалентный или общий уровень звука, дБА", e.AddEdit("La", "0.##"));
  levels->addRow("Максимальный уровень звука, дБА (если применимо)", e.AddEdit("Lmax", "0.##"));
  form->addRow(SSLevelEdits);
  for (int k = 0; k < 5; ++k) {
    ValueLabels[static_cast<std::size_t>(k)] = new QLabel;
    // The fields count from 1 and the arrays from 0: k = 0 binds val1 and k = 4 binds val5. The
    // labels start empty, since their text comes from the category.
    ValueEdits[static_cast<std::size_t>(k)] = e.AddEdit("val" + std::to_string(k + 1), "0.##");
    form->addRow(ValueLabels[static_cast<std::size_t>(k)], ValueEdits[static_cast<std::size_t>(k)]);
  }
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, "Выбрать для ИШ"));

  view.Grid = MakeGrid(data_.SSDataSet, {{"Name", "Наименование", ""}, {"SubName", "Марка", ""}}, false);
  QStringList categories = BandCategories();
  // A tenth place after the nine bands, for the total level. Both series have to supply ten values
  // because of it.
  categories << "La";
  view.Chart = new TOctaveChart(categories, 0, 140);
  view.Chart->AddSeries("Oktav", {"Oktav"});
  view.Chart->AddSeries("Lall", {"Lall"});
  view.Chart->SetCategoryTitle("Частота, Гц");

  auto* top = new QVBoxLayout;
  top->addWidget(Group("Категория объекта", categoryLayout));
  top->addLayout(form);
  PlacePage(view, Group("Выбранный объект", top), view.Grid, view.Chart);
  view.Refresh = [this, &view] {
    const TSSView rule = data_.CurrentSSView();
    SSRoEdit->setVisible(rule.RoVisible);
    view.Bands[0].Caption->setText(QString::fromStdString(rule.BandCaption));
    view.Chart->SetValueTitle(QString::fromStdString(rule.AxisTitle));
    SSBandsPanel->setVisible(rule.BandsVisible);
    SSLevelEdits->setVisible(rule.LevelEditsVisible);
    // Exactly one of the two series is visible. Both still get their values below, so the hidden
    // one is up to date when the flag changes.
    view.Chart->SetSeriesVisible(0, rule.BandsVisible);
    view.Chart->SetSeriesVisible(1, !rule.BandsVisible);
    std::vector<double> octave = ValuesOf(data_.SSDataSet, TRecordEditors::Bands("Kat"));
    // Fills the tenth place, which the octave series does not use, so that its length matches the
    // axis.
    octave.push_back(0);
    view.Chart->SetValues(0, 0, octave);
    // Nine zeros keep the total level out of the band places. With La = 85 the series is nine
    // zeros followed by 85, which puts the value over the "La" category.
    std::vector<double> total(9, 0.0);
    total.push_back(data_.SSDataSet.RecNo() < 0 ? 0.0 : data_.SSDataSet.AsReal("La"));
    view.Chart->SetValues(1, 0, total);
    // Without a category there are no titles to apply. The name captions and extra values keep
    // their last state, while the bands, levels and chart above have already been updated.
    if (!rule.HasCategory) return;
    NameLabel->setText(QString::fromStdString(rule.NameTitle));
    SubNameLabel->setText(QString::fromStdString(rule.SubNameTitle));
    // Columns 0 and 1 are Name and SubName, in the order given to MakeGrid; reordering those
    // columns would put the titles on the wrong ones.
    view.Grid->Model()->SetColumnTitle(0, QString::fromStdString(rule.NameTitle));
    view.Grid->Model()->SetColumnTitle(1, QString::fromStdString(rule.SubNameTitle));
    for (std::size_t k = 0; k < 5; ++k) {
      ValueLabels[k]->setText(QString::fromStdString(rule.ValueTitles[k]));
      ValueLabels[k]->setVisible(rule.ValueVisible[k]);
      ValueEdits[k]->setVisible(rule.ValueVisible[k]);
    }
  };
}

// Edits the categories themselves: the two name captions and five optional parameters. The grid
// can be edited in place as well. The page has no chart and sets no Refresh, as none of its
// captions depends on the record.
void TAgregatsForm::BuildSSGroupsPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Категория", e.AddEdit("GroupName"));
  form->addRow("Подпись 1", e.AddEdit("NameTitle"));
  form->addRow("Подпись 2", e.AddEdit("SubNameTitle"));
  for (int k = 1; k <= 5; ++k) {
    const std::string n = std::to_string(k);
    // Each row pairs the flag that switches a parameter on with the edit for its title. The loop
    // counts from 1 to match the field names, so k = 3 binds UseVal3 and Val3Title.
    form->addRow(e.AddCheck("UseVal" + n, QString("Параметр %1").arg(k)), e.AddEdit("Val" + n + "Title"));
  }
  form->addRow(RecordButtons(view, {}));
  view.Grid = MakeGrid(data_.SSGroupsDataSet,
                       {{"GroupName", "Категория", ""}, {"NameTitle", "Подпись 1", ""}, {"SubNameTitle", "Подпись 2", ""}},
                       true);
  PlacePage(view, Group("Выбранный объект", form), view.Grid, nullptr);
}

// Builds the page of spectrum corrections. The grid shows the range and all nine bands and can be
// edited in place, so a record can be changed either there or in the fields above, except while it
// is protected.
void TAgregatsForm::BuildKorrScalePage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Характеристика спектра", e.AddEdit("Name"));
  form->addRow("Типы оборудования", e.AddEdit("Description"));
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel("Диапазон показателя спектра (К):  от "));
  range->addWidget(e.AddEdit("Kmin", "0.##"));
  range->addWidget(new QLabel("  до "));
  range->addWidget(e.AddEdit("Kmax", "0.##"));
  form->addRow(range);
  auto* bands = new QGridLayout;
  AddBandHeader(bands, 0);
  view.Bands.push_back(e.AddBandRow(bands, 1, "Коррекция, дБ", TRecordEditors::Bands("Kat"), "0.##"));
  form->addRow(bands);
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, "Выбрать для ИШ"));
  std::vector<TGridColumn> columns = {{"Name", "Характеристика", ""}, {"Kmin", "Kmin", "0.##"}, {"Kmax", "Kmax", "0.##"}};
  for (TGridColumn& band : BandColumns("Kat")) columns.push_back(band);
  view.Grid = MakeGrid(data_.KorrScaleDataSet, columns, true, "tip");
  // Asked when needed, not decided once, because the answer changes with the current record and
  // with the editing mode for protected records. The row number plays no part: Locked looks at the
  // set's current record.
  view.Grid->Model()->RowEditable = [this](int row) {
    (void)row;
    return !data_.Locked(data_.KorrScaleDataSet);
  };
  // Corrections can lower a band as well as raise it, so this axis runs to both sides of zero,
  // unlike the level charts that start at 0.
  view.Chart = new TOctaveChart(BandCategories(), -50, 50);
  view.Chart->AddSeries("Oktav", {"Oktav"});
  view.Chart->SetCategoryTitle("Частота, Гц");
  view.Chart->SetValueTitle("дБ");
  PlacePage(view, Group("Выбранный объект", form), view.Grid, view.Chart);
  view.Refresh = [this, &view] {
    view.Chart->SetValues(0, 0, ValuesOf(data_.KorrScaleDataSet, TRecordEditors::Bands("Kat")));
  };
}

// Builds the silencer page with one band row and one curve. Captions here are fixed, so Refresh
// only redraws the curve; the per-metre flag is stored with the record and does not change the
// chart.
void TAgregatsForm::BuildGlushitelPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Фирма", e.AddEdit("Firm"));
  form->addRow("Марка", e.AddEdit("Mark"));
  auto* bands = new QGridLayout;
  AddBandHeader(bands, 0);
  view.Bands.push_back(e.AddBandRow(bands, 1, "Снижение, дБ", TRecordEditors::Bands("Kat"), "0.##"));
  form->addRow(bands);
  form->addRow(e.AddCheck("useL", "приведено снижение на 1 погонный метр"));
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, "Выбрать для ИШ"));
  view.Grid = MakeGrid(data_.GlushitelDataSet, {{"Firm", "Фирма", ""}, {"Mark", "Марка", ""}}, false);
  view.Chart = new TOctaveChart(BandCategories(), 0, 140);
  view.Chart->AddSeries("снижение, дБ", {"снижение, дБ"});
  view.Chart->SetCategoryTitle("Частота, Гц");
  view.Chart->SetValueTitle("дБ");
  PlacePage(view, Group("Выбранный объект", form), view.Grid, view.Chart);
  view.Refresh = [this, &view] {
    view.Chart->SetValues(0, 0, ValuesOf(data_.GlushitelDataSet, TRecordEditors::Bands("Kat")));
  };
}

// Shows two linked tables, the sources above and the places inside the current source below.
// Everything is edited in the grids, so no field editors are added, and the layout is built here
// because PlacePage has room for one grid only.
void TAgregatsForm::BuildSourcesPage(TCataloguePageView& view) {
  view.Grid = MakeGrid(data_.SourceDataSet,
                       {{"Descr", "Полное наименование", ""},
                        {"ShortName", "Краткое наименование", ""},
                        {"WebLink", "Ссылка на Web-ресурс", ""}},
                       true, "AgregatTip");
  view.Grid->Model()->RowEditable = [this](int) { return !data_.Locked(data_.SourceDataSet); };
  auto* sources = new QVBoxLayout;
  sources->addWidget(view.Grid, 1);
  sources->addWidget(RecordButtons(view, {}));

  SubSourceGrid = MakeGrid(data_.SubSourceDataSet, {{"SubLink", "Внутренняя ссылка", ""}}, true, "Tip");
  // Each grid asks about its own set, so a place is judged by its own marker and not by that of
  // its source.
  SubSourceGrid->Model()->RowEditable = [this](int) { return !data_.Locked(data_.SubSourceDataSet); };
  auto* places = new QVBoxLayout;
  places->addWidget(SubSourceGrid, 1);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton("Новая запись");
  auto* save = new QPushButton("Сохранить");
  SubSourceDeleteButton = new QPushButton("Удалить");
  // The lower buttons call the sub-source methods directly and do not select a current set, so
  // they leave CurDataSet to the upper buttons. Each one refreshes its grid itself after the
  // action.
  connect(add, &QPushButton::clicked, this, [this] {
    data_.AddSubSource();
    SubSourceGrid->Refresh();
  });
  connect(save, &QPushButton::clicked, this, [this] {
    data_.SaveSubSource();
    SubSourceGrid->Refresh();
  });
  connect(SubSourceDeleteButton, &QPushButton::clicked, this, [this] {
    data_.DeleteSubSource();
    SubSourceGrid->Refresh();
  });
  buttons->addWidget(add);
  buttons->addWidget(save);
  buttons->addWidget(SubSourceDeleteButton);
  buttons->addStretch(1);
  places->addLayout(buttons);

  auto* layout = new QVBoxLayout(view.Page);
  layout->addWidget(Group(" Источники информации ", sources), 2);
  layout->addWidget(Group(" Ссылки внутри источника", places), 1);
}

// Builds the page of directivity diagrams: the list with its record fields on the left, the angle
// rows of the current diagram on the right. The right side has its own add, delete and save, since
// the record buttons act on the diagram as a whole.
void TAgregatsForm::BuildDiagrammsPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Название", e.AddEdit("Name"));
  form->addRow("Источник", e.AddLookup("SourceID", [this] { return data_.SourceLookup(); }));
  // The same pair of look-ups as AddReferenceLookups makes, added by hand because the source field
  // has another caption here.
  form->addRow("Ссылка в источнике",
               e.AddLookup("SubSourceID", [this] { return data_.SubSourceLookup(kPageDiagramms); }));
  form->addRow(RecordButtons(view, "Выбрать для ИШ"));
  view.Grid = MakeGrid(data_.DiagrammsListDataSet, {{"Name", "Название", ""}}, true);
  auto* list = new QVBoxLayout;
  list->addLayout(form);
  list->addWidget(view.Grid, 1);

  // The angle comes first, then Kat0 to Kat8: ten columns, one row per angle.
  std::vector<TGridColumn> columns = {{"Angle", "Угол °", "0.##"}};
  for (TGridColumn& band : BandColumns("Kat")) columns.push_back(band);
  DiagValuesGrid = MakeGrid(data_.DiagrammsDataSet, columns, true);
  auto* tools = new QHBoxLayout;
  auto* add = new QToolButton;
  add->setText("Добавить");
  auto* remove = new QToolButton;
  remove->setText("Удалить");
  auto* save = new QToolButton;
  save->setText("Сохранить");
  // Works on the values of the current diagram, not on the page's main set, so no SetCurDataSet
  // call comes before it. The same holds for the two handlers below.
  connect(add, &QToolButton::clicked, this, [this] {
    data_.AddDiagrammValue();
    DiagValuesGrid->Refresh();
  });
  connect(remove, &QToolButton::clicked, this, [this] {
    data_.DeleteDiagrammValue();
    DiagValuesGrid->Refresh();
  });
  connect(save, &QToolButton::clicked, this, [this] {
    data_.SaveDiagrammValue();
    DiagValuesGrid->Refresh();
  });
  tools->addWidget(add);
  tools->addWidget(remove);
  tools->addWidget(save);
  tools->addStretch(1);
  auto* values = new QVBoxLayout;
  values->addLayout(tools);
  values->addWidget(DiagValuesGrid, 1);

  auto* layout = new QHBoxLayout(view.Page);
  auto* recordBox = Group("Активная запись", list);
  // Group takes a layout, not a widget, so the inner box needs this one-item layout before it can
  // go into the outer box.
  auto* listBox = new QVBoxLayout;
  listBox->addWidget(recordBox);
  layout->addWidget(Group("Список", listBox), 1);
  layout->addWidget(
      Group("Значения отклонений от ненаправленного источника (в дБ) в октавных полосах частот", values), 2);
}

// Builds the norms page: a day row and a night row of eleven values each, nine bands plus the
// equivalent and the maximum level. It has neither a chart nor a pick button.
void TAgregatsForm::BuildMicrofTipsPage(TCataloguePageView& view) {
  TRecordEditors& e = *view.Editors;
  auto* form = new QFormLayout;
  form->addRow("Тип расчётной точки", e.AddEdit("Name"));
  auto* levels = new QGridLayout;
  AddBandHeader(levels, 0);
  // Columns 1 to 9 are taken by the band headings, so the two extra levels continue at 10 and 11,
  // above the last two edits of each row.
  levels->addWidget(new QLabel("Экв."), 0, 10);
  levels->addWidget(new QLabel("Макс."), 0, 11);
  // The columns of this table are named by frequency and not by index, so TRecordEditors::Bands,
  // used on the other pages, is not used here.
  const std::vector<std::string> bands = {"31", "63", "125", "250", "500", "1000", "2000", "4000", "8000"};
  for (int r = 0; r < 2; ++r) {
    // The prefix chooses the half of the record: the day row reads d31 to d8000, d_dBa and
    // d_dBaMax, the night row n31 to n8000, n_dBa and n_dBaMax. They go to grid rows 1 and 2,
    // under the header in row 0.
    const std::string prefix = r == 0 ? "d" : "n";
    std::vector<std::string> columns;
    for (const std::string& band : bands) columns.push_back(prefix + band);
    columns.push_back(prefix + "_dBa");
    columns.push_back(prefix + "_dBaMax");
    view.Bands.push_back(e.AddBandRow(levels, r + 1, r == 0 ? "День" : "Ночь", columns, "0.##"));
  }
  form->addRow(levels);
  form->addRow(e.AddCheck("isPom", "норма используется для помещения"));
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, {}));
  view.Grid = MakeGrid(data_.MicrofTipsDataSet, {{"Name", "Тип расчётной точки", ""}}, false, "state");
  PlacePage(view, Group("Выбранная запись", form), view.Grid, nullptr, "Таблица нормативов");
}

// One builder for two pages whose tables share nearly all their columns: page 9 with isolation
// true, page 10 with false. The flag picks the data set, the mass column, the captions and the
// chart scale, so a change here affects both pages unless it depends on the flag.
void TAgregatsForm::BuildWallPage(TCataloguePageView& view, bool isolation) {
  TRecordEditors& e = *view.Editors;
  SqlDataSet& set = isolation ? data_.IsolationDataSet : data_.AbsorptionDataSet;
  // The only column name that differs between the two tables. The edit and the grid column both
  // use this variable and so stay on the same field.
  const std::string mass = isolation ? "Weight" : "Density";
  auto* form = new QFormLayout;
  form->addRow("Материал", e.AddEdit("Name"));
  form->addRow(isolation ? "Парметры примыкания" : "Параметры", e.AddEdit("Conditions"));
  form->addRow(isolation ? "Масса 1 м2, кг" : "Плотность, кг/м3", e.AddEdit(mass, "0.##"));
  form->addRow("Толщина материала", e.AddEdit("WallWidth"));
  form->addRow("Ширина воздушного промежутка", e.AddEdit("AirWidth"));
  auto* bands = new QGridLayout;
  AddBandHeader(bands, 0);
  view.Bands.push_back(e.AddBandRow(bands, 1, isolation ? "Изоляция, дБ" : "Коэф. звукопоглощения",
                                    TRecordEditors::Bands("Kat"), "0.##"));
  form->addRow(bands);
  AddReferenceLookups(view, form);
  form->addRow(RecordButtons(view, "Выбрать"));
  // WallType and RecType appear only in this read-only grid; the form above has no editors for
  // them.
  view.Grid = MakeGrid(set,
                       {{"Name", "Материал", ""},
                        {"Conditions", "Параметры", ""},
                        {mass, isolation ? "Вес 1 м2" : "Плотность", "0.##"},
                        {"WallWidth", isolation ? "Толщина" : "Толщина метериала", ""},
                        {"AirWidth", isolation ? "Воздушный промежуток" : "Ширина воздушного промежутка", ""},
                        {"WallType", isolation ? "Тип преграды" : "Тип", ""},
                        {"RecType", "RecType", ""}},
                       false);
  // Isolation is charted in decibels up to 100, absorption as a coefficient from 0 to 1. The
  // coefficient has no unit, so the value axis gets a title only for isolation.
  view.Chart = new TOctaveChart(BandCategories(), 0, isolation ? 100 : 1);
  view.Chart->AddSeries("снижение, дБ", {"снижение, дБ"});
  view.Chart->SetCategoryTitle("Частота, Гц");
  if (isolation) view.Chart->SetValueTitle("дБ");
  PlacePage(view, Group("Выбранный объект", form), view.Grid, view.Chart);
  // The name set ends with this method, but it refers to a data set inside data_, and the lambda
  // works on that object. It remains valid as long as data_ does.
  view.Refresh = [this, &view, &set] { view.Chart->SetValues(0, 0, ValuesOf(set, TRecordEditors::Bands("Kat"))); };
}
