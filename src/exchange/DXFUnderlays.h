#pragma once
// Taking a DXF underlay out of a world: the drawing leaves the list of loaded drawings and the
// project no longer names it, then the world's 3D scene windows are rebuilt without it.

class TWorld;
class TDXFObject;

// False, with nothing changed, when the world holds no such drawing. The drawing is freed.
bool DeleteDXFUnderlay(TWorld& world, const TDXFObject* drawing);
