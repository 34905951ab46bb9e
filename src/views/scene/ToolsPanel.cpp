/*
 * Turns palette clicks into operations on the active view of the current world. The constructor
 * registers each command through AddAction, which ties a QAction to a handler and optionally
 * places a button. A click goes through Run, which finds the active view at that moment, calls the
 * handler and reports any standard exception. Most handlers start an operation with Begin, then
 * set cursors, redraw and give the view the focus; the drawing itself happens later in the view.
 * SetCurWorld must bind a world first, and it also folds the button groups to suit the kind of
 * view.
 */
#include "views/scene/ToolsPanel.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "core/Delone.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/kit/MirrorWnd.h"
#include "views/kit/ViewCommands.h"
#include "views/kit/ViewModes.h"
#include "views/scene/CategoryButtons.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/Rasters.h"

namespace {

using W = TWorldOperations;
using C = TViewCursor;
using K = TMirrorKind;
using viewmodes::Begin;
using viewmodes::IsPlanEditor;
using viewmodes::IsScene;
using viewmodes::StartPlanLine;

constexpr int kGapFromScreenEdge = 2;
constexpr int kGapBelowMainWindow = 4;
constexpr double kDefaultGapWidth = 2;

// The kind comes from the view's commands, so handlers need not know the window's class.
bool Is(TMirrorWnd& wnd, K kind) {
  return ViewCommandsOf(wnd).MirrorKind() == kind;
}

// Does nothing outside scene windows, so shared handlers can call it for every kind of view.
void ViewerCursor(TMirrorWnd& wnd, C cursor) {
  if (IsScene(wnd)) ViewCommandsOf(wnd).SetViewerCursor(cursor);
}

void Refresh(TMirrorWnd& wnd) {
  if (IsScene(wnd)) ViewCommandsOf(wnd).RefreshView();
}

// Only the raw view is switched to plan; the other kinds stay as they are.
void Set2D(TMirrorWnd& wnd) {
  if (Is(wnd, K::RawView)) ViewCommandsOf(wnd).SwitchToPlan();
}

}  // namespace

TToolsForm::TToolsForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("ToolsForm");
  setWindowTitle(QString::fromUtf8(" Инструменты"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName("ToolBar1");
  layout->addWidget(toolBar);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  CategoryButtons1 = new TCategoryButtons;
  CategoryButtons1->setObjectName("CategoryButtons1");
  scroll->setWidget(CategoryButtons1);
  layout->addWidget(scroll);

  const QColor silver(0xC0, 0xC0, 0xC0);
  // Categories come before the actions, because AddButton places each button in one of them by
  // number.
  CategoryButtons1->AddCategory(QString::fromUtf8("Вид"), silver);
  CategoryButtons1->AddCategory(QString::fromUtf8("Редактор"), silver);
  CategoryButtons1->AddCategory(QString::fromUtf8("Помещения"), silver);
  CategoryButtons1->AddCategory(QString::fromUtf8("Свет"), silver);
  CategoryButtons1->AddCategory(QString::fromUtf8("Шум"), QColor(0xFF, 0xFF, 0xEA));
  CategoryButtons1->AddCategory(QString::fromUtf8("Действия"), QColor(0xEA, 0xEA, 0xFF));

  using T = TToolsForm;
  // The first argument is both the object name and the key that Action() looks up, so it must stay
  // unique and unchanged for callers that ask by name.
  AddAction("Set3DScene", "3D", &T::Set3DScene, kView);
  AddAction("Set2DScene", "2D", &T::Set2DScene, kView);
  AddAction("SetPointer", "Указатель", &T::SetPointer, kEditor);
  AddAction("SetPolyLine", "Контур", &T::SetPolyLine, kEditor);
  AddAction("SetPolygon", "Полигон", &T::SetPolygon, kEditor);
  AddAction("SetVertexEdit", "Редактирование вершин", &T::SetVertexEdit, kEditor);
  AddAction("SetEdgeEdit", "Флип", &T::SetEdgeEdit, kEditor);
  AddAction("AddRoom", "Добавить комнату", &T::AddRoom, kRooms);
  AddAction("CutRoom", "Разрезать комнату", &T::CutRoom, kRooms);
  AddAction("SetRoomSplit", "Объединить комнаты", &T::SetRoomSplit, kRooms);
  AddAction("AddWindow", "Добавить окно", &T::AddWindow, kRooms);
  AddAction("SetRoomWallShift", "Сдвинуть стену", &T::SetRoomWallShift, kRooms);
  AddAction("SetRoomVertexEdit", "Вершины", &T::SetRoomVertexEdit, kRooms);
  AddAction("SetAddSound", "Добавить ИШ", &T::SetAddSound, kNoise);
  AddAction("SetAddMicrof", "Добавить РТ", &T::SetAddMicrof, kNoise);
  AddAction("SetAddHorDelone", "Задать поле расчета", &T::SetAddHorDelone, kNoise);
  AddAction("SetAddVertDelone", "Задать разрез", &T::SetAddVertDelone, kNoise);
  AddAction("AddDelonePoint", "Добавить точку в поле", &T::AddDelonePoint, kNoise);
  AddAction("KillBoundTriangles", "Вписать объекты в поле", &T::KillBoundTriangles, kNoise);
  AddAction("AddBodyesToRelief", "Дома в рельеф", &T::AddBodyesToRelief, kActions);
  AddAction("Print", "Сохранить картинку", &T::Print, kActions);
  AddAction("CheckTopology", "Топология", &T::CheckTopology, kActions);
  // Actions without a button.
  AddAction("SetMoveSelection", "Перенос", &T::SetMoveSelection);
  // With no category given these commands get no button, but they can still be triggered through
  // Action().
  AddAction("AddDoor", "Добавить дверь", &T::AddDoor);
  AddAction("SetRasterWidth", "Габариты растра", &T::SetRasterWidth);
  // Nothing enables vertex editing from the palette.
  actions_["SetVertexEdit"]->setEnabled(false);
}

void TToolsForm::AddAction(const QString& name, const char* caption, void (TToolsForm::*handler)(TMirrorWnd&),
                           int category) {
  auto* action = new QAction(QString::fromUtf8(caption), this);
  action->setObjectName(name);
  // The handler pointer is captured by value and always passes through Run, so handlers can count
  // on a bound world and an active view.
  connect(action, &QAction::triggered, this, [this, handler] { Run(handler); });
  actions_[name] = action;
  // A negative category means that no button is made.
  if (category >= 0) CategoryButtons1->AddButton(category, action);
}

QAction* TToolsForm::Action(const QString& name) const {
  // An unknown name gives null, which callers have to check.
  return actions_.value(name, nullptr);
}

void TToolsForm::FormCreate(int mainWindowHeight) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenWidth = screen != nullptr ? screen->geometry().width() : 0;
  // The right edge ends 2 pixels before the screen's: a panel 200 wide on a 1920 screen goes to x
  // = 1718, and a main window height of 100 gives y = 104.
  move(screenWidth - width() - kGapFromScreenEdge, mainWindowHeight + kGapBelowMainWindow);
}

void TToolsForm::SetCurWorld(TWorld* w) {
  // Stored before the check, so that a null world also unbinds the palette and Run then ignores
  // clicks.
  CurWorld = w;
  if (w == nullptr || w->ActiveWnd == nullptr) return;
  // Only the editor and room groups are folded or opened. A raw view opens the editor, a floor
  // plan opens the rooms, and a scene window opens both.
  switch (ViewCommandsOf(*ActiveMirror(*w)).MirrorKind()) {
    case K::RawView:
      CategoryButtons1->SetCollapsed(kEditor, false);
      CategoryButtons1->SetCollapsed(kRooms, true);
      break;
    case K::SceneWindow:
      CategoryButtons1->SetCollapsed(kEditor, false);
      CategoryButtons1->SetCollapsed(kRooms, false);
      break;
    case K::FloorPlanEditor:
      CategoryButtons1->SetCollapsed(kEditor, true);
      CategoryButtons1->SetCollapsed(kRooms, false);
      break;
    // Views of other kinds leave the groups as the person last had them.
    case K::Other:
      break;
  }
}

// Every handler acts on the active view of the bound world at the moment of the click; a failure
// is told and ends the command.
void TToolsForm::Run(void (TToolsForm::*handler)(TMirrorWnd&)) {
  if (CurWorld == nullptr || CurWorld->ActiveWnd == nullptr) return;
  try {
    (this->*handler)(*ActiveMirror(*CurWorld));
  } catch (const std::exception& e) {
    platform::ShowMessage(e.what());
  }
}

void TToolsForm::SetPointer(TMirrorWnd& wnd) {
  // The pointer and the selection move start already in process; the other tools here pass no
  // state to Begin.
  Begin(wnd, W::wDefault, TOperationState::osInProcess);
  ViewCommandsOf(wnd).SetViewCursor(C::crDefault);
  // The pointer clears the raw view's 2D flag, whereas the drawing tools switch that view to plan.
  if (Is(wnd, K::RawView)) wnd.is2D = false;
  ViewerCursor(wnd, C::crDefault);
  ViewCommandsOf(wnd).FocusView();
}

void TToolsForm::StartDrawing(TMirrorWnd& wnd, TWorldOperations operation, bool refresh) {
  Begin(wnd, operation);
  ViewCommandsOf(wnd).SetViewCursor(C::crCross);
  // Points left from an earlier tool would otherwise become part of the new contour.
  CurWorld->TempPoints.clear();
  Set2D(wnd);
  ViewerCursor(wnd, C::crCross);
  // Asked for by the vertex and edge tools only; a new polyline or polygon starts without a
  // redraw.
  if (refresh) Refresh(wnd);
  ViewCommandsOf(wnd).FocusView();
}

void TToolsForm::SetPolyLine(TMirrorWnd& wnd) { StartDrawing(wnd, W::wDrawPolyline, false); }
void TToolsForm::SetPolygon(TMirrorWnd& wnd) { StartDrawing(wnd, W::wDrawPolygon, false); }
void TToolsForm::SetVertexEdit(TMirrorWnd& wnd) { StartDrawing(wnd, W::wVertexEdit, true); }
void TToolsForm::SetEdgeEdit(TMirrorWnd& wnd) { StartDrawing(wnd, W::wEdgeEdit, true); }

// Unlike StartDrawing, this keeps the temporary points and does not move the focus.
void TToolsForm::SetMoveSelection(TMirrorWnd& wnd) {
  Begin(wnd, W::wMoveSelection, TOperationState::osInProcess);
  ViewCommandsOf(wnd).SetViewCursor(C::crMultiDrag);
  Set2D(wnd);
  ViewerCursor(wnd, C::crMultiDrag);
}

void TToolsForm::SetRasterWidth(TMirrorWnd& wnd) {
  // Checked before Begin, so a refused click leaves the running operation alone. The cast also
  // gives null when nothing is selected.
  if (dynamic_cast<TGLSRaster*>(CurWorld->LastSelected) == nullptr) {
    platform::ShowMessage("Сперва необходимо выделить растр в инспекторе объектов!");
    return;
  }
  Begin(wnd, W::wRasterSetCoord);
  ViewCommandsOf(wnd).SetViewCursor(C::crCross);
  CurWorld->TempPoints.clear();
  ViewerCursor(wnd, C::crCross);
  ViewCommandsOf(wnd).FocusView();
}

// Common start of the tools used in a scene window. In other views the cursor and redraw calls do
// nothing, but the operation still begins. The temporary points are not cleared here.
void TToolsForm::StartSceneTool(TMirrorWnd& wnd, TWorldOperations operation, bool focus) {
  Begin(wnd, operation);
  ViewerCursor(wnd, C::crCross);
  Refresh(wnd);
  if (focus) ViewCommandsOf(wnd).FocusView();
}

void TToolsForm::AddRoom(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddRoom, false); }

void TToolsForm::CutRoom(TMirrorWnd& wnd) {
  // The same button means two operations: a polyline across the plan in the plan editor, or room
  // editing in the scene. Other views ignore it.
  if (IsPlanEditor(wnd)) {
    StartPlanLine(wnd, W::wDrawPolyline);
  } else if (IsScene(wnd)) {
    Begin(wnd, W::wRoomEdit);
    ViewCommandsOf(wnd).SetViewerCursor(C::crCross);
    ViewCommandsOf(wnd).FocusView();
  }
}

void TToolsForm::SetRoomSplit(TMirrorWnd& wnd) {
  Begin(wnd, W::wRoomSplit);
  // Joining rooms keeps the default cursor, which is why it does not go through StartSceneTool
  // with its cross.
  ViewerCursor(wnd, C::crDefault);
  Refresh(wnd);
  ViewCommandsOf(wnd).FocusView();
}

void TToolsForm::AddWindow(TMirrorWnd& wnd) {
  // In the plan editor the window is drawn as a line at once, without asking for a width.
  if (IsPlanEditor(wnd)) {
    StartPlanLine(wnd, W::wDrawLine);
    return;
  }
  if (!IsScene(wnd)) return;
  // A reference into the world's parameters, so the width is remembered for the next window. A
  // stored 0 becomes 2 and is proposed as such; typing 1.5 then stores 1.5.
  double& width = CurWorld->Params.GlobalGapWidth;
  if (width <= 0) width = kDefaultGapWidth;
  // Cancel leaves the proposal, which is then taken as typed.
  std::string text = FormatFloat("0.###", width);
  platform::InputQuery("Добавление окна", "Введите ширину окна в метрах:", text);
  double typed = 0;
  // Text that is no number ends the command before Begin, and the stored width stays as proposed.
  if (!TryStrToFloat(text, typed)) {
    platform::ShowMessage("Неправильный формат числа! Повторите!");
    return;
  }
  width = typed;
  Begin(wnd, W::wGapEdit);
  ViewCommandsOf(wnd).SetViewerCursor(C::crCross);
  ViewCommandsOf(wnd).FocusView();
}

void TToolsForm::AddDoor(TMirrorWnd& wnd) {
  // Uses the same line operation as a window in the plan editor and does nothing in other views.
  if (IsPlanEditor(wnd)) StartPlanLine(wnd, W::wDrawLine);
}

void TToolsForm::SetRoomWallShift(TMirrorWnd& wnd) {
  Begin(wnd, W::wRWShift);
  // Wall shifting has a cursor of its own, so the steps are written out instead of calling
  // StartSceneTool.
  ViewerCursor(wnd, C::crRWShift);
  Refresh(wnd);
  ViewCommandsOf(wnd).FocusView();
}

// Of the tools started this way only vertex editing takes the focus.
void TToolsForm::SetRoomVertexEdit(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wRoomVertexEdit, true); }
void TToolsForm::SetAddSound(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddSound, false); }
void TToolsForm::SetAddMicrof(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddMicrof, false); }
void TToolsForm::SetAddHorDelone(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddHorDelone, false); }
void TToolsForm::SetAddVertDelone(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddVertDelone, false); }
void TToolsForm::AddDelonePoint(TMirrorWnd& wnd) { StartSceneTool(wnd, W::wAddDelonePoint, false); }

void TToolsForm::KillBoundTriangles(TMirrorWnd&) {
  // Works on the last field in the list; the check is needed because back() on an empty list is
  // undefined.
  if (!CurWorld->DeloneList.empty()) CurWorld->DeloneList.back()->AddObjects();
}

void TToolsForm::Set3DScene(TMirrorWnd& wnd) {
  // Camera 0 serves the 3D button and camera 1 the 2D button; both act only in a scene window.
  if (IsScene(wnd)) ViewCommandsOf(wnd).SelectCamera(0);
}

void TToolsForm::Set2DScene(TMirrorWnd& wnd) {
  if (IsScene(wnd)) ViewCommandsOf(wnd).SelectCamera(1);
}

void TToolsForm::Print(TMirrorWnd& wnd) {
  // Only a scene view form can save its picture; for other windows the cast gives null and nothing
  // happens.
  if (auto* scene = dynamic_cast<TSceneViewForm*>(&wnd)) scene->Print();
}

// This command and the topology one work on the whole world, so the view they are given is unused.
void TToolsForm::AddBodyesToRelief(TMirrorWnd&) { CurWorld->AddBodyesToRelief(); }
void TToolsForm::CheckTopology(TMirrorWnd&) {
  // The feedback object lives exactly as long as the work and is destroyed even when MakeTopology
  // throws, before Run shows the message.
  platform::PersonFeedback person(kTopologyWork);
  CurWorld->MakeTopology(person);
}
