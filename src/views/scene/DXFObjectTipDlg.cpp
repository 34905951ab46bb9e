/*
 * Offers the families as radio buttons numbered in table order and reports the checked number
 * through ItemIndex, without acting on the choice itself.
 */
#include "views/scene/DXFObjectTipDlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "views/kit/SceneDialogKit.h"

namespace {

// The index of an entry is its button id, 0 to 3, so a new family placed anywhere but last
// renumbers the ones after it.
constexpr const char* kFamilies[] = {
    "здания, лесополосы, полигоны рельефа",
    "дорожное полотно, экраны, изолинии рельефа",
    "линейные источники шума",
    "площадные источники шума",
};

}  // namespace

TDXFObjectTipDlgForm::TDXFObjectTipDlgForm(QWidget* parent) : QDialog(parent) {
  setObjectName("DXFObjectTipDlgForm");
  setWindowTitle(QString::fromUtf8("Преобразование DXF примитива"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QString::fromUtf8("Выберите семейство объектов"));
  group->setObjectName("RadioGroup1");
  auto* items = new QVBoxLayout(group);
  RadioGroup1 = new QButtonGroup(group);
  int index = 0;
  for (const char* text : kFamilies) {
    auto* button = new QRadioButton(QString::fromUtf8(text));
    items->addWidget(button);
    RadioGroup1->addButton(button, index++);
  }
  // The preset keeps ItemIndex from returning -1 when the person presses OK at once.
  RadioGroup1->button(0)->setChecked(true);
  layout->addWidget(group);
  layout->addWidget(scenedlg::OkCancel(this));
}

int TDXFObjectTipDlgForm::ItemIndex() const {
  return RadioGroup1->checkedId();
}
