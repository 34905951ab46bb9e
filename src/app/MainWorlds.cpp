// The open worlds of the main window: opening, the active world, closing, the window chooser and
// the recent files.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTabWidget>
#include <filesystem>
#include <functional>
#include <system_error>

#include "app/ActionCatalogue.h"
#include "app/NewWorld.h"
#include "app/ReadFileProgress.h"
#include "app/SaveQuestions.h"
#include "app/main.h"
#include "noise/model/SoundCommander.h"
#include "platform/Feedback.h"
#include "platform/UserInteraction.h"
#include "project/ProjectOpening.h"
#include "project/StoredPaths.h"
#include "views/dialogs/AllMicrofs.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/DualList.h"
#include "views/kit/MirrorWnd.h"
#include "views/scene/SceneView.h"
#include "views/scene/ToolsPanel.h"
#include "world/Architect.h"
#include "world/fields/WorldFields.h"
#include "world/selection/WorldSelection.h"

namespace {

void BringToFront(QWidget* view) {
  if (view == nullptr) return;
  view->showNormal();
  view->raise();
  view->activateWindow();
}

}  // namespace

IAutoSaveTimer* TMainForm::TimerOf(const TWorld* world) const {
  return WorldsList.Timer(WorldsList.IndexOf(world));
}

void TMainForm::OpenSceneWindow(TWorld& world) {
  OpenSceneWindow(world, nullptr);
}

void TMainForm::OpenSceneWindow(TWorld& world, TBody* building) {
  auto* view = new TSceneViewForm;
  world.AddMirror(view);
  world.ActiveWnd = view;
  view->SetCurWorld(&world, building, nullptr);
  view->show();
  view->PrepareWorld();
  // The first sight shows the whole world.
  view->FitFullExtent(world.FullExtent3D, world.FullExtent2D);
}

int TMainForm::JoinWorld(std::unique_ptr<TWorld> world) {
  TWorld* joined = world.get();
  ActiveWorldIDX = WorldsList.Add(std::move(world), MakeTimer());
  if (guide_ != nullptr) guide_->show();
  SetActiveWorld(joined);
  FillWndComboBox();
  return ActiveWorldIDX;
}

bool TMainForm::OpenWorld(const std::string& worldFileName) {
  const std::string name = AbsoluteCleanPath(worldFileName);
  // The whole opening is one work, its questions included: nothing else starts meanwhile.
  platform::PersonFeedback feedback("Открытие проекта «" + BareFileName(name) + "»");
  // Whatever the outcome, new bodies take the default records of the active world again.
  const std::unique_ptr<void, std::function<void(void*)>> restoreDefaults(this, [this](void*) {
    if (ActiveWorld != nullptr) ActiveWorld->MakeDefaultsCurrent();
  });
  if (TWorld* open = WorldOpenFrom(name)) {
    ActivateWorld(*open);
    AddToRecentFiles(name);
    return true;
  }
  // A project open in another running program opens only after the person's word. A copy that
  // may save the project keeps its mark, so that every program opening it after knows of it.
  std::unique_ptr<platform::OpenMark> mark;
  bool readOnly = false;
  if (std::filesystem::path(name).extension() == kProjectExtension) {
    mark = std::make_unique<platform::OpenMark>(name);
    if (mark->HeldElsewhere()) {
      switch (AskOpeningProjectOpenElsewhere(name, mark->Holder())) {
        case TOpenChoice::Cancel:
          return false;
        case TOpenChoice::ReadOnly:
          readOnly = true;
          break;
        case TOpenChoice::Anyway:
          break;
      }
    }
    if (readOnly || !mark->Held()) mark.reset();
  }
  platform::ScopedBusyCursor cursor;
  TReadFileProgressForm reading(this);
  reading.show();
  TProjectOpeningSteps steps;
  steps.colorShemeIdx = palette::ProgramShemes().Current;
  steps.chooseLayers = [this](const auto& names) {
    TDualListDlg chooser(this);
    return chooser.ChooseLayers(names);
  };
  // The world joins the open worlds with its scene window before its fields are read.
  TWorld* joined = nullptr;
  steps.show = [&](std::unique_ptr<TWorld> read) -> TWorld& {
    TWorld& world = *read;
    world.OpenMark = std::move(mark);
    world.ReadOnly = readOnly;
    MakeWorldView(world);
    JoinWorld(std::move(read));
    joined = &world;
    // The view the project was saved with.
    if (world.LastExtent.FocalLength != -1) commands_.FireBookmark(-1);
    return world;
  };
  try {
    const TProjectOpening opening = OpenProject(name, steps, reading, feedback);
    if (opening.opened == nullptr) return false;
    TWorld& world = *opening.opened;
    ClearSelectionBuffer(world);
    if (ISceneGuide* guide = SceneGuide()) guide->FillGuide(ActiveMirror(world));
    Settings.LastProjectPath = std::filesystem::path(name).parent_path().string();
    AddToRecentFiles(name);
    // The opened world starts in the selection mode.
    ExecuteAction("SetPointer");
    reading.close();
    for (const std::string& message : opening.ClosingMessages()) feedback.Tell(message);
    return true;
  } catch (const std::exception& error) {
    // A world that joined leaves the list with its timer before it goes; one not shown yet went
    // with the opening.
    if (joined != nullptr && WorldsList.Contains(joined)) CloseWorld(joined);
    reading.close();
    platform::ShowMessage(std::string(kOpenFailed) + "\n\r" + error.what());
    return false;
  }
}

TWorld* TMainForm::WorldOpenFrom(const std::string& fileName) const {
  for (TWorld* world : WorldsList.Worlds()) {
    if (world->FileName.empty()) continue;
    if (AbsoluteCleanPath(world->FileName) == fileName) return world;
    std::error_code error;
    if (std::filesystem::equivalent(world->FileName, fileName, error) && !error) return world;
  }
  return nullptr;
}

void TMainForm::ActivateWorld(TWorld& world) {
  SetActiveWorld(&world);
  FillWndComboBox();
  BringToFront(dynamic_cast<QWidget*>(world.ActiveWnd));
}

void TMainForm::InitAndShowNewWorld(std::unique_ptr<TWorld> world) {
  ApplyShownWorldDefaults(*world, palette::ProgramShemes().Current);
  MakeWorldView(*world);
  JoinWorld(std::move(world));
}

void TMainForm::SetActiveWorld(TWorld* world) {
  ActiveWorld = world;
  UpdateCommandNeeds();
  FillBookmarks();
  // The 2D and 3D buttons show the camera of the world's scene window, the 3D one of a new window
  // when there is none.
  const auto* scene = world != nullptr ? dynamic_cast<const TSceneViewForm*>(world->ActiveWnd) : nullptr;
  SetCameraButtons(scene != nullptr && scene->is2D);
  if (world == nullptr) return;
  if (tools_ != nullptr) tools_->SetCurWorld(world);
  world->MakeDefaultsCurrent();
  // The object tree shows the active world.
  if (guide_ != nullptr) guide_->Model().SetCurWorld(world);
  // A new project has no file yet: its name alone.
  const std::string file = world->FileName.empty() ? std::string() : " (" + world->FileName + ")";
  setWindowTitle(QString::fromStdString(std::string(kWorldCaptionStem) + ": " + world->Name + file +
                                        (world->ReadOnly ? kReadOnlyCaption : "")));
  UpdateSaveActions();
}

void TMainForm::UpdateSaveActions() {
  const bool open = !WorldsList.Empty();
  Action("SaveProject")->setEnabled(open);
  Action("FileSaveAs1")->setEnabled(open);
}

bool TMainForm::QueryCloseWorld(TWorld* world) {
  if (world == nullptr || !WorldsList.Contains(world)) return true;
  // A calculated field not saved is asked for as the project is: the project's save writes it.
  if (world->Saved && !HasUnsavedFields(*world)) return true;
  switch (platform::UI().AskYesNoCancel(SaveChangesQuestion(world->Name, world->FileName))) {
    case platform::Answer::Yes:
      // The saved project keeps the view it is closed with.
      KeepCamera(*world);
      return SaveWorld(*world);
    case platform::Answer::No:
      return true;
    case platform::Answer::Cancel:
      break;
  }
  return false;
}

void TMainForm::CloseWorld(TWorld* world) {
  if (world == nullptr || !WorldsList.Contains(world)) return;
  ActiveWorld = world;
  KeepCamera(*world);
  // The kept windows let go of a closing project (the export window, as its source or a target;
  // the GIS import window, which lists the open projects as targets; the points window, which
  // shows the world's groups and points).
  windows_.WorldClosed(world);
  // The palette lets go of a closing world, whether or not another becomes active.
  if (tools_ != nullptr && tools_->CurWorld == world) tools_->SetCurWorld(nullptr);
  std::unique_ptr<TWorld> closing = WorldsList.Remove(world);
  autoSaver_.Forget(world);
  closing.reset();
  if (!WorldsList.Empty()) {
    SetActiveWorld(WorldsList.World(0));
  } else {
    SetActiveWorld(nullptr);
    setWindowTitle(QString::fromUtf8(kWorldCaptionStem));
    ReleaseWorldWindows();
  }
  if (!closingProgram_) FillWndComboBox();
  UpdateSaveActions();
}

void TMainForm::KeepCamera(TWorld& world) {
  if (const auto* scene = dynamic_cast<const TSceneViewForm*>(world.ActiveWnd)) world.LastExtent = scene->CameraPosition();
}

void TMainForm::ReleaseWorldWindows() {
  // The windows bound to a world let go of it when the last world closed.
  if (ISceneGuide* guide = SceneGuide()) {
    guide->SetSenderWnd(nullptr);
    guide->DrawWorlds();
  }
}

bool TMainForm::CloseAllProjects(bool ask) {
  if (ask) {
    for (TWorld* world : WorldsList.Worlds()) {
      if (!QueryCloseWorld(world)) return false;
    }
  }
  while (!WorldsList.Empty()) CloseWorld(WorldsList.World(WorldsList.Count() - 1));
  return true;
}

void TMainForm::FillWndComboBox() {
  WndComboBox->clear();
  WndComboBox->setEnabled(false);
  Panel2->setEnabled(false);
  PageControl1->setEnabled(false);
  UpdateSaveActions();
  chooser_ = ChooserItems(WorldsList.Worlds(), ActiveWorld, DescribeView);
  if (WorldsList.Empty()) {
    // Nothing is left for the object tree to show.
    if (guide_ != nullptr) guide_->hide();
    return;
  }
  Panel2->setEnabled(true);
  PageControl1->setEnabled(true);
  for (const TChooserItem& item : chooser_.items) WndComboBox->addItem(QString::fromStdString(item.text));
  if (chooser_.selected >= 0) WndComboBox->setCurrentIndex(chooser_.selected);
  WndComboBox->setEnabled(true);
}

void TMainForm::WndComboBoxChange(int index) {
  if (index < 0 || index >= static_cast<int>(chooser_.items.size())) return;
  BringToFront(dynamic_cast<QWidget*>(chooser_.items[static_cast<std::size_t>(index)].view));
}

void TMainForm::AddToRecentFiles(const std::string& fileName) {
  RecentList.Add(fileName);
  RebuidRecentFilesActions();
  try {
    RecentList.Save(JoinPath(Folders.SettingsDir, kRecentFilesName));
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
  Settings.LastProjectPath = std::filesystem::path(RecentList.Entries().front()).parent_path().string();
}

void TMainForm::RebuidRecentFilesActions() {
  if (reopenMenu_ == nullptr) return;
  reopenMenu_->clear();
  const auto& entries = RecentList.Entries();
  if (entries.empty()) {
    reopenMenu_->addAction(Action("ReopenFile"));
    return;
  }
  for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(kReopenActionCount); ++i) {
    QAction* action = Action(ReopenActionName(static_cast<int>(i)));
    action->setText(QString::fromStdString(entries[i]));
    reopenMenu_->addAction(action);
  }
}

void TMainForm::ReopenFile(const std::string& fileName) {
  if (std::filesystem::is_regular_file(fileName)) {
    OpenWorld(fileName);
  } else {
    platform::ShowMessage(kRecentFileMissing + fileName);
  }
}

void TMainForm::FileOpenExecute() {
  platform::FileNameQuestion question;
  question.kind = platform::FileNameQuestion::Kind::Open;
  question.filter = kProjectOpenFilter;
  question.defaultExt = kProjectExtension;
  question.initialDir = Settings.LastProjectPath;
  question.filterIndex = 1;
  if (const std::optional<std::string> name = platform::AskFileName(question)) OpenWorld(*name);
}
