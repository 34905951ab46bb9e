// Creation, layout, activation and closing of the scene window, and the view operations the
// world calls.

#include "views/scene/SceneFailures.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneEditTools.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/AviWriter.h"
#include "platform/FailurePoints.h"
#include "platform/UserInteraction.h"
#include "views/kit/SceneShell.h"
#include "views/kit/ViewModes.h"
#include "views/kit/WindowPlacement.h"
#include "views/kit/WorldNotifications.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"

namespace {

// One flag for the whole process, shared by the scene windows, so the note about software
// rendering is told once and not once per window.
bool softwareGlMessageShown = false;

constexpr int kGridPanelWidth = 270;
constexpr int kCoordinatePanelHeight = 26;
constexpr int kGridRowHeight = 18;
// Four columns take 4 * 62 = 248 of the panel's 270 pixels. The margins of the panel and of the
// group box take 8 more, which leaves 14 for frames and a scroll bar; widen a column only together
// with the panel.
constexpr int kGridColumnWidth = 62;
// Scene windows open this far right of the object tree, and keep these margins to the main
// window's right edge and the screen's bottom.
constexpr int kGapToGuide = 4;
constexpr int kRightMargin = 10;
// Lower bounds for a window placed in a small area, where the width left beside the object tree
// could otherwise come out tiny or negative.
constexpr int kLeastWidth = 200;
constexpr int kLeastHeight = 150;

// Adds the caption first and the edit right after it. BuildCoordinatePanel counts on these being
// the row's last two items when it looks up a caption by position.
QLineEdit* AddEdit(QHBoxLayout* row, const char* label, const char* name, const QColor* color = nullptr) {
  auto* caption = new QLabel(QString::fromUtf8(label));
  if (color != nullptr) caption->setStyleSheet(QStringLiteral("color: %1").arg(color->name()));
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf8(name));
  edit->setMaximumWidth(80);
  row->addWidget(caption);
  row->addWidget(edit);
  return edit;
}

// Returns the panel and hands its layout back through the reference, overwriting the caller's
// pointer. One variable can thus serve several rows in turn, as long as each row is filled before
// the next call.
QWidget* Row(QHBoxLayout*& layout, const char* name) {
  auto* panel = new QWidget;
  panel->setObjectName(QString::fromUtf8(name));
  layout = new QHBoxLayout(panel);
  layout->setContentsMargins(2, 0, 2, 0);
  return panel;
}

}  // namespace

bool SoftwareGlMessageShown() {
  return softwareGlMessageShown;
}

void SetSoftwareGlMessageShown(bool shown) {
  softwareGlMessageShown = shown;
}

// The order of the calls matters: BuildLayout makes the viewer and the panels, and
// BindViewerEvents connects to that viewer. FormCreate comes last and places the finished window.
TSceneViewForm::TSceneViewForm(QWidget* parent) : QWidget(parent, Qt::Window), Builders(SceneBuilders()) {
  // An accepted close frees the window; closeEvent takes this attribute back when closing fails.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("SceneViewForm");
  setWindowTitle("Scene");
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  setFont(font);
  BuildLayout();
  BindRenderEvents();
  BindViewerEvents();
  InitOutputHooks();
  BindPanelEvents();
  FormCreate();
}

TSceneViewForm::~TSceneViewForm() {
  // A window freed without closing (its parent went) leaves its world's list all the same.
  if (CurWorld != nullptr) CurWorld->RemoveMirror(this);
}

// ---- Layout -------------------------------------------------------------------------------

void TSceneViewForm::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  Panel4 = new QWidget;
  Panel4->setObjectName("Panel4");
  auto* clientLayout = new QHBoxLayout(Panel4);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal);
  Splitter1->setObjectName("Splitter1");
  Splitter1->addWidget(BuildGridPanel());

  auto* viewerSide = new QWidget;
  auto* viewerLayout = new QVBoxLayout(viewerSide);
  viewerLayout->setContentsMargins(0, 0, 0, 0);
  viewerLayout->setSpacing(0);
  GLSceneViewer1 = new TSceneViewer(Tree, Fonts);
  viewerLayout->addWidget(GLSceneViewer1, 1);
  viewerLayout->addWidget(BuildCoordinatePanel());
  Splitter1->addWidget(viewerSide);
  // Extra width goes to the viewer side, index 1; the grid panel at index 0 has a fixed width.
  Splitter1->setStretchFactor(1, 1);
  clientLayout->addWidget(Splitter1);
  outer->addWidget(Panel4, 1);

  StatusBar1 = new QStatusBar;
  StatusBar1->setObjectName("StatusBar1");
  outer->addWidget(StatusBar1);

  // Whether OpenGL runs in software can be asked only once a context exists, so the check waits
  // for this signal.
  connect(GLSceneViewer1, &TSceneViewer::contextCreated, this, [this] { ReportSoftwareGl(); });
  connect(GLSceneViewer1, &TSceneViewer::mousePressed, this, [this] {
    // A click into the viewer activates the window even where no window manager does.
    activateWindow();
    // If activateWindow already led to FormActivate through changeEvent, ActiveWnd is this window
    // and the work is not repeated. Without a world FormActivate only sets the side panel's
    // visibility.
    if (CurWorld == nullptr || CurWorld->ActiveWnd != this) FormActivate();
  });
}

QWidget* TSceneViewForm::BuildGridPanel() {
  GridPanel = new QWidget;
  GridPanel->setObjectName("GridPanel");
  GridPanel->setFixedWidth(kGridPanelWidth);
  auto* layout = new QVBoxLayout(GridPanel);
  layout->setContentsMargins(2, 2, 2, 2);

  CoordsGroupBox = new QGroupBox(QString::fromUtf8("Координаты"));
  auto* coordsLayout = new QVBoxLayout(CoordsGroupBox);
  // The four columns of 62 pixels fit the panel's width: the grid need not scroll sideways to the
  // length column, hiding part of X.
  coordsLayout->setContentsMargins(2, 2, 2, 2);
  StringGrid1 = new QTableWidget;
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Tab goes from cell to cell instead of leaving the table, so coordinates can be typed in one
  // run.
  StringGrid1->setTabKeyNavigation(true);
  coordsLayout->addWidget(StringGrid1);
  layout->addWidget(CoordsGroupBox, 1);

  PolygonDlgPanel = new QWidget;
  PolygonDlgPanel->setObjectName("PolygonDlgPanel");
  // As high as its kinds and parameter rows need (FillPolygonDlgPanel); the coordinates take the rest.
  PolygonDlgPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* dlgLayout = new QVBoxLayout(PolygonDlgPanel);
  dlgLayout->setContentsMargins(0, 0, 0, 0);
  ObjTypeRadioGroup = new QGroupBox(QString::fromUtf8("Тип объекта"));
  ObjTypeRadioGroup->setObjectName("ObjTypeRadioGroup");
  ObjTypeRadioGroup->setToolTip(QString::fromUtf8("Выберите тип объекта"));
  ObjTypeButtons = new QButtonGroup(ObjTypeRadioGroup);
  // Constructed with the group box as parent, the layout installs itself there and is owned by it,
  // so the pointer need not be kept.
  new QGridLayout(ObjTypeRadioGroup);
  dlgLayout->addWidget(ObjTypeRadioGroup);
  ObjPropsGroupBox = new QGroupBox(QString::fromUtf8("Параметры объекта"));
  auto* propsLayout = new QVBoxLayout(ObjPropsGroupBox);
  propsLayout->setContentsMargins(2, 2, 2, 2);
  ObjPropsValueListEditor = new QTableWidget(0, 2);
  ObjPropsValueListEditor->setObjectName("ObjPropsValueListEditor");
  ObjPropsValueListEditor->setHorizontalHeaderLabels({QString::fromUtf8(" Аргумент"), QString::fromUtf8(" Значение")});
  ObjPropsValueListEditor->setColumnWidth(0, 123);
  // The values take what the captions leave: the panel never scrolls sideways.
  ObjPropsValueListEditor->horizontalHeader()->setStretchLastSection(true);
  ObjPropsValueListEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ObjPropsValueListEditor->verticalHeader()->hide();
  propsLayout->addWidget(ObjPropsValueListEditor);
  dlgLayout->addWidget(ObjPropsGroupBox);
  layout->addWidget(PolygonDlgPanel);

  QHBoxLayout* buttons = nullptr;
  Panel5 = Row(buttons, "Panel5");
  SpeedButton1 = new QToolButton;
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setToolTip(QString::fromUtf8("Убрать панель и вернуться в режим указателя"));
  // The panel's two small buttons are told apart at a glance, not only by their hints.
  SpeedButton1->setIcon(GridPanel->style()->standardIcon(QStyle::SP_DialogCloseButton));
  SpeedButton2 = new QToolButton;
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton2->setToolTip(QString::fromUtf8("Фильтровать точки"));
  SpeedButton2->setText(QString::fromUtf8("Фильтр"));
  BitBtn1 = new QPushButton(QString::fromUtf8("Создать"));
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton(QString::fromUtf8("Отмена"));
  BitBtn2->setObjectName("BitBtn2");
  // The list type is spelled out because the elements are of two classes, QToolButton and
  // QPushButton, from which no common type would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, SpeedButton2, BitBtn1, BitBtn2}) buttons->addWidget(w);
  layout->addWidget(Panel5);
  // Starts hidden; FormActivate shows it when the active operation draws with the side panel.
  GridPanel->hide();
  return GridPanel;
}

QWidget* TSceneViewForm::BuildCoordinatePanel() {
  Panel2 = new QWidget;
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(kCoordinatePanelHeight);
  auto* layout = new QHBoxLayout(Panel2);
  layout->setContentsMargins(0, 0, 0, 0);

  // Used for all three rows: each call of Row points it at the new panel's layout.
  QHBoxLayout* row = nullptr;
  Panel3 = Row(row, "Panel3");
  X1Edit = AddEdit(row, "X = ", "X1Edit");
  X2Edit = AddEdit(row, "Y = ", "X2Edit");
  X3Edit = AddEdit(row, "Z = ", "X3Edit");
  row->addStretch();
  layout->addWidget(Panel3);

  Panel6 = Row(row, "Panel6");
  // The colours tell the two points apart: blue captions for X1, Y1, Z1 and green ones for X2, Y2,
  // Z2.
  const QColor blue(0, 0, 255);
  const QColor green(0, 128, 0);
  VX1Edit = AddEdit(row, "X1 = ", "VX1Edit", &blue);
  VY1Edit = AddEdit(row, "Y1 = ", "VY1Edit", &blue);
  VZ1Edit = AddEdit(row, "Z1 = ", "VZ1Edit", &blue);
  VX2Edit = AddEdit(row, "X2 = ", "VX2Edit", &green);
  VY2Edit = AddEdit(row, "Y2 = ", "VY2Edit", &green);
  VZ2Edit = AddEdit(row, "Z2 = ", "VZ2Edit", &green);
  PLEdgeLabel = new QLabel(QString::fromUtf8("верхнее ребро"));
  PLEdgeLabel->setObjectName("PLEdgeLabel");
  PLEdgeLabel->hide();
  row->addWidget(PLEdgeLabel);
  row->addStretch();
  layout->addWidget(Panel6);

  Panel7 = Row(row, "Panel7");
  GEdit = AddEdit(row, "G = ", "GEdit");
  GEdit->setToolTip(QString::fromUtf8(kGroundFactorHint));
  // Gives the caption the same hint as its edit. The row holds two items at this point, so count()
  // - 2 is index 0, the caption. Adding the check box first would shift this to the edit.
  row->itemAt(row->count() - 2)->widget()->setToolTip(QString::fromUtf8(kGroundFactorHint));
  GForAllCheckBox = new QCheckBox(QString::fromUtf8("для всех выделенных"));
  GForAllCheckBox->setObjectName("GForAllCheckBox");
  GForAllCheckBox->setChecked(true);
  row->addWidget(GForAllCheckBox);
  row->addStretch();
  layout->addWidget(Panel7);

  Panel2->hide();
  return Panel2;
}

void TSceneViewForm::BindRenderEvents() {
  // The handlers capture this window; they sit in its own Tree member, so each window's nodes call
  // back into that window.
  Tree.GLDirectOpenGL1->Direct().OnRender = [this](TSceneRenderContext& rci) { GLDirectOpenGL1Render(rci); };
  Tree.GLDirect->Direct().OnRender = [this](TSceneRenderContext& rci) { GLDirectRender(rci); };
  Tree.GLDirectOpenGL2->Direct().OnRender = [this](TSceneRenderContext& rci) { GLDirectOpenGL2Render(rci); };
}

void TSceneViewForm::BindViewerEvents() {
  RotateTimer = new QTimer(this);
  RotateTimer->setObjectName("RotateTimer");
  // Four ticks a second once it runs; it is not started here.
  RotateTimer->setInterval(250);
  connect(RotateTimer, &QTimer::timeout, this, [this] { RotateTimerTimer(); });
  connect(GLSceneViewer1, &TSceneViewer::mouseWheel, this,
          [this](int delta, bool ctrl) { GLSceneViewer1MouseWheel(delta, ctrl); });
  connect(GLSceneViewer1, &TSceneViewer::characterTyped, this, [this](char key) {
    // A failing key command is told as the program tells any unexpected error.
    try {
      FormKeyPress(GLSceneViewer1, key);
    } catch (const std::exception& e) {
      platform::ShowMessage(e.what());
    }
  });
  connect(GLSceneViewer1, &TSceneViewer::mouseEntered, this, [this] { GLSceneViewer1MouseEnter(); });
  connect(GLSceneViewer1, &TSceneViewer::mouseLeft, this, [this] { GLSceneViewer1MouseLeave(); });
  connect(GLSceneViewer1, &TSceneViewer::doubleClicked, this, [this] { GLSceneViewer1DblClick(); });
  // Comes last, when the viewer and RotateTimer exist and the window's own handlers are connected.
  TSceneEditTools::InstallViewerEvents(*this);
}

// ---- Life cycle -----------------------------------------------------------------------------

void TSceneViewForm::FormCreate() {
  SceneLocked = false;
  // Below the main window's strip, right of the object tree, as far as the strip reaches.
  ISceneGuide* guide = SceneGuide();
  ISceneShell* shell = SceneShell();
  if (shell != nullptr) {
    const TScreenRect area = shell->WindowArea();
    // Without a guide the gap is dropped too, and the window starts at the area's left edge.
    const int left = area.Left + (guide != nullptr ? guide->Width() + kGapToGuide : 0);
    // For an area from 0 to 1920 and a guide 250 wide, left is 254 and the width 1920 - 254 - 10 =
    // 1656.
    const int width = area.Left + area.Width - left - kRightMargin;
    windowplacement::PlaceFrame(*this, QRect(left, area.Top, std::max(width, kLeastWidth), std::max(area.Height, kLeastHeight)));
  } else {
    // Without a shell there is no area to fit into, so a fixed size is used.
    resize(800, 600);
  }
  setWindowState(Qt::WindowNoState);
  ObjectsForCopy.clear();
  ExportedObjects.clear();
  is2D = false;
}

void TSceneViewForm::ReportSoftwareGl() {
  if (!GLSceneViewer1->SoftwareRenderer() || SoftwareGlMessageShown()) return;
  // Set before the message: a second window made while it is shown does not tell it again.
  SetSoftwareGlMessageShown(true);
  // Told beside the loading, not in its way: the project goes on opening while the box waits.
  auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationName(),
                              QString::fromUtf8(kSoftwareGlMessage), QMessageBox::Ok, this);
  box->setObjectName("SoftwareGlMessage");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  // Over the middle of the scene window, below the strip.
  box->adjustSize();
  // Moves the box's top left corner back from the window's centre by half the box's size; this
  // needs the final size, hence adjustSize first.
  box->move(frameGeometry().center() - box->rect().center());
  box->show();
  // The window's own activation at the first start comes later and would cover the note: it is
  // brought in front of the window then.
  softwareGlNote_ = box;
  // An active window gets no further ActivationChange for now, so waiting for changeEvent could
  // leave the note behind it.
  if (isActiveWindow()) ShowSoftwareGlNote();
}

void TSceneViewForm::ShowSoftwareGlNote() {
  QMessageBox* box = softwareGlNote_;
  if (box == nullptr) return;
  // Cleared before the activation, so the note is brought forward once. When the window becomes
  // active again later, changeEvent finds null here and leaves the focus alone.
  softwareGlNote_ = nullptr;
  box->raise();
  box->activateWindow();
}

void TSceneViewForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The same event type is sent when the window loses activation; isActiveWindow filters that case
  // out.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  FormActivate();
  // After FormActivate, so that the note ends up in front of the window just activated.
  ShowSoftwareGlNote();
}

void TSceneViewForm::FormActivate() {
  try {
    // Set before the test for a world, so the panel also follows the operation in a window that
    // has none.
    GridPanel->setVisible(viewmodes::DrawsWithSidePanel(ActiveOperation));
    if (CurWorld == nullptr) return;
    CurWorld->ActiveWnd = this;
    if (ISceneShell* shell = SceneShell()) {
      shell->SetActiveWorld(CurWorld);
      shell->SetCameraButtons(is2D);
    }
    RefreshScene();
  } catch (...) {
    scene::ReportSceneFailure("FormActivate");
    // The window stays as it was; the failure is told.
  }
}

bool TSceneViewForm::FormClose() {
  TWorld* world = CurWorld;
  // Nothing is left to detach: either no world was attached, or CloseMirror has already let go of
  // it. This keeps a close started by the world from asking the user or calling CloseWorld again.
  if (world == nullptr || closingByWorld_) return true;
  ISceneShell* shell = SceneShell();
  // True only if this window is the single one in the list. With two windows open no question is
  // asked and the world stays.
  const bool last = world->MirrorWindows.size() == 1 && world->MirrorWindows.front() == this;
  // The last view of the world goes: the world goes with it, so ask first whether it may.
  if (last && shell != nullptr && !shell->QueryCloseWorld(world)) return false;
  // Everything from here on changes state, so it comes after the question: a refused close leaves
  // the window and its lists as they were.
  ObjectsForCopy.clear();
  ExportedObjects.clear();
  // Must precede the test of MirrorWindows below, which decides by the windows that remain. The
  // local pointer world carries on once CurWorld is null.
  world->RemoveMirror(this);
  CurWorld = nullptr;
  // The world's active view must not name a closed window: the last remaining scene window
  // takes over, else none.
  ActivateLastSceneWindow(*world);
  if (shell != nullptr) {
    if (!world->MirrorWindows.empty())
      shell->FillWndComboBox();
    else
      shell->CloseWorld(world);
  }
  return true;
}

void TSceneViewForm::closeEvent(QCloseEvent* event) {
  try {
    // False means the shell refused to close the world; ignoring the event keeps the window open.
    if (!FormClose()) {
      event->ignore();
      return;
    }
  } catch (...) {
    scene::ReportSceneFailure("closeEvent");
    // A failed close only hides the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // Reached after a successful close and after a failed one; in the failed case the attribute
  // cleared above keeps the object alive.
  event->accept();
}

void TSceneViewForm::CloseMirror() {
  // Set before close() is called below: closeEvent runs FormClose, which then returns true at
  // once.
  closingByWorld_ = true;
  if (CurWorld != nullptr) CurWorld->RemoveMirror(this);
  CurWorld = nullptr;
  // These point to objects of the world that is going, so they are dropped together with CurWorld.
  CurBody = nullptr;
  CurFloor = nullptr;
  ObjectsForCopy.clear();
  ExportedObjects.clear();
  windowkit::CloseWithWorld([this] {
    platform::FailurePoint(platform::TFailurePoint::SceneWindowUpdate);
    close();
  });
}

// ---- View operations ------------------------------------------------------------------------

void TSceneViewForm::FollowWorld(const std::function<void()>& step) {
  // The step is captured by reference and is valid only while this call lasts. Repaint, rebuild
  // and render requests all pass through here and so share one failure point and one way of
  // handling errors.
  windowkit::ShowWorldChange([&step] {
    platform::FailurePoint(platform::TFailurePoint::SceneWindowUpdate);
    step();
  });
}

// Refreshes the scene as it stands; RebuildMirror adds the world's objects again, and RenderMirror
// only asks for a new frame.
void TSceneViewForm::RepaintMirror() {
  FollowWorld([this] { RefreshScene(); });
}

void TSceneViewForm::RebuildMirror() {
  FollowWorld([this] { ReAddWorld(); });
}

void TSceneViewForm::RenderMirror() {
  // update() schedules a paint and returns, so several requests in a row can end in one frame.
  FollowWorld([this] { GLSceneViewer1->update(); });
}

// Clears the pointers only: the objects are not touched and no repaint is asked for.
void TSceneViewForm::ForgetSelectedObjects() {
  SelectedSound = nullptr;
  SelectedMicrof = nullptr;
}

// This and the Add methods below hold no geometry code: each passes its object to the matching
// entry of Builders, which the constructor filled from SceneBuilders().
void TSceneViewForm::AddBodyToScene(TBody* body) {
  Call(Builders.AddBody, body);
}

void TSceneViewForm::AddSoundToScene(TSoundObj* sound) {
  Call(Builders.AddSound, sound);
}

void TSceneViewForm::AddMicrofToScene(TMicrofObj* microf) {
  Call(Builders.AddMicrof, microf);
}

void TSceneViewForm::AddDeloneToScene(TDelone* field) {
  Call(Builders.AddDelone, field);
}

void TSceneViewForm::AddPolygonBodyToScene(TPolygonBody* PLGBody) {
  Call(Builders.AddPolygonBody, PLGBody);
}

void TSceneViewForm::AddRastepPolygon(TGLSRaster* Tex) {
  Call(Builders.AddRaster, Tex);
}

void TSceneViewForm::AddSolarDiagrammToScene(TMeanSolarDiagramm* diagramm) {
  Call(Builders.AddSolarDiagramm, diagramm);
}

void TSceneViewForm::AddDXFToScene(TDXFObject* DXF) {
  Call(Builders.AddDXF, DXF);
}

void TSceneViewForm::DrawDistances() {
  // Takes the whole window instead of one object, so it does not go through Call and tests for an
  // empty entry itself; without a builder nothing is drawn.
  if (Builders.DrawDistances) Builders.DrawDistances(*this);
}

// Still bound by BindRenderEvents. Anything drawn here would come after the marker spheres and
// before the ground plane and the world's bodies.
void TSceneViewForm::GLDirectOpenGL1Render(TSceneRenderContext&) {}

