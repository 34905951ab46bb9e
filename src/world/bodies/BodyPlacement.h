#pragma once
// A move or turn of a body that either completes or leaves the model exactly as it found it.

#include <functional>

class TBody;
class TPolyLineBody;
class TPolygonBody;

// The linked lines and areas that move and turn with their body (screen axes, open or closed, and
// forest areas); the move and its record of what to put back ask the same.
bool FollowsBody(const TPolyLineBody& line);
bool FollowsBody(const TPolygonBody& area);

// Which child bodies go along with a moved or turned body: those of the body itself, then those of
// each child that goes along.
struct TFollowingChildren {
  bool KeptOnly = true;        // only the children kept on the body
  bool DeeperKeptOnly = true;  // only the children kept on a child that goes along
};

// Runs the move or turn of the body. Before it, takes the exact coordinates the move may change:
// the body's mesh, lower outline and height, its storeys and rooms with what stands in them, the
// lines and areas that follow it, the sources and calculation points kept on it, its child bodies
// with theirs and the world's extent. On a failure part way every one of them gets back the very
// doubles it had (moving back by minus the shift would not land on them), what depends on them is
// rebuilt, and the failure goes on to the command that tells it.
void MoveWholeOrPutBack(TBody& body, const TFollowingChildren& children, const std::function<void()>& move);
