#pragma once
// Showing the sound path between the selected noise source and the selected calculation point of
// a world, and the equivalent points and sectors of the selected sources for the selected point.

class TWorld;
namespace platform {
class IFeedback;
}

// The show-trace command: the last selected point source traces and draws its path from its
// vertex to the last selected calculation point (TraceToAndDraw, through the command's
// feedback), in their room when both stand in the same one, else outdoors. Nothing happens without
// both, or for a line or area source, which has no position of its own to trace from.
void MakeTraceWithSelected(TWorld& world, platform::IFeedback& feedback);
// The world's display lists of equivalent points and sectors for the last selected calculation
// point: both cleared, then for every selected source of the commander, in list order, an entry
// of RoadPointsForShow (the point's Coord followed by the source's equivalent points for it) and,
// for a line source, an entry of RoadSectorsForShow. Nothing without a selected point.
void MakePointsWithSelected(TWorld& world);
