#pragma once
// The relief surface of the world from the 3D faces of one layer of a drawing.

#include "core/EditOutcome.h"

class TBody;
class TDXFObject;

// The relief's surface replaced by the 3D faces of one layer of a drawing (through the body's
// frame of surface imports); the drawing's CubeShift takes the shift of the zero point. Nothing
// for a body other than a relief, no drawing, or a layer without faces. A failure restores the
// relief and the world and reaches the caller; an import stopped or refused says why in the
// outcome, which the command tells.
TEditOutcome AddDxfTIN(TBody& relief, TDXFObject* DXFObject, int LayerIDX);
