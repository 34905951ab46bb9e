#pragma once
// Buildings of the world from the closed polylines of one layer of a drawing.

#include "core/GeometryTypes.h"

class TDXFObject;
class TWorld;

// Buildings from the polylines of a drawing's layer, of a height asked for, in a group of the
// layer; one building from one polyline; the points of one polyline (untangled, thinned and
// counter-clockwise unless isPolyline).
void AddDXFLayerPolygons(TWorld& world, TDXFObject* DXFObj, int LayerIDX);
void AddSingleDXFLayerPolygon(TWorld& world, TDXFObject* DXFObj, int LayerIDX, int EntityIDX);
TAXYZ GetSingleDXFLayerPolygon(TDXFObject* DXFObj, int LayerIDX, int EntityIDX, bool isPolyline);
