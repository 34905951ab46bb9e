// Fingerprints of fields built from seeded inputs: every node, rib and triangle in list order
// with its links (as positions), classes, marks and derived values, the boundary, the isolines
// and colour triangles, and the answers of the look-ups. The expected fingerprints were taken
// from the field before its insertion, location and storage were made faster; they hold that
// work to its promise that a field comes out exactly as it did (the same structure in the same
// order, the same flips, the same values). A change meant to alter the results must say so and
// take new fingerprints.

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
      "nodes 5000 ribs 29274 tris 9758 N26ee118f0e9cb5d Rcf2ea1c10d20d5c5 Tfe5ce92c68def08a "
      "Xef56e94560ce7c0e",
      "nodes 13042 ribs 77553 tris 25851 N32a8494cadf0ed01 R8fa4b1ca15eb9d2a T4e0557ec4ac96ccc "
      "X6b17c9251e38265e",
      "nodes 13042 ribs 77553 tris 25851 Ncce77e7dbaa7e3c5 R8fa4b1ca15eb9d2a T4e0557ec4ac96ccc "
      "X2ca03ef29fb0e5af",
      "nodes 13715 ribs 81594 tris 27198 N7e16862a5e45b217 Re07ab5059cef7d7f Ta8afef363f2257ef "
      "Xdc0d6351836fd80",
      "nodes 13715 ribs 81594 tris 27198 N91bac984d657dba R2786ba0da6ea1dfb T77264e900f1806a8 "
      "Xeee2ec5e9f84b158",
      "nodes 15715 ribs 93594 tris 31198 Naef6f413af0002fb R36b6ee52df806fe7 Taf911850bc8f04ba "
      "X19abb6c4b21240b4",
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
     "nodes 439 ribs 2433 tris 811 N2783cdc8fbaaa575 Rb0a235c6fcf33a15 T5e5c8baccb07fed3 Xdf7fd881d624ee66",
     "9545ddb0e2603432"},
    {2, "nodes 146 ribs 531 tris 177 Nfc0b6aa7161565c4 R91f5781c6e636660 T71a32217d8b677db Xedef497d8766ce26",
     "nodes 494 ribs 2700 tris 900 N14f3a7a29468de15 Ra9aff4f14769b477 Te9d5bb4389a39b01 X5dbd8c660f3c293c",
     "4b52be18f1e529e0"},
    {3, "nodes 144 ribs 522 tris 174 Ncdd768ac141eb4b8 R5e6a9766e0929f2d T982ececc79cc7fee Xc3ad1eafa1ab2ea2",
     "nodes 530 ribs 2916 tris 972 Ne05b11c08692e27 Rabab51d2ff11a479 T3366b1262e4e1e51 X831bc91e299f0ba4",
     "243fed38a13a4feb"},
    {4, "nodes 109 ribs 372 tris 124 N4aa8c028f1cf7451 R88c6c4a1c861203a Te8e2b0a75bd37e5a Xfe0937f2bb763fab",
     "nodes 442 ribs 2418 tris 806 Naffb548198c740a R23103a702c69a67b T3f14a6e85897bd4 X6e8f0d5178928967",
     "cf67c9f039ce5073"},
    {5, "nodes 101 ribs 345 tris 115 N901ff9f5d9e3c43f R2af5bc333da5cfd0 T97e653263c08b727 X205f1feb955298d8",
     "nodes 395 ribs 2163 tris 721 N5ac8016859e200e5 R2f5f3ebf99f3b90b T95828cb0ce9c982c Xdaae5babae5fe986",
     "90113e98b1702f4d"},
    {6, "nodes 128 ribs 456 tris 152 N5ebc0ceacf2770bf R169884665575ec5e T809e93ac0fce7a3b X7489dd1f5fce6fa8",
     "nodes 473 ribs 2592 tris 864 N7d5d24c5413cdbce Rdfc7e421de82cac3 Tb640169f06a0e913 X537361a0891976c0",
     "38e59c1bcec7358b"},
    {7, "nodes 133 ribs 474 tris 158 N1f19d718af6f02f7 Ref38f1fd5669c178 T7c28d86b0c4f0bea X57fdae998d9bae17",
     "nodes 514 ribs 2826 tris 942 N710788c8addc8d44 R153cf5ce473eaf9 Tfda32be5f452421b X655397e8193bd315",
     "f7f2f4ee88abdce"},
    {8,
     "nodes 305 ribs 1311 tris 437 Ne054c900ff4d676c R6d17712e38f33ed2 T1743b7e8d46ff00a X26514d73915c7a0b",
     "nodes 708 ribs 3798 tris 1266 N8059cc674cee21a0 R19d48cfd27f131e3 T88f383ecad29127b X3c0ff6fc36074960",
     "3679943cb6f94123"},
    {9, "nodes 139 ribs 504 tris 168 N9cd308c8ecdaf03c Re600ad32be3c59c9 T1f302816436848e5 X68f1ed9698b96c4",
     "nodes 495 ribs 2700 tris 900 N614516f2d5ef0edf R39faa94b959289ca T41a6005a71540816 X84fdd8fed0fb85e8",
     "26fe894e3eb60455"},
    {10,
     "nodes 242 ribs 960 tris 320 Nf1d518df1ffab235 Rc32a88551ad433bb T57dd03d6f3130e49 Xd72da277cd3a17b3",
     "nodes 636 ribs 3387 tris 1129 Na77c603d776ba829 R39a7a8f50256c8fb Te31e43bbf2b6f5ac X19de32346eb5a7",
     "cee7ccf4cddc9fa0"},
    {11,
     "nodes 320 ribs 1335 tris 445 N50e1700228919125 Rb0af6c8b93a25c2a T3ddb43474b5bebee X3b861d675ca4b129",
     "nodes 689 ribs 3654 tris 1218 Nc7eb0be74d91f46a Rb2b460ad562b0b0f Tb26abe11c612bdfb Xdab6e29167f06503",
     "d711c84d89f7b730"},
    {12,
     "nodes 218 ribs 837 tris 279 Nc1e1c9733e9b4bc4 Ra4654bfa16ac2f26 T4c42f0225d35971e X51982bca6e8f9936",
     "nodes 561 ribs 2982 tris 994 N9178fade6d55b1df R196f07e4e627a20b Te4715c191bd1d01a X3474fcd827448e3c",
     "8de984c031931b0f"},
    {13, "nodes 237 ribs 951 tris 317 Nb0ed64366c68a8a7 R68bb334c4ba17caa T38819de6d4661117 X88282dfbc685091",
     "nodes 565 ribs 3018 tris 1006 N6a543e7ae6ab7364 Rb209c6e0722d3082 T5ae78e518138e90b X808698f75617cc61",
     "9f90bcc54ef32d1c"},
    {14,
     "nodes 302 ribs 1296 tris 432 N93e7ccec6558fdce Rb6f4d9fa63da2095 Tf0e931581ff2a294 X189d04b966aea28f",
     "nodes 706 ribs 3753 tris 1251 Nc26afa7badedac74 R3ff9ab5230118ce4 T11a1ec6a687a6881 Xfcbba408bf7a70d4",
     "818d824cf8598b8a"},
    {15,
     "nodes 299 ribs 1248 tris 416 N9cd52aa0a2d4de59 R8defdd38aa081ade T3f0949fc3bd113a4 X58a8da45c1ffc74d",
     "nodes 657 ribs 3459 tris 1153 N209c7f5283b27030 R8e8e1d30b5bc20d9 T9d18b7837c34d51d X2955e5816ecf8379",
     "e39d6f686f4d400e"},
    {16,
     "nodes 329 ribs 1395 tris 465 N4bac1de98b127d64 R78c4b00dd5065fb7 T3e6d88522a291a1 X57744eb26741f8c0",
     "nodes 681 ribs 3612 tris 1204 Nb4a1ef7e475503c4 R824d3964d266ca17 T92a042447dea804c Xda27835f72a5eace",
     "ff01057f5d1d0f93"},
    {17,
     "nodes 390 ribs 1674 tris 558 Nc6ef05528a5aa87e R80a8de48dd071d71 T4bfd56b48cb209d6 Xaf69353e8be1461d",
     "nodes 757 ribs 3969 tris 1323 Nec859006e521496b Rf385b43d4235c1e T622e97c6ae6e8c6a X128c402edeeed3ea",
     "c46b14c4e824ae79"},
    {18,
     "nodes 263 ribs 1077 tris 359 N18f275cc33b901de R8d6d98544597038c T59d42cc3ec22ec21 X6f07a754192ba00f",
     "nodes 651 ribs 3483 tris 1161 N86047a20ed0913a R843eb4f35876ef2f Ta17f490f1624ef56 X1d19f2212e606965",
     "bf673c648ea0ce97"},
    {19, "nodes 110 ribs 363 tris 121 N4ec9170b72c3b103 R12ef3a61acdf4997 T1e29e4074194d802 X50703c249a023a6",
     "nodes 389 ribs 2079 tris 693 N8edb27c12b665a61 R91ffd64007bb0dbd Tf76a5e54b18bb0ff Xdb8c378e99eee6e5",
     "2c4fc1d9f5f4c63c"},
    {20,
     "nodes 496 ribs 2256 tris 752 Nefbbd373176f462f R482f1a46e6e7af3e T91da8a7f24815cf0 X32e5ce774412ec77",
     "nodes 864 ribs 4545 tris 1515 N1aede9031c2e8b2d R9f92275afb81df0e Tb7087a4b05545c2e Xf69bfa638c10f9d8",
     "b64b4b402046cc8f"},
    {21,
     "nodes 101 ribs 342 tris 114 N7f6ce8e615e135be R1f29967bbb4b2550 T502c897c23eeaf45 X6fe210c065e731f5",
     "nodes 463 ribs 2547 tris 849 Nbdc838514d3d58a6 R5b20c871c7393887 T4992348af8d23651 X62011d7d80a61934",
     "bea44f18e4315bc0"},
    {22, "nodes 109 ribs 363 tris 121 N40c055393330267a Rda2cf31cdea3a00 T89035b94ba935555 X8f6a7747e243c300",
     "nodes 529 ribs 2931 tris 977 N6c5d5862c216b6bb Rcffd6b086d9b6211 Tfcf17299e2fcc1c9 X816b79433294d985",
     "e6b2abe4e659165b"},
    {23, "nodes 94 ribs 303 tris 101 Nde662f198a6fb468 R179be50166319b75 T3c822952c0acbd27 Xe45b65222fb76856",
     "nodes 467 ribs 2598 tris 866 N1e963b614509406d Ra65f2f1e3e74375a T46974943ecd4b506 X4e34e1732853eb35",
     "10074f4f7414fbfa"},
    {24,
     "nodes 117 ribs 417 tris 139 N4b844a80c3830321 R12b708f8a916d107 T54bf88fcdec53bf9 Xa8e6463c5a8d0cc4",
     "nodes 556 ribs 3105 tris 1035 N65191b8925c96f15 R534c1d50758f8a14 T88ee9e1632b04334 X2eedaf94587601e2",
     "dde08f8e43e81844"},
    {25,
     "nodes 109 ribs 372 tris 124 N864b507ea28230ca R60f237bd8b544723 Tbcd3af1270cef41b Xeccefbffbb41c8eb",
     "nodes 477 ribs 2619 tris 873 Ne28df19e0efef8a6 Rf21a8168c66d5d2d T838b343605d521ba X87249adfe2382e4a",
     "3b03f6e27efa071e"},
    {26,
     "nodes 153 ribs 561 tris 187 N78b88f6e31f1ae53 R9ea53cba65fa656f T8d3a937d9d12ee3c X7490c608741cb997",
     "nodes 505 ribs 2748 tris 916 N3b0c08e7ee610b13 Rf120c912af54c2d2 T32029d2d764bf1de Xf94eff57e47ba575",
     "517ca4c09aa846cf"},
    {27,
     "nodes 122 ribs 429 tris 143 Nae792fd9c5b8f928 Rfa93d49dc692ea09 T7d12a83695f5bb80 X711a12fedd35cc79",
     "nodes 510 ribs 2817 tris 939 Nf24c72c6b9daf902 R3aaab47ee752b06f T4a6aaaf67dcd033b X7950a0aca430bea7",
     "ab15af9475f31604"},
    {28,
     "nodes 331 ribs 1377 tris 459 N4fc3cb41f5836d57 Rb4c1e796f5450f7e Tca601bb3f7a262c9 X96673282f8afa4d8",
     "nodes 678 ribs 3516 tris 1172 Ndd698a83a91ed31c Rbcb7ab24316a64e7 T3a0df03f4e44a771 X5cb4528d291d8ece",
     "c84784e1f9b72849"},
    {29,
     "nodes 127 ribs 435 tris 145 Nae18c0999950cbfc Rc499308bccfba837 T91833002f81e73af X4f4b7e2bc2dee8fa",
     "nodes 475 ribs 2589 tris 863 N2e37a9ac701d60e5 R6e280df963ec7d18 T8d8ead96d569a2ce X56c769a226e6e2bd",
     "35ac19c33f912e68"},
    {30,
     "nodes 476 ribs 2151 tris 717 N4b9e4f1c7dbc6691 Rf094b835ab32900c T8790e53bed93b01d X56d7808fb2d0db02",
     "nodes 874 ribs 4617 tris 1539 Ne69e1c83019284c R5b518a24a4adc333 T9ddc1faaee26bc55 Xbe05591e5692baef",
     "d78651f3cdf504b1"},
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
