/*
 * Places calculation points in front of a facade, either as a grid of floors by columns or as one
 * vertical line. The facade's size, start corner and normal come from a wall, or for the grid also
 * from three points. From these and the layout settings recalcPoints builds the points in facade
 * coordinates and then turns them into world coordinates. A setter that refuses a value keeps the
 * old one and reports nothing. Points is derived data: each recalculation replaces it whole.
 */
#include "noise/model/MicrofsGrid.h"

#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "world/bodies/Wall.h"

// The clear gap between n items of size a along a length T. With a shift s the item centres run
// from s to T - s: T = 12, a = 1, n = 3, s = 2 gives a gap of 3, so centres at 2, 6 and 10.
// Without a shift, n + 1 equal gaps surround the items: the same facade gives 9 / 4 = 2.25 and
// centres at 2.75, 6 and 9.25.
double FacadeItemsDelta(double T, double a, int n, double s) {
  if (n <= 0) return kNoFacadeItemsDelta;
  if (s > 0) {
    // A single item has no neighbour, so this is the space left between its far side and the end
    // of the facade.
    if (n == 1) return T - s - a / 2;
    return (T - a * (n - 1) - 2 * s) / (n - 1);
  }
  return (T - a * n) / (n + 1);
}

namespace {

// The local points (x along the facade, y up, z out of the facade) in world coordinates.
void FacadeToWorld(TAXYZ& points, const TXYZ& start, const TXYZ& normal) {
  TMatrix4x4 M;
  TMatrix4x4 Minv;
  BuildLocalFrame(M, Minv, start, normal, 0);
  TransformPointsInPlace(points, Minv);
}

// The facade size and frame of a wall from its corners 0, 1 and 3.
void ReadFacade(const TWall& wall, double& width, double& height, TXYZ& start, TXYZ& normal) {
  width = Distance3D(wall.Points[0], wall.Points[1]);
  height = Distance3D(wall.Points[0], wall.Points[3]);
  start = wall.Points[0];
  normal = wall.Normal;
}

// The height of the first floor's points: DownShift, or half a floor when it is 0 or less.
double FirstFloorHeight(double downShift, double floorHeight) {
  return downShift > 0 ? downShift : floorHeight / 2;
}

// The topmost point must not lie above the facade: with height 12, floors of 3 and a shift of 1.5,
// four floors need 10.5 and fit, five need 13.5 and do not.
bool FloorsFit(double facadeHeight, int floorCount, double floorHeight, double downShift) {
  return facadeHeight >= floorHeight * (floorCount - 1) + downShift;
}

}  // namespace

// ---- TFacadeLayout ----

TFacadeLayout::TFacadeLayout() {
  Visible = true;
  IndexInGroup = -1;
}

// Needs a non-null wall, which both SetWall methods check first. It computes no points, so the
// caller sets its own shifts and then calls recalcPoints.
void TFacadeLayout::TakeWall(TWall* wall) {
  fWall = wall;
  ReadFacade(*wall, fFacadeWidth, fFacadeHeight, fStartPoint, fNormal);
  fFloorCount = 1;
  fGapWidth = 1;
  fGapHeight = 1;
  fMicShift = 2;
  // One floor as high as the facade, so that the single starting floor fits.
  fFloorHeight = fFacadeHeight;
}

void TFacadeLayout::WalkReferences(TReferenceWalk& walk) {
  walk.Field(fWall);
}

double TFacadeLayout::FloorsDelta() const {
  return FacadeItemsDelta(fFacadeHeight, fGapHeight, fFloorCount, fDownShift);
}

void TFacadeLayout::SetMicShift(double value) {
  if (value == fMicShift || value <= kMinFacadeMicShift) return;
  fMicShift = value;
  recalcPoints();
}

// The gap height may not exceed a floor; it enters FloorsDelta, not the positions of the points.
void TFacadeLayout::SetGapHeight(double value) {
  if (value == fGapHeight || value > fFloorHeight) return;
  fGapHeight = value;
  recalcPoints();
}

void TFacadeLayout::SetFloorCount(int value) {
  if (value == fFloorCount || !FloorsFit(fFacadeHeight, value, fFloorHeight, fDownShift)) return;
  fFloorCount = value;
  recalcPoints();
}

void TFacadeLayout::SetDownShift(double value) {
  if (value == fDownShift || !FloorsFit(fFacadeHeight, fFloorCount, fFloorHeight, value)) return;
  fDownShift = value;
  recalcPoints();
}

void TFacadeLayout::SetFloorHeight(double value) {
  if (value == fFloorHeight || !FloorsFit(fFacadeHeight, fFloorCount, value, fDownShift)) return;
  fFloorHeight = value;
  recalcPoints();
}

// ---- TMicrofsGrid ----

TMicrofsGrid::TMicrofsGrid(TWall* TargetWall) {
  SetWall(TargetWall);
}

TMicrofsGrid::TMicrofsGrid(const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TWorld* /*World*/) {
  fFacadeWidth = Distance3D(p1, p2);
  fFacadeHeight = Distance3D(p1, p3);
  // The order of the three corners decides which side the normal points to, and so on which side
  // the points stand.
  fNormal = PlaneUnitNormal(p1, p2, p3);
  fStartPoint = p1;
  fCount = 1;
  fFloorCount = 1;
  fLeftShift = 0;
  fDownShift = 0;
  fGapWidth = 1;
  fGapHeight = 1;
}

void TMicrofsGrid::SetWall(TWall* value) {
  if (value == fWall || value == nullptr) return;
  TakeWall(value);
  fCount = 1;
  fLeftShift = 0;
  fDownShift = 0;
  // Comes last because it reads all the values set above. With a width of 10, one item of 1 and no
  // shift, the gap is 4.5 and the point stands at 5, the middle.
  recalcPoints();
}

double TMicrofsGrid::GapsDelta() const {
  return FacadeItemsDelta(fFacadeWidth, fGapWidth, fCount, fLeftShift);
}

void TMicrofsGrid::SetLeftShift(double value) {
  if (value == fLeftShift) return;
  // The first item must lie wholly on the facade, hence more than half its width from the edge.
  if (FacadeItemsDelta(fFacadeWidth, fGapWidth, fCount, value) <= 0 || value <= fGapWidth / 2) return;
  fLeftShift = value;
  recalcPoints();
}

void TMicrofsGrid::SetGapCount(int value) {
  // Items may touch but not overlap: on a width of 10 with items of 1 and no shift, 10 items leave
  // a gap of 0 and pass, while 11 give a negative gap and are refused.
  if (FacadeItemsDelta(fFacadeWidth, fGapWidth, value, fLeftShift) < 0) return;
  fCount = value;
  recalcPoints();
}

void TMicrofsGrid::SetGapWidth(double value) {
  if (value == fGapWidth || FacadeItemsDelta(fFacadeWidth, value, fCount, fLeftShift) < 0) return;
  fGapWidth = value;
  recalcPoints();
}

void TMicrofsGrid::recalcPoints() {
  const double d = GapsDelta();
  const double z0 = FirstFloorHeight(fDownShift, fFloorHeight);
  // x0 is the centre of the first item: the shift itself, or one gap plus half an item. Later
  // centres follow at a pitch of gap plus item width.
  const double x0 = fLeftShift > 0 ? fLeftShift : d + fGapWidth / 2;
  Points.assign(fFloorCount > 0 ? fFloorCount : 0, TAXYZ{});
  for (int i = 0; i < fFloorCount; ++i) {
    TAXYZ& floor = Points[i];
    for (int j = 0; j < fCount; ++j) {
      floor.push_back(MakeXYZ(x0 + j * (d + fGapWidth), z0 + i * fFloorHeight, fMicShift));
    }
    // Done once per floor, after all its points are in, since the transform overwrites them in
    // place.
    FacadeToWorld(floor, fStartPoint, fNormal);
  }
}

void TMicrofsGrid::BringToWorld() {
  for (TAXYZ& floor : Points) FacadeToWorld(floor, fStartPoint, fNormal);
}

// ---- TMicrofsLine ----

TMicrofsLine::TMicrofsLine(TWall* TargetWall, double fLeftShift) {
  // The wall goes first: SetLeftShift checks the shift against the facade width that SetWall
  // reads. The argument hides the member of the same name.
  SetWall(TargetWall);
  SetLeftShift(fLeftShift);
  MicsCreated = false;
}

// Copies the vertical layout and gap sizes but keeps this line's own wall and left shift, so the
// points are worked out anew on its own facade.
void TMicrofsLine::Assign(const TMicrofsLine& src) {
  fFloorCount = src.fFloorCount;
  fFloorHeight = src.fFloorHeight;
  fDownShift = src.fDownShift;
  fGapWidth = src.fGapWidth;
  fGapHeight = src.fGapHeight;
  fMicShift = src.fMicShift;
  recalcPoints();
}

void TMicrofsLine::SetWall(TWall* value) {
  if (value == fWall || value == nullptr) return;
  TakeWall(value);
  fDownShift = 1.5;
  recalcPoints();
}

void TMicrofsLine::SetLeftShift(double value) {
  if (value == fLeftShift || value <= 0 || value >= fFacadeWidth) return;
  fLeftShift = value;
  recalcPoints();
}

void TMicrofsLine::SetGapWidth(double value) {
  // No recalculation follows, as the points of a line do not depend on the gap width.
  fGapWidth = value;
}

TAXYZ TMicrofsLine::LinePoints() const {
  // The line runs from the foot to the top of the facade in its own plane (z = 0), without the
  // distance fMicShift that the points have.
  TAXYZ line{MakeXYZ(fLeftShift, 0, 0), MakeXYZ(fLeftShift, fFacadeHeight, 0)};
  FacadeToWorld(line, fStartPoint, fNormal);
  return line;
}

void TMicrofsLine::recalcPoints() {
  const double z0 = FirstFloorHeight(fDownShift, fFloorHeight);
  Points.clear();
  // One point per floor: a first height of 1.5 and floors of 3 give 1.5, 4.5, 7.5 and so on.
  for (int i = 0; i < fFloorCount; ++i)
    Points.push_back(MakeXYZ(fLeftShift, z0 + i * fFloorHeight, fMicShift));
  FacadeToWorld(Points, fStartPoint, fNormal);
}

void TMicrofsLine::BringToWorld() {
  FacadeToWorld(Points, fStartPoint, fNormal);
}
