#pragma once
// The plan view ("View"): a whole world drawn by a context of its own through the world's own
// drawing, with an axis indicator. It starts tilted by 45 degrees and turns into a plan when a
// drawing tool is chosen; it selects bodies along a picking line, moves the selected bodies, and
// turns a drawn polygon into a building. Unlike the floor-plan editor its mouse positions are
// kept in view coordinates. No command of the program opens one.

#include "views/scene/PlanWindow.h"

class TViewForm : public TPlanWindow {
  Q_OBJECT

 public:
  explicit TViewForm(QWidget* parent = nullptr);

  TMirrorKind MirrorKind() const override { return TMirrorKind::RawView; }
  // A plan tool was chosen: the view becomes the plan.
  void SwitchToPlan() override { Set2D(); }

  void SetCurWorld(TWorld* w);
  void FormActivate() override;
  void Render(IScenePainter& painter) override;
  // The screen-fixed axis indicator 20 px from the left and top edges, turning with gamma.
  void DrawAxes(IScenePainter& painter);
  // Undoes the tilt and keeps the view in plan.
  void Set2D();
  void CenterByCoord(const TXYZ& p);

  void FormMouseDown(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
  void FormMouseMove(int X, int Y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void FormMouseUp(int X, int Y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) override;
  void FormKeyDown(int key) override;

  // Whether the view has the keyboard focus (its mouse moves count only then).
  virtual bool HasFocus() const;

 private:
  void UpOutline(Qt::MouseButton button);
  // The building of the finished polygon; false when the height typed is not a number.
  bool MakeBuilding();
};
