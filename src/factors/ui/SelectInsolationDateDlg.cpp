// The calculation-date dialog.

#include "factors/ui/SelectInsolationDateDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/UserInteraction.h"
#include "views/kit/SceneDialogKit.h"

using namespace insolationdate;

TSelectInsolationDateDlgForm::TSelectInsolationDateDlgForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Дата расчёта"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  RadioGroup1 = new QGroupBox(QString::fromUtf8("Выберите дату расчёта"), this);
  auto* choices = new QVBoxLayout(RadioGroup1);
  for (int i = 0; i < kChoiceCount; ++i) {
    Choices[i] = new QRadioButton(QString::fromUtf8(kChoiceCaptions[static_cast<std::size_t>(i)]), RadioGroup1);
    choices->addWidget(Choices[i]);
    // Switching choices toggles two buttons, one off and one on; reacting only to the one going on
    // handles each switch once.
    connect(Choices[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) RadioGroup1Click();
    });
  }

  GroupBox1 = new QGroupBox(QString::fromUtf8("Ввод произвольной даты"), this);
  auto* date = new QGridLayout(GroupBox1);
  ComboBox1 = new QComboBox(GroupBox1);
  for (const char* name : kMonthNames) ComboBox1->addItem(QString::fromUtf8(name));
  ComboBox2 = new QComboBox(GroupBox1);
  date->addWidget(new QLabel(QString::fromUtf8("Месяц"), GroupBox1), 0, 0);
  date->addWidget(new QLabel(QString::fromUtf8("День"), GroupBox1), 0, 1);
  date->addWidget(ComboBox1, 1, 0);
  date->addWidget(ComboBox2, 1, 1);
  // Gives the day list January's days, so that it is not empty before a diagram or manager is
  // bound.
  FillDays(1);
  // activated is emitted only when the person picks a month, not by setCurrentIndex, so
  // ShowBoundDay has to fill the days itself.
  connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addWidget(GroupBox1);
  scenedlg::AddButtonRow(layout, this, "OK", "Отмена", BitBtn1, BitBtn2);
  connect(BitBtn1, &QPushButton::clicked, this, &TSelectInsolationDateDlgForm::BitBtn1Click);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Must follow the creation of GroupBox1, because checking a button runs RadioGroup1Click, which
  // uses that box.
  Choices[kFirstChoice]->setChecked(true);
  GroupBox1->setEnabled(false);
}

bool TSelectInsolationDateDlgForm::SetCurDiagramm(TMeanSolarDiagramm* diag) {
  if (!binding_.SetCurDiagramm(diag)) {
    platform::ShowMessage(kNoDiagramBound);
    // The rejection waits for the event loop, so it also closes a dialog whose exec() is called
    // after this returns; rejecting at once would come before that loop exists.
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  ShowBoundDay();
  return true;
}

bool TSelectInsolationDateDlgForm::SetCurManager(TInsolationManager* manager) {
  if (!binding_.SetCurManager(manager)) {
    platform::ShowMessage(kNoDiagramsBound);
    QTimer::singleShot(0, this, &QDialog::reject);
    return false;
  }
  ShowBoundDay();
  return true;
}

// Turns the bound day into a choice, a month and a day and sets the controls from them. The month
// and day lists are set for a fixed choice too.
void TSelectInsolationDateDlgForm::ShowBoundDay() {
  const TDateChoice choice = ChoiceOfDay(binding_.BoundDay());
  Choices[choice.Choice]->setChecked(true);
  // setChecked emits nothing when the button is already checked, so the date box is updated
  // explicitly.
  RadioGroup1Click();
  ComboBox1->setCurrentIndex(choice.Month - 1);
  // The days must be filled before the day is selected, as FillDays clears the list and goes back
  // to the first. Month 3 and day 22 give month index 2, days 1 to 31 and day index 21.
  FillDays(choice.Month);
  ComboBox2->setCurrentIndex(choice.Day - 1);
}

void TSelectInsolationDateDlgForm::RadioGroup1Click() {
  GroupBox1->setEnabled(Choices[kArbitraryChoice]->isChecked());
}

// A newly picked month always starts at its first day: 31 chosen in January becomes 1 when
// February is picked.
void TSelectInsolationDateDlgForm::ComboBox1Change() {
  FillDays(ComboBox1->currentIndex() + 1);
  ComboBox2->setCurrentIndex(0);
}

// Day d stands at index d - 1; Choice and ShowBoundDay convert on that basis.
void TSelectInsolationDateDlgForm::FillDays(int month) {
  ComboBox2->clear();
  for (int d = 1; d <= DaysInMonth(month); ++d) ComboBox2->addItem(QString::number(d));
  ComboBox2->setCurrentIndex(0);
}

TDateChoice TSelectInsolationDateDlgForm::Choice() const {
  TDateChoice choice;
  // The radio buttons exclude one another within their group, so at most one matches; with none
  // checked the default of TDateChoice stays.
  for (int i = 0; i < kChoiceCount; ++i) {
    if (Choices[i]->isChecked()) choice.Choice = i;
  }
  choice.Month = ComboBox1->currentIndex() + 1;
  choice.Day = ComboBox2->currentIndex() + 1;
  return choice;
}

// The controls become a TDateChoice, DayOfChoice turns that into a day, and the binding applies it
// to what was bound. A refusal is shown first, and the dialog closes as accepted after either
// result.
void TSelectInsolationDateDlgForm::BitBtn1Click() {
  if (const std::string refusal = binding_.Apply(DayOfChoice(Choice())); !refusal.empty())
    platform::ShowMessage(refusal);
  accept();
}
