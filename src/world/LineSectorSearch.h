#pragma once
// The sector search of one straight piece of a line source seen from a receiver, over a list of
// bodies; TWorld::FindLineSectors runs it over the world's bodies.

#include <memory>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;

// Which bodies the search cuts by the plane of the piece and the receiver. Only the part of a
// section inside the triangle of the piece and the receiver can hide a stretch, so a body whose
// box stands clear of that triangle in plan is passed over without being cut; the plain form
// cuts every visible body whose box reaches the triangle's plan rectangle. Both give the same
// sectors.
enum class TSectorBodies { ReachingRectangle, ClearOfTriangleSkipped };

// The piece lp1-lp2 split into seen and hidden stretches, in world coordinates; throws when a
// sector boundary cannot be found, and gives the whole piece seen when the piece and the view
// point span no plane.
TRoadSectors SearchLineSectors(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& lp1, const TXYZ& lp2,
                               const TXYZ& viewPoint, TSectorBodies which);
