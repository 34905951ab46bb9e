/*
 * Checks how a camera position is turned into text and read back, and how a list of named
 * bookmarks stores such positions. The text has eight pieces joined by colons: the 2D flag, three
 * camera coordinates, three target coordinates and the focal length. Reading checks the number of
 * pieces first, so a wrong count leaves the position as it was, while a bad piece in a text of the
 * right length becomes zero. Bookmarks are found by name or by index, and a failed lookup gives a
 * default position.
 */
#include "core/GeometryTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TGLSCameraPosition PlanView() {
  TGLSCameraPosition pos;
  pos.is2D = true;
  pos.CamPos = {10, 20, 300};
  pos.TargetPos = {10, 20, 0};
  pos.FocalLength = 50;
  return pos;
}

TGLSCameraPosition Sample(double x) {
  TGLSCameraPosition pos;
  pos.CamPos = {x, -x, 2 * x};
  pos.TargetPos = {0, 0, 1};
  pos.FocalLength = 35;
  return pos;
}

// EXPECT rather than ASSERT is used, so one run reports every field that differs.
void ExpectSamePosition(const TGLSCameraPosition& a, const TGLSCameraPosition& b) {
  EXPECT_EQ(a.is2D, b.is2D);
  EXPECT_EQ(a.FocalLength, b.FocalLength);
  EXPECT_EQ(a.CamPos, b.CamPos);
  EXPECT_EQ(a.TargetPos, b.TargetPos);
}

TEST(CameraPositions, TextFormHasThreeDecimalsAndRestoresThePosition) {
  const TGLSCameraPosition plan = PlanView();
  const std::string text = plan.ToString();
  EXPECT_EQ(text, "-1:10.000:20.000:300.000:10.000:20.000:0.000:50.000");
  // The starting position differs from the plan in every field, so a field that is not read would
  // show up.
  TGLSCameraPosition read = Sample(7);
  read.FromString(text);
  ExpectSamePosition(read, plan);

  TGLSCameraPosition perspective = Sample(1.23456);
  // Only three decimals survive: 1.23456 becomes 1.235. A round trip is exact only for values that
  // fit in them.
  EXPECT_EQ(perspective.ToString(), "0:1.235:-1.235:2.469:0.000:0.000:1.000:35.000");
}

TEST(CameraPositions, TextOfAnotherPieceCountChangesNothing) {
  const char* texts[] = {
      "-1:10:20:300:10:20:0",       // seven pieces
      "-1:10:20:300:10:20:0:50:9",  // nine pieces
      "",                           //
      "-1:10:20:300:10:20:0:",      // a final ":" adds no piece: seven
  };
  for (const char* text : texts) {
    TGLSCameraPosition pos = Sample(3);
    pos.FromString(text);
    ExpectSamePosition(pos, Sample(3));
  }
}

TEST(CameraPositions, PiecesThatAreNoNumberGiveZero) {
  TGLSCameraPosition pos = Sample(3);
  // Both a comma and a point work as the decimal mark. The empty piece between two colons still
  // counts towards the eight and gives 0.
  pos.FromString("0:1,5:abc:3::5:6:7");
  EXPECT_FALSE(pos.is2D);
  EXPECT_EQ(pos.CamPos, (TXYZ{1.5, 0, 3}));
  EXPECT_EQ(pos.TargetPos, (TXYZ{0, 5, 6}));
  EXPECT_EQ(pos.FocalLength, 7.0f);

  pos.FromString("true:0:0:0:0:0:0:1");
  EXPECT_TRUE(pos.is2D);
}

TEST(CameraPositions, AssignCopiesEveryField) {
  TGLSCameraPosition pos = Sample(2);
  pos.Assign(PlanView());
  ExpectSamePosition(pos, PlanView());
}

TEST(CameraBookmarks, NamesAreUniqueAndCaseSensitive) {
  TCameraBookmarks marks;
  EXPECT_EQ(marks.AddBookmark("North", Sample(1)), 0);
  EXPECT_EQ(marks.AddBookmark("Двор", Sample(2)), 1);
  // A taken name is refused with -1 and the stored position stays. Otherwise the result is the
  // index of the new entry.
  EXPECT_EQ(marks.AddBookmark("North", Sample(3)), -1);
  ASSERT_EQ(marks.Bookmarks.size(), 2u);
  ExpectSamePosition(marks.GetBookmarkPos("North"), Sample(1));
  EXPECT_EQ(marks.AddBookmark("north", Sample(4)), 2);
  EXPECT_TRUE(marks.BookmarkExists("north"));
  EXPECT_FALSE(marks.BookmarkExists("NORTH"));
  ExpectSamePosition(marks.GetBookmarkPos(1), Sample(2));
  ExpectSamePosition(marks.GetBookmarkPos("Двор"), Sample(2));
}

TEST(CameraBookmarks, DeleteKeepsTheOrderOfTheOthers) {
  TCameraBookmarks marks;
  marks.AddBookmark("a", Sample(1));
  marks.AddBookmark("b", Sample(2));
  marks.AddBookmark("c", Sample(3));
  marks.DeleteBookmark("b");
  ASSERT_EQ(marks.Bookmarks.size(), 2u);
  EXPECT_EQ(marks.Bookmarks[0].BookmarkName, "a");
  EXPECT_EQ(marks.Bookmarks[1].BookmarkName, "c");
  // Deleting an unknown name does nothing.
  marks.DeleteBookmark("zzz");
  EXPECT_EQ(marks.Bookmarks.size(), 2u);
  marks.ClearBookmarks();
  EXPECT_TRUE(marks.Bookmarks.empty());
}

TEST(CameraBookmarks, UnknownNameOrIndexGivesTheDefaultPosition) {
  TCameraBookmarks marks;
  marks.AddBookmark("a", PlanView());
  ExpectSamePosition(marks.GetBookmarkPos("b"), TGLSCameraPosition{});
  ExpectSamePosition(marks.GetBookmarkPos(1), TGLSCameraPosition{});
  ExpectSamePosition(marks.GetBookmarkPos(-1), TGLSCameraPosition{});
}

}  // namespace
