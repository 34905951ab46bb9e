#pragma once
// The section of a body joined with its linked bodies and limited by the relief, for a caller that
// cuts many bodies in one plane (the sound path tracing): it builds the plane's frame once and
// keeps the relief's section in it.

#include <vector>

#include "core/GeometryTypes.h"
#include "core/MergePiece.h"
#include "core/Transforms.h"

class TBody;
class TFace;

// TBody::OneCutByPlaneWithLinkedBodyes2015 with the frame of the plane through p1, p2 and p3 given
// (BuildLocalFrame at p1 along the unit normal of the three points, as the cut itself builds it)
// and the relief's section in that frame as pieces prepared for the merges, kept as they are.
TAXYZ CutWithLinkedBodiesInFrame(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3,
                                 const TXYZ& secPoint, TFace* face, std::vector<TBody*>& done,
                                 const std::vector<TMergePiece>& reliefPieces, const TMatrix4x4& toLocal,
                                 const TMatrix4x4& toWorld);
