#pragma once
// A body's whole section in a plane and its section through one face, cut together: the walk of
// the whole cut gives the walk through the face where both go round the same ring.

#include "core/GeometryTypes.h"

class TBody;
class TFace;

// `whole` as TBody::CutByPlane and `throughFace` as TBody::OneCutByPlane give them, to the last
// bit. `fromWholeWalk` (when given) tells whether the cut through the face was taken from the
// whole cut's walk. A failure (out of memory) is thrown, where the two cuts would each give no
// section; the linked cuts, its caller, give none either way.
void CutWholeAndThroughFace(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3, TFace* face,
                            TAAXYZ& whole, TAXYZ& throughFace, bool* fromWholeWalk = nullptr);

// The whole section walked from every face in list order, each face asked for a crossing, and
// tidied: what TBody::CutByPlane gives for a body without a face index, by the plain walk that
// its quicker one (which passes by the faces the plane passes by) must answer as.
TAAXYZ CutAskingEveryFace(const TBody& body, const TXYZ& p1, const TXYZ& p2, const TXYZ& p3);
