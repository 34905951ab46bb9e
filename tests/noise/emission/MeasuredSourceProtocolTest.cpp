// The protocol rows of the measured-source model, one source per case on a fresh sheet.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundObj.h"
#include "support/EmissionFixture.h"

using testsupport::BandTexts;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectSymbolAt;

namespace {

// Checks the protocol rows that EmissionSoundPower writes for a measured source: captions,
// formulas, printed figures, merges and character fonts. A case builds a point, line or area
// source, fills its InitialData through SingleLevel, OctaveLevels or by hand, starts a sheet and
// runs the calculation. What follows depends on whether pressure or power is given, in octaves or
// as one level, and on the geometry. These five header captions come first in all the cases, so
// the rows of the model itself begin at row 6.
const std::vector<std::string> kHeader = {
    "Тип источника шума:", "Категория источника шума: ", "Вид агрегата/работ:", "Описание агрегата/работ:",
    "Пространственный угол излучения, рад."};

// Takes the rows by value and puts the header in front, so a case lists just the captions that are
// particular to it.
std::vector<std::string> WithHeader(std::vector<std::string> rows) {
  rows.insert(rows.begin(), kHeader.begin(), kHeader.end());
  return rows;
}

// The two helpers fill in levels only; distance, sizes and the choice of formula are left to the
// case. Both describe levels measured at a distance, since they set isLp.
class MeasuredSourceRows : public testsupport::EmissionTest {
 protected:
  // A single A-level at d (variant 3) with a spectrum scale.
  static void SingleLevel(TSoundObj& snd, bool pulse) {
    TInitialSoundVals& data = snd.InitialData;
    data.SoundTip = 0;
    data.isLp = true;
    data.isOktav = false;
    data.isAkorr = true;
    data.isPulse = pulse;
    // The maximum lies 10 dB above the equivalent level, so where both use the same formula their
    // spectra differ by 10 dB too.
    data.SoundVals.La = 80;
    data.SoundVals.MaxLa = 90;
    // The -999 marks a band without data. It must be printed as a dash and must carry over as a
    // dash into the spectrum, not be added to the level.
    data.KorrScale.Scale = {-999, -12, -9, -6, -4, -4, -6, -9, -13};
  }
  static void OctaveLevels(TSoundObj& snd) {
    TInitialSoundVals& data = snd.InitialData;
    data.SoundTip = 0;
    data.isLp = true;
    data.isOktav = true;
    data.isAkorr = false;
    // The zero in band 0 stands for a band that was not given; the power row prints a dash there.
    data.SoundVals.Okt = {0, 60, 62, 64, 66, 68, 66, 64, 60};
  }
};

TEST_F(MeasuredSourceRows, PointSourceSingleLevelInTheBox) {
  TSoundObj& snd = PointSource();
  SingleLevel(snd, true);
  // At 1 m from a 1 m cube the source is too near to count as a point, so the power is found from
  // the surface of a box round it and a surface row is written.
  snd.InitialData.Ro = 1;
  snd.InitialData.Teta = 6.28;
  snd.InitialData.SrcLength = snd.InitialData.SrcWidth = snd.InitialData.SrcHeight = 1;
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Captions(),
            WithHeader({
                "Эквивалентный (La) и максимальный (Lmax) уровни звука на опорном расстоянии d, дБА",
                "Габариты источника шума, м",
                "Площадь измерительной поверхности, расположенной на расстоянии d от огибающего источник шума "
                "параллелепипеда, S, м2",
                "Эквивалентный (LwA) и максимальный (LwMax) уровни звуковой мощности источника, дБА",
                "Спектральные поправки К(DLA) для разложения общего уровня звуковой мощности в спектр по октавным "
                "полосам, дБ",
                "Октавные уровни звуковой мощности источника Lw, дБ",
                "Октавные уровни звуковой мощности максимального звука источника Lwx, дБ",
            }));
  EXPECT_EQ(sheet.Text(1, 5), "точечный");
  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 4}));
  EXPECT_EQ(sheet.MergeAreaOf(1, 5), (platform::TCellRange{1, 5, 1, 15}));
  EXPECT_EQ(sheet.RowHeight(1), 16);
  // The angle is printed in the header although the box formula below does not use it.
  EXPECT_EQ(sheet.Text(5, 3), "W = 6.28");
  ExpectSymbolAt(sheet, 5, 3, 1, "W");
  EXPECT_EQ(sheet.Text(5, 4), "исходные данные");
  // M1: the given levels after the maximum was settled.
  EXPECT_EQ(sheet.Text(6, 3), "d = 1 м");
  EXPECT_EQ(sheet.Text(6, 4), snd.InitialData.SourceProps.Alias());
  EXPECT_EQ(sheet.Text(6, 14), "80.0");
  EXPECT_EQ(sheet.Text(6, 15), "90.0");
  // P1: the sizes with their subscript indexes.
  EXPECT_EQ(sheet.Text(7, 5), "длина (l1) = 1.00");
  EXPECT_EQ(sheet.Text(7, 8), "ширина (l2) = 1.00");
  EXPECT_EQ(sheet.Text(7, 11), "высота (l3) = 1.00");
  // The position counts characters from 1 and points at the digit of l1, the ninth character here;
  // the word for width is one letter longer, so its digit is the tenth.
  EXPECT_EQ(sheet.CharacterFont(7, 5, 9).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet.CharacterFont(7, 8, 10).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet.MergeAreaOf(7, 8), (platform::TCellRange{7, 8, 7, 10}));
  // P2: the box and its formula.
  EXPECT_EQ(sheet.Text(8, 4), "ф-ла (9) [18])");
  EXPECT_EQ(sheet.Format(8, 4).Font.Size, 8);
  // The box lies 1 m outside the cube on the sides and the top: the top is 3 * 3 = 9 and the four
  // sides are 3 * 2 = 6 each, 33 in all.
  EXPECT_EQ(sheet.Text(8, 5), " S  = 33.00 м2");
  EXPECT_EQ(sheet.RowHeight(8), 40);
  // P3 with La + K and Lmax + K.
  const double K = 10 * std::log10(33.0);
  EXPECT_EQ(sheet.Text(9, 4), "LwA = La + 10lg(S)\nLwMax = Lmax + 10lg(S)");
  EXPECT_EQ(sheet.Text(9, 14), FormatFloat("0.0", 80 + K));
  EXPECT_EQ(sheet.Text(9, 15), FormatFloat("0.0", 90 + K));
  // S1 to S3: the scale (its band without data as "—"), the spectra of the equivalent and the maximum.
  EXPECT_EQ(BandTexts(sheet, 10)[0], "—");
  EXPECT_EQ(BandTexts(sheet, 10)[1], "-12.0");
  EXPECT_EQ(sheet.Text(10, 4), snd.InitialData.KorrScale.Source.Alias());
  EXPECT_EQ(sheet.Text(11, 4), "Lw = LwA + К(DLA)");
  EXPECT_EQ(BandTexts(sheet, 11)[0], "—");
  // The scale gives -4 in band 4, so the equivalent spectrum has about 91.2 there and the maximum
  // one, below, about 101.2.
  EXPECT_EQ(BandTexts(sheet, 11)[4], FormatFloat("0.0", 80 + K - 4));
  EXPECT_EQ(sheet.Text(12, 4), "Lwx = LwMax + К(DLA)");
  EXPECT_EQ(BandTexts(sheet, 12)[4], FormatFloat("0.0", 90 + K - 4));
  ExpectSymbolAt(sheet, 10, 1, 25, "D");
  ExpectSymbolAt(sheet, 11, 4, 14, "D");
  ExpectSymbolAt(sheet, 12, 4, 17, "D");
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(MeasuredSourceRows, PointSourceFarFromItsBoxHasNoSurfaceRow) {
  TSoundObj& snd = PointSource();
  OctaveLevels(snd);
  // Ten metres from a source 1 m long the spherical formula applies. The size row is still
  // written, but no surface row follows, which moves the power row up to row 8.
  snd.InitialData.Ro = 10;
  snd.InitialData.SrcLength = 1;
  platform::Worksheet& sheet = StartProtocol();
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Captions(), WithHeader({"Уровни звукового давления L на опорном расстоянии d, дБ",
                                    "Габариты источника шума, м",
                                    "Октавные уровни звуковой мощности источника Lw, дБ"}));
  EXPECT_EQ(sheet.Text(8, 4), "Lw = L + 20lg(d) + 10lg(W)");
  ExpectSymbolAt(sheet, 8, 4, 25, "W");
  EXPECT_EQ(BandTexts(sheet, 8)[0], "—");
  // 60 + 20lg(10) + 10lg(12.57) is about 91.0. The angle was not set by this case, so 12.57, the
  // full sphere, is the default.
  EXPECT_EQ(BandTexts(sheet, 8)[1], FormatFloat("0.0", 60 + 20 + 10 * std::log10(12.57)));
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(MeasuredSourceRows, AWeightedOctaveLevelsShowTheirUnweightedForm) {
  TSoundObj& snd = PointSource();
  OctaveLevels(snd);
  // The same figures are now read as A-weighted, which adds a row with the weighting taken off
  // before the power is calculated.
  snd.InitialData.isAkorr = true;
  snd.InitialData.Ro = 10;
  platform::Worksheet& sheet = StartProtocol();
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(sheet.Text(6, 1), "Уровни А-корректированного звукового давления Lа на опорном расстоянии d, дБА");
  EXPECT_EQ(sheet.Text(7, 1), "Уровни L на опорном расстоянии d, дБ");
  EXPECT_EQ(sheet.Text(7, 4), "L = La - Aкорр.");
  // The A-weighting at 63 Hz is -26.2 dB, so taking it off raises 60 to 86.2. Row 6 keeps the
  // level as it was given.
  EXPECT_EQ(BandTexts(sheet, 7)[1], "86.2");
  EXPECT_EQ(BandTexts(sheet, 6)[1], "60.0");
}

// The equivalent level is spread along the line, while the maximum is treated as a point source at
// the nearest place. That is why the last caption, for the maximum spectrum, lacks the words for
// power per metre.
TEST_F(MeasuredSourceRows, LineSourceWithItsMaximumFromTheNearestPoint) {
  TSoundObj& snd = LineSource(100);
  snd.LineLwEquation = 0;
  SingleLevel(snd, true);
  snd.InitialData.isMaxFromNearestPoint = true;
  snd.InitialData.Ro = 7.5;
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Captions(), WithHeader({
                            "Эквивалентный (La) и максимальный (Lmax) уровни звука на опорном расстоянии d, дБА",
                            "Уровень звуковой мощности источника LwА, дБА",
                            "Уровень звуковой мощности максимального звука источника LwMax, дБА",
                            "Спектральные поправки К(DLA) для разложения общего уровня звуковой мощности в спектр "
                            "по октавным полосам, дБ",
                            "Октавные уровни удельной (на 1м) звуковой мощности источника Lw, дБ",
                            "Октавные уровни звуковой мощности максимального звука источника Lwx, дБ",
                        }));
  EXPECT_EQ(sheet.Text(1, 5), "линейный");
  // The equivalent formula needs the line's length as well as the distance, so both are printed on
  // two lines and the row is 40 high. The maximum, in row 8, needs the distance only.
  EXPECT_EQ(sheet.Text(7, 3), "d = 7.5 м\nl = 100 м");
  EXPECT_EQ(sheet.Text(7, 4), "LwA = La + 10lg(d) + 8 - 10lg(2arctg(l/2d))");
  EXPECT_EQ(sheet.RowHeight(7), 40);
  EXPECT_EQ(sheet.Text(8, 3), "d = 7.5 м");
  EXPECT_EQ(sheet.Text(8, 4), "LwMax = Lmax + 20lg(d) + 10lg(W)");
  ExpectSymbolAt(sheet, 8, 4, 31, "W");
  // 90 + 20lg(7.5) + 10lg(12.57) is about 90 + 17.5 + 11.0 = 118.5. Column 14, for the equivalent
  // level, stays blank because this row holds the maximum alone.
  EXPECT_EQ(sheet.Text(8, 15), FormatFloat("0.0", 90 + 20 * std::log10(7.5) + 10 * std::log10(12.57)));
  EXPECT_EQ(sheet.Text(8, 14), "");
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(MeasuredSourceRows, LineSourceWithItsMaximumAlongTheLine) {
  TSoundObj& snd = LineSource(100);
  // With this equation, and without isMaxFromNearestPoint, the maximum is calculated along the
  // line. Its parameters then include the length, and its spectrum is captioned as power per
  // metre.
  snd.LineLwEquation = 1;
  SingleLevel(snd, true);
  snd.InitialData.Ro = 7.5;
  platform::Worksheet& sheet = StartProtocol();
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(sheet.Text(8, 3), "d = 7.5 м\nl = 100 м");
  EXPECT_EQ(sheet.Text(8, 4), "LwMax = Lmax + 10lg(d) + 3");
  // The model's last row is 11, and the four further rows bring CurRow to 15.
  EXPECT_EQ(CurRow(), 15);  // the four rows of the operating hours follow S3
  EXPECT_EQ(sheet.Text(11, 1),
            "Октавные уровни удельной (на 1м) звуковой мощности максимального звука источника Lwx, дБ");
}

TEST_F(MeasuredSourceRows, AreaSourceWithOctaveLevels) {
  TSoundObj& snd = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)});
  OctaveLevels(snd);
  // The contour is a square of 10 m. Moved out by 5 m on each side it becomes a square of 20 m, so
  // S is 100 and Sd is 400.
  snd.InitialData.Ro = 5;
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Captions(),
            WithHeader({"Уровни звукового давления L на опорном расстоянии d, дБ", "Площадь источника шума S, м2",
                        "Площадь измерительной поверхности, расположенной на расстоянии d от внешнего контура "
                        "источника шума Sd, м2",
                        "Октавные уровни удельной (на 1м2) звуковой мощности источника Lw, дБ"}));
  EXPECT_EQ(sheet.Text(1, 5), "площадной");
  EXPECT_EQ(sheet.Text(7, 5), "100.00");
  EXPECT_EQ(sheet.MergeAreaOf(7, 5), (platform::TCellRange{7, 5, 7, 15}));
  EXPECT_EQ(sheet.CharacterFont(7, 1, 28).Script, platform::FontScript::Superscript);
  EXPECT_EQ(sheet.Text(8, 5), "400.00");
  // In this long caption character 102 is the d of Sd and character 106 the 2 of the square
  // metres, so a change of its wording moves both positions.
  EXPECT_EQ(sheet.CharacterFont(8, 1, 102).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet.CharacterFont(8, 1, 106).Script, platform::FontScript::Superscript);
  EXPECT_EQ(sheet.Text(9, 4), "Lw = L + 10lg(Sd/S)");
  EXPECT_EQ(sheet.CharacterFont(9, 4, 16).Script, platform::FontScript::Subscript);
  // 10lg(400 / 100) is about 6.0, which raises the 62 of band 2 to 68.0.
  EXPECT_EQ(BandTexts(sheet, 9)[2], FormatFloat("0.0", 62 + 10 * std::log10(4.0)));
  ExpectGreekStandInsOnly(sheet);
}

// Rows 7 and 8 hold the two areas, as in the octave case, and the equivalent and the maximum power
// follow in rows 9 and 10. Both use the same ratio Sd/S, so both spectra are per square metre.
TEST_F(MeasuredSourceRows, AreaSourceSingleLevelWithItsMaximumOverTheArea) {
  TSoundObj& snd = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)});
  SingleLevel(snd, true);
  snd.InitialData.Ro = 5;
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(sheet.Text(9, 1), "Уровень звуковой мощности источника LwА, дБА");
  EXPECT_EQ(sheet.Text(9, 4), "LwA = La + 10lg(Sd/S)");
  EXPECT_EQ(sheet.Text(10, 1), "Уровень звуковой мощности максимального звука источника LwMax, дБА");
  // The areas already stand in their own rows above, so the maximum's row repeats no parameter.
  EXPECT_EQ(sheet.Text(10, 3), "");
  EXPECT_EQ(sheet.Text(10, 4), "LwMax = Lmax + 10lg(Sd/S)");
  EXPECT_EQ(sheet.CharacterFont(10, 4, 22).Script, platform::FontScript::Subscript);
  EXPECT_EQ(sheet.Text(12, 1), "Октавные уровни удельной (на 1м2) звуковой мощности источника Lw, дБ");
  EXPECT_EQ(sheet.Text(13, 1),
            "Октавные уровни удельной (на 1м2) звуковой мощности максимального звука источника Lwx, дБ");
  EXPECT_EQ(CurRow(), 13);
  ExpectGreekStandInsOnly(sheet);
}

// When the power itself is given, no distance, size or surface row appears. Plain octave levels
// take one row, while weighted octaves and a single level take three: the given value, the scale
// applied and the resulting spectrum.
TEST_F(MeasuredSourceRows, GivenPowerRowsByVariant) {
  struct Case {
    bool octave, aWeighted;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {true, false, {"Октавные уровни звуковой мощности источника Lw, дБ"}},
      {true,
       true,
       {"Октавные уровни А-корректированной звуковой мощности источника LwA, дБА", "Шкала А-коррекции (А), дБ",
        "Октавные уровни звуковой мощности источника Lw, дБ"}},
      {false,
       true,
       {"Уровень звуковой мощности источника LwА, дБА",
        "Спектральные поправки К(DLA) для разложения общего уровня звуковой мощности в спектр по октавным "
        "полосам, дБ",
        "Октавные уровни звуковой мощности источника Lw, дБ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.octave) + std::to_string(c.aWeighted));
    // A new source for each variant keeps the flags and results of the one before out of the next.
    TSoundObj& snd = PointSource();
    TInitialSoundVals& data = snd.InitialData;
    data.isLp = false;
    data.isOktav = c.octave;
    data.isAkorr = c.aWeighted;
    // Both kinds of level are filled in for all the variants; the two flags decide which of them
    // is used.
    data.SoundVals.Okt = {0, 70, 70, 70, 70, 70, 70, 70, 70};
    data.SoundVals.La = 85;
    data.KorrScale.Scale = {-999, -1, -2, -3, -4, -5, -6, -7, -8};
    platform::Worksheet& sheet = StartProtocol(false);
    EmissionSoundPower(data, false);
    EXPECT_EQ(Captions(), WithHeader(c.rows));
    EXPECT_EQ(sheet.Text(6, 4), snd.InitialData.SourceProps.Alias());
    if (c.octave && c.aWeighted) {
      // Row 7 shows the A-weighting itself, -39.4 dB at 31.5 Hz. In the next row 70 - (-26.2)
      // gives 96.2 at 63 Hz.
      EXPECT_EQ(BandTexts(sheet, 7)[0], "-39.4");
      EXPECT_EQ(sheet.Text(8, 4), "Lw = LwA - A");
      EXPECT_EQ(BandTexts(sheet, 8)[1], "96.2");
    }
    if (!c.octave) {
      EXPECT_EQ(sheet.Text(6, 14), "85.0");
      EXPECT_EQ(sheet.Text(8, 4), "Lw = LwA + К(DLA)");
      EXPECT_EQ(BandTexts(sheet, 8)[0], "—");
      // The single level 85 plus the scale's -2 in band 2. Band 0 has -999 in the scale and so
      // gives a dash.
      EXPECT_EQ(BandTexts(sheet, 8)[2], "83.0");
    }
    ExpectGreekStandInsOnly(sheet);
  }
}

TEST_F(MeasuredSourceRows, GivenPowerCaptionsByGeometry) {
  TSoundObj& line = LineSource(20);
  TSoundObj& area = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(3, 0, 0), MakeXYZ(3, 3, 0), MakeXYZ(0, 3, 0)});
  // Both sources get the same input, so the captions can differ through the geometry alone: per
  // metre for the line, per square metre for the area.
  for (TSoundObj* snd : {&line, &area}) {
    snd->InitialData.isLp = false;
    snd->InitialData.isOktav = false;
    snd->InitialData.isAkorr = true;
    snd->InitialData.SoundVals.La = 70;
  }
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(line.InitialData, false);
  EXPECT_EQ(sheet.Text(6, 1), "Уровень удельной (на 1м) звуковой мощности источника LwА, дБА");
  EXPECT_EQ(sheet.Text(8, 1), "Октавные уровни удельной (на 1м) звуковой мощности источника Lw, дБ");
  // The second source goes on the same sheet. From CurRow 10 its header takes rows 11 to 15, so
  // its rows 16 and 18 match rows 6 and 8 of the line.
  world.ExcelReport->CurRow = 10;
  EmissionSoundPower(area.InitialData, false);
  EXPECT_EQ(sheet.Text(16, 1), "Уровень удельной (на 1м2) звуковой мощности источника LwА, дБА");
  EXPECT_EQ(sheet.CharacterFont(16, 1, 24).Script, platform::FontScript::Superscript);
  EXPECT_EQ(sheet.Text(18, 1), "Октавные уровни удельной (на 1м2) звуковой мощности источника Lw, дБ");
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(MeasuredSourceRows, TheCatalogueGroupNamesTheCaptions) {
  // The group list is shared by the whole program, so it is copied here and put back straight
  // after the calculation, before the checks.
  const std::vector<TSoundGroup> saved = SoundGroupsList;
  TSoundGroup group;
  group.SSGroupID = 7;
  group.GroupName = "Компрессоры";
  group.NameTitle = "Марка";
  group.SubNameTitle = "Исполнение";
  SoundGroupsList = {group};
  TSoundObj& snd = PointSource();
  snd.InitialData.isOktav = true;
  // The number 7 links the source to the group above. Through it the captions of rows 3 and 4 come
  // from the group's titles, with a colon added, in place of the usual header captions.
  snd.InitialData.AnySound.SSGroupID = 7;
  snd.InitialData.AnySound.SSGroupName = "Компрессоры";
  snd.InitialData.AnySound.SSName = "К-5";
  snd.InitialData.AnySound.SSSubName = "винтовой";
  platform::Worksheet& sheet = StartProtocol(false);
  EmissionSoundPower(snd.InitialData, false);
  SoundGroupsList = saved;
  // Column 5 shows the source's own texts beside the captions. The group's name is the same in the
  // list and in the source, so this check does not tell which of them was printed.
  EXPECT_EQ(sheet.Text(2, 5), "Компрессоры");
  EXPECT_EQ(sheet.Text(3, 1), "Марка:");
  EXPECT_EQ(sheet.Text(3, 5), "К-5");
  EXPECT_EQ(sheet.Text(4, 1), "Исполнение:");
  EXPECT_EQ(sheet.Text(4, 5), "винтовой");
}

}  // namespace
