// The room-of-point queries run on the worker tasks of the parallel point calculation: their
// answers there equal the serial ones, and they write nothing into the rooms.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ParallelTasks.h"
#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;

TEST(RoomQueriesParallel, SameAnswersAndNoWrites) {
  BuildingWorld building(40, 20, 9);
  TBody& body = *building.body;
  TFloor* lower = AddPlainFloor(body, Rect(0, 0, 40, 20), 0, 3);
  TFloor* upper = AddPlainFloor(body, Rect(0, 0, 40, 20), 3, 3);
  for (TFloor* floor : {lower, upper}) {
    for (int i = 0; i < 8; ++i)
      AddRoom(*floor, Rect(1 + 4.5 * i, 1, 5 + 4.5 * i, 9), "r" + std::to_string(i));
    AddRoom(*floor, Rect(2, 2, 3, 3), "nested");
  }
  // A room whose outline has not been stored yet: the queries make a local one.
  TRoom* unstored = lower->Rooms[3].get();
  unstored->Perimeter.clear();
  unstored->OutPerimeter.clear();

  std::vector<TXYZ> points;
  for (int i = 0; i < 4000; ++i) points.push_back({(i % 83) * 0.5, (i % 47) * 0.45, (i % 13) * 0.5});
  std::vector<const TRoom*> serial(points.size());
  std::vector<char> serialIn(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    serial[i] = body.RoomOfPoint(points[i]);
    serialIn[i] = unstored->PointInRoom(points[i], i % 2 == 0, 0.5);
  }
  std::vector<const TRoom*> parallel(points.size());
  std::vector<char> parallelIn(points.size());
  platform::ParallelFor(points.size(), [&](std::size_t i) {
    parallel[i] = body.RoomOfPoint(points[i]);
    parallelIn[i] = unstored->PointInRoom(points[i], i % 2 == 0, 0.5);
  });
  EXPECT_EQ(parallel, serial);
  EXPECT_EQ(parallelIn, serialIn);
  EXPECT_TRUE(unstored->Perimeter.empty());
  EXPECT_TRUE(unstored->OutPerimeter.empty());
  EXPECT_GT(std::count(serialIn.begin(), serialIn.end(), 1), 0);
  EXPECT_GT(std::count(serial.begin(), serial.end(), unstored), 0);
}
