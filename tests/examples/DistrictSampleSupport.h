#pragma once
// A fixture for the tests of the sample project examples/district: the sample read as the program
// opens it, with the reference database and the reference lists loaded as at the program's start.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "noise/model/ReferenceLists.h"
#include "project/ReadWorldPreparation.h"
#include "project/XMLData.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/ReferenceListsGuard.h"
#include "world/Architect.h"

namespace testsupport {

inline std::string DistrictSampleFile(const std::string& name) {
  return (SourceDir() / "examples" / "district" / name).string();
}

class DistrictSampleWorld : public ReferenceDatabaseTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Connect(CopyShipped()));
    ASSERT_TRUE(InitNoiseTables());
    world = std::make_unique<TWorld>();
    platform::XmlDocument doc;
    TXMLReader reader(doc);
    reader.CurWorld = world.get();
    ASSERT_EQ(reader.LoadWorldFromXML(DistrictSampleFile("district.hgw")), TWorldReadStatus::Ok);
    // As the opening command does once the reader has returned.
    ASSERT_TRUE(PrepareReadWorld(*world, TReadSource::ProjectFile).Failures().empty());
  }

  ReferenceListsGuard lists;
  std::unique_ptr<TWorld> world;
};

}  // namespace testsupport
