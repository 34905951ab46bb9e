// Start-up and shutdown of the main window, and its settings.

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <filesystem>

#include "app/ActionCatalogue.h"
#include "app/main.h"
#include "app/reporter.h"
#include "daylight/KEOLib.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/ReferenceLists.h"
#include "platform/IniFile.h"
#include "platform/UserInteraction.h"
#include "views/catalogue/Agregats.h"
#include "views/catalogue/CatalogueCommands.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/inspector/GuideTree.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ValueListEditor.h"
#include "views/kit/ViewCommands.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

bool TMainForm::FormCreate(const TProgramFolders& folders) {
  Folders = folders;
  InstallServices();
  const std::string folderError = PrepareSettingsFolder(Folders);
  if (!folderError.empty()) platform::ShowMessage(folderError);
  Settings.ReadIni(Folders.SettingsDir);
  // A person told once about drawing without acceleration is not told again.
  if (Settings.SoftwareGlTold) SetSoftwareGlMessageShown(true);
  // The settings name only styles the program has (else reading fell back to the default).
  SetVisualStyle(Settings.ThemeStyle);
  try {
    const std::string listFile = JoinPath(Folders.SettingsDir, kRecentFilesName);
    if (std::filesystem::exists(listFile)) RecentList.Load(listFile);
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
  RebuidRecentFilesActions();

  // The reference database: as the settings name it, else the one the program ships.
  if (SQLiteDM == nullptr) SQLiteDM = std::make_unique<TSQLiteDM>();
  const std::string database = ResolveDatabaseFile(Settings.HGDBName, Folders.DataDir);
  if (database.empty()) {
    platform::ShowMessage(MissingDatabaseMessage(Settings.HGDBName, Folders.DataDir));
    return false;
  }
  Settings.HGDBName = database;
  SQLiteDM->HGDBFileName = database;
  if (!SQLiteDM->ADOConnectSQLite()) {
    platform::ShowMessage(kDatabaseConnectFailed);
    return false;
  }
  if (!SQLiteDM->ConnectionWarning().empty()) platform::ShowMessage(SQLiteDM->ConnectionWarning());
  // The daylight name tables and method tables (a tables file in the settings folder before the
  // shipped one), the colour schemes, then the noise reference tables.
  SetKEOMethodTablesFolders({Folders.SettingsDir, Folders.DataDir});
  if (const TKEOTablesLoad tables = LoadKEOTables(); !tables) platform::ShowMessage(tables.Refusal);
  palette::LoadProgramShemes();
  if (!InitNoiseTables()) {
    platform::ShowMessage("Не удалось загрузить справочники из базы данных " + database);
  }

  MakeGuideForm();
  FillWndComboBox();
  Steps.MainDeltaShift = 0.1;
  Steps.MainAngleShift = 1.0;
  ZoomStep = 25.0;
  ShowSteps();
  PageControl1->setCurrentIndex(0);
  PrgVersion = "3.3.3";
  BuildNum = 3;
  // Every tab is offered; the developer's test bench and the calculation server are not.
  for (const std::string& name : StartUpHiddenActions()) Action(name)->setVisible(false);
  StartUpdateCheck();
  return true;
}

bool TMainForm::FormClose() {
  if (closingProgram_) return true;
  if (!WorldsList.Empty() && platform::UI().AskYesNo(kQuitQuestion) != platform::Answer::Yes) return false;
  if (!CloseAllProjects(true)) return false;
  closingProgram_ = true;
  WriteIni();
  try {
    if (!RecentList.Empty()) RecentList.Save(JoinPath(Folders.SettingsDir, kRecentFilesName));
  } catch (const std::exception& error) {
    platform::ShowMessage(error.what());
  }
  if (SQLiteDM != nullptr) SQLiteDM->ADODisconnectSQLite();
  reporter_->close();
  UninstallServices();
  return true;
}

void TMainForm::WriteIni() {
  if (!Styles.Active().empty()) Settings.ThemeStyle = Styles.Active();
  Settings.SoftwareGlTold = Settings.SoftwareGlTold || SoftwareGlMessageShown();
  // The tree window's widths as the person left them: its own width, without the frame the window
  // manager adds, as the next start places it.
  if (guide_ != nullptr) {
    Settings.GuideFormWidth = guide_->width();
    Settings.GuideColWidth = guide_->ValueListEditor1()->ChosenCaptionWidth();
  }
  try {
    Settings.WriteIni(Folders.SettingsDir);
  } catch (const std::exception& error) {
    platform::ShowMessage(std::string("Не удалось сохранить настройки программы:\n\r") + error.what());
  }
}

void TMainForm::MakeGuideForm() {
  if (guide_ != nullptr) return;
  guide_ = new TGuideForm(this, Settings.GuideFormWidth, Settings.GuideColWidth);
  // The tree's keys and double click run the main window's commands by name, when bound.
  const auto run = [this](const char* name) {
    return [this, name] {
      if (QAction* action = Action(name); action != nullptr && action->isEnabled()) action->trigger();
    };
  };
  guide_->HelpContents = run("HelpContents1");
  guide_->Model().DeleteSelected = run("DeleteSelected");
  guide_->Model().OpenSoundProps = run("OpenSoundProps");
  guide_->Model().OpenMicrofProps = run("OpenMicrof");
  // The insulation and absorption groups of the sheets pick their records from the catalogue.
  if (auto* catalogue = KeptWindowAs<TAgregatsForm>(*this, kAgregatsWindow)) guide_->AttachCatalogue(*catalogue);
  // A colour or transparency chosen in a body's sheet shows at once in every view of its world.
  guide_->Model().RedrawBodyInScenes = [](TBody* body) {
    if (body->ParentWorld == nullptr) return;
    for (TMirrorWnd* view : Mirrors(*body->ParentWorld)) ViewCommandsOf(*view).RedrawBodyInView(body);
  };
  // A test may have put its own tree in place; the program's is installed only where none is.
  if (SceneGuide() == nullptr) InstallSceneGuide(guide_);
  // Shown with the first project, once the strip has given it its place: a window shown before
  // and placed while hidden could be handed back its first size by the display's late answer.
}
