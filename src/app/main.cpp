#include "app/main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ActionCatalogue.h"
#include "app/AutoSaveParamsDlg.h"
#include "app/reporter.h"
#include "exchange/GISImport.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"
#include "views/inspector/GuideForm.h"
#include "views/scene/NewPlanCoordDlg.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {

QString Qt8(const std::string& text) {
  return QString::fromStdString(text);
}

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
    guide->FillGuide(form_.ActiveWorld->ActiveWnd);
  }
  void ShowSelectedObjectProperties() override {
    // The property sheet of the object tree window shows the selected object.
    if (ISceneGuide* guide = SceneGuide()) guide->ReAddValuseList();
  }
  void SaveDelone() override { form_.SaveDeloneExecute(); }
  void ResaveThisDelone(TDelone* field) override { form_.ResaveThisDelone(field); }
  std::optional<int> QueryColorSheme(const void* /*SenderObject*/, int /*ShemeIDX*/) override {
    // The colour-scheme window is not part of the program yet: the query ends as cancelled and the
    // asking object keeps its scheme.
    return std::nullopt;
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
  const std::vector<platform::TColorSheme>& ColorShemas() const override { return schemes_; }

 private:
  TMainForm& form_;
  std::vector<platform::TColorSheme> schemes_;
};

}  // namespace

std::string SaveChangesQuestion(const std::string& worldName) {
  return "Сохранить изменения в проекте \"" + worldName + "\"?";
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QString::fromUtf8(kProgramCaption));
  BuildActions();
  BuildWindow();
  BuildMenus();
  BindHandlers();
  reporter_ = new TReporterForm(this);
  autoSaveDlg_ = new TAutoSaveParamsDlgForm(this);
  planDlg_ = new TNewPlanCoordDlgForm(this);
  MakeWorldView = [this](TWorld& world) { OpenSceneWindow(world); };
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
}

void TMainForm::BuildActions() {
  for (const TActionRow& row : ActionCatalogue()) {
    auto* action = new QAction(Qt8(row.caption), this);
    action->setObjectName(Qt8(row.name));
    if (!row.hint.empty()) {
      action->setToolTip(Qt8(ShortHint(row.hint)));
      action->setStatusTip(Qt8(LongHint(row.hint)));
    }
    action->setVisible(row.visible);
    action->setCheckable(row.autoCheck || row.checked);
    action->setChecked(row.checked);
    // Enabled once its handler is bound.
    action->setEnabled(false);
    actions_[row.name] = action;
  }
  // Ctrl+O belongs to the project dialog: the first action in the catalogue with the key.
  Action("FileOpen1")->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  Action("FileOpen1")->setShortcutContext(Qt::ApplicationShortcut);
}

QAction* TMainForm::Action(const std::string& name) const {
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

void TMainForm::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* splitter = new QSplitter(Qt::Horizontal, central);
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  ActionToolBar1 = new QToolBar(left);
  ActionToolBar1->setObjectName(QStringLiteral("ActionToolBar1"));
  ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  WndComboBox = new QComboBox(left);
  WndComboBox->setObjectName(QStringLiteral("WndComboBox"));
  WndComboBox->setMinimumWidth(260);
  leftLayout->addWidget(ActionToolBar1);
  leftLayout->addWidget(WndComboBox);
  leftLayout->addStretch();
  Panel2 = new QWidget(splitter);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* rightLayout = new QHBoxLayout(Panel2);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  PageControl1 = new QTabWidget(Panel2);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  for (const char* caption : {"Объекты сцены", "Помещения", "Шум", "Действия", "Инсоляция и КЕО"}) {
    PageControl1->addTab(new QWidget(PageControl1), QString::fromUtf8(caption));
  }
  auto* panel3 = new QWidget(Panel2);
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
  rightLayout->addWidget(PageControl1, 1);
  rightLayout->addWidget(panel3);
  splitter->addWidget(left);
  splitter->addWidget(Panel2);
  layout->addWidget(splitter);
  setCentralWidget(central);
  connect(WndComboBox, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    WndComboBoxChange(index);
  });
}

void TMainForm::BuildMenus() {
  for (const TMenuRow& row : MainMenuRows()) {
    QMenu* menu = menuBar()->addMenu(Qt8(row.caption));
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

void TMainForm::Bind(const std::string& name, std::function<void()> handler) {
  QAction* action = Action(name);
  action->setEnabled(true);
  connect(action, &QAction::triggered, this, [this, name, handler] {
    // The guard of every command: a failure is told, never lost.
    try {
      handler();
    } catch (const std::exception& error) {
      platform::ShowMessage(std::string("Ошибка выполнения команды ") + name + ":\n\r" + error.what());
    }
  });
}

void TMainForm::BindHandlers() {
  Bind("Action1", [this] { NewProjectExecute(); });
  Bind("FileOpen1", [this] { FileOpenExecute(); });
  Bind("SaveProject", [this] { SaveProjectExecute(); });
  Bind("FileSaveAs1", [this] { FileSaveAsExecute(); });
  Bind("ShowAutoSaveParams", [this] { ShowAutoSaveParams(); });
  Bind("SaveDelone", [this] { SaveDeloneExecute(); });
  Bind("LoadDelone", [this] { LoadDeloneExecute(); });
  Bind("GISReader", [this] { GISReaderExecute(); });
  Bind("ExportTo", [this] { ExportToExecute(); });
  // Hidden when the program starts.
  Action("GISReader")->setVisible(false);
  Bind("ReopenFile", [this] { ReopenFile(Action("ReopenFile")->text().toStdString()); });
  for (int slot = 0; slot < kReopenActionCount; ++slot) {
    const std::string name = ReopenActionName(slot);
    Bind(name, [this, name] { ReopenFile(Action(name)->text().toStdString()); });
  }
}

void TMainForm::InstallServices() {
  platform::InstallMainWindowServices(std::make_unique<TMainWindowServices>(*this));
  platform::InstallShellServices(std::make_unique<TMainShellServices>(*this));
  InstallSceneShell(this);
  servicesInstalled_ = true;
}

void TMainForm::UninstallServices() {
  if (!servicesInstalled_) return;
  platform::InstallMainWindowServices(nullptr);
  platform::InstallShellServices(nullptr);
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

void TMainForm::SetCameraButtons(bool /*is2D*/) {
  // The 2D and 3D buttons belong to the scene commands, which bring them along.
}

int TMainForm::MainWindowWidth() const {
  return width();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}
