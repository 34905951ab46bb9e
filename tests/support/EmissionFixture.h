#pragma once
// A world with noise sources of each geometry for the tests of the emission models, with the
// protocol sheet they write into and checks of the character formats of protocol texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/SoundObj.h"
#include "platform/Workbook.h"
#include "support/ReferenceDatabaseFixture.h"
#include "world/Architect.h"

namespace testsupport {

// The world with its helpers; tests with a reference database of their own hold one.
class EmissionWorld {
 public:
  EmissionWorld();
  ~EmissionWorld();
  EmissionWorld(const EmissionWorld&) = delete;
  EmissionWorld& operator=(const EmissionWorld&) = delete;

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

class EmissionTest : public ::testing::Test, public EmissionWorld {};

// A world with a point source over a copy of the reference database whose duct tables hold one
// bracket each with known values: DL3 3 dB, DL2 and the flush end 2 dB, the flared end 4 dB,
// straight ducts 0.5 dB/m (circular) and 0.25 dB/m, bends 1 dB (kinds below 4, "колено") and
// 1.5 dB ("отвод с лопатками"); no 31.5 Hz band.
class KnownDuctTablesTest : public ReferenceDatabaseTest {
 protected:
  void SetUp() override;
  TInitialSoundVals& Data() { return snd->InitialData; }
  TNVent& Vent() { return snd->InitialData.Vent; }

  std::unique_ptr<EmissionWorld> env;
  TSoundObj* snd = nullptr;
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
