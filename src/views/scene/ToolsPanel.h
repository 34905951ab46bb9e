#pragma once
// The floating tools palette (" Инструменты"): its buttons choose the editing tool of the active
// view of the bound world, switch a scene window's camera and run a few world commands. It stays
// on top, is made once at start-up, and follows the active world; bound to no world (or to a
// world without an active view) every button does nothing.

#include <QMap>
#include <cstdint>
#include <QWidget>
#include <functional>

class QAction;
class TCategoryButtons;
class TMirrorWnd;
class TWorld;
enum class TWorldOperations : std::uint8_t;

class TToolsForm : public QWidget {
  Q_OBJECT

 public:
  // The categories, top down.
  enum Category { kView, kEditor, kRooms, kLight, kNoise, kActions };

  explicit TToolsForm(QWidget* parent = nullptr);

  TWorld* CurWorld = nullptr;
  TCategoryButtons* CategoryButtons1 = nullptr;

  // Places the palette at the right edge of the screen, below the main window.
  void FormCreate(int mainWindowHeight);
  // Binds the palette (none unbinds it) and shows the categories that fit its active view.
  void SetCurWorld(TWorld* w);
  // The palette's action of that name (SetPointer, CutRoom, AddDoor...), or none.
  QAction* Action(const QString& name) const;

 private:
  void AddAction(const QString& name, const char* caption, void (TToolsForm::*handler)(TMirrorWnd&),
                 int category = -1);
  void Run(void (TToolsForm::*handler)(TMirrorWnd&));

  void SetPointer(TMirrorWnd& wnd);
  void SetPolyLine(TMirrorWnd& wnd);
  void SetPolygon(TMirrorWnd& wnd);
  void SetVertexEdit(TMirrorWnd& wnd);
  void SetEdgeEdit(TMirrorWnd& wnd);
  void SetMoveSelection(TMirrorWnd& wnd);
  void SetRasterWidth(TMirrorWnd& wnd);
  void AddRoom(TMirrorWnd& wnd);
  void CutRoom(TMirrorWnd& wnd);
  void SetRoomSplit(TMirrorWnd& wnd);
  void AddWindow(TMirrorWnd& wnd);
  void AddDoor(TMirrorWnd& wnd);
  void SetRoomWallShift(TMirrorWnd& wnd);
  void SetRoomVertexEdit(TMirrorWnd& wnd);
  void SetAddSound(TMirrorWnd& wnd);
  void SetAddMicrof(TMirrorWnd& wnd);
  void SetAddHorDelone(TMirrorWnd& wnd);
  void SetAddVertDelone(TMirrorWnd& wnd);
  void AddDelonePoint(TMirrorWnd& wnd);
  void KillBoundTriangles(TMirrorWnd& wnd);
  void Set3DScene(TMirrorWnd& wnd);
  void Set2DScene(TMirrorWnd& wnd);
  void Print(TMirrorWnd& wnd);
  void AddBodyesToRelief(TMirrorWnd& wnd);
  void CheckTopology(TMirrorWnd& wnd);

  // A tool drawn in plan: cross cursors, the outline emptied, a plan view turned into the plan.
  void StartDrawing(TMirrorWnd& wnd, TWorldOperations operation, bool refresh);
  // A tool of the scene window: its viewer's cross cursor and a refresh.
  void StartSceneTool(TMirrorWnd& wnd, TWorldOperations operation, bool focus);

  QMap<QString, QAction*> actions_;
};
