#pragma once
// A fixture for the tests of the sample project examples/district: the sample opened as the program
// opens it (its field read with it), with the reference database and the reference lists loaded as
// at the program's start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "noise/model/ReferenceLists.h"
#include "platform/Feedback.h"
#include "project/ProjectOpening.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/ReferenceListsGuard.h"
#include "world/Architect.h"

namespace testsupport {

inline std::string DistrictSampleFile(const std::string& name) {
  return (SourceDir() / "examples" / "district" / name).string();
}

// The sample opened as the program opens it: read, prepared, its drawings and its field read with
// it, nothing told on the way. The reference database is connected first, as at the program's start.
inline std::unique_ptr<TWorld> OpenDistrictSample() {
  platform::HeadlessFeedback feedback;
  TProjectOpening opening = OpenProject(DistrictSampleFile("district.hgw"), feedback);
  EXPECT_EQ(opening.status, TWorldReadStatus::Ok);
  EXPECT_TRUE(feedback.Messages().empty());
  EXPECT_TRUE(opening.ClosingMessages().empty());
  return std::move(opening.world);
}

class DistrictSampleWorld : public ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    world = OpenDistrictSample();
    ASSERT_NE(world, nullptr);
  }

  ReferenceListsGuard lists;
  std::unique_ptr<TWorld> world;
};

}  // namespace testsupport
