/*
 * Checks look-ups in the shared reference lists: a kind inside a list gives its entry, a kind
 * outside gives a neutral one, and transport spectra are addressed by row number. The fixture
 * fills the lists before each test and clears them afterwards, because they outlive a single test.
 */
#include "noise/model/ReferenceLists.h"

#include <gtest/gtest.h>

namespace {

// Fills some lists as the reference database would and empties them again afterwards.
class ReferenceListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TramBaseTips = {{"шпально-песчаное", 0, 82}, {"шпально-щебёночное", 4, 86}};
    RailMotionTips = {{"равномерно движущийся подвижной состав", 0}, {"происходит торможение состава", -999}};
    SoundTipsList = {{0, "Произвольные источники шума"}};
    *TransportSpectrumForWriting(27) = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  }
  void TearDown() override {
    TramBaseTips.clear();
    RailMotionTips.clear();
    SoundTipsList.clear();
    TransportSpectra.fill(TOktavArray{});
  }
};

}  // namespace

TEST_F(ReferenceListsTest, KindsInsideTheListsAreRead) {
  EXPECT_EQ(ListItemOrNeutral(TramBaseTips, 1).Val, 4);
  EXPECT_EQ(ListItemOrNeutral(TramBaseTips, 1).MaxVal, 86);
  EXPECT_EQ(ListItemOrNeutral(RailMotionTips, 1).Val, -999);
  EXPECT_EQ(ListItemOrNeutral(SoundTipsList, 0).Name, "Произвольные источники шума");
}

TEST_F(ReferenceListsTest, KindsOutsideTheListsAreNeutral) {
  // The lists filled with two entries end at index 1, so 2 is the first kind past them and -1 the
  // last before them.
  for (int kind : {-1, 2, 100}) {
    const TNamedValMax& base = ListItemOrNeutral(TramBaseTips, kind);
    EXPECT_EQ(base.Name, "") << kind;
    EXPECT_EQ(base.Val, 0) << kind;
    EXPECT_EQ(base.MaxVal, 0) << kind;
    EXPECT_EQ(ListItemOrNeutral(RailMotionTips, kind).Val, 0) << kind;
    EXPECT_EQ(ListItemOrNeutral(GostBridgeTips, kind).Val, 0) << kind;
    EXPECT_EQ(ListItemOrNeutral(SoundGroupsList, kind).SSGroupID, 0) << kind;
  }
}

TEST_F(ReferenceListsTest, TransportSpectraByRow) {
  EXPECT_EQ(TransportSpectrum(27), (TOktavArray{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(TransportSpectrum(28), TOktavArray{});
  // 13 and 29 are the neighbours of the valid rows 14 to 28. Reading there gives zeros, but the
  // look-up for writing gives null, so its caller must check before storing.
  for (int row : {13, 29, 0, -5}) {
    EXPECT_EQ(TransportSpectrum(row), TOktavArray{}) << row;
    EXPECT_EQ(TransportSpectrumForWriting(row), nullptr) << row;
  }
  EXPECT_EQ(TransportSpectrumForWriting(14), &TransportSpectra.front());
  EXPECT_EQ(TransportSpectrumForWriting(28), &TransportSpectra.back());
}
