#pragma once
// The sector search of one straight piece of a line source seen from a receiver, over a list of
// bodies; TWorld::FindLineSectors runs it over the world's bodies.

#include <memory>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TBodyIndex;

// Which bodies the search cuts by the plane of the piece and the receiver. The plain form cuts
// every visible body whose box reaches the plan rectangle of the triangle of the piece and the
// receiver. Only the part of a section inside that triangle can hide a stretch, and nothing
// changes a piece hidden whole, so the other form passes over a body whose box stands clear of
// the triangle in plan and stops once the whole piece is hidden. Both give the same sectors.
enum class TSectorBodies { ReachingRectangle, OnlyThoseThatCanHide };

// The piece lp1-lp2 split into seen and hidden stretches, in world coordinates; throws when a
// sector boundary cannot be found, and gives the whole piece seen when the piece and the view
// point span no plane. With the index of `bodies` (BodyIndex.h), only the bodies it finds near the
// plan rectangle are looked at; the sectors are the same.
TRoadSectors SearchLineSectors(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& lp1,
                               const TXYZ& lp2, const TXYZ& viewPoint, TSectorBodies which,
                               const TBodyIndex* index = nullptr);
