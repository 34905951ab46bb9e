// The text codec of the geometry snapshots: formats, tuple widths, strict and tolerant reading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/bodies/BodyGeometry.h"

// Texts are compared with literals and not only read back, so a change of field order or precision
// fails here even if writer and reader were changed together.
TEST(BodyGeometryCodec, ExampleTextsBothWays) {
  TBodyGeometry body;
  body.Verts = {{{12.5, -3, 0}, 1}};
  body.Walls = {{{4, 5}, 1, 0}};
  // Coordinates take five decimals and integers none; a ";" closes each record, the last one too.
  EXPECT_EQ(body.GenVertsString(), "12.50000:-3.00000:0.00000:1;");
  EXPECT_EQ(body.GenWallsString(), "4:5:1:0;");

  TFloorGeometry floor;
  TFloorGeometryRoom room;
  // The ring has no fixed length. The last two tokens of a record are the kind and the name, and
  // the ones before them are the ring.
  room.RWIndexes = {0, 1, 2, 3};
  room.tip = 1;
  room.Name = "A";
  floor.Rooms = {room};
  TFloorGeometryFloorGap gap;
  gap.RoomIDX = 0;
  gap.isFloor = 1;
  gap.HorizAng = 90;
  gap.GapLength = 2;
  gap.GapWidth = 1;
  gap.X0 = 3;
  gap.Y0 = 4;
  floor.FloorGaps = {gap};
  EXPECT_EQ(floor.GenRoomsString(), "0:1:2:3:1:A;");
  // The angle has two decimals, the lengths and offsets three. The final 0 is propsidx, which was
  // left at its default.
  EXPECT_EQ(floor.GenFloorGapsString(), "0:1:90.00:2.000:1.000:3.000:4.000:0;");

  TBodyGeometry readBody;
  readBody.FillVerts("12.50000:-3.00000:0.00000:1;");
  ASSERT_EQ(readBody.Verts.size(), 1u);
  EXPECT_EQ(readBody.Verts[0].p, (TXYZ{12.5, -3, 0}));
  EXPECT_EQ(readBody.Verts[0].tip, 1);
  readBody.FillWalls("4:5:1:0;");
  ASSERT_EQ(readBody.Walls.size(), 1u);
  EXPECT_EQ(readBody.Walls[0].faces, (std::vector<int>{4, 5}));
  EXPECT_EQ(readBody.Walls[0].tip, 1);
  EXPECT_EQ(readBody.Walls[0].propsidx, 0);

  TFloorGeometry readFloor;
  readFloor.FillRooms("0:1:2:3:1:A;");
  ASSERT_EQ(readFloor.Rooms.size(), 1u);
  EXPECT_EQ(readFloor.Rooms[0].RWIndexes, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(readFloor.Rooms[0].tip, 1);
  EXPECT_EQ(readFloor.Rooms[0].Name, "A");
  readFloor.FillFloorGaps("0:1:90.00:2.000:1.000:3.000:4.000:0;");
  ASSERT_EQ(readFloor.FloorGaps.size(), 1u);
  const TFloorGeometryFloorGap& g = readFloor.FloorGaps[0];
  EXPECT_EQ(g.RoomIDX, 0);
  EXPECT_EQ(g.isFloor, 1);
  EXPECT_DOUBLE_EQ(g.HorizAng, 90);
  EXPECT_DOUBLE_EQ(g.GapLength, 2);
  EXPECT_DOUBLE_EQ(g.GapWidth, 1);
  EXPECT_DOUBLE_EQ(g.X0, 3);
  EXPECT_DOUBLE_EQ(g.Y0, 4);
  EXPECT_EQ(g.propsidx, 0);
}

// An edge takes three tokens: two vertex indexes and a kind. The number of separators, ":" and ";"
// alike, must divide by three, and the quotient is the length of the array; otherwise the result
// is empty. Six separators give two edges, five give none.
TEST(BodyGeometryCodec, FlatListsCountTokensOnly) {
  struct TCase {
    std::string Text;
    std::vector<TGeometryEdge> Expected;
  };
  const std::vector<TCase> cases = {
      {"", {}},
      {"1:2:3", {}},              // the last token has no separator: two tokens
      {"1:2:3;4:5;", {}},         // five tokens
      {"1;2;3;", {{{1, 2}, 3}}},  // ";" ends a token like ":"
      {"1:2:0;2:3:1;", {{{1, 2}, 0}, {{2, 3}, 1}}},
      {"1:2:0;x:3:1;", {{{1, 2}, 0}, {{0, 0}, 0}}},  // strict: decoding stops, the length stays
      {"1:2:0;34", {{{1, 2}, 0}}},                    // what follows the last separator is no token
      {"1::0;2:3:1;", {{{1, 0}, 0}, {{0, 0}, 0}}},    // an empty token is a token, and no number
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TBodyGeometry bg;
    // A stale edge goes in first, so the cases show that reading replaces the old content, even
    // when nothing can be decoded.
    bg.Edges = {{{9, 9}, 9}};
    bg.FillEdges(c.Text);
    ASSERT_EQ(bg.Edges.size(), c.Expected.size());
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
      EXPECT_EQ(bg.Edges[i].nodes, c.Expected[i].nodes);
      EXPECT_EQ(bg.Edges[i].tip, c.Expected[i].tip);
    }
  }
  TBodyGeometry empty;
  EXPECT_EQ(empty.GenVertsString(), "");
  EXPECT_EQ(empty.GenEdgesString(), "");
  EXPECT_EQ(empty.GenWallPropsString(), "");
}

TEST(BodyGeometryCodec, StrictAndTolerantVertexKinds) {
  // A body vertex kind that is no number ends the decoding: full length, the rest zero.
  TBodyGeometry body;
  // The x stops the decoding after the first point has been stored, so the second vertex stays at
  // zero although its own tokens are well formed.
  body.FillVerts("1:2:3:x;4:5:6:1;");
  ASSERT_EQ(body.Verts.size(), 2u);
  EXPECT_EQ(body.Verts[0].p, (TXYZ{1, 2, 3}));
  EXPECT_EQ(body.Verts[0].tip, 0);
  EXPECT_EQ(body.Verts[1].p, (TXYZ{0, 0, 0}));
  EXPECT_EQ(body.Verts[1].tip, 0);

  // A storey vertex kind reads 0 and decoding goes on; reals accept a comma.
  TFloorGeometry floor;
  // If the x ended the decoding here as well, the second vertex would be at zero. Its 3.5 shows
  // that reading went on and that the comma is a decimal mark, not a separator.
  floor.FillVerts("1:2:3:x;3,5:1:0:0;");
  ASSERT_EQ(floor.Verts.size(), 2u);
  EXPECT_EQ(floor.Verts[0].tip, 0);
  EXPECT_DOUBLE_EQ(floor.Verts[1].p.x, 3.5);
  EXPECT_DOUBLE_EQ(floor.Verts[1].p.y, 1);

  // Ground factors: a value that is no number reads 1 and the next one is read.
  body.FillGvals("0.5;abc;0.2;");
  EXPECT_EQ(body.GVals, (std::vector<double>{0.5, 1.0, 0.2}));
}

TEST(BodyGeometryCodec, NumbersAndBooleans) {
  TFloorGeometry floor;
  TFloorGeometryFloorGap gap;
  // The angle is written as 33.69, so a round trip loses whatever lies beyond the second decimal.
  gap.HorizAng = 33.690067;
  floor.FloorGaps = {gap};
  EXPECT_EQ(floor.GenFloorGapsString(), "0:0:33.69:0.000:0.000:0.000:0.000:0;");

  TRoomWallProps own;
  own.NoDefault = true;
  own.Width = 0.25;
  own.KoefOtrMat = 0.6;
  own.KoefOtrSound = 0.8;
  own.FasadMaterialName = "Кирпич";
  // The first entry holds defaults only. Its zeros and its empty name are still written, which
  // keeps the number of tokens per entry constant.
  floor.RoomWallProps = {TRoomWallProps{}, own};
  // True is written as -1 and false as 0. The reader is wider: it also takes 1 as true, and a word
  // such as "yes" as false.
  EXPECT_EQ(floor.GenRoomWallPropsString(), "0:0.000:0.000:0.000:;-1:0.250:0.600:0.800:Кирпич;");

  struct TCase {
    std::string Flag;
    bool Expected;
  };
  for (const TCase& c : {TCase{"-1", true}, TCase{"1", true}, TCase{"0", false}, TCase{"yes", false}}) {
    SCOPED_TRACE(c.Flag);
    // The list held two entries before the first pass, so finding one after each read shows that
    // the call replaces the list.
    floor.FillRoomWallProps(c.Flag + ":0.2:0.6:0.8:M;");
    ASSERT_EQ(floor.RoomWallProps.size(), 1u);
    EXPECT_EQ(floor.RoomWallProps[0].NoDefault, c.Expected);
    EXPECT_DOUBLE_EQ(floor.RoomWallProps[0].Width, 0.2);
    EXPECT_EQ(floor.RoomWallProps[0].FasadMaterialName, "M");
  }
}

// Names are free text inside a format with separators, so the writer turns ";" into "." and ":"
// into ",". This is one way: reading returns the altered name, not the one that was set.
TEST(BodyGeometryCodec, NamesCannotBreakTheirTexts) {
  TFloorGeometry floor;
  TFloorGeometryRoom a;
  a.RWIndexes = {0, 1, 2};
  a.Name = "A;B";
  TFloorGeometryRoom c;
  c.RWIndexes = {3, 4, 5};
  c.Name = "C:D";
  floor.Rooms = {a, c};
  const std::string rooms = floor.GenRoomsString();
  EXPECT_EQ(rooms, "0:1:2:0:A.B;3:4:5:0:C,D;");
  TFloorGeometry read;
  read.FillRooms(rooms);
  ASSERT_EQ(read.Rooms.size(), 2u);
  EXPECT_EQ(read.Rooms[0].Name, "A.B");
  // Had the ";" in the first name been written as it is, the first record would have ended early
  // and this ring would be lost, as the older text below shows.
  EXPECT_EQ(read.Rooms[1].RWIndexes, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(read.Rooms[1].Name, "C,D");

  // A text written by an older writer with the name unchanged stops at the ";" in it.
  read.FillRooms("0:1:2:0:A;B;3:4:5:0:C;");
  // The text splits into 0:1:2:0:A, then B alone, then 3:4:5:0:C. B has too few tokens for a room,
  // so decoding ends there; the third room is counted but stays empty as well.
  ASSERT_EQ(read.Rooms.size(), 3u);
  EXPECT_EQ(read.Rooms[0].Name, "A");
  EXPECT_TRUE(read.Rooms[1].RWIndexes.empty());
  EXPECT_TRUE(read.Rooms[2].RWIndexes.empty());

  TBodyGeometry body;
  TWallProps props;
  props.FasadMaterialName = "Бетон: светлый";
  // Two equal entries are written so that the second one shows whether the colon in the first name
  // shifted the fields that follow it.
  body.WallProps = {props, props};
  TBodyGeometry readBody;
  readBody.FillWallProps(body.GenWallPropsString());
  ASSERT_EQ(readBody.WallProps.size(), 2u);
  EXPECT_EQ(readBody.WallProps[1].FasadMaterialName, "Бетон, светлый");
}

TEST(BodyGeometryCodec, EveryArrayRoundTrips) {
  TFloorGeometry floor;
  floor.Verts = {{{1.25, 2.5, 3}, 0}, {{-4, 5.125, 0.5}, 2}};
  // The outline is a plain list of indexes, so the repeated 0 has to survive the trip.
  floor.Bound = {0, 1, 0};
  floor.RoomWalls = {{{0, 1}, 3}};
  // The first number is RoomWallIDX and the fifth is ZShift. Index 2 has no room wall behind it,
  // as this floor has just one: the codec carries indexes without resolving them.
  floor.Gaps = {{2, 1.5, 1.25, 0.5, 0.8, 1}};
  TGapProps gapProps;
  gapProps.NoDefault = true;
  gapProps.PerepletWidth = 0.1;
  gapProps.tau0 = 0.5;
  gapProps.tau1 = 0.9;
  gapProps.tau2 = 0.8;
  gapProps.tau3 = 0.7;
  gapProps.tau4 = 0.6;
  gapProps.tau5 = 1;
  gapProps.tau1Name = "стекло";
  gapProps.tau2Name = "рама";
  // tau3Name is left empty between names that are set. If the writer dropped an empty name, this
  // one would come back in the wrong field.
  gapProps.tau4Name = "жалюзи";
  floor.GapProps = {gapProps};

  TFloorGeometry read;
  read.FillVerts(floor.GenVertsString());
  read.FillBound(floor.GenBoundString());
  read.FillRoomWalls(floor.GenRoomWallsString());
  read.FillGaps(floor.GenGapsString());
  read.FillGapProps(floor.GenGapPropsString());
  ASSERT_EQ(read.Verts.size(), 2u);
  EXPECT_EQ(read.Verts[1].p, (TXYZ{-4, 5.125, 0.5}));
  EXPECT_EQ(read.Verts[1].tip, 2);
  EXPECT_EQ(read.Bound, floor.Bound);
  ASSERT_EQ(read.RoomWalls.size(), 1u);
  EXPECT_EQ(read.RoomWalls[0].propsidx, 3);
  ASSERT_EQ(read.Gaps.size(), 1u);
  EXPECT_EQ(read.Gaps[0].RoomWallIDX, 2);
  EXPECT_DOUBLE_EQ(read.Gaps[0].ZShift, 0.8);
  ASSERT_EQ(read.GapProps.size(), 1u);
  const TGapProps& g = read.GapProps[0];
  EXPECT_TRUE(g.NoDefault);
  EXPECT_DOUBLE_EQ(g.tau3, 0.7);
  EXPECT_EQ(g.tau1Name, "стекло");
  EXPECT_EQ(g.tau3Name, "");
  EXPECT_EQ(g.tau4Name, "жалюзи");

  TPolyLineBodyGeometry line;
  line.Verts = {{{1, 2, 3}, 1, -1}, {{4, 5, 6}, 0, 7}};
  // A polyline vertex has a fifth token, ParentEdgeIDX, and a negative value such as -1 must come
  // through unchanged.
  EXPECT_EQ(line.GenVertsString(), "1.00000:2.00000:3.00000:1:-1;4.00000:5.00000:6.00000:0:7;");
  TPolyLineBodyGeometry readLine;
  readLine.FillVerts(line.GenVertsString());
  ASSERT_EQ(readLine.Verts.size(), 2u);
  EXPECT_EQ(readLine.Verts[0].ParentEdgeIDX, -1);
  EXPECT_EQ(readLine.Verts[1].ParentEdgeIDX, 7);
  // The parent index is read strictly: the x stops the decoding, so the second vertex is counted
  // but its index is 0 and not the 1 in the text.
  readLine.FillVerts("1:2:3:0:x;4:5:6:0:1;");
  ASSERT_EQ(readLine.Verts.size(), 2u);
  EXPECT_EQ(readLine.Verts[1].ParentEdgeIDX, 0);

  TPolygonBodyGeometry polygon;
  polygon.Faces = {{{0, 1, 2}, 3}};
  TPolygonBodyGeometry readPolygon;
  readPolygon.FillFaces(polygon.GenFacesString());
  ASSERT_EQ(readPolygon.Faces.size(), 1u);
  EXPECT_EQ(readPolygon.Faces[0].nodes, (std::array<int, 3>{0, 1, 2}));
  EXPECT_EQ(readPolygon.Faces[0].tip, 3);
}
