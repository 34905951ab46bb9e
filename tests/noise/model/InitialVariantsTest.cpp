// The input variant of a source's initial data and its flags, and the size of a point source.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "support/EmissionFixture.h"

namespace {

// The three flags in the order the tables below write them: isLp, isAkorr, isOktav.
struct TFlags {
  bool isLp;
  bool isAkorr;
  bool isOktav;
};

// The remaining fields keep their defaults, so a result depends on the kind and these flags unless
// a test sets more.
TInitialSoundVals WithFlags(int SoundTip, TFlags flags) {
  TInitialSoundVals data;
  data.SoundTip = SoundTip;
  data.isLp = flags.isLp;
  data.isAkorr = flags.isAkorr;
  data.isOktav = flags.isOktav;
  return data;
}

TEST(InitialVariants, GetVariantFromTheFlagsAndTheKind) {
  struct Case {
    int SoundTip;
    TFlags given;
    int variant;
    TFlags after;
  };
  // For kind 0 the code is read from the flags. With isLp on, isOktav alone gives 2, both others
  // give 6, and no isOktav gives 3. With isLp off, isOktav alone gives 0, both others give 1, and
  // isAkorr alone gives 7. Kinds 1 and 7 give 4 and 5 whatever the flags are. GetVariant may also
  // change flags: with nothing given it turns isOktav on, and for kind 7 it turns isLp on and
  // isOktav off but leaves isAkorr as it was.
  const std::vector<Case> cases = {
      {0, {false, false, false}, 0, {false, false, true}},  // nothing given: octave power
      {0, {false, false, true}, 0, {false, false, true}},
      {0, {false, true, true}, 1, {false, true, true}},
      {0, {false, true, false}, 7, {false, true, false}},
      {0, {true, false, true}, 2, {true, false, true}},
      {0, {true, true, true}, 6, {true, true, true}},
      {0, {true, true, false}, 3, {true, true, false}},
      {0, {true, false, false}, 3, {true, false, false}},   // the A-level flag is not required
      {12, {true, true, false}, 3, {true, true, false}},    // catalogue kinds are measured sources
      {1, {false, false, false}, 4, {false, false, false}}, // ventilation keeps its flags
      {1, {true, true, true}, 4, {true, true, true}},
      {7, {false, false, true}, 5, {true, false, false}},   // transport: given at a distance, one level
      {7, {false, true, true}, 5, {true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.SoundTip) + " variant " + std::to_string(c.variant));
    TInitialSoundVals data = WithFlags(c.SoundTip, c.given);
    // No row expects 99, so a GetVariant that left the code alone would fail in every case.
    data.InitialVariant = 99;
    data.GetVariant();
    EXPECT_EQ(data.InitialVariant, c.variant);
    EXPECT_EQ(data.isLp, c.after.isLp);
    EXPECT_EQ(data.isAkorr, c.after.isAkorr);
    EXPECT_EQ(data.isOktav, c.after.isOktav);
  }
}

TEST(InitialVariants, SetVariantSetsTheFlagsOfEachCode) {
  struct Case {
    int variant;
    TFlags after;
  };
  // Codes 4 and 5 are absent because they stand for a kind, not for a combination of flags; the
  // next test covers them.
  const std::vector<Case> cases = {
      {0, {false, false, true}}, {1, {false, true, true}},  {2, {true, false, true}},
      {3, {true, true, false}},  {6, {true, true, true}},   {7, {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    // Starting from all off shows that the needed flags are set, and starting from all on shows
    // that the others are cleared.
    for (const TFlags start : {TFlags{false, false, false}, TFlags{true, true, true}}) {
      // Kind 0 matters for the way back: with kind 1 or 7 GetVariant would return 4 or 5 without
      // regard to the flags.
      TInitialSoundVals data = WithFlags(0, start);
      data.InitialVariant = c.variant;
      data.SetVariant();
      EXPECT_EQ(data.isLp, c.after.isLp);
      EXPECT_EQ(data.isAkorr, c.after.isAkorr);
      EXPECT_EQ(data.isOktav, c.after.isOktav);
      // ... and the flags give the code back.
      data.GetVariant();
      EXPECT_EQ(data.InitialVariant, c.variant);
    }
  }
}

TEST(InitialVariants, SetVariantLeavesTheFlagsOfKindCodesAndUnknownCodes) {
  for (int variant : {4, 5, 9, -1}) {
    SCOPED_TRACE(variant);
    // Mixed flags, so that both a blanket clearing and a blanket setting would show.
    TInitialSoundVals data = WithFlags(0, {true, false, true});
    data.InitialVariant = variant;
    data.SetVariant();
    EXPECT_TRUE(data.isLp);
    EXPECT_FALSE(data.isAkorr);
    EXPECT_TRUE(data.isOktav);
  }
}

TEST(InitialVariants, ALevelAtADistanceBecomesAWeightedThroughSetVariant) {
  TInitialSoundVals data = WithFlags(0, {true, false, false});
  data.GetVariant();
  ASSERT_EQ(data.InitialVariant, 3);
  // GetVariant accepts isLp alone as code 3 and leaves isAkorr off; writing the flags back from
  // that code is what turns it on. One pass through both therefore does not always return the
  // flags it began with.
  data.SetVariant();
  EXPECT_TRUE(data.isAkorr);
}

TEST(InitialVariants, OnlyASingleTransportSourceIsPresetAsALevelAtADistance) {
  struct Case {
    int SoundTip;
    int RoadTip;
    bool preset;
  };
  // Both conditions are needed: kind 7 with RoadTip 3. The second and third rows break the
  // RoadTip, the last one breaks the kind.
  for (const Case& c : std::vector<Case>{{7, 3, true}, {7, 0, false}, {7, 2, false}, {0, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.SoundTip) + "/" + std::to_string(c.RoadTip));
    // Each flag the preset changes starts at the opposite value, so isLp must go on, and isOktav
    // and CalcLa off. In the rows without a preset the same start shows that nothing was touched.
    TInitialSoundVals data = WithFlags(c.SoundTip, {false, true, true});
    data.Road.RoadTip = c.RoadTip;
    data.Road.CalcLa = true;
    data.SetRoadTipProps();
    EXPECT_EQ(data.isLp, c.preset);
    EXPECT_EQ(data.isOktav, !c.preset);
    EXPECT_EQ(data.Road.CalcLa, !c.preset);
    EXPECT_TRUE(data.isAkorr);
  }
}

class SourceSize : public testsupport::EmissionTest {};

TEST_F(SourceSize, APointSourceTakesItsLargestSize) {
  struct Case {
    double l1, l2, l3, gabarit;
  };
  TSoundObj& snd = PointSource();
  // The largest size stands in each of the three places in turn, and equal sizes and zeros are
  // tried as well. One source serves all rows, so the result must be worked out anew each time and
  // not kept as a running maximum.
  for (const Case& c : std::vector<Case>{{2, 5, 3, 5}, {4, 4, 4, 4}, {0, 0, 0, 0}, {7, 1, 2, 7}, {1, 2, 9, 9}}) {
    snd.InitialData.SrcLength = c.l1;
    snd.InitialData.SrcWidth = c.l2;
    snd.InitialData.SrcHeight = c.l3;
    snd.InitialData.GetSrcGabarit();
    EXPECT_DOUBLE_EQ(snd.InitialData.SrcGabarit, c.gabarit);
  }
}

TEST_F(SourceSize, ASoundChannelTakesTheSideOfItsOpening) {
  TSoundObj& snd = PointSource();
  snd.isSoundChannel = true;
  // The opening counts as a square: the side is the root of 2.25, which is 1.5. The length of 9
  // set below must not win, though the point source rule would choose it.
  snd.ComplexSurface = 2.25;
  snd.InitialData.SrcLength = 9;
  snd.InitialData.GetSrcGabarit();
  EXPECT_DOUBLE_EQ(snd.InitialData.SrcGabarit, 1.5);
  // A surface not computed yet gives no size, never a NaN.
  snd.ComplexSurface = -1;
  snd.InitialData.GetSrcGabarit();
  EXPECT_EQ(snd.InitialData.SrcGabarit, 0);
}

TEST_F(SourceSize, LineAndAreaSourcesKeepTheirSize) {
  TSoundObj& line = LineSource(10);
  TSoundObj& area = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 4, 0), MakeXYZ(0, 4, 0)});
  for (TSoundObj* snd : {&line, &area}) {
    snd->InitialData.SrcGabarit = 3.5;
    // The point source rule would turn this length into a size of 20; the 3.5 set before must
    // stay.
    snd->InitialData.SrcLength = 20;
    snd->InitialData.GetSrcGabarit();
    EXPECT_DOUBLE_EQ(snd->InitialData.SrcGabarit, 3.5);
  }
}

}  // namespace
