#pragma once
// The window "Импорт из Excel": a worksheet chosen by the person shown in a preview grid, the
// import settings as an inspector sheet, and the import into the project active when "Импорт" is
// pressed (exchange/ExcelImport.h does the work). Each window has its own settings and frees
// itself when closed.

#include <QWidget>
#include <functional>
#include <memory>

#include "exchange/ExcelImport.h"

class QPushButton;
class QTableWidget;
class TProxyProperties;
class TWorld;
class ValueListEditor;

class TExcelImportForm : public QWidget {
  Q_OBJECT

 public:
  // activeWorld tells the project active at the moment of the import.
  explicit TExcelImportForm(std::function<TWorld*()> activeWorld, QWidget* parent = nullptr);
  ~TExcelImportForm() override;

  // "Выбрать файл Excel": the open dialog, then the file's first sheet shown and the sheet rebuilt.
  void BitBtn1Click();
  // "Импорт".
  void BitBtn2Click();
  // The preview: column numbers across the top, row numbers down the left, the cells' texts.
  void FillGrid();

  TExcelImporter Importer;
  std::unique_ptr<TProxyProperties> ItemsList;
  QTableWidget* StringGrid1 = nullptr;
  ValueListEditor* ValueListEditor1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 private:
  std::function<TWorld*()> activeWorld_;
};
