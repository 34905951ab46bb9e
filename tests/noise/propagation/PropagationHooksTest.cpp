#include <gtest/gtest.h>

#include "noise/model/SoundCommander.h"
#include "noise/propagation/PropagationHooks.h"
#include "world/Architect.h"

namespace {

using TLineFunction = TLinePointsArray (*)(const TAXYZ&, const TXYZ&, double);
using TAreaFunction = TSurfacePointsArray (*)(const TAXYZ&, const TXYZ&, double);

// Puts the propagation's own operations back for the tests after, whatever the test left.
class PropagationHooks : public ::testing::Test {
 protected:
  ~PropagationHooks() override { InstallPropagationServices(); }
};

// A world made after the installation asks the propagation itself; one made before it, or after
// the record was emptied, has nothing to ask and fails.
TEST_F(PropagationHooks, ACommanderStartsWithWhatWasInstalledWhenItWasMade) {
  SetInstalledPropagationServices(TPropagationServices{});
  const TWorld before;
  InstallPropagationServices();
  const TWorld after;

  const TPropagationServices& installed = after.SoundCommander->Propagation;
  ASSERT_NE(installed.SplitLineFromNearestPoint.target<TLineFunction>(), nullptr);
  EXPECT_EQ(*installed.SplitLineFromNearestPoint.target<TLineFunction>(), &PropagationLineSplit);
  ASSERT_NE(installed.SplitAreaToPoints.target<TAreaFunction>(), nullptr);
  EXPECT_EQ(*installed.SplitAreaToPoints.target<TAreaFunction>(), &PropagationAreaSplit);

  const TAXYZ line{MakeXYZ(0, 0, 0), MakeXYZ(100, 0, 0)};
  EXPECT_THROW(before.SoundCommander->Propagation.SplitLineFromNearestPoint(line, MakeXYZ(50, 20, 0), 0),
               EPropagationMissing);
  EXPECT_FALSE(installed.SplitLineFromNearestPoint(line, MakeXYZ(50, 20, 0), 0).empty());
}

}  // namespace
