#pragma once
// The main window of the program: a strip across the top of the screen with the menu bar, the
// tool bar and the window chooser, the tool tabs and the step buttons. It starts the program
// (settings folder, settings, recent files, reference database and lists), keeps the open worlds
// with their auto-save timers and the active world, opens, saves and closes projects, and closes
// the program asking for unsaved work. It implements the services the model code asks of the
// main window and of the shell, and what the scene windows ask of it.
//
// The class is implemented in files by concern:
//   main.cpp          the window, its commands and the services it installs
//   MainStartup.cpp   start-up and shutdown, settings
//   MainWorlds.cpp    opening, the active world, closing, the window chooser, recent files
//   MainSaving.cpp    saving, auto-save, field files, the new project
//   MainDrawings.cpp  DXF drawings loaded as underlays and the DXF exports
//   MainPeriphery.cpp help, the about box, the file association, the visual styles, the bench
//
// The subsystems' own commands, with their actions, menu and tab places and windows, are
// registered in the program's catalogue (ActionCatalogue.h) by their folders; the window binds
// them by name and keeps their windows (Windows()).
//   MainUpdates.cpp   the update check, the updater window, the news page
//   MainSceneCommands.cpp the bookmark menus, the zoom steps, the video command, field exports

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/ActionCatalogue.h"
#include "app/AppSettings.h"
#include "app/MainCommands.h"
#include "app/ProductSite.h"
#include "app/NewWorld.h"
#include "app/RecentFiles.h"
#include "app/VisualStyles.h"
#include "app/WindowChooser.h"
#include "app/WorldFiles.h"
#include "app/WorldRegistry.h"
#include "platform/MainWindowServices.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "views/kit/KeptWindows.h"
#include "views/kit/SceneShell.h"

class QAction;
class QActionGroup;
class QToolButton;
class QComboBox;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;
class TAutoSaveParamsDlgForm;
class TAboutBox;
class TUpdaterForm;
class TForm1;
class TUpdateTransport;
struct TUpdateReply;
class TToolsForm;
class TDelone;
class TGuideForm;
class TBodyGeometryForm;
class TNewPlanCoordDlgForm;
class TReporterForm;
class TWorld;
class TWorkGate;
class TMirrorWnd;

// The caption stem of the window with an active world, and with none after the last closed: the
// product's name, as every dialog and message box of the program says it.
inline constexpr const char* kWorldCaptionStem = kProductTitle;
inline constexpr const char* kQuitQuestion = "Вы уверены, что хотите выйти из программы?";
inline constexpr const char* kDatabaseConnectFailed =
    "Не удалось установить соединение с базой данных!\n\rПроверьте наличие драйверов SQLite3 на компьютере.";
inline constexpr const char* kRecentFileMissing = "Файл не найден в указанном размещении: \n";
inline constexpr const char* kAskLoadDxf = "Загрузить подоснову из файла DXF?";

// The question before an unsaved world closes: the project's name and, when it has one, its file,
// so that two open projects of one name are told apart.
std::string SaveChangesQuestion(const std::string& worldName, const std::string& fileName);

class TMainForm : public QMainWindow, public ISceneShell, public ICommandHost {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- Start-up and shutdown (MainStartup.cpp) ----
  // The creation sequence: settings folder with its first-run copies, settings, recent files,
  // the reference database and its lists, the window's start state, the services installed.
  // False when the program must end (no reference database): the message was shown.
  bool FormCreate(const TProgramFolders& folders);
  // The shutdown sequence: asks, closes every world (asking for unsaved ones), writes the
  // settings and the recent files, disconnects the database. False when the person declined.
  bool FormClose();

  // ---- Worlds (MainWorlds.cpp) ----
  // Opens a project file into a new world and makes it active; false when nothing was opened. A
  // file open already is not read twice: its world becomes active and its scene window comes to
  // the front.
  bool OpenWorld(const std::string& worldFileName);
  // Gives a world built by another command its defaults, relief and view and makes it active.
  void InitAndShowNewWorld(std::unique_ptr<TWorld> world) override;
  void SetActiveWorld(TWorld* world) override;
  // Whether the world may close: an unsaved one asks to save (Yes saves, No discards, Cancel or a
  // failed save keeps it open).
  bool QueryCloseWorld(TWorld* world) override;
  // Closes the world without asking.
  void CloseWorld(TWorld* world) override;
  // Closes every world, last opened first. With ask, every unsaved world is asked about first,
  // and nothing is closed when one answer is Cancel. False when nothing was closed.
  bool CloseAllProjects(bool ask);
  void FillWndComboBox() override;
  void SetCameraButtons(bool is2D) override;
  TScreenRect WindowArea() const override;
  // The program's start: the main window as a strip across the top of its screen, the object
  // tree below it at the left, and every window kept inside the screen as it opens.
  void ShowAsStrip();
  // A double click in a scene window opens the dialog of the source or calculation point
  // selected there, through the commands of those dialogs.
  void OpenSoundProps() override;
  void OpenMicrofProps() override;
  // The active world and the open worlds, for a copy offered from one world to another.
  TWorld* GetActiveWorld() const override { return ActiveWorld; }
  std::vector<TWorld*> OpenWorlds() const override { return WorldsList.Worlds(); }
  // Brings the chosen view of the window chooser to the front.
  void WndComboBoxChange(int index);

  // ---- Recent files (MainWorlds.cpp) ----
  void AddToRecentFiles(const std::string& fileName);
  void RebuidRecentFilesActions();
  // Opens the recent file, or tells that it is not there any more.
  void ReopenFile(const std::string& fileName);

  // ---- Saving (MainSaving.cpp) ----
  // "Сохранить": the file name it has, else Save As. False when not saved.
  bool SaveProjectExecute();
  // "Сохранить как": asks for a name and writes the active world there.
  bool FileSaveAsExecute();
  bool SaveWorld(TWorld& world);
  bool SaveWorldAs(TWorld& world);
  // The tick of a world's timer.
  void OnAutoSave(IAutoSaveTimer* timer);
  void ShowAutoSaveParams();
  // The auto-save settings confirmed: kept, written and applied to every timer.
  void ApplyAutoSaveParams(bool doAutoSave, int minutes);
  void SaveDeloneExecute();
  void LoadDeloneExecute();
  void ResaveThisDelone(TDelone* field);
  // "Новый проект".
  void NewProjectExecute();
  // Runs the plan dialog as it stands until its bounds are in order (each refusal told with
  // kBadPlanBounds); none when it is closed without OK.
  std::optional<TPlanBounds> AskOrderedPlanBounds();
  // The same dialog showing the rectangle first (the extents of a GIS layer to import).
  std::optional<std::array<TXYZ, 2>> AskPlanRectangle(const std::array<TXYZ, 2>& shown) override;
  // "Загрузить".
  void FileOpenExecute();

  // ---- Drawings (MainDrawings.cpp) ----
  // "Загрузить .DXF файл", "Экспорт изолиний в DXF", "Экспорт проекта в DXF" and "Сохранить
  // диаграммы в DXF": the file dialog, then the command on the chosen file.
  void LoadDXFExecute();
  void DXFSaveAsExecute();
  void ExportWorldToDXFExecute();
  void ExportInsolationToDXFExecute();

  // ---- Help, about box, file association, styles (MainPeriphery.cpp) ----
  // "Справка" and F1: the help page in the desktop's browser.
  void HelpContents1Execute();
  // "О программе": the about box, made on first use, shown modally.
  void ShowAboutExecute();
  TAboutBox* AboutBox() const { return about_; }
  // The visual styles; the active one is written to the settings at exit.
  TVisualStyles Styles;
  // Applies the style and ticks its action; false when no style has that name.
  bool SetVisualStyle(const std::string& name);
  // "Сменить стиль": a style sheet file chosen and applied.
  void LoadStyleExecute();
  // The developer test bench, made on first use ("Открыть тесты", hidden).
  TForm1* TestsForm();

  // ---- Update check (MainUpdates.cpp) ----
  // "Проверить обновления сейчас": asks the update server for the newest version; the answer is
  // handled when it arrives.
  void CheckUpdatesExecute();
  // The version list's answer (or the failure to get it).
  void HandleVersionAnswer(const TUpdateReply& reply);
  // "Проверить обновления": the check, no longer silent for the rest of the run.
  void ManualCheckUodatesExecute();
  // "Проверять обновления при запуске": the setting follows the tick (image 58 ticked, 59 not).
  void CheckCheckUpdatesExecute();
  // "Новости проекта": the news page in the browser.
  void OpenNewsExecute();
  // At start-up: the setting ticks its action, and the silent check runs when it asks for it.
  void StartUpdateCheck();
  // The updater window, made on first use.
  TUpdaterForm* UpdaterForm();
  // The update server; tests put one on loopback.
  std::unique_ptr<TUpdateTransport> Updates;
  // Start-up checks tell only a newer version or an empty answer until the first manual check.
  bool SlientCheckUpdates = true;

  // ---- Bookmarks, zoom step, video and field exports (MainSceneCommands.cpp) ----
  // Rebuilds both bookmark drop-down menus for the active world; their buttons are enabled only
  // when it has bookmarks.
  void FillBookmarks() override;
  QMenu* BookmarksPopupMenu = nullptr;
  QMenu* DeleteBookmarksPopupMenu = nullptr;
  QToolButton* SelectBookmarkBtn = nullptr;
  QToolButton* DeleteBookmarkBtn = nullptr;
  // The zoom steps "25%", "50%", "75%" and "95%" (one ticked).
  QMenu* MainPopupMenu = nullptr;
  double CommandZoomStep() const override { return ZoomStep; }
  void ShowVideoCapture(bool recording) override;
  void VideoCaptureEnded() override;
  // "Загрузить TIN", "Экспорт результатов в текстовый файл" and "Экспорт результатов в Excel".
  void FileOpenTINExecute();
  void ExportDeloneNodesToTXTExecute();

  // The shell's gate of long work, installed with the services (null before and after).
  TWorkGate* WorkGate() const { return workGate_.get(); }

  // The window's state, read by the tests and the services.
  TWorld* ActiveWorld = nullptr;
  TWorldRegistry WorldsList;
  int ActiveWorldIDX = -1;
  TAppSettings Settings;
  TRecentFiles RecentList;
  TProgramFolders Folders;
  // The move and turn steps of the selection (ShiftStep, AngleStep) with their totals, lent to
  // model code through the main-window services.
  platform::TSelectionSteps Steps;
  double ZoomStep = 25.0;
  std::string PrgVersion;
  int BuildNum = 0;

  // The views a shown world gets: the program opens a scene window; tests may give others.
  std::function<void(TWorld& world)> MakeWorldView;
  // A further scene window on the world (one building, or the whole world when none), made the
  // world's active view; tests may give other views.
  std::function<void(TWorld& world, TBody* building)> MakeSceneView;
  // Opens a scene window on the whole world and makes it the world's active view.
  void OpenSceneWindow(TWorld& world);
  void OpenSceneWindow(TWorld& world, TBody* building);
  // Tells a view kind for the window chooser.
  TViewDescriber DescribeView;

  // ---- Windows of other commands (MainWindows.cpp), each made on first use ----
  // The tools palette, made when first shown.
  TToolsForm* ToolsForm() const { return tools_; }
  void ShowGuideExecute();
  void ShowToolsExecute();
  // "Редактор этажа": a new floor-plan editor on the storey selected in the object tree
  // ("Выделите этаж!" without one).
  void FloorWndActionExecute();
  // "Обновить классификаторы": the reference lists, the program's colour schemes with them.
  void ReloadDBListsExecute();
  // The one body geometry window, on the body.
  void OpenBodyGeometry(TBody& body) override;
  TBodyGeometryForm* BodyGeometryWindow() const { return bodyGeometry_; }

  // ---- Commands (main.cpp, MainCommands*.cpp) ----
  // Offers the commands whose needs (TCommandNeed) the active world meets and withholds the
  // others, their hints saying what they need: after the handlers are bound, as a world becomes
  // active, after every command and after every click or key the person gives.
  void UpdateCommandNeeds();
  // Runs the command of that name as if the person had chosen it: an action is triggered (its
  // radio group follows), a button's command runs its handler.
  void ExecuteAction(const std::string& name) override;
  void ExecuteAction(const std::string& name, const TCommandSender& sender);
  TMainCommands& Commands() { return commands_; }
  // ICommandHost, with what the commands registered by the subsystems ask (ICommandContext).
  TWorld* CommandWorld() const override { return ActiveWorld; }
  QWidget* CommandWindow() override { return this; }
  QWidget* KeptWindow(const std::string& name) override { return windows_.Window(name, *this, this); }
  // The windows the registered commands keep, each made on first use.
  const TKeptWindows& Windows() const { return windows_; }
  platform::TSelectionSteps& CommandSteps() override { return Steps; }
  void SetPointerButtonDown() override;
  bool AskPlanBounds(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                     const std::string& yMax, TBoundsAnswer& bounds) override;
  void OpenCommandSceneWindow(TWorld& world, TBody* building) override;
  void ShowBalloon(int x, int y, const std::string& text, const std::string& title) override;
  // The tool tab of that name ("TabSheet1" ... "TabSheet7") and a button of a tab or of the left
  // tool bar by its command.
  QWidget* ToolTab(const std::string& name) const;
  QToolButton* ToolButton(const std::string& command) const;
  QToolBar* ToolBar1 = nullptr;
  QWidget* Panel3 = nullptr;
  // The last balloon hint shown (title, text), for the tests.
  std::pair<std::string, std::string> LastBalloon;

  // ---- Widgets ----
  QAction* Action(const std::string& name) const;
  QMenu* ReopenMenu() const { return reopenMenu_; }
  QComboBox* WndComboBox = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* MainDeltaShiftBtn = nullptr;
  QPushButton* MainAngleShiftBtn = nullptr;
  QToolBar* ActionToolBar1 = nullptr;
  TReporterForm* ReporterForm() const { return reporter_; }
  // The object tree window "Указатель", made at start-up (none before FormCreate).
  TGuideForm* GuideForm() const { return guide_; }
  TAutoSaveParamsDlgForm* AutoSaveParamsDlgForm() const { return autoSaveDlg_; }
  TNewPlanCoordDlgForm* NewPlanCoordDlgForm() const { return planDlg_; }
  // Shows the step values on the step buttons.
  void ShowSteps();
  // The worlds that need a scene window before the first tick of their timers; tests call the
  // tick of a world's timer directly through this.
  IAutoSaveTimer* TimerOf(const TWorld* world) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The strip keeps the height its tool tabs need at its width.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildWindow();
  void BuildActions();
  // The keyboard shortcuts of the actions (see main.cpp).
  void BindShortcuts();
  void BuildMenus();
  void BindHandlers();
  void BuildToolTabs();
  // The height of the strip's frame at that width of its frame: the tool tabs wrap their commands
  // onto as many lines as the width needs.
  int StripHeight(int width) const;
  void BindWindowCommands();
  void BindPeripheryCommands();
  void BuildSceneCommandMenus();
  void BindUpdateCommands();
  void BindSceneCommands();
  // Binds the commands the subsystems registered in the catalogue.
  void BindRegisteredCommands();
  // Ticks the action of the active style, or none.
  void TickStyleAction();
  void BuildLeftToolBar();
  QToolButton* MakeToolButton(QWidget* parent, const struct TToolButtonRow& row);
  // Runs the handler of a command inside the boundary that tells its failure.
  void RunGuarded(const std::string& name, const std::function<void()>& handler);
  void Bind(const std::string& name, std::function<void()> handler);
  void InstallServices();
  // Makes the object tree window under the main window and gives it to the scene windows.
  void MakeGuideForm();
  void UninstallServices();
  std::unique_ptr<IAutoSaveTimer> MakeTimer();
  // Joins the world with its timer, makes it active and refills the chooser; its index.
  int JoinWorld(std::unique_ptr<TWorld> world);
  // The open world read from that file (compared as absolute clean paths, or as the same file on
  // disk), or none.
  TWorld* WorldOpenFrom(const std::string& fileName) const;
  // Makes the world active and brings its scene window to the front.
  void ActivateWorld(TWorld& world);
  void UpdateSaveActions();
  void ReleaseWorldWindows();
  // Keeps the camera of the world's active scene window in its LastExtent.
  void KeepCamera(TWorld& world);
  // Writes the settings file with the object tree's current widths; a failure is told.
  void WriteIni();
  platform::FileNameQuestion ProjectSaveQuestion() const;
  // The open dialog of a DXF drawing, in the last project folder (MainDrawings.cpp).
  std::optional<std::string> AskDrawingToRead() const;
  platform::FileNameQuestion FieldFileQuestion(platform::FileNameQuestion::Kind kind) const;

  std::map<std::string, QAction*> actions_;
  std::map<std::string, QWidget*> tabs_;
  std::multimap<std::string, QToolButton*> buttons_;
  // The handler of every bound command by name (actions and buttons).
  std::map<std::string, std::function<void()>> handlers_;
  TMainCommands commands_{*this};
  QMenu* reopenMenu_ = nullptr;
  TReporterForm* reporter_ = nullptr;
  TGuideForm* guide_ = nullptr;
  // Keeps the windows inside the screen once the program shows itself as a strip.
  QObject* keepOnScreen_ = nullptr;
  TAutoSaveParamsDlgForm* autoSaveDlg_ = nullptr;
  TNewPlanCoordDlgForm* planDlg_ = nullptr;
  TAboutBox* about_ = nullptr;
  TUpdaterForm* updater_ = nullptr;
  TForm1* tests_ = nullptr;
  TToolsForm* tools_ = nullptr;
  TBodyGeometryForm* bodyGeometry_ = nullptr;
  TChooserList chooser_;
  TKeptWindows windows_{ProgramCatalogue()};
  TAutoSaver autoSaver_;
  std::unique_ptr<TWorkGate> workGate_;
  bool servicesInstalled_ = false;
  bool closingProgram_ = false;
};
