/*
 * Edits vertices in place through pointers that the caller puts into Coords before calling
 * ShowGrid. The two table signals reach StringGrid1SelectCell and StringGrid1SetEditText with rows
 * shifted from Qt's count from 0 to a count from 1; both pick the vertex through VertexOfRow and
 * Select, then repaint Wnd. While ShowGrid writes the table, filling_ keeps those signals from
 * acting.
 */
#include "views/scene/CoordEditor.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/NumberFormat.h"
#include "views/kit/MirrorWnd.h"
#include "world/bodies/MeshElements.h"

TCoordEditorForm::TCoordEditorForm(QWidget* parent) : QDialog(parent) {
  setObjectName("CoordEditorForm");
  setWindowTitle(QString::fromUtf8("Координаты"));
  auto* layout = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(1, 4);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->setHorizontalHeaderLabels({"#", "x", "y", "z"});
  layout->addWidget(StringGrid1);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int column) { StringGrid1SelectCell(column, row + 1); });
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (!filling_) StringGrid1SetEditText(column, row + 1, StringGrid1->item(row, column)->text());
  });
}

void TCoordEditorForm::closeEvent(QCloseEvent* event) {
  // Only the pointers are dropped, not the vertices. With Coords empty, VertexOfRow gives nullptr
  // for the rows still in the table.
  Coords.clear();
  Selected = nullptr;
  QDialog::closeEvent(event);
}

// Rows count from 1 below the title, as the vertices are numbered.
TMyVertex* TCoordEditorForm::VertexOfRow(int row) const {
  // Row 1 is Coords[0]; with three vertices, rows 0 and 4 both give nullptr.
  if (row < 1 || row > static_cast<int>(Coords.size())) return nullptr;
  return Coords[static_cast<std::size_t>(row - 1)];
}

void TCoordEditorForm::ShowGrid() {
  filling_ = true;
  StringGrid1->setRowCount(static_cast<int>(Coords.size()));
  for (int i = 0; i < static_cast<int>(Coords.size()); ++i) {
    const TXYZ& p = Coords[static_cast<std::size_t>(i)]->pnt;
    const QString cells[] = {QString::number(i + 1), QString::fromStdString(FormatFloat("0.###", p.x)),
                             QString::fromStdString(FormatFloat("0.###", p.y)),
                             QString::fromStdString(FormatFloat("0.###", p.z))};
    for (int c = 0; c < 4; ++c) StringGrid1->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  filling_ = false;
}

void TCoordEditorForm::Select(TMyVertex* vertex) {
  // The old flag is cleared before the new one is set, so picking the same vertex twice leaves it
  // selected; nullptr just clears.
  if (Selected != nullptr) Selected->Selected = false;
  Selected = vertex;
  if (Selected != nullptr) Selected->Selected = true;
}

void TCoordEditorForm::StringGrid1SelectCell(int /*column*/, int row) {
  // Qt reports row -1 when no cell is current, which arrives here as 0.
  if (row <= 0 || filling_) return;
  Select(VertexOfRow(row));
  if (Wnd != nullptr) Wnd->RepaintMirror();
}

void TCoordEditorForm::StringGrid1SetEditText(int column, int row, const QString& value) {
  if (row <= 0 || column <= 0 || column > 3) return;
  Select(VertexOfRow(row));
  if (Selected == nullptr) return;
  double number = 0;
  if (!TryStrToFloat(value.toStdString(), number)) return;
  // The guard above leaves only 1, 2 and 3, so the last branch is column 3. The reference writes
  // straight into the body's vertex.
  double& coordinate = column == 1 ? Selected->pnt.x : column == 2 ? Selected->pnt.y : Selected->pnt.z;
  coordinate = number;
  if (Wnd != nullptr) Wnd->RepaintMirror();
}
