/*
 * Calls two operations of a default-constructed TPropagationServices and expects each to throw
 * EPropagationMissing with a message that names noise propagation in Russian.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "noise/model/PropagationServices.h"

namespace {

// Each operation of a record the propagation never filled raises, naming what is missing.
TEST(PropagationServices, AnOperationNeverInstalledRaisesAndSaysWhatIsMissing) {
  const TPropagationServices missing;
  const TAXYZ square{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)};
  const std::function<void()> calls[] = {
      [&] { missing.SplitLineFromNearestPoint(square, MakeXYZ(5, 20, 0), 0); },
      [&] { missing.SplitAreaToPoints(square, MakeXYZ(5, 20, 0), 100); },
  };
  for (const auto& call : calls) {
    try {
      call();
      // Reached only when the call returns normally; without it a silent answer would pass, as the
      // other check sits in the handler.
      ADD_FAILURE() << "an operation that was never installed gave an answer";
    } catch (const EPropagationMissing& e) {
      EXPECT_NE(std::string(e.what()).find("распространения шума"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
