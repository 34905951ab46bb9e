// The acoustic constant of a room by SP 254.1325800.2016: the air attenuation table, formula (5),
// tabulated and computed mean absorption, screens and objects in the room, and the protocol rows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomConstantSP254.h"
#include "noise/rooms/RoomConstantSnip.h"
#include "noise/rooms/RoomsTestSupport.h"

using namespace roomstest;
using testsupport::BandTexts;
using testsupport::ExpectSymbolAt;

namespace {

// Indices into the octave arrays of nine bands. These last three are the ones where air
// attenuation counts.
constexpr int k2000 = 6;
constexpr int k4000 = 7;
constexpr int k8000 = 8;

// A 10 x 5 x 3 m room calculated by SP 254 at 20 °C and 60 % humidity. The tests change one input
// at a time, call CalcBpom and read the results from room->SoundProps, where each call overwrites
// those of the call before.
class RoomSP254Constant : public RoomAcousticsTest {
 protected:
  RoomSP254Constant() {
    room->SoundProps.CalcMethod = 1;
    room->SoundProps.Temperature = 20;
    room->SoundProps.Humidity = 60;
    room->SoundProps.RoomGeomType = kRoomProportionate;
  }
  // A screen of 4 x 1 m in plan and 2 m high: 20 m² of walls.
  TBody* AddScreen() {
    // The plan's perimeter is 10 m, times 2 m of height. The two sides absorb differently, 0.4 and
    // 0.6, so a side that is lost or counted twice changes the sum.
    TBody* screen = AddBodyInRoom(kBodyScreen, 2, 2, 6, 3, 2, "Экран");
    screen->GlobalWallProps.SoundProps.Absorption = Absorbing(0.4, "маты");
    screen->ShieldBackSideProps.SoundProps.Absorption = Absorbing(0.6, "войлок");
    return screen;
  }
  // Floor and ceiling give 2 · 50 m² and the walls 30 m · 3 m = 90 m², together 190. With an
  // absorption of 34 m² the mean is 34 / 190 = 0.179.
  static constexpr double kS = 190;
  static constexpr double kA = 34;
  static constexpr double kVolume = 150;
};

std::vector<std::string> Repeated(const std::string& text) {
  return std::vector<std::string>(kOktavCount, text);
}

}  // namespace

// First along humidity within a row, then between the rows: 15 °C lies midway between rows 0 and
// 1, so (0.0029 + 0.00235) / 2 = 0.002625.
TEST(SP254AirAttenuation, InterpolatesBetweenRowsAndEntries) {
  EXPECT_NEAR(GetSP254AirAttenuation(15, 50, k2000), 0.002625, 1e-12);
  EXPECT_NEAR(GetSP254AirAttenuationRow(0, 50, k2000), 0.0029, 1e-12);
  EXPECT_NEAR(GetSP254AirAttenuationRow(1, 50, k2000), 0.00235, 1e-12);
  EXPECT_NEAR(GetSP254AirAttenuationRow(1, 50, k4000), 0.00675, 1e-12);
  EXPECT_NEAR(GetSP254AirAttenuation(20, 60, k8000), 0.019, 1e-12);
  EXPECT_NEAR(GetSP254AirAttenuation(25, 20, k4000), (0.0155 + 0.01) / 2, 1e-12);
}

// Nothing is extrapolated. Temperatures of 5 and -40 °C read the 10 °C row, 35 and 100 °C the 30
// °C row, and a humidity beyond either end takes the end entry.
TEST(SP254AirAttenuation, UsesTheNearestRowAndEntryOutsideTheTable) {
  const struct {
    double t, humidity;
    int octave;
    double m;
  } cases[] = {{5, 5, k2000, 0.01},     {5, 95, k2000, 0.002},  {35, 5, k2000, 0.006},  {35, 95, k2000, 0.0035},
               {10, 10, k8000, 0.02},   {30, 80, k8000, 0.013}, {35, 95, k4000, 0.0058}, {-40, 40, k4000, 0.012},
               {100, 40, k4000, 0.0063}, {20, 0, k2000, 0.0092}};
  for (const auto& c : cases)
    EXPECT_NEAR(GetSP254AirAttenuation(c.t, c.humidity, c.octave), c.m, 1e-12) << c.t << " °C " << c.humidity << " %";
}

// Octaves outside the array, -1 and 9, give zero just as the low bands do, and so does a row index
// past the last row. Callers can therefore loop over all bands without a check.
TEST(SP254AirAttenuation, OnlyTheThreeHighBandsHaveOne) {
  for (int octave : {-1, 0, 5, 9}) EXPECT_EQ(GetSP254AirAttenuation(20, 60, octave), 0) << octave;
  EXPECT_EQ(GetSP254AirAttenuationRow(3, 60, k2000), 0);
}

TEST(SP254AlfaWithAir, LinearBelowPointTwoExponentialAbove) {
  EXPECT_NEAR(SP254AlfaWithAir(0.1, 0.1), 0.19, 1e-12);
  EXPECT_NEAR(SP254AlfaWithAir(0.1, 0.2), 1 - 0.9 * std::exp(-0.2), 1e-12);
  EXPECT_NEAR(SP254AlfaWithAir(0.1, 0), 0.1, 1e-12);
}

// Index has to equal the position in the list. Entry 0 is not a table row but the choice to
// compute the mean from the surfaces.
TEST(AlfaMeanList, RowsByIndex) {
  ASSERT_EQ(AlfaMeanList.size(), 4u);
  for (std::size_t i = 0; i < AlfaMeanList.size(); ++i) EXPECT_EQ(AlfaMeanList[i].Index, static_cast<int>(i));
  EXPECT_STREQ(AlfaMeanList[0].Name, "Расчёт по характеристикам поверхностей");
  EXPECT_EQ(AlfaMeanList[2].Values[0], 0.10);
  EXPECT_EQ(AlfaMeanList[3].Values[8], 0.14);
}

// With the mean ray length 4 · 150 / 190 = 3.16 m, the largest product of attenuation and path is
// 0.019 · 3.16 = 0.06. All bands therefore stay in the linear branch, which is why the expected
// value uses that formula alone.
TEST_F(RoomSP254Constant, ComputedFromTheSurfacesWithTheAirsShareAtHighBands) {
  const TOktavArray B = CalcBpom(Commander(), *room);
  const TRoomSoundProps& p = room->SoundProps;
  const double alfa0 = kA / kS;
  const double path = 4 * kVolume / kS;
  EXPECT_NEAR(p.avgRayLength, path, 1e-12);
  EXPECT_NEAR(p.Sogr, kS, 1e-9);
  const double m[] = {0.0022, 0.0057, 0.019};
  for (int i = 0; i < kOktavCount; ++i) {
    // At 8000 Hz this is 0.179 + 0.821 · 0.06 = 0.228, which raises B from 41.4 m² in the low
    // bands to about 56 m².
    const double alfa = i < k2000 ? alfa0 : alfa0 + (1 - alfa0) * m[i - k2000] * path;
    EXPECT_NEAR(p.Asurf[i], kA, 1e-9) << i;
    EXPECT_NEAR(p.AlfaMean0[i], alfa0, 1e-12) << i;
    EXPECT_NEAR(p.AlfaMean[i], alfa, 1e-12) << i;
    EXPECT_NEAR(p.Bpom[i], alfa * kS / (1 - alfa), 1e-9) << i;
    EXPECT_NEAR(p.Kdiff[i], GetKdifByAlfaMean(alfa), 1e-12) << i;
  }
  // The returned array and the one stored in the room must agree, since a caller may use either.
  EXPECT_EQ(B, p.Bpom);
}

TEST_F(RoomSP254Constant, BandsBelow2000HzIgnoreTheAir) {
  room->SoundProps.Temperature = 10;
  room->SoundProps.Humidity = 10;
  CalcBpom(Commander(), *room);
  // A copy, because the second CalcBpom overwrites the room's own results.
  const TRoomSoundProps cold = room->SoundProps;
  room->SoundProps.Temperature = 30;
  room->SoundProps.Humidity = 80;
  CalcBpom(Commander(), *room);
  // Exact equality is meant: below 2000 Hz the air must not enter the formula at all, not even as
  // a tiny term.
  for (int i = 0; i < k2000; ++i) {
    EXPECT_EQ(room->SoundProps.AlfaMean[i], cold.AlfaMean[i]) << i;
    EXPECT_EQ(room->SoundProps.AlfaMean[i], room->SoundProps.AlfaMean0[i]) << i;
  }
  EXPECT_NE(room->SoundProps.AlfaMean[k8000], cold.AlfaMean[k8000]);
}

// A table index replaces the computed mean, and the room's shape group picks the value within the
// entry. Absorbers and the screen are present to show that they no longer affect it.
TEST_F(RoomSP254Constant, TabulatedAlfaByShapeGroupIgnoresAbsorbersAndScreens) {
  TSoundAbsorber chairs;
  chairs.ASurface.fill(3);
  chairs.Count = 5;
  room->SoundProps.Absorbers = {chairs};
  AddScreen();
  room->SoundProps.AlfaMeanListIndex = 2;
  const struct {
    int group;
    double alfa0;
  } cases[] = {{kRoomFlat, 0.14}, {kRoomProportionate, 0.10}, {kRoomLong, 0.12}};
  for (const auto& c : cases) {
    room->SoundProps.RoomGeomType = c.group;
    platform::Worksheet& sheet = StartProtocol();
    CalcBpom(Commander(), *room);
    EXPECT_NEAR(room->SoundProps.AlfaMean0[0], c.alfa0, 1e-12) << c.group;
    EXPECT_NEAR(room->SoundProps.AlfaMean[0], c.alfa0, 1e-12) << c.group;
    // The screen would have made this 44; with a tabulated mean its 10 m² are left out.
    EXPECT_NEAR(room->SoundProps.Asurf[0], kA, 1e-9) << "A stays the surfaces' sum";
    // Five chairs of 3 m² each. The sum is still stored although the tabulated mean does not use
    // it.
    EXPECT_NEAR(room->SoundProps.AbsorbersSum[0], 15, 1e-9);
    for (int row = 1; row <= CurRow(); ++row) {
      // rfind with position 0 tests for a prefix, so a caption that merely contains the word
      // further on would pass.
      EXPECT_NE(sheet.Text(row, 1).rfind("Стена", 0), 0u) << "no surface rows";
      EXPECT_EQ(sheet.Text(row, 1).find("Экран"), std::string::npos) << "no screen rows";
    }
  }
}

// The list has four entries, so 4 is the first index past its end. It and -1 must fall back to the
// surfaces instead of reading outside the list.
TEST_F(RoomSP254Constant, AnIndexBeyondTheTableIsComputedFromTheSurfaces) {
  room->SoundProps.AlfaMeanListIndex = 4;
  CalcBpom(Commander(), *room);
  EXPECT_NEAR(room->SoundProps.AlfaMean0[0], kA / kS, 1e-12);
  room->SoundProps.AlfaMeanListIndex = -1;
  CalcBpom(Commander(), *room);
  EXPECT_NEAR(room->SoundProps.AlfaMean0[0], kA / kS, 1e-12);
}

// The sides add 10 · 0.4 + 10 · 0.6 = 10 m² to the absorption, making it 44, while S stays 190.
// The mean becomes 44 / 190 = 0.232.
TEST_F(RoomSP254Constant, AScreenAbsorbsWithHalfItsWallAreaOnEachSideAndIsNotInS) {
  TBody* screen = AddScreen();
  ASSERT_NEAR(screen->GetWallsSurface(), 20, 1e-9);
  CalcBpom(Commander(), *room);
  for (int i = 0; i < kOktavCount; ++i) EXPECT_NEAR(room->SoundProps.Asurf[i], kA + 10 * 0.4 + 10 * 0.6, 1e-9);
  EXPECT_NEAR(room->SoundProps.Sogr, kS, 1e-9);
  EXPECT_NEAR(room->SoundProps.AlfaMean0[0], (kA + 10) / kS, 1e-12);
  // A screen takes no volume.
  EXPECT_NEAR(room->SoundProps.avgRayLength, 4 * kVolume / kS, 1e-12);

  // A hidden screen drops out of the absorption, which returns to that of the bare room.
  screen->Visible = false;
  CalcBpom(Commander(), *room);
  EXPECT_NEAR(room->SoundProps.Asurf[0], kA, 1e-9);
}

// The machine measures 2 x 1 x 1.5 m, 3 m³, and is subtracted along with the 7 m³ entered by hand:
// 4 · 140 / 190 = 2.95 m. Hidden, it leaves 143 m³ and a path of 3.01 m.
TEST_F(RoomSP254Constant, VisibleObjectsTakeTheirVolume) {
  TBody* machine = AddBodyInRoom(kBodyBuilding, 1, 1, 3, 2, 1.5, "Станок");
  room->SoundProps.Vpr = 7;
  CalcBpom(Commander(), *room);
  EXPECT_NEAR(room->SoundProps.avgRayLength, 4 * (kVolume - 7 - 3) / kS, 1e-12);
  machine->Visible = false;
  CalcBpom(Commander(), *room);
  EXPECT_NEAR(room->SoundProps.avgRayLength, 4 * (kVolume - 7) / kS, 1e-12);
}

// S is zero, and both the ray length and the mean divide by it. The results must be zeros instead
// of NaN or infinity, even with an absorber of 4 m² in the room.
TEST_F(RoomSP254Constant, ARoomWithoutSurfaces) {
  room->RoomHeight = 0;
  room->RoomSurface = 0;
  TSoundAbsorber panels;
  panels.ASurface.fill(4);
  panels.Count = 1;
  room->SoundProps.Absorbers = {panels};
  CalcBpom(Commander(), *room);
  EXPECT_EQ(room->SoundProps.avgRayLength, 0);
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_EQ(room->SoundProps.AlfaMean0[i], 0) << i;
    EXPECT_EQ(room->SoundProps.Bpom[i], 0) << i;
  }
}

TEST_F(RoomSP254Constant, FullAbsorptionGivesAnInfiniteConstant) {
  for (const auto& wall : room->RoomWalls) wall->Props.SoundProps.Absorption = Absorbing(1);
  room->RoomFloorWall->Props.SoundProps.Absorption = Absorbing(1);
  // The ceiling's 1.1 takes the mean above one: (90 + 50 + 55) / 190 = 1.026. The formula for B
  // would then turn negative, so a mean of one or more has to give infinity, and k stays at the
  // finite 2.5.
  room->RoomUpWall->Props.SoundProps.Absorption = Absorbing(1.1);
  CalcBpom(Commander(), *room);
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_EQ(room->SoundProps.Bpom[i], std::numeric_limits<double>::infinity()) << i;
    EXPECT_EQ(room->SoundProps.Kdiff[i], 2.5) << i;
  }
}

// ---- Protocol rows ----

TEST_F(RoomSP254Constant, RowsWithSurfacesAndAScreen) {
  // Gives 20 rows: six at the head, four walls, floor and ceiling, two screen sides and six
  // results. The later checks rely on these row numbers.
  AddScreen();
  room->avgRoomLength = 10;
  room->avgRoomWidth = 5;
  room->SoundProps.Vpr = 2.5;
  platform::Worksheet& sheet = StartProtocol();
  CalcBpom(Commander(), *room);
  const std::vector<std::string> captions = Captions();
  // Must stop the test on a mismatch, because the iterators and indices below assume that many
  // captions.
  ASSERT_EQ(captions.size(), 20u);
  const std::vector<std::string> head(captions.begin(), captions.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{
                      "Характеристики помещения (Цех)",
                      "Размеры помещения (D - длина, G - ширина, H - высота), м",
                      "Группа помещения в зависимости от соотношения размеров",
                      "Суммарная площадь поверхностей в помещении, Sпом, м2  ",
                      "Объем свободного пространства помещения, Vс.п., м3",
                      "Коэффициенты поглощения и характеристики ограждающих поверхностей помещения:",
                  }));
  EXPECT_EQ(captions[10], "Пол (S=50 м2)");
  EXPECT_EQ(captions[11], "Потолок (S=50 м2)");
  const std::vector<std::string> tail(captions.begin() + 12, captions.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "Экран - внешняя сторона (S=10 м2)",
                      "Экран - внутренняя сторона (S=10 м2)",
                      "Средний коэффициент звукопоглощения ограждающих поверхностей, a0",
                      "Средняя длина свободного пробега звуковых лучей в помещении, ḹ, м",
                      "Постоянная затухания звуковой энергии в воздухе, 1/м",
                      "Средний коэффициент звукопоглощения в помещении aср",
                      "Акустическая постоянная помещения B, м2",
                      "Коэффициент нарушения диффузности звукового поля в помещении k",
                  }));
  // Row 2: the sizes in three merged blocks.
  EXPECT_EQ(sheet.Text(2, 4), "архитектурные решения");
  EXPECT_EQ(sheet.MergeAreaOf(2, 5), (platform::TCellRange{2, 5, 2, 8}));
  EXPECT_EQ(sheet.Text(2, 5), "D = 10");
  EXPECT_EQ(sheet.MergeAreaOf(2, 9), (platform::TCellRange{2, 9, 2, 12}));
  EXPECT_EQ(sheet.Text(2, 9), "G = 5");
  EXPECT_EQ(sheet.MergeAreaOf(2, 13), (platform::TCellRange{2, 13, 2, 15}));
  EXPECT_EQ(sheet.Text(2, 13), "H = 3");
  // Row 3: the shape group.
  EXPECT_EQ(sheet.Text(3, 4), "п.5.3.2 [21]");
  EXPECT_EQ(sheet.MergeAreaOf(3, 5), (platform::TCellRange{3, 5, 3, 15}));
  EXPECT_EQ(sheet.Text(3, 5), "помещение соразмерное");
  // Row 4: S.
  EXPECT_EQ(sheet.Text(4, 4), "п.5.3.3 [21]");
  EXPECT_EQ(sheet.Text(4, 5), "Sпом = 190");
  // Character positions count from 1, so in "Sпом = 190" the subscript letters are 2, 3 and 4. Any
  // change to a caption's wording shifts these numbers.
  EXPECT_EQ(Subscripts(sheet, 4, 1), (std::vector<int>{46, 47, 48}));
  EXPECT_EQ(Superscripts(sheet, 4, 1), (std::vector<int>{52}));
  EXPECT_EQ(Subscripts(sheet, 4, 5), (std::vector<int>{2, 3, 4}));
  // Row 5: the free volume, 150 - 2.5 m³ entered - 0 of the screen.
  EXPECT_EQ(sheet.MergeAreaOf(5, 1), (platform::TCellRange{5, 1, 5, 2}));
  EXPECT_EQ(sheet.Text(5, 3), "Vпр = 2.5 (объем предметов)");
  EXPECT_EQ(sheet.Text(5, 4), "V = D*G*H - Vпр");
  EXPECT_EQ(sheet.Text(5, 5), "Vс.п. = 147.5");
  EXPECT_EQ(Subscripts(sheet, 5, 1), (std::vector<int>{43, 44, 45, 46}));
  EXPECT_EQ(Superscripts(sheet, 5, 1), (std::vector<int>{50}));
  EXPECT_EQ(Subscripts(sheet, 5, 3), (std::vector<int>{2, 3}));
  EXPECT_EQ(Subscripts(sheet, 5, 4), (std::vector<int>{14, 15}));
  EXPECT_EQ(Subscripts(sheet, 5, 5), (std::vector<int>{2, 3, 4, 5}));
  // Screen rows.
  for (int row : {13, 14}) {
    EXPECT_EQ(sheet.RowHeight(row), 40);
    EXPECT_EQ(sheet.MergeAreaOf(row, 2), (platform::TCellRange{row, 2, row, 3}));
    EXPECT_EQ(sheet.Text(row, 4), "Исходные данные");
  }
  EXPECT_EQ(sheet.Text(13, 2), "Материал: маты");
  EXPECT_EQ(BandTexts(sheet, 13), Repeated("0.40"));
  EXPECT_EQ(sheet.Text(14, 2), "Материал: войлок");
  EXPECT_EQ(BandTexts(sheet, 14), Repeated("0.60"));
  // α0 = (34 + 10) / 190, with screens formula (41).
  EXPECT_EQ(sheet.Text(15, 4), "ф-ла (41) [21]");
  EXPECT_EQ(BandTexts(sheet, 15), Repeated("0.232"));
  ExpectSymbolAt(sheet, 15, 1, 63, "a");
  EXPECT_EQ(Subscripts(sheet, 15, 1), (std::vector<int>{64}));
  // l̄ = 4 * 147.5 / 190.
  EXPECT_EQ(sheet.Text(16, 4), "ф-ла (4) [21]");
  // 590 / 190 = 3.105, written with two decimals. The entered 2.5 m³ shortens the path, the screen
  // does not.
  EXPECT_EQ(BandTexts(sheet, 16), Repeated("3.11"));
  // m at 20 °C and 60 %.
  EXPECT_EQ(sheet.MergeAreaOf(17, 1), (platform::TCellRange{17, 1, 17, 2}));
  EXPECT_EQ(sheet.Text(17, 3), "t = 20.0°C, влажность = 60.0%");
  EXPECT_EQ(sheet.Text(17, 4), "табл.4 [21]");
  // The six bands without air attenuation show a dash instead of zero. The others are rounded to
  // three decimals, so 0.0022 becomes 0.002 and 0.0057 becomes 0.006.
  EXPECT_EQ(BandTexts(sheet, 17),
            (std::vector<std::string>{"-", "-", "-", "-", "-", "-", "0.002", "0.006", "0.019"}));
  EXPECT_EQ(sheet.Text(18, 4), "ф-ла (5) [21]");
  // In the first band the air adds nothing, so this is the mean of row 15, 44 / 190, with one more
  // decimal.
  EXPECT_EQ(sheet.Text(18, 5), "0.2316");
  ExpectSymbolAt(sheet, 18, 1, 49, "a");
  EXPECT_EQ(Subscripts(sheet, 18, 1), (std::vector<int>{50, 51}));
  EXPECT_EQ(sheet.Text(19, 4), "ф-ла (6) [21]");
  // Taken from the stored result, so this checks the format and the place of the value; the
  // formula is checked in the tests above.
  EXPECT_EQ(sheet.Text(19, 5), FormatFloat("#0.00", room->SoundProps.Bpom[0]));
  EXPECT_EQ(sheet.Text(20, 4), "табл. 5 [21]");
  EXPECT_EQ(sheet.Text(20, 5), FormatFloat("#0.00", room->SoundProps.Kdiff[0]));
  testsupport::ExpectGreekStandInsOnly(sheet);
}

// A tabulated mean leaves out the heading and rows of the surfaces, so the mean moves up to row 6
// and names its table entry instead of a formula.
TEST_F(RoomSP254Constant, RowsWithATabulatedAlfa) {
  room->SoundProps.AlfaMeanListIndex = 3;
  room->SoundProps.RoomGeomType = kRoomLong;
  TSoundObj* source = interiortest::AddPointSound(World(), {5, 2, 1});
  source->Visible = true;
  // A visible source in the room's list changes the captions: the room becomes one "с источниками
  // шума", and B and k are written as Bш and kш.
  room->Sounds.push_back(source);
  platform::Worksheet& sheet = StartProtocol();
  CalcBpom(Commander(), *room);
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Характеристики помещения с источниками шума (Цех)",
                            "Размеры помещения (D - длина, G - ширина, H - высота), м",
                            "Группа помещения в зависимости от соотношения размеров",
                            "Суммарная площадь поверхностей в помещении, Sпом, м2  ",
                            "Объем свободного пространства помещения, Vс.п., м3",
                            "Средний коэффициент звукопоглощения ограждающих поверхностей, a0",
                            "Средняя длина свободного пробега звуковых лучей в помещении, ḹ, м",
                            "Постоянная затухания звуковой энергии в воздухе, 1/м",
                            "Средний коэффициент звукопоглощения в помещении aср",
                            "Акустическая постоянная помещения с источниками шума Bш, м2",
                            "Коэффициент нарушения диффузности звукового поля в помещении с источниками шума kш",
                        }));
  EXPECT_EQ(sheet.Text(3, 5), "помещение длинное");
  EXPECT_EQ(sheet.Text(6, 4), "п. 3 в табл. 3 [21]");
  EXPECT_EQ(sheet.Text(6, 5), "0.132");
}

// Writing rows is separate from calculating: without rows the same B and mean absorption must come
// out as with them.
TEST_F(RoomSP254Constant, NothingIsWrittenWithEitherSwitchOff) {
  StartProtocol(true, false);
  CalcBpom(Commander(), *room);
  EXPECT_EQ(CurRow(), 0);
  // Copied before the second run, which stores its results in the same fields.
  const TRoomSoundProps quiet = room->SoundProps;
  StartProtocol(true, true);
  CalcBpom(Commander(), *room);
  EXPECT_GT(CurRow(), 0);
  EXPECT_EQ(room->SoundProps.Bpom, quiet.Bpom);
  EXPECT_EQ(room->SoundProps.AlfaMean, quiet.AlfaMean);
}
