// Calculation commands: points, point groups, the selected field, composite sources of the
// building interiors, calculation points from the facade window grid and the source summaries.


#include "app/MainCommands.h"
#include "core/Delone.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "noise/rooms/SourceGroupsByKind.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "daylight/RoomDaylight.h"
#include "world/bodies/Wall.h"
#include "world/fields/FieldCalc.h"

void TMainCommands::RecalcMicrof(const TCommandSender&) {
  // A null selection or one of another type makes the cast null, and the command then does
  // nothing, not even the refresh. An active world is a precondition.
  auto* point = dynamic_cast<TMicrofObj*>(World()->LastSelected);
  if (point == nullptr) return;
  point->CalcSound();
  host_.ExecuteAction("RefreshGuide");
}

// The shared body of the plain and the threaded group commands: the caller passes the
// TMicrofsGroup method to run, and the int it returns goes to ShowFailedPoints before the guide is
// refreshed.
void TMainCommands::RecalcSelectedGroup(int (TMicrofsGroup::*recalc)()) {
  auto* group = dynamic_cast<TMicrofsGroup*>(World()->LastSelected);
  if (group == nullptr) return;
  ShowFailedPoints((group->*recalc)());
  host_.ExecuteAction("RefreshGuide");
}

void TMainCommands::RecalcMicrofsGroup(const TCommandSender&) { RecalcSelectedGroup(&TMicrofsGroup::RecalcMicrofs); }

void TMainCommands::RecalcMicrofsGroupThreaded(const TCommandSender&) {
  RecalcSelectedGroup(&TMicrofsGroup::RecalcMicrofsThreaded);
}

// Works on the world's ActiveDelone, not on LastSelected as the point and group commands do. The
// result of RecalcFieldByKind goes to the save offer before the guide is refreshed.
void TMainCommands::RecalcActiveDelone(const TCommandSender&) {
  TWorld* world = World();
  TDelone* field = world->ActiveDelone;
  if (field == nullptr) return;
  OfferToSaveFieldRun(RecalcFieldByKind(*world, field));
  host_.ExecuteAction("RefreshGuide");
}

void TMainCommands::MakeComplexSoundsGroups(const TCommandSender&) {
  TWorld* world = World();
  if (!platform::AskYes("Будут созданы подгруппы для комплексных и внутренних источников шума.\n\r"
                        "В эти группы будут перемещены соответствующие по типу источники.\n\r"
                        "Вы согласны с этим действием?"))
    return;
  ::MakeComplexSoundsGroups(*world->SoundCommander);
  // The groups are made first because this step moves sources into them. SendComplexSoundsToGroups
  // runs this step alone, without the question.
  SendSoundsToComplexSoundsGroups(*world->SoundCommander);
  host_.ExecuteAction("RefreshGuide");
}

void TMainCommands::SendComplexSoundsToGroups(const TCommandSender&) {
  SendSoundsToComplexSoundsGroups(*World()->SoundCommander);
  host_.ExecuteAction("RefreshGuide");
}

void TMainCommands::MakeGapComplexSounds(const TCommandSender&) {
  TWorld* world = World();
  TSoundCommander& commander = *world->SoundCommander;
  // An error ends the walk; the rooms done keep their composite sources.
  for (const auto& body : world->WBodyes) MakeBodyComplexSounds(commander, body.get());
  host_.ExecuteAction("RefreshGuide");
  world->ReDrawMirrors();
}

namespace {

// Looks at the group's own items, then at its first child group, and no further. With no items of
// its own and child groups A and B, the first item of A is returned, or null when A is empty.
TMicrofObj* FirstPoint(TMicrofsGroup& group) {
  if (!group.Items.empty()) return dynamic_cast<TMicrofObj*>(group.Items.front());
  if (!group.ChildGroups.empty() && !group.ChildGroups.front()->Items.empty())
    return dynamic_cast<TMicrofObj*>(group.ChildGroups.front()->Items.front());
  return nullptr;
}

}  // namespace

std::string GridPointsMessage(const std::string& groupName, int floorCount) {
  std::string text = "Была создана группа расчётных точек \"" + groupName + "\"";
  // The phrase about subgroups needs at least two floors: a count of 1 leaves it out, 2 adds it.
  if (floorCount >= 2) text += " с подгруппами для каждого этажа";
  text += "\n\rСейчас будет открыто окно свойств первой расчётной точки из этой группы.\n\r"
          "Настройте её свойства, а затем на вкладке \"Копирование\" примените эти свойства ко всем РТ группы";
  return text;
}

void TMainCommands::CreateMicrofsFromGrid(const TCommandSender&) {
  TWorld* world = World();
  // The grid must exist and belong to the wall selected last; the cast to the base type makes the
  // two pointers comparable. When this check fails, the grid stays with the world.
  if (world->MicrofsGrid == nullptr || world->LastSelected == nullptr ||
      static_cast<TWorldBasis*>(world->MicrofsGrid->Wall()) != world->LastSelected)
    return;
  // The grid is used once, whatever happens.
  const std::unique_ptr<TMicrofsGrid> grid = std::move(world->MicrofsGrid);
  TMicrofsGroup* group = grid->MakeMicrofs();
  TMicrofObj* first = group != nullptr ? FirstPoint(*group) : nullptr;
  // Without a group or a first point the command ends here, with no refresh and no message. The
  // grid has already left the world and is freed on return.
  if (first == nullptr) return;
  host_.ExecuteAction("RefreshGuide");
  platform::ShowMessage(GridPointsMessage(group->GroupName, grid->FloorCount()));
  // Comes last, since the message before it announces this dialog.
  host_.OpenMicrofDialog(*first);
}

void TMainCommands::GetRoomRays(const TCommandSender&) {
  // The daylight factor at the floor, with the report question.
  if (auto* room = dynamic_cast<TRoom*>(World()->LastSelected)) GetRays(*room, 0, true);
}

void TMainCommands::SoundsReportToExcel(const TCommandSender&) {
  World()->SoundCommander->MakeSoundsReportToExcel();
}

void TMainCommands::DistancesTableToExcel(const TCommandSender&) {
  World()->SoundCommander->MakeSoundMicDistancesTableToExcel();
}

void TMainCommands::AllMicrofsReport(const TCommandSender&) {
  // A selection that is not a sound source makes no report.
  auto* sound = dynamic_cast<TSoundObj*>(World()->LastSelected);
  if (sound != nullptr) sound->CalcAllMicrofsToExcel();
}
