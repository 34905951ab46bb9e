#pragma once
// Affine transforms of points and point lists by 4x4 matrices of row vectors (p' = p x M, the
// translation in the fourth row), products and transposes of matrices, the local frame in
// which a plane figure lying anywhere in space is handled as a plan figure, and rotations of
// points by three angles. A transform and its inverse travel as a pair (M, Minv).

#include "core/GeometryTypes.h"

TMatrix4x4 IdentityMatrix4x4();
// T(v): the translation by v.
TMatrix4x4 TranslationMatrix4x4(const TXYZ& v);

// R = A x B: applying R equals applying A, then B.
TMatrix4x4 MultiplyMatrix4x4(const TMatrix4x4& A, const TMatrix4x4& B);
TMatrix3x3 MultiplyMatrix3x3(const TMatrix3x3& A, const TMatrix3x3& B);
TMatrix4x4 TransposeMatrix4x4(const TMatrix4x4& M);
// The row vector V times M3.
TXYZ TransformVector3x3(const TXYZ& V, const TMatrix3x3& M3);

// P x M; column 3 of M is not used.
inline TXYZ TransformPoint(const TXYZ& P, const TMatrix4x4& M) {
  return TXYZ{P.x * M[0][0] + P.y * M[1][0] + P.z * M[2][0] + M[3][0],
              P.x * M[0][1] + P.y * M[1][1] + P.z * M[2][1] + M[3][1],
              P.x * M[0][2] + P.y * M[1][2] + P.z * M[2][2] + M[3][2]};
}

// A new list with every point transformed.
TAXYZ TransformedPoints(const TAXYZ& Points, const TMatrix4x4& M);
void TransformPointsInPlace(TAXYZ& Points, const TMatrix4x4& M);

// M := T(-P) x M and Minv := Minv x T(P): the pair now acts about the point P.
void MoveFrameOrigin(TMatrix4x4& M, TMatrix4x4& Minv, const TXYZ& P);

// The frame whose origin is P and whose local z axis is the unit direction V, turned by twist
// radians about it: M maps world points into the frame (a figure in the plane through P with
// normal V gets local z = 0), Minv brings them back. Every horizontal V gets its local x axis
// on the same side.
void BuildLocalFrame(TMatrix4x4& M, TMatrix4x4& Minv, const TXYZ& P, const TXYZ& V, double twist);

// Each point minus P, rotated so that the unit direction V becomes the local z axis; and the
// inverse for the same P and V.
TAXYZ PointsToLocalFrame(const TXYZ& P, const TXYZ& V, const TAXYZ& Points);
TAXYZ PointsFromLocalFrame(const TXYZ& P, const TXYZ& V, const TAXYZ& Points);

// V rotated about the x axis by ax, then about y by ay, then about z by az (degrees,
// right-handed).
TXYZ RotatePointXYZ(const TXYZ& V, double ax, double ay, double az);
// RotatePointXYZ of P about the centre C.
TXYZ RotatePointAround(const TXYZ& P, const TXYZ& C, double ax, double ay, double az);
