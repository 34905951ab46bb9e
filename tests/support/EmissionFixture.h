#pragma once
// A world with noise sources of each geometry for the tests of the emission models, with the
// protocol sheet they write into and checks of the character formats of protocol texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundObj.h"
#include "platform/Workbook.h"
#include "world/Architect.h"

namespace testsupport {

class EmissionTest : public ::testing::Test {
 protected:
  EmissionTest();
  ~EmissionTest() override;

  // A point source at the origin, registered with the commander.
  TSoundObj& PointSource();
  // A line source along the x axis of that length.
  TSoundObj& LineSource(double length);
  // An area source over the outline (horizontal, facing up).
  TSoundObj& AreaSource(const TAXYZ& outline);

  // Turns the protocol on (with the detail rows or without) into a new sheet whose CurRow is 0.
  platform::Worksheet& StartProtocol(bool withDetail = true);
  platform::Worksheet& Sheet() { return *world.ExcelReport->CurSheet; }
  int CurRow() const { return world.ExcelReport->CurRow; }
  // Texts of column 1 of rows 1..CurRow.
  std::vector<std::string> Captions();
  // The first row from `from` whose column-1 text is caption; 0 when none.
  int FindRow(const std::string& caption, int from = 1);

  TWorld world;
};

// The character at position (counted from 1, in characters) of a UTF-8 text; "" past its end.
std::string CharacterAt(const std::string& text, int position);

// Every character the sheet shows in the font "Symbol" stands in for a Greek letter (D, W, p, a,
// r, t, c, f), every superscript character is a digit: a position that misses its letter fails.
void ExpectGreekStandInsOnly(const platform::Worksheet& sheet);

// The character at position of the cell is shown in the font "Symbol" and is letter.
void ExpectSymbolAt(const platform::Worksheet& sheet, int row, int col, int position, const std::string& letter);

// The nine band texts of a row, columns 5 to 13.
std::vector<std::string> BandTexts(const platform::Worksheet& sheet, int row);

// The nine bands as numbers (31.5 Hz first), for expectations of band values.
std::vector<double> Bands(const TOktavArray& okt);

}  // namespace testsupport
