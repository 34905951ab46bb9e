// The noise calculation commands: points, point groups, composite sources of the building
// interiors, calculation points from the facade window grid and the source summaries.

#include "noise/ui/NoiseCalculationCommands.h"

#include <memory>
#include <string>

#include "noise/calculation/PointCalculation.h"
#include "noise/calculation/PointGroupCalculation.h"
#include "noise/calculation/SourceReports.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "noise/rooms/SourceGroupsByKind.h"
#include "noise/ui/PointWindowCommands.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "views/kit/CommandCatalogue.h"
#include "views/kit/ReportTelling.h"
#include "world/Architect.h"
#include "world/bodies/Wall.h"

namespace {

// Works on the current selection. If nothing or something other than a calculation point is
// selected, the cast gives null and the command ends silently.
void RecalcMicrof(ICommandContext& context) {
  auto* point = dynamic_cast<TMicrofObj*>(context.CommandWorld()->LastSelected);
  if (point == nullptr) return;
  {
    // The inner block ends the feedback object's life before the guide is refreshed, so whatever
    // its destructor does is finished by then.
    platform::PersonFeedback person(PointCalculationWork(*point));
    CalculatePointAlone(*point, person);
  }
  context.ExecuteAction("RefreshGuide");
}

// Recalculates the selected point group with the run, telling its messages as they arise and
// then the points that failed.
TCommandHandler RecalcSelectedGroup(int (*recalculate)(TMicrofsGroup&, platform::IFeedback&,
                                                       const TPointAnswers&)) {
  // The function pointer is captured by value, so the handler stays valid after this call returns.
  // One body thus serves both the plain run and the one on tasks, which differ only in the
  // function passed in.
  return [recalculate](ICommandContext& context) {
    auto* group = dynamic_cast<TMicrofsGroup*>(context.CommandWorld()->LastSelected);
    if (group == nullptr) return;
    {
      platform::PersonFeedback person("Расчёт группы расчётных точек «" + group->GroupName + "»");
      // The number returned by the run is not used here; what the user learns about the run goes
      // through person.
      recalculate(*group, person, DirectAnswers());
    }
    context.ExecuteAction("RefreshGuide");
  };
}

void MakeComplexSoundsGroupsExecute(ICommandContext& context) {
  if (!platform::AskYes("Будут созданы подгруппы для комплексных и внутренних источников шума.\n\r"
                        "В эти группы будут перемещены соответствующие по типу источники.\n\r"
                        "Вы согласны с этим действием?"))
    return;
  // Past this point the user has agreed. The groups are made first because the distribution leaves
  // a source where it is when its kind has no group.
  TSoundCommander& commander = *context.CommandWorld()->SoundCommander;
  MakeComplexSoundsGroups(commander);
  SendSoundsToComplexSoundsGroups(commander);
  context.ExecuteAction("RefreshGuide");
}

// Only distributes, without asking and without creating groups. It can be repeated after sources
// have been added: those already in the right group keep their position.
void SendComplexSoundsToGroups(ICommandContext& context) {
  SendSoundsToComplexSoundsGroups(*context.CommandWorld()->SoundCommander);
  context.ExecuteAction("RefreshGuide");
}

void MakeGapComplexSounds(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  TSoundCommander& commander = *world->SoundCommander;
  // An error ends the walk; the rooms done keep their composite sources.
  for (const auto& body : world->WBodyes) MakeBodyComplexSounds(commander, body.get());
  // The guide and the mirrors are brought up to date once, after the walk over all bodies, and not
  // for each building.
  context.ExecuteAction("RefreshGuide");
  world->ReDrawMirrors();
}

// Looks in the group itself, then in its first child group, and no further. The second step serves
// a grid over several floors, whose points lie in a subgroup per floor. The result is null when
// both places are empty or the item found is not a calculation point.
TMicrofObj* FirstPoint(TMicrofsGroup& group) {
  if (!group.Items.empty()) return dynamic_cast<TMicrofObj*>(group.Items.front());
  if (!group.ChildGroups.empty() && !group.ChildGroups.front()->Items.empty())
    return dynamic_cast<TMicrofObj*>(group.ChildGroups.front()->Items.front());
  return nullptr;
}

void CreateMicrofsFromGrid(ICommandContext& context) {
  TWorld* world = context.CommandWorld();
  // The grid must belong to the wall that is selected now. If the user has set up windows on one
  // wall and then selected another, nothing is created and the grid is kept. The cast brings the
  // wall's pointer to the base type before the two are compared.
  if (world->MicrofsGrid == nullptr || world->LastSelected == nullptr ||
      static_cast<TWorldBasis*>(world->MicrofsGrid->Wall()) != world->LastSelected)
    return;
  // The grid is used once, whatever happens.
  const std::unique_ptr<TMicrofsGrid> grid = std::move(world->MicrofsGrid);
  // The world no longer holds the grid at this point, so a second run stops at the check above.
  // The local pointer keeps it alive to the end of the function, which FloorCount below still
  // needs.
  TMicrofsGroup* group = grid->MakeMicrofs();
  TMicrofObj* first = group != nullptr ? FirstPoint(*group) : nullptr;
  // Without a first point there is nothing to open, so the refresh, the message and the dialog are
  // all skipped.
  if (first == nullptr) return;
  context.ExecuteAction("RefreshGuide");
  // The message announces the window that opens next, so it has to be shown before
  // OpenMicrofDialog.
  platform::ShowMessage(GridPointsMessage(group->GroupName, grid->FloorCount()));
  OpenMicrofDialog(context, *first);
}

void SoundsReportToExcel(ICommandContext& context) {
  // Declared outside the call so that the same feedback object covers both the building of the
  // table and the telling of its result.
  platform::PersonFeedback person("Таблица мощностей источников");
  TellReport(SourcesPowerTableToExcel(*context.CommandWorld()->SoundCommander, person));
}

void DistancesTableToExcel(ICommandContext& context) {
  platform::PersonFeedback person("Таблица расстояний от источников до точек");
  TellReport(SourcePointDistancesTableToExcel(*context.CommandWorld()->SoundCommander, person));
}

// Checks the world itself because the need registered for AllMicrofsReport calls it directly,
// without the WhenWorldOpen wrapper that the handlers have.
TSoundObj* SelectedSource(ICommandContext& context) {
  return context.CommandWorld() != nullptr ? dynamic_cast<TSoundObj*>(context.CommandWorld()->LastSelected)
                                           : nullptr;
}

void AllMicrofsReport(ICommandContext& context) {
  TSoundObj* sound = SelectedSource(context);
  // Offered only with a source selected; run otherwise (from a sheet), it says what it needs.
  if (sound == nullptr) {
    platform::ShowMessage(kAllMicrofsReportNeed);
    return;
  }
  platform::PersonFeedback person("Отчёт о воздействии источника «" + sound->Name + "»");
  TellReport(SourceImpactReportToExcel(*sound, person));
}

}  // namespace

// The phrase about subgroups depends on the floor count: 1 leaves it out, 2 or more adds it. The
// text promises that the first point's window opens next, which CreateMicrofsFromGrid then does.
std::string GridPointsMessage(const std::string& groupName, int floorCount) {
  std::string text = "Была создана группа расчётных точек \"" + groupName + "\"";
  if (floorCount >= 2) text += " с подгруппами для каждого этажа";
  text += "\n\rСейчас будет открыто окно свойств первой расчётной точки из этой группы.\n\r"
          "Настройте её свойства, а затем на вкладке \"Копирование\" примените эти свойства ко всем РТ группы";
  return text;
}

// Actions and handlers are tied together by the name string alone, so a name changed in AddAction
// must be changed in AddHandler too; the compiler does not notice a mismatch. The same names are
// used by ExecuteAction calls such as "RefreshGuide".
void RegisterNoiseCalculationCommands(TCommandCatalogue& catalogue) {
  using K = TActionKind;
  catalogue.AddAction({"MakeGapComplexSounds", K::Command, "Шум", "Добавить комплексные источники из проёмов", "Добавить комплексные источники из проёмов", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"MakeComplexSoundsGroups", K::Command, "Шум", "Добавить группы для внутренних источников", "Добавить группы для внутренних источников", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"SendComplexSoundsToGroups", K::Command, "Шум", "Распределить внутренние источники по группам", "Распределить внутренние источники по группам", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"RecalcMicrofsGroup", K::Command, "Шум", "Пересчитать группу", "Пересчитать группу", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"RecalcMicrof", K::Command, "Шум", "Пересчитать УЗД", "Пересчитать УЗД", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"AllMicrofsReport", K::Command, "Шум", "AllMicrofsReport", "Отчёт по всем расчётным точкам", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"CreateMicrofsFromGrid", K::Command, "Шум", "Создать расчётные точки", "Создаёт расчётные точки на фасаде здания в соответствии с настроенными окнами", -1, "", 0, false, false, true, true});
  catalogue.AddAction({"RecalcMicrofsGroupThreaded", K::Command, "Шум", "Пересчитать группу потоком", "", -1, "", 0, false, false, true, true});
  // The calculations change the model: not while one runs.
  catalogue.AddHandler("RecalcMicrof", WhenWorldOpen(RecalcMicrof));
  // This command and the threaded one below share the handler made by RecalcSelectedGroup, so a
  // change to its selection check or its refresh affects both.
  catalogue.AddHandler("RecalcMicrofsGroup", WhenWorldOpen(RecalcSelectedGroup(RecalculatePointGroup)));
  catalogue.AddHandler("RecalcMicrofsGroupThreaded",
                       WhenWorldOpen(RecalcSelectedGroup(RecalculatePointGroupOnTasks)));
  catalogue.AddHandler("MakeComplexSoundsGroups", WhenWorldOpen(MakeComplexSoundsGroupsExecute));
  catalogue.AddHandler("SendComplexSoundsToGroups", WhenWorldOpen(SendComplexSoundsToGroups));
  catalogue.AddHandler("MakeGapComplexSounds", WhenWorldOpen(MakeGapComplexSounds));
  catalogue.AddHandler("CreateMicrofsFromGrid", WhenWorldOpen(CreateMicrofsFromGrid));
  // The summaries only read the model.
  catalogue.AddHandler("AllMicrofsReport", WhenWorldOpen(AllMicrofsReport));
  // The condition is the same SelectedSource test that the handler makes, and both use the same
  // text, so the offer and the refusal cannot drift apart.
  catalogue.AddNeed(
      "AllMicrofsReport",
      {[](ICommandContext& context) { return SelectedSource(context) != nullptr; }, kAllMicrofsReportNeed});
  catalogue.AddHandler(kSoundsReportButton, WhenWorldOpen(SoundsReportToExcel));
  catalogue.AddHandler(kDistancesTableButton, WhenWorldOpen(DistancesTableToExcel));
}
