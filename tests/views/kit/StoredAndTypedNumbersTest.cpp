// A number read from a project file and the same text typed into an inspector row of the same
// range are one number: the reader takes it exactly when the row does, with the same value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "views/kit/ProxyItem.h"

namespace {

struct TNamedRange {
  const char* name;
  TValueRange range;
};

// Every range of the table of ranges the reader and the rows take theirs from.
const TNamedRange kRanges[] = {
    {"Length", TValueRange::Length()},     {"Offset", TValueRange::Offset()},
    {"Fraction", TValueRange::Fraction()}, {"Level", TValueRange::Level()},
    {"LevelCut", TValueRange::LevelCut()}, {"NonNegative", TValueRange::NonNegative()},
    {"Count", TValueRange::Count()},
    {"Any", TValueRange::Any()},
};

// Texts as editors and other programs write them: indented over lines, with tabs, with signs
// alone, doubled or apart from their digits, with a decimal comma, beyond a real's reach, and
// values inside and outside every range. (An empty element is a value the file does not give;
// the reader and the row each have their own rule for it.)
const char* const kTexts[] = {
    "\n    3\n  ", "\t5", "5\n", "\r\n0.5\r\n", " 0.5 ", "+", "-", "+ 5", "++5", "+-5", "--5", "+5", "-0",
    "0,5", "1,5e2", "0.5.1", "5 5", "1e400", "-1e400", "1e-400", "nan", "inf", "-INF", "abc", "0x10",
    "0", "1", "-1", "-5", "7", "100000", "100001", "200", "201", "-50", "-51", "250", "1e9", "2e9",
};

struct TVerdict {
  bool taken = false;
  double value = 0;
};

TVerdict ReaderVerdict(const TValueRange& range, const std::string& text) {
  platform::XmlDocument doc;
  platform::XmlElement root = doc.CreateDocumentElement("R");
  root.AppendChild("V").SetText(text);
  try {
    return {true, TXMLReader::ReadRealIn(root, "V", range)};
  } catch (const EBadStoredValue&) {
    return {};
  }
}

TVerdict RowVerdict(const TValueRange& range, const std::string& text) {
  double value = -12345;
  TProxyItem row(nullptr, ppkFloat, pptFloat);
  row.Bind(value);
  row.Range = range;
  if (!row.Store(text).Refusal.empty()) return {};
  return {true, value};
}

TEST(StoredAndTypedNumbers, TheReaderTakesATextExactlyAsTheInspectorRowOfItsRange) {
  for (const TNamedRange& r : kRanges) {
    for (const char* text : kTexts) {
      SCOPED_TRACE(std::string(r.name) + " «" + text + "»");
      const TVerdict reader = ReaderVerdict(r.range, text);
      const TVerdict row = RowVerdict(r.range, text);
      EXPECT_EQ(reader.taken, row.taken);
      if (reader.taken && row.taken) EXPECT_EQ(reader.value, row.value);
    }
  }
}

}  // namespace
