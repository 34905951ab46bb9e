/*
 * Checks how a row turns its bound value into text and a typed text back into the value. A row is
 * bound first, then GetItemValue fills Value from the bound variable, and SetItemValue stores or
 * refuses a text and returns whether it stored. A text equal to the shown one is not stored, so
 * the tests read before they write. Later tests put rows under an engine, which fills them while
 * it builds a sheet, or bind them to named properties that are reached through getters and
 * setters.
 */
#include "views/kit/ProxyItem.h"

#include <gtest/gtest.h>

#include "views/inspector/InspectorFakes.h"
#include "views/kit/ProxyProperties.h"

namespace {

using inspectortest::FakeEditor;
using inspectortest::Log;

struct FloatCase {
  const char* text;
  double expected;
};

TEST(ProxyItemTest, RealRowsStoreTolerantTextAndKeepTheFieldOnBadText) {
  // Spaces around the number, a comma as decimal sign and an exponent are taken: "-0.5e1" is -0.5
  // * 10 = -5. The empty text and the letters are refused, so the field keeps its 7.
  const FloatCase cases[] = {{" 12.5 ", 12.5}, {"12,5", 12.5}, {"", 7}, {"abc", 7}, {"-0.5e1", -5}};
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.text);
    // None of the accepted texts gives 7, so a field left alone can be told from a stored one.
    double field = 7;
    TProxyItem row(nullptr, ppkFloat, pptFloat);
    row.Bind(field);
    row.GetItemValue();
    row.SetItemValue(c.text);
    EXPECT_EQ(field, c.expected);
  }
}

TEST(ProxyItemTest, IntegerRowsRefuseRealsAndLetters) {
  std::int32_t field = 3;
  TProxyItem row(nullptr, ppkInteger, pptInteger);
  row.Bind(field);
  row.GetItemValue();
  EXPECT_FALSE(row.SetItemValue("12.5"));
  EXPECT_FALSE(row.SetItemValue("1a"));
  EXPECT_EQ(field, 3);
  EXPECT_TRUE(row.SetItemValue(" -42 "));
  EXPECT_EQ(field, -42);
  // PreValue holds the text that was shown before the accepted edit.
  EXPECT_EQ(row.PreValue, "3");
}

TEST(ProxyItemTest, OnlyDaStoresTrue) {
  const std::pair<const char*, bool> cases[] = {{"Да", true}, {" Да ", true}, {"да", false}, {"Yes", false}, {"1", false}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // Starting from the opposite value makes each case need a real store. For "да" the field goes
    // from true to false: a row of this type stores false for the other words here instead of
    // refusing them.
    bool field = !expected;
    TProxyItem row(nullptr, ppkText, pptBoolean);
    row.Bind(field);
    row.GetItemValue();
    EXPECT_EQ(row.Value, expected ? "Нет" : "Да");
    row.SetItemValue(text);
    EXPECT_EQ(field, expected);
  }
}

TEST(ProxyItemTest, RealRowsShowTheirFormat) {
  // Without a format a number is rounded to two decimals and loses trailing zeros, so 0.126 gives
  // 0.13, and -0.001 gives 0 without a minus sign. The format "0.000" keeps three decimals.
  const std::tuple<double, const char*, const char*> cases[] = {
      {0.126, "", "0.13"}, {2, "", "2"}, {2, "0.000", "2.000"}, {-0.001, "", "0"}, {1234.5, "0.0", "1234.5"}};
  for (const auto& [value, format, shown] : cases) {
    double field = value;
    TProxyItem row(nullptr, ppkFloat, pptFloat);
    row.FormatStr = format;
    row.Bind(field);
    row.GetItemValue();
    EXPECT_EQ(row.Value, shown) << value << " with \"" << format << "\"";
  }
}

TEST(ProxyItemTest, DropDownListShowsCaptionsAndStoresValues) {
  std::int32_t field = 1;
  TProxyItem row(nullptr, ppkDropDownList, pptInteger);
  EXPECT_TRUE(row.ReadOnly);
  row.PickList = {"Нет=0", "Да=1"};
  row.Bind(field);
  row.GetItemValue();
  EXPECT_EQ(row.Value, "Да");
  row.ShowPickListValue = true;
  row.GetItemValue();
  EXPECT_EQ(row.Value, "1");
  row.ShowPickListValue = false;
  // No entry has the value 5, so the number itself is shown in place of a caption.
  field = 5;
  row.GetItemValue();
  EXPECT_EQ(row.Value, "5");

  field = 0;
  row.GetItemValue();
  EXPECT_EQ(row.Value, "Нет");
  // A text that is no caption of the list is refused. "Да" is stored as its value 1 although the
  // row is ReadOnly: on a list row that flag does not stop SetItemValue.
  EXPECT_FALSE(row.SetItemValue("Может быть"));
  EXPECT_EQ(field, 0);
  EXPECT_TRUE(row.SetItemValue("Да"));
  EXPECT_EQ(field, 1);
}

TEST(ProxyItemTest, DateTimeRowsShowNothingAndStoreNothing) {
  TProxyItem row(nullptr, ppkDateTime, pptDateTime);
  // Nothing is bound here, and reading replaces even a text set by hand with an empty one.
  row.Value = "left by the builder";
  row.GetItemValue();
  EXPECT_EQ(row.Value, "");
  EXPECT_FALSE(row.SetItemValue("15.03.2023"));
  EXPECT_EQ(row.PreValue, "");
}

TEST(ProxyItemTest, StoringTheShownTextChangesNothing) {
  double field = 2;
  TProxyItem row(nullptr, ppkFloat, pptFloat);
  row.Bind(field);
  row.GetItemValue();
  // A marker, to see whether a store touches PreValue. "2" is the shown text, so nothing happens;
  // "2.0" is the same number but another text, so it counts as an edit and PreValue becomes "2".
  row.PreValue = "earlier";
  EXPECT_FALSE(row.SetItemValue("2"));
  EXPECT_EQ(row.PreValue, "earlier");
  EXPECT_TRUE(row.SetItemValue("2.0"));
  EXPECT_EQ(row.PreValue, "2");
}

TEST(ProxyItemTest, ByteRowsRefuseValuesOutsideTheirRangeAndLeaveNeighboursAlone) {
  struct {
    std::uint8_t count = 4;
    // Lies right behind count, so a write wider than one byte would show here. Cut down to a byte,
    // 300 would become 44, which is why the range is checked before the store.
    std::uint8_t next = 9;
  } record;
  TProxyItem row(nullptr, ppkInteger, pptInteger);
  row.BindByte(record.count);
  row.GetItemValue();
  EXPECT_EQ(row.Value, "4");
  EXPECT_FALSE(row.SetItemValue("300"));
  EXPECT_FALSE(row.SetItemValue("-1"));
  EXPECT_EQ(record.count, 4);
  EXPECT_EQ(record.next, 9);
  EXPECT_TRUE(row.SetItemValue("255"));
  EXPECT_EQ(record.count, 255);
  EXPECT_EQ(record.next, 9);

  enum class TKind : std::uint8_t { A, B, C };
  TKind kind = TKind::B;
  TProxyItem enumRow(nullptr, ppkInteger, pptInteger);
  // The 3 is the number of enumerators, so 0 to 2 are accepted and 3 is refused.
  enumRow.BindEnum(kind, 3);
  enumRow.GetItemValue();
  EXPECT_FALSE(enumRow.SetItemValue("3"));
  EXPECT_EQ(kind, TKind::B);
  EXPECT_TRUE(enumRow.SetItemValue("2"));
  EXPECT_EQ(kind, TKind::C);
}

TEST(ProxyItemTest, CountsAreReadOnEveryDisplayAndNeverWritten) {
  std::vector<int> vertices{1, 2, 3};
  TProxyItem row(nullptr, ppkInteger, pptInteger);
  // The row calls this function at each GetItemValue, so the vertex added later shows without a
  // new binding. The vector is captured by reference and must live as long as the row is read.
  row.BindCount([&vertices] { return static_cast<int>(vertices.size()); });
  EXPECT_TRUE(row.ReadOnly);
  row.GetItemValue();
  EXPECT_EQ(row.Value, "3");
  EXPECT_FALSE(row.SetItemValue("5"));
  vertices.push_back(4);
  row.GetItemValue();
  EXPECT_EQ(row.Value, "4");
}

TEST(ProxyItemTest, BindingOfAnotherTypeIsRefused) {
  double real = 0;
  std::string text;
  TProxyItem row(nullptr, ppkInteger, pptInteger);
  EXPECT_THROW(row.Bind(real), std::logic_error);
  EXPECT_THROW(row.Bind(text), std::logic_error);
}

TEST(ProxyItemTest, RecordRowsHandTheirRecordOutByType) {
  struct TIsolation {
    double bands[9] = {};
  } isolation;
  TProxyItem group(nullptr, ppkExpand, pptFloat);
  group.BindRecord(isolation);
  EXPECT_EQ(group.Record<TIsolation>(), &isolation);
  // Another type than the bound one gives null, even the type of the record's own elements.
  EXPECT_EQ(group.Record<double>(), nullptr);
}

// ---- Groups, through an engine that owns the rows ----------------------------------------------

class GroupRowTest : public ::testing::Test {
 protected:
  GroupRowTest() : editor(log) { editor.Attach(engine); }
  Log log;
  FakeEditor editor;
  TProxyProperties engine;
};

TEST_F(GroupRowTest, GroupSpreadsABracketListOverItsChildren) {
  double a = 0, b = 0, c = 0;
  std::shared_ptr<TProxyItem> group;
  engine.BuildSheet(&a, {"sheet", nullptr}, {}, [&] {
    group = engine.AddRow(nullptr, ppkExpand, pptFloat, "Группа");
    group->NeedExpandValue = true;
    engine.AddRow(group.get(), ppkFloat, pptFloat, "a")->Bind(a);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "b")->Bind(b);
    engine.AddRow(group.get(), ppkFloat, pptFloat, "c")->Bind(c);
  });
  // BuildSheet has already filled the values. The list must have one piece per child: "[1; 2]" is
  // two for three and changes nothing.
  EXPECT_EQ(group->Value, "[0; 0; 0]");
  EXPECT_FALSE(group->SetItemValue("[1; 2]"));
  EXPECT_EQ(a + b + c, 0);
  EXPECT_TRUE(group->SetItemValue("[1;  2.5 ;3]"));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2.5);
  EXPECT_EQ(c, 3);
  // Tab-separated text spreads too.
  EXPECT_TRUE(group->SetItemValue("4\t5\t6"));
  EXPECT_EQ(c, 6);
}

TEST_F(GroupRowTest, GroupBoundToANumberWithoutSummaryStoresLikeAPlainRow) {
  double size = 100, width = 1, height = 2;
  std::shared_ptr<TProxyItem> duct;
  engine.BuildSheet(&size, {"sheet", nullptr}, {}, [&] {
    duct = engine.AddRow(nullptr, ppkExpand, pptFloat, "Сечение");
    // Without NeedExpandValue the group shows and stores its own number, so "250" goes to size and
    // is not spread over the children.
    duct->Bind(size);
    engine.AddRow(duct.get(), ppkFloat, pptFloat, "Ширина")->Bind(width);
    engine.AddRow(duct.get(), ppkFloat, pptFloat, "Высота")->Bind(height);
  });
  EXPECT_EQ(duct->Value, "100");
  EXPECT_TRUE(duct->SetItemValue("250"));
  EXPECT_EQ(size, 250);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 2);
}

// ---- Property rows -------------------------------------------------------------------------------

class TStamped : public Reflectable {
 public:
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo c("TStamped", &Reflectable::StaticClassInfo());
      c.Prop("Stamp", TPropKind::DateTime, &TStamped::Stamp, &TStamped::SetStamp);
      c.Prop("Height", TPropKind::Real, &TStamped::Height, &TStamped::SetHeight);
      c.Prop("Mode", TPropKind::String, &TStamped::Mode, &TStamped::SetMode);
      c.Prop("Shown", TPropKind::Bool, &TStamped::Shown, &TStamped::SetShown);
      // Registers the name without a getter or setter: a row can be bound to it, but finds no text
      // to show.
      c.Unsupported("Frame");
      return c;
    }();
    return info;
  }
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
  double Stamp() const { return stamp; }
  void SetStamp(double v) { stamp = v; }
  double Height() const { return height; }
  void SetHeight(double v) { height = v; }
  std::string Mode() const { return mode; }
  void SetMode(const std::string& v) { mode = v; }
  bool Shown() const { return shown; }
  void SetShown(bool v) { shown = v; }
  // Counted in days, so the .5 is noon: 15.03.2023 12:00:00.
  double stamp = 45000.5;
  double height = 1.0 / 3;
  std::string mode = "plain";
  bool shown = false;
};

// A yes/no property reads and takes «Да» and «Нет», whatever kind of row shows it; its check box
// reads the value itself.
TEST(ProxyItemPropertyTest, YesNoPropertiesReadAndTakeDaAndNet) {
  for (const TPPKind kind : {ppkBoolean, ppkText}) {
    TStamped obj;
    TProxyItem row(nullptr, kind, pptProperty);
    row.BindProperty(obj, "Shown");
    row.GetItemValue();
    EXPECT_EQ(row.Value, "Нет");
    EXPECT_FALSE(row.BoolValue());
    EXPECT_TRUE(row.SetItemValue("Да"));
    EXPECT_TRUE(obj.shown);
    row.GetItemValue();
    EXPECT_EQ(row.Value, "Да");
    EXPECT_TRUE(row.BoolValue());
    // Unlike the boolean row above, which stores false for a foreign word, a property row refuses
    // it.
    EXPECT_FALSE(row.SetItemValue("True")) << "only the words the row shows";
    EXPECT_TRUE(obj.shown);
    EXPECT_TRUE(row.SetItemValue("Нет"));
    EXPECT_FALSE(obj.shown);
  }
}

TEST(ProxyItemPropertyTest, RealPropertiesShowTheGeneralFormOrTheirFormat) {
  TStamped obj;
  TProxyItem row(nullptr, ppkFloat, pptProperty);
  row.BindProperty(obj, "Height");
  row.GetItemValue();
  // The general form has 15 significant digits.
  EXPECT_EQ(row.Value, "0.333333333333333");
  row.FormatStr = "0.0";
  row.GetItemValue();
  EXPECT_EQ(row.Value, "0.3");
  EXPECT_TRUE(row.SetItemValue("2,5"));
  EXPECT_EQ(obj.height, 2.5);
  EXPECT_FALSE(row.SetItemValue(""));
  EXPECT_EQ(obj.height, 2.5);
}

TEST(ProxyItemPropertyTest, DateTimePropertiesReadAndStoreDateTexts) {
  TStamped obj;
  TProxyItem row(nullptr, ppkDateTime, pptProperty);
  row.BindProperty(obj, "Stamp");
  row.GetItemValue();
  EXPECT_EQ(row.Value, "15.03.2023 12:00:00");
  EXPECT_TRUE(row.SetItemValue("16.03.2023 06:00:00"));
  // From noon to six the next morning is 18 hours, or 0.75 of a day: 45000.5 + 0.75 = 45001.25.
  EXPECT_DOUBLE_EQ(obj.stamp, 45001.25);
  EXPECT_FALSE(row.SetItemValue("32.03.2023"));
  EXPECT_DOUBLE_EQ(obj.stamp, 45001.25);
  // A property row does not keep the earlier text.
  EXPECT_EQ(row.PreValue, "");
}

TEST(ProxyItemPropertyTest, PropertyWithoutTextFormKeepsTheShownText) {
  TStamped obj;
  TProxyItem row(nullptr, ppkText, pptProperty);
  row.BindProperty(obj, "Frame");
  row.Value = "earlier";
  // Reading leaves the text alone here, where the unbound date row clears it.
  row.GetItemValue();
  EXPECT_EQ(row.Value, "earlier");
  EXPECT_FALSE(row.SetItemValue("x"));
}

}  // namespace
