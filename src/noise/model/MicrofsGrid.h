#pragma once
// Facade layouts of calculation points: a grid of points in front of the windows of one facade
// wall (one row per floor, one point per window) and a vertical line of points on a facade (one
// per floor). Both are TFacadeLayouts: they work in the facade's local frame (origin at the
// wall's first corner, local z along the outward normal, local y upward, local x along the
// facade) and keep their points in world coordinates. MakeMicrofs turns the laid-out points into calculation points of the world,
// filed into point groups named after the building, the facade and the floor.

#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TWall;
class TWorld;
class TMicrofsGroup;

// The spacing of n items of size a along a length T with the first item centred at s from the
// start (s of 0 or less spreads the items evenly, with equal gaps at both ends): the gap between
// neighbouring items; -99 when n is 0 or less.
double FacadeItemsDelta(double T, double a, int n, double s);

// The value FacadeItemsDelta gives for no items.
inline constexpr double kNoFacadeItemsDelta = -99;
// Points stand farther than this from the facade.
inline constexpr double kMinFacadeMicShift = 0.1;

// What both facade layouts share: the facade wall with its size and frame, the floors (count,
// height, height of the first floor's points), the windows' size, the distance of the points
// from the facade and the checked setters that keep the floors on the facade. Every change that
// is taken lays the points out again (recalcPoints of the layout).
class TFacadeLayout : public TWorldBasis {
 public:
  TWall* Wall() const { return fWall; }
  double MicShift() const { return fMicShift; }
  // Taken when the points stay farther than kMinFacadeMicShift from the facade.
  void SetMicShift(double value);
  double LeftShift() const { return fLeftShift; }
  double GapWidth() const { return fGapWidth; }
  double GapHeight() const { return fGapHeight; }
  // Taken when the window is no higher than a floor.
  void SetGapHeight(double value);
  int FloorCount() const { return fFloorCount; }
  double DownShift() const { return fDownShift; }
  double FloorHeight() const { return fFloorHeight; }
  // The floor count, the first floor's height and the floor height are taken when the floors
  // still fit on the facade.
  void SetFloorCount(int value);
  void SetDownShift(double value);
  void SetFloorHeight(double value);
  double FloorsDelta() const;
  double FacadeWidth() const { return fFacadeWidth; }
  double FacadeHeight() const { return fFacadeHeight; }
  const TXYZ& Normal() const { return fNormal; }
  const TXYZ& StartPoint() const { return fStartPoint; }
  // The facade wall.
  void WalkReferences(TReferenceWalk& walk) override;

  virtual void recalcPoints() = 0;

 protected:
  TFacadeLayout();
  // Binds the layout to the wall: its size and frame from its corners 0, 1 and 3, one floor as
  // high as the facade, windows of 1 m by 1 m, points 2 m from the facade.
  void TakeWall(TWall* wall);

  TWall* fWall = nullptr;
  double fFacadeWidth = 0;
  double fFacadeHeight = 0;
  double fLeftShift = 0;
  double fDownShift = 0;
  int fFloorCount = 0;
  double fFloorHeight = 0;
  double fGapWidth = 0;
  double fGapHeight = 0;
  TXYZ fNormal;
  TXYZ fStartPoint;
  double fMicShift = 0;
};

class TMicrofsGrid : public TFacadeLayout {
 public:
  explicit TMicrofsGrid(TWall* TargetWall);
  // A facade given by three corners: start, along the facade, up (no wall, no points yet).
  TMicrofsGrid(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TWorld* World);
  const char* ClassName() const override { return "TMicrofsGrid"; }

  // Per floor, the window points in world coordinates.
  std::vector<TAXYZ> Points;

  // Binds the grid to the wall (nothing for the current wall): facade size from its corners 0, 1
  // and 3, the default layout (one window on one floor as high as the facade) and the points.
  void SetWall(TWall* value);
  void SetLeftShift(double value);
  int GapCount() const { return fCount; }
  void SetGapCount(int value);
  void SetGapWidth(double value);
  double GapsDelta() const;

  void recalcPoints() override;
  // Applies the local-to-world transform to the stored points once more.
  void BringToWorld();
  // The calculation points of the layout filed into new point groups (MicrofsGridPoints.cpp):
  // the group that holds the floors (the root point group for one floor), or null without a root
  // point group; a failure reaches the command.
  TMicrofsGroup* MakeMicrofs();

 private:
  int fCount = 0;
};

class TMicrofsLine : public TFacadeLayout {
 public:
  TMicrofsLine(TWall* TargetWall, double fLeftShift);
  const char* ClassName() const override { return "TMicrofsLine"; }

  // Its points were made into calculation points.
  bool MicsCreated = false;
  // One point per floor, world coordinates.
  TAXYZ Points;

  // Copies the floor layout and the distance from the facade (not the wall, not LeftShift).
  void Assign(const TMicrofsLine& src);

  void SetWall(TWall* value);
  void SetLeftShift(double value);
  // Only recorded: the line's points do not depend on it.
  void SetGapWidth(double value);
  // The line on the facade itself, from its foot to the facade's top.
  TAXYZ LinePoints() const;

  void recalcPoints() override;
  void BringToWorld();
  // The calculation points of the line filed into a new line group under the facade's group:
  // the facade group; a failure reaches the command.
  TMicrofsGroup* MakeMicrofs();
};
