#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/PropagationServices.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SummationTestSupport.h"

namespace {

// Each operation of a record the propagation never filled raises, naming what is missing.
TEST(PropagationServices, AnOperationNeverInstalledRaisesAndSaysWhatIsMissing) {
  const TPropagationServices missing;
  TWorld world;
  TSoundObj snd(&world);
  TMicrofObj mic(&world);
  TCalcContext context;
  const TAXYZ square{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)};
  const std::function<void()> calls[] = {
      [&] { missing.AirReduce(snd, mic, TDayNightVals{}, context); },
      [&] { missing.GetLossToTarget(snd, MakeXYZ(0, 0, 0), context); },
      [&] { missing.SplitLineFromNearestPoint(square, MakeXYZ(5, 20, 0), 0); },
      [&] { missing.SplitAreaToPoints(square, MakeXYZ(5, 20, 0), 100); },
  };
  for (const auto& call : calls) {
    try {
      call();
      ADD_FAILURE() << "an operation that was never installed gave an answer";
    } catch (const EPropagationMissing& e) {
      EXPECT_NE(std::string(e.what()).find("распространения шума"), std::string::npos) << e.what();
    }
  }
}

// A point whose commander lacks the propagation is marked failed: it does not hear silence.
using MissingPropagation = sumtest::SummationTest;

TEST_F(MissingPropagation, APointWithoutItIsMarkedFailedInsteadOfQuiet) {
  AddSource("Р1", sumtest::Levels(60, 50));
  TMicrofObj& mic = AddPoint();
  const TPropagationServices missing;
  answers.Estimate = missing.GetLossToTarget;
  answers.OutdoorLevels = missing.AirReduce;
  Calculate(mic);
  EXPECT_TRUE(mic.CalcFailed);
  EXPECT_TRUE(mic.Lp.Day.isempty);
}

}  // namespace
