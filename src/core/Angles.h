#pragma once
// Angles between directions, at vertices and above the horizontal, and the points built from
// angles. Degrees unless a routine's name ends in Rad; plan directions count anticlockwise from
// the x axis. A result that cannot be computed is 0 unless a routine says otherwise.

#include "core/GeometryTypes.h"

// ---- Directions and slopes ---------------------------------------------------------------------

// The plan direction of P seen from O, 0 <= result < 360; 0 when they coincide in plan.
double DirectionAngle2D(const TXYZ& P, const TXYZ& O);
// The elevation of P seen from O, -90..90; +-90 straight above or below, 0 at the same point.
double SlopeAngle(const TXYZ& P, const TXYZ& O);
double SlopeAngleRad(const TXYZ& P, const TXYZ& O);
// The gradient of A-B in percent; 0 for a vertical or degenerate line and below 0.001.
double SlopePercent(const TXYZ& A, const TXYZ& B);

// ---- Angles between directions -----------------------------------------------------------------

// The angle 0..180 between A->B and C->D; exactly 0 for directions that agree within 1e-4.
double AngleBetweenSegments(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D);
double AngleBetweenVectors(const TXYZ& U, const TXYZ& V);
double AngleBetweenSegmentsRad(const TXYZ& A, const TXYZ& B, const TXYZ& C, const TXYZ& D);

// ---- Angles at a vertex A between A->B and A->C --------------------------------------------------
// The turn from B to C counts as negative (or as the reflex angle) when the sum of the
// components of (B-A) x (C-A) is negative.

double AngleAtVertex(const TXYZ& A, const TXYZ& B, const TXYZ& C);        // 0 <= result < 360
double AngleAtVertexRad(const TXYZ& A, const TXYZ& B, const TXYZ& C);     // 0 <= result < 2 pi
double SignedAngleAtVertex(const TXYZ& A, const TXYZ& B, const TXYZ& C);  // -180..180
// Positive when B->C turns counter-clockwise around A in plan.
double SignedAngleAtVertex2D(const TXYZ& A, const TXYZ& B, const TXYZ& C);

// ---- Special angles ----------------------------------------------------------------------------

// The elevation of B seen from A minus that of C, with B's elevation folded over the vertical
// when B and C lie on opposite sides of A in x and on the same side in y.
double VerticalAngleDifference(const TXYZ& A, const TXYZ& B, const TXYZ& C);
// The angle 0..360 between A->B and A->C in the vertical plane through A->B (the vertical angle
// off an antenna's main lobe).
double AngleInLocalPlane(const TXYZ& A, const TXYZ& B, const TXYZ& C);
// The angle 0..360 between A->B and A->C in the plane through A, B and a point beside A in plan
// (for a level A->B the horizontal plane: the horizontal angle off the main lobe).
double AngleInLocalPlane2(const TXYZ& A, const TXYZ& B, const TXYZ& C);

// ---- Points from angles ------------------------------------------------------------------------

// B raised or lowered so that it is seen from A at `angle` degrees above the horizontal.
TXYZ RaiseByAngle(const TXYZ& A, const TXYZ& B, double angle);
// The point X on the ray A->B for which the angle at C between C->A and C->X is `angle`
// radians; A when the angle is below 1e-4 or not below pi, when C lies at A, or when X cannot
// be computed.
TXYZ RotateTowards(const TXYZ& A, const TXYZ& B, const TXYZ& C, double angle);
TXYZ RotateTowardsByAngle(const TXYZ& A, const TXYZ& B, const TXYZ& C, double angle);
// The point at distance r from C in the plan direction azimuth and at the elevation angle
// elevation (degrees).
TXYZ PointByPolarAngles(const TXYZ& C, double r, double azimuth, double elevation);
