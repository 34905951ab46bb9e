/*
 * Writes small OBJ texts to disk, loads them through TINData and checks the vertices, faces,
 * bounds and description that come out. The fixture turns each text into a file of its own and
 * hands back the path, so the loader is exercised on real files. Faces count vertices from 1 in
 * the text and from 0 once loaded. Failed loads are tried on meshes that already hold data, to
 * show that nothing old survives.
 */
#include "core/GeometryTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "support/TestPaths.h"

namespace {

using Face = std::array<int, 3>;

class MeshReader : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    const auto path = dir_ / ("mesh" + std::to_string(++files_) + ".obj");
    // Binary mode keeps the "\r\n" and "\n" endings as the test spells them. The unnamed stream
    // closes at the end of this statement, so the text is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  testsupport::TempDir dir_;
  int files_ = 0;
};

TEST_F(MeshReader, ReadsVerticesFacesAndBounds) {
  TINData mesh;
  ASSERT_TRUE(mesh.LoadTIN(Write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")));
  // An ASSERT, as a shorter list must end the test before the indexing below reads past its end.
  ASSERT_EQ(mesh.TinVectors.size(), 3u);
  EXPECT_EQ(mesh.TinVectors[1], (TXYZ{1, 0, 0}));
  ASSERT_EQ(mesh.TinFaces.size(), 1u);
  EXPECT_EQ(mesh.TinFaces[0], (Face{0, 1, 2}));
  EXPECT_EQ(mesh.BBox[0], (TXYZ{0, 0, 0}));
  EXPECT_EQ(mesh.BBox[1], (TXYZ{1, 1, 0}));
}

TEST_F(MeshReader, FaceFormsLineKindsAndNumberForms) {
  const std::string text =
      "# a comment line\r\n"
      "o body\r\n"
      "v -1  2   3 extra\r\n"  // runs of blanks, a fourth value ignored
      "v 1,5 2 -3\r\n"         // comma decimal separator
      "V 9 9 9\r\n"            // upper-case V is no vertex
      "vn 0 0 1\r\n"           // normals are skipped
      "vt 0.5 0.5\r\n"         // texture coordinates too
      "v 4 5\r\n"              // a vertex with too few items is skipped
      "v 0 0 0\r\n"
      "v 7 1 1\r\n"
      "v 1 1 1\r\n"
      "v 2 2 2\r\n"
      "v 3 3 3\r\n"
      "f 1/1/1 2/2/2 3/3/3\r\n"
      "F 4 5 6 7\r\n"  // a polygon face keeps its first three corners
      "f 1//1 2//2 6//6\r\n";
  TINData mesh;
  ASSERT_TRUE(mesh.LoadTIN(Write(text)));
  // Skipped lines take no index: "v 0 0 0" becomes vertex 3 of the file, so "F 4 5 6 7" loads as
  // 3, 4, 5.
  ASSERT_EQ(mesh.TinVectors.size(), 7u);
  EXPECT_EQ(mesh.TinVectors[0], (TXYZ{-1, 2, 3}));
  EXPECT_EQ(mesh.TinVectors[1], (TXYZ{1.5, 2, -3}));
  ASSERT_EQ(mesh.TinFaces.size(), 3u);
  EXPECT_EQ(mesh.TinFaces[0], (Face{0, 1, 2}));
  EXPECT_EQ(mesh.TinFaces[1], (Face{3, 4, 5}));
  EXPECT_EQ(mesh.TinFaces[2], (Face{0, 1, 5}));
  EXPECT_EQ(mesh.BBox[0], (TXYZ{-1, 0, -3}));
  EXPECT_EQ(mesh.BBox[1], (TXYZ{7, 3, 3}));
}

TEST_F(MeshReader, MalformedFacesFailTheLoadAndEmptyTheMesh) {
  const std::string vertices = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  const char* badFaces[] = {
      "f 1 2 4\n",    // past the vertex count
      "f 0 1 2\n",    // indices start at 1
      "f -1 2 3\n",   // relative indices are not read
      "f 1 2 x\n",    // no number
      "f 1 2 2.5\n",  // no integer
      "f 1 2\n",      // fewer than three corners
      "f //1 2 3\n",  // no vertex index before the "/"
  };
  for (const char* face : badFaces) {
    TINData mesh;
    // A face left from before: the load has to clear it even though it fails.
    mesh.TinFaces.push_back({7, 7, 7});
    // The sound face after the bad one shows that a malformed face fails the whole load and is not
    // just skipped.
    EXPECT_FALSE(mesh.LoadTIN(Write(vertices + face + "f 1 2 3\n"))) << face;
    EXPECT_TRUE(mesh.TinVectors.empty()) << face;
    EXPECT_TRUE(mesh.TinFaces.empty()) << face;
  }
}

TEST_F(MeshReader, FaceMayNameVerticesListedAfterIt) {
  TINData mesh;
  // No vertex has been read when the face comes, so its indices can only be checked against the
  // full count.
  ASSERT_TRUE(mesh.LoadTIN(Write("f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n")));
  EXPECT_EQ(mesh.TinFaces.size(), 1u);
}

TEST_F(MeshReader, MissingFileFailsAndStreamReadsNothing) {
  TINData mesh;
  mesh.TinVectors.push_back({1, 2, 3});
  EXPECT_FALSE(mesh.LoadTIN((dir_ / "absent.obj").string()));
  EXPECT_TRUE(mesh.TinVectors.empty());
  EXPECT_TRUE(mesh.TinFaces.empty());
  EXPECT_FALSE(mesh.LoadTINStream(Write("v 0 0 0\n")));
}

TEST_F(MeshReader, DescribeListsCountsVerticesAndFaces) {
  TINData mesh;
  ASSERT_TRUE(mesh.LoadTIN(Write("v 0 0 0\nv 1.5 0 0\nv 0 1 0\nf 1 2 3\n")));
  EXPECT_EQ(mesh.Describe(), "Vektors count = 3, Faces count = 1\n\r0:0:0\n\r1.5:0:0\n\r0:1:0\n\r0,1,2\n\r");
  EXPECT_EQ(TINData{}.Describe(), "Vektors count = 0, Faces count = 0\n\r");

  std::string many;
  for (int i = 0; i < 12; ++i) many += "v " + std::to_string(i) + " 0 0\n";
  for (int i = 0; i < 12; ++i) many += "f 1 2 3\n";
  ASSERT_TRUE(mesh.LoadTIN(Write(many)));
  const std::string text = mesh.Describe();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 21);  // count line, ten vertices, ten faces
  // Vertices 0 to 9 are listed; the eleventh, with x = 10, is the first left out.
  EXPECT_EQ(text.find("10:0:0"), std::string::npos);
}

}  // namespace
