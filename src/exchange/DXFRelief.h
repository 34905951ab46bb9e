#pragma once
// The relief surface of the world from the 3D faces of one layer of a drawing.

#include "core/EditOutcome.h"

class TBody;
class TDXFObject;
namespace platform {
class IFeedback;
}

// The relief's surface replaced by the 3D faces of one layer of a drawing (through the body's
// frame of surface imports); the drawing's entities move with the world's zero point. Once done,
// the layer's faces are hidden in the drawing (they are the relief) and the drawing is raised to
// stand above the relief's top, which the outcome tells. Nothing for a body other than a relief,
// no drawing, or a layer without faces. A failure restores the relief, the world and the drawing
// and reaches the caller; an import stopped (through the command's feedback, which shows its
// progress) or refused says why in the outcome, which the command tells.
TEditOutcome AddDxfTIN(TBody& relief, TDXFObject* DXFObject, int LayerIDX, platform::IFeedback& feedback);
