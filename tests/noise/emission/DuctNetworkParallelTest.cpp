// The attenuation of a duct network summed on many tasks at once, as the preparation of a
// parallel calculation may ask it: every task gets the serial sum, read from the duct tables of
// the reference database.

#include <gtest/gtest.h>

#include <vector>

#include "noise/emission/DuctNetwork.h"
#include "noise/model/InitialSoundVals.h"
#include "platform/ParallelTasks.h"
#include "support/EmissionFixture.h"

using testsupport::Bands;

namespace {

class DuctNetworkParallel : public testsupport::KnownDuctTablesTest {
 protected:
  // A duct, a bend, a change of section and a silencer: each kind asks its own table.
  void Network() {
    TNVozduhovod duct;
    duct.CircleFlag = 1;
    duct.Sechenie = 250;
    duct.L = 3;
    Vent().Vozduhovod = {duct};
    TNPovorot bend;
    bend.PovorotTip = 4;
    bend.D = 500;
    Vent().Povorot = {bend};
    TNIzmenenie change;
    change.SechenieDo = 300;
    change.Fdo = 0.1;
    change.Fposle = 0.4;
    Vent().Izmenenie = {change};
    TNGlushitel silencer;
    silencer.Name = "ГП-1";
    silencer.Val = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Vent().Glushitel = {silencer};
  }
};

}  // namespace

TEST_F(DuctNetworkParallel, ANetworkSummedOnManyTasksGivesTheSerialSum) {
  Network();
  const TSoundVals serial = GetVentset(Data());
  std::vector<TSoundVals> sums(64);
  platform::ParallelFor(sums.size(), [&](std::size_t i) { sums[i] = GetVentset(Data()); });
  for (const TSoundVals& sum : sums) EXPECT_EQ(Bands(sum.Okt), Bands(serial.Okt));
  // The tables were read: the duct and the bend attenuate more than the silencer alone.
  EXPECT_GT(serial.Okt[4], 5);
}
