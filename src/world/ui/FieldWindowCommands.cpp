#include "world/ui/FieldWindowCommands.h"

#include "noise/calculation/FieldRuns.h"
#include "views/dialogs/CalculatedFields.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/FieldCommands.h"
#include "world/Architect.h"
#include "world/ui/IsolineEditor.h"

namespace {

// "Пересчитать выделенное поле": the active field by its kind, then the question whether to save
// the run.
void RecalcActiveDelone(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  TDelone* field = world->ActiveDelone;
  if (field == nullptr) return;
  {
    TPersonFieldRunFeedback person;
    OfferToSaveFieldRun(RecalcFieldByKind(*world, field, person), person);
  }
  context.ExecuteAction("RefreshGuide");
}

// Both run with an active world, also while it is calculated, as before: they do nothing without
// an active field.
void AddCalculatedFieldExecute(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world->ActiveDelone == nullptr) return;
  auto* window = KeptWindowAs<TCalculatedFieldsForm>(context, kCalculatedFieldsWindow);
  window->SetDelone(world->ActiveDelone, world);
  window->exec();
  context.ExecuteAction("RefreshGuide");
}

void ShowIsolinesForDelone(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  if (world->ActiveDelone == nullptr) return;
  auto* editor = KeptWindowAs<TIsolineEditorForm>(context, kIsolineEditorWindow);
  editor->CurDelone = world->ActiveDelone;
  editor->CurWorld = world;
  editor->exec();
}

}  // namespace

void RegisterFieldWindowCommands(TCommandCatalogue& catalogue) {
  catalogue.AddAction({"RecalcActiveDelone", TActionKind::Command, "Действия", "Пересчитать выделенное поле", "Пересчитать поле", -1, "", 0, false, false, true, true});
  // The calculation changes the model: not while another runs.
  catalogue.AddHandler("RecalcActiveDelone", WhenWorldOpen(RecalcActiveDelone));
  catalogue.AddAction({"AddCalculatedField", TActionKind::Command, "Шум", "Вычислить ряд", "Добавление вычисляемого ряда на основе имеющихся", -1, "", 0, false, false, true, true});
  catalogue.AddWindowMaker(kCalculatedFieldsWindow, [](ICommandContext&, QWidget* parent) { return new TCalculatedFieldsForm(parent); });
  catalogue.AddHandler("AddCalculatedField", WhenWorldOpen(AddCalculatedFieldExecute));
  catalogue.AddWindowMaker(kIsolineEditorWindow, [](ICommandContext&, QWidget* parent) { return new TIsolineEditorForm(parent); });
  // Without an action of its own: the button of the field's property sheet runs it.
  catalogue.AddHandler("ShowIsolinesForDelone", WhenWorldOpen(ShowIsolinesForDelone));
}
