/*
 * Builds the dialog from one edit and a group of radio buttons whose ids follow the order of the
 * text table, so the choice leaves the dialog as a plain index. The thickness stays in Edit1 as
 * typed text; turning it into a number is left to whoever reads the dialog.
 */
#include "views/scene/AddBalconDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "views/kit/SceneDialogKit.h"

namespace {

// The position in this array is the id that ItemIndex returns, 0 to 4, so a reordered or inserted
// entry changes what callers receive. Adjacent literals with no comma between them join into one
// entry: nine literals make five choices.
constexpr const char* kBalconyHeightChoices[] = {
    "верхняя плоскость основания балкона на уровне пола выделенного этажа (будет создана только одна плоскость)",
    "нижняя плоскость основания балкона на уровне потолка выделенного этажа (будет создана только одна плоскость)",
    "верхняя плоскость основания балкона на уровне пола вышележащего этажа (при наличии) (будет создана только одна "
    "плоскость)",
    "верхняя плоскость основания балкона на уровне пола выделенного этажа, нижняя плоскость козырька на уровне "
    "потолка выделенного этажа, боковые перегородки непрозрачны (будут созданы плоскости пола, козырька и "
    "перегородок)",
    "верхняя плоскость основания балкона на уровне пола выделенного этажа, верхняя плоскость козырька на уровне пола "
    "вышележащего этажа, боковые перегородки непрозрачны (будут созданы плоскости пола, козырька и перегородок)",
};

}  // namespace

TAddBalconDlgForm::TAddBalconDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("AddBalconDlgForm");
  setWindowTitle(QString::fromUtf8("Создание балкона"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QString::fromUtf8("Введите толщину основания балкона, м")));
  Edit1 = new QLineEdit;
  Edit1->setObjectName("Edit1");
  layout->addWidget(Edit1);
  auto* group = new QGroupBox(QString::fromUtf8("Подбор высоты балкона"));
  group->setObjectName("RadioGroup1");
  auto* items = new QVBoxLayout(group);
  RadioGroup1 = new QButtonGroup(group);
  int index = 0;
  for (const char* text : kBalconyHeightChoices) {
    // A radio button does not wrap its text: the text stands in a label beside it.
    auto* row = new QHBoxLayout;
    auto* button = new QRadioButton;
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    label->setBuddy(button);
    row->addWidget(button);
    row->addWidget(label, 1);
    items->addLayout(row);
    // The id is given explicitly because QButtonGroup would otherwise assign negative ids of its
    // own.
    RadioGroup1->addButton(button, index++);
  }
  // With a button preset in an exclusive group, checkedId() has an answer from the start instead
  // of -1.
  RadioGroup1->button(0)->setChecked(true);
  layout->addWidget(group);
  layout->addWidget(scenedlg::OkCancel(this));
}

int TAddBalconDlgForm::ItemIndex() const {
  return RadioGroup1->checkedId();
}
