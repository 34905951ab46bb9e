#pragma once
// What a calculated field takes in of the world around it: the sections of the bodies its plane
// cuts (included objects) and, for a field draped over the relief, the relief edges inside its
// outline. The field builders and the fitting of a field read from a file share these steps.

#include <array>
#include <vector>

#include "core/GeometryTypes.h"

class TDelone;
class TBody;
struct TSimpleRib;

// Body sections are offset this far outward, room sections this far inward, so that the
// field's nodes along an outline stay off the walls.
inline constexpr double kIncludedSectionOffset = 0.2;
// A relief edge shorter than this in plan (before or after the field transform) is left out.
inline constexpr double kMinReliefRibLength = 0.001;

// The three world points that fix a flat field's plane: the images of (0,0,0), (1,0,0) and
// (1,1,0) of the field's own frame under Matrix3D.
std::array<TXYZ, 3> FieldPlanePoints(const TDelone& dl);

// The quick test before a body is cut: a corner of its bounding box (in the field frame, z 0)
// lies inside the field outline, or the box diagonal crosses the outline.
bool BodyBoxReachesField(const TBody& body, const TDelone& dl);

// How the sections are brought to counter-clockwise order: a field being built tests every
// section in space (IsPolygonCCW3D); a field read back tests the body sections in plan
// (IsPolygonCCW2D) and the room sections in space.
enum class TSectionTest { Built, ReadBack };

// Cuts the body and its rooms by the field's plane and appends an included object for the body
// sections (offset outward) and one for the room sections (offset inward), each only when there
// are sections; the polygons in the field frame.
void IncludeBodyCuts(TDelone& dl, TBody& body, const std::array<TXYZ, 3>& plane, TSectionTest test);

// The pieces inside the field outline of every relief edge that is not a closing (skirt) edge,
// in the field frame; a piece that cannot be made is skipped.
std::vector<TSimpleRib> ReliefRibsInField(const TDelone& dl, const TBody& relief);
