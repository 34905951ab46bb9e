#pragma once
// The facade walls of a building by where their faces reach, for the question that the outline of
// a storey or a room asks of each of its sides: on which facade wall does the side lie
// (TWall::SegmentOnWall), the last such wall in the body's order counting. A walk over the walls
// for every side costs sides times walls; a building of thousands of facade walls read from a file
// asks it of thousands of sides. Built once for the many sides of one outline, the index answers
// exactly what the walk answers.
//
// Each face gets a box that holds every point the face's area test can take in (see the .cpp
// file); a point's candidates are the faces whose box holds it, and only they are tested. A
// building of few facade faces is walked as before: the index would cost more than it saves.
// The answers kept for the sides asked in order make one index a tool of one thread at a time.

#include <cstddef>
#include <vector>

#include "core/BoxTree.h"
#include "core/GeometryTypes.h"

class TBody;
class TFace;
class TWall;

class TFacadeSides {
 public:
  // Indexes the faces of the body's facade walls as they stand now.
  explicit TFacadeSides(const TBody& body);

  // The last facade wall of the body, in its list order, on which both ends of from-to lie
  // (TWall::SegmentOnWall); null for none. The sides of an outline asked in order share their
  // corners: the walls holding the end of one side are kept for the start of the next.
  TWall* LastWallUnder(const TXYZ& from, const TXYZ& to) const;

 private:
  // The walls holding one point, as WallsHolding names them.
  struct THolding {
    bool known = false;
    TXYZ point{};
    std::vector<int> walls;
  };

  // The positions in walls_ of the walls one of whose faces takes p in, ascending, without repeats.
  void WallsHolding(const TXYZ& p, std::vector<int>& out) const;
  // The holding of p in `slot`, looked up unless the slot holds that very point.
  void Hold(const TXYZ& p, THolding& slot) const;

  // Facade faces up to this many are walked.
  static constexpr std::size_t kWalkedFaces = 64;
  static bool Walked(const TBody& body);

  // The body's facade walls are walked instead of indexed.
  bool walked_;
  std::vector<TWall*> walls_;
  // The faces that can take a point in, and the position of each one's wall in walls_.
  std::vector<const TFace*> faces_;
  std::vector<int> wallOfFace_;
  TBoxTree reach_;
  // The holdings of the last side's two ends; a question changes only these answers kept aside.
  mutable THolding atFrom_;
  mutable THolding atTo_;
  mutable std::vector<int> candidates_;
};
