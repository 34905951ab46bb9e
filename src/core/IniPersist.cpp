/*
 * Turns properties into text and back by looking them up in per-class tables chained from derived
 * class to parent. Reading goes from a table entry through its getter to a tagged value and then
 * to text chosen by the entry's kind; writing converts the text first and only then calls the
 * setter. Loading and saving run the same two conversions over the entries that carry a
 * settings-file place. The tables must be complete before use, because lookups hand out pointers
 * into them. Date texts rest on a day count converted to and from calendar dates by integer
 * arithmetic.
 */
#include "core/IniPersist.h"

#include <cmath>
#include <cstdio>

#include "platform/IniFile.h"
#include "platform/TextCase.h"

// ---- Tables ------------------------------------------------------------------------------------

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  // The search goes from the derived class upwards, so a property declared again in a derived
  // class hides its parent's entry of the same name.
  for (const TClassInfo* info = this; info != nullptr; info = info->parent_)
    for (const TPropInfo& entry : info->entries_)
      if (!entry.IsField && entry.Name == name) return &entry;
  return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::Properties(bool declaredOnly) const {
  std::vector<const TPropInfo*> result;
  // With declaredOnly the loop ends after the first table. Names are not compared, so a property
  // redeclared in a derived class is listed twice.
  for (const TClassInfo* info = this; info != nullptr; info = declaredOnly ? nullptr : info->parent_)
    for (const TPropInfo& entry : info->entries_)
      if (!entry.IsField) result.push_back(&entry);
  return result;
}

std::vector<const TPropInfo*> TClassInfo::Attributed() const {
  // Two lists are filled in one walk so that a parent's properties still come before the derived
  // class's fields.
  std::vector<const TPropInfo*> properties;
  std::vector<const TPropInfo*> fields;
  for (const TClassInfo* info = this; info != nullptr; info = info->parent_)
    for (const TPropInfo& entry : info->entries_)
      if (entry.Ini) (entry.IsField ? fields : properties).push_back(&entry);
  properties.insert(properties.end(), fields.begin(), fields.end());
  return properties;
}

TClassInfo& TClassInfo::Add(TPropInfo entry) {
  // Growing the vector may move the entries, so pointers from FindProperty, Properties or
  // Attributed do not survive a later Add.
  entries_.push_back(std::move(entry));
  return *this;
}

TClassInfo& TClassInfo::Ini(std::string section, std::string name, std::string defaultValue) {
  // The attribute goes to whichever entry was added last, so this call must directly follow the
  // one that adds its property. A second call replaces the first place.
  if (entries_.empty()) throw std::logic_error("an ini attribute needs a property to attach to");
  entries_.back().Ini = TIniValue{std::move(section), std::move(name), std::move(defaultValue)};
  return *this;
}

// The entry gets neither Get nor Set. It keeps its place in the listing, and asking for its text
// throws.
TClassInfo& TClassInfo::Unsupported(std::string name) {
  TPropInfo entry;
  entry.Name = std::move(name);
  entry.Kind = TPropKind::Unsupported;
  return Add(std::move(entry));
}

const TClassInfo& Reflectable::StaticClassInfo() {
  // Created on first use, so tables built during static initialisation can already point to it as
  // their parent.
  static const TClassInfo info("TObject", nullptr);
  return info;
}

const TClassInfo& Reflectable::classInfo() const { return StaticClassInfo(); }

// ---- Dates -------------------------------------------------------------------------------------

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
// Day 0 of a date-time is 30.12.1899; the civil-day count below starts at 01.01.1970.
constexpr long kDaysFrom1899To1970 = 25569;

struct TCivilDate {
  long year;
  int month;
  int day;
};

// Days since 01.01.1970 of a proleptic Gregorian date.
long DaysFromCivil(long y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
  // negative years.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Day of the March-based year: for 1 January the month index is 10, giving (153 * 10 + 2) / 5 =
  // 306.
  const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 days lie between 1 March of year 0 and 01.01.1970. That date gives 4 * 146097 + 135080
  // - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, through the same March-based eras, so the two must keep the same
// constants.
TCivilDate CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // The corrections take out the leap days already passed, so that dividing by 365 does not run
  // into the next year early.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February are moved back to the following calendar year.
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// The whole days and the milliseconds of the day; the time of a date before 1899 counts from
// its midnight as well.
void SplitDateTime(double dateTime, long& days, long& milliseconds) {
  // Truncation towards zero, not rounding down, keeps the sign on the day alone: -1.25 is day -1
  // at 06:00, not day -2 at 18:00.
  const double whole = std::trunc(dateTime);
  days = static_cast<long>(whole);
  milliseconds = std::lround(std::fabs(dateTime - whole) * kMillisecondsPerDay);
  // Rounding can reach a full day, which would print as 24:00:00. For example, 1.9999999999
  // becomes day 2 at 00:00:00.
  if (milliseconds >= static_cast<long>(kMillisecondsPerDay)) {
    milliseconds -= static_cast<long>(kMillisecondsPerDay);
    days += dateTime < 0 ? -1 : 1;
  }
}

std::string FormatDate(long days) {
  const TCivilDate date = CivilFromDays(days - kDaysFrom1899To1970);
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04ld", date.day, date.month, date.year);
  return text;
}

std::string FormatTime(long milliseconds) {
  // Milliseconds are cut off, not rounded, so 23:59:59.999 prints as 23:59:59 and never spills
  // into the next day.
  const long seconds = milliseconds / 1000;
  char text[48];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Reads an unsigned decimal number of 1 to maxDigits digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, long& value) {
  const std::size_t start = pos;
  value = 0;
  // The digit limit keeps value from overflowing. Surplus digits stay unread and fail at the
  // caller's next separator: "123.01.2020" stops at the 3.
  while (pos < text.size() && pos - start < static_cast<std::size_t>(maxDigits) && text[pos] >= '0' && text[pos] <= '9')
    value = value * 10 + (text[pos++] - '0');
  return pos > start;
}

bool ReadChar(std::string_view text, std::size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

void SkipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

// On failure pos may already have moved, so a caller that tries another form must restore it.
bool ParseDate(std::string_view text, std::size_t& pos, double& days) {
  long d = 0, m = 0, y = 0;
  if (!ReadNumber(text, pos, 2, d) || !ReadChar(text, pos, '.') || !ReadNumber(text, pos, 2, m) ||
      !ReadChar(text, pos, '.') || !ReadNumber(text, pos, 4, y))
    return false;
  if (m < 1 || m > 12 || d < 1) return false;
  // The month's length is the distance between the first days of two neighbouring months, which
  // covers leap years: 29.02.2023 is refused because that distance is 28. December needs its own
  // case, as there is no month 13.
  const long first = DaysFromCivil(y, static_cast<int>(m), 1);
  const long next = m == 12 ? DaysFromCivil(y + 1, 1, 1) : DaysFromCivil(y, static_cast<int>(m) + 1, 1);
  if (d > next - first) return false;
  days = static_cast<double>(first + d - 1 + kDaysFrom1899To1970);
  return true;
}

bool ParseTime(std::string_view text, std::size_t& pos, double& fraction) {
  long h = 0, m = 0, s = 0;
  if (!ReadNumber(text, pos, 2, h) || !ReadChar(text, pos, ':') || !ReadNumber(text, pos, 2, m)) return false;
  // Seconds may be left out, but a second colon must be followed by digits.
  if (ReadChar(text, pos, ':') && !ReadNumber(text, pos, 2, s)) return false;
  if (h > 23 || m > 59 || s > 59) return false;
  fraction = static_cast<double>((h * 3600 + m * 60 + s) * 1000) / kMillisecondsPerDay;
  return true;
}

[[noreturn]] void ThrowNotADate(std::string_view text) {
  throw EConvertError("«" + std::string(text) + "» не является датой и временем");
}

}  // namespace

std::string DateToStr(double dateTime) {
  long days = 0, ms = 0;
  SplitDateTime(dateTime, days, ms);
  return FormatDate(days);
}

std::string TimeToStr(double dateTime) {
  long days = 0, ms = 0;
  SplitDateTime(dateTime, days, ms);
  return FormatTime(ms);
}

std::string DateTimeToStr(double dateTime) {
  long days = 0, ms = 0;
  SplitDateTime(dateTime, days, ms);
  return FormatDate(days) + " " + FormatTime(ms);
}

double StrToDateTime(std::string_view text) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  double days = 0;
  double fraction = 0;
  const std::size_t start = pos;
  if (ParseDate(text, pos, days)) {
    SkipBlanks(text, pos);
    if (pos < text.size() && !ParseTime(text, pos, fraction)) ThrowNotADate(text);
  } else {
    // ParseDate may have consumed the hours of a lone time, as in "12:30", so reading starts again
    // from the first non-blank.
    pos = start;
    if (!ParseTime(text, pos, fraction)) ThrowNotADate(text);
  }
  SkipBlanks(text, pos);
  // Anything left over makes the whole text invalid.
  if (pos != text.size()) ThrowNotADate(text);
  // Before 30.12.1899 the time still counts forward from the day's midnight.
  return days < 0 ? days - fraction : days + fraction;
}

// ---- Text forms --------------------------------------------------------------------------------

namespace {

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::string SetToText(const TPropInfo& info, std::int64_t mask) {
  std::string text = "[";
  bool first = true;
  // Stopping below bit 63 keeps the shift inside the positive range of the signed mask. Mask 5
  // with names a, b, c gives "[a,c]"; bits without a name are dropped.
  for (std::size_t bit = 0; bit < info.ValueNames.size() && bit < 63; ++bit) {
    if ((mask & (std::int64_t{1} << bit)) == 0) continue;
    if (!first) text += ",";
    text += info.ValueNames[bit];
    first = false;
  }
  return text + "]";
}

std::int64_t NameToOrdinal(const TPropInfo& info, std::string_view name) {
  const std::string wanted = Trimmed(name);
  // The position in ValueNames is the ordinal or the bit number, so reordering the names changes
  // what every text means.
  for (std::size_t i = 0; i < info.ValueNames.size(); ++i)
    if (SameTextIgnoreCase(info.ValueNames[i], wanted)) return static_cast<std::int64_t>(i);
  throw EConvertError("«" + wanted + "» не является значением свойства " + info.Name);
}

// The brackets are optional, empty pieces are skipped and repeated names set the same bit once. An
// unknown name throws, so no partial mask is returned.
std::int64_t TextToSet(const TPropInfo& info, std::string_view text) {
  std::string body = Trimmed(text);
  if (!body.empty() && body.front() == '[') body.erase(0, 1);
  if (!body.empty() && body.back() == ']') body.pop_back();
  std::int64_t mask = 0;
  std::size_t start = 0;
  while (start <= body.size()) {
    const std::size_t comma = body.find(',', start);
    // Without a further comma the length wraps to a huge value, which substr cuts to the end of
    // the body.
    const std::string piece = Trimmed(std::string_view(body).substr(start, comma - start));
    if (!piece.empty()) mask |= std::int64_t{1} << NameToOrdinal(info, piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return mask;
}

std::int64_t TextToInt32(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError("«" + std::string(text) + "» не является целым числом");
  // Widened because the value type holds integers only as int64.
  return value;
}

// The getter must yield the alternative its kind expects here; otherwise std::get throws
// std::bad_variant_access.
std::string ValueText(const Reflectable& obj, const TPropInfo& info) {
  if (info.Kind == TPropKind::Unsupported || !info.Get) throw EIniPersist();
  const TPropValue value = info.Get(obj);
  switch (info.Kind) {
    case TPropKind::Int32:
    case TPropKind::Int64:
      return std::to_string(std::get<std::int64_t>(value));
    case TPropKind::String:
      return std::get<std::string>(value);
    case TPropKind::Bool:
      return std::get<std::int64_t>(value) != 0 ? "True" : "False";
    case TPropKind::Enum: {
      const std::int64_t ordinal = std::get<std::int64_t>(value);
      // An ordinal outside the list is written as its number instead of indexing past the names.
      if (ordinal >= 0 && ordinal < static_cast<std::int64_t>(info.ValueNames.size()))
        return info.ValueNames[static_cast<std::size_t>(ordinal)];
      return std::to_string(ordinal);
    }
    case TPropKind::Real:
      return FloatToStr(std::get<double>(value));
    case TPropKind::DateTime:
      return DateTimeToStr(std::get<double>(value));
    case TPropKind::Date:
      return DateToStr(std::get<double>(value));
    case TPropKind::Time:
      return TimeToStr(std::get<double>(value));
    case TPropKind::Set:
      return SetToText(info, std::get<std::int64_t>(value));
    case TPropKind::Unsupported:
      break;
  }
  throw EIniPersist();
}

TPropValue TextValue(const TPropInfo& info, std::string_view text) {
  switch (info.Kind) {
    case TPropKind::Int32:
    case TPropKind::Int64:
      return TextToInt32(text);
    case TPropKind::String:
      return std::string(text);
    case TPropKind::Bool: {
      const std::string word = Trimmed(text);
      // The explicit int64 matters: FromPropValue fetches that alternative for Booleans too.
      if (SameTextIgnoreCase(word, "True")) return std::int64_t{1};
      if (SameTextIgnoreCase(word, "False")) return std::int64_t{0};
      throw EConvertError("«" + word + "» не является логическим значением");
    }
    case TPropKind::Enum:
      return NameToOrdinal(info, text);
    case TPropKind::Real:
    case TPropKind::DateTime:
    case TPropKind::Date:
    case TPropKind::Time:
      return CheckedStrToFloat(text);
    case TPropKind::Set:
      return TextToSet(info, text);
    case TPropKind::Unsupported:
      break;
  }
  throw EIniPersist();
}

void StoreText(Reflectable& obj, const TPropInfo& info, std::string_view text) {
  if (info.Kind == TPropKind::Unsupported) throw EIniPersist();
  // A read-only property returns before its text is looked at, so even a malformed text raises
  // nothing.
  if (!info.Writable()) return;
  // Conversion finishes before the setter runs, which is why a failed one leaves the property
  // untouched.
  info.Set(obj, TextValue(info, text));
}

}  // namespace

// ---- TIniPersist -------------------------------------------------------------------------------

std::string TIniPersist::GetPropValue(const Reflectable& Obj, std::string_view PropName) {
  const TPropInfo* info = Obj.classInfo().FindProperty(PropName);
  return info == nullptr ? std::string() : ValueText(Obj, *info);
}

void TIniPersist::SetPropFromString(Reflectable& Obj, std::string_view PropName, std::string_view PropData) {
  const TPropInfo* info = Obj.classInfo().FindProperty(PropName);
  if (info != nullptr) StoreText(Obj, *info, PropData);
}

void TIniPersist::PropsToStrings(const Reflectable& Obj, std::vector<std::string>& Strings, bool isDeclared) {
  Strings.clear();
  // Texts come from the entry itself rather than from a lookup by name, so a hidden parent
  // property is listed with its own getter's value.
  for (const TPropInfo* info : Obj.classInfo().Properties(isDeclared))
    Strings.push_back(info->Name + "=" + ValueText(Obj, *info));
}

void TIniPersist::Load(const std::string& FileName, Reflectable& obj) {
  const platform::IniFile ini(FileName);
  // Setters run in table order, derived class first. Defaults pass through the same conversion, so
  // each must be valid text for its kind. If one value throws, the properties stored before it
  // keep their new values.
  for (const TPropInfo* info : obj.classInfo().Attributed())
    StoreText(obj, *info, ini.ReadString(info->Ini->Section, info->Ini->Name, info->Ini->DefaultValue));
}

void TIniPersist::Save(const std::string& FileName, const Reflectable& obj) {
  platform::IniFile ini(FileName);
  for (const TPropInfo* info : obj.classInfo().Attributed())
    ini.WriteString(info->Ini->Section, info->Ini->Name, ValueText(obj, *info));
  // Reached only when every value had a text form; an exception from ValueText leaves before this
  // call.
  ini.UpdateFile();
}

TPropValue TIniPersist::GetTypedValue(const Reflectable& Obj, std::string_view PropName) {
  const TPropInfo* info = Obj.classInfo().FindProperty(PropName);
  // Unlike GetPropValue, a kind without text form gives an empty value here instead of an
  // exception.
  if (info == nullptr || info->Kind == TPropKind::Unsupported || !info->Get) return {};
  return info->Get(Obj);
}

void TIniPersist::SetTypedValue(Reflectable& Obj, std::string_view PropName, const TPropValue& value) {
  const TPropInfo* info = Obj.classInfo().FindProperty(PropName);
  if (info == nullptr || !info->Writable() || std::holds_alternative<std::monostate>(value)) return;
  // The value goes in without a trip through text, so a real loses no digits. It must hold the
  // alternative the setter's type needs, as when it was taken from the same property.
  info->Set(Obj, value);
}
