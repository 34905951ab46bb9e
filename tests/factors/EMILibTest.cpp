// Antenna patterns read from their files, the field of an antenna and the totals of an EMI point.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "factors/EMILib.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"

namespace {

// A pattern file: the header lines, then each block header followed by `lines` value lines
// (angle, blank, attenuation = value(i)); a block with lines < 0 is left out.
std::string PatternText(int horLines, int vertLines, const std::string& header = "NAME  Panel 900\r\nGAIN 17 dBi\r\nFREQUENCY 900 MHz\r\n",
                        const std::string& eol = "\r\n") {
  std::string text = header;
  const auto block = [&](const char* title, int lines, double offset) {
    if (lines < 0) return;
    text += std::string(title) + eol;
    // std::to_string prints six decimals, so row 12 of the horizontal block reads "12 1.200000".
    // The vertical block starts 1 dB higher, so row 359 is 35.9 in one block and 36.9 in the
    // other, and swapped blocks would show.
    for (int i = 0; i < lines; ++i) text += std::to_string(i) + " " + std::to_string(offset + i * 0.1) + eol;
  };
  block("HORIZONTAL 360", horLines, 0);
  block("VERTICAL 360", vertLines, 1);
  return text;
}

std::string WriteFile(const testsupport::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = (dir / name).string();
  // Binary mode keeps the line endings under test as they were built. The temporary stream closes
  // at the end of this statement, so the file is complete before its path goes to the loader.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(AntDiagramm, AGoodFileLoads) {
  testsupport::TempDir dir;
  for (const char* eol : {"\r\n", "\n"}) {
    TAntDiagramm pattern;
    std::string error;
    const std::string path = WriteFile(dir, "good.msi", PatternText(360, 360, std::string("NAME  Panel 900") + eol + "GAIN 17 dBi" + eol + "FREQUENCY 900 MHz" + eol, eol));
    ASSERT_TRUE(pattern.LoadFromMSIFile(path, error)) << error;
    EXPECT_FALSE(pattern.isEmpty);
    EXPECT_EQ(pattern.NAME, "Panel 900");
    EXPECT_EQ(pattern.GAIN, 17);
    EXPECT_EQ(pattern.FREQUENCY, 0) << "only the gain is cut at its blank";
    EXPECT_EQ(pattern.antFileName, path);
    EXPECT_NEAR(pattern.HorVals[10], 1.0, 1e-12);
    EXPECT_NEAR(pattern.VertVals[359], 1 + 35.9, 1e-9);
    // The stored attenuation A is in dB and the getter returns a field factor, 10^(-A/20): row 10
    // holds 1.0 dB, so its factor is about 0.891.
    EXPECT_DOUBLE_EQ(pattern.GetHorVal(0), std::pow(10.0, -pattern.HorVals[0] / 20));
    EXPECT_DOUBLE_EQ(pattern.GetHorVal(10), std::pow(10.0, -1.0 / 20));
  }
}

// A pattern file's name reads the same from UTF-8, UTF-8 with a byte-order mark and the older
// single-byte Cyrillic code page.
TEST(AntDiagramm, TheNameReadsAlikeInEveryEncodingOfTheFile) {
  testsupport::TempDir dir;
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"UTF-8", "Панель"},
      {"UTF-8 with a mark", "\xEF\xBB\xBFNAME Панель"},
      {"CP1251", "\xCF\xE0\xED\xE5\xEB\xFC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The byte-order mark has to be the first bytes of the file, so that case carries its own NAME
    // key after the mark; the others get the key put in front of the name here.
    const std::string header =
        (c.name.rfind("\xEF\xBB\xBF", 0) == 0 ? c.name : "NAME " + c.name) + "\r\nGAIN 3\r\n";
    TAntDiagramm pattern;
    std::string error;
    ASSERT_TRUE(pattern.LoadFromMSIFile(WriteFile(dir, "named.msi", PatternText(360, 360, header)), error)) << error;
    EXPECT_EQ(pattern.NAME, "Панель");
    EXPECT_EQ(pattern.GAIN, 3);
  }
}

TEST(AntDiagramm, UnreadableAndLoneValueLines) {
  testsupport::TempDir dir;
  std::string text = PatternText(360, 360);
  // Replaces the first match only; the horizontal block comes first, so the vertical rows keep
  // their text. The leading line break ties the match to the start of a row. What follows the
  // match stays: row 12 ends up with abc00000 as its value.
  const auto replaceLine = [&](const std::string& from, const std::string& to) { text.replace(text.find(from), from.size(), to); };
  replaceLine("\r\n12 1.2", "\r\n12\tabc");
  replaceLine("\r\n13 1.3", "\r\n13");
  TAntDiagramm pattern;
  pattern.HorVals[13] = 42;
  std::string error;
  ASSERT_TRUE(pattern.LoadFromMSIFile(WriteFile(dir, "odd.msi", text), error)) << error;
  // An unreadable value does not refuse the file but is stored as 999. Taken as dB that is a
  // factor of about 1e-50, practically no field in that direction.
  EXPECT_EQ(pattern.HorVals[12], 999);
  EXPECT_EQ(pattern.HorVals[13], 42) << "a line holding only an angle keeps the value";
  EXPECT_NEAR(pattern.HorVals[14], 1.4, 1e-12);
}

TEST(AntDiagramm, AnIncompleteFileLeavesThePatternAsItWas) {
  testsupport::TempDir dir;
  TAntDiagramm before;
  std::string error;
  ASSERT_TRUE(before.LoadFromMSIFile(WriteFile(dir, "first.msi", PatternText(360, 360, "NAME first\nGAIN 3\n")), error));
  struct Case {
    const char* what;
    std::string text;
    const char* reason;
  };
  // Both block headers must be present and the last header needs 360 rows below it. The third text
  // lacks the vertical header and has too few rows as well; the row count is what gets reported.
  // Each case works on a copy of a loaded pattern, which a refused file must leave alone.
  const Case cases[] = {
      {"no vertical block", PatternText(360, -1), "VERTICAL 360"},
      {"no horizontal block", PatternText(-1, 360), "HORIZONTAL 360"},
      {"200 lines after a header", PatternText(200, -1), "меньше 360"},
      {"359 lines after the last header", PatternText(360, 359), "меньше 360"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAntDiagramm pattern = before;
    error.clear();
    EXPECT_FALSE(pattern.LoadFromMSIFile(WriteFile(dir, "bad.msi", c.text), error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(pattern.HorVals, before.HorVals);
    EXPECT_EQ(pattern.VertVals, before.VertVals);
    EXPECT_EQ(pattern.NAME, "first");
    EXPECT_EQ(pattern.GAIN, 3);
    EXPECT_EQ(pattern.antFileName, before.antFileName);
    EXPECT_FALSE(pattern.isEmpty);
  }
  TAntDiagramm pattern = before;
  EXPECT_FALSE(pattern.LoadFromMSIFile((dir / "missing.msi").string(), error));
  EXPECT_NE(error.find("missing.msi"), std::string::npos);
  EXPECT_EQ(pattern.HorVals, before.HorVals);
}

// Angles wrap round the circle, and between whole degrees the attenuation is interpolated in dB:
// 359.5 lies midway between 6 dB at 359 and 2 dB at 0, so it takes 4 dB, a factor of about 0.631.
TEST(AntDiagramm, FactorsInterpolateAndTurn) {
  TAntDiagramm pattern;
  EXPECT_EQ(pattern.GetHorVal(0), 0) << "an empty pattern";
  pattern.HorVals[359] = 6;
  pattern.HorVals[0] = 2;
  pattern.HorVals[270] = 20;
  pattern.VertVals[5] = 40;
  pattern.isEmpty = false;
  EXPECT_DOUBLE_EQ(pattern.GetHorVal(359.5), std::pow(10.0, -4.0 / 20));
  EXPECT_DOUBLE_EQ(pattern.GetHorVal(-90), pattern.GetHorVal(270));
  EXPECT_DOUBLE_EQ(pattern.GetHorVal(270), 0.1);
  EXPECT_DOUBLE_EQ(pattern.GetHorVal(720), pattern.GetHorVal(0));
  EXPECT_DOUBLE_EQ(pattern.GetVertVal(5), 0.01);
  // An attenuation of -1e6 dB asks for 10^50000, beyond the range of a double; the getter answers
  // 0, so no infinity reaches the field.
  pattern.HorVals[1] = -1e6;
  EXPECT_EQ(pattern.GetHorVal(1), 0) << "an overflowing factor gives 0";
}

// The text form is 360 pieces with three decimals, each closed by ';'. A full horizontal text
// clears isEmpty; a vertical text does not, and neither does a short horizontal one, though its
// readable pieces are still stored.
TEST(AntDiagramm, ValueTexts) {
  TAntDiagramm cleared;
  std::string zeros;
  for (int i = 0; i < 360; ++i) zeros += "0.000;";
  EXPECT_EQ(cleared.GenHorValString(), zeros);
  TAntDiagramm read;
  read.HorVals[3] = 7;
  read.FillVertVals(zeros);
  EXPECT_TRUE(read.isEmpty) << "the vertical text does not mark the pattern loaded";
  read.FillHorVals(zeros);
  EXPECT_FALSE(read.isEmpty);
  EXPECT_EQ(read.HorVals[3], 0);
  TAntDiagramm partial;
  partial.HorVals[2] = 9;
  partial.FillHorVals("1.5;x;2,5");
  EXPECT_EQ(partial.HorVals[0], 1.5);
  EXPECT_EQ(partial.HorVals[1], 0);
  EXPECT_EQ(partial.HorVals[2], 2.5) << "the last piece counts without its ';'";
  EXPECT_TRUE(partial.isEmpty);
  partial.FillHorVals("");
  EXPECT_EQ(partial.HorVals[0], 1.5);
}

// An antenna at the origin pointing along y with a flat 0 dB pattern and 10 W.
std::unique_ptr<TPointAntenna> FlatAntenna(const TXYZ& at = {0, 0, 0}) {
  auto antenna = std::make_unique<TPointAntenna>(at);
  antenna->EMPower = 10;
  // No file is loaded, so the flag has to be cleared by hand: an empty pattern returns a factor of
  // 0 and the field would vanish. The zeros in the pattern then mean a factor of 1.
  antenna->AntDiagram.isEmpty = false;
  return antenna;
}

TEST(PointAntenna, FieldOnTheAxisAndItsEdges) {
  auto antenna = FlatAntenna();
  EXPECT_DOUBLE_EQ(antenna->CalcEAtPoint({0, 10, 0}), std::sqrt(300.0) / 10);
  EXPECT_NEAR(antenna->CalcPPEAtPoint({0, 10, 0}), 0.79576, 3e-5);
  // The field is sqrt(30 * 10 W) / 10 m, about 1.732 V/m, and the flux density is its square over
  // 3.77: 3 / 3.77 = 0.795756. The direct formula here gives 0.795775; the rounded 3.77 accounts
  // for the gap of 2e-5, hence the tolerance.
  EXPECT_NEAR(antenna->CalcPPEAtPoint({0, 10, 0}), 100 * 10 * 1 / (4 * M_PI * 100), 3e-5);
  // Half a metre gives the field of a whole metre, so the distance has a floor and the field does
  // not grow without limit close to the antenna.
  EXPECT_DOUBLE_EQ(antenna->CalcEAtPoint({0, 0.5, 0}), antenna->CalcEAtPoint({0, 1, 0}));
  antenna->AntDiagram.HorVals[0] = 3;
  EXPECT_NEAR(antenna->CalcEAtPoint({0, 10, 0}) / (std::sqrt(300.0) / 10), 0.70795, 1e-5);
  EXPECT_EQ(antenna->GetE(0, 0, 0), 0);
  TPointAntenna empty;
  empty.EMPower = 10;
  EXPECT_EQ(empty.CalcEAtPoint({0, 10, 0}), 0);
  EXPECT_EQ(empty.GetDistanceByPPE(10, 0, 0), 0);
}

TEST(PointAntenna, TheContourIncludesTheSurfaceFactor) {
  auto antenna = FlatAntenna();
  // The inverse of the flux density: a level of 10 needs a squared field of 37.7, so r = sqrt(300
  // / 37.7) = 2.821 m. Kf multiplies the field, so doubling it doubles the distance to 5.642 m.
  EXPECT_NEAR(antenna->GetDistanceByPPE(10, 0, 0), 2.821, 1e-3);
  antenna->Kf = 2;
  const double r = antenna->GetDistanceByPPE(10, 0, 0);
  EXPECT_NEAR(r, 5.642, 1e-3);
  EXPECT_NEAR(antenna->CalcPPEAtPoint({0, r, 0}), 10, 1e-9) << "the computed field reaches the level there";
  EXPECT_EQ(antenna->GetDistanceByPPE(0, 0, 0), 0);
}

TEST(PointAntenna, GainAndDirectionSetters) {
  TPointAntenna antenna;
  EXPECT_EQ(antenna.Ga, 1);
  EXPECT_EQ(antenna.Na, 1);
  EXPECT_EQ(antenna.Kf, 1);
  // The gain is stored as a power ratio, 10^(dB/10), so 10 dB gives 10. A negative gain is ignored
  // and the former ratio stays. Writing Ga directly passes by that rule; GainDB then answers 0 for
  // a ratio of 0, which has no logarithm.
  antenna.SetGainDB(10);
  EXPECT_DOUBLE_EQ(antenna.Ga, 10);
  EXPECT_DOUBLE_EQ(antenna.GainDB(), 10);
  antenna.SetGainDB(-3);
  EXPECT_DOUBLE_EQ(antenna.Ga, 10);
  antenna.Ga = 0;
  EXPECT_EQ(antenna.GainDB(), 0);

  antenna.SetDirection({0, 0, 5});
  EXPECT_EQ(antenna.Direction.z, 1);
  EXPECT_EQ(antenna.Direction.x, 0);
  EXPECT_DOUBLE_EQ(antenna.DirectionVertAngle(), 90);
  antenna.SetDirection({0, 0, 0});
  EXPECT_EQ(antenna.Direction.z, 1) << "a zero vector is ignored";
  antenna.SetDirection({1, 0, 0});
  // Each angle setter turns the vector and keeps the other angle: 90 degrees from the x axis gives
  // y, and raising the vector to 30 afterwards leaves the horizontal angle at 90.
  antenna.SetDirectionHorizAngle(90);
  EXPECT_NEAR(antenna.Direction.x, 0, 1e-15);
  EXPECT_NEAR(antenna.Direction.y, 1, 1e-15);
  EXPECT_NEAR(antenna.Direction.z, 0, 1e-15);
  antenna.SetDirectionVertAngle(30);
  EXPECT_NEAR(antenna.DirectionVertAngle(), 30, 1e-12);
  EXPECT_NEAR(antenna.DirectionHorizAngle(), 90, 1e-12);
  antenna.SetPosition({1, 2, 3});
  antenna.SetPosition({1.00005, 2, 3});
  EXPECT_EQ(antenna.Position.x, 1);
}

TEST(EmiCalcPoint, TotalsOverTheVisibleAntennasOfTheManager) {
  TEmiManager manager;
  TPointAntenna* a = manager.AddSource(FlatAntenna({0, 0, 0}));
  TPointAntenna* b = manager.AddSource(FlatAntenna({0, 20, 0}));
  // Turned back towards the first antenna, so the point midway lies on both axes at 10 m. Flux
  // densities add up, 2 * 3 / 3.77 = 1.592, while field strengths combine as the root of the
  // summed squares, sqrt(6) = 2.449 V/m.
  b->Direction = {0, -1, 0};
  TEmiCalcPoint* cp = manager.AddCalcPoint(std::make_unique<TEmiCalcPoint>());
  cp->Position = {0, 10, 0};
  const double one = std::sqrt(300.0) / 10;
  EXPECT_DOUBLE_EQ(cp->PPE(), 2 * one * one / 3.77);
  EXPECT_DOUBLE_EQ(cp->E(), std::sqrt(2.0) * one);
  EXPECT_EQ(cp->SourcesCount(), 2);
  double e = 0;
  double ppe = 0;
  cp->MassGetEmiVals(e, ppe);
  EXPECT_DOUBLE_EQ(e, std::sqrt(2 * one * one));
  EXPECT_DOUBLE_EQ(ppe, 2 * one * one / 3.77);
  EXPECT_DOUBLE_EQ(cp->DistFromSrc(1), 10);
  // An index outside the list gives -1 for the distance and the angles, whereas SrcE throws for
  // it.
  EXPECT_EQ(cp->DistFromSrc(5), -1);
  EXPECT_EQ(cp->HorAngFromSrc(5), -1);
  EXPECT_EQ(cp->VertAngFromSrc(-1), -1);
  EXPECT_EQ(cp->HorAngFromSrc(0), 0) << "on the axis";
  EXPECT_DOUBLE_EQ(cp->SrcE(0), one);
  EXPECT_THROW(cp->SrcE(2), std::out_of_range);

  b->Visible = false;
  EXPECT_DOUBLE_EQ(cp->E(), one) << "a hidden antenna contributes nothing";
  cp->MassGetEmiVals(e, ppe);
  EXPECT_DOUBLE_EQ(e, one);
  (void)a;

  // An antenna whose line-of-sight query fails makes the totals fail.
  manager.BodyBetweenQuery = [](const TXYZ&, const TXYZ&) -> bool { throw std::runtime_error("query failed"); };
  EXPECT_THROW(cp->E(), std::runtime_error);
  EXPECT_THROW(cp->MassGetEmiVals(e, ppe), std::runtime_error);

  // The manager hands a removed point back.
  std::unique_ptr<TEmiCalcPoint> back = manager.DeleteCalcPoint(cp);
  EXPECT_EQ(back.get(), cp);
  EXPECT_EQ(manager.CalcPointsCount(), 0);
  EXPECT_EQ(manager.DeleteCalcPoint(cp), nullptr);
  TEmiCalcPoint alone;
  alone.MassGetEmiVals(e, ppe);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(ppe, 0);
}

// Every EMI point is a custom EMI point: named, placed, visible when made and without a manager
// until one takes it.
TEST(EmiCalcPoint, APointIsACustomPointOfItsManager) {
  TEmiManager manager;
  auto made = std::make_unique<TEmiCalcPoint>();
  TCustomEmiCalcPoint& custom = *made;
  EXPECT_TRUE(custom.Visible);
  EXPECT_EQ(custom.Manager, nullptr);
  EXPECT_TRUE(custom.Name.empty());
  custom.Name = "Точка 1";
  custom.Position = {1, 2, 3};
  TEmiCalcPoint* listed = manager.AddCalcPoint(std::move(made));
  EXPECT_EQ(custom.Manager, &manager);
  EXPECT_EQ(listed->Name, "Точка 1");
  EXPECT_EQ(listed->Position.z, 3);
  EXPECT_STREQ(listed->ClassName(), "TEmiCalcPoint");
  // The inspector reads and writes the name through the point's property table.
  EXPECT_EQ(TIniPersist::GetPropValue(*listed, "Name"), "Точка 1");
  TIniPersist::SetPropFromString(*listed, "Name", "Точка 2");
  EXPECT_EQ(custom.Name, "Точка 2");
}

TEST(EmiCalcPoint, ABuildingBetweenCutsTheFieldWhenTheManagerShields) {
  TWorld world;
  TEmiManager& manager = *world.EMIManager;
  manager.AddSource(FlatAntenna({0, 0, 5}));
  // The building spans y from 8 to 12 and reaches up to z 20, so the level ray at z 5 to the point
  // at y 20 passes through it, while the ray to y 5 ends short of it. Shielding is on without
  // being asked for; switched off, the far point gets sqrt(300) / 20, about 0.866 V/m.
  tracetest::AddBuilding(world, {-5, 8, 0}, {5, 12, 20});
  TEmiCalcPoint* behind = manager.AddCalcPoint(std::make_unique<TEmiCalcPoint>());
  behind->Position = {0, 20, 5};
  TEmiCalcPoint* before = manager.AddCalcPoint(std::make_unique<TEmiCalcPoint>());
  before->Position = {0, 5, 5};
  EXPECT_EQ(behind->E(), 0);
  EXPECT_DOUBLE_EQ(before->E(), std::sqrt(300.0) / 5);
  manager.UseShielding = false;
  EXPECT_DOUBLE_EQ(behind->E(), std::sqrt(300.0) / 20);
}

}  // namespace

namespace {

TEST(AntennaPatternCommand, TheFilesGainBecomesTheAntennasGainAndARefusedFileChangesNothing) {
  testsupport::TempDir dir;
  TPointAntenna antenna;
  antenna.SetGainDB(3);
  std::string error;
  ASSERT_TRUE(antenna.LoadPatternFile(WriteFile(dir, "good.msi", PatternText(360, 360)), error)) << error;
  EXPECT_DOUBLE_EQ(antenna.GainDB(), 17);
  EXPECT_EQ(antenna.AntDiagram.NAME, "Panel 900");
  EXPECT_FALSE(antenna.AntDiagram.isEmpty);

  const auto before = antenna.AntDiagram.HorVals;
  // The refused file names a gain of 5, so 17 surviving shows that the gain is not taken over from
  // a file whose pattern fails to load.
  EXPECT_FALSE(antenna.LoadPatternFile(WriteFile(dir, "bad.msi", PatternText(360, -1, "NAME other\nGAIN 5\n")), error));
  EXPECT_NE(error.find("VERTICAL 360"), std::string::npos) << error;
  EXPECT_DOUBLE_EQ(antenna.GainDB(), 17);
  EXPECT_EQ(antenna.AntDiagram.HorVals, before);
  EXPECT_EQ(antenna.AntDiagram.NAME, "Panel 900");
}

TEST(AntennaProperties, ThePositionAndTheGainAreWrittenThroughTheirRules) {
  TPointAntenna antenna({1, 2, 3});
  TIniPersist::SetPropFromString(antenna, "PosZ", "7.5");
  EXPECT_EQ(antenna.Position.x, 1);
  EXPECT_EQ(antenna.Position.y, 2);
  EXPECT_EQ(antenna.Position.z, 7.5);
  TIniPersist::SetPropFromString(antenna, "GainDB", "10");
  EXPECT_DOUBLE_EQ(antenna.Ga, 10);
  TIniPersist::SetPropFromString(antenna, "GainDB", "-3");
  EXPECT_DOUBLE_EQ(antenna.Ga, 10) << "refused";
  TIniPersist::SetPropFromString(antenna, "ShowPDU", "False");
  EXPECT_FALSE(antenna.ShowPDU);
  EXPECT_EQ(TIniPersist::GetPropValue(antenna, "ShowDiagramm"), "False");
  TIniPersist::SetPropFromString(antenna, "Name", "БС");
  EXPECT_EQ(antenna.Name, "БС");
  EXPECT_THROW(TIniPersist::SetPropFromString(antenna, "EMPower", "много"), EConvertError);
}

TEST(EmiManagerPlacement, PlacedAntennasAndPointsAreNumberedFromTheCountBeforeThem) {
  TEmiManager manager;
  TPointAntenna* antenna = manager.PlaceAntenna({1, 2, 30});
  EXPECT_EQ(antenna->Name, "Антенна #1");
  EXPECT_EQ(antenna->Position.z, 30);
  EXPECT_EQ(antenna->Manager, &manager);
  EXPECT_EQ(manager.PlaceAntenna({})->Name, "Антенна #2");
  TEmiCalcPoint* point = manager.PlaceCalcPoint({0, 5, 1.5});
  // Points are counted apart from antennas: two antennas exist by now and the first point is still
  // number 1.
  EXPECT_EQ(point->Name, "Точка #1");
  EXPECT_EQ(point->Position.y, 5);
  EXPECT_EQ(point->Manager, &manager);
  EXPECT_EQ(manager.PlaceCalcPoint({})->Name, "Точка #2");
  EXPECT_EQ(manager.CalcPointsCount(), 2);
}

}  // namespace
