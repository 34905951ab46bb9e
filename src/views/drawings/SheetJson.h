#pragma once
// The JSON forms of the drawing items and the sheet's style texts. Every item writes one object,
// its keys in a fixed order, and reads it back by exact key names; one table of keys per item
// class serves both directions (TSheetJsonKey). The value forms:
// - integers as JSON numbers, read as decimal or "$" hexadecimal text; a JSON number with a
//   fraction where an integer is read fails;
// - reals as JSON numbers in the general form with up to 15 significant digits and "." ("0.5",
//   "12.25", "100", "1E-6");
// - Booleans as the strings "-1" and "0"; "0" reads false, any other integer true, and "True"
//   and "False" in any letter case are read too;
// - colours as strings: a colour constant's name, else "$" and eight hexadecimal digits; read as
//   a name or any integer text;
// - font styles as four "0"/"1" characters for bold, italic, underline and strike-out;
// - points as "x:y:z" strings where an item keeps a point in one key.
// Every value is read through its text, so a number written as a string reads the same. A key
// that is missing or does not convert fails the reading at that key (ESheetJsonError); the keys
// read before it keep their new values. Of duplicate keys the first counts.
//
// Text files of the sheets are UTF-8 (after an optional byte-order mark) or, when they are no
// valid UTF-8, Windows-1251.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GeometryTypes.h"

class ESheetJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text forms of single values.
std::string SheetJsonBoolean(bool value);
std::string SheetJsonColour(TColor value);
std::string SheetJsonReal(double value);

// Writes one object, the keys in the order they are given.
class TSheetJsonWriter {
 public:
  void Integer(std::string_view key, int value);
  void Real(std::string_view key, double value);
  void Boolean(std::string_view key, bool value);
  void Colour(std::string_view key, TColor value);
  void Text(std::string_view key, std::string_view value);
  void FontStyle(std::string_view key, const TFont& font);
  void Point(std::string_view key, const TXYZ& point);
  // An array of objects already written (the items' own texts).
  void Objects(std::string_view key, const std::vector<std::string>& objects);
  // The object: "{...}".
  std::string Result() const;

 private:
  void Add(std::string_view key, std::string_view rawValue);
  std::string body_;
};

// Reads the values of one object by their exact key names.
class TSheetJsonReader {
 public:
  // Throws ESheetJsonError when the text is not one JSON object.
  explicit TSheetJsonReader(const std::string& text);
  ~TSheetJsonReader();
  TSheetJsonReader(const TSheetJsonReader&) = delete;
  TSheetJsonReader& operator=(const TSheetJsonReader&) = delete;

  bool Has(std::string_view key) const;
  int Integer(std::string_view key) const;
  double Real(std::string_view key) const;
  bool Boolean(std::string_view key) const;
  TColor Colour(std::string_view key) const;
  std::string Text(std::string_view key) const;
  // Sets the four style switches of the font.
  void FontStyle(std::string_view key, TFont& font) const;
  TXYZ Point(std::string_view key) const;
  // The texts of the objects of an array.
  std::vector<std::string> Objects(std::string_view key) const;

 private:
  const nlohmann::json& Value(std::string_view key) const;
  // The text of a value; isFraction tells a JSON number with a fraction or exponent.
  std::string ValueText(std::string_view key, bool& isFraction) const;
  std::unique_ptr<nlohmann::json> object_;
};

// One key of an item class's JSON form: how it is written and read.
template <class Item>
struct TSheetJsonKey {
  const char* Key;
  void (*Write)(TSheetJsonWriter& writer, const char* key, const Item& item);
  void (*Read)(const TSheetJsonReader& reader, const char* key, Item& item);
};

// The keys of the value forms, bound to members of an item class.
template <class Item>
struct TSheetJsonKeys {
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Integer(const char* key) {
    using Value = std::remove_cvref_t<decltype(std::declval<Item&>().*Member)>;
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Integer(k, static_cast<int>(item.*Member)); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = static_cast<Value>(r.Integer(k)); }};
  }
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Real(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Real(k, item.*Member); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = r.Real(k); }};
  }
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Boolean(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Boolean(k, item.*Member); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = r.Boolean(k); }};
  }
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Colour(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Colour(k, item.*Member); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = r.Colour(k); }};
  }
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Text(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Text(k, item.*Member); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = r.Text(k); }};
  }
  template <auto Member>
  static constexpr TSheetJsonKey<Item> Point(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Point(k, item.*Member); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { item.*Member = r.Point(k); }};
  }
  // One coordinate of a point member, as a number.
  template <auto PointMember, double TXYZ::*Axis>
  static constexpr TSheetJsonKey<Item> Coordinate(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Real(k, (item.*PointMember).*Axis); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { (item.*PointMember).*Axis = r.Real(k); }};
  }
  // The colour of a font member.
  template <auto FontMember>
  static constexpr TSheetJsonKey<Item> FontColour(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Colour(k, (item.*FontMember).Color); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { (item.*FontMember).Color = r.Colour(k); }};
  }
  // The family name and the style of a font member.
  template <auto FontMember>
  static constexpr TSheetJsonKey<Item> FontName(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.Text(k, (item.*FontMember).Name); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { (item.*FontMember).Name = r.Text(k); }};
  }
  template <auto FontMember>
  static constexpr TSheetJsonKey<Item> FontStyle(const char* key) {
    return {key, [](TSheetJsonWriter& w, const char* k, const Item& item) { w.FontStyle(k, item.*FontMember); },
            [](const TSheetJsonReader& r, const char* k, Item& item) { r.FontStyle(k, item.*FontMember); }};
  }
};

// The item's object with the keys in table order.
template <class Item>
std::string WriteSheetJson(const Item& item, std::span<const TSheetJsonKey<Item>> keys) {
  TSheetJsonWriter writer;
  for (const TSheetJsonKey<Item>& key : keys) key.Write(writer, key.Key, item);
  return writer.Result();
}

// Reads every key of the table, in table order.
template <class Item>
void ReadSheetJson(const std::string& text, Item& item, std::span<const TSheetJsonKey<Item>> keys) {
  const TSheetJsonReader reader(text);
  for (const TSheetJsonKey<Item>& key : keys) key.Read(reader, key.Key, item);
}

// Reads every key of the table in the order named, which holds the same keys.
template <class Item>
void ReadSheetJson(const std::string& text, Item& item, std::span<const TSheetJsonKey<Item>> keys,
                   std::span<const char* const> readOrder) {
  const TSheetJsonReader reader(text);
  for (const char* name : readOrder)
    for (const TSheetJsonKey<Item>& key : keys)
      if (std::string_view(key.Key) == name) key.Read(reader, key.Key, item);
}

// Reads the keys of the table in table order, leaving out the keys named in skipped (the
// geometry and content a template does not carry over).
template <class Item>
void ReadSheetJsonSkipping(const std::string& text, Item& item, std::span<const TSheetJsonKey<Item>> keys,
                           std::span<const std::string_view> skipped) {
  const TSheetJsonReader reader(text);
  for (const TSheetJsonKey<Item>& key : keys) {
    bool skip = false;
    for (std::string_view name : skipped) skip = skip || name == key.Key;
    if (!skip) key.Read(reader, key.Key, item);
  }
}

// A text file of the sheets as UTF-8; false, with the reason in error, when it cannot be read.
bool ReadSheetTextFile(const std::string& path, std::string& text, std::string& error);
