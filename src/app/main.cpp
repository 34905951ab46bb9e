#include "app/main.h"

#include <QAction>
#include <QActionGroup>
#include <QToolButton>
#include <QToolTip>
#include <QInputDialog>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/ActionCatalogue.h"
#include "app/AutoSaveParamsDlg.h"
#include "app/ProductSite.h"
#include "app/UpdateTransport.h"
#include "app/WorkGate.h"
#include "app/reporter.h"
#include "factors/ui/MicRisk.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "views/drawings/palette/ColorShemeCommands.h"
#include "views/inspector/GuideForm.h"
#include "views/kit/FlowLayout.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/WindowKit.h"
#include "views/kit/WindowPlacement.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "views/scene/SceneView.h"
#include "views/scene/ViewDialogs.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

// Looks at the commands' needs again once a click or a key of the person has been handled, since
// the selection changes under clicks and keys wherever they are given (the scene, the tree).
class TCommandNeedsWatch : public QObject {
 public:
  explicit TCommandNeedsWatch(TMainForm& form) : QObject(&form), form_(form) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease) && !pending_) {
      pending_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            pending_ = false;
            form_.UpdateCommandNeeds();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  TMainForm& form_;
  bool pending_ = false;
};

// A world's auto-save timer: a window timer of the main window, unnamed.
class TWindowAutoSaveTimer : public IAutoSaveTimer {
 public:
  explicit TWindowAutoSaveTimer(TMainForm* form) {
    QObject::connect(&timer_, &QTimer::timeout, form, [form, this] { form->OnAutoSave(this); });
  }
  void SetEnabled(bool enabled) override {
    if (enabled) {
      timer_.start();
    } else {
      timer_.stop();
    }
  }
  bool Enabled() const override { return timer_.isActive(); }
  void SetIntervalMs(int milliseconds) override { timer_.setInterval(milliseconds); }
  int IntervalMs() const override { return timer_.interval(); }

 private:
  QTimer timer_;
};

// What model code asks of the main window, answered by the window.
class TMainWindowServices : public platform::IMainWindowServices {
 public:
  explicit TMainWindowServices(TMainForm& form) : form_(form) {}
  platform::TSelectionSteps& SelectionSteps() override { return form_.Steps; }
  void AppendReportLines(const std::vector<std::string>& lines) override {
    form_.ReporterForm()->AppendLines(lines);
  }
  void RefreshObjectTree() override {
    ISceneGuide* guide = SceneGuide();
    if (guide == nullptr || form_.ActiveWorld == nullptr) return;
    guide->FillGuide(ActiveMirror(*form_.ActiveWorld));
  }
  void ShowSelectedObjectProperties() override {
    // The property sheet of the object tree window shows the selected object.
    if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
  }
  void SaveDelone() override { form_.SaveDeloneExecute(); }
  void ResaveThisDelone(TDelone* field) override { form_.ResaveThisDelone(field); }
  std::optional<int> QueryColorSheme(const void* /*SenderObject*/, int ShemeIDX) override {
    // The asker applies the position itself.
    return palette::QueryColorSheme(form_, ShemeIDX);
  }
  void ExecuteAction(const std::string& name, const std::function<void()>& refillSheet) override {
    form_.ExecuteAction(name, TCommandSender{refillSheet});
  }
  void MarkActiveWorldUnsaved() override {
    // Queued: the mark lands after the handlers of the change have run.
    QPointer<TMainForm> form(&form_);
    QMetaObject::invokeMethod(
        &form_,
        [form] {
          if (form && form->ActiveWorld != nullptr) form->ActiveWorld->Saved = false;
        },
        Qt::QueuedConnection);
  }

 private:
  TMainForm& form_;
};

// What model code asks of the shell: the settings folder and the colour schemes.
class TMainShellServices : public platform::IShellServices {
 public:
  explicit TMainShellServices(TMainForm& form) : form_(form) {}
  std::string GetIniDir() const override { return form_.Folders.SettingsDir; }
  const std::vector<platform::TColorSheme>& ColorShemas() const override { return palette::ProgramShemes().Shemes; }

 private:
  TMainForm& form_;
};

}  // namespace

std::string SaveChangesQuestion(const std::string& worldName, const std::string& fileName) {
  const std::string file = fileName.empty() ? std::string() : " (файл " + fileName + ")";
  return "Сохранить изменения в проекте \"" + worldName + "\"" + file + "?";
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kProductTitle));
  BuildActions();
  BuildWindow();
  BuildMenus();
  BindHandlers();
  // The subsystems' windows that other windows embed.
  InstallMicRiskPage();
  reporter_ = new TReporterForm(this);
  autoSaveDlg_ = new TAutoSaveParamsDlgForm(this);
  planDlg_ = new TNewPlanCoordDlgForm(this);
  Updates = std::make_unique<TUpdateTransport>(kUpdateServerBase);
  MakeWorldView = [this](TWorld& world) { OpenSceneWindow(world); };
  MakeSceneView = [this](TWorld& world, TBody* building) { OpenSceneWindow(world, building); };
  DescribeView = [](const TMirrorWnd& view) {
    TViewDescription description;
    if (const auto* scene = dynamic_cast<const TSceneViewForm*>(&view)) {
      description.kind = TViewKind::Scene;
      if (scene->CurBody != nullptr) {
        description.kind = TViewKind::BuildingScene;
        description.buildingName = scene->CurBody->Name;
      }
    }
    return description;
  };
  FillWndComboBox();
  ShowSteps();
}

TMainForm::~TMainForm() {
  // Worlds go before the window's children: their views ask nothing any more.
  closingProgram_ = true;
  while (!WorldsList.Empty()) CloseWorld(WorldsList.World(WorldsList.Count() - 1));
  UninstallServices();
  // The gate outlives the closing of the program, which may be what it replays.
  workGate_.reset();
}

void TMainForm::BuildActions() {
  std::map<int, QActionGroup*> groups;
  for (const TActionRow& row : ActionCatalogue()) {
    auto* action = new QAction(Qt8(row.caption), this);
    action->setObjectName(Qt8(row.name));
    if (!row.hint.empty()) windowkit::SetHint(action, row.hint);
    action->setVisible(row.visible);
    action->setCheckable(row.autoCheck || row.checked);
    action->setChecked(row.checked);
    // Enabled once its handler is bound.
    action->setEnabled(false);
    actions_[row.name] = action;
    // Executing an auto-check member of a group ticks it and unticks the others; the members that
    // are not auto-check leave the ticks alone.
    if (row.groupIndex != 0 && row.autoCheck) {
      QActionGroup*& group = groups[row.groupIndex];
      if (group == nullptr) group = new QActionGroup(this);
      group->addAction(action);
    }
  }
  BindShortcuts();
}

// The catalogue's keys, then the desktop's usual keys of the file commands the catalogue gives
// none. A key belongs to the first action that has it: Ctrl+O opens the project dialog, not the
// field one. The keys act from every window of the program, the views included, since the main
// window is only a strip at the top of the screen.
void TMainForm::BindShortcuts() {
  std::vector<std::pair<std::string, std::string>> keys;
  for (const TActionRow& row : ActionCatalogue())
    if (!row.shortcut.empty()) keys.emplace_back(row.name, row.shortcut);
  keys.insert(keys.end(), {{"Action1", "Ctrl+N"}, {"SaveProject", "Ctrl+S"}, {"FileSaveAs1", "Ctrl+Shift+S"}});
  std::set<std::string> taken;
  for (const auto& [name, key] : keys) {
    QAction* action = Action(name);
    if (action == nullptr || !action->shortcut().isEmpty() || !taken.insert(key).second) continue;
    action->setShortcut(QKeySequence(Qt8(key)));
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
}

QAction* TMainForm::Action(const std::string& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TMainForm::BuildWindow() {
  // Two rows: the file commands, the window chooser, the scene's tool bar and the steps; below
  // them the tool tabs across the whole strip, so that their commands have its width.
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  ActionToolBar1 = new QToolBar(central);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  WndComboBox = new QComboBox(central);
  WndComboBox->setObjectName(QStringLiteral("WndComboBox"));
  WndComboBox->setMinimumWidth(260);
  top->addWidget(ActionToolBar1);
  top->addWidget(WndComboBox, 0, Qt::AlignVCenter);
  top->addStretch();
  Panel2 = new QWidget(central);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* rightLayout = new QHBoxLayout(Panel2);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(central);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  BuildToolTabs();
  ToolBar1 = new QToolBar(Panel2);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  BuildLeftToolBar();
  auto* panel3 = new QWidget(Panel2);
  Panel3 = panel3;
  panel3->setObjectName(QStringLiteral("Panel3"));
  auto* stepLayout = new QVBoxLayout(panel3);
  stepLayout->setContentsMargins(0, 0, 0, 0);
  MainDeltaShiftBtn = new QPushButton(panel3);
  MainDeltaShiftBtn->setObjectName(QStringLiteral("MainDeltaShiftBtn"));
  MainDeltaShiftBtn->setToolTip(QStringLiteral("Шаг сдвига при перемещении объектов клавишами курсора"));
  MainAngleShiftBtn = new QPushButton(panel3);
  MainAngleShiftBtn->setObjectName(QStringLiteral("MainAngleShiftBtn"));
  MainAngleShiftBtn->setToolTip(QStringLiteral("Угол сдвига при повороте объектов клавишами курсора"));
  stepLayout->addWidget(MainDeltaShiftBtn);
  stepLayout->addWidget(MainAngleShiftBtn);
  MainDeltaShiftBtn->setFocusPolicy(Qt::StrongFocus);
  MainAngleShiftBtn->setFocusPolicy(Qt::StrongFocus);
  rightLayout->addWidget(ToolBar1, 0, Qt::AlignVCenter);
  rightLayout->addWidget(panel3);
  top->addWidget(Panel2);
  layout->addLayout(top);
  layout->addWidget(PageControl1);
  setCentralWidget(central);
  connect(WndComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    WndComboBoxChange(index);
  });
}

int TMainForm::StripHeight(int width) const {
  // The tool tabs wrap their commands onto as many lines as the width needs; the strip is as high
  // as the tab that needs the most.
  const QMargins frame = windowplacement::FrameMargins(*this);
  const int contents = width - frame.left() - frame.right();
  return menuBar()->sizeHint().height() + centralWidget()->heightForWidth(contents) + frame.top() + frame.bottom();
}

void TMainForm::BuildMenus() {
  for (const TMenuRow& row : MainMenuRows()) {
    // The menus open by their first letter with Alt.
    QMenu* menu = menuBar()->addMenu(Qt8("&" + row.caption));
    menu->setObjectName(Qt8(row.caption));
    for (const TMenuEntry& entry : row.entries) {
      if (entry.kind == TMenuEntry::Kind::Separator) {
        menu->addSeparator();
      } else if (entry.kind == TMenuEntry::Kind::Submenu) {
        QMenu* sub = menu->addMenu(Qt8(entry.name));
        sub->setObjectName(Qt8(entry.name));
        for (const std::string& item : entry.items) sub->addAction(Action(item));
        if (entry.name == kRecentFilesMenu) reopenMenu_ = sub;
      } else if (QAction* action = Action(entry.name)) {
        // Rows of commands not built yet are left out.
        menu->addAction(action);
      }
    }
  }
  for (const TMenuEntry& entry : MainToolBarRow()) {
    if (QAction* action = Action(entry.name)) ActionToolBar1->addAction(action);
  }
}

void TMainForm::RunGuarded(const std::string& name, const std::function<void()>& handler) {
  // The boundary of every command: a failure is written to the log and told, never lost. A work
  // the person stopped has nothing to tell but that it stopped.
  try {
    handler();
  } catch (const platform::WorkStopped& stopped) {
    reporter_->AppendLines({std::string("Команда ") + name + ": " + stopped.what()});
  } catch (const std::exception& error) {
    const std::string text = std::string("Ошибка выполнения команды ") + name + ":\n\r" + error.what();
    reporter_->AppendLines({text});
    platform::ShowMessage(text);
  }
  UpdateCommandNeeds();
}

void TMainForm::UpdateCommandNeeds() {
  for (const auto& [name, need] : ProgramCatalogue().Needs()) {
    const bool met = ActiveWorld != nullptr && need.met(*this);
    const TActionRow* row = FindActionRow(name);
    const std::string hint = row != nullptr ? row->hint : std::string();
    const std::string shown = met ? hint : windowkit::ShortHint(hint) + ". " + need.need;
    if (QAction* action = Action(name)) {
      action->setEnabled(met);
      windowkit::SetHint(action, shown);
    }
    const auto button = buttons_.find(name);
    if (button != buttons_.end()) {
      button->second->setEnabled(met && handlers_.count(name) > 0);
      windowkit::SetHint(button->second, shown);
    }
  }
}

void TMainForm::Bind(const std::string& name, std::function<void()> handler) {
  handlers_[name] = handler;
  QAction* action = Action(name);
  action->setEnabled(FindActionRow(name) == nullptr || FindActionRow(name)->enabled);
  connect(action, &QAction::triggered, this, [this, name, handler] { RunGuarded(name, handler); });
}

void TMainForm::ExecuteAction(const std::string& name) {
  ExecuteAction(name, TCommandSender{});
}

void TMainForm::ExecuteAction(const std::string& name, const TCommandSender& sender) {
  QAction* action = Action(name);
  if (action != nullptr && !sender.FromInspector()) {
    // As chosen by the person: the radio group follows.
    if (action->isEnabled()) action->trigger();
    return;
  }
  if (action != nullptr && action->isCheckable()) action->setChecked(true);
  RunGuarded(name, [this, &name, &sender] {
    if (commands_.Execute(name, sender)) return;
    // The commands of the window itself, and those run only by property sheet buttons.
    const auto handler = handlers_.find(name);
    if (handler != handlers_.end()) handler->second();
  });
}

QToolButton* TMainForm::MakeToolButton(QWidget* parent, const TToolButtonRow& row) {
  auto* button = new QToolButton(parent);
  button->setObjectName(Qt8(row.command));
  windowkit::SetHint(button, row.hint);
  button->setText(Qt8(windowkit::ShortHint(row.hint)));
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setFocusPolicy(Qt::StrongFocus);
  button->setVisible(row.visible);
  // Enabled once its handler is bound (BindHandlers).
  button->setEnabled(false);
  // A plain button: it runs the handler and never stays down.
  const std::string command = row.command;
  connect(button, &QToolButton::clicked, this, [this, command] {
    const auto handler = handlers_.find(command);
    if (handler != handlers_.end()) {
      RunGuarded(command, handler->second);
    } else {
      RunGuarded(command, [this, &command] { commands_.Execute(command); });
    }
  });
  buttons_.emplace(row.command, button);
  return button;
}


void TMainForm::BuildToolTabs() {
  for (const TToolTabRow& tab : ToolTabRows()) {
    // The buttons wrap onto more lines where the strip is too narrow for them on one: every
    // command of a tab stays in sight, none hides behind an arrow.
    auto* page = new QWidget(PageControl1);
    page->setObjectName(Qt8(tab.name));
    auto* flow = new TFlowLayout(page);
    for (const TToolButtonRow& row : tab.buttons) {
      if (row.separator)
        flow->AddGroupMark();
      else
        flow->addWidget(MakeToolButton(page, row));
    }
    PageControl1->addTab(page, Qt8(tab.caption));
    tabs_[tab.name] = page;
  }
}

void TMainForm::BuildLeftToolBar() {
  // Short marks in place of pictures; the hints tell the commands.
  static const std::map<std::string, const char*> marks{
      {"SetPointer", "↖"},     {"ClearSelection", "∅"}, {"ZoomInScene", "+"},      {"ZoomOutScene", "−"},
      {"ZoomToFullExtent", "⤢"}, {"Set2DScene", "2D"},    {"Set3DScene", "3D"},      {"AddBookmark", "☆+"},
      {"ApplyBookmark", "☆"},  {kDeleteBookmarkButton, "☆−"}};
  for (const TToolButtonRow& row : LeftToolBarRow()) {
    QToolButton* button = MakeToolButton(ToolBar1, row);
    if (const auto mark = marks.find(row.command); mark != marks.end()) button->setText(QString::fromUtf8(mark->second));
    if (row.command == "Set2DScene" || row.command == "Set3DScene" || row.command == "SetPointer") {
      button->setCheckable(true);
      button->setAutoExclusive(row.command != "SetPointer");
      button->setChecked(row.command == "Set3DScene");
    }
    ToolBar1->addWidget(button);
  }
}

QWidget* TMainForm::ToolTab(const std::string& name) const {
  const auto it = tabs_.find(name);
  return it == tabs_.end() ? nullptr : it->second;
}

QToolButton* TMainForm::ToolButton(const std::string& command) const {
  const auto it = buttons_.find(command);
  return it == buttons_.end() ? nullptr : it->second;
}

void TMainForm::OpenCommandSceneWindow(TWorld& world, TBody* building) {
  MakeSceneView(world, building);
}

void TMainForm::SetPointerButtonDown() {
  for (auto [it, end] = buttons_.equal_range("SetPointer"); it != end; ++it) it->second->setChecked(true);
}

void TMainForm::SetCameraButtons(bool is2D) {
  if (QToolButton* button = ToolButton("Set2DScene")) button->setChecked(is2D);
  if (QToolButton* button = ToolButton("Set3DScene")) button->setChecked(!is2D);
  if (QAction* action = Action(is2D ? "Set2DScene" : "Set3DScene")) action->setChecked(true);
}

bool TMainForm::AskPlanBounds(const std::string& xMin, const std::string& xMax, const std::string& yMin,
                              const std::string& yMax, TBoundsAnswer& bounds) {
  planDlg_->XminEdit->setText(Qt8(xMin));
  planDlg_->XmaxEdit->setText(Qt8(xMax));
  planDlg_->YminEdit->setText(Qt8(yMin));
  planDlg_->YmaxEdit->setText(Qt8(yMax));
  planDlg_->exec();
  if (!planDlg_->DlgOk) return false;
  bounds = {planDlg_->dlgXmin, planDlg_->dlgXmax, planDlg_->dlgYmin, planDlg_->dlgYmax};
  return true;
}

void TMainForm::ShowBalloon(int x, int y, const std::string& text, const std::string& title) {
  LastBalloon = {title, text};
  QToolTip::showText(QPoint(x, y), Qt8("<b>" + title + "</b><br>" + text), this, QRect(), 3000);
}

void TMainForm::BindHandlers() {
  Bind("Action1", [this] { NewProjectExecute(); });
  Bind("FileOpen1", [this] { FileOpenExecute(); });
  Bind("SaveProject", [this] { SaveProjectExecute(); });
  Bind("FileSaveAs1", [this] { FileSaveAsExecute(); });
  Bind("ShowAutoSaveParams", [this] { ShowAutoSaveParams(); });
  Bind("SaveDelone", [this] { SaveDeloneExecute(); });
  Bind("LoadDelone", [this] { LoadDeloneExecute(); });
  Bind("LoadDXF", [this] { LoadDXFExecute(); });
  Bind("DXFSaveAs", [this] { DXFSaveAsExecute(); });
  Bind("ExportWorldToDXF", [this] { ExportWorldToDXFExecute(); });
  Bind("ExportInsolationToDXF", [this] { ExportInsolationToDXFExecute(); });
  Bind("ReopenFile", [this] { ReopenFile(Action("ReopenFile")->text().toStdString()); });
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    const std::string name = ReopenActionName(slot);
    Bind(name, [this, name] { ReopenFile(Action(name)->text().toStdString()); });
  }
  BindWindowCommands();
  BindPeripheryCommands();
  BindSceneCommands();
  BindUpdateCommands();
  BindRegisteredCommands();
  // A command without an action of its own runs from its buttons only.
  for (const TMainCommands::TBinding& binding : TMainCommands::Bindings()) {
    const std::string name = binding.name;
    std::function<void()> handler = [this, name] { commands_.Execute(name); };
    if (Action(name) != nullptr) {
      Bind(name, std::move(handler));
    } else {
      handlers_[name] = std::move(handler);
    }
  }
  for (auto& [command, button] : buttons_) button->setEnabled(handlers_.count(command) > 0);
  new TCommandNeedsWatch(*this);
  UpdateCommandNeeds();
  BuildSceneCommandMenus();
  // The step buttons are named after their commands.
  for (QPushButton* button : {MainDeltaShiftBtn, MainAngleShiftBtn}) {
    const std::string name = button->objectName().toStdString();
    connect(button, &QPushButton::clicked, this,
            [this, name] { RunGuarded(name, [this, name] { commands_.Execute(name); }); });
  }
}

void TMainForm::BindRegisteredCommands() {
  // The subsystems' commands; one without an action of its own runs from its buttons or from a
  // property sheet's button.
  for (const auto& [name, registered] : ProgramCatalogue().Handlers()) {
    std::function<void()> handler = [this, run = registered] { run(*this); };
    if (Action(name) != nullptr) {
      Bind(name, std::move(handler));
    } else {
      handlers_[name] = std::move(handler);
    }
  }
}

void TMainForm::InstallServices() {
  if (workGate_ == nullptr) workGate_ = std::make_unique<TWorkGate>(this);
  platform::InstallMainWindowServices(std::make_unique<TMainWindowServices>(*this));
  platform::InstallShellServices(std::make_unique<TMainShellServices>(*this));
  InstallSceneShell(this);
  platform::InstallViewServices(std::make_unique<TViewDialogs>(this));
  servicesInstalled_ = true;
}

void TMainForm::UninstallServices() {
  if (!servicesInstalled_) return;
  platform::InstallMainWindowServices(nullptr);
  platform::InstallShellServices(nullptr);
  platform::InstallViewServices(nullptr);
  if (SceneShell() == this) InstallSceneShell(nullptr);
  if (guide_ != nullptr && SceneGuide() == guide_) InstallSceneGuide(nullptr);
  servicesInstalled_ = false;
}

std::unique_ptr<IAutoSaveTimer> TMainForm::MakeTimer() {
  auto timer = std::make_unique<TWindowAutoSaveTimer>(this);
  timer->SetIntervalMs(AutoSaveIntervalMs(Settings.AutoSaveInterval));
  timer->SetEnabled(Settings.doAutoSave);
  return timer;
}

void TMainForm::ShowSteps() {
  MainDeltaShiftBtn->setText(Qt8("Шаг сдвига = " + FormatFloat("#.00 м", Steps.MainDeltaShift)));
  MainAngleShiftBtn->setText(Qt8("Угол сдвига = " + FormatFloat("#.00 °", Steps.MainAngleShift)));
}


TScreenRect TMainForm::WindowArea() const {
  const QRect area = windowplacement::AreaBelow(*this);
  return {area.left(), area.top(), area.width(), area.height()};
}

void TMainForm::ShowAsStrip() {
  if (keepOnScreen_ == nullptr) {
    keepOnScreen_ = new windowplacement::TKeepOnScreenFilter(this, this);
    qApp->installEventFilter(keepOnScreen_);
  }
  const QRect screen = windowplacement::ScreenArea(*this);
  windowplacement::PlaceFrame(*this, QRect(screen.left(), screen.top(), screen.width(), StripHeight(screen.width())));
  show();
  if (guide_ != nullptr) guide_->PlaceIn(windowplacement::AreaBelow(*this), Settings.GuideFormWidth);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // At a narrower width the tool tabs wrap onto more lines: the strip grows to hold them all.
  if (QWidget* central = centralWidget()) {
    const int needed = central->heightForWidth(central->width());
    if (needed > 0 && central->minimumHeight() != needed) central->setMinimumHeight(needed);
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}
