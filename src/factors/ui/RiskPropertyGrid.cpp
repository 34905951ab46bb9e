/*
 * Rebuilds the grid from the model's property list, one row each.
 */
#include "factors/ui/RiskPropertyGrid.h"

#include <QTableWidget>

#include "factors/RiskLib.h"

void ShowRiskProperties(QTableWidget& grid, const TCustomRisk& model) {
  grid.setRowCount(0);
  for (const TRiskProperty& property : model.Properties()) {
    const int row = grid.rowCount();
    grid.insertRow(row);
    auto* key = new QTableWidgetItem(QString::fromStdString(property.Name));
    // The name cell is read-only because the risk form reads it back as the key of an edit.
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    key->setBackground(grid.palette().toolTipBase());
    grid.setItem(row, 0, key);
    grid.setItem(row, 1, new QTableWidgetItem(QString::fromStdString(property.Value)));
  }
}
