#pragma once
// The view of a window through the room in front of it (a loggia or glazed balcony).

#include "core/GeometryTypes.h"

class TGap;
class TRoom;

// Through which of the loggia's windows, and within what outline of it, the view from pBeg
// between the bounds pRight and pLeft leaves. False when pBeg lies inside the loggia; true with
// CanResolve false when the view cannot be resolved.
bool InViewSector(const TRoom& loggia, const TXYZ& pBeg, const TXYZ& pRight, const TXYZ& pLeft,
                  const TXYZ& pUp, const TXYZ& pDown, TAXYZ& LeftContur, TAXYZ& RightContur, TAXYZ& UpContur,
                  TAXYZ& DownContur, bool& CanResolve, TGap*& TargetGap);
