/*
 * Sets up a transport line source over spectra of known values, and compares emission levels and
 * protocol rows with expected ones. The constructor fills the kind lists and then overwrites the
 * spectra. A test calls Flow before Data, Road, Power, SP276Power or RunBranch, because these
 * reach the source through the flow pointer, which starts null. The power calls and RunBranch
 * clear MaxSpectr first, so a run does not start from what an earlier one left there.
 */
#include "support/TransportFixture.h"

#include <utility>
#include <vector>

#include "noise/emission/SourcePower.h"
#include "noise/model/SoundObj.h"

namespace testsupport {

TransportTest::TransportTest() {
  InitNoiseTables();  // the fixed kind lists, whether or not a database is connected
  const std::pair<int, TOktavArray> spectra[] = {
      {kMotorRoadSpectrumID, kFixtureRoadScale},
      {kTramSpectrumID, kFixtureTramScale},
      {kPassengerTrainSpectrumID, kFixturePassengerScale},
      {kFreightTrainSpectrumID, kFixtureFreightScale},
      {kSuburbanTrainSpectrumID, kFixtureSuburbanScale},
      {kGostPassengerTrainSpectrumID, kGostPassengerScale},
      {kGostFreightTrainSpectrumID, kGostFreightScale},
      {kGostMotorCarTrainSpectrumID, kGostMotorCarScale},
      {kGostHighSpeedTrainSpectrumID, kGostHighSpeedScale},
      {kSP276MotorRoadSpectrumID, kSP276RoadScale},
      {kSP276TrolleybusSpectrumID, kSP276TrolleybusScale},
      {kSP276TramSpectrumID, kSP276TramScale},
      {kSP276MetroSpectrumID, kSP276MetroScale},
      {kSP276FastVesselSpectrumID, kSP276FastVesselScale},
      {kSP276VesselSpectrumID, kSP276VesselScale},
  };
  for (const auto& [id, scale] : spectra) *TransportSpectrumForWriting(id) = scale;
}

TransportTest::~TransportTest() = default;

TSoundObj& TransportTest::Flow(int RoadTip, double length) {
  // The pointer is kept for the later calls; a second Flow turns them to the new source.
  flow = &LineSource(length);
  flow->LineLwEquation = 2;
  TInitialSoundVals& data = flow->InitialData;
  data.SoundTip = kSoundTipTransport;
  data.Road.RoadTip = RoadTip;
  data.Road.CalcLa = true;
  data.Teta = kFullSpaceTeta;
  return *flow;
}

TDayNightVals TransportTest::Power() {
  Data().MaxSpectr.Clear();
  return GetRoadLw(Data());
}

TDayNightVals TransportTest::SP276Power() {
  Data().MaxSpectr.Clear();
  return GetSP276RoadLw(Data());
}

// Calls the branch directly, not through GetRoadLw. Levels are cleared first, so a test may pass
// the same object to several branches in turn.
void TransportTest::RunBranch(void (*branch)(TTransportRun&), TDayNightVals& levels, TExcelReport* protocol) {
  levels.Clear();
  Data().MaxSpectr.Clear();
  TTransportRun run{Data(), levels, protocol};
  branch(run);
}

std::string RowMerges(const platform::Worksheet& sheet, int row) {
  std::string text;
  for (const platform::TCellRange& range : sheet.MergedRanges()) {
    // A merge that spans several rows is listed at its first row only. The ranges keep the order
    // of MergedRanges, and expected strings must follow it.
    if (range.FirstRow != row) continue;
    if (!text.empty()) text += " ";
    text += std::to_string(range.FirstCol) + "-" + std::to_string(range.LastCol);
  }
  return text;
}

void ExpectRows(const platform::Worksheet& sheet, int first, const std::vector<TExpectedRow>& rows) {
  int row = first;
  for (const TExpectedRow& expected : rows) {
    SCOPED_TRACE("row " + std::to_string(row) + " \"" + expected.caption + "\"");
    EXPECT_EQ(sheet.Text(row, 1), expected.caption);
    EXPECT_EQ(RowMerges(sheet, row), expected.merges);
    if (expected.height > 0) {
      EXPECT_TRUE(sheet.HasRowHeight(row));
      EXPECT_DOUBLE_EQ(sheet.RowHeight(row), expected.height);
    } else {
      EXPECT_FALSE(sheet.HasRowHeight(row));
    }
    EXPECT_EQ(sheet.Text(row, kOriginColumn), expected.origin);
    ++row;
  }
}

TOktavArray Spread(double level, const TOktavArray& scale, double term) {
  TOktavArray bands{};
  for (int band = 0; band < kOktavCount; ++band) {
    const double v = level + scale[band];
    // The cut looks at the level before term is added. With level 10 and term 3, a scale of -2
    // gives 8 and then 11, while -999 gives -989, so the band stays 0 without the term.
    bands[band] = v < 0.001 ? 0 : v + term;
  }
  return bands;
}

void ExpectBands(const TOktavArray& actual, const TOktavArray& expected, double tolerance) {
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(actual[band], expected[band], tolerance) << "band " << band;
}

double ALevel(const TOktavArray& bands) {
  TSoundVals v;
  v.Clear();
  v.Okt = bands;
  return v.CalcLa();
}

}  // namespace testsupport

namespace testsupport {

void ExpectSubscriptRun(const platform::Worksheet& sheet, int row, int start, int length,
                        const std::string& text) {
  SCOPED_TRACE("subscript of row " + std::to_string(row));
  std::string run;
  for (int k = 0; k < length; ++k) {
    EXPECT_EQ(sheet.CharacterFont(row, 1, start + k).Script, platform::FontScript::Subscript) << start + k;
    run += CharacterAt(sheet.Text(row, 1), start + k);
  }
  EXPECT_EQ(run, text);
  // Catches a run that goes on too long: with start 3 and length 2, characters 3 and 4 must be
  // subscript and 5 must not.
  EXPECT_NE(sheet.CharacterFont(row, 1, start + length).Script, platform::FontScript::Subscript);
}

}  // namespace testsupport
