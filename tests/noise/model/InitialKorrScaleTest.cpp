// The correction scale of a single A-level: the reference database's row whose range holds the
// index, or a transport flow's spectrum, with its data source registered with the commander.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/SqlDatabase.h"
#include "support/EmissionFixture.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"
#include "world/Architect.h"

using testsupport::Bands;

namespace {

// The shipped rows are deleted so that only two ranges remain, which meet at 3. The sign of band 1
// tells which row was taken: -1 for the first, 1 for the second.
constexpr const char* kScaleRows = R"sql(
  delete from NKorrScale;
  insert into NKorrScale (KorrID, SourceID, SourceSubID, Name, Kmin, Kmax, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8, tip)
    values (1, 5, 9, 'one', 0, 3, -999, -1, -2, -3, -4, -5, -6, -7, -8, 0);
  insert into NKorrScale (KorrID, SourceID, SourceSubID, Name, Kmin, Kmax, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8, tip)
    values (2, 5, 10, 'two', 3, 6, -999, 1, 2, 3, 4, 5, 6, 7, 8, 0);
)sql";

// Gives each test a database with the two rows above, a world with one sound entered as a single
// level, and recognisable spectra 14, 15 and 17. The spectra are globals, so SetUp saves them and
// TearDown puts them back.
class CorrectionScale : public testsupport::ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    const std::filesystem::path file = CopyShipped();
    testsupport::RunSql(file, kScaleRows);
    ASSERT_TRUE(Connect(file));
    world = std::make_unique<TWorld>();
    for (int id : {14, 15, 17}) {
      saved.push_back(TransportSpectrum(id));
      TOktavArray& spectrum = *TransportSpectrumForWriting(id);
      // Gives every band of the three spectra its own value: band 3 of spectrum 15 is 15.3.
      // Dividing by 10.0 and not 10 keeps the fraction.
      for (int band = 0; band < kOktavCount; ++band) spectrum[band] = id + band / 10.0;
    }
    // The commander takes over the sound; snd is a plain pointer, to be used only while world
    // lives.
    snd = world->SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(world.get()));
    snd->InitialData.isOktav = false;
  }
  void TearDown() override {
    // The same order as in SetUp, since saved is matched to the ids by position. The loop runs
    // over saved, so if SetUp stops at a failed Connect, nothing is written back.
    const int ids[] = {14, 15, 17};
    for (std::size_t i = 0; i < saved.size(); ++i) *TransportSpectrumForWriting(ids[i]) = saved[i];
  }
  // Counts the entries with this SourceID, to show that repeated lookups do not register a source
  // again.
  int CountOf(int SourceID) const {
    int count = 0;
    const TSourceList& list = world->SoundCommander->SourcesList;
    for (int i = 0; i < list.Count(); ++i)
      if (list.Item(i)->SourceID == SourceID) ++count;
    return count;
  }

  std::unique_ptr<TWorld> world;
  TSoundObj* snd = nullptr;
  std::vector<TOktavArray> saved;
};

TEST_F(CorrectionScale, OctaveInputLeavesTheScaleAlone) {
  snd->InitialData.isOktav = true;
  snd->InitialData.KorrScale.Scale = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // An index inside the first row's range: were the row looked up, band 1 would turn from 1 to -1.
  snd->InitialData.Kspec = 1;
  snd->InitialData.GetKorrScale();
  EXPECT_EQ(Bands(snd->InitialData.KorrScale.Scale), std::vector<double>(9, 1));
}

TEST_F(CorrectionScale, TheRowWhoseRangeHoldsTheIndexWithItsSourceRegisteredOnce) {
  struct Case {
    double Kspec;
    double band1;  // 0 for no row
    int subSource;
  };
  // The lower bound belongs to a range and the upper one does not: 2.9 takes the first row, 3
  // already the second, and 6 none, just as -1 does.
  const std::vector<Case> cases = {{0, -1, 9}, {2.9, -1, 9}, {3, 1, 10}, {5.5, 1, 10}, {6, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Kspec);
    TInitialSoundVals& data = snd->InitialData;
    // The nines and the empty source wipe the previous case's result, so a lookup without a row
    // must itself write the zeros and cannot pass on leftovers.
    data.KorrScale.Scale = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    data.KorrScale.Source = TSourceProps{};
    data.Kspec = c.Kspec;
    data.GetKorrScale();
    EXPECT_EQ(data.KorrScale.Scale[1], c.band1);
    if (c.band1 == 0) {
      EXPECT_EQ(Bands(data.KorrScale.Scale), std::vector<double>(9, 0));
      EXPECT_EQ(data.KorrScale.Source.SourceObj, nullptr);
      continue;
    }
    EXPECT_EQ(data.KorrScale.Scale[0], -999);
    EXPECT_EQ(data.KorrScale.Source.SourceID, 5);
    EXPECT_EQ(data.KorrScale.Source.SubSourceID, c.subSource);
    ASSERT_NE(data.KorrScale.Source.SourceObj, nullptr);
    EXPECT_EQ(data.KorrScale.Source.SourceObj->SourceName, dm.GetSourceName(5));
    EXPECT_EQ(data.KorrScale.Source.SourceObj->SubSources[data.KorrScale.Source.SSListIDX],
              dm.GetSubSourceName(5, c.subSource));
    // Four of the cases find a row, and both rows name source 5 with different subsources, yet the
    // list holds one entry for it.
    EXPECT_EQ(CountOf(5), 1);
  }
}

TEST_F(CorrectionScale, TransportFlowsTakeTheirSpectrumByRoadKind) {
  struct Case {
    int RoadTip;
    int spectrum;  // 0 for none
  };
  // The road kind picks the spectrum: kind 1 must give 15.0, 15.1 and so on up to 15.8. Kinds 3
  // and 5 have none and give zeros, but the source is still filled in.
  for (const Case& c : std::vector<Case>{{0, 14}, {1, 15}, {2, 17}, {3, 0}, {5, 0}}) {
    SCOPED_TRACE(c.RoadTip);
    TInitialSoundVals& data = snd->InitialData;
    data.SoundTip = kSoundTipTransport;
    data.Road.RoadTip = c.RoadTip;
    data.KorrScale.Scale = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    data.GetKorrScale();
    const TOktavArray expected = c.spectrum != 0 ? TransportSpectrum(c.spectrum) : TOktavArray{};
    EXPECT_EQ(Bands(data.KorrScale.Scale), Bands(expected));
    EXPECT_EQ(data.KorrScale.Source.SourceID, 11);
    EXPECT_EQ(data.KorrScale.Source.SubSourceID, 4);
    ASSERT_NE(data.KorrScale.Source.SourceObj, nullptr);
    EXPECT_EQ(data.KorrScale.Source.SourceObj->SubSources[data.KorrScale.Source.SSListIDX], "Таблица 7");
    EXPECT_EQ(CountOf(11), 1);
  }
}

TEST_F(CorrectionScale, OtherKindsGetAZeroScale) {
  for (int kind : {8, 12, -1}) {
    SCOPED_TRACE(kind);
    TInitialSoundVals& data = snd->InitialData;
    data.SoundTip = kind;
    // This index lies in the first row's range, so the zeros come from the kind of sound and not
    // from a missed range.
    data.Kspec = 1;
    data.KorrScale.Scale = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    data.KorrScale.Source = TSourceProps{};
    data.GetKorrScale();
    EXPECT_EQ(Bands(data.KorrScale.Scale), std::vector<double>(9, 0));
    EXPECT_EQ(data.KorrScale.Source.SourceID, 0);
  }
}

TEST_F(CorrectionScale, ADatabaseErrorLeavesAZeroScaleAndReachesTheCaller) {
  ASSERT_TRUE(dm.exec("drop table NKorrScale"));
  snd->InitialData.Kspec = 1;
  snd->InitialData.KorrScale.Scale = {9, 9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_THROW(snd->InitialData.GetKorrScale(), platform::SqlError);
  // The scale is zeroed before the exception leaves, so the old nines do not survive a failed
  // query.
  EXPECT_EQ(Bands(snd->InitialData.KorrScale.Scale), std::vector<double>(9, 0));
}

}  // namespace
