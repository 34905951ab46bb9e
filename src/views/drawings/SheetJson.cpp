/*
 * Turns single values into the JSON text of sheet items and back. The writer appends escaped keys
 * and finished values to one string, which Result wraps in braces; the reader parses its whole
 * object on construction and then looks keys up on request. Scalars are read through ValueText and
 * converted from that text, except that Real takes JSON numbers directly. A missing key or a
 * refused conversion goes through Fail, which throws with the key's name in the message.
 * ReadSheetTextFile instead reports failure by its result and an error text.
 */
#include "views/drawings/SheetJson.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "core/NumberText.h"
#include "platform/JsonNesting.h"
#include "platform/TextEncoding.h"

namespace {

[[noreturn]] void Fail(std::string_view key, std::string_view what) {
  throw ESheetJsonError("Ключ \"" + std::string(key) + "\": " + std::string(what));
}

// Quotes the text as a JSON string. Bytes from 0x20 up, those of multibyte UTF-8 characters
// included, pass unchanged.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Where char is signed, bytes from 0x80 up are negative; without the cast they would count
        // as control characters and be escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += code;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
  return out;
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Parses one object; of duplicate keys in an object the first is kept.
nlohmann::json ParseObject(const std::string& text) {
  // The keys met so far in the object opened at each depth.
  std::vector<std::set<std::string>> seen;
  // The parser reports an object's start at its parent's depth and its keys one deeper: the
  // outermost object starts at 0 and its keys come at 1, hence the level + 1 slot. Clearing that
  // slot at each start keeps sibling objects in an array from sharing keys. Returning false for a
  // key drops it with its value, so {"a":1,"a":2} reads as a = 1.
  const nlohmann::json::parser_callback_t firstKeyWins = [&seen](int depth, nlohmann::json::parse_event_t event,
                                                                 nlohmann::json& parsed) {
    const auto level = static_cast<std::size_t>(depth);
    if (event == nlohmann::json::parse_event_t::object_start) {
      if (seen.size() < level + 2) seen.resize(level + 2);
      seen[level + 1].clear();
    } else if (event == nlohmann::json::parse_event_t::key) {
      if (seen.size() < level + 1) seen.resize(level + 1);
      return seen[level].insert(parsed.get<std::string>()).second;
    }
    return true;
  };
  // The arrays of objects are handed out as text, which recurses once per level.
  platform::RefuseDeepJson(text);
  nlohmann::json object;
  try {
    object = nlohmann::json::parse(text, firstKeyWins);
  } catch (const nlohmann::json::exception& error) {
    throw ESheetJsonError(std::string("Текст не является JSON: ") + error.what());
  }
  // An array or a bare number is valid JSON too and parses without an error, so the kind is
  // checked separately.
  if (!object.is_object()) throw ESheetJsonError("Текст не является объектом JSON");
  return object;
}

}  // namespace

std::string SheetJsonBoolean(bool value) {
  return value ? "-1" : "0";
}

std::string SheetJsonColour(TColor value) {
  const std::string_view name = ColorConstantName(value);
  return name.empty() ? ColorToHexText(value) : std::string(name);
}

std::string SheetJsonReal(double value) {
  return FloatToStr(value);
}

// ---- Writer ------------------------------------------------------------------------------------

void TSheetJsonWriter::Add(std::string_view key, std::string_view rawValue) {
  // The value goes in exactly as given, so callers must pass finished JSON, with strings already
  // escaped. Repeated keys are not detected here; on reading, the first would count.
  if (!body_.empty()) body_.push_back(',');
  body_ += Escaped(key);
  body_.push_back(':');
  body_ += rawValue;
}

void TSheetJsonWriter::Integer(std::string_view key, int value) {
  Add(key, std::to_string(value));
}

void TSheetJsonWriter::Real(std::string_view key, double value) {
  // A value that is no finite number has no JSON number: it is written as its text.
  Add(key, std::isfinite(value) ? SheetJsonReal(value) : Escaped(SheetJsonReal(value)));
}

void TSheetJsonWriter::Boolean(std::string_view key, bool value) {
  Add(key, Escaped(SheetJsonBoolean(value)));
}

void TSheetJsonWriter::Colour(std::string_view key, TColor value) {
  Add(key, Escaped(SheetJsonColour(value)));
}

void TSheetJsonWriter::Text(std::string_view key, std::string_view value) {
  Add(key, Escaped(value));
}

void TSheetJsonWriter::FontStyle(std::string_view key, const TFont& font) {
  // The bit values must match those in TSheetJsonReader::FontStyle: bold with underline is 1 + 4 =
  // 5.
  const std::uint8_t flags = static_cast<std::uint8_t>((font.Bold ? 1 : 0) | (font.Italic ? 2 : 0) |
                                                       (font.Underline ? 4 : 0) | (font.StrikeOut ? 8 : 0));
  Add(key, Escaped(FlagsToStr(flags)));
}

void TSheetJsonWriter::Point(std::string_view key, const TXYZ& point) {
  Add(key, Escaped(point.ToString()));
}

void TSheetJsonWriter::Objects(std::string_view key, const std::vector<std::string>& objects) {
  // The objects are joined unparsed and unescaped, so each must already be valid JSON. An empty
  // list gives [].
  std::string array = "[";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (i > 0) array.push_back(',');
    array += objects[i];
  }
  array.push_back(']');
  Add(key, array);
}

std::string TSheetJsonWriter::Result() const {
  return "{" + body_ + "}";
}

// ---- Reader ------------------------------------------------------------------------------------

TSheetJsonReader::TSheetJsonReader(const std::string& text)
    : object_(std::make_unique<nlohmann::json>(ParseObject(text))) {}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
TSheetJsonReader::~TSheetJsonReader() = default;

// A key whose value is null counts as present, though ValueText refuses that value.
bool TSheetJsonReader::Has(std::string_view key) const {
  return object_->contains(key);
}

// The reference points into the reader's own object and must not outlive the reader.
const nlohmann::json& TSheetJsonReader::Value(std::string_view key) const {
  const auto found = object_->find(key);
  if (found == object_->end()) Fail(key, "нет такого ключа");
  return *found;
}

std::string TSheetJsonReader::ValueText(std::string_view key, bool& isFraction) const {
  const nlohmann::json& value = Value(key);
  isFraction = false;
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::number_integer:
      // The parser stores negative whole numbers as signed and the others as unsigned, so both
      // kinds need a case to keep their full range.
      return std::to_string(value.get<long long>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<unsigned long long>());
    case nlohmann::json::value_t::number_float:
      // The parser also files 5.0 and 5e0 here, and their text can come out as plain 5. The flag
      // lets callers that want an integer refuse them all the same.
      isFraction = true;
      return FloatToStr(value.get<double>());
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    default:
      Fail(key, "значение не является текстом или числом");
  }
}

int TSheetJsonReader::Integer(std::string_view key) const {
  bool isFraction = false;
  const std::string text = ValueText(key, isFraction);
  int value = 0;
  // The flag concerns JSON numbers only; for a string such as "5.0" the conversion alone decides.
  if (isFraction || !TryStrToInt(text, value)) Fail(key, "\"" + text + "\" не является целым числом");
  return value;
}

double TSheetJsonReader::Real(std::string_view key) const {
  const nlohmann::json& value = Value(key);
  // A JSON number keeps every digit it was written with.
  if (value.is_number()) return value.get<double>();
  bool isFraction = false;
  const std::string text = ValueText(key, isFraction);
  double real = 0;
  if (!TryStrToFloat(text, real)) Fail(key, "\"" + text + "\" не является вещественным числом");
  return real;
}

bool TSheetJsonReader::Boolean(std::string_view key) const {
  bool isFraction = false;
  const std::string text = ValueText(key, isFraction);
  // The words are tried before the number, and a JSON true or false arrives here as the same
  // words. Otherwise any nonzero integer is true: "-1" and 2 both are, "0" is not.
  if (EqualNoCase(text, "true")) return true;
  if (EqualNoCase(text, "false")) return false;
  int value = 0;
  if (isFraction || !TryStrToInt(text, value)) Fail(key, "\"" + text + "\" не является логическим значением");
  return value != 0;
}

TColor TSheetJsonReader::Colour(std::string_view key) const {
  bool isFraction = false;
  const std::string text = ValueText(key, isFraction);
  TColor colour = 0;
  if (isFraction || !TryTextToColor(text, colour)) Fail(key, "\"" + text + "\" не является цветом");
  return colour;
}

// Numbers and Booleans are accepted too and come back as their text, 12 as "12"; null, lists and
// objects fail.
std::string TSheetJsonReader::Text(std::string_view key) const {
  bool isFraction = false;
  return ValueText(key, isFraction);
}

void TSheetJsonReader::FontStyle(std::string_view key, TFont& font) const {
  // All four switches are overwritten, so a style already set on the font is cleared when its bit
  // is absent; the name and colour stay.
  const std::uint8_t flags = StrToFlags(Text(key));
  font.Bold = (flags & 1) != 0;
  font.Italic = (flags & 2) != 0;
  font.Underline = (flags & 4) != 0;
  font.StrikeOut = (flags & 8) != 0;
}

TXYZ TSheetJsonReader::Point(std::string_view key) const {
  TXYZ point;
  point.FromString(Text(key));
  return point;
}

std::vector<std::string> TSheetJsonReader::Objects(std::string_view key) const {
  const nlohmann::json& value = Value(key);
  if (!value.is_array()) Fail(key, "значение не является списком");
  std::vector<std::string> objects;
  // The text is produced anew from the parsed value, not copied from the input: it is compact, its
  // keys are sorted, and duplicates are already gone, so {"b":1, "a":2} becomes {"a":2,"b":1}.
  // Readers look keys up by name, so the order does not matter to them. Elements are not checked
  // to be objects; a bare 5 is handed out as "5" and fails once a TSheetJsonReader is built on it.
  for (const nlohmann::json& element : value) objects.push_back(element.dump());
  return objects;
}

bool ReadSheetTextFile(const std::string& path, std::string& text, std::string& error) {
  // Binary mode keeps line ends and all other bytes as stored, so the decoding at the end sees the
  // file unaltered.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "Не удалось открыть файл " + path;
    return false;
  }
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    error = "Не удалось прочитать файл " + path;
    return false;
  }
  return platform::TextFileToUtf8(bytes, text, error);
}
