#pragma once
// Detours around obstacles in a section plane: the ways over and under the obstacles that the
// vertical plane through a sound ray meets. The work is done in the plane's own frame: M takes
// world points into it (the section plane becomes z = 0) and Minv takes them back.
//
// The ways are taut: after a detour is laid along an obstacle's outline, every vertex where the
// way bends back is removed, so that it touches the obstacle only at its outer corners. The points
// of the obstacle outline passed as Poly are replaced by their frame coordinates.

#include "core/GeometryTypes.h"

// Both ways from A to B around one obstacle outline that the ray meets at C: Path1 on the right
// of A->B in the frame (below the ray), Path2 on its left (above). A side whose outline reaches past
// A or B gets an empty way. True when the obstacle had vertices off the line AB.
bool DetourPathsAroundPolygon(TAXYZ& Poly, const TXYZ& A, const TXYZ& B, const TXYZ& C, const TMatrix4x4& M,
                              const TMatrix4x4& Minv, TAXYZ& Path1, TAXYZ& Path2);
// Re-routes Path around a further obstacle on its counter-clockwise side. P is where the path meets
// the obstacle, after the path point at position Index. True when the path changed and has more
// than one point; a path whose first or last point lies inside the obstacle is emptied.
bool DetourPathAroundPolygon(TAXYZ& Poly, const TXYZ& P, int Index, const TMatrix4x4& M,
                             const TMatrix4x4& Minv, TAXYZ& Path);
// The same on the clockwise side of the obstacle.
bool DetourPathAroundPolygonRev(TAXYZ& Poly, const TXYZ& P, int Index, const TMatrix4x4& M,
                                const TMatrix4x4& Minv, TAXYZ& Path);
