#pragma once
// A section joined with a polygon that lies within it. A trace joins a body's section first with
// the relief's section under it, then with the body's own whole section and, after its linked
// bodies, with the relief's section again; the last two add nothing: every point of the section
// or of the relief piece is a point of the joined outline or lies strictly inside it. The merge
// then marks no node of the inner polygon as outside it, finds a node of the outline beyond the
// inner polygon's box, and, with its reference point outside both, answers with the outline turned
// and tidied. That answer comes here from the lists alone, in time of the order of the product of
// the two lists' lengths in comparisons, instead of the merge's marking and crossing search.

#include "core/GeometryTypes.h"

class TMergePiece;

// DoManyPolygons(A, tidyA, B, P, Q, tidyResult) where its answer is known without the rings'
// marking: of A and B, each turned counter-clockwise and tidied as the merge makes its copies,
// every point of B is a point of A to the last bit or lies strictly inside A; a point of A lies
// beyond B's plan box by more than twice the merge's tolerance; every coordinate is finite; and P
// lies outside both. Then `result` and `tidyResult` are the merge's, A and B are turned in place as
// the merge turns them, and true is returned. Otherwise false, with A, B and tidyA as they came.
bool DoManyPolygonsOfInnerRing(TAXYZ& A, bool& tidyA, TAXYZ& B, const TXYZ& P, TAXYZ& result, bool& tidyResult);
// The same with B a prepared piece in the form `reversed` tells, turned (the flag flipped) as the
// merge turns it.
bool DoManyPolygonsOfInnerRing(TAXYZ& A, bool& tidyA, const TMergePiece& B, bool& reversed, const TXYZ& P,
                               TAXYZ& result, bool& tidyResult);
