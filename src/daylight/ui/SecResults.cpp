/*
 * Shows one window record as a table of ray sections and passes the clicked section on to the 3D
 * views. FillGapRay copies the record and builds the rows; GridClick turns a row's texts back into
 * a pick inside that copy and gives the copy to each scene view. The form listens to its world
 * from construction until Forget, so it can drop the record and close when referenced objects or
 * the world itself go away.
 */
#include "daylight/ui/SecResults.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "daylight/KEOViewRows.h"
#include "daylight/RaySections.h"
#include "daylight/ui/DaylightUi.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"

using daylightui::Qt8;

TSecResultsForm::TSecResultsForm(TWorld* world, QWidget* parent) : QWidget(parent), CurWorld(world) {
  setWindowFlag(Qt::Window);
  // Closing the window also deletes it, so it must be created on the heap, and pointers to it do
  // not outlive the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8("Сечения"));
  Grid = new QTableWidget(0, TRaySectionsTable::kColCount);
  QStringList titles;
  for (const std::string& title : TRaySectionsTable::Header()) titles << Qt8(title);
  Grid->setHorizontalHeaderLabels(titles);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(18);
  Grid->horizontalHeader()->setDefaultSectionSize(55);
  Grid->setColumnWidth(0, 111);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  (new QVBoxLayout(this))->addWidget(Grid);
  // The first column, fourteen columns of 55 and 30 pixels to spare: 111 + 770 + 30 = 911.
  resize(111 + 14 * 55 + 30, 300);
  connect(Grid, &QTableWidget::cellClicked, this, [this] { daylightui::Told([this] { GridClick(); }); });
  if (CurWorld != nullptr) CurWorld->AddPurgeListener(this);
}

TSecResultsForm::~TSecResultsForm() {
  Forget();
}

void TSecResultsForm::Forget() {
  if (CurWorld != nullptr) CurWorld->RemovePurgeListener(this);
  // Clearing the pointer makes a second call harmless, as happens when WorldClosing has run and
  // the destructor follows.
  CurWorld = nullptr;
}

void TSecResultsForm::FillGapRay(const TGapRays& gr) {
  GapRays = gr;
  const std::vector<TRaySectionsTable::TRow> rows = TRaySectionsTable::Rows(GapRays);
  Grid->clearContents();
  Grid->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < TRaySectionsTable::kColCount; ++c) Grid->setItem(r, c, new QTableWidgetItem(Qt8(rows[r][c])));
}

void TSecResultsForm::GridClick() {
  const int row = Grid->currentRow();
  if (row < 0 || row >= Grid->rowCount()) return;
  TRaySectionsTable::TRow cells;
  for (int c = 0; c < TRaySectionsTable::kColCount; ++c)
    if (const QTableWidgetItem* item = Grid->item(row, c)) cells[c] = item->text().toStdString();
  // The row is identified by its cell texts, not its number, so the grid must show them just as
  // Rows produced them.
  TRaySectionsTable::Pick(cells, GapRays);
  if (CurWorld == nullptr) return;
  // Every 3D view gets the pick; one that fails does not keep it from the others.
  std::string failures;
  for (TMirrorWnd* view : Mirrors(*CurWorld)) {
    auto* scene = dynamic_cast<TSceneViewForm*>(view);
    if (scene == nullptr) continue;
    try {
      scene->SelectedGapRay = GapRays;
      scene->RefreshScene();
    } catch (const std::exception& error) {
      failures += std::string(failures.empty() ? "" : "\n") + error.what();
    }
  }
  if (!failures.empty()) platform::ShowMessage("Ошибка: " + failures);
}

void TSecResultsForm::ObjectsPurged(const TFreedObjects& freed) {
  if (!RefersToFreed(GapRays, freed)) return;
  // The record is emptied before closing, so no reference to a freed object stays in the form
  // meanwhile.
  GapRays = TGapRays{};
  Grid->setRowCount(0);
  close();
}

void TSecResultsForm::WorldClosing(const TWorld& world) {
  if (&world != CurWorld) return;
  // Unsubscribing comes first because the destructor may run after the world is gone.
  Forget();
  GapRays = TGapRays{};
  close();
}
