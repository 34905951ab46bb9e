// Fingerprints of fields built from seeded inputs: every node, rib and triangle in list order
// with its links (as positions), classes, marks and derived values, the boundary, the isolines
// and colour triangles, and the answers of the look-ups. The expected fingerprints were taken
// from the field before its insertion, location and storage were made faster; they hold that
// work to its promise that a field comes out exactly as it did (the same structure in the same
// order, the same flips, the same values). A change meant to alter the results must say so and
// take new fingerprints. They were taken anew when a constraint edge stopped following a rib
// whose far node stands off the edge, and a point that the split on its side would give up
// came to be held inside its triangle or across a side. The noise map's steps from the user
// points on were taken anew when points handed over in one array came to go in in a spatial
// order and be legalised in full, so that the field stays Delaunay while it grows: the same
// points make the same nodes, but the triangles and ribs come in another order, a point within
// 1 cm of a side is moved onto the side that stands there in the Delaunay triangulation rather
// than onto one of the triangulation built one round of flips at a time, and the final flips
// leave the same Delaunay triangulation up to the choice of diagonal among cocircular nodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/DeloneTestSupport.h"

namespace {

using deltest::Rectangle;

// FNV-1a over the bytes of what is fed in.
class Hasher {
 public:
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= b[i];
      h_ *= 1099511628211ull;
    }
  }
  void D(double v) { Bytes(&v, sizeof v); }
  void I(long long v) { Bytes(&v, sizeof v); }
  void P(const TXYZ& p) {
    D(p.x);
    D(p.y);
    D(p.z);
  }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

std::string Hex(std::uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
  return buf;
}

std::uint64_t NodesHash(const TDelone& f) {
  Hasher h;
  h.I(f.NodesList.Count());
  for (const TNode* n : f.NodesList) {
    h.P(n->Coord);
    h.P(n->MicPnt);
    h.P(n->Coord3D);
    h.I(n->tip);
    h.I(n->tag);
    h.D(n->Val);
    h.I(n->ColorVal);
  }
  return h.Value();
}

std::uint64_t RibsHash(const TDelone& f) {
  const auto nodeAt = f.NodesList.Positions();
  const auto ribAt = f.RibsList.Positions();
  const auto triAt = f.TrianglesList.Positions();
  Hasher h;
  h.I(f.RibsList.Count());
  for (const TRib* r : f.RibsList) {
    h.I(nodeAt.Of(r->Node1));
    h.I(nodeAt.Of(r->Node2));
    h.I(ribAt.Of(r->MirrorRib));
    h.I(ribAt.Of(r->Next));
    h.I(triAt.Of(r->ParentTriang));
    h.I(r->tip);
    h.I(r->tag);
    h.I(r->state);
  }
  return h.Value();
}

std::uint64_t TrianglesHash(const TDelone& f) {
  const auto nodeAt = f.NodesList.Positions();
  const auto ribAt = f.RibsList.Positions();
  Hasher h;
  h.I(f.TrianglesList.Count());
  for (const TTriang* t : f.TrianglesList) {
    for (int i = 0; i < 3; ++i) {
      h.I(ribAt.Of(t->RibAt(i)));
      h.I(nodeAt.Of(t->NodeAt(i)));
    }
    h.I(t->tag);
    h.D(t->R);
    h.P(t->Centr);
    h.D(t->MinAngle);
    h.P(t->Centroid);
  }
  return h.Value();
}

// The boundary, the last located triangle, the value range, the isolines and colour triangles.
std::uint64_t RestHash(const TDelone& f) {
  const auto ribAt = f.RibsList.Positions();
  Hasher h;
  for (const TRib* r : f.LiveRibs) h.I(ribAt.Of(r));
  h.I(-1);
  for (const TRib* r : f.BorderRibs) h.I(ribAt.Of(r));
  h.I(f.TrianglesList.Positions().Of(f.LastTriang));
  for (const TXYZ& p : f.Border2D) h.P(p);
  h.D(f.MinVal);
  h.D(f.MaxVal);
  for (const TIsoline& iso : f.Isolines) {
    h.D(iso.val);
    for (const TSingleIsoline& l : iso.Lines) {
      h.I(l.closed);
      h.D(l.length);
      for (const TXYZ& p : l.XY) h.P(p);
    }
  }
  for (const TSimpleTriang& s : f.ColorTriangs) {
    h.I(s.Color);
    for (const auto& c : s.Nodes) {
      h.P(c.pnt);
      h.D(c.val);
    }
  }
  return h.Value();
}

std::string Fingerprint(const TDelone& f) {
  return "nodes " + std::to_string(f.NodesList.Count()) + " ribs " + std::to_string(f.RibsList.Count()) +
         " tris " + std::to_string(f.TrianglesList.Count()) + " N" + Hex(NodesHash(f)) + " R" +
         Hex(RibsHash(f)) + " T" + Hex(TrianglesHash(f)) + " X" + Hex(RestHash(f));
}

// Seeded draws in a fixed order (never two draws in one argument list).
class Draws {
 public:
  explicit Draws(unsigned seed) : rng_(seed) {}
  double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
  double Normal(double spread) { return std::normal_distribution<double>(0, spread)(rng_); }
  TXYZ Point(double x0, double y0, double x1, double y1) {
    const double x = U(x0, x1);
    const double y = U(y0, y1);
    return MakeXYZ(x, y, 0);
  }

 private:
  std::mt19937 rng_;
};

// Points gathered round 40 places, as a relief from survey lines gathers them.
TAXYZ ClusteredPoints(Draws& d, int count, double side) {
  TAXYZ centres;
  for (int c = 0; c < 40; ++c) centres.push_back(d.Point(60, 60, side - 60, side - 60));
  TAXYZ points;
  for (int k = 0; k < count; ++k) {
    const TXYZ& c = centres[static_cast<size_t>(k % 40)];
    const double x = std::clamp(c.x + d.Normal(12), 0.5, side - 0.5);
    const double y = std::clamp(c.y + d.Normal(12), 0.5, side - 0.5);
    points.push_back(MakeXYZ(x, y, 0));
  }
  return points;
}

TAXYZ InsertionLayout(int layout) {
  Draws d(100 + static_cast<unsigned>(layout));
  TAXYZ pts;
  if (layout == 0)
    for (int k = 0; k < 12000; ++k) pts.push_back(d.Point(0.5, 0.5, 599.5, 599.5));
  if (layout == 1) pts = ClusteredPoints(d, 12000, 600);
  if (layout == 2)  // a lattice: many cocircular quadruples and ties between flips
    for (int i = 0; i < 90; ++i)
      for (int j = 0; j < 90; ++j) pts.push_back(MakeXYZ(3 + i * 6.5, 3 + j * 6.5, 0));
  return pts;
}

struct InsertionCase {
  int layout;  // 0 uniform, 1 clustered, 2 a lattice
  const char* afterInsertions;
  const char* afterFlips;
};

const InsertionCase kInsertionCases[] = {
    {0,
     "nodes 15721 ribs 93600 tris 31200 Nf437b20756863 R8e5cb04a3024b77f Tcddfe9dfd52ff21b X6f974ea7b41e7f01",
     "nodes 15721 ribs 93600 tris 31200 Nf437b20756863 Rdf138df6b072cc0a T7e8ac77bc95751f8 "
     "X82fc2a7568de6e45"},
    {1,
     "nodes 15721 ribs 93600 tris 31200 N70b5b429e2406685 R41f5f7d372fa2d26 T820966ce4d601275 "
     "X333753c908485bc1",
     "nodes 15721 ribs 93600 tris 31200 N70b5b429e2406685 R99525d2fe9220e19 T7df7c6b449aa2206 "
     "X31b3dfbe86d47a4d"},
    {2,
     "nodes 11805 ribs 70104 tris 23368 N74d7fd997c177dcd R34978c86563f4d15 Tf9a061b9e9d51a14 "
     "Xa16ad9daff545f66",
     "nodes 11805 ribs 70104 tris 23368 N74d7fd997c177dcd R7a46d22e370b4429 T450bad561365e5a4 "
     "Xb3de9258aaeae99e"},
};

TEST(DeloneFingerprint, FreePointsInsertedAndFlippedAsBefore) {
  for (const InsertionCase& c : kInsertionCases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout));
    auto f = deltest::FieldOver(Rectangle(0, 0, 600, 600), 10);
    for (const TXYZ& p : InsertionLayout(c.layout)) f->AddPoint(p, 0, nullptr, nullptr);
    EXPECT_EQ(Fingerprint(*f), c.afterInsertions);
    f->OptimizeByFlips();
    EXPECT_EQ(Fingerprint(*f), c.afterFlips);
  }
}

// A noise map: houses laid in as constraint edges (one beyond the border, laid in when the field
// grows), calculation points inside and outside, two value series with isolines and colour
// triangles, a finer grid, the saved form read back and more points inserted into it.
TEST(DeloneFingerprint, NoiseMapBuiltAsBefore) {
  const char* expected[] = {
      "nodes 5001 ribs 29280 tris 9760 N4d22ad79024377c1 R5f44c86e0fec9ff4 Tf7718e5a3950bc "
      "X1db3bdcbe2f7c968",
      "nodes 13043 ribs 77559 tris 25853 Nd04f451885ec755d Rf4eda1af4ba0d2fe T403c267f2f56a0ec "
      "X44c7a1d938012cc",
      "nodes 13043 ribs 77559 tris 25853 N1e398603246814a3 Rf4eda1af4ba0d2fe T403c267f2f56a0ec "
      "Xfd482fa3d7a6e0ad",
      "nodes 13716 ribs 81600 tris 27200 N23d992f47a8a8d67 R577c64d164eacb7d T5af2783ee9e24980 "
      "Xec5b363a6f66894a",
      "nodes 13716 ribs 81600 tris 27200 N8f32cadec4158c85 Rb3479288f994079d T63d837de3a305bf8 "
      "X8afde95c359b9adc",
      "nodes 15716 ribs 93600 tris 31200 N9d86193febc7e4ec R13ee22c73273f9d1 T752bc1b7d7661663 "
      "X1e474403c9260172",
  };
  std::vector<std::string> got;
  Draws d(7);
  auto f = deltest::FieldOver(Rectangle(0, 0, 600, 600), 10);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      const double x = 10 + i * 55 + d.U(0, 10);
      const double y = 10 + j * 55 + d.U(0, 10);
      const double w = d.U(12, 40);
      const double h = d.U(12, 40);
      f->IncludedObjects.push_back({nullptr, {}, {Rectangle(x, y, x + w, y + h)}});
    }
  f->IncludedObjects.push_back({nullptr, {}, {Rectangle(590, 200, 640, 240)}});
  f->InitValuesArray({"La", "Lb"}, {0, 0}, 0);
  f->AddObjects();
  got.push_back(Fingerprint(*f));

  TAXYZ pts;
  for (int k = 0; k < 8000; ++k) pts.push_back(d.Point(0.5, 0.5, 599.5, 599.5));
  for (int k = 0; k < 30; ++k) pts.push_back(MakeXYZ(605 + k % 5 * 9, 150 + k * 4, 0));
  f->AddUserPointsArray(pts, true);
  got.push_back(Fingerprint(*f));

  for (TNode* n : f->NodesList) {
    n->Values[0] = 40 + 30 * std::sin(n->Coord.x / 70) * std::cos(n->Coord.y / 90);
    n->Values[1] = 50 + n->Coord.x / 20;
  }
  f->ChangeValueIndex(0);
  f->MakeColorTriangs(5, true);
  f->PrepareNodesToWorld();
  got.push_back(Fingerprint(*f));

  f->AddSubNet(Rectangle(100, 100, 180, 160), 2.5);
  f->AddUserPoint(MakeXYZ(650, 300, 0));
  f->OptimizeByFlips();
  got.push_back(Fingerprint(*f));

  const auto back = deltest::ReadBackSavedText(*f);
  got.push_back(Fingerprint(*back));

  for (int k = 0; k < 2000; ++k)
    back->AddPoint(d.Point(0.5, 0.5, 599.5, 599.5), static_cast<std::uint8_t>(k % 3), nullptr, nullptr);
  back->OptimizeByFlips();
  got.push_back(Fingerprint(*back));

  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t k = 0; k < got.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    EXPECT_EQ(got[k], expected[k]);
  }
}

// A small field over a random outline, then everything at once: free points, points right next
// to nodes and sides with every class, constraint edges between random nodes, polygons, points
// outside that make it grow, the flip passes; then look-ups of nodes and of random points.
struct ChaosResult {
  std::string grid, built, lookups;
};

ChaosResult Chaos(unsigned seed) {
  Draws d(seed);
  TAXYZ outline;
  const int corners = d.I(4, 9);
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * M_PI * (i + d.U(0.1, 0.9)) / corners;
    const double r = d.U(25, 45);
    outline.push_back(MakeXYZ(50 + r * std::cos(a), 50 + r * std::sin(a), 0));
  }
  auto f = deltest::FieldOver(outline, d.U(3, 9));
  f->InitValuesArray({"a"}, {0}, 0);
  ChaosResult out;
  out.grid = Fingerprint(*f);
  for (int k = 0; k < 400; ++k) f->AddPoint(d.Point(0, 0, 100, 100), 0, nullptr, nullptr);
  auto anyNode = [&] { return f->NodesList[d.I(0, f->NodesList.Count() - 1)]; };
  auto anyTip = [&] { return static_cast<std::uint8_t>(d.I(0, 2)); };
  for (int k = 0; k < 80; ++k) {
    const TXYZ c = anyNode()->Coord;
    f->AddPoint(d.Point(c.x - 0.009, c.y - 0.009, c.x + 0.009, c.y + 0.009), anyTip(), nullptr, nullptr);
    const TRib* r = f->RibsList[d.I(0, f->RibsList.Count() - 1)];
    const double mx = (r->Node1->Coord.x + r->Node2->Coord.x) / 2;
    const double my = (r->Node1->Coord.y + r->Node2->Coord.y) / 2;
    f->AddPoint(d.Point(mx - 0.005, my - 0.005, mx + 0.005, my + 0.005), anyTip(), nullptr, nullptr);
  }
  for (int k = 0; k < 30; ++k) {
    TNode* a = anyNode();
    TNode* b = anyNode();
    if (Distance2D(a->Coord, b->Coord) < 30) f->AddRib(a, b, 2);
  }
  for (int k = 0; k < 5; ++k) {
    const TXYZ corner = d.Point(20, 20, 70, 70);
    const double s = d.U(3, 12);
    f->AddPolygon(Rectangle(corner.x, corner.y, corner.x + s, corner.y + s * d.U(0.5, 1.5)));
  }
  TAXYZ outside;
  for (int k = 0; k < 15; ++k) {
    const double a = d.U(0, 2 * M_PI);
    const double r = d.U(46, 60);
    outside.push_back(MakeXYZ(50 + r * std::cos(a), 50 + r * std::sin(a), 0));
  }
  f->AddUserPointsArray(outside, true);
  f->OptimizeByFlips();
  out.built = Fingerprint(*f);

  Hasher h;
  for (int k = 0; k < 500; ++k) {
    const TXYZ p = k % 2 ? d.Point(-10, -10, 110, 110) : anyNode()->Coord;
    TTriang* t = nullptr;
    f->TriangleInPoint(p, t);
    h.I(f->TrianglesList.IndexOf(t));
    TNode* n = f->NodeOfPoint(p);
    h.I(f->NodesList.IndexOf(n));
    if (n == nullptr) continue;
    for (TTriang* x : f->GetNodeTriangs(n, nullptr).NodeTriangs) h.I(f->TrianglesList.IndexOf(x));
    for (TTriang* x : f->GetNodeTriangsStrict(n).NodeTriangs) h.I(f->TrianglesList.IndexOf(x));
  }
  out.lookups = Hex(h.Value());
  return out;
}

struct ChaosCase {
  unsigned seed;
  const char* grid;
  const char* built;
  const char* lookups;
};

const ChaosCase kChaosCases[] = {
    {1, "nodes 85 ribs 270 tris 90 Ne078c469ba08ed7 R9517e938dd1db95d T7049aee45258970c X68da806749bbb010",
     "nodes 444 ribs 2463 tris 821 Nb5db678805588823 Rfe7cc8f8130568ba Tb11a61ce1a97fc37 Xb4a7d365ea1ad1b4",
     "4ac2dfe4aee753d2"},
    {2, "nodes 146 ribs 531 tris 177 Nfc0b6aa7161565c4 R91f5781c6e636660 T71a32217d8b677db Xedef497d8766ce26",
     "nodes 489 ribs 2670 tris 890 N17cf35d7ea3bef10 R95aef7318d2e8d68 Tb37426b0b5af68fe Xdfb0d17888470bd6",
     "78213c2d1c9c40d"},
    {3, "nodes 144 ribs 519 tris 173 Nd3d366b4ee7d8231 Rca62758f3f85b840 Tac5ab99bd4b2d84a X92cb044c52945e7",
     "nodes 481 ribs 2622 tris 874 N8bbe16e73adb769d Rd0fd7adfd0bc247 T5dc7777a1b9782bd X79dd957138cafacf",
     "be493b7fa4a2c319"},
    {4, "nodes 109 ribs 372 tris 124 N4aa8c028f1cf7451 R88c6c4a1c861203a Te8e2b0a75bd37e5a Xfe0937f2bb763fab",
     "nodes 457 ribs 2508 tris 836 Nd8aff3dcb9f6acd Rf676653d17938298 T82004025299b2fd2 Xdec30ac0d52ae5b9",
     "1bbc6e21959c0b36"},
    {5, "nodes 102 ribs 345 tris 115 Na855e8611e7b93b5 R251bb643587a76b4 T529179c657388a55 X1e065d5b86ae2f6c",
     "nodes 428 ribs 2361 tris 787 Nf2490a22dad798c6 Re20bc4c633482397 Tdd820b5d20ee2bdc X913f67dcc4be4354",
     "948a9b45bf6ff2e4"},
    {6, "nodes 128 ribs 456 tris 152 N5ebc0ceacf2770bf R169884665575ec5e T809e93ac0fce7a3b X7489dd1f5fce6fa8",
     "nodes 477 ribs 2616 tris 872 Nac0d834b73c1a9e1 R1eeda15da991b680 T845f0b80db5ea8ec X8a6ec6761efd51fc",
     "f30605d64be30fba"},
    {7, "nodes 133 ribs 474 tris 158 N1f19d718af6f02f7 Ref38f1fd5669c178 T7c28d86b0c4f0bea X57fdae998d9bae17",
     "nodes 517 ribs 2844 tris 948 N3006d5b0c160f29a Rebec3365ba1fb756 T3e29ddd26e003bfc Xaf5684030dde60bb",
     "c23e8c24402c89a1"},
    {8,
     "nodes 305 ribs 1311 tris 437 Ne054c900ff4d676c R6d17712e38f33ed2 T1743b7e8d46ff00a X26514d73915c7a0b",
     "nodes 708 ribs 3798 tris 1266 N8059cc674cee21a0 R19d48cfd27f131e3 T88f383ecad29127b X3c0ff6fc36074960",
     "3679943cb6f94123"},
    {9, "nodes 139 ribs 504 tris 168 N9cd308c8ecdaf03c Re600ad32be3c59c9 T1f302816436848e5 X68f1ed9698b96c4",
     "nodes 454 ribs 2454 tris 818 N15b1d6ced9a40eed R662dcfe2a8220ce4 Tec530b0855033e88 X72b197716f2944da",
     "1bbc3bed51107e91"},
    {10,
     "nodes 242 ribs 960 tris 320 Nf1d518df1ffab235 Rc32a88551ad433bb T57dd03d6f3130e49 Xd72da277cd3a17b3",
     "nodes 653 ribs 3489 tris 1163 Nbc77b389cc30b2c1 Rf11bcdab8f96c8ee T47f7f1947853d878 X3fe56a8b0ddf6d89",
     "8c6d0f897c834523"},
    {11,
     "nodes 321 ribs 1338 tris 446 N13b74e671aafb2f5 R825d58bba9e14113 T6f62727e0484b115 X5414ab75c57190f9",
     "nodes 700 ribs 3705 tris 1235 Na93131c7d72d7ce9 Rb47658c26e559c80 T9b7777a938155f56 Xe70ddf00ddd86908",
     "24af0e15e75ae858"},
    {12,
     "nodes 218 ribs 837 tris 279 Nc1e1c9733e9b4bc4 Ra4654bfa16ac2f26 T4c42f0225d35971e X51982bca6e8f9936",
     "nodes 544 ribs 2886 tris 962 Na0570641187f1210 R25de4dbf8dcae590 T9955063c910e19fd Xe410e319886b7b91",
     "84709d24bfba134b"},
    {13, "nodes 237 ribs 951 tris 317 Nb0ed64366c68a8a7 R68bb334c4ba17caa T38819de6d4661117 X88282dfbc685091",
     "nodes 586 ribs 3144 tris 1048 Nce255e1776360292 R49fd77f4f6fa61ae Tf80c6514bbb668ff X73123d045368d146",
     "db699f78bb709b5d"},
    {14,
     "nodes 302 ribs 1296 tris 432 N93e7ccec6558fdce Rb6f4d9fa63da2095 Tf0e931581ff2a294 X189d04b966aea28f",
     "nodes 704 ribs 3741 tris 1247 Ne64315327f4f19b5 R4a65c853af60717b Te5ae279d33cd2866 X307bd7a8d948de00",
     "a05670d3a084b6f4"},
    {15,
     "nodes 299 ribs 1248 tris 416 N9cd52aa0a2d4de59 R8defdd38aa081ade T3f0949fc3bd113a4 X58a8da45c1ffc74d",
     "nodes 658 ribs 3465 tris 1155 N2cbc3f04166c1e3f R845718ee30d97a5a Tfb5de191f25d4e04 X9424f1b62fa31947",
     "5d6e291f8a058bc3"},
    {16,
     "nodes 329 ribs 1395 tris 465 N4bac1de98b127d64 R78c4b00dd5065fb7 T3e6d88522a291a1 X57744eb26741f8c0",
     "nodes 681 ribs 3612 tris 1204 Nb4a1ef7e475503c4 R824d3964d266ca17 T92a042447dea804c Xda27835f72a5eace",
     "ff01057f5d1d0f93"},
    {17,
     "nodes 390 ribs 1674 tris 558 Nc6ef05528a5aa87e R80a8de48dd071d71 T4bfd56b48cb209d6 Xaf69353e8be1461d",
     "nodes 774 ribs 4071 tris 1357 N7593be3ef1942015 R326fd204c652a1d5 Tfd4788b9a38e3eae Xb1d9b9a3c9066564",
     "24b197e5ea633d00"},
    {18,
     "nodes 263 ribs 1077 tris 359 N18f275cc33b901de R8d6d98544597038c T59d42cc3ec22ec21 X6f07a754192ba00f",
     "nodes 651 ribs 3483 tris 1161 N86047a20ed0913a R843eb4f35876ef2f Ta17f490f1624ef56 X1d19f2212e606965",
     "bf673c648ea0ce97"},
    {19, "nodes 110 ribs 363 tris 121 N4ec9170b72c3b103 R12ef3a61acdf4997 T1e29e4074194d802 X50703c249a023a6",
     "nodes 432 ribs 2337 tris 779 N8c68a8b640bfa795 R83791795b552bad2 T8f02e3f90c4ade16 Xcc7025aa6be0a65c",
     "29a87bdc92292a04"},
    {20,
     "nodes 496 ribs 2259 tris 753 Nc98c39790c394312 R74bd59633f5c28c8 T29359f46248156f5 Xf18ee299bcbecc48",
     "nodes 853 ribs 4488 tris 1496 Nfb0f6222c16777b Ra055f17ebbfddc76 T8a07c9885dfc5d39 X5cc5f00455ff0433",
     "ba8c35591a549031"},
    {21,
     "nodes 101 ribs 342 tris 114 N7f6ce8e615e135be R1f29967bbb4b2550 T502c897c23eeaf45 X6fe210c065e731f5",
     "nodes 463 ribs 2547 tris 849 Nbdc838514d3d58a6 R5b20c871c7393887 T4992348af8d23651 X62011d7d80a61934",
     "bea44f18e4315bc0"},
    {22, "nodes 110 ribs 363 tris 121 N935bc500dcf4cb19 R19977c67b8353c03 Tbe8be0ac41deeb48 Xd0b4dc2399ba2ef3",
     "nodes 538 ribs 2961 tris 987 Nc3f1b2716122b060 R5d9018c389cd712e Te5bc80b84061edba Xe7d82960dc80c02a",
     "8d72485b000b4055"},
    {23, "nodes 94 ribs 303 tris 101 Nde662f198a6fb468 R179be50166319b75 T3c822952c0acbd27 Xe45b65222fb76856",
     "nodes 505 ribs 2826 tris 942 N1511a38f96a9d1b4 Rbaa411b1e021715d T66cbdfef2c7a9fd8 Xb9bc47426a9f5129",
     "3ab48cc5c8aeaefc"},
    {24,
     "nodes 117 ribs 408 tris 136 N859cd8add6197130 R4a0fb6a1e5e37670 Tdd4f6405e73b33d8 Xcab77675aca1fe16",
     "nodes 504 ribs 2778 tris 926 N3851e0bbba47c6f8 Rcd57c6debc8a8c49 T5bad28f3921bc990 X515b82a6cf25d13",
     "4978942e2b10c005"},
    {25,
     "nodes 109 ribs 372 tris 124 N864b507ea28230ca R60f237bd8b544723 Tbcd3af1270cef41b Xeccefbffbb41c8eb",
     "nodes 478 ribs 2625 tris 875 N9964f4a2316f087a Rc0bf64f87a3adcc6 Teece890e2938320d X18e09a2ce536d2ac",
     "25f9ce48df607038"},
    {26,
     "nodes 153 ribs 561 tris 187 N78b88f6e31f1ae53 R9ea53cba65fa656f T8d3a937d9d12ee3c X7490c608741cb997",
     "nodes 502 ribs 2730 tris 910 N166db0398438b1ed R21b6d7af552f737e T4ee7c0a01d0edf5e X2c7386cb62532f3b",
     "f87adf4e51c935b6"},
    {27,
     "nodes 122 ribs 429 tris 143 Nae792fd9c5b8f928 Rfa93d49dc692ea09 T7d12a83695f5bb80 X711a12fedd35cc79",
     "nodes 525 ribs 2907 tris 969 N659b3a47397eeb44 R5299e72b074f1f04 T40dbbb5bab1fd668 X6ecbc40067f52481",
     "1d4f56196177e17a"},
    {28,
     "nodes 331 ribs 1377 tris 459 N4fc3cb41f5836d57 Rb4c1e796f5450f7e Tca601bb3f7a262c9 X96673282f8afa4d8",
     "nodes 660 ribs 3408 tris 1136 N6538e4bac9417d1c R40a78086e489369 T978172600cb6701c Xefe723f406a068c2",
     "d3c5ab88e8551328"},
    {29,
     "nodes 127 ribs 435 tris 145 Nae18c0999950cbfc Rc499308bccfba837 T91833002f81e73af X4f4b7e2bc2dee8fa",
     "nodes 474 ribs 2583 tris 861 N381079a46da44db7 Ra40e0e7c7e0cf4b3 T4485bbdd713beaa6 X4ce07acfdc9261a7",
     "ac6132e4ea55542c"},
    {30,
     "nodes 477 ribs 2157 tris 719 Ne8a7d30d11d69d98 Reeb7ebfdd159c50e Tc4285a85f879baa Xc8c99c9fcac04433",
     "nodes 934 ribs 4989 tris 1663 Nefd804d248ddbd84 Rab9c857c335874e5 Tcd7d02027197acb2 X363b7f3f110e853d",
     "f2d01e2ba05e9f84"},
};

TEST(DeloneFingerprint, MixedOperationsAndLookUpsAsBefore) {
  for (const ChaosCase& c : kChaosCases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const ChaosResult r = Chaos(c.seed);
    EXPECT_EQ(r.grid, c.grid);
    EXPECT_EQ(r.built, c.built);
    EXPECT_EQ(r.lookups, c.lookups);
  }
}

}  // namespace
