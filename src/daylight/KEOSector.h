#pragma once
// The daylight method's quantities of a window's sectors (world/bodies/DaylightSector.h), which
// the facade search of a body has filled with their plan data. Angles are degrees, lengths metres,
// factors percent.

#include "core/GeometryTypes.h"
#include "world/bodies/DaylightSector.h"

// A sky sector: n2 from the plan bounds, n1 from the elevations of DownPnt and UpPnt, the mean
// elevation with its qi, and the geometric daylight factor.
void CalcSpaceSec(TSector& s);
// A facade sector: its reference plane through the facade parallel to the window's wall
// (Normal: the wall's horizontal normal), the ends and size seen, the part of it inside the
// window's vertical view, Z1, Z2, Kzd0 and bf.
void CalcPlane(TSector& s, const TXYZ& Normal);
// A facade's visible parts: their ray counts and factors, and the facade's own Egeom.
void CalcSubSectors(TSector& s);
