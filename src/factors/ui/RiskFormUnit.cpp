/*
 * Creates one set of risk models with the window and keeps it for the window's life; a row number
 * in the model list is also the index into that set. Choosing a row makes its model current and
 * rewrites the value grid, and an edited cell goes back to that model as text, after which the
 * grid is read from the model again. The field list holds unowned pointers into the active
 * project, so it is refilled when the window is shown or activated, and Apply looks each pointer
 * up in the project before using it.
 */
#include "factors/ui/RiskFormUnit.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>

#include "core/Delone.h"
#include "factors/RiskFieldApply.h"
#include "factors/RiskLib.h"
#include "factors/ui/RiskPropertyGrid.h"
#include "platform/UserInteraction.h"
#include "views/kit/FieldCommands.h"
#include "views/kit/WindowKit.h"
#include "world/Architect.h"

// Lets a field pointer be stored in a QVariant, which is how a line of the field list carries its
// field.
Q_DECLARE_METATYPE(TDelone*)

TRiskForm::TRiskForm(std::function<TWorld*()> activeWorld, QWidget* parent)
    : QWidget(parent, Qt::Window), activeWorld_(std::move(activeWorld)), methods_(MakeRiskModels(false)) {
  setWindowTitle("Риск");
  // The widgets are created without a parent; the layouts and the splitter below hand them to this
  // window, which then deletes them.
  CheckListBox1 = new QListWidget;
  // One line per model in the order of methods_; ModelChosen and Apply rely on this to turn a row
  // into a model.
  for (const auto& model : methods_) windowkit::AddCheckLine(CheckListBox1, QString::fromStdString(model->ModelName));
  ValueListEditor1 = new QTableWidget(0, 2);
  ValueListEditor1->setHorizontalHeaderLabels({"Параметр", "Значение"});
  ValueListEditor1->setColumnWidth(0, 150);
  ValueListEditor1->setColumnWidth(1, 329);
  ValueListEditor1->verticalHeader()->hide();
  ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
  CheckListBox2 = new QListWidget;
  SpeedButton1 = new QToolButton;
  SpeedButton1->setText("Применить");
  SpeedButton1->setToolTip("Применить");

  auto* models = new QVBoxLayout;
  models->addWidget(CheckListBox1);
  auto* modelsBox = new QGroupBox("Модели");
  modelsBox->setLayout(models);
  auto* values = new QVBoxLayout;
  values->addWidget(ValueListEditor1);
  auto* valuesBox = new QGroupBox("Параметры выбранной модели");
  valuesBox->setLayout(values);
  auto* fields = new QVBoxLayout;
  fields->addWidget(CheckListBox2);
  fields->addWidget(SpeedButton1, 0, Qt::AlignRight);
  auto* fieldsBox = new QGroupBox("Применить к полям:");
  fieldsBox->setLayout(fields);
  auto* right = new QWidget;
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(valuesBox);
  rightLayout->addWidget(fieldsBox);
  auto* splitter = new QSplitter;
  splitter->addWidget(modelsBox);
  splitter->addWidget(right);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(splitter);
  resize(1000, 520);

  connect(CheckListBox1, &QListWidget::currentRowChanged, this, [this](int row) { ModelChosen(row); });
  connect(ValueListEditor1, &QTableWidget::cellChanged, this, [this](int row, int column) { ValueEdited(row, column); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { Apply(); });
  CheckListBox1->setCurrentRow(0);
  // Called directly as well, so the first model is shown whether or not setCurrentRow emitted a
  // change; a second run only refills the grid.
  ModelChosen(0);
}

// Defined here, where TCustomRisk is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete the models.
TRiskForm::~TRiskForm() = default;

void TRiskForm::ModelChosen(int row) {
  // The list reports row -1 when it has no current line; the model chosen before then stays
  // current.
  if (row < 0 || row >= static_cast<int>(methods_.size())) return;
  current_ = methods_[static_cast<std::size_t>(row)].get();
  FillValEdit();
}

void TRiskForm::FillValEdit() {
  // Filling the grid emits cellChanged just as typing does. The flag makes ValueEdited ignore
  // those signals; without it each filled cell would be written back to the model and start
  // another fill.
  filling_ = true;
  if (current_ != nullptr)
    ShowRiskProperties(*ValueListEditor1, *current_);
  else
    ValueListEditor1->setRowCount(0);
  filling_ = false;
}

void TRiskForm::ValueEdited(int row, int column) {
  if (filling_ || column != 1 || current_ == nullptr) return;
  // The text of the name column is the key by which the model finds the parameter, so it must stay
  // exactly as ShowRiskProperties wrote it.
  const std::string name = ValueListEditor1->item(row, 0)->text().toStdString();
  const std::string text = ValueListEditor1->item(row, 1)->text().toStdString();
  try {
    // A non-empty result is the reason for a refusal. Exceptions are shown in the same way, since
    // they must not leave a slot and pass through Qt's event loop.
    if (const std::string refusal = current_->SetPropFromString(name, text); !refusal.empty())
      platform::ShowMessage(refusal);
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
  // A refused value shows the value the model kept.
  FillValEdit();
}

void TRiskForm::FillDeloneCombo() {
  CheckListBox2->clear();
  TWorld* world = activeWorld_ ? activeWorld_() : nullptr;
  if (world == nullptr) return;
  // The line keeps only the field's address; the project still owns the field.
  for (const auto& field : world->DeloneList)
    windowkit::AddCheckLine(CheckListBox2, QString::fromStdString(field->Name))
        ->setData(Qt::UserRole, QVariant::fromValue(field.get()));
}

// Works through field and model pairs: with 2 fields and 3 models ticked, a series name is asked
// for up to 6 times, the first field's three models coming first.
void TRiskForm::Apply() {
  TWorld* world = activeWorld_ ? activeWorld_() : nullptr;
  if (world == nullptr) return;
  for (int f = 0; f < CheckListBox2->count(); ++f) {
    if (CheckListBox2->item(f)->checkState() != Qt::Checked) continue;
    auto* field = CheckListBox2->item(f)->data(Qt::UserRole).value<TDelone*>();
    // A field listed before its project closed is not touched.
    const bool present = std::any_of(world->DeloneList.begin(), world->DeloneList.end(),
                                     [field](const auto& owned) { return owned.get() == field; });
    if (!present) continue;
    for (int m = 0; m < CheckListBox1->count(); ++m)
      if (CheckListBox1->item(m)->checkState() == Qt::Checked) {
        TCustomRisk& model = *methods_[static_cast<std::size_t>(m)];
        // The series is named by the model's alias unless the person names it otherwise.
        const std::optional<std::string> name = AskSeriesName(*field, model.ModelAlias);
        // Without a name only this pair is skipped; the remaining models and fields still get
        // their turn. A failed pair likewise shows its message and the loop goes on.
        if (!name) continue;
        const TRiskFieldOutcome outcome = ApplyModelToDelone(model, *field, world, *name);
        if (!outcome.Failure.empty()) platform::ShowMessage(outcome.Failure);
      }
  }
}

void TRiskForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FillDeloneCombo();
}

void TRiskForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange arrives both when the window gains and when it loses activation; the second
  // test keeps only the gain, so the list follows a project switched in the main window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FillDeloneCombo();
}
