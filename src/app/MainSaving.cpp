// Saving of the main window: the project commands, auto-save with its dialog, the field files
// and the new project.

#include <QAction>
#include <QLineEdit>
#include <filesystem>

#include "app/AutoSaveParamsDlg.h"
#include "app/DXFCommands.h"
#include "app/NewWorld.h"
#include "app/SaveQuestions.h"
#include "app/main.h"
#include "core/Delone.h"
#include "platform/IniFile.h"
#include "platform/LongWork.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "project/ReplaceHazards.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "world/Architect.h"

platform::FileNameQuestion TMainForm::ProjectSaveQuestion() const {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Save;
  question.filter = kProjectSaveFilter;
  question.defaultExt = kProjectExtension;
  question.initialDir = Settings.LastProjectPath;
  return question;
}

platform::FileNameQuestion TMainForm::FieldFileQuestion(platform::FileNameQuestion::Kind kind) const {
  platform::FileNameQuestion question;
  question.kind = kind;
  question.filter = kFieldFilter;
  question.defaultExt = kFieldExtension;
  question.initialDir = Settings.LastProjectPath;
  return question;
}

bool TMainForm::SaveProjectExecute() {
  return ActiveWorld != nullptr && SaveWorld(*ActiveWorld);
}

bool TMainForm::FileSaveAsExecute() {
  return ActiveWorld != nullptr && SaveWorldAs(*ActiveWorld);
}

namespace {

std::string SavingWork(const TWorld& world) {
  return "Сохранение проекта «" + world.Name + "»";
}

}  // namespace

bool TMainForm::SaveWorld(TWorld& world) {
  if (!WritesToProjectFile(world)) return SaveWorldAs(world);
  // The person is asked first when the file may not be replaced silently; the save then expects
  // the file as it stood when asked, and fails rather than replace a later change.
  const TReplaceHazards hazards = ReplaceHazardsOf(world, world.FileName);
  switch (AskBeforeReplacing(world, hazards)) {
    case TReplaceChoice::SaveAs:
      return SaveWorldAs(world);
    case TReplaceChoice::Cancel:
      return false;
    case TReplaceChoice::Replace:
      break;
  }
  const platform::LongWork work(SavingWork(world));
  platform::ScopedBusyCursor cursor;
  if (!SaveWorldFile(world, world.FileName, true, hazards.standing)) return false;
  autoSaver_.Succeeded(&world);
  return true;
}

bool TMainForm::SaveWorldAs(TWorld& world) {
  const std::optional<std::string> chosen = platform::AskFileName(ProjectSaveQuestion());
  if (!chosen) return false;
  std::string name = AbsoluteCleanPath(*chosen);
  if (std::filesystem::path(name).extension().empty()) name += kProjectExtension;
  // The project's own file chosen again is saved as by "Сохранить", with its questions.
  if (IsSameFile(name, world.FileName) && WritesToProjectFile(world)) return SaveWorld(world);
  {
    const platform::LongWork work(SavingWork(world));
    platform::ScopedBusyCursor cursor;
    if (!SaveWorldFile(world, name, true)) return false;
  }
  autoSaver_.Succeeded(&world);
  world.FileName = name;
  // The new file is this program's: open here and written by it.
  world.ReadOnly = false;
  world.OpenMark = std::make_unique<platform::OpenMark>(name);
  if (!world.OpenMark->Held()) world.OpenMark.reset();
  if (&world == ActiveWorld) SetActiveWorld(&world);
  AddToRecentFiles(name);
  return true;
}

void TMainForm::OnAutoSave(IAutoSaveTimer* timer) {
  // A tick during an opening, a save or a calculation saves once the work has ended: the file
  // never holds a world half calculated. The timer stands for its world until the world closes.
  platform::WhenNoLongWork([this, timer] {
    const int index = WorldsList.IndexOfTimer(timer);
    if (index < 0) return;
    TWorld& world = *WorldsList.World(index);
    const platform::LongWork work("Автосохранение проекта «" + world.Name + "»");
    autoSaver_.Save(world);
  });
}

void TMainForm::ShowAutoSaveParams() {
  autoSaveDlg_->Run(Settings.doAutoSave, Settings.AutoSaveInterval,
                    [this](bool doAutoSave, int minutes) { ApplyAutoSaveParams(doAutoSave, minutes); });
}

void TMainForm::ApplyAutoSaveParams(bool doAutoSave, int minutes) {
  Settings.doAutoSave = doAutoSave;
  Settings.AutoSaveInterval = minutes;
  WorldsList.ApplyAutoSave(doAutoSave, minutes);
  WriteIni();
}

void TMainForm::SaveDeloneExecute() {
  if (ActiveWorld == nullptr || ActiveWorld->ActiveDelone == nullptr) return;
  const std::optional<std::string> name = platform::AskFileName(FieldFileQuestion(platform::FileNameQuestion::Kind::Save));
  if (!name) return;
  const platform::LongWork work("Сохранение расчётной карты");
  platform::ScopedBusyCursor cursor;
  SaveFieldFile(*ActiveWorld->ActiveDelone, *ActiveWorld, AbsoluteCleanPath(*name));
}

void TMainForm::LoadDeloneExecute() {
  if (ActiveWorld == nullptr) return;
  const std::optional<std::string> name = platform::AskFileName(FieldFileQuestion(platform::FileNameQuestion::Kind::Open));
  if (!name) return;
  TDelone* field = nullptr;
  {
    const platform::LongWork work("Чтение расчётной карты");
    platform::ScopedBusyCursor cursor;
    field = LoadFieldFile(*ActiveWorld, *name);
  }
  if (field != nullptr) platform::MainWindow().RefreshObjectTree();
}

void TMainForm::ResaveThisDelone(TDelone* field) {
  if (field == nullptr) return;
  ResaveFieldFile(*field);
}

std::optional<TPlanBounds> TMainForm::AskOrderedPlanBounds() {
  for (;;) {
    planDlg_->exec();
    if (!planDlg_->DlgOk) return std::nullopt;
    TPlanBounds bounds{planDlg_->dlgXmin, planDlg_->dlgXmax, planDlg_->dlgYmin, planDlg_->dlgYmax};
    if (OrderPlanBounds(bounds)) return bounds;
    platform::ShowMessage(kBadPlanBounds);
  }
}

std::optional<std::array<TXYZ, 2>> TMainForm::AskPlanRectangle(const std::array<TXYZ, 2>& shown) {
  planDlg_->XminEdit->setText(QString::fromStdString(FormatFloat("0.###", shown[0].x)));
  planDlg_->YminEdit->setText(QString::fromStdString(FormatFloat("0.###", shown[0].y)));
  planDlg_->XmaxEdit->setText(QString::fromStdString(FormatFloat("0.###", shown[1].x)));
  planDlg_->YmaxEdit->setText(QString::fromStdString(FormatFloat("0.###", shown[1].y)));
  const std::optional<TPlanBounds> bounds = AskOrderedPlanBounds();
  if (!bounds) return std::nullopt;
  return std::array<TXYZ, 2>{MakeXYZ(bounds->Xmin, bounds->Ymin, 0), MakeXYZ(bounds->Xmax, bounds->Ymax, 0)};
}

void TMainForm::NewProjectExecute() {
  const std::string name = NewProjectName(WorldsList.Count());
  std::unique_ptr<TWorld> world;
  if (platform::AskYes(kAskLoadDxf)) {
    if (const std::optional<std::string> file = AskDrawingToRead()) {
      // A new world stands at zero height.
      TDXFDrawing drawing = ReadBaseDrawing(*file, 0);
      if (drawing == nullptr) return;
      world = MakeNewProject(name, BaseDrawingBounds(*drawing), palette::ProgramShemes().Current);
      world->DXFList.push_back(std::move(drawing));
    }
  }
  if (world == nullptr) {
    const std::optional<TPlanBounds> bounds = AskOrderedPlanBounds();
    if (!bounds) return;
    world = MakeNewProject(name, *bounds, palette::ProgramShemes().Current);
  }
  try {
    MakeWorldView(*world);
  } catch (...) {
    if (ActiveWorld != nullptr) ActiveWorld->MakeDefaultsCurrent();
    throw;
  }
  JoinWorld(std::move(world));
  // The new project starts in the pointer mode, whatever tool the last one was left in.
  ExecuteAction("SetPointer");
}
