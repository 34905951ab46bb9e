#pragma once
// The dialog that asks what a picked DXF primitive becomes ("Преобразование DXF примитива"): one of
// four families of objects, the first preset. The order of the items is the order of the tools
// that take the outline over (polygon, polyline, line source, area source).

#include <QDialog>

class QButtonGroup;

class TDXFObjectTipDlgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDXFObjectTipDlgForm(QWidget* parent = nullptr);

  // "Выберите семейство объектов": the four families by index.
  QButtonGroup* RadioGroup1 = nullptr;
  int ItemIndex() const;
};
