/*
 * Shows a world in a tilted or flat view and turns mouse input into panning, picking, moving
 * bodies or drawing an outline. The mouse handlers branch on ActiveOperation; drawing also steps
 * OperationState through begin, in process and end. The outline being drawn lives in the world's
 * TempPoints, not in the window, and a finished polygon becomes a building from it. Positions are
 * stored as GetWorldCoord gives them and pass through GLToPoint before they reach the world's
 * objects.
 */
#include "views/scene/oglview.h"

#include <exception>

#include "core/Angles.h"
#include "core/Triangulation.h"
#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "platform/UserInteraction.h"
#include "views/scene/ModelDrawing.h"
#include "views/scene/ScenePainter.h"
#include "views/scene/SceneFailures.h"
#include "views/kit/SceneShell.h"
#include "world/Architect.h"
#include "world/ArchitectNames.h"
#include "world/bodies/Body.h"
#include "world/selection/WorldSelection.h"

namespace {

using W = TWorldOperations;
using S = TOperationState;

constexpr double kStartTilt = 45;
constexpr int kAxesInset = 20;
constexpr double kAxesAngleToBlue = 90;
constexpr double kDefaultBuildingHeight = 20;
constexpr double kBuildingSlope = 90;

}  // namespace

TViewForm::TViewForm(QWidget* parent) : TPlanWindow(parent) {
  setObjectName("ViewForm");
  setWindowTitle("View");
  Surface->AlphaBlend = true;
  is2D = false;
  // Holds the turn that undoes the tilt applied on the next line: Set2D rotates by this -45 about
  // the same axis argument, 4.
  alfa = -kStartTilt;
  Math.RotateByAxess(*this, kStartTilt, 4);
}

bool TViewForm::HasFocus() const {
  return Surface->hasFocus();
}

// The world must not be null, since its bounds are read at once. CurWorld is set first, so after a
// reported failure the view still refers to w.
void TViewForm::SetCurWorld(TWorld* w) {
  try {
    CurWorld = w;
    const double D = w->BoundDelta;
    BindBox(w->BoundBox[0], w->BoundBox[1], D, "all");
    Draw();
  } catch (...) {
    scene::ReportSceneFailure("plan view binding");
  }
}

void TViewForm::FormActivate() {
  try {
    if (!BecomeActiveView()) return;
    ISceneGuide* guide = SceneGuide();
    // The guide is refilled only when it was last filled for another window; coming back to the
    // same view leaves its content alone.
    if (guide != nullptr && guide->SenderWnd() != this) guide->FillGuide(this);
    Draw();
  } catch (...) {
    scene::ReportSceneFailure("plan view activation");
  }
}

void TViewForm::Render(IScenePainter& painter) {
  if (CurWorld == nullptr) return;
  painter.SetSwitch(TSceneSwitch::Blend, true);
  painter.SetSwitch(TSceneSwitch::DepthTest, true);
  DrawAxes(painter);
  GLDraw(*CurWorld, this, painter);
  painter.SetSwitch(TSceneSwitch::Blend, false);
}

void TViewForm::DrawAxes(IScenePainter& painter) {
  const TXYZ P0 = Math.GetScreenCoord(kAxesInset, kAxesInset);
  const TXYZ P1 = Math.GetScreenCoord(kAxesInset, 1);
  // The length between pixel rows 20 and 1, that is 19 pixels, measured in the coordinates
  // GetScreenCoord returns, so the indicator's size follows the screen and not the model.
  const double d = Distance3D(P0, P1);
  const TXYZ A = PointByPolarAngles(P0, d, gamma + kAxesAngleToBlue, 0);
  // Measured from A through P0: A lies d away from P0, so 2 * d ends d beyond it, and the red half
  // continues the blue one in a straight line.
  const TXYZ B = PointAlongLine(A, P0, 2 * d);
  const auto model = [this](const TXYZ& p) {
    const TXYZ q = Math.ScreenToModel(Flat(p));
    return MakeVector3f(q.x, q.y, q.z);
  };
  painter.SetLineWidth(2);
  painter.SetColor({0, 0, 1, 1});
  painter.Draw(TScenePrimitive::Lines, {model(A), model(P0)});
  painter.SetColor({1, 0, 0, 1});
  painter.Draw(TScenePrimitive::Lines, {model(P0), model(B)});
}

void TViewForm::Set2D() {
  RotateByAxess(alfa, 4);
  // Zeroed once it is undone, so a second call, for instance when another drawing tool is chosen,
  // rotates by 0 and the plan stays flat.
  alfa = 0;
  is2D = true;
  Draw();
}

// Moves the visible extent without changing its size: an x range of 0 to 100 centred on 70 becomes
// 20 to 120. Nothing is redrawn here; that is left to the caller.
void TViewForm::CenterByCoord(const TXYZ& p) {
  const double w = std::abs(MaxE.x - MinE.x);
  const double h = std::abs(MaxE.y - MinE.y);
  MinE.x = p.x - w / 2;
  MinE.y = p.y - h / 2;
  MaxE.x = p.x + w / 2;
  MaxE.y = p.y + h / 2;
}

void TViewForm::FormKeyDown(int key) {
  TurnKeys(key, 3);
}

void TViewForm::FormMouseDown(int X, int Y, Qt::MouseButton, Qt::KeyboardModifiers) {
  isDown = true;
  MouseDownCoord = GetWorldCoord(X, Y);
}

void TViewForm::FormMouseMove(int X, int Y, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  if (!HasFocus() || CurWorld == nullptr) return;
  MouseMoveCoord = GetWorldCoord(X, Y);
  const bool pressed = buttons != Qt::NoButton;
  switch (ActiveOperation) {
    case W::wDefault:
      if (pressed) {
        Math.Translate({MouseMoveCoord.x - MouseDownCoord.x, MouseMoveCoord.y - MouseDownCoord.y,
                        MouseMoveCoord.z - MouseDownCoord.z});
        Draw();
      }
      break;
    case W::wMoveSelection:
      if (pressed) {
        const TXYZ before = GLToPoint(MouseDownCoord);
        const TXYZ after = GLToPoint(MouseMoveCoord);
        // The reference point follows the mouse, so each event shifts the bodies only by the
        // latest step: a press at x 10 and moves to 12 and 15 shift by 2 and then 3, 5 in all.
        // Keeping the press point would add 2 and then 5.
        MouseDownCoord = MouseMoveCoord;
        // Walks a copy of the selection, so the loop stays valid even if shifting a body changes
        // the list. Selected objects that are not bodies are skipped.
        for (TWorldBasis* obj : std::vector<TWorldBasis*>(CurWorld->Selection)) {
          if (auto* body = dynamic_cast<TBody*>(obj)) body->ShiftBody(SubtractXYZ(after, before));
        }
      }
      Draw();
      break;
    case W::wDrawPolyline:
    case W::wDrawPolygon:
      if (!CurWorld->TempPoints.empty()) Draw();
      break;
    default: break;
  }
  ShowReadout(GLToPoint(MouseMoveCoord));
}

void TViewForm::FormMouseUp(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  isDown = false;
  MouseUpCoord = GetWorldCoord(X, Y);
  if (CurWorld == nullptr) return;
  switch (ActiveOperation) {
    case W::wDefault: {
      TXYZ pBeg;
      TXYZ pEnd;
      GetSelectLine(X, Y, pBeg, pEnd);
      TXYZ hit;
      // The two ends from GetSelectLine are converted separately, giving the picking line in model
      // coordinates. Ctrl is passed on as a flag; the hit point is not used afterwards.
      SelectBodyesByLine(*CurWorld, GLToPoint(pBeg), GLToPoint(pEnd), modifiers.testFlag(Qt::ControlModifier), hit);
      Draw();
      if (ISceneGuide* guide = SceneGuide()) guide->ExpandGuide(this);
      break;
    }
    case W::wDrawPolyline:
    case W::wDrawPolygon:
      UpOutline(button);
      Draw();
      break;
    default: break;
  }
}

// One release is one step of the outline. Left, left, right at A, B, C gives {A}, {A, B}, {A, B,
// C} and then the end state, so the closing right click adds its point too. The first release
// starts an outline whichever button it was.
void TViewForm::UpOutline(Qt::MouseButton button) {
  TAXYZ& outline = CurWorld->TempPoints;
  switch (OperationState) {
    case S::osBegin:
      outline = {Flat(GLToPoint(MouseUpCoord))};
      OperationState = S::osInProcess;
      return;
    case S::osInProcess:
      outline.push_back(Flat(GLToPoint(MouseUpCoord)));
      if (button == Qt::RightButton) OperationState = S::osEnd;
      // After a building is made the state returns to begin, and the next release overwrites the
      // old points. If the height is rejected, the state stays at end, as it does for a finished
      // polyline, and the next release only clears the outline.
      if (ActiveOperation == W::wDrawPolygon && OperationState == S::osEnd && MakeBuilding()) {
        OperationState = S::osBegin;
      }
      return;
    case S::osEnd:
      OperationState = S::osBegin;
      outline.clear();
      return;
  }
}

bool TViewForm::MakeBuilding() {
  // Cancel leaves the proposed height.
  std::string text = FormatFloat("0", kDefaultBuildingHeight);
  platform::InputQuery("Создание здания", "Введите высоту здания", text);
  double height = 0;
  // Checked before the outline is touched, so a rejected height leaves the points in the order
  // they were drawn.
  if (!TryStrToFloat(text, height)) {
    platform::ShowMessage("'" + text + "' не является вещественным числом");
    return false;
  }
  TAXYZ& outline = CurWorld->TempPoints;
  // Puts the outline in counter-clockwise order before the house is made; the reversal is done in
  // TempPoints itself, not in a copy.
  if (!IsPolygonCCW3D(outline)) ReversePoints(outline);
  std::vector<TRealXY> xy;
  for (const TXYZ& p : outline) xy.push_back({p.x, p.y});
  // Only x and y of the points are passed on: the building stands at height 0 and the typed number
  // is its own height.
  CurWorld->AddSimpleHouse(0, height, kBuildingSlope, xy, GenerateBodyName(*CurWorld, kBodyBuilding, nullptr));
  return true;
}
