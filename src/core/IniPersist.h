#pragma once
// Objects' properties as text, by name: the property tables that stand in for run-time type
// information, and TIniPersist, which reads and writes a property as text, lists an object's
// properties as "name=text" lines and loads and saves the attributed ones from a settings file.
//
// A reflected class derives from Reflectable (model objects through TWorldBasis, never as a second
// base) and fills one static table in its own .cpp:
//
//   const TClassInfo& TFoo::StaticClassInfo() {
//     static const TClassInfo info = [] {
//       TClassInfo c("TFoo", &TBase::StaticClassInfo());
//       c.Prop("Width", TPropKind::Real, &TFoo::Width, &TFoo::SetWidth);
//       return c;
//     }();
//     return info;
//   }
//   const TClassInfo& TFoo::classInfo() const { return StaticClassInfo(); }
//
// Getters and setters are member functions: a setter clamps, passes the value on and recalculates
// as the class needs; a property without a setter is read-only and computed on every read.
//
// Text forms, by kind: integers decimal (written as a 32-bit decimal integer; beyond fails),
// strings as they are, enumerations and Booleans by value name ("True"/"False"; written without
// regard to letter case, never by ordinal), reals in the general form with "." (written through
// CheckedStrToFloat, so "," is accepted and an empty text fails with kNotARealNumber), date-time
// reals as "dd.MM.yyyy hh:mm:ss", dates "dd.MM.yyyy", times "hh:mm:ss", sets "[a,b]". Any other
// kind fails with EIniPersist "Type not Supported". A text that does not convert throws
// EConvertError and the property keeps its value.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/NumberFormat.h"

// The failure of a property of a kind that has no text form.
class EIniPersist : public std::runtime_error {
 public:
  EIniPersist() : std::runtime_error("Type not Supported") {}
};

enum class TPropKind { Int32, Int64, String, Bool, Enum, Real, DateTime, Date, Time, Set, Unsupported };

// Where an attributed property or field lives in a settings file.
struct TIniValue {
  std::string Section;
  std::string Name;
  std::string DefaultValue;
};

class Reflectable;

// A value read or written through a table entry: integers, Booleans, enumeration ordinals and set
// masks as int64, reals (dates and times included) as double, strings as text.
using TPropValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One entry of a property table.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Unsupported;
  // The value names of an enumeration (by ordinal) or of a set (by bit).
  std::vector<std::string> ValueNames;
  std::function<TPropValue(const Reflectable&)> Get;
  // None for a read-only property.
  std::function<void(Reflectable&, const TPropValue&)> Set;
  std::optional<TIniValue> Ini;
  // A field rather than a property: read and written by Load and Save only, never listed.
  bool IsField = false;

  bool Writable() const { return static_cast<bool>(Set); }
};

// The property table of one class: its own entries in declaration order and its parent's table.
class TClassInfo {
 public:
  TClassInfo(std::string className, const TClassInfo* parent) : name_(std::move(className)), parent_(parent) {}

  const std::string& ClassName() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  const std::vector<TPropInfo>& Declared() const { return entries_; }

  // The first property (not field) named exactly so, own class first, then the parents.
  const TPropInfo* FindProperty(std::string_view name) const;
  // The properties, not the fields: only the class's own when declaredOnly, else its own followed
  // by each parent's in turn.
  std::vector<const TPropInfo*> Properties(bool declaredOnly) const;
  // The attributed properties, then the attributed fields, own class first.
  std::vector<const TPropInfo*> Attributed() const;

  // Adds an entry; the typed helpers below build one from member functions.
  TClassInfo& Add(TPropInfo entry);
  // Gives the last entry its place in a settings file.
  TClassInfo& Ini(std::string section, std::string name, std::string defaultValue);

  // A property read through getter and written through setter. G is the getter's type (an
  // arithmetic type, an enumeration or std::string), S the setter's argument.
  template <class C, class G, class S>
  TClassInfo& Prop(std::string name, TPropKind kind, G (C::*getter)() const, void (C::*setter)(S),
                   std::vector<std::string> valueNames = {});
  // A read-only property, computed by the getter on every read.
  template <class C, class G>
  TClassInfo& ReadOnlyProp(std::string name, TPropKind kind, G (C::*getter)() const,
                           std::vector<std::string> valueNames = {});
  // An attributed field, read and written by Load and Save.
  template <class C, class V>
  TClassInfo& Field(std::string name, TPropKind kind, V C::*field, TIniValue ini, std::vector<std::string> valueNames = {});
  // A property whose type has no text form (a record, a class, an array...).
  TClassInfo& Unsupported(std::string name);

 private:
  template <class V>
  static TPropValue ToPropValue(const V& value);
  template <class V>
  static V FromPropValue(const TPropValue& value);

  std::string name_;
  const TClassInfo* parent_;
  std::vector<TPropInfo> entries_;
};

// The root of every reflected class.
class Reflectable {
 public:
  virtual ~Reflectable() = default;
  // The table of the object's own class. The root declares nothing.
  virtual const TClassInfo& classInfo() const;
  static const TClassInfo& StaticClassInfo();
};

class TIniPersist {
 public:
  TIniPersist() = delete;

  // The text of the first property named exactly PropName; "" when there is none. Throws
  // EIniPersist for a kind without a text form.
  static std::string GetPropValue(const Reflectable& Obj, std::string_view PropName);
  // Converts PropData to the property's type and writes it; nothing for a missing or read-only
  // property. Throws EConvertError (the property keeps its value) or EIniPersist.
  static void SetPropFromString(Reflectable& Obj, std::string_view PropName, std::string_view PropData);
  // Clears Strings and appends "name=text" per property, own class only when isDeclared. A
  // property without a text form ends the listing with EIniPersist, the earlier lines kept.
  static void PropsToStrings(const Reflectable& Obj, std::vector<std::string>& Strings, bool isDeclared);
  // Reads every attributed property, then every attributed field, from the settings file (the
  // attribute's default when the key is missing).
  static void Load(const std::string& FileName, Reflectable& obj);
  // Writes every attributed property, then every attributed field, into the settings file.
  static void Save(const std::string& FileName, const Reflectable& obj);

  // The typed value of a property, for an exact copy taken before an edit; monostate when there
  // is no such property or it has no text form.
  static TPropValue GetTypedValue(const Reflectable& Obj, std::string_view PropName);
  // Writes a value taken by GetTypedValue back; nothing for a missing or read-only property.
  static void SetTypedValue(Reflectable& Obj, std::string_view PropName, const TPropValue& value);
};

// ---- Date and time texts (days since 30.12.1899, the fraction the time of day) ----------------

// "dd.MM.yyyy hh:mm:ss", also at midnight.
std::string DateTimeToStr(double dateTime);
std::string DateToStr(double dateTime);
std::string TimeToStr(double dateTime);
// A date "dd.MM.yyyy", optionally followed by a time "hh:mm" or "hh:mm:ss", or a time alone.
// Throws EConvertError when the text is none of these.
double StrToDateTime(std::string_view text);

// ---- Template members --------------------------------------------------------------------------

template <class V>
TPropValue TClassInfo::ToPropValue(const V& value) {
  if constexpr (std::is_same_v<std::decay_t<V>, std::string>) {
    return value;
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<std::int64_t>(value);
  } else {
    static_assert(std::is_integral_v<V>, "a property is arithmetic, an enumeration or a string");
    return static_cast<std::int64_t>(value);
  }
}

template <class V>
V TClassInfo::FromPropValue(const TPropValue& value) {
  if constexpr (std::is_same_v<V, std::string>) {
    return std::get<std::string>(value);
  } else if constexpr (std::is_floating_point_v<V>) {
    return static_cast<V>(std::get<double>(value));
  } else {
    return static_cast<V>(std::get<std::int64_t>(value));
  }
}

template <class C, class G, class S>
TClassInfo& TClassInfo::Prop(std::string name, TPropKind kind, G (C::*getter)() const, void (C::*setter)(S),
                             std::vector<std::string> valueNames) {
  ReadOnlyProp(std::move(name), kind, getter, std::move(valueNames));
  entries_.back().Set = [setter](Reflectable& obj, const TPropValue& value) {
    (static_cast<C&>(obj).*setter)(FromPropValue<std::decay_t<S>>(value));
  };
  return *this;
}

template <class C, class G>
TClassInfo& TClassInfo::ReadOnlyProp(std::string name, TPropKind kind, G (C::*getter)() const,
                                     std::vector<std::string> valueNames) {
  using Value = std::decay_t<G>;
  TPropInfo entry;
  entry.Name = std::move(name);
  entry.Kind = kind;
  entry.ValueNames = std::move(valueNames);
  entry.Get = [getter](const Reflectable& obj) { return ToPropValue<Value>((static_cast<const C&>(obj).*getter)()); };
  return Add(std::move(entry));
}

template <class C, class V>
TClassInfo& TClassInfo::Field(std::string name, TPropKind kind, V C::*field, TIniValue ini,
                              std::vector<std::string> valueNames) {
  TPropInfo entry;
  entry.Name = std::move(name);
  entry.Kind = kind;
  entry.ValueNames = std::move(valueNames);
  entry.IsField = true;
  entry.Ini = std::move(ini);
  entry.Get = [field](const Reflectable& obj) { return ToPropValue<V>(static_cast<const C&>(obj).*field); };
  entry.Set = [field](Reflectable& obj, const TPropValue& value) { static_cast<C&>(obj).*field = FromPropValue<V>(value); };
  return Add(std::move(entry));
}
