// Turning a noise source about a vertical axis, with its geometry and its composite points.

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

void TSoundObj::RotateAroundPoint(double ang, const TXYZ& RotationPoint) {
  // Positions turn about RotationPoint. Direction and ParentNormal are vectors, so they turn about
  // the zero point: only their heading changes, without the shift a distant centre would add.
  const TXYZ origin{};
  const auto turn = [ang](const TXYZ& p, const TXYZ& centre) {
    return RotatePointAround(p, centre, 0, 0, ang);
  };
  // The first geometry found is turned and the others are not asked for.
  if (TMyVertex* vertex = PointGeometry()) {
    vertex->pnt = turn(vertex->pnt, RotationPoint);
  } else if (TPolyLineBody* line = LineGeometry()) {
    line->RotateBody(ang, RotationPoint);
  } else if (TPolygonBody* area = AreaGeometry()) {
    area->RotateBody(ang, RotationPoint);
  }
  if (UseDirection) Direction = turn(Direction, origin);
  ParentPoint = turn(ParentPoint, RotationPoint);
  ParentNormal = turn(ParentNormal, origin);
  if (isComplexSound) {
    ComplexPoint = turn(ComplexPoint, RotationPoint);
    // The receiver of a composite source holds its own copy of the point, so it has to follow.
    if (ComplexMicrof != nullptr) ComplexMicrof->Coord = ComplexPoint;
  }
}
