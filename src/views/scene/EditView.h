#pragma once
// The floor-plan editor ("Редактор"): one storey of one building in plan, drawn by a context of
// its own. It selects rooms, adds openings to room walls through the opening dialog, cuts a room
// in two along a drawn line, moves the selected bodies and prints the plan. The world never asks
// it to repaint; it repaints itself on every event it handles. Closing it only hides it.

#include <QImage>
#include <memory>

#include "views/scene/PlanWindow.h"

namespace drawing {
class IPrinterSink;
}
class TBody;
class TFloor;
class TGap;
class TRoom;
class TWindowDlgForm;

class TEditViewForm : public TPlanWindow {
  Q_OBJECT

 public:
  explicit TEditViewForm(QWidget* parent = nullptr);
  ~TEditViewForm() override;

  TMirrorKind MirrorKind() const override { return TMirrorKind::FloorPlanEditor; }

  TBody* CurBody = nullptr;
  TFloor* CurFloor = nullptr;
  TRoom* CurRoom = nullptr;
  TRoom* RoomAtMouse = nullptr;
  TGap* CurGap = nullptr;
  TXYZ FirstPoint;
  TXYZ LastPoint;
  int RibIDX = 0;
  bool LastAssigned = false;
  double BaseZ = 0;
  // The opening dialog of the add-opening tool.
  TWindowDlgForm* WindowDlgForm = nullptr;

  void SetCurWorld(TWorld* w, TBody* b, TFloor* f);
  void FormActivate() override;

  // ---- Drawing, through the painter of the frame ----
  void Render(IScenePainter& painter) override;
  void DrawRoom(const TRoom* Room);
  void DrawTempPoints();
  void DrawLine(const TXYZ& p1, const TXYZ& p2, int Width, int Color);
  void DrawPoint(const TXYZ& pnt, int Size, int Color);
  void DrawTriangle(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, int Color, double alfa);
  // The quadrilateral of an opening, 1 m deep to the right of its line, filled in the colour.
  void DrawGap(const TGap* Gap, int Color);
  // A square of side RealSize metres centred on the point, filled in the colour.
  void DrawScaledPoint(const TXYZ& pnt, double RealSize, int Color);

  // ---- Hit tests ----
  // The first room of the storey (list order) whose outline holds the point in plan.
  TRoom* RoomAtPos(const TXYZ& p) const;
  // The point of the room's nearest rib nearest to p (at the storey's level), clamped to the rib;
  // the lowest rib index wins a tie.
  TXYZ FindNearestPoint(const TRoom* Room, const TXYZ& p, int& RibIndex) const;

  // The opening dialog step of the add-opening tool: the opening made, or none.
  TGap* AddNewWindow();

  // ---- Events (client pixels) ----
  void FormMouseDown(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
  void FormMouseMove(int X, int Y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void FormMouseUp(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
  void FormKeyDown(int key) override;
  void FormDblClick() override;

  // Asks for a printer and prints the plan on one page.
  void Print();
  // Prints the plan on the printer's page: drawn at its resolution over the printable area.
  bool PrintTo(drawing::IPrinterSink& printer);
  // The plan drawn offscreen into an image of that size, as printing draws it; a null image when
  // no context can be made.
  QImage RenderImage(int width, int height);
  // Replaces RoomAtMouse by the two parts the cut WndTempPoints makes of it; a cut that does not
  // part it in two is refused with a message and changes nothing.
  void ApplyCut(Qt::KeyboardModifiers modifiers);

 private:
  void MoveDefault(int X, int Y, Qt::MouseButtons buttons);
  void MoveSelection();
  void MoveOpeningOrCut();
  void UpDefault(Qt::KeyboardModifiers modifiers);
  void UpOpening(Qt::KeyboardModifiers modifiers);
  void UpCut(Qt::KeyboardModifiers modifiers);
  // The exit point of the cut where the line from its last point to B leaves the room.
  void FindCutExit(const TXYZ& B);
  bool CrossesCut(const TXYZ& A, const TXYZ& B) const;
  // Tells the tree about a change made here and selects the object.
  void ShowInTree(TWorldBasis* obj, Qt::KeyboardModifiers modifiers, bool refill);

  IScenePainter* painter_ = nullptr;
};
