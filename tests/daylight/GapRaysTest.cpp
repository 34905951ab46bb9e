#include "daylight/GapRays.h"

#include <gtest/gtest.h>

namespace {

TSector SectorNamed(const char* name, double x) {
  TSector s;
  s.SecName = name;
  s.BegPnt = {x, 0, 0};
  s.Poly = {{x, 1, 0}, {x, 2, 0}};
  TSubSector part;
  part.SubSecName = std::string(name) + ".1";
  part.LeftPnt = {x, 3, 0};
  s.SubSectors.push_back(part);
  return s;
}

TGapRays RaysWithSectors() {
  TGapRays gr;
  gr.Room = reinterpret_cast<TRoom*>(0x10);
  gr.Gap = reinterpret_cast<TGap*>(0x20);
  gr.Lodj = reinterpret_cast<TGap*>(0x30);
  gr.NextRoomExists = true;
  gr.EgeomSpace = 1.5;
  gr.EgeomBodies = 0.25;
  gr.KeoVal = 2.75;
  gr.BodyIDX = 4;
  gr.SpaceIDX = 5;
  gr.SecIDX = 6;
  gr.SolarClimatN = 0.9;
  gr.RaySector = SectorNamed("окно", 1);
  gr.LeftContur = {{1, 1, 1}};
  gr.RightContur = {{2, 2, 2}};
  gr.UpContur = {{3, 3, 3}};
  gr.DownContur = {{4, 4, 4}};
  gr.SecSpace = {SectorNamed("небо", 2)};
  gr.SecBodies = {SectorNamed("фасад", 3), SectorNamed("фасад 2", 4)};
  return gr;
}

TEST(GapRays, AssignCopiesTheRecordButNotItsPositions) {
  TGapRays source = RaysWithSectors();
  TGapRays copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Room, source.Room);
  EXPECT_EQ(copy.Gap, source.Gap);
  EXPECT_EQ(copy.Lodj, source.Lodj);
  EXPECT_TRUE(copy.NextRoomExists);
  EXPECT_EQ(copy.EgeomSpace, 1.5);
  EXPECT_EQ(copy.EgeomBodies, 0.25);
  EXPECT_EQ(copy.KeoVal, 2.75);
  EXPECT_EQ(copy.RaySector.SecName, "окно");
  EXPECT_EQ(copy.LeftContur, source.LeftContur);
  EXPECT_EQ(copy.DownContur, source.DownContur);
  ASSERT_EQ(copy.SecBodies.size(), 2u);
  EXPECT_EQ(copy.SecBodies[1].SecName, "фасад 2");
  ASSERT_EQ(copy.SecSpace.size(), 1u);
  EXPECT_EQ(copy.SecSpace[0].SubSectors[0].SubSecName, "небо.1");
  EXPECT_EQ(copy.BodyIDX, 0);
  EXPECT_EQ(copy.SpaceIDX, 0);
  EXPECT_EQ(copy.SecIDX, 0);
  EXPECT_EQ(copy.SolarClimatN, 0);

  // The copy owns its points: changing the source leaves it as it was.
  source.SecBodies[0].Poly[0].x = 99;
  source.SecBodies[0].SubSectors[0].LeftPnt.x = 99;
  source.LeftContur[0].x = 99;
  EXPECT_EQ(copy.SecBodies[0].Poly[0].x, 3);
  EXPECT_EQ(copy.SecBodies[0].SubSectors[0].LeftPnt.x, 3);
  EXPECT_EQ(copy.LeftContur[0].x, 1);
}

TEST(GapRays, EmptySectorListsOfTheSourceKeepTheDestinations) {
  TGapRays copy = RaysWithSectors();
  TGapRays source;
  source.RaySector = SectorNamed("другое окно", 7);
  source.SecBodies = {SectorNamed("новый фасад", 8)};
  copy.Assign(source);
  EXPECT_EQ(copy.RaySector.SecName, "другое окно");
  ASSERT_EQ(copy.SecBodies.size(), 1u);
  EXPECT_EQ(copy.SecBodies[0].SecName, "новый фасад");
  ASSERT_EQ(copy.SecSpace.size(), 1u) << "the source had no sky sectors";
  EXPECT_EQ(copy.SecSpace[0].SecName, "небо");
  EXPECT_TRUE(copy.LeftContur.empty()) << "contours are always copied";
  EXPECT_EQ(copy.Room, nullptr);
}

}  // namespace
