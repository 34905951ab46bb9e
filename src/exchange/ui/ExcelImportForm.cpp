/*
 * Builds the import window and ties its widgets to Importer, which holds the sheet and the
 * settings. Choosing a file passes its name to Importer, whose OnSheetRead callback refills the
 * preview grid, and then the settings in ItemsList are rebuilt for ValueListEditor1 to show. The
 * import button hands Importer the world active at that moment and reports the outcome. The
 * callback and the editor both reach into this object, so the destructor has to detach them first.
 */
#include "exchange/ui/ExcelImportForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <utility>

#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "views/inspector/ExcelImportSheet.h"
#include "views/kit/ProxyProperties.h"
#include "views/kit/ValueListEditor.h"

namespace {

constexpr const char* kTableFilter = "Таблицы (*.xlsx *.xls *.ods *.csv)";

}  // namespace

TExcelImportForm::TExcelImportForm(std::function<TWorld*()> activeWorld, QWidget* parent)
    : QWidget(parent, Qt::Window), ItemsList(std::make_unique<TProxyProperties>()), activeWorld_(std::move(activeWorld)) {
  setWindowTitle(QStringLiteral("Импорт из Excel"));
  // Closing deletes the window, so it must be created with new, and pointers to it must not be
  // used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(900, 560);
  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // FillGrid writes the row and column numbers into ordinary cells, so the built-in headers would
  // show a second set.
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  ValueListEditor1 = new ValueListEditor(this);
  ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
  BitBtn1 = new QPushButton(QStringLiteral("Выбрать файл Excel"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = new QPushButton(QStringLiteral("Импорт"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

  auto* settings = new QWidget(this);
  auto* side = new QVBoxLayout(settings);
  side->setContentsMargins(0, 0, 0, 0);
  side->addWidget(BitBtn1);
  side->addWidget(ValueListEditor1, 1);
  side->addWidget(BitBtn2);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(StringGrid1);
  split->addWidget(settings);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(split);

  ValueListEditor1->Attach(*ItemsList);
  // Room for the longest caption, "Пространственный угол".
  ValueListEditor1->setColumnWidth(0, 190);
  Importer.OnSheetRead = [this] { FillGrid(); };
  // The settings are filled before a file is chosen. They get the address of Importer, which is
  // declared before ItemsList and therefore destroyed after it.
  AddExcelImportToProxy(*ItemsList, &Importer);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TExcelImportForm::~TExcelImportForm() {
  Importer.OnSheetRead = nullptr;
  // The editor calls into the engine until it is gone: it goes first, then the engine.
  ItemsList->SetEditor(nullptr);
  // Left to Qt, this child would be deleted in the QWidget destructor, after ItemsList and
  // Importer are already destroyed. Deleting it here also takes it out of its parent's children,
  // so it is not freed twice.
  delete ValueListEditor1;
  ValueListEditor1 = nullptr;
}

void TExcelImportForm::BitBtn1Click() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = kTableFilter;
  const std::optional<std::string> file = platform::AskFileName(question);
  if (!file) return;
  try {
    Importer.SetFileName(*file);
  } catch (const EWorksheetError&) {
    // The sheet read before stays.
    platform::ShowMessage("Не удалось прочитать лист 1 файла " + std::filesystem::path(*file).filename().string() + ".");
  }
  // Reached after a failed read as well; only cancelling the dialog skips it.
  AddExcelImportToProxy(*ItemsList, &Importer);
}

void TExcelImportForm::BitBtn2Click() {
  // Calling an empty std::function would throw, so a window made without one passes a null world.
  const TExcelImporter::TOutcome outcome = Importer.MakeImport(activeWorld_ ? activeWorld_() : nullptr);
  if (outcome.Imported) platform::MainWindow().RefreshObjectTree();
  if (!outcome.Message.empty()) platform::ShowMessage(outcome.Message);
}

void TExcelImportForm::FillGrid() {
  StringGrid1->clear();
  // The extra row and column hold the numbers, so cell (row, col) of the range sits at the same
  // indexes in the grid: 3 rows by 2 columns need a 4 by 3 grid, with its corner left empty.
  StringGrid1->setRowCount(Importer.MaxRow + 1);
  StringGrid1->setColumnCount(Importer.MaxCol + 1);
  const auto put = [this](int row, int col, const std::string& text) {
    StringGrid1->setItem(row, col, new QTableWidgetItem(QString::fromStdString(text)));
  };
  for (int col = 1; col <= Importer.MaxCol; ++col) put(0, col, std::to_string(col));
  for (int row = 1; row <= Importer.MaxRow; ++row) {
    put(row, 0, std::to_string(row));
    for (int col = 1; col <= Importer.MaxCol; ++col) put(row, col, Importer.PreviewCell(row, col));
  }
}
