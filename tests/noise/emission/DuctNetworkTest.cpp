// The attenuation of a duct network and its protocol blocks in the room-protocol style.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/DuctNetwork.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "support/EmissionFixture.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectSymbolAt;

namespace {

// Checks that a duct network's attenuation is summed band by band and that its protocol blocks
// come out with the right rows, captions and citations. A case fills the element lists returned by
// Vent(), then lets GetVentset sum them or VentsetToExcel write them on a fresh sheet. One case
// reaches the same blocks through EmissionSoundPower, where captions and citations follow the
// method of the source. Expected figures rest on the known duct tables of the base fixture, such
// as 0.5 dB per metre for the round duct in band 1.
class DuctNetwork : public testsupport::KnownDuctTablesTest {
 protected:
  // One element of every kind, each list filled in reverse of the processing order.
  void EveryKind() {
    // The three branch areas add up to 1, equal to the main duct, so the areas alone give 10lg(1 /
    // 0.25), about 6.0 dB, for the branch F1.
    TNRazvetvlenie branching;
    branching.Fm = 1;
    branching.F1 = 0.25;
    branching.F2 = 0.25;
    branching.F3 = 0.5;
    Vent().Razvetvlenie = {branching};
    TNIzmenenie change;
    change.SechenieDo = 300;
    change.Fdo = 0.1;
    change.Fposle = 0.4;
    Vent().Izmenenie = {change};
    TNOtragenie end;
    end.D = 400;
    end.isFlare = true;
    Vent().Otragenie = {end};
    TNGlushitel silencer;
    silencer.Name = "ГП-1";
    silencer.Val = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Vent().Glushitel = {silencer};
    TNPovorot bend;
    bend.PovorotTip = 4;
    bend.D = 500;
    Vent().Povorot = {bend};
    TNVozduhovod duct;
    duct.CircleFlag = 1;
    duct.Sechenie = 250;
    duct.L = 3;
    Vent().Vozduhovod = {duct};
  }

};

// The isempty flag tells a network without elements from one whose elements attenuate 0 dB; the
// sums alone look the same in both.
TEST_F(DuctNetwork, AnEmptyNetworkAttenuatesNothingAndWritesNothing) {
  const TSoundVals sum = GetVentset(Data());
  EXPECT_TRUE(sum.isempty);
  EXPECT_EQ(Bands(sum.Okt), std::vector<double>(9, 0));
  env->StartProtocol(false);
  VentsetToExcel(Data());
  EXPECT_EQ(env->CurRow(), 0);
}

TEST_F(DuctNetwork, ASilencerIsTheOnlyElementWithA31HzBand) {
  TNGlushitel silencer;
  silencer.Val = {4, 4, 4, 4, 4, 4, 4, 4, 4};
  // With useL set the silencer's values count per metre: 4 dB times 1.5 m gives 6 dB.
  silencer.useL = true;
  silencer.L = 1.5;
  Vent().Glushitel = {silencer};
  const TSoundVals sum = GetVentset(Data());
  EXPECT_FALSE(sum.isempty);
  EXPECT_EQ(sum.Okt[0], 6);
  EXPECT_EQ(sum.Okt[8], 6);
}

// In bands 1 to 8 the round duct gives 0.5 * 2 = 1 dB, the rectangular one 0.25 * 4 = 1 dB and the
// default bend 1 dB, 3 dB together. Band 0 stays at 0 because none of these kinds has a value
// there.
TEST_F(DuctNetwork, ElementsAddUpBandByBand) {
  TNVozduhovod circular, rectangular;
  circular.CircleFlag = 1;
  circular.L = 2;
  rectangular.CircleFlag = 0;
  rectangular.L = 4;
  Vent().Vozduhovod = {circular, rectangular};
  TNPovorot bend;
  Vent().Povorot = {bend};
  const TSoundVals sum = GetVentset(Data());
  EXPECT_EQ(sum.Okt[0], 0);
  for (int band = 1; band < kOktavCount; ++band) EXPECT_DOUBLE_EQ(sum.Okt[band], 0.5 * 2 + 0.25 * 4 + 1) << band;
}

TEST_F(DuctNetwork, AnElementThatAttenuatesNothingStillCounts) {
  TNIzmenenie change;  // no area after the change
  change.Fdo = 0.5;
  Vent().Izmenenie = {change};
  TNRazvetvlenie branching;  // no branch areas
  Vent().Razvetvlenie = {branching};
  const TSoundVals sum = GetVentset(Data());
  // An element was present, so the sum is not empty although all nine bands are zero. This is what
  // makes the protocol below write its blocks.
  EXPECT_FALSE(sum.isempty);
  EXPECT_EQ(Bands(sum.Okt), std::vector<double>(9, 0));

  platform::Worksheet& sheet = env->StartProtocol(false);
  VentsetToExcel(Data());
  EXPECT_EQ(sheet.Text(1, 1), "Снижение уровня звуковой мощности при резком изменении сечения, DLис, дБ");
  EXPECT_EQ(BandTexts(sheet, 1), std::vector<std::string>(9, "0.0"));
  EXPECT_EQ(sheet.Text(3, 1), "Снижение уровня звуковой мощности в разветвлении воздуховода, DLрв, дБ");
  EXPECT_EQ(BandTexts(sheet, 3), std::vector<std::string>(9, "0.0"));
  // The change takes rows 1 and 2 and the branching rows 3 to 5, which puts the sum in row 6.
  EXPECT_EQ(sheet.Text(6, 1), "Суммарное снижение звуковой мощности, DLpсети, дБ");
  EXPECT_EQ(env->CurRow(), 6);
}

TEST_F(DuctNetwork, BlocksComeInTheOrderOfTheKindsInTheRoomProtocolStyle) {
  EveryKind();
  Vent().useSP = true;  // the room protocol cites reference [4] all the same
  platform::Worksheet& sheet = env->StartProtocol(false);
  // CurRow holds the last row already used, so the first block starts one below it, in row 4.
  env->world.ExcelReport->CurRow = 3;
  VentsetToExcel(Data());
  const int r = 4;
  // The delta field is the position, counted from 1 in characters, of the D in the label that must
  // be shown as a Greek letter. In the duct's label it is character 50.
  struct Block {
    int row;
    std::string label;
    int delta;
    std::string citation;
  };
  const std::vector<Block> blocks = {
      {r, "Снижение уровня звуковой мощности в воздуховоде, DLвв, дБ", 50, "табл. 21 [4]"},
      {r + 2, "Снижение уровня звуковой мощности при повороте, DLп, дБ", 49, "табл. 23 [4]"},
      {r + 4, "Снижение уровня звуковой мощности в шумоглушителе, DLгл, дБ", 52, "Исходные данные"},
      {r + 5, "Снижение уровня звуковой мощности при отражении от открытого конца воздуховода, DLк, дБ", 81,
       "табл. 25 [4]"},
      {r + 6, "Снижение уровня звуковой мощности при резком изменении сечения, DLис, дБ", 65, "ф-лы (33-36) [4]"},
      {r + 8, "Снижение уровня звуковой мощности в разветвлении воздуховода, DLрв, дБ", 63, "ф-ла (37) [4]"},
      {r + 11, "Суммарное снижение звуковой мощности, DLpсети, дБ", 39, "ф-ла (65) [6]"},
  };
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.row);
    EXPECT_EQ(sheet.Text(b.row, 1), b.label);
    EXPECT_EQ(sheet.Text(b.row, 4), b.citation);
    ExpectSymbolAt(sheet, b.row, 1, b.delta, "D");
  }
  // The blocks take 2 + 2 + 1 + 1 + 2 + 3 = 11 rows, so the sum stands in row 15 and CurRow stays
  // on it.
  EXPECT_EQ(env->CurRow(), r + 11);
  // The duct's two rows: its size and its length, its values merged over both rows.
  EXPECT_EQ(sheet.Text(r, 2), "сечение, мм");
  EXPECT_EQ(sheet.Text(r, 3), "250");
  EXPECT_EQ(sheet.Text(r + 1, 2), "длина, м");
  EXPECT_EQ(sheet.Text(r + 1, 3), "3.00");
  // The table's 0.5 dB per metre times 3 m; band 0 has no duct value and prints as zero, not as a
  // dash.
  EXPECT_EQ(BandTexts(sheet, r)[1], "1.5");
  EXPECT_EQ(BandTexts(sheet, r)[0], "0.0");
  for (int col : {1, 4, 5, 9, 13, 14, 15})
    EXPECT_EQ(sheet.MergeAreaOf(r, col), (platform::TCellRange{r, col, r + 1, col})) << col;
  // The size and the length need a row each, so the parameter name must stay out of the merge.
  EXPECT_FALSE(sheet.MergeAreaOf(r, 2).has_value());
  EXPECT_EQ(sheet.RowHeight(r), 16);
  // The bend: its kind's name from the table, small, and its width.
  EXPECT_EQ(sheet.Text(r + 2, 2), "тип");
  EXPECT_EQ(sheet.Text(r + 2, 3), "отвод с лопатками");
  EXPECT_EQ(sheet.Format(r + 2, 3).Font.Size, 7);
  EXPECT_EQ(sheet.RowHeight(r + 2), 30);
  EXPECT_EQ(sheet.Text(r + 3, 2), "ширина, мм");
  EXPECT_EQ(sheet.Text(r + 3, 3), "500");
  // The silencer: one row, its name.
  EXPECT_EQ(sheet.Text(r + 4, 3), "ГП-1");
  EXPECT_EQ(BandTexts(sheet, r + 4)[0], "1.0");
  // A silencer has no parameter to name, so its label spreads over column 2 as well.
  EXPECT_EQ(sheet.MergeAreaOf(r + 4, 1), (platform::TCellRange{r + 4, 1, r + 4, 2}));
  // The open end.
  EXPECT_EQ(sheet.Text(r + 5, 2), "диаметр или корень из площади, мм");
  EXPECT_EQ(sheet.Format(r + 5, 2).Font.Size, 7);
  EXPECT_EQ(sheet.Text(r + 5, 3), "400");
  EXPECT_EQ(sheet.RowHeight(r + 5), 40);
  EXPECT_EQ(BandTexts(sheet, r + 5)[1], "4.0");
  // The section change in the room style.
  EXPECT_EQ(sheet.Text(r + 6, 2), "размер сечения до изменения,мм");
  EXPECT_EQ(sheet.Text(r + 7, 2), "площадь сечения до/после изменения,м2");
  EXPECT_EQ(sheet.Text(r + 7, 3), " 0.1 / 0.4");
  EXPECT_EQ(sheet.RowHeight(r + 6), 24);
  EXPECT_EQ(sheet.RowHeight(r + 7), 28);
  // The branching: three rows.
  EXPECT_EQ(sheet.Text(r + 8, 2), "магистральный вв, м2");
  EXPECT_EQ(sheet.Text(r + 8, 3), "1");
  EXPECT_EQ(sheet.Text(r + 9, 2), "рассматриваемое ответвление, м2");
  EXPECT_EQ(sheet.Text(r + 9, 3), "0.25");
  EXPECT_EQ(sheet.Text(r + 10, 2), "площадь всех ответвлений, м2");
  // The total of all three branches, 0.25 + 0.25 + 0.5, and not the area of the main duct, which
  // happens to be equal.
  EXPECT_EQ(sheet.Text(r + 10, 3), "1");
  EXPECT_EQ(sheet.MergeAreaOf(r + 8, 7), (platform::TCellRange{r + 8, 7, r + 10, 7}));
  EXPECT_EQ(sheet.RowHeight(r + 10), 18);
  // The sum.
  const TSoundVals sum = GetVentset(Data());
  EXPECT_EQ(BandTexts(sheet, r + 11)[3], FormatFloat("0.0", sum.Okt[3]));
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(DuctNetwork, TheSourcePowerStyleCitesTheMethodOfTheFan) {
  EveryKind();
  // These two changes make the open end and the bend cite other tables than in the room protocol
  // above: table 5 instead of 25, and table 22 instead of 23.
  Vent().Otragenie[0].isFlare = false;
  Vent().Povorot[0].PovorotTip = 1;
  snd->InitialData.SoundTip = kSoundTipVentilation;
  Vent().useKat = true;
  // The levels only feed the source; no assertion below reads a figure that comes from them.
  Vent().KatIn = {80, 80, 80, 80, 80, 80, 80, 80, 80};
  Vent().isPritok = true;
  // The citations are listed in block order: duct, bend, open end, section change, branching. The
  // silencer is left out because it cites no method.
  struct Case {
    bool useSP;
    std::vector<std::string> citations;
    std::string branching;
  };
  const std::vector<Case> cases = {
      {true,
       {"табл. 7.1 [17]", "табл. 7.2 [17]", "табл. 7.5 [17]", "ф-лы (16-19) [17]", "ф-ла (20) [17]"},
       "Снижение уровня звуковой мощности в разветвлении воздуховода, DLwв, дБ"},
      {false,
       {"табл. 21 [4]", "табл. 22 [4]", "табл. 5 [4]", "ф-лы (33-36) [4]", "ф-ла (37) [4]"},
       "Снижение уровня звуковой мощности в разветвлении воздуховода, DLрв, дБ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.useSP);
    Vent().useSP = c.useSP;
    platform::Worksheet& sheet = env->StartProtocol(false);
    EmissionSoundPower(snd->InitialData, false);
    // The source writes rows of its own before the network, so the first block is searched for by
    // its label. From there the row offsets are those of the room protocol.
    const int r = env->FindRow("Снижение уровня звуковой мощности в воздуховоде, DLвв, дБ");
    ASSERT_GT(r, 0);
    EXPECT_EQ(sheet.Text(r, 4), c.citations[0]);
    EXPECT_EQ(sheet.Text(r + 2, 4), c.citations[1]);
    EXPECT_EQ(sheet.Text(r + 5, 4), c.citations[2]);
    EXPECT_EQ(sheet.Text(r + 6, 4), c.citations[3]);
    EXPECT_EQ(sheet.Text(r + 6, 2), "меньший размер сечения до изменения,мм");
    EXPECT_EQ(sheet.Text(r + 8, 4), c.citations[4]);
    EXPECT_EQ(sheet.Text(r + 8, 1), c.branching);
    EXPECT_EQ(sheet.Text(r + 11, 1), c.useSP ? "Суммарное снижение звуковой мощности, DLwсети, дБ"
                                             : "Суммарное снижение звуковой мощности, DLpсети, дБ");
    ExpectGreekStandInsOnly(sheet);
  }
}

// The two ducts are 3 m and 7 m long, so reversing them really changes the order of summing. The
// bands are compared exactly, without a tolerance.
TEST_F(DuctNetwork, TheSumDoesNotDependOnTheOrderOfEntry) {
  EveryKind();
  TNVozduhovod second = Vent().Vozduhovod[0];
  second.L = 7;
  Vent().Vozduhovod.push_back(second);
  const TSoundVals forward = GetVentset(Data());
  std::reverse(Vent().Vozduhovod.begin(), Vent().Vozduhovod.end());
  const TSoundVals backward = GetVentset(Data());
  EXPECT_EQ(Bands(forward.Okt), Bands(backward.Okt));
  // Band 1 by element: ducts 0.5 * 10 = 5, bend 1.5, silencer 2, open end 4, section change about
  // 1.9 and branching about 6.0, in all about 20.5 dB.
  EXPECT_NEAR(forward.Okt[1], 0.5 * 10 + 1.5 + 2 + 4 + 10 * std::log10(25.0 / 16) + 10 * std::log10(4.0),
              1e-9);
}

TEST_F(DuctNetwork, WithoutTheDatabaseTheTablesGiveNothing) {
  TNVozduhovod duct;
  duct.L = 3;
  Vent().Vozduhovod = {duct};
  // Moving the module out leaves the global pointer null during the call. It is put back before
  // the check, so that later tests find the database again.
  std::unique_ptr<TSQLiteDM> module = std::move(SQLiteDM);
  const TSoundVals sum = GetVentset(Data());
  SQLiteDM = std::move(module);
  EXPECT_EQ(Bands(sum.Okt), std::vector<double>(9, 0));
}

}  // namespace
