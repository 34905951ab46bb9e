/*
 * Pins down how TXMLReader turns values into project texts and back. The first tests call the
 * plain string conversions, where a part that is no number becomes 0 and reading goes on; the
 * later ones read child elements of a document, where such a text throws EBadStoredValue instead.
 * The conversions are called on the class itself, so no reader is built, and the tests that need
 * elements make their own document and share nothing.
 */
#include "project/XMLData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/XmlDocument.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;

TEST(XMLData, PointTexts) {
  // Coordinates are rounded to five decimals and lose their trailing zeros, so 0.000004 and 1e-6
  // both come out as 0, while 0.123456 becomes 0.12346.
  EXPECT_EQ(TXMLReader::XYZToStr({1.5, -2, 0.000004}), "1.5:-2:0");
  EXPECT_EQ(TXMLReader::XYZToStr({0.123456, 1e-6, 250.5}), "0.12346:0:250.5");
  struct Case {
    const char* text;
    TXYZ point;
  };
  // X and Y are taken when a colon follows them, and Z gets whatever text remains. So "1:2" fills
  // X and Z, "7" fills Z alone, and "1:2:3:4" leaves "3:4" for Z, which is no number and gives 0.
  // A comma works as the decimal point; nan, inf and an overflowing 1e999 give 0.
  for (const Case& c : {Case{"1:2:3", {1, 2, 3}}, Case{"1:2", {1, 0, 2}}, Case{"7", {0, 0, 7}},
                        Case{"1:2:3:4", {1, 2, 0}}, Case{"1,5:2:3", {1.5, 2, 3}}, Case{"", {0, 0, 0}},
                        Case{"a:b:c", {0, 0, 0}}, Case{"nan:inf:1e999", {0, 0, 0}}}) {
    EXPECT_EQ(TXMLReader::StrToXYZ(c.text), c.point) << c.text;
  }
  const TRealXY pair = TXMLReader::StrToXY("5");
  EXPECT_EQ(pair.X, 0);
  EXPECT_EQ(pair.Y, 5);
  const TRealXY both = TXMLReader::StrToXY("1.5:2,5");
  EXPECT_EQ(both.X, 1.5);
  EXPECT_EQ(both.Y, 2.5);
}

TEST(XMLData, ListTextsEndEveryItemAndDropWhatFollowsTheLast) {
  EXPECT_EQ(TXMLReader::StrToAXYZ("1:2:3;4:5:6;").size(), 2u);
  EXPECT_EQ(TXMLReader::StrToAXYZ("1:2:3;4:5:6"), (TAXYZ{{1, 2, 3}}));
  EXPECT_EQ(TXMLReader::StrToAXYZ(";;"), (TAXYZ{{0, 0, 0}, {0, 0, 0}}));
  EXPECT_TRUE(TXMLReader::StrToAXYZ("").empty());
  EXPECT_EQ(TXMLReader::StrToPoints("1:1:1;").Arr, (TAXYZ{{1, 1, 1}}));
  // An unreadable item holds its place as 0 rather than being skipped.
  EXPECT_EQ(TXMLReader::StrToIntArr("3:4:x:").Arr, (std::vector<std::int32_t>{3, 4, 0}));
  EXPECT_EQ(TXMLReader::StrToIntArr("3:4").Arr, (std::vector<std::int32_t>{3}));
  EXPECT_EQ(TXMLReader::StrToRealArr("1.5:2:3:").Arr, (std::vector<double>{1.5, 2, 3}));
  const TRealXYArray pairs = TXMLReader::StrToRealXY("1:2;3:4;5:6");
  ASSERT_EQ(pairs.XY.size(), 2u);
  EXPECT_EQ(pairs.XY[1].X, 3);
  EXPECT_EQ(pairs.XY[1].Y, 4);

  const TAXYZ points{{1.5, -2, 0}, {0.123456, 0, 250.5}};
  EXPECT_EQ(TXMLReader::AXYZToStr(points), "1.5:-2:0;0.12346:0:250.5;");
  EXPECT_EQ(TXMLReader::PointsToStr(points), TXMLReader::AXYZToStr(points));
  EXPECT_EQ(TXMLReader::AXYZToStr({}), "");
  EXPECT_EQ(TXMLReader::IntArrToStr({1, -2, 3}), "1:-2:3:");
  // Pairs are rounded to three decimals, not the five of points: 1.23456 becomes 1.235.
  EXPECT_EQ(TXMLReader::RealXYToStr({{1.23456, 2}, {0, -0.5}}), "1.235:2;0:-0.5;");
  // The round trip is not exact: what the writer rounded off stays lost, so the second point
  // returns with 0.12346.
  EXPECT_EQ(TXMLReader::StrToAXYZ(TXMLReader::AXYZToStr(points)), (TAXYZ{{1.5, -2, 0}, {0.12346, 0, 250.5}}));
}

TEST(XMLData, OlderCorrectionRecords) {
  EXPECT_TRUE(TXMLReader::StrToKdL("").isempty);
  EXPECT_TRUE(TXMLReader::StrToKdL("1:2:0:1:2:3:4:5:6:7:").isempty);  // ten items
  // Eleven items make a filled record: dLa, MaxLa, a flag that is 0 here, then the eight values of
  // K.
  const TKdL filled = TXMLReader::StrToKdL("1.5:80:0:1:2:3:4:5:6:7:8:");
  EXPECT_FALSE(filled.isempty);
  EXPECT_EQ(filled.dLa, 1.5);
  EXPECT_EQ(filled.MaxLa, 80);
  EXPECT_EQ(filled.K, (std::array<double, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(TXMLReader::StrToKdL("1:2:-1:1:2:3:4:5:6:7:8:9:").isempty);

  TSoundVals before;
  before.Okt.fill(99);
  before.TempVal = 4;
  before.TempStringVal = "keep";
  // Okt has nine places and K eight, so K[0] goes to Okt[1] and so on, and Okt[0] is set to 0,
  // overwriting the 99. TempVal and TempStringVal, which the record does not hold, come from the
  // second argument.
  const TSoundVals vals = TXMLReader::KdLToSoundVals(filled, before);
  EXPECT_EQ(vals.La, 1.5);
  EXPECT_EQ(vals.MaxLa, 80);
  EXPECT_FALSE(vals.isempty);
  EXPECT_EQ(vals.Okt, (TOktavArray{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(vals.TempVal, 4);
  EXPECT_EQ(vals.TempStringVal, "keep");
}

TEST(XMLData, BooleansAndNumbersReadTolerantly) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes("<R><a>-1</a><b>2</b><c>TRUE</c><d>0</d><e></e><f>abc</f><g>1,25</g>"
                            "<h>NaN</h><i>1e400</i><j>$10</j><k>4294967296</k><l>-1</l><tiny>1e-400</tiny></R>"));
  const XmlElement r = doc.DocumentElement();
  struct Case {
    const char* name;
    bool value;
  };
  for (const Case& c : {Case{"a", true}, Case{"b", true}, Case{"c", true}, Case{"d", false}, Case{"e", false},
                        Case{"f", false}, Case{"missing", false}}) {
    EXPECT_EQ(TXMLReader::ReadBool(r, c.name), c.value) << c.name;
  }
  EXPECT_EQ(TXMLReader::ReadReal(r, "g"), 1.25);
  // A value too small for a double reads as 0 and is accepted, unlike 1e400, which is too large
  // and is refused below.
  EXPECT_EQ(TXMLReader::ReadReal(r, "tiny"), 0);
  EXPECT_EQ(TXMLReader::ReadReal(r, "e"), 0);
  // A leading dollar sign marks hexadecimal, so $10 is 16.
  EXPECT_EQ(TXMLReader::ReadInt(r, "j"), 16);
  EXPECT_EQ(TXMLReader::ReadInt(r, "e"), 0);
  // A number no field holds, or a text that is no number, is refused rather than read as 0 and
  // written back so.
  EXPECT_THROW(TXMLReader::ReadReal(r, "f"), EBadStoredValue);
  EXPECT_THROW(TXMLReader::ReadInt(r, "f"), EBadStoredValue);
  EXPECT_THROW(TXMLReader::ReadInt(r, "g"), EBadStoredValue);
  EXPECT_THROW(TXMLReader::ReadReal(r, "h"), EBadStoredValue);
  EXPECT_THROW(TXMLReader::ReadReal(r, "i"), EBadStoredValue);
  EXPECT_THROW(TXMLReader::ReadXYZ(r, "h"), EBadStoredValue);
  // 4294967296 is 2 to the power 32, one more than 32 bits can hold.
  EXPECT_THROW(TXMLReader::ReadInt(r, "k"), EBadStoredValue);
  EXPECT_EQ(TXMLReader::ReadIntAs<std::uint8_t>(r, "b"), 2);
  // The target type sets the range: 2 fits an unsigned byte, -1 lies below its 0 to 255.
  EXPECT_THROW(TXMLReader::ReadIntAs<std::uint8_t>(r, "l"), EBadStoredValue);
}

// Blanks, tabs and line breaks around a number (an editor that indents a file writes them) are no
// part of it; a sign alone, doubled or apart from its digits makes no number: one conversion gives
// the value and the verdict, so nothing passes the check as a number and reads as 0.
TEST(XMLData, ANumberIsReadWithoutTheBlanksAroundItAndAnythingElseIsRefused) {
  XmlDocument doc;
  XmlElement r = doc.CreateDocumentElement("R");
  const std::vector<std::string> numbers = {"\n    3\n  ", "\t3", "3\n", "\r\n3\r\n", " +3 "};
  const std::vector<std::string> words = {"+", "-", "+ 5", "++5", "+-5", "--5", "5 5", "- 5"};
  // The loop variable must stay a reference: its address minus the start of the vector gives the
  // index used in the element name, n0 to n4 here. A copy would make that subtraction meaningless.
  for (const std::string& text : numbers) r.AppendChild("n" + std::to_string(&text - numbers.data())).SetText(text);
  for (const std::string& text : words) r.AppendChild("w" + std::to_string(&text - words.data())).SetText(text);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string name = "n" + std::to_string(i);
    SCOPED_TRACE(numbers[i]);
    EXPECT_EQ(TXMLReader::ReadReal(r, name), 3);
    EXPECT_EQ(TXMLReader::ReadInt(r, name), 3);
    EXPECT_EQ(TXMLReader::ReadXYZ(r, name), (TXYZ{0, 0, 3}));
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string name = "w" + std::to_string(i);
    SCOPED_TRACE(words[i]);
    EXPECT_THROW(TXMLReader::ReadReal(r, name), EBadStoredValue);
    EXPECT_THROW(TXMLReader::ReadInt(r, name), EBadStoredValue);
    EXPECT_THROW(TXMLReader::ReadXYZ(r, name), EBadStoredValue);
  }
  r.AppendChild("p").SetText("\t1 :\n 2\n: 3 ");
  EXPECT_EQ(TXMLReader::ReadXYZ(r, "p"), (TXYZ{1, 2, 3}));
}

TEST(XMLData, RealsAreWrittenInTheShortestGeneralForm) {
  XmlDocument doc;
  XmlElement root = doc.CreateDocumentElement("R");
  TXMLReader::AddReal(root, "third", 1.0 / 3);
  TXMLReader::AddReal(root, "big", 1e20);
  TXMLReader::AddReal(root, "small", 1e-6);
  TXMLReader::AddReal(root, "plain", -250.5);
  TXMLReader::AddBool(root, "yes", true);
  TXMLReader::AddBool(root, "no", false);
  // Fifteen significant digits are written; the exponent has neither plus sign nor leading zeros,
  // and true is stored as -1.
  EXPECT_EQ(TXMLReader::ReadByName(root, "third"), "0.333333333333333");
  EXPECT_EQ(TXMLReader::ReadByName(root, "big"), "1E20");
  EXPECT_EQ(TXMLReader::ReadByName(root, "small"), "1E-6");
  EXPECT_EQ(TXMLReader::ReadByName(root, "plain"), "-250.5");
  EXPECT_EQ(TXMLReader::ReadByName(root, "yes"), "-1");
  EXPECT_EQ(TXMLReader::ReadByName(root, "no"), "0");
}

TEST(XMLData, ReadByNameSeesOnlyTheFirstPlainText) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes("<R><Name>first</Name><Name>second</Name><Empty></Empty><CData><![CDATA[x]]></CData>"
                            "<Nested><Name>deep</Name></Nested></R>"));
  const XmlElement r = doc.DocumentElement();
  EXPECT_EQ(TXMLReader::ReadByName(r, "Name"), "first");
  EXPECT_EQ(TXMLReader::ReadByName(r, "Missing"), "");
  EXPECT_EQ(TXMLReader::ReadByName(r, "Empty"), "");
  // CDATA does not count as plain text here, and Nested has an element but no text of its own, so
  // both read as empty.
  EXPECT_EQ(TXMLReader::ReadByName(r, "CData"), "");
  EXPECT_EQ(TXMLReader::ReadByName(r, "Nested"), "");
  EXPECT_EQ(TXMLReader::ReadByName(XmlElement(), "Name"), "");
  EXPECT_EQ(TXMLReader::ReadTag(r.FirstChild("Name")), "first");
  EXPECT_EQ(TXMLReader::ReadTag(r), "");
}

TEST(XMLData, ApostrophesOfFreeTextsBecomeDoubleQuotes) {
  EXPECT_EQ(TXMLReader::Kill39("дом 'А' у 'реки'"), "дом \"А\" у \"реки\"");
  EXPECT_EQ(TXMLReader::Kill39(""), "");
  XmlDocument doc;
  XmlElement root = doc.CreateDocumentElement("R");
  TXMLReader::AddTag(root, "Notes", TXMLReader::Kill39("it's"));
  XmlDocument back;
  ASSERT_TRUE(back.LoadBytes(doc.SaveToString()));
  EXPECT_EQ(TXMLReader::ReadByName(back.DocumentElement(), "Notes"), "it\"s");
}

}  // namespace
