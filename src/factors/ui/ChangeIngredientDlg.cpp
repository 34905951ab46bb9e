// The substance choice dialog.

#include "factors/ui/ChangeIngredientDlg.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "views/kit/SceneDialogKit.h"

namespace {

constexpr int kListWidth = 280;

}  // namespace

TChangeIngredientDlgForm::TChangeIngredientDlgForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Выбор вещества"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setEditable(false);
  ComboBox1->setMinimumWidth(kListWidth);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ComboBox1);
  // Fills BitBtn1 and BitBtn2, so it has to run before the connect below, which needs the OK
  // button to exist.
  scenedlg::AddButtonRow(layout, this, "OK", "Отмена", BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &TChangeIngredientDlgForm::BitBtn1Click);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TChangeIngredientDlgForm::SetSouce(TPointONDSource* source) {
  if (source == nullptr || source->Manager == nullptr) {
    // The rejection waits for the event loop, so it runs after this call has returned and also
    // ends an exec() begun in the meantime. CurSrc and the list keep their earlier content.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  CurSrc = source;
  // The dialog can be filled more than once, so the old lines go first. Lines follow the order of
  // IngredientDefs, and BitBtn1Click relies on that to use the line number as the index of the
  // definition.
  ComboBox1->clear();
  for (const TIngredientDef& def : source->Manager->IngredientDefs)
    ComboBox1->addItem(QString::fromStdString(def.Kod + ":" + def.Name));
  // With no definitions the combo box stays at index -1, which BitBtn1Click turns away.
  ComboBox1->setCurrentIndex(0);
  return true;
}

void TChangeIngredientDlgForm::BitBtn1Click() {
  const int index = ComboBox1->currentIndex();
  if (CurSrc == nullptr || CurSrc->Manager == nullptr || index < 0 ||
      index >= static_cast<int>(CurSrc->Manager->IngredientDefs.size()))
    return;  // nothing listed: OK takes nothing, Cancel closes
  // Stored before accept(), because the caller reads SelectedIng as soon as exec() returns. It is
  // a copy, so later changes to the manager's list do not reach it.
  SelectedIng = CurSrc->Manager->IngredientDefs[static_cast<std::size_t>(index)];
  accept();
}
