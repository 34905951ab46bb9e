/*
 * Checks how registered properties of an object are read and written as text by name, listed as
 * lines, and saved to and loaded from an ini file. The sample classes register their members once
 * in a static table that points to the parent's table, and the virtual classInfo() leads from an
 * object to the table of its real class. Writes go through the registered setters, so a setter's
 * own rules, such as clamping, apply to text as well. Start values mostly differ from the ini
 * defaults, so it shows which of the two a load has used.
 */
#include "core/IniPersist.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/IniFile.h"
#include "support/TestPaths.h"

namespace {

enum class TShape : std::uint8_t { Circle, Square, Triangle };

class TBaseSample : public Reflectable {
 public:
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }

  double Width() const { return width_; }
  // Widths below zero are clamped, as model setters do.
  void SetWidth(double value) { width_ = value < 0 ? 0 : value; }
  std::string Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }

 private:
  double width_ = 1.5;
  std::string name_ = "база";
};

// The table is built on first use and then shared by all objects of the class. The Ini part gives
// section, key and the default text for a missing key: a load without "W" sets the width to 3, not
// to the initial 1.5.
const TClassInfo& TBaseSample::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TBaseSample", &Reflectable::StaticClassInfo());
    c.Prop("Width", TPropKind::Real, &TBaseSample::Width, &TBaseSample::SetWidth).Ini("Sizes", "W", "3");
    c.Prop("Name", TPropKind::String, &TBaseSample::Name, &TBaseSample::SetName);
    return c;
  }();
  return info;
}

// Declares nothing of its own.
class TPlainSample : public TBaseSample {
 public:
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info("TPlainSample", &TBaseSample::StaticClassInfo());
    return info;
  }
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }
};

// Registers properties of many kinds, several of them over the same stored value, to show that the
// kind and not the storage decides the text.
class TSample : public TBaseSample {
 public:
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& classInfo() const override { return StaticClassInfo(); }

  std::int64_t Big() const { return big_; }
  void SetBig(std::int64_t value) { big_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  TShape Shape() const { return shape_; }
  void SetShape(TShape value) { shape_ = value; }
  double Stamp() const { return stamp_; }
  void SetStamp(double value) { stamp_ = value; }
  std::int64_t Flags() const { return flags_; }
  void SetFlags(std::int64_t value) { flags_ = value; }
  // Computed on every read.
  double Area() const { return Width() * 2; }

  // Registered as a field: saving and loading reach it, but a look-up by property name does not
  // find it.
  double Margin = 0.25;

 private:
  std::int64_t big_ = 0;
  bool enabled_ = false;
  TShape shape_ = TShape::Circle;
  // Days counted from 30.12.1899, with the time as a fraction: 45000 is 15.03.2023 and .5 is noon.
  double stamp_ = 45000.5;
  std::int64_t flags_ = 0;
};

const TClassInfo& TSample::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TSample", &TBaseSample::StaticClassInfo());
    c.Prop("Big", TPropKind::Int64, &TSample::Big, &TSample::SetBig);
    c.Prop("Enabled", TPropKind::Bool, &TSample::Enabled, &TSample::SetEnabled).Ini("Flags", "On", "False");
    // The names must stand in the order of the enumerators, since the value picks its name by
    // position.
    c.Prop("Shape", TPropKind::Enum, &TSample::Shape, &TSample::SetShape, {"Circle", "Square", "Triangle"});
    c.Prop("Stamp", TPropKind::DateTime, &TSample::Stamp, &TSample::SetStamp);
    c.Prop("Day", TPropKind::Date, &TSample::Stamp, &TSample::SetStamp);
    c.Prop("Hour", TPropKind::Time, &TSample::Stamp, &TSample::SetStamp);
    c.Prop("Flags", TPropKind::Set, &TSample::Flags, &TSample::SetFlags, {"a", "b", "c"});
    c.ReadOnlyProp("Area", TPropKind::Real, &TSample::Area);
    // Its place matters: listing stops here, so Area is the last line produced and Tail is never
    // reached.
    c.Unsupported("Frame");
    // Shares its value with Big, so writing either one changes both.
    c.Prop("Tail", TPropKind::Int32, &TSample::Big, &TSample::SetBig);
    c.Field("Margin", TPropKind::Real, &TSample::Margin, {"Sizes", "M", "0.5"});
    return c;
  }();
  return info;
}

TEST(IniPersistTest, FindsPropertiesByExactNameOwnClassFirst) {
  TSample sample;
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Width"), "1.5");
  // An unknown name reads as empty text, and writing to it does nothing and raises no error. Case
  // counts, so "width" is unknown.
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "width"), "");
  TIniPersist::SetPropFromString(sample, "width", "9");
  EXPECT_EQ(sample.Width(), 1.5);
  // A field is no property.
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Margin"), "");
}

TEST(IniPersistTest, ReadOnlyPropertyIsComputedAndNeverWritten) {
  TSample sample;
  TIniPersist::SetPropFromString(sample, "Area", "10");
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Area"), "3");
  sample.SetWidth(4);
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Area"), "8");
}

// For a failing row shownAfter is the initial value, which proves that a refused write leaves the
// property as it was.
struct WriteCase {
  const char* property;
  const char* text;
  const char* shownAfter;
  bool fails;
};

// Text for Big is held to the 32-bit range although its kind is Int64: 2147483648 is one more than
// the largest such value and is refused. Enum and set names ignore case, a set is shown in
// declared order, and reals take a comma or a point. A date also accepts a plain day number:
// 45001.25 is one day after 45000, at 6 o'clock.
TEST(IniPersistTest, WritesTextByTheKindOfTheProperty) {
  const WriteCase cases[] = {
      {"Big", "7", "7", false},
      {"Big", "2147483648", "0", true},
      {"Big", "12.5", "0", true},
      {"Tail", "-12", "-12", false},
      {"Enabled", "TRUE", "True", false},
      {"Enabled", "false", "False", false},
      {"Enabled", "1", "False", true},
      {"Shape", "square", "Square", false},
      {"Shape", "1", "Circle", true},
      {"Width", "2,5", "2.5", false},
      {"Width", " 0.125 ", "0.125", false},
      {"Width", "-3", "0", false},
      {"Width", "abc", "1.5", true},
      {"Name", " с пробелами ", " с пробелами ", false},
      {"Flags", "[a,c]", "[a,c]", false},
      {"Flags", "[c, A]", "[a,c]", false},
      {"Flags", "[]", "[]", false},
      {"Flags", "[a,d]", "[]", true},
      {"Stamp", "45001.25", "16.03.2023 06:00:00", false},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " <- " + c.text);
    // A new object for each row, so no row sees what an earlier one wrote.
    TSample sample;
    if (c.fails) {
      EXPECT_THROW(TIniPersist::SetPropFromString(sample, c.property, c.text), EConvertError);
    } else {
      TIniPersist::SetPropFromString(sample, c.property, c.text);
    }
    EXPECT_EQ(TIniPersist::GetPropValue(sample, c.property), c.shownAfter);
  }
}

TEST(IniPersistTest, EmptyRealTextFailsWithTheRealNumberMessage) {
  TSample sample;
  try {
    TIniPersist::SetPropFromString(sample, "Width", "");
    FAIL() << "an empty real text was accepted";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Это не вещественное число!");
  }
  EXPECT_EQ(sample.Width(), 1.5);
}

TEST(IniPersistTest, DatesAndTimesReadInTheProgramsForm) {
  TSample sample;
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Stamp"), "15.03.2023 12:00:00");
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Day"), "15.03.2023");
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Hour"), "12:00:00");
  sample.SetStamp(0);
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Stamp"), "30.12.1899 00:00:00");
  // Day 2 is 01.01.1900, and 3723 seconds are 1 hour, 2 minutes and 3 seconds.
  sample.SetStamp(2 + 3723.0 / 86400);
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Stamp"), "01.01.1900 01:02:03");
  // 1900 was no leap year.
  sample.SetStamp(61);
  // Day 61 is 59 days after 1 January, which is 31 days of January and 28 of February.
  EXPECT_EQ(TIniPersist::GetPropValue(sample, "Day"), "01.03.1900");
}

TEST(IniPersistTest, DateTimeTextsParseBack) {
  EXPECT_DOUBLE_EQ(StrToDateTime("15.03.2023 12:00:00"), 45000.5);
  EXPECT_DOUBLE_EQ(StrToDateTime("15.03.2023"), 45000);
  EXPECT_DOUBLE_EQ(StrToDateTime("06:00"), 0.25);
  EXPECT_DOUBLE_EQ(StrToDateTime("1.1.1900"), 2);
  // Days are checked against the length of the month, and text left over after a valid date is
  // refused too.
  for (const char* bad : {"", "31.02.2023", "15.13.2023", "12:61", "15.03.2023 x", "abc"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StrToDateTime(bad), EConvertError);
  }
}

TEST(IniPersistTest, KindWithoutTextFormFailsWithTypeNotSupported) {
  TSample sample;
  try {
    TIniPersist::GetPropValue(sample, "Frame");
    FAIL() << "a record property was read";
  } catch (const EIniPersist& e) {
    EXPECT_STREQ(e.what(), "Type not Supported");
  }
  // Writing fails with the same error type as reading, not with the conversion error that bad text
  // gives.
  EXPECT_THROW(TIniPersist::SetPropFromString(sample, "Frame", "x"), EIniPersist);
}

TEST(IniPersistTest, PropsToStringsListsDeclaredOrAllInOrder) {
  TPlainSample plain;
  std::vector<std::string> lines{"old"};
  // True limits the list to properties the object's own class declares, none here; false adds the
  // inherited ones. The list is cleared first, so "old" disappears.
  TIniPersist::PropsToStrings(plain, lines, true);
  EXPECT_TRUE(lines.empty());
  TIniPersist::PropsToStrings(plain, lines, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"Width=1.5", "Name=база"}));
}

TEST(IniPersistTest, PropsToStringsStopsAtAnUnsupportedPropertyKeepingEarlierLines) {
  TSample sample;
  std::vector<std::string> lines;
  EXPECT_THROW(TIniPersist::PropsToStrings(sample, lines, true), EIniPersist);
  // Width and Name are missing because they belong to the parent class. Lines added before the
  // exception stay in the list.
  EXPECT_EQ(lines, (std::vector<std::string>{"Big=0", "Enabled=False", "Shape=Circle", "Stamp=15.03.2023 12:00:00",
                                             "Day=15.03.2023", "Hour=12:00:00", "Flags=[]", "Area=3"}));
}

TEST(IniPersistTest, SaveThenLoadRestoresAttributedPropertiesAndFields) {
  testsupport::TempDir dir;
  const std::string file = (dir / "sample.ini").string();
  TSample saved;
  saved.SetWidth(7.25);
  saved.SetEnabled(true);
  saved.Margin = 0.75;
  saved.SetBig(99);  // not attributed
  TIniPersist::Save(file, saved);

  const platform::IniFile ini(file);
  // The file is read directly, so a mistake made alike in saving and loading can't hide. The empty
  // default makes a missing key show up.
  EXPECT_EQ(ini.ReadString("Sizes", "W", ""), "7.25");
  EXPECT_EQ(ini.ReadString("Flags", "On", ""), "True");
  EXPECT_EQ(ini.ReadString("Sizes", "M", ""), "0.75");

  TSample loaded;
  TIniPersist::Load(file, loaded);
  EXPECT_EQ(loaded.Width(), 7.25);
  EXPECT_TRUE(loaded.Enabled());
  EXPECT_EQ(loaded.Margin, 0.75);
  EXPECT_EQ(loaded.Big(), 0);
}

TEST(IniPersistTest, LoadTakesTheDefaultsOfMissingKeys) {
  testsupport::TempDir dir;
  const std::string file = (dir / "empty.ini").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(file) << "[Other]\nx=1\n";
  TSample loaded;
  TIniPersist::Load(file, loaded);
  EXPECT_EQ(loaded.Width(), 3);
  EXPECT_FALSE(loaded.Enabled());
  EXPECT_EQ(loaded.Margin, 0.5);
}

TEST(IniPersistTest, TypedValuesCopyAndRestoreExactly) {
  TSample sample;
  // The sum is not exactly 0.3 in binary, so a value that went through rounded text would come
  // back different.
  sample.SetWidth(0.1 + 0.2);
  const TPropValue before = TIniPersist::GetTypedValue(sample, "Width");
  TIniPersist::SetPropFromString(sample, "Width", "5");
  TIniPersist::SetTypedValue(sample, "Width", before);
  EXPECT_EQ(sample.Width(), 0.1 + 0.2);
  // Unlike the text functions, a typed read of an unsupported property doesn't throw but gives the
  // empty alternative.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(TIniPersist::GetTypedValue(sample, "Frame")));
}

}  // namespace
