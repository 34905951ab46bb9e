// Whole ways of a sound stored as text (tests/noise/propagation/ways): each file holds a way's
// record as the tracing found it (legs, ground regions, screens with their paths, reflecting
// faces, the source's and the receiver's data), the rules it is computed by, the levels summed at
// the point before it, and the terms and levels expected of it. The terms are computed again from
// the record alone, without a world; beside that, the scenes the ways were traced in — scenes laid
// out like the ISO 9613-2 test cases (flat ground of three kinds, long and short barriers, a
// building, a reflecting wall, a near miss) and ways of the sample district — are traced again and
// must give the stored record. HG_WRITE_RECORDED_WAYS=<folder> writes the traced ways there instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/DistrictSampleSupport.h"
#include "noise/calculation/PointCalculation.h"
#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/FoliageAttenuation.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/PropagationTestSupport.h"
#include "noise/propagation/ProtocolTrace.h"
#include "platform/NumberFormat.h"
#include "support/StoredWay.h"
#include "support/TestPaths.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TStoredWay;

fs::path WaysFolder() {
  return testsupport::SourceDir() / "tests" / "noise" / "propagation" / "ways";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The two texts line by line, so that a difference names its line.
void ExpectSameText(const std::string& actual, const std::string& expected, const std::string& what) {
  const std::vector<std::string> a = Lines(actual);
  const std::vector<std::string> e = Lines(expected);
  for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i) {
    if (a[i] == e[i]) continue;
    ADD_FAILURE() << what << ", line " << i + 1 << ":\n  now    " << a[i] << "\n  stored " << e[i];
    return;
  }
  EXPECT_EQ(a.size(), e.size()) << what << ": the texts differ in length";
}

std::vector<fs::path> StoredWayFiles() {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(WaysFolder()))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TStoredWay ReadFile(const fs::path& file) {
  return testsupport::ReadStoredWay(testsupport::FileBytes(file));
}

// A way traced now, compared with its stored file (or written into HG_WRITE_RECORDED_WAYS).
void ExpectStoredAsTraced(const std::string& file, const TStoredWay& traced, const TWayTerms& terms) {
  const std::string text = testsupport::StoredWayText(traced, terms);
  if (const char* folder = std::getenv("HG_WRITE_RECORDED_WAYS")) {
    testsupport::WriteFileBytes(fs::path(folder) / file, text);
    return;
  }
  const std::string stored = testsupport::FileBytes(WaysFolder() / file);
  ASSERT_FALSE(stored.empty()) << file << " is not stored";
  ExpectSameText(text, stored, file);
  // The terms computed again from the traced record are those the tracing computed.
  ExpectSameText(testsupport::ExpectedText(TermsOfWay(traced.Way, traced.Rules, traced.SumSoFar)),
                 testsupport::ExpectedText(terms), file + ", computed again from its record");
}

// ---- The stored ways, computed from their records alone ---------------------------------------

// Every stored way gives its expected terms and levels from its record alone, and its record
// written again is the text stored.
TEST(RecordedWays, EveryStoredWayGivesItsExpectedTermsWithoutAWorld) {
  const std::vector<fs::path> files = StoredWayFiles();
  ASSERT_GE(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const TStoredWay stored = ReadFile(file);
    const TWayTerms terms = TermsOfWay(stored.Way, stored.Rules, stored.SumSoFar);
    ExpectSameText(testsupport::ExpectedText(terms), stored.Expected, file.filename().string());
    ExpectSameText(testsupport::StoredWayText(stored, terms), testsupport::FileBytes(file),
                   file.filename().string() + " written again");
  }
}

// The stored ways cover what a way can hold: the pieces of lines and areas, ground alone, each
// screening with and without a way round, near-miss paths, foliage, images with screened last legs,
// and the early cuts.
TEST(RecordedWays, TheStoredWaysHoldEveryKindOfTerm) {
  std::vector<std::string> expected;
  std::string records;
  for (const fs::path& file : StoredWayFiles()) {
    const std::string text = testsupport::FileBytes(file);
    const TStoredWay stored = testsupport::ReadStoredWay(text);
    expected.push_back(stored.Expected);
    records += text;
  }
  const auto anyHolds = [&](const std::string& words) {
    return std::any_of(expected.begin(), expected.end(),
                       [&](const std::string& e) { return e.find(words) != std::string::npos; });
  };
  for (const char* term : {"  Agr ", "  Dz ", "  Abar ", "  NearMissAgr ", "NoWayRound", "  image Done",
                           "    Dz ", "    Abar ", "reject 4", "reject 2", "expected Done"})
    EXPECT_TRUE(anyHolds(term)) << term;
  for (const char* part : {"kind 1 ", "kind 2 ", "lastleg Screened", "rereflections", "summed.Day 1 0 80 "})
    EXPECT_NE(records.find(part), std::string::npos) << part;
  // Foliage on some way.
  bool foliage = false;
  for (const fs::path& file : StoredWayFiles()) {
    const TStoredWay stored = ReadFile(file);
    foliage = foliage || stored.Way.Path.FoliageLength >= kLeastFoliageLength;
  }
  EXPECT_TRUE(foliage);
}

// The terms follow the record, not the world the way was traced in: a way whose recorded foliage
// is longer loses the difference of the foliage terms, one whose screen paths are recorded higher
// is screened more, and the same way after louder levels summed at the point is cut (reason 4).
TEST(RecordedWays, TheTermsReadTheRecordAndTheSumGiven) {
  const TStoredWay stored = ReadFile(WaysFolder() / "iso_long_barrier_iso.txt");
  const TWayTerms before = TermsOfWay(stored.Way, stored.Rules, stored.SumSoFar);
  ASSERT_EQ(before.Reached, TWayReached::Done);
  ASSERT_TRUE(before.Obstacles.Screens.has_value());

  TSoundWay forest = stored.Way;
  forest.Path.FoliageLength = 75;
  const TWayTerms foliage = TermsOfWay(forest, stored.Rules, stored.SumSoFar);
  const TOktavArray Afol = FoliageTermsOf(75);
  for (int band = 1; band < kOktavCount; ++band)
    EXPECT_NEAR(foliage.Result.Day.Okt[band], before.Result.Day.Okt[band] - Afol[band], 1e-9) << band;

  TSoundWay higher = stored.Way;
  for (TScreeningPath& path : higher.Screens.Paths) path.z *= 2;
  const TWayTerms screened = TermsOfWay(higher, stored.Rules, stored.SumSoFar);
  EXPECT_LT(screened.Result.Day.La, before.Result.Day.La);

  TWayRules cutting = stored.Rules;
  cutting.LmaxDiff = 10;
  TDayNightVals louder;
  louder.Day.MaxLa = before.Result.Day.MaxLa + 30;
  louder.Night.MaxLa = before.Result.Night.MaxLa + 30;
  const TWayTerms cut = TermsOfWay(stored.Way, cutting, louder);
  EXPECT_EQ(cut.RejectReason, kRejectBelowRunningMax);
  EXPECT_TRUE(cut.Result.isEmpty());
  EXPECT_EQ(TermsOfWay(stored.Way, cutting, stored.SumSoFar).RejectReason, 0) << "nothing louder summed";
}

// A record that ends before a stage its computation reaches is refused, naming the stage.
TEST(RecordedWays, ARecordEndingBeforeAStageTheComputationReachesIsRefused) {
  const TStoredWay stored = ReadFile(WaysFolder() / "iso_reflecting_wall.txt");
  TSoundWay untraced = stored.Way;
  untraced.Obstacles = TObstacles::NotTraced;
  try {
    TermsOfWay(untraced, stored.Rules, stored.SumSoFar);
    ADD_FAILURE() << "an untraced way was computed";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("obstacles"), std::string::npos) << e.what();
  }
  TSoundWay noReflections = stored.Way;
  noReflections.ReflectionsTraced = false;
  EXPECT_THROW(TermsOfWay(noReflections, stored.Rules, stored.SumSoFar), std::logic_error);
}

TEST(RecordedWays, AMalformedTextIsRefusedByItsLine) {
  std::string text = testsupport::FileBytes(WaysFolder() / "iso_ground_hard.txt");
  ASSERT_FALSE(text.empty());
  const std::size_t at = text.find("distance ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 9, "distance x");
  try {
    testsupport::ReadStoredWay(text);
    ADD_FAILURE() << "a malformed way was read";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line "), std::string::npos) << e.what();
  }
}

// ---- The rows written from a stored way ---------------------------------------------------------

// The protocol of a way is written from its record and its terms alone: a stored way, with a source
// that gives only its name and power, shows the recorded leg, screens and images and the levels
// computed from the record, in the forms the receiver asks for.
class RecordedWayRows : public proptest::ProtocolFixture {
 protected:
  RecordedWayRows() : sound(&world) {
    sound.Name = "ИШ";
    sound.Lw.Day.Okt.fill(90);
    sound.Lw.Night.Okt.fill(90);
  }

  // The rows of the stored way, its receiver asking for the short forms when `shortForms`.
  std::vector<std::string> Rows(const std::string& file, bool shortForms) {
    TStoredWay stored = ReadFile(WaysFolder() / file);
    stored.Way.Receiver.ShortReflections = shortForms;
    stored.Way.Receiver.ShortDifractions = shortForms;
    const TWayTerms terms = TermsOfWay(stored.Way, stored.Rules, stored.SumSoFar);
    report().CurRow = 0;
    WriteWayRows(report(), TWayRows{{&sound, {true, true}, "ИШ"}, stored.Way, terms}, stored.Rules.Air);
    result = terms.Result;
    std::vector<std::string> rows;
    for (int row = 1; row <= rowsWritten(); ++row) rows.push_back(cell(row, 1) + "|" + cell(row, 3));
    return rows;
  }
  bool Holds(const std::vector<std::string>& rows, const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& r) { return r.find(text) != std::string::npos; });
  }

  TSoundObj sound;
  TDayNightVals result;
};

TEST_F(RecordedWayRows, TheRowsShowTheRecordAndItsTerms) {
  const std::vector<std::string> full = Rows("iso_long_barrier_iso.txt", false);
  ASSERT_FALSE(full.empty());
  EXPECT_EQ(full.front(), "Источник шума: ИШ, координаты источника (x,y,z), м =[10.00,10.00,1.00]|");
  EXPECT_TRUE(Holds(full, "|расстояние = 194.19 м"));
  EXPECT_TRUE(Holds(full, "Препятствие слева от трассы ИШ-РТ|Pss(x,y,z) = (99.90,300.00,3.28)"));
  EXPECT_EQ(cell(rowsWritten(), 1), "Уровни звукового давления от источника ИШ в расчётной точке ночью, дБ");
  EXPECT_EQ(cell(rowsWritten(), kLaColumn), FormatFloat("0.0", result.Night.La));

  const std::vector<std::string> brief = Rows("iso_long_barrier_iso.txt", true);
  EXPECT_FALSE(Holds(brief, "Препятствие слева от трассы ИШ-РТ|"));
  EXPECT_TRUE(Holds(brief, "Снижение уровня звукового давления препятствием слева от трассы ИШ-РТ, Dz2, дБ|z = "));
  EXPECT_LT(brief.size(), full.size());
}

TEST_F(RecordedWayRows, ImagesInShortFormShowTheirLevelsAlone) {
  const std::vector<std::string> full = Rows("iso_reflecting_wall.txt", false);
  EXPECT_TRUE(Holds(full, "Мнимый источник ИШ_мн.(1), образованный отражением от поверхности препятствия стена|"));
  EXPECT_TRUE(Holds(full, "Мнимый источник ИШ_мн.(1)_мн.(0), образованный отражением от поверхности препятствия торец|"));
  EXPECT_TRUE(Holds(full, "Расчёт переотражённого звука|"));
  const std::vector<std::string> brief = Rows("iso_reflecting_wall.txt", true);
  EXPECT_FALSE(Holds(brief, "Мнимый источник "));
  EXPECT_TRUE(Holds(brief, "Уровни звукового давления от мнимого источника ИШ_мн.(2) в расчётной точке днём, дБ|"));
  EXPECT_TRUE(Holds(brief, "Суммарные уровни звукового давления от мнимых источников в расчётной точке ночью, дБ|"));
}

// A piece of a line at a point that asks for short pieces shows nothing; a way stopped by an early
// cut or inside an obstacle shows nothing either.
TEST_F(RecordedWayRows, WaysThatShowNothing) {
  EXPECT_TRUE(Rows("iso_below_running_maximum.txt", false).empty());
  EXPECT_TRUE(Rows("iso_enclosed_source.txt", false).empty());
  TStoredWay piece = ReadFile(WaysFolder() / "district_road_barrier.txt");
  ASSERT_EQ(piece.Way.Source.GeomTip, kSoundLine);
  const TWayTerms terms = TermsOfWay(piece.Way, piece.Rules, piece.SumSoFar);
  piece.Way.Receiver.ShortRoads = true;
  report().CurRow = 0;
  sound.GeomTip = kSoundLine;
  WriteWayRows(report(), TWayRows{{&sound, {true, true}, "ИШ_экв(3)"}, piece.Way, terms}, piece.Rules.Air);
  EXPECT_EQ(rowsWritten(), 0);
  piece.Way.Receiver.ShortRoads = false;
  WriteWayRows(report(), TWayRows{{&sound, {true, true}, "ИШ_экв(3)"}, piece.Way, terms}, piece.Rules.Air);
  EXPECT_GT(rowsWritten(), 10);
}

// ---- Scenes laid out like the ISO 9613-2 test cases, traced again -------------------------------

struct TIsoCase {
  std::string name;
  std::function<void(class IsoCaseWays&)> build;
};

void PrintTo(const TIsoCase& c, std::ostream* out) {
  *out << c.name;
}

class IsoCaseWays : public proptest::PointPropagationFixture, public ::testing::WithParamInterface<TIsoCase> {
 public:
  using proptest::PointPropagationFixture::params;
  using proptest::PointPropagationFixture::world;

  // Source 1 m and receiver 4 m above flat ground, 190 m apart in plan.
  void Flat(double G) {
    params().TerrainG = G;
    source = &AddSource(MakeXYZ(10, 10, 1), 90);
    source->TerrainG = G;
    point = &AddMicrof(MakeXYZ(200, 50, 4));
    point->TerrainG = G;
  }
  // A building from min to max named `name`, reflecting r in every band whatever the reference
  // lists loaded before give new bodies.
  TBody& Reflector(const std::string& name, const TXYZ& min, const TXYZ& max, double r) {
    TBody* body = tracetest::AddBuilding(world, min, max);
    body->Name = name;
    TSoundKoef& koef = body->GlobalWallProps.SoundProps.Reflection.Koef;
    koef.isOktav = false;
    koef.EqVal = r;
    koef.OktavVals.fill(r);
    return *body;
  }
  // A screen 0.2 m thick across the way at x = 100, from y0 to y1, `height` m high.
  void Screen(double y0, double y1, double height) {
    tracetest::AddBox(world, kBodyScreen, MakeXYZ(99.9, y0, 0), MakeXYZ(100.1, y1, height));
  }

  TSoundObj* source = nullptr;
  TMicrofObj* point = nullptr;
};

const std::vector<TIsoCase>& IsoCases() {
  static const std::vector<TIsoCase> cases = {
      {"ground_hard", [](IsoCaseWays& s) { s.Flat(0); }},
      {"ground_mixed", [](IsoCaseWays& s) { s.Flat(0.5); }},
      {"ground_porous", [](IsoCaseWays& s) { s.Flat(1); }},
      {"long_barrier_gost",
       [](IsoCaseWays& s) {
         s.Flat(0);
         s.Screen(-200, 300, 6);
       }},
      {"long_barrier_iso",
       [](IsoCaseWays& s) {
         s.params().UseGOST56234 = false;
         s.Flat(0);
         s.Screen(-200, 300, 6);
       }},
      {"short_barrier_gost",
       [](IsoCaseWays& s) {
         s.Flat(0.5);
         s.Screen(20, 40, 6);
       }},
      {"short_barrier_iso",
       [](IsoCaseWays& s) {
         s.params().UseGOST56234 = false;
         s.Flat(0.5);
         s.Screen(20, 40, 6);
       }},
      {"building",
       [](IsoCaseWays& s) {
         s.params().UseGOST56234 = false;
         s.Flat(0.5);
         tracetest::AddBuilding(s.world, MakeXYZ(90, 20, 0), MakeXYZ(110, 40, 10));
       }},
      {"enclosed_source",
       [](IsoCaseWays& s) {
         s.Flat(0);
         tracetest::AddBuilding(s.world, MakeXYZ(0, 0, 0), MakeXYZ(20, 20, 10));
       }},
      {"near_miss",
       [](IsoCaseWays& s) {
         s.params().UseGOST56234 = false;
         s.params().UseNoShields = true;
         s.params().NoShieldsRadius = 11;
         s.Flat(0.5);
         // Its end stands 3 m beside the line of sight.
         s.Screen(-100, 27.9, 6);
       }},
      {"reflecting_wall",
       [](IsoCaseWays& s) {
         s.params().UseReflection = true;
         s.params().ReflectionDepth = 2;
         s.Flat(0.5);
         s.Reflector("стена", MakeXYZ(-50, 80, 0), MakeXYZ(300, 90, 12), 0.8);
         // A second face across the way behind the receiver, for images of the second order.
         s.Reflector("торец", MakeXYZ(230, -50, 0), MakeXYZ(240, 75, 12), 0.6);
       }},
      {"reflecting_wall_screened",
       [](IsoCaseWays& s) {
         s.params().UseReflection = true;
         s.params().UseDiffractionOnReflections = true;
         s.Flat(0.5);
         s.Reflector("стена", MakeXYZ(-50, 80, 0), MakeXYZ(300, 90, 12), 0.8);
         // A box on the image's last leg, clear of the direct way.
         s.Reflector("короб", MakeXYZ(150, 60, 0), MakeXYZ(160, 66, 8), 0.5);
       }},
      {"below_background",
       [](IsoCaseWays& s) {
         s.params().UseFon = true;
         s.Flat(0);
         s.point->TerrFon.Day.La = 70;
         s.point->TerrFon.Night.La = 70;
       }},
      {"below_running_maximum",
       [](IsoCaseWays& s) {
         s.params().LmaxDiff = 10;
         s.Flat(0);
       }},
  };
  return cases;
}

// The levels summed at the point before the way: loud for the case of the running maximum.
TDayNightVals SumBefore(const std::string& name) {
  TDayNightVals summed;
  summed.Clear();
  if (name == "below_running_maximum") {
    summed.Day.MaxLa = 80;
    summed.Night.MaxLa = 80;
  }
  return summed;
}

TEST_P(IsoCaseWays, TheTracedWayIsTheStoredOne) {
  const TIsoCase& c = GetParam();
  c.build(*this);
  ASSERT_NE(source, nullptr);
  TCalcContext context = Context(false);
  TStoredWay traced;
  traced.Scene = "flat ground like the ISO 9613-2 test cases: " + c.name;
  traced.SumSoFar = SumBefore(c.name);
  TTracedWay way = TraceWay(*source, source->PointGeometry()->pnt, *point, traced.SumSoFar, context);
  traced.Rules = way.Rules;
  traced.Way = std::move(way.Way);
  ExpectStoredAsTraced("iso_" + c.name + ".txt", traced, way.Terms);
}

INSTANTIATE_TEST_SUITE_P(Scenes, IsoCaseWays, ::testing::ValuesIn(IsoCases()),
                         [](const ::testing::TestParamInfo<TIsoCase>& info) { return info.param.name; });

// ---- Ways of the sample district, traced again -----------------------------------------------

class DistrictWays : public testsupport::DistrictSampleWorld {
 protected:
  TMicrofObj& Point(const std::string& name) {
    for (const auto& mic : world->SoundCommander->Microfs)
      if (mic->Name == name) return *mic;
    throw std::runtime_error("no point " + name);
  }
  TSoundObj& Source(const std::string& name) {
    for (const auto& snd : world->SoundCommander->Sounds)
      if (snd->Name == name) return *snd;
    throw std::runtime_error("no source " + name);
  }

  // The ways of the source at the point as its propagation traces them, each piece's by its name.
  std::vector<TWayRows> WaysOf(TSoundObj& snd, TMicrofObj& mic, TWayRules& rules) {
    TCalcContext prepared;
    prepared.InitCalcParams(Params());
    // The point's calculation prepares the sources as the program does.
    EXPECT_EQ(CalculatePoint(mic, prepared), nullptr);
    SetExcelProtocol(true);
    TCalcContext context(world->ExcelReport.get());
    SetExcelProtocol(false);
    context.InitCalcParams(Params());
    TProtocolTrace trace;
    context.SetOpenTrace(&trace);
    AirReduce(snd, mic, TDayNightVals{}, context);
    context.SetOpenTrace(nullptr);
    rules = WayRulesOf(Params(), context.Propagation());
    std::vector<TWayRows> ways;
    for (TTraceEntry& entry : trace.Take())
      if (auto* way = std::get_if<TWayRows>(&entry)) ways.push_back(std::move(*way));
    return ways;
  }

  TSoundCalcParams& Params() { return world->SoundCommander->SoundParams; }
};

struct TDistrictCase {
  std::string file;
  bool isoScreening;
  std::string point;
  std::string source;
  // The name of the piece (the source's own name for a point source).
  std::string piece;
};

TEST_F(DistrictWays, TheTracedWaysAreTheStoredOnes) {
  const std::string road = "Улица Садовая";
  const std::string parking = "Автостоянка";
  const std::string transformer = "Трансформаторная подстанция";
  const std::string fan = "Крышный вентилятор";
  const std::vector<TDistrictCase> cases = {
      {"district_road_barrier.txt", false, "Ф1.1", road, road + "_экв(3)"},
      {"district_road_screening.txt", true, "Ф1.1", road, road + "_экв(3)"},
      {"district_road_near_miss.txt", true, "Ф1.1", road, road + "_экв(1)"},
      {"district_road_near_miss_barrier.txt", false, "Ф1.1", road, road + "_экв(1)"},
      {"district_road_no_way_round.txt", false, "Граница участка", road, road + "_экв(3)"},
      {"district_road_no_way_round_iso.txt", true, "Граница участка", road, road + "_экв(3)"},
      {"district_transformer_images.txt", false, "Детская площадка", transformer, transformer},
      {"district_transformer_images_iso.txt", true, "Детская площадка", transformer, transformer},
      {"district_parking_images.txt", false, "Двор", parking, parking + "_экв(6)"},
      {"district_parking_near_miss_leg.txt", false, "Детская площадка", parking, parking + "_экв(3)"},
      {"district_parking_near_miss_leg_iso.txt", true, "Детская площадка", parking, parking + "_экв(3)"},
      {"district_fan_screened.txt", false, "Ф1.1", fan, fan},
      {"district_fan_screened_iso.txt", true, "Ф1.1", fan, fan},
  };
  for (const TDistrictCase& c : cases) {
    SCOPED_TRACE(c.file);
    Params().UseGOST56234 = !c.isoScreening;
    Params().UseReliefG = c.isoScreening;
    TMicrofObj& mic = Point(c.point);
    TWayRules rules;
    std::vector<TWayRows> ways = WaysOf(Source(c.source), mic, rules);
    const auto way = std::find_if(ways.begin(), ways.end(), [&](const TWayRows& w) { return w.Owner.Name == c.piece; });
    ASSERT_NE(way, ways.end()) << c.piece;
    TStoredWay traced;
    traced.Scene = "the sample district, point " + c.point + ", source " + c.source + ", " + c.piece +
                   (c.isoScreening ? ", ISO 9613-2 screening, ground factors of the relief" : ", its own parameters");
    traced.Rules = rules;
    traced.SumSoFar.Clear();
    traced.Way = std::move(way->Way);
    ExpectStoredAsTraced(c.file, traced, way->Terms);
  }
}

}  // namespace

