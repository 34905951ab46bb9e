#pragma once
// A sound's way stored as text: the record of the way (SoundPath.h) with the rules it is computed
// by and the levels summed at the point before it, and the terms and levels expected of it. The
// recorded-path tests read such files and compute the way again without a world.
//
// The text is one item a line, a keyword and its values, numbers written to 17 significant
// digits so that a value read back is the value written. Blocks (rules, source, receiver, path,
// screens, image, expected) end with "end". Lines starting with # are comments.

#include <deque>
#include <string>

#include "noise/model/SoundValues.h"
#include "noise/propagation/SoundPath.h"
#include "noise/propagation/WayLevels.h"

namespace testsupport {

struct TStoredWay {
  // Where the way was traced, in words: the scene, the point, the source and the piece.
  std::string Scene;
  TWayRules Rules;
  TDayNightVals SumSoFar;
  TSoundWay Way;
  // The expected terms as the file holds them (ExpectedText's form).
  std::string Expected;
  // The names of the reflecting bodies the faces of the way's images refer to.
  std::deque<std::string> BodyNames;
};

// The file of a stored way: its scene, rules, sum so far, record, and the terms given as its
// expected ones.
std::string StoredWayText(const TStoredWay& stored, const TWayTerms& terms);
// The expected section of the terms: how far the computation went, the reject reason, every term
// of the way and of each image, and the levels.
std::string ExpectedText(const TWayTerms& terms);
// Reads a stored way; raises std::runtime_error naming the line of a malformed text.
TStoredWay ReadStoredWay(const std::string& text);

}  // namespace testsupport
