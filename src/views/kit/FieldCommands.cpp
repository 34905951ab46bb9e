/*
 * Asks for the numbers of a new field, has the model build it and then offers what follows, and
 * also handles group recalculation and series names. Each question gives an optional, and an empty
 * one ends the command before the model is called. The add commands share AskFieldNumber, which
 * combines the input box with the number check. Feedback objects are confined to the work they
 * accompany, so that later questions and messages come after they are gone.
 */
#include "views/kit/FieldCommands.h"

#include <optional>
#include <string>

#include "core/Delone.h"
#include "noise/calculation/FieldRuns.h"
#include "platform/MainWindowServices.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Room.h"
#include "world/fields/DeloneGroup.h"
#include "world/fields/FieldMakers.h"

namespace {

constexpr const char* kFieldPromptCaption = "Триангуляция";
constexpr const char* kStepPrompt = "Введите шаг триангуляции в метрах";

// The text of an input box captioned "Триангуляция"; none when the person cancels.
std::optional<std::string> AskFieldText(const std::string& prompt, const std::string& proposal) {
  // InputQuery takes the proposal in this variable and leaves the entered text in it.
  std::string value = proposal;
  if (!platform::InputQuery(kFieldPromptCaption, prompt, value)) return std::nullopt;
  return value;
}

// The number of the text; none, after "Неправильно введено число!", when it is not one.
std::optional<double> FieldNumber(const std::string& text) {
  try {
    return CheckedStrToFloat(text);
  } catch (const EConvertError&) {
    platform::ShowMessage("Неправильно введено число!");
    return std::nullopt;
  }
}

// None stands for both Cancel and a bad number; callers need not tell them apart, because
// FieldNumber has already shown its message.
std::optional<double> AskFieldNumber(const std::string& prompt, const std::string& proposal) {
  const std::optional<std::string> text = AskFieldText(prompt, proposal);
  if (!text) return std::nullopt;
  return FieldNumber(*text);
}

// The build options of a new field whose step the person chose, carried out.
void OfferFieldBuildOptions(TWorld& world, TDelone* dl) {
  // The option is asked before the feedback exists, so the run's feedback does not span the
  // question.
  const int option = platform::ChooseFieldBuildOption();
  TPersonFieldRunFeedback person;
  ApplyFieldBuildOption(world, dl, option, person);
}

}  // namespace

void TPersonFieldRunFeedback::ResaveField(TDelone& field) {
  platform::MainWindow().ResaveThisDelone(&field);
}

void TPersonFieldRunFeedback::SaveActiveField() {
  platform::MainWindow().SaveDelone();
}

void AddHorDeloneCommand(TWorld& world, const TAXYZ& Poly, int DFType) {
  const std::optional<double> height = AskFieldNumber("Введите высоту поля в метрах", "1.5");
  if (!height) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step) return;
  TDelone* dl = nullptr;
  {
    platform::PersonFeedback person(kFieldBuildWork);
    dl = AddHorDelone(world, Poly, DFType, *height, *step, person);
  }
  if (dl == nullptr) return;
  OfferFieldBuildOptions(world, dl);
  // Checked last, once the build option has been carried out; an empty text means there is nothing
  // to tell.
  const std::string underGround = FieldUnderGroundMessage(world, *dl, *height);
  if (!underGround.empty()) platform::ShowMessage(underGround);
}

// Both heights are asked as text before either is converted, so a mistyped lower height is
// reported only after the upper one has been entered.
void AddVertDeloneCommand(TWorld& world, const TAXYZ& Poly, int DFType) {
  const std::optional<std::string> lowText = AskFieldText("Введите высоту нижней границы разреза, м", "0");
  if (!lowText) return;
  const std::optional<std::string> topText = AskFieldText("Введите высоту верхней границы разреза, м", "30");
  if (!topText) return;
  const std::optional<double> low = FieldNumber(*lowText);
  if (!low) return;
  const std::optional<double> top = FieldNumber(*topText);
  // A section needs two points to run along; with fewer the command ends silently, before the step
  // is asked.
  if (!top || Poly.size() < 2) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step) return;
  TDelone* dl = nullptr;
  {
    platform::PersonFeedback person(kFieldBuildWork);
    dl = AddVertDelone(world, Poly, DFType, *low, *top, *step, person);
  }
  if (dl != nullptr) OfferFieldBuildOptions(world, dl);
}

// Null covers a cancelled question, a text that is not a number and a build that gave no field, so
// callers must check the result.
TDelone* Add3dDeloneCommand(TWorld& world, const TAXYZ& Poly) {
  const std::optional<double> height = AskFieldNumber("Введите высоту поля над рельефом в метрах", "1.5");
  if (!height) return nullptr;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step) return nullptr;
  TDelone* dl = nullptr;
  {
    platform::PersonFeedback person(kFieldBuildWork);
    dl = Add3dDelone(world, Poly, *height, *step, person);
  }
  // A draped field is always a noise field.
  if (dl != nullptr) OfferFieldBuildOptions(world, dl);
  return dl;
}

void AddBodyDeloneCommand(TBody& body) {
  TWorld* world = body.ParentWorld;
  if (world == nullptr) return;
  const std::optional<double> offset = AskFieldNumber("Введите отступ поля от здания в метрах", "0.5");
  if (!offset) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "5");
  if (!step) return;
  // Without a project file there is no directory to save into: the question is skipped and the
  // answer is false.
  const bool besideProject =
      !world->FileName.empty() && platform::AskYes("Сохранить поля фасадов в каталог проекта?");
  std::string notBuilt;
  {
    TPersonFieldRunFeedback person("Поля фасадов здания «" + body.Name + "»");
    notBuilt = AddBodyDelone(*world, &body, *offset, *step, besideProject, person);
  }
  if (!notBuilt.empty()) platform::ShowMessage(notBuilt);
}

void AddRoomDeloneCommand(TRoom& room) {
  TWorld* world = room.ParentWorld();
  if (world == nullptr) return;
  const std::optional<double> height =
      AskFieldNumber("Введите высоту поля над полом помещения в метрах", "1.5");
  if (!height) return;
  const std::optional<double> step = AskFieldNumber(kStepPrompt, "2");
  if (!step) return;
  TDelone* field = nullptr;
  {
    TPersonFieldRunFeedback person("Поле помещения «" + room.Name + "»");
    field = AddRoomDelone(*world, &room, *height, *step, person);
  }
  // The object tree is refreshed only when a field was made.
  if (field != nullptr) platform::MainWindow().RefreshObjectTree();
}

void RecalcDeloneGroupCommand(TDeloneGroup& group) {
  // Asked before the feedback is created, so that the whole recalculation runs without waiting for
  // this answer.
  const bool resave = platform::AskYes(kResaveGroupFieldsQuestion);
  TPersonFieldRunFeedback person("Пересчёт полей группы");
  RecalcDeloneGroup(group, resave, person);
}

// Each pass checks the current name, so a typed name goes through the same test as the first one.
// A free name returns at once, and a taken one returns only after a yes. A refusal or a no puts
// the field's proposal into the input box, and whatever is entered there is checked again. A
// caller that receives a taken name therefore has consent to write over its data.
std::optional<std::string> AskSeriesName(const TDelone& field, std::string name) {
  using TKind = TDelone::TSeriesNameCheck::TKind;
  for (;;) {
    const TDelone::TSeriesNameCheck check = field.CheckSeriesName(name);
    if (check.Kind == TKind::Free) return name;
    if (check.Kind == TKind::Refused) {
      platform::ShowMessage(check.Text);
    } else if (platform::AskYes(check.Text)) {
      return name;
    }
    name = check.Proposal;
    if (!platform::InputQuery(check.Caption, check.Prompt, name)) return std::nullopt;
  }
}

// The refusal is checked first, so nobody is asked to confirm a deletion that cannot happen. After
// a yes the result is still that of the field's own deletion.
bool AskSeriesDeletion(TDelone& field, const std::string& name) {
  if (const std::string refusal = field.SeriesDeletionRefusal(name); !refusal.empty()) {
    platform::ShowMessage(refusal);
    return false;
  }
  if (!platform::AskYes(TDelone::SeriesDeletionQuestion(name))) return false;
  return field.DeleteFromNamesArray(name);
}
