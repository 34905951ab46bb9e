#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

using platform::XmlDocument;
using platform::XmlElement;

std::vector<std::string> ChildNames(XmlElement element) {
  std::vector<std::string> names;
  for (XmlElement child : element.Children()) names.emplace_back(child.Name());
  return names;
}

TEST(XmlDocument, ChildrenAreElementsOnlyAndLookupsNeverCreate) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(
      "<World><!-- a comment --><Name>A</Name>\n  <?pi x?>text<Name>B</Name><Bodyes/></World>"));
  const XmlElement root = doc.DocumentElement();
  EXPECT_EQ(root.Name(), "World");
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"Name", "Name", "Bodyes"}));
  EXPECT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(root.Child(2).Name(), "Bodyes");
  EXPECT_TRUE(root.Child(3).IsNull());
  // The first of a name counts; a missing element is a null handle and stays missing.
  EXPECT_EQ(root.FirstChild("Name").Text(), "A");
  EXPECT_TRUE(root.FirstChild("Sounds").IsNull());
  EXPECT_TRUE(root.FirstChild("Sounds").FirstChild("Sound").IsNull());
  EXPECT_EQ(root.FirstChild("Sounds").ChildCount(), 0u);
  EXPECT_EQ(root.ChildCount(), 3u);
  EXPECT_EQ(root.FirstChild("Bodyes").Parent(), root);
  EXPECT_TRUE(root.Parent().IsNull());
}

// What the readers of a document passed over is named: the outermost element no reader looked at
// inside an element that was read, a second element of a name of which the first counts among
// them; an empty element holds nothing to lose; without a journal nothing is noted.
TEST(XmlDocument, AJournalNamesTheElementsNoReaderLookedAt) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes(
      "<World><Name>A</Name><FormatVersion>2</FormatVersion><Empty/><Name>B</Name>"
      "<Microfs><Microf><Coord>1:2:3</Coord><Extra>x</Extra></Microf><Microf2030><Coord>0</Coord></"
      "Microf2030>"
      "</Microfs><Acoustics2030><Inner>1</Inner></Acoustics2030><Known>k</Known><Later><Deep>1</Deep></Later>"
      "</World>"));
  const XmlElement root = doc.DocumentElement();
  (void)root.FirstChild("Later");
  {
    platform::XmlReadJournal journal;
    EXPECT_EQ(platform::XmlReadJournal::Current(), &journal);
    EXPECT_EQ(root.FirstChild("Name").Text(), "A");
    for (XmlElement point : root.FirstChild("Microfs").Children())
      if (point.Name() == "Microf") (void)point.FirstChild("Coord").Text();
    (void)root.FirstChild("Missing");
    journal.NoteRead(root.FirstChild("Known"));
    std::vector<std::string> passed;
    for (XmlElement element : journal.PassedOver(root))
      passed.push_back(std::string(element.Parent().Name()) + "/" + std::string(element.Name()));
    EXPECT_EQ(passed, (std::vector<std::string>{"World/FormatVersion", "World/Name", "Microf/Extra",
                                                "Microfs/Microf2030", "World/Acoustics2030", "World/Later"}));
  }
  EXPECT_EQ(platform::XmlReadJournal::Current(), nullptr);
}

TEST(XmlDocument, OnlyAnElementWithOnePlainTextHasText) {
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadBytes("<R><Plain>1.5</Plain><Empty></Empty><Closed/><CData><![CDATA[x]]></CData>"
                            "<Nested><a>1</a></Nested><Mixed>x<a/></Mixed><Blank>  </Blank>"
                            "<Escaped>a &amp; b &lt;c&gt; &#1046;</Escaped></R>"));
  const XmlElement root = doc.DocumentElement();
  struct Case {
    const char* name;
    bool isText;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{"Plain", true, "1.5"},
                                         {"Empty", false, ""},
                                         {"Closed", false, ""},
                                         {"CData", false, ""},
                                         {"Nested", false, ""},
                                         {"Mixed", false, ""},
                                         {"Blank", true, "  "},
                                         {"Escaped", true, "a & b <c> Ж"}}) {
    EXPECT_EQ(root.FirstChild(c.name).IsTextElement(), c.isText) << c.name;
    EXPECT_EQ(root.FirstChild(c.name).Text(), c.text) << c.name;
  }
}

TEST(XmlDocument, WritesUtf8WithDeclarationIndentedByTwoBlanks) {
  XmlDocument doc;
  XmlElement root = doc.CreateDocumentElement("World");
  root.AppendChild("Name").SetText("Квартал <1> & \"2\"");
  XmlElement list = root.AppendChild("Bodyes");
  list.AppendChild("Body").AppendChild("Name").SetText("дом");
  root.AppendChild("Notes").SetText("");
  EXPECT_EQ(doc.SaveToString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<World>\n"
            "  <Name>Квартал &lt;1&gt; &amp; \"2\"</Name>\n"
            "  <Bodyes>\n"
            "    <Body>\n"
            "      <Name>дом</Name>\n"
            "    </Body>\n"
            "  </Bodyes>\n"
            "  <Notes />\n"
            "</World>\n");
}

TEST(XmlDocument, TextIsWrittenAsAReaderWillSeeIt) {
  XmlDocument doc;
  XmlElement root = doc.CreateDocumentElement("R");
  root.AppendChild("Lines").SetText("a\r\nb\rc\n");
  root.AppendChild("Controls").SetText(std::string("a\x01\tb\0c", 6));
  root.AppendChild("Broken").SetText("x\xFF\xD0y");
  XmlDocument back;
  ASSERT_TRUE(back.LoadBytes(doc.SaveToString()));
  const XmlElement r = back.DocumentElement();
  EXPECT_EQ(r.FirstChild("Lines").Text(), "a\nb\nc\n");
  EXPECT_EQ(r.FirstChild("Controls").Text(), "a\tbc");
  EXPECT_EQ(r.FirstChild("Broken").Text(), "x\xEF\xBF\xBD\xEF\xBF\xBDy");
}

TEST(XmlDocument, AppendingToNoElementThrows) {
  XmlElement none;
  EXPECT_THROW(none.AppendChild("A"), std::runtime_error);
  EXPECT_THROW(none.SetText("x"), std::runtime_error);
  XmlDocument doc;
  XmlElement root = doc.CreateDocumentElement("R");
  EXPECT_THROW(root.AppendChild(""), std::runtime_error);
}

TEST(XmlDocument, EncodingsReadAsUtf8) {
  const std::string utf8Name = "Квартал";
  // "Квартал" in windows-1251 and in KOI8-R.
  const std::string cp1251Name = "\xCA\xE2\xE0\xF0\xF2\xE0\xEB";
  struct Case {
    std::string label;
    std::string bytes;
  };
  std::string utf16le = std::string("\xFF\xFE", 2);
  for (char c : std::string("<World><Name>A</Name></World>")) utf16le += std::string{c, '\0'};
  std::string utf16beNoBom;
  for (char c : std::string("<?xml version=\"1.0\"?><World><Name>A</Name></World>")) utf16beNoBom += std::string{'\0', c};
  const std::vector<Case> cases = {
      {"undeclared UTF-8", "<World><Name>" + utf8Name + "</Name></World>"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF<World><Name>" + utf8Name + "</Name></World>"},
      {"declared utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><World><Name>" + utf8Name + "</Name></World>"},
      {"windows-1251",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<World><Name>" + cp1251Name + "</Name></World>"},
      {"single quotes", "<?xml version='1.0' encoding = 'WINDOWS-1251' ?><World><Name>" + cp1251Name +
                            "</Name></World>"},
  };
  for (const Case& c : cases) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(c.bytes)) << c.label << ": " << doc.LastError();
    EXPECT_EQ(doc.DocumentElement().FirstChild("Name").Text(), utf8Name) << c.label;
  }
  for (const std::string& wide : {utf16le, utf16beNoBom}) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadBytes(wide)) << doc.LastError();
    EXPECT_EQ(doc.DocumentElement().FirstChild("Name").Text(), "A");
  }
}

TEST(XmlDocument, UnreadableEncodingsFail) {
  const std::vector<std::string> cases = {
      // Undeclared and declared UTF-8 that is not UTF-8.
      "<World><Name>\xCA\xE2</Name></World>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><World><Name>\xC0\xAF</Name></World>",
      // An encoding nobody knows, a name XML does not allow, a two-byte encoding in bytes.
      "<?xml version=\"1.0\" encoding=\"x-unknown-42\"?><World/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8//IGNORE\"?><World/>",
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><World/>",
      // A byte windows-1251 leaves undefined, and a declaration that never ends.
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?><World><Name>\x98</Name></World>",
      "<?xml version=\"1.0\" encoding=\"windows-1251\"",
  };
  for (const std::string& bytes : cases) {
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadBytes(bytes)) << bytes;
    EXPECT_FALSE(doc.LastError().empty());
    EXPECT_TRUE(doc.DocumentElement().IsNull());
  }
}

TEST(XmlDocument, StructuralFaultsFail) {
  const std::vector<std::string> cases = {
      "",
      "   ",
      "garbage",
      "<World><Name>A</Name>",
      "<World><Name>A</Name></World",
      "<World><Name>A</World>",
      "<World><Name>A</Name></World></World>",
      "<World></World><World></World>",
      "<World></World>trailing text",
      "<World><Name>A</Nam",
      "<World><<Name>A</Name></World>",
      "<!-- only a comment -->",
  };
  for (const std::string& bytes : cases) {
    XmlDocument doc;
    EXPECT_FALSE(doc.LoadBytes(bytes)) << bytes;
  }
}

TEST(XmlDocument, LoadsFilesAndReportsMissingOnes) {
  testsupport::TempDir dir;
  const std::string path = (dir / "a.xml").string();
  std::ofstream(path, std::ios::binary) << "<R><A>1</A></R>";
  XmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(path));
  EXPECT_EQ(doc.DocumentElement().FirstChild("A").Text(), "1");
  EXPECT_FALSE(doc.LoadFile((dir / "missing.xml").string()));
  EXPECT_TRUE(doc.DocumentElement().IsNull());
  EXPECT_FALSE(doc.LoadFile(dir.Path().string()));
}

TEST(XmlDocument, ValidUtf8) {
  EXPECT_TRUE(platform::IsValidUtf8("abc Ж €𝄞"));
  EXPECT_FALSE(platform::IsValidUtf8("\xC0\x80"));          // overlong
  EXPECT_FALSE(platform::IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(platform::IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(platform::IsValidUtf8("\xD0"));              // cut short
}

}  // namespace

namespace {

// The first child of that name by walking the children, as a lookup must find it.
XmlElement WalkedChild(XmlElement parent, const std::string& name) {
  for (XmlElement child : parent.Children())
    if (child.Name() == name) return child;
  return {};
}

// A random document of a few levels whose elements repeat a handful of names, so that many
// elements have several children of one name.
std::string RandomDocument(std::mt19937& rng) {
  const char* names[] = {"a", "b", "ab", "Name", "Names", "x"};
  std::string text;
  const std::function<void(int)> element = [&](int depth) {
    const std::string name = names[rng() % 6];
    text += "<" + name + ">";
    const int children = depth < 3 ? static_cast<int>(rng() % 9) : 0;
    for (int i = 0; i < children; ++i) {
      if (rng() % 5 == 0) text += "<!-- c -->";
      element(depth + 1);
    }
    if (children == 0) text += std::to_string(rng() % 100);
    text += "</" + name + ">";
  };
  element(0);
  return text;
}

void AllElements(XmlElement at, std::vector<XmlElement>& out) {
  out.push_back(at);
  for (XmlElement child : at.Children()) AllElements(child, out);
}

}  // namespace

// Lookups by name, asked many times of one element in a row or in turn among several elements,
// find what a walk of the children finds, also after the document changed or another was loaded.
TEST(XmlDocument, LookupsByNameFindTheFirstChildOfThatNameAsAWalkDoes) {
  std::mt19937 rng(90);
  const std::string asked[] = {"a", "b", "ab", "Name", "Names", "x", "", "N", "Namex", std::string("a\0b", 3)};
  XmlDocument doc;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(doc.LoadBytes(RandomDocument(rng)));
    std::vector<XmlElement> elements;
    AllElements(doc.DocumentElement(), elements);
    for (int k = 0; k < 200; ++k) {
      // The same element several times in a row now and then, as a reader asks one element.
      XmlElement parent = elements[rng() % elements.size()];
      const int times = rng() % 3 == 0 ? 12 : 1;
      for (int t = 0; t < times; ++t) {
        const std::string& name = asked[rng() % 10];
        ASSERT_EQ(parent.FirstChild(name), WalkedChild(parent, name)) << name;
      }
      if (rng() % 40 == 0) {
        // A child appended: the lookups see it at once.
        const std::string name = asked[rng() % 6];
        parent.AppendChild(name);
        ASSERT_EQ(parent.FirstChild(name), WalkedChild(parent, name));
        elements.clear();
        AllElements(doc.DocumentElement(), elements);
      }
    }
  }
  // A document loaded in place of another, with the lookups of the first one asked again.
  ASSERT_TRUE(doc.LoadBytes("<R><A>1</A><B>2</B><A>3</A></R>"));
  const XmlElement first = doc.DocumentElement();
  EXPECT_EQ(first.FirstChild("B").Text(), "2");
  EXPECT_EQ(first.FirstChild("A").Text(), "1");
  ASSERT_TRUE(doc.LoadBytes("<R><B>4</B><A>5</A></R>"));
  const XmlElement second = doc.DocumentElement();
  EXPECT_EQ(second.FirstChild("B").Text(), "4");
  EXPECT_EQ(second.FirstChild("A").Text(), "5");
  EXPECT_TRUE(second.FirstChild("C").IsNull());
}

namespace {

// UTF-8 checked one code point at a time by its definition (RFC 3629).
bool ValidUtf8ByDefinition(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

}  // namespace

// Long texts, mostly plain ASCII as files are, with a faulty or a good sequence anywhere: at
// every place within and across eight-byte blocks, and at the very end.
TEST(XmlDocument, LongTextsAreValidUtf8ExactlyWhenEveryCodePointIs) {
  std::mt19937 rng(8);
  const std::string pieces[] = {"Ж", "€", "𝄞", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xD0", "\x80",
                                "\xFF", "\xE2\x82", std::string(1, '\0'), "\x7F"};
  int valid = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text(rng() % 40, 'a');
    for (char& c : text) c = static_cast<char>(' ' + rng() % 90);
    const int inserts = static_cast<int>(rng() % 3);
    for (int k = 0; k < inserts; ++k) text.insert(rng() % (text.size() + 1), pieces[rng() % 12]);
    const bool expected = ValidUtf8ByDefinition(text);
    valid += expected ? 1 : 0;
    ASSERT_EQ(platform::IsValidUtf8(text), expected) << "trial " << trial;
  }
  EXPECT_GT(valid, 5000);
  EXPECT_LT(valid, 15000);
}
