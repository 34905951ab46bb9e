// The daylight protocol of a room read back from the saved workbook: the window sheet of a box
// room in both editions, the conclusions, several windows with the sheet "Сумма", the variants
// of the sky, the facades and the loggia, the conditions of the look-ups as the calculation used
// them, the failures, and the question after a room calculation.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "daylight/BoxRoomFixture.h"
#include "daylight/DaylightResults.h"
#include "daylight/GapRays.h"
#include "daylight/KEOLib.h"
#include "daylight/KEOProtocol.h"
#include "daylight/RoomDaylight.h"
#include "noise/model/ExcelReport.h"
#include "platform/Feedback.h"
#include "platform/NumberFormat.h"
#include "support/ProtocolWorkbook.h"
#include "world/bodies/InteriorFixtures.h"

using namespace interiortest;
using testsupport::RunAt;
using testsupport::SavedBook;

namespace {

// The box room with a named storey and room, a named glazing and room type 1 (eн 0.5), in the
// 2016 edition. At the floor's centre its factor is 1.2695 %.
struct KeoProtocol : ::testing::Test, daylighttest::BoxRoomModel {
  // Google Test builds a new fixture for each test, so the names and settings made here hold at
  // the start of each one. A test that needs something else must change it in its own body.
  KeoProtocol() {
    floor->Name = "Этаж 1";
    room->Name = "Комната";
    window->Props.tau1Name = "Стекло";
    room->LightProps = FindRoomLightProps(1);
    // The protocol picks its texts by this value: 1 gives CN and MF, 0 gives mN and Kз, and 2
    // leaves out the norm, the factor and the formula.
    KEO().CalcMethod = 1;
  }
  // The height is that of the calculation point above the floor. The fatal assertion returns from
  // this helper and not from the calling test. It asks for window records and not for a finished
  // result, because a refused room has them too.
  void Calculate(double height = 0) {
    const std::string told = GetRays(*room, height);
    ASSERT_FALSE(HorizCuts(*room).empty()) << told;
  }
  // Writes the protocol and reads back what the desktop was given.
  SavedBook Protocol() {
    // Taken before the report, because a test may call Protocol several times and the list of
    // opened workbooks keeps growing. The newest workbook is the last in the list.
    const std::size_t before = reports.Desktop().Opened().size();
    Report();
    EXPECT_EQ(reports.Desktop().Opened().size(), before + 1) << "one workbook opened";
    return SavedBook(reports.Desktop().Opened().back());
  }
  // The row of sheet index whose column col reads text; 0 when none.
  static int RowOf(const SavedBook& book, int index, int col, const std::string& text) {
    const std::vector<int> rows = book.RowsOf(index, col, text);
    // Rows are counted from 1 here, so 0 is free to mean that the text was not found. Sheets are
    // counted from 0.
    return rows.empty() ? 0 : rows.front();
  }

  // Writes the protocol; what it met goes to reportTold.
  void Report() {
    platform::DeskFeedback person;
    // A new feedback object serves each run, while the messages are added to those of the runs
    // before.
    for (const std::string& message : SendKeoToExcel3(*room, person).Messages())
      reportTold.push_back(message);
  }

  testsupport::ReportFolder reports;
  // Collects over the whole test and is not cleared between reports. A test that writes several
  // protocols therefore finds the message of a later run at a later index.
  std::vector<std::string> reportTold;
};

const std::string kSanPiN = "СанПиН 2.2.1/2.1.1.1278-03";

}  // namespace

// Rows are fixed numbers counted from 1, so a line added to or taken from the sheet moves all the
// expectations below it.
TEST_F(KeoProtocol, TheWindowSheetOfTheBoxRoomIn2016Edition) {
  Calculate();
  const SavedBook book = Protocol();
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(book.SheetName(0), "Окно №1");
  EXPECT_EQ(book.Cell(0, 1, 1), "Расчёт коэффициента естественной освещённости");
  EXPECT_EQ(book.Cell(0, 2, 2), "Здание: Дом");
  EXPECT_EQ(book.Cell(0, 3, 2), "Этаж: Этаж 1");
  EXPECT_EQ(book.Cell(0, 4, 2), "Помещение: Комната");
  EXPECT_EQ(book.Cell(0, 5, 2), "Светопроём: Окно №1");
  EXPECT_EQ(book.Cell(0, 6, 2), "Плоскость светопроёма ориентирована на юг");
  EXPECT_EQ(book.Cell(0, 7, 2), "Номер группы административных районов: 1");
  EXPECT_EQ(book.Cell(0, 8, 2), "Тип помещения: Жилые комнаты, гостиные, спальни");
  EXPECT_EQ(book.Cell(0, 9, 2), "Коэф.светового климата CN = 1.00 (по Табл.5 СП 52.13330.2016)");
  EXPECT_EQ(book.Cell(0, 10, 2), "Нормативное значение КЕО, eN = 0.50");
  const testsupport::XlsxSheetXml xml = book.Xml(0);
  // RunAt counts characters, not bytes, from 1. In "Коэф.светового климата CN" the C is character
  // 24 and the N is 25, so the N alone is lowered. The two checks together fix where the formatted
  // run begins.
  EXPECT_EQ(RunAt(xml, 9, 2, 25).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 9, 2, 24).vertAlign, "");
  EXPECT_EQ(RunAt(xml, 10, 2, 28).vertAlign, "subscript");
  for (const std::string merge : {"A1:D1", "B2:D2", "B10:D10"})
    EXPECT_NE(std::find(xml.merges.begin(), xml.merges.end(), merge), xml.merges.end()) << merge;
  EXPECT_NEAR(testsupport::ShownColumnWidth(xml.widths.at(1)), 4.71, 0.01);
  EXPECT_NEAR(testsupport::ShownColumnWidth(xml.widths.at(2)), 40, 0.01);
  EXPECT_EQ(xml.cellFonts.at({2, 2}).font, "Times New Roman");

  // The parameters: heading in 12, column captions in 14, 18 rows from 15.
  EXPECT_EQ(book.Cell(0, 12, 1), "Характеристики помещения и светового проёма");
  EXPECT_EQ(book.Cell(0, 14, 2), "Наименование параметров");
  // In the order of the printed rows. Some values depend on others: the ninth, 2.30, is the head
  // of the window, its height 1.50 above the sill at 0.80.
  const std::vector<std::string> values = {"6.00", "4.00", "3.00", "0.00", "0.00", "0.00", "1.50", "1.50", "2.30",
                                           "0.80", "0.50", "3.00", "0.50", "0.60", "1.00", "1.00", "1.00", "1.00"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int row = 15 + static_cast<int>(i);
    EXPECT_EQ(book.Cell(0, row, 1), " " + std::to_string(i + 1));
    // A cell without a number format is read as an empty string, so a failure names the row where
    // at() alone would throw.
    EXPECT_EQ(xml.numberFormats.count({row, 4}) ? xml.numberFormats.at({row, 4}) : "", "0.00") << row;
    // Compared as numbers, since the cell holds a value that the format "0.00" shows with two
    // decimals; its stored text need not read "6.00".
    EXPECT_NEAR(std::stod(book.Cell(0, row, 4)), std::stod(values[i]), 1e-9) << row;
    EXPECT_TRUE(xml.borders.at({row, 2})) << row;
  }
  // The last of the 18 parameters is in row 15 + 17 = 32, so row 33 must stay empty. A counted
  // loggia would begin here with parameter 19.
  EXPECT_EQ(book.Cell(0, 33, 1), "");
  EXPECT_EQ(book.Cell(0, 28, 2), "Светопропускающий материал: Стекло");
  EXPECT_EQ(book.Cell(0, 15, 3), "dп");
  EXPECT_EQ(RunAt(xml, 15, 3, 2).vertAlign, "subscript");
  EXPECT_EQ(book.Cell(0, 25, 3), "Dст");
  // Greek letters are stored as Latin ones in the font Symbol: this cell holds "D" and shows Δ, as
  // "t" shows τ and "S" shows Σ. The text alone does not prove the right sign, so the font is
  // checked as well.
  EXPECT_EQ(RunAt(xml, 25, 3, 1).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 25, 3, 3).vertAlign, "subscript");
  EXPECT_EQ(xml.alignments.at({15, 2}).substr(0, 5), "left|");
  EXPECT_EQ(xml.alignments.at({15, 4}), "center|center|wrap");

  // τ0, r0 by table Б5 with its conditions, MF.
  EXPECT_EQ(book.Cell(0, 34, 1), "1.");
  EXPECT_EQ(book.Cell(0, 35, 2), "t0=t1·t2·t3·t4·t5 = 0.6·1·1·1·1 = 0.6");
  EXPECT_EQ(RunAt(xml, 35, 2, 16).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 35, 2, 17).vertAlign, "subscript");
  EXPECT_EQ(book.Cell(0, 37, 2), "r0 = 1.88");
  EXPECT_EQ(book.Cell(0, 37, 3), "по табл. Б5  при следующих условиях:");
  // The point lies on the floor, so the height is the full 2.30 m of the window head: 6.00/2.30 =
  // 2.609, printed 2.61.
  EXPECT_EQ(book.Cell(0, 38, 3), "dп/ho1 = 6.00/2.30 = 2.61");
  EXPECT_EQ(book.Cell(0, 39, 3), "lT/dп = 3.00/6.00 = 0.50");
  EXPECT_EQ(book.Cell(0, 40, 3), "rср = 0.50");
  EXPECT_EQ(book.Cell(0, 41, 3), "ап/dп = 4.00/6.00 = 0.67");
  EXPECT_EQ(book.Cell(0, 43, 2), "MF = 0.83 (коэф. эксплуатации по СП 52.13330.2016)");
  // The value is bold and the remark after it is not: in "MF = 0.83" the last digit is character
  // 9, and the run must end there.
  EXPECT_TRUE(RunAt(xml, 43, 2, 9).bold);
  EXPECT_FALSE(RunAt(xml, 43, 2, 10).bold);

  // The sky: one piece.
  EXPECT_EQ(book.Cell(0, 45, 2), "Характеристики открытых участков неба, видимых из светопроёма");
  EXPECT_EQ(book.Cell(0, 47, 4), "Ha°");
  // The product is not made from the rounded numbers beside it: 0.01 · 6.5 · 26.5 = 1.7225 would
  // print as 1.72. The factors are shown with one decimal, the result comes from more exact ones.
  EXPECT_EQ(book.Cell(0, 48, 2), "es1= 0.01(n1 · n2) = 0.01(6.5 · 26.5) = 1.73");
  EXPECT_EQ(RunAt(xml, 48, 2, 2).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 48, 2, 3).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 48, 2, 12).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 48, 2, 17).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 48, 2, 16).vertAlign, "");
  EXPECT_NEAR(std::stod(book.Cell(0, 48, 4)), 24.1, 1e-9);
  EXPECT_NEAR(std::stod(book.Cell(0, 48, 5)), 0.78, 1e-9);

  // No facade: no section 5; the formula and the conclusion.
  EXPECT_EQ(RowOf(book, 0, 1, "5."), 0);
  EXPECT_EQ(book.Cell(0, 50, 1), "6.");
  // The result is not worked out again from the printed factors: 1.73 · 0.78 · 1.88 · 0.60 · 0.83
  // is about 1.263, while the calculated 1.2695 prints as 1.27. The lone 0 stands for the missing
  // facades.
  EXPECT_EQ(book.Cell(0, 51, 2),
            "eps = CN(Sesi·qi + Seздj·bфj·Kздj)r0·t0·MF = 1.00(( 1.73·0.78 )  + 0)·1.88·0.60·0.83 = 1.27%");
  EXPECT_EQ(RunAt(xml, 51, 2, 3).vertAlign, "superscript");
  EXPECT_EQ(RunAt(xml, 51, 2, 3).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 51, 2, 8).vertAlign, "subscript");
  EXPECT_NEAR(xml.heights.at(51), 50, 1e-9);
  const std::string conclusion = "Вывод: расчётное значение КЕО eps = 1.27 % > нормированного значения КЕО eNs = 0.50 %. "
                                 "Следовательно требования " + kSanPiN + " в помещении выполняются.";
  EXPECT_EQ(book.Cell(0, 52, 2), conclusion);
  // In "eps" the e is character 31, the p below the line is 32 and the raised s, shown as σ, is
  // 33. The same marks are checked again at the eNs of the norm, from 74 to 76.
  EXPECT_EQ(RunAt(xml, 52, 2, 32).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 52, 2, 33).vertAlign, "superscript");
  EXPECT_EQ(RunAt(xml, 52, 2, 33).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 52, 2, 75).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 52, 2, 76).font, "Symbol");
  EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(KeoProtocol, The2011EditionPrintsMNTheSafetyFactorAndItsFormula) {
  // Set before Calculate, so that the calculation and the protocol run under the same edition.
  KEO().CalcMethod = 0;
  Calculate();
  const SavedBook book = Protocol();
  const testsupport::XlsxSheetXml xml = book.Xml(0);
  EXPECT_EQ(book.Cell(0, 9, 2), "Коэф.светового климата mN = 1.00 (по Табл.4 СП 52.13330.2011)");
  // Here the norm is printed as a product with its two factors, so three letters are lowered: the
  // N at 28, the н at 33 and the N at 36. The dot at 34 must stay on the line.
  EXPECT_EQ(book.Cell(0, 10, 2), "Нормативное значение КЕО, eN = eн·mN = 0.5·1.00 = 0.50");
  for (int position : {28, 33, 36}) EXPECT_EQ(RunAt(xml, 10, 2, position).vertAlign, "subscript") << position;
  EXPECT_EQ(RunAt(xml, 10, 2, 34).vertAlign, "");
  EXPECT_EQ(book.Cell(0, 43, 1), "3.");
  EXPECT_EQ(book.Cell(0, 43, 2), "Kз = 1.2 (коэф. запаса по СНиП 23-05)");
  EXPECT_TRUE(RunAt(xml, 43, 2, 8).bold);
  EXPECT_FALSE(RunAt(xml, 43, 2, 9).bold);
  EXPECT_EQ(RunAt(xml, 43, 2, 2).vertAlign, "subscript");
  // Without facades the facade term is left out altogether, where the 2016 formula prints "+ 0".
  // Dividing by 1.20 gives 1.73 · 0.78 · 1.88 · 0.60 / 1.20 = 1.268, which is 1.27 again.
  EXPECT_EQ(book.Cell(0, 51, 2), "eps = (Sesi·qi)r0·t0 / Kз = ( 1.73·0.78 ) ·1.88·0.60/1.20 = 1.27%");
  EXPECT_EQ(RunAt(xml, 51, 2, 19).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 51, 2, 25).vertAlign, "subscript");
}

TEST_F(KeoProtocol, ConclusionsAgainstTheNorm) {
  struct TCase {
    double eps;
    std::string text;
    int n;  // the position of the N of eNs
  };
  const std::string met = ". Следовательно требования " + kSanPiN + " в помещении выполняются.";
  // With a norm of 0.50 the three values meet three wordings. 0.52 is above the norm. 0.50 is not
  // above it but is above 90 % of it, so the requirements are still met. 0.45 is just 90 % and
  // fails, so that limit is not included. The words "90% " add four characters, which moves the N
  // from 75 to 79.
  const std::vector<TCase> cases = {
      {0.52, "Вывод: расчётное значение КЕО eps = 0.52 % > нормированного значения КЕО eNs = 0.50 %" + met, 75},
      {0.5, "Вывод: расчётное значение КЕО eps = 0.50 % > 90% нормированного значения КЕО eNs = 0.50 %" + met, 79},
      {0.45,
       "Вывод: расчётное значение КЕО eps = 0.45 % < нормированного значения КЕО eNs = 0.50 %. Следовательно "
       "требования " + kSanPiN + " в помещении не выполняются.",
       75},
  };
  Calculate();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.eps);
    // The stored factor is overwritten with no new calculation. With a single window the
    // conclusion follows this value, though room->GlobalKEO keeps what was calculated.
    HorizCuts(*room)[0].KeoVal = c.eps;
    const SavedBook book = Protocol();
    EXPECT_EQ(book.Cell(0, 52, 2), c.text);
    const testsupport::XlsxSheetXml xml = book.Xml(0);
    EXPECT_EQ(RunAt(xml, 52, 2, c.n).vertAlign, "subscript");
    EXPECT_EQ(RunAt(xml, 52, 2, c.n + 1).vertAlign, "superscript");
    EXPECT_EQ(RunAt(xml, 52, 2, c.n + 1).font, "Symbol");
    EXPECT_EQ(RunAt(xml, 52, 2, c.n - 1).vertAlign, "");
  }
}

TEST_F(KeoProtocol, ThreeWindowsEndWithTheSum) {
  TRoomWall* east = WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0));
  east->MakeGap(1, 1.5, 1, 0.8);
  east->MakeGap(1, 1.5, 3.5, 0.8);
  Calculate();
  ASSERT_EQ(HorizCuts(*room).size(), 3u);
  HorizCuts(*room)[0].KeoVal = 1.27;
  HorizCuts(*room)[1].KeoVal = 0.5;
  HorizCuts(*room)[2].KeoVal = 0.4;
  // Kept in step with the three factors set above, 1.27 + 0.5 + 0.4 = 2.17, so that the terms and
  // the total on the last sheet agree.
  room->GlobalKEO = 2.17;
  const SavedBook book = Protocol();
  ASSERT_EQ(book.SheetCount(), 4);
  EXPECT_EQ(book.SheetName(0), "Окно №1");
  EXPECT_EQ(book.SheetName(1), "Окно №2");
  EXPECT_EQ(book.SheetName(2), "Окно №3");
  EXPECT_EQ(book.SheetName(3), "Сумма");
  for (int sheet = 0; sheet < 3; ++sheet) {
    EXPECT_EQ(book.Cell(sheet, 5, 2), "Светопроём: Окно №" + std::to_string(sheet + 1));
    // With several windows the judgement belongs to the sum, so no window sheet may carry a
    // conclusion. rfind from position 0 finds the word at the very start of the cell and nowhere
    // else.
    for (int row = 45; row < 80; ++row)
      EXPECT_EQ(book.Cell(sheet, row, 2).rfind("Вывод", 0), std::string::npos) << sheet << " " << row;
  }
  EXPECT_EQ(book.Cell(3, 1, 2), "Коэффициент естественной освещённости от всех светопроёмов (по (Б.20)):");
  EXPECT_EQ(book.Cell(3, 2, 2), "Seps = ( 1.27 % + 0.50 % + 0.40 % ) = 2.17 %");
  const std::string conclusion = "Вывод: расчётное значение КЕО Seps = 2.17 % > нормированного значения КЕО eNs = 0.50 %. "
                                 "Следовательно требования " + kSanPiN + " в помещении выполняются.";
  EXPECT_EQ(book.Cell(3, 3, 2), conclusion);
  const testsupport::XlsxSheetXml xml = book.Xml(3);
  EXPECT_NEAR(xml.heights.at(2), 30, 1e-9);
  EXPECT_NEAR(xml.heights.at(3), 50, 1e-9);
  EXPECT_EQ(RunAt(xml, 2, 2, 1).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 2, 2, 3).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 2, 2, 4).vertAlign, "superscript");
  EXPECT_TRUE(RunAt(xml, 2, 2, 10).bold);
  // The leading S, shown as Σ, pushes the rest of the line one character on: the p is at 33
  // instead of 32, and the N of the norm at 76 instead of 75.
  EXPECT_EQ(RunAt(xml, 3, 2, 31).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 3, 2, 33).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 3, 2, 34).vertAlign, "superscript");
  EXPECT_EQ(RunAt(xml, 3, 2, 76).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 3, 2, 77).font, "Symbol");
  EXPECT_EQ(xml.cellFonts.at({2, 2}).font == "Times New Roman", false) << "the sum sheet keeps the default font";
}

TEST_F(KeoProtocol, SkyIndexNamesAndAWindowWithoutSky) {
  Calculate();
  struct TCase {
    std::string name;
    std::vector<int> subscripts;
  };
  // The index may have more than one character, and the marks behind it must move along. For "1"
  // the digits of n1 and n2 are at 12 and 17, for "12" at 13 and 18, while the letters n before
  // them stay on the line.
  for (const TCase& c : std::vector<TCase>{{"1", {2, 3, 12, 17}}, {"12", {2, 3, 4, 13, 18}}}) {
    SCOPED_TRACE(c.name);
    HorizCuts(*room)[0].SecSpace[0].SecIDXName = c.name;
    const SavedBook book = Protocol();
    const testsupport::XlsxSheetXml xml = book.Xml(0);
    EXPECT_EQ(book.Cell(0, 48, 2).substr(0, c.name.size() + 3), "es" + c.name + "=");
    for (int position : c.subscripts) EXPECT_EQ(RunAt(xml, 48, 2, position).vertAlign, "subscript") << position;
    const int L = static_cast<int>(c.name.size());
    EXPECT_EQ(RunAt(xml, 48, 2, L + 10).vertAlign, "") << "the n of n1";
    EXPECT_EQ(RunAt(xml, 48, 2, L + 15).vertAlign, "") << "the n of n2";
  }

  // No sky: the note, " 0 " in the formula.
  HorizCuts(*room)[0].SecSpace.clear();
  const SavedBook book = Protocol();
  EXPECT_EQ(book.Cell(0, 46, 2), "Видимые участки неба отсутствуют.");
  // The note takes the place of the table, so the formula's section starts at row 48 instead of
  // 50.
  EXPECT_EQ(book.Cell(0, 48, 1), "6.");
  // The terms change and the result does not: the factor kept by the room is printed, 1.27%, even
  // beside a sum of zeros.
  EXPECT_NE(book.Cell(0, 49, 2).find("MF = 1.00( 0  + 0)·1.88·0.60·0.83 = 1.27%"), std::string::npos)
      << book.Cell(0, 49, 2);
}

TEST_F(KeoProtocol, AnotherMethodLeavesOutTheNormTheFactorAndTheFormula) {
  Calculate();
  // Changed after the calculation, so the method 2 is met by the protocol alone and the factor is
  // the one found for 1.
  KEO().CalcMethod = 2;
  const SavedBook book = Protocol();
  EXPECT_EQ(book.Cell(0, 8, 2), "Тип помещения: Жилые комнаты, гостиные, спальни");
  EXPECT_EQ(book.Cell(0, 9, 2), "");
  EXPECT_EQ(book.Cell(0, 10, 1), "Характеристики помещения и светового проёма");
  // Parameters 13..30, τ0 32..33, r0 35..39; the sky follows the conditions directly.
  EXPECT_EQ(book.Cell(0, 32, 1), "1.");
  EXPECT_EQ(book.Cell(0, 35, 1), "2.");
  // Four rows higher than in the 2016 sheet, where this section begins at 45: the two lines of the
  // norm are gone, and so are the line of the factor and the empty row after it.
  EXPECT_EQ(book.Cell(0, 41, 1), "4.");
  EXPECT_EQ(book.Cell(0, 44, 2).substr(0, 3), "es1");
  EXPECT_EQ(book.Cell(0, 46, 1), "6.");
  // Five rows higher than row 52 of the 2016 sheet, one more than the heading above it, because
  // the formula is missing too. The conclusion is still given.
  EXPECT_EQ(book.Cell(0, 47, 2).rfind("Вывод: расч", 0), 0u);
  EXPECT_TRUE(book.RowsOf(0, 1, "3.").empty());
}

TEST_F(KeoProtocol, TheLookUpsPrintTheirOwnConditions) {
  // h1 is the window head above the point (2.3 m); with UseURP_for_h01 h01 is counted from the
  // working surface (1.5 m), but r0 was still looked up with h1.
  KEO().UseURP_for_h01 = true;
  Calculate();
  SavedBook book = Protocol();
  EXPECT_EQ(book.Cell(0, 23, 2), "Высота от УРП до верха оконного проёма");
  EXPECT_NEAR(std::stod(book.Cell(0, 23, 4)), 1.5, 1e-9);
  EXPECT_EQ(book.Cell(0, 38, 3), "dп/ho1 = 6.00/2.30 = 2.61");

  // A calculation point within 1e-6 m of the floor took table Б5, as the calculation chose.
  KEO().UseURP_for_h01 = false;
  Calculate(5e-7);
  // The calculation records which table it took. 5e-7 m counts as the floor here, where a plain
  // comparison with zero would lead to table Б4.
  ASSERT_EQ(HorizCuts(*room)[0].RaySector.R0Table, 5);
  book = Protocol();
  EXPECT_EQ(book.Cell(0, 37, 3), "по табл. Б5  при следующих условиях:");
  Calculate(0.8);
  book = Protocol();
  EXPECT_EQ(book.Cell(0, 37, 3), "по табл. Б4  при следующих условиях:");
  // With the point raised to 0.8 m the head of the window is 2.30 - 0.80 = 1.50 m above it, and
  // 6.00/1.50 = 4.00.
  EXPECT_EQ(book.Cell(0, 38, 3), "dп/ho1 = 6.00/1.50 = 4.00");
}

TEST_F(KeoProtocol, FailuresAreTold) {
  // Not calculated: only the message.
  Report();
  EXPECT_TRUE(reports.Desktop().Opened().empty());
  EXPECT_EQ(reportTold, std::vector<std::string>{kKeoNotCalculated});

  // A model error on the second sheet: the message, and the workbook as far as it was written.
  WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0))->MakeGap(1, 1.5, 2.5, 0.8);
  Calculate();
  ASSERT_EQ(HorizCuts(*room).size(), 2u);
  // The first window stays whole, so its sheet must be complete down to the formula before the
  // second one fails.
  HorizCuts(*room)[1].Gap = nullptr;
  // Protocol also expects one more opened workbook, which proves that a failed report is still
  // shown.
  const SavedBook book = Protocol();
  // How much of the second sheet remains is left open; the sum sheet must not appear.
  ASSERT_GE(book.SheetCount(), 1);
  EXPECT_EQ(book.SheetName(0), "Окно №1");
  EXPECT_EQ(book.Cell(0, 5, 2), "Светопроём: Окно №1");
  EXPECT_EQ(book.Cell(0, 51, 2).substr(0, 3), "eps");
  for (int i = 0; i < book.SheetCount(); ++i) EXPECT_NE(book.SheetName(i), "Сумма");
  // The first message is the one from the report before the calculation, so the second belongs to
  // this run.
  ASSERT_EQ(reportTold.size(), 2u);
  EXPECT_EQ(reportTold[1], kKeoReportWriteError);
  EXPECT_NE(std::string(kKeoReportWriteError).find("\n\rОтчёт будет показан"), std::string::npos);

  // A workbook that cannot be saved.
  HorizCuts(*room)[1].Gap = HorizCuts(*room)[0].Gap;
  // The missing opening was filled in just before, so the saving is all that can fail now.
  reports.MakeUnusable();
  const std::size_t opened = reports.Desktop().Opened().size();
  // Report is called directly, since Protocol would expect a workbook to be opened.
  Report();
  EXPECT_EQ(reports.Desktop().Opened().size(), opened);
  EXPECT_EQ(reportTold.back(), kExcelConnectionError);
  EXPECT_TRUE(messages.Messages().empty()) << "the command tells";
}

TEST_F(KeoProtocol, TheCalculationAsksNothingAndSaysWhenTheRoomWasRefused) {
  // The room command offers the protocol of a calculated room; the calculation only says why a
  // room was left without a factor.
  EXPECT_EQ(GetRays(*room, 0), "");
  // As a door the room's one opening no longer counts as a window. An empty answer means there is
  // nothing to tell, and it is not by itself a sign that a factor exists.
  window->isDoor = true;
  EXPECT_EQ(GetRays(*room, 0), "") << "a room without windows is calculated";
  window->isDoor = false;
  AddHouseInFront();
  EXPECT_EQ(GetRays(*room, 0), room->KEORefusal);
  EXPECT_FALSE(room->KEOCalculated);
  EXPECT_TRUE(messages.ui->Shown().empty());
  EXPECT_TRUE(reports.Desktop().Opened().empty());
}

// The facade of a low building 40 m in front, seen from the working surface (its Z2 stays at or
// below 0.1, where table Б.6 gives 1.0), in the 2011 edition.
TEST_F(KeoProtocol, AFacadeGetsItsBlock) {
  // The near face is at y = -40.5. The wall of the room takes 0.50 m of that, which leaves the
  // printed distance l = 40.00. From the calculation point it is 40.00 + 3.00 + 0.50 = 43.50 m.
  TBody* opposite = bodytest::AddBuilding(building.world, -60, -60, 64, -40.5, 0, 2);
  opposite->Name = "Напротив";
  // Different from the 0.55 given to the facade's own wall below, so the printed value shows which
  // of the two records was used.
  opposite->GlobalWallProps.KoefOtrFas = 0.45;
  opposite->GlobalWallProps.FasadMaterialName = "Кирпич";
  building.world.ArrangeBodyBounds(opposite, true);
  KEO().CalcMethod = 0;
  // The conditions of Kзд0 below still read rср = 0.50, so that line is not a plain copy of this
  // field.
  room->RoSr = 0.6;
  Calculate(0.8);
  ASSERT_EQ(HorizCuts(*room)[0].SecBodies.size(), 1u);
  // The first calculation serves to find which wall is seen. Its properties are then changed, and
  // the second calculation takes them in; the references used below are taken after that.
  TWall* facadeWall = HorizCuts(*room)[0].SecBodies[0].Wall;
  ASSERT_NE(facadeWall, nullptr);
  facadeWall->Props.KoefOtrFas = 0.55;
  facadeWall->Props.FasadMaterialName = "Штукатурка";
  Calculate(0.8);
  TGapRays& rays = HorizCuts(*room)[0];
  ASSERT_EQ(rays.SecBodies.size(), 1u);
  TSector& f = rays.SecBodies[0];
  ASSERT_EQ(f.Wall, facadeWall);
  ASSERT_EQ(rays.SecSpace.size(), 1u);
  const TSector& sky = rays.SecSpace[0];
  // There are two parts, yet the block lists the first one alone, and the sum in row 73 equals its
  // Egeom.
  ASSERT_EQ(f.SubSectors.size(), 2u);
  const TSubSector& part = f.SubSectors[0];
  const auto v = [](double x) { return FormatFloat("0.00", x); };

  SavedBook book = Protocol();
  testsupport::XlsxSheetXml xml = book.Xml(0);
  EXPECT_EQ(book.Cell(0, 50, 1), "5.");
  EXPECT_EQ(book.Cell(0, 50, 2), "Характеристики фасадов противостоящих зданий");
  EXPECT_EQ(book.Cell(0, 52, 1), "5.1");
  EXPECT_EQ(book.Cell(0, 52, 2), "Здание:Напротив - Фасад: 1_1");
  // The rows from 54 on, as the texts of columns 2 and 3. Figures that depend on the geometry come
  // from the calculated sector, so the printing is tested here and not their size. An empty first
  // text is a condition row under a merged cell.
  const std::vector<std::pair<std::string, std::string>> data = {
      {"l = 40.00 м", "(расстояние до фасада)"},
      {"a = " + FormatFloat("0.00 м", f.Azd), "(ширина фасада)"},
      {"Hр = 2.00 м", "(расчётная высота здания)"},
      {"H0зд. = 0.00 м", "(высота основания здания)"},
      {"rф = 0.55", "(Штукатурка)"},
      {"bф = " + v(f.BfVal), "по табл. Б.2 при следующих условиях:"},
      {"", "rф = 0.55"},
      {"", "l/a = 40.00/" + v(f.Azd) + " = " + v(f.Lzd / f.Azd)},
      {"", "a/Hр = " + v(f.Azd) + "/2.00 = " + v(f.Azd / 2)},
      {"Kзд0 = 1", "по табл. Б.6 при следующих условиях:"},
      {"", "rф = 0.55"},
      {"", "rср = 0.50"},
      {"", "lT/dп = 3.00/6.00 = 0.50"},
  };
  for (std::size_t i = 0; i < data.size(); ++i) {
    const int row = 54 + static_cast<int>(i);
    EXPECT_EQ(book.Cell(0, row, 2), data[i].first) << row;
    EXPECT_EQ(book.Cell(0, row, 3), data[i].second) << row;
    EXPECT_TRUE(xml.borders.at({row, 6})) << row;
  }
  // bф is in row 59 with three conditions below it. Kзд0 is in row 63 with three conditions and
  // then Z1 and Z2, so its merged cell reaches row 68.
  EXPECT_NE(std::find(xml.merges.begin(), xml.merges.end(), "B59:B62"), xml.merges.end());
  EXPECT_NE(std::find(xml.merges.begin(), xml.merges.end(), "B63:B68"), xml.merges.end());
  EXPECT_EQ(RunAt(xml, 65, 3, 1).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 65, 3, 3).vertAlign, "subscript");
  const std::string distance = "(40.00 + 3.00 + 0.50)";
  EXPECT_EQ(book.Cell(0, 67, 3), "Z1 = a(lT + Dст) / (l + lT + Dст)bo =" + v(f.Azd) + "(3.00 + 0.50) / " + distance +
                                     "1.50 = " + v(f.Zindex1));
  // Both brackets belong to the divisor: 2.00 · 3.50 / (43.50 · 2.30) is about 0.07. That is below
  // 0.1, which is why Kзд0 is 1.
  EXPECT_EQ(book.Cell(0, 68, 3), "Z2 = Hр(lT + Dст) / (l + lT + Dст)(ho + hпд) =2.00(3.00 + 0.50) / " + distance +
                                     "(1.50 + 0.80) = " + v(f.Zindex2));
  EXPECT_NEAR(xml.heights.at(67), 45, 1e-9);
  EXPECT_EQ(RunAt(xml, 67, 3, 13).font, "Symbol");
  EXPECT_EQ(RunAt(xml, 68, 3, 43).vertAlign, "subscript");
  EXPECT_EQ(book.Cell(0, 70, 2), "Геометрический КЕО видимых участков фасада");
  EXPECT_EQ(book.Cell(0, 71, 3), "eзд = 0.01(n'1 · n'2)");
  EXPECT_EQ(book.Cell(0, 72, 2), " Сектор 1_1_1");
  EXPECT_EQ(book.Cell(0, 72, 3), "eзд(1_1_1) = 0.01(" + FormatFloat("0.0", part.N1val) + " · " +
                                     FormatFloat("0.0", part.N2val) + ") = " + v(part.Egeom));
  EXPECT_EQ(RunAt(xml, 72, 3, 10).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, 72, 3, 11).vertAlign, "");
  EXPECT_EQ(book.Cell(0, 73, 3), "eзд(сумм) = " + v(part.Egeom));
  // As Kзд0 is 1, the bracket is zero and Kзд is 1.00 whatever the shares of sky and facade are.
  EXPECT_EQ(book.Cell(0, 75, 2), "Kзд = 1 + (Kзд0 - 1) · eзд(сумм)/(esсумм + eзд(сумм)) = 1 + (1.00 - 1)·" +
                                     v(part.Egeom) + "/(" + v(part.Egeom) + " + " + v(sky.Egeom) + ") = 1.00");
  EXPECT_EQ(book.Cell(0, 77, 1), "6.");
  const std::string sums = "( " + v(sky.Egeom) + "·" + v(sky.QiVal) + " ) + ( " + v(part.Egeom) + "·" + v(f.BfVal) +
                           "·1.00 ) ";
  // With a facade the 2011 formula gains its second term, which moves the з of Kз from character
  // 25 to 42.
  EXPECT_EQ(book.Cell(0, 78, 2), "eps = (Sesi·qi + Seздj·bфj·Kздj)r0·t0 / Kз = (" + sums + ")·" +
                                     v(rays.RaySector.r0Val) + "·0.60/1.20 = " + FormatFloat("0.00%", rays.KeoVal));
  EXPECT_EQ(RunAt(xml, 78, 2, 42).vertAlign, "subscript");
  EXPECT_EQ(book.Cell(0, 79, 2).rfind("Вывод:", 0), 0u);

  // Without its own wall the facade takes the building's common wall record.
  f.Wall = nullptr;
  // Nothing is calculated again, so the fallback is made while printing: 0.45 and its material
  // come from the building's common record.
  book = Protocol();
  EXPECT_EQ(book.Cell(0, 58, 2), "rф = 0.45");
  EXPECT_EQ(book.Cell(0, 58, 3), "(Кирпич)");

  // A facade without its building cannot be printed: the sheet stops there.
  f.Body = nullptr;
  book = Protocol();
  EXPECT_EQ(book.Cell(0, 50, 1), "5.");
  EXPECT_EQ(book.Cell(0, 52, 1), "");
  // The whole list is compared, which also proves that the two protocols before this one reported
  // nothing.
  EXPECT_EQ(reportTold, std::vector<std::string>{kKeoReportWriteError});
}

TEST_F(KeoProtocol, ACountedLoggiaAddsItsGlazing) {
  Calculate();
  // Added after the calculation, so the room still has one window record, and this opening merely
  // lends its glazing to the loggia.
  TGap* loggiaWindow = WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0))->MakeGap(1, 1.5, 2.5, 0.8);
  loggiaWindow->Props.tau1 = 0.8;
  loggiaWindow->Props.tau2 = 0.9;
  loggiaWindow->Props.tau1Name = "Стекло лоджии";
  loggiaWindow->Props.tau2Name = "Рама";
  HorizCuts(*room)[0].Lodj = loggiaWindow;
  // Set by hand to the product the loggia would give: 0.6 · 0.8 · 0.9 = 0.432, printed as 0.43.
  HorizCuts(*room)[0].RaySector.tau0Val = 0.432;

  // Without UseBalkonsTau the loggia is not counted.
  SavedBook book = Protocol();
  EXPECT_EQ(book.Cell(0, 32, 1), " 18");
  EXPECT_EQ(book.Cell(0, 33, 1), "");
  EXPECT_EQ(book.Cell(0, 35, 2), "t0=t1·t2·t3·t4·t5 = 0.6·1·1·1·1 = 0.6");

  KEO().UseBalkonsTau = true;
  book = Protocol();
  EXPECT_EQ(book.Cell(0, 33, 1), " 19");
  EXPECT_EQ(book.Cell(0, 33, 2), "Светопропускающий материал лоджии: Стекло лоджии");
  EXPECT_EQ(book.Cell(0, 33, 3), "t1л");
  EXPECT_EQ(book.Cell(0, 34, 2), "Переплёт лоджии: Рама");
  // The two loggia rows, 33 and 34, push all that follows down by two: section 1 moves from 34 to
  // 36 and the formula from 51 to 53.
  EXPECT_EQ(book.Cell(0, 36, 1), "1.");
  EXPECT_EQ(book.Cell(0, 37, 2), "t0=t1·t2·t3·t4·t5·t1л·t2л = 0.6·1·1·1·1·0.8·0.9 = 0.43");
  const testsupport::XlsxSheetXml xml = book.Xml(0);
  for (int position : {1, 4, 7, 10, 13, 16, 19, 23}) EXPECT_EQ(RunAt(xml, 37, 2, position).font, "Symbol") << position;
  for (int position : {20, 21, 24, 25}) EXPECT_EQ(RunAt(xml, 37, 2, position).vertAlign, "subscript") << position;
  EXPECT_EQ(RunAt(xml, 34, 3, 3).vertAlign, "subscript");
  // The check stops at the equals sign, because the factor itself was not calculated again with
  // the loggia.
  EXPECT_NE(book.Cell(0, 53, 2).find("·1.88·0.43·0.83 = "), std::string::npos) << book.Cell(0, 53, 2);
}

// A refused room: the window sheet prints what is known, "не рассчитан" for Kzd0, Kзд and the
// window's factor with the rows missing, and no comparison with the norm; the sum of a room with
// another window that is calculated is "не рассчитан" too.
TEST_F(KeoProtocol, ARefusedRoomIsNotCalculatedAndNotJudged) {
  AddHouseInFront();
  GetRays(*room, 0);
  ASSERT_FALSE(room->KEOCalculated);
  // A refused room keeps its window records, so a false KEOCalculated alone must not stop the
  // protocol.
  ASSERT_EQ(HorizCuts(*room).size(), 1u);
  const TGapRays& rays = HorizCuts(*room)[0];
  ASSERT_TRUE(rays.Refused());
  const TSector& f = rays.SecBodies.at(0);

  SavedBook book = Protocol();
  ASSERT_EQ(book.SheetCount(), 1);
  // The rows are looked up by their text, because refused values leave out rows and the fixed
  // numbers of the other tests do not hold.
  const auto rowOf = [&](int col, const std::string& text) { return RowOf(book, 0, col, text); };
  EXPECT_GT(rowOf(2, "Kзд0 = не рассчитан"), 0);
  const int kzd = rowOf(2, "Kзд = не рассчитан: " + f.Refusal);
  EXPECT_GT(kzd, 0);
  EXPECT_NE(f.Refusal.find("в таблице Б.6 не задан"), std::string::npos) << f.Refusal;
  const int eps = rowOf(2, "eps = не рассчитан");
  // Fatal, because the checks that follow count their rows from eps, and a 0 would make them
  // meaningless.
  ASSERT_GT(eps, kzd);
  EXPECT_EQ(book.Cell(0, eps - 1, 1), "6.");
  EXPECT_EQ(book.Cell(0, eps + 1, 2),
            "Вывод: КЕО не рассчитан, выполнение требований " + kSanPiN + " в помещении не оценено.");
  for (int row = 1; row < eps + 3; ++row) {
    const std::string text = book.Cell(0, row, 2);
    EXPECT_EQ(text.find("nan"), std::string::npos) << row << " " << text;
    // The word is also part of "не выполняются", so one search rules out both verdicts. The
    // neutral conclusion has "выполнение" and does not match.
    EXPECT_EQ(text.find("выполняются"), std::string::npos) << row << " " << text;
  }
  const testsupport::XlsxSheetXml xml = book.Xml(0);
  EXPECT_EQ(RunAt(xml, eps, 2, 2).vertAlign, "subscript");
  EXPECT_EQ(RunAt(xml, eps, 2, 3).vertAlign, "superscript");

  // A second window facing east, away from the house, is calculated; the room is not.
  WallAlong(*room, MakeXYZ(4, 0, 0), MakeXYZ(4, 6, 0))->MakeGap(1, 1.5, 2.5, 0.8);
  // The new run changes the list of window records, so rays and f from above are not used past
  // this point.
  GetRays(*room, 0);
  ASSERT_EQ(HorizCuts(*room).size(), 2u);
  ASSERT_TRUE(HorizCuts(*room)[0].Refused());
  ASSERT_FALSE(HorizCuts(*room)[1].Refused());
  ASSERT_FALSE(room->KEOCalculated);
  book = Protocol();
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(book.SheetName(2), "Сумма");
  // One refused window leaves the whole sum open: the factor of the other is printed as a term,
  // but no partial total is given.
  EXPECT_EQ(book.Cell(2, 2, 2), "Seps = ( не рассчитан + " + FormatFloat("0.00 %", HorizCuts(*room)[1].KeoVal) +
                                    " ) = не рассчитан");
  EXPECT_EQ(book.Cell(2, 3, 2),
            "Вывод: КЕО не рассчитан, выполнение требований " + kSanPiN + " в помещении не оценено.");
}
