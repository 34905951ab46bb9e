// TXMLReader: construction, the element primitives and the text forms of values.

#include "project/XMLData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "core/NumberText.h"
#include "noise/model/SoundValues.h"
#include "platform/ErrorText.h"
#include "project/StoredPaths.h"

using platform::XmlElement;

namespace {

constexpr char kPointSeparator = ';';
constexpr char kNumberSeparator = ':';
// The pattern of the coordinates of an XY list.
const FloatPattern kXYPattern("0.###");
// Items of an older correction record: dLa, MaxLa, isempty and eight K values.
constexpr std::size_t kKdLItemCount = 11;

// Calls take(item) for every item of the list text, each item ended by the separator; the text
// after the last separator is no item.
template <typename Take>
void ForEachItem(std::string_view text, char separator, Take take) {
  std::size_t begin = 0;
  for (std::size_t end = text.find(separator); end != std::string_view::npos;
       begin = end + 1, end = text.find(separator, begin)) {
    take(text.substr(begin, end - begin));
  }
}

}  // namespace

std::string ProjectLoadFailedMessage() {
  return std::string("Не удалось загрузить проект!\n") + "Ошибка при создании геометрии - обратитесь в службу поддержки (" +
         kSupportContact + ").";
}

std::string FailureWithReason(const std::string& message, const std::string& reason) {
  return reason.empty() ? message : message + "\n\r" + reason;
}

TXMLReader::TXMLReader(platform::XmlDocument& xmldoc) : AcXML(&xmldoc) {}

void TXMLReader::AddNotice(std::string notice) {
  if (!messagesOff_) notices_.push_back(std::move(notice));
}

// ---- Opening a document ----------------------------------------------------------------------

XmlElement TXMLReader::OpenDocument(platform::XmlDocument& doc, const std::string& fName, std::string_view rootName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fName, ec)) {
    AddNotice(std::string(kProjectFileNotFound) + "\n\r" + fName);
    return {};
  }
  XMLFileName = fName;
  XMLFileDir = FolderOfFile(fName);
  if (!doc.LoadFile(fName)) {
    AddNotice(kProjectUnreadable);
    return {};
  }
  const XmlElement root = doc.DocumentElement();
  if (root.Name() != rootName) {
    doc.Clear();
    AddNotice(kProjectWrongFormat);
    return {};
  }
  return root;
}

// ---- Element primitives ----------------------------------------------------------------------

namespace {

constexpr const char* kNoFiniteNumber = "это не конечное число";
constexpr const char* kIntegerOutOfRange = "целое число вне пределов от -2147483648 до 2147483647";
constexpr const char* kNoNumber = "это не число";
constexpr const char* kNoInteger = "это не целое число";

std::string_view WithoutBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return text;
}

// Whether the text is a number no real of the program holds: not a number, infinite, or beyond
// the largest real. A value too small to hold is 0, as the tolerant conversion reads it.
bool IsUnholdableReal(std::string_view text) {
  std::string number(WithoutBlanks(text));
  std::replace(number.begin(), number.end(), ',', '.');
  if (number.empty()) return false;
  const char* end = number.data() + number.size();
  // Nearly every stored number is a real well inside a double's reach: read it so first, and
  // only a number at or beyond the largest real, or not read whole, takes the longer reading.
  double quick = 0;
  const auto [quickStop, quickError] = std::from_chars(number.data(), end, quick);
  if (quickStop == end && quickError == std::errc{} && std::fabs(quick) < std::numeric_limits<double>::max())
    return false;
  long double value = 0;
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (stop != end) return false;
  if (error == std::errc::result_out_of_range)
    return number.find("e-") == std::string::npos && number.find("E-") == std::string::npos;
  return !std::isfinite(value) || std::fabs(value) > std::numeric_limits<double>::max();
}

// Whether the text, which is no number beyond a real's reach, is no number at all, with "." or ","
// as the decimal point. An empty text is a value the file does not give and reads as 0.
bool IsNoNumber(std::string_view text) {
  std::string number(WithoutBlanks(text));
  if (number.empty()) return false;
  std::replace(number.begin(), number.end(), ',', '.');
  double ignored = 0;
  return !TryStrToFloat(number, ignored);
}

// Why a stored real cannot be taken, or nullptr when it can.
const char* WhyNoReal(std::string_view text) {
  if (IsUnholdableReal(text)) return kNoFiniteNumber;
  if (IsNoNumber(text)) return kNoNumber;
  return nullptr;
}

// Whether the text is a whole decimal number beyond the 32 bits of an integer property.
bool IsUnholdableInteger(std::string_view text) {
  const std::string_view number = WithoutBlanks(text);
  if (number.empty()) return false;
  long long value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] = std::from_chars(number.data(), end, value);
  if (stop != end) return false;
  return error == std::errc::result_out_of_range || !std::in_range<int>(value);
}

// Whether a value of the tolerant conversion may stand for a text it could not read: it gives 0
// for such a text (or the largest real, for a number just beyond it).
bool MayBeUnread(double value) {
  return value == 0 || std::fabs(value) == std::numeric_limits<double>::max();
}

// Why a stored integer cannot be taken, or nullptr when it can.
const char* WhyNoInteger(std::string_view text) {
  if (IsUnholdableInteger(text)) return kIntegerOutOfRange;
  int ignored = 0;
  const std::string_view number = WithoutBlanks(text);
  if (!number.empty() && !TryStrToInt(number, ignored)) return kNoInteger;
  return nullptr;
}

// Why a point's text cannot be taken, its parts as StrToXYZ splits them (x, y, and z the rest),
// or nullptr when it can.
const char* WhyNoPoint(std::string_view text) {
  for (int part = 0; part < 2; ++part) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) break;
    if (const char* why = WhyNoReal(text.substr(0, colon))) return why;
    text.remove_prefix(colon + 1);
  }
  return WhyNoReal(text);
}

constexpr const char* kNotRead = "элемент не прочитан";
constexpr const char* kDocumentElementName = "World";

// An element as the person finds it: its name and, when it has one, the name it holds.
std::string ElementOf(XmlElement element) {
  for (std::string_view own : {"Name", "GroupName"}) {
    const std::string_view name = element.FirstChild(own).Text();
    if (!name.empty()) return std::string(element.Name()) + " \"" + std::string(name) + "\"";
  }
  return std::string(element.Name());
}

// The element a refused value belongs to, as the person finds it: the nearest element around
// the value that has a name.
std::string OwnerOf(XmlElement Node) {
  for (XmlElement e = Node; !e.IsNull(); e = e.Parent()) {
    const std::string_view name = e.FirstChild("Name").Text();
    if (!name.empty()) return std::string(e.Name()) + " \"" + std::string(name) + "\"";
  }
  return std::string(Node.Name());
}

// Where an element lies, as the person finds it: the nearest element around it that has a name,
// then the elements down to it ("World \"Квартал\" / SoundsGroups / SoundGroup").
std::string PathTo(XmlElement element) {
  std::vector<std::string_view> below;
  XmlElement named = element;
  while (!named.Parent().IsNull() && ElementOf(named) == named.Name()) {
    below.push_back(named.Name());
    named = named.Parent();
  }
  std::string path = ElementOf(named);
  for (auto name = below.rbegin(); name != below.rend(); ++name) path += " / " + std::string(*name);
  return path;
}

}  // namespace

void TXMLReader::AddTag(XmlElement RootNode, std::string_view name, std::string_view val) {
  RootNode.AppendChild(name).SetText(val);
}

std::string TXMLReader::ReadByName(XmlElement Node, std::string_view Name) {
  return std::string(Node.FirstChild(Name).Text());
}

int TXMLReader::ReadIntOr(XmlElement Node, std::string_view Name, int missing) {
  return Node.FirstChild(Name).Text().empty() ? missing : ReadInt(Node, Name);
}

double TXMLReader::ReadRealOr(XmlElement Node, std::string_view Name, double missing) {
  return Node.FirstChild(Name).Text().empty() ? missing : ReadReal(Node, Name);
}

std::string TXMLReader::ReadTag(XmlElement Node) {
  return std::string(Node.Text());
}

std::string TXMLReader::Kill39(std::string_view SourceStr) {
  std::string text(SourceStr);
  std::replace(text.begin(), text.end(), '\'', '"');
  return text;
}

double TXMLReader::ReadReal(XmlElement Node, std::string_view Name) {
  const std::string_view text = Node.FirstChild(Name).Text();
  const double value = SafeStrToFloat(text);
  if (MayBeUnread(value))
    if (const char* why = WhyNoReal(text)) RefuseValue(Node, Name, why);
  return value;
}

int TXMLReader::ReadInt(XmlElement Node, std::string_view Name) {
  const std::string_view text = Node.FirstChild(Name).Text();
  // Blanks around the digits are read past, as they are around a real.
  const int value = SafeStrToInt(WithoutBlanks(text));
  // A text that is no integer, or one beyond 32 bits, converts to 0: only then is the text
  // looked at again.
  if (value == 0)
    if (const char* why = WhyNoInteger(text)) RefuseValue(Node, Name, why);
  return value;
}

std::string TXMLReader::StoredValue(XmlElement Node, std::string_view Name, const std::string& why) {
  return OwnerOf(Node) + ": \"" + std::string(Name) + "\" = \"" + std::string(Node.FirstChild(Name).Text()) +
         "\" - " + why;
}

void TXMLReader::RefuseListItem(XmlElement Node, std::string_view Name, std::size_t item,
                                std::string_view text, const std::string& why) {
  throw EBadStoredValue(OwnerOf(Node) + ": \"" + std::string(Name) + "\" [" + std::to_string(item) +
                        "] = \"" + std::string(text) + "\" - " + why);
}

void TXMLReader::RefuseValue(XmlElement Node, std::string_view Name, const std::string& why) {
  throw EBadStoredValue(StoredValue(Node, Name, why));
}

void TXMLReader::CountDropped(XmlElement dropped, int count) {
  dropped_ += count;
  // What it holds was left with it: it is named as dropped, not as unknown.
  PassOverWhole(dropped);
  // Named already where the element's reader handled its failure, or by the value refused now.
  const bool named = NoteRefusedValue() || dropNamed_;
  dropNamed_ = false;
  if (named) return;
  std::string entry = (dropped ? ElementOf(dropped) : std::string(kDocumentElementName)) + ": " + kNotRead;
  if (std::current_exception()) entry += " (" + platform::CurrentErrorText() + ")";
  losses_.refused.push_back(std::move(entry));
}

bool TXMLReader::NoteRefusedValue() {
  const std::exception_ptr handled = std::current_exception();
  if (!handled) return false;
  try {
    std::rethrow_exception(handled);
  } catch (const EBadStoredValue& refused) {
    losses_.refused.emplace_back(refused.what());
    dropNamed_ = true;
    return true;
  } catch (...) {
    // Only told apart here: the caller's handler deals with any other failure as before.
  }
  return false;
}

void TXMLReader::NoteReplaced(const std::string& what, std::string_view done) {
  ++dropped_;
  losses_.replaced.push_back(what + "; " + std::string(done));
}

void TXMLReader::ReadOrKeep(const std::function<void()>& read, std::string_view kept) {
  try {
    read();
  } catch (const EBadStoredValue& refused) {
    NoteReplaced(refused.what(), kept);
  }
}

void TXMLReader::NoteUnknownElements(const platform::XmlReadJournal& journal, XmlElement root) {
  for (const XmlElement element : journal.PassedOver(root)) {
    std::string entry = PathTo(element.Parent()) + ": \"" + std::string(element.Name()) + "\"";
    // A text is shown as a value is; an element holding elements is named alone.
    if (!element.FirstChildElement()) entry += " = \"" + std::string(element.Text()) + "\"";
    losses_.unknown.push_back(std::move(entry));
    ++dropped_;
  }
}

double TXMLReader::ReadRealIn(XmlElement Node, std::string_view Name, const TValueRange& range,
                              std::optional<double> unset) {
  const double value = ReadReal(Node, Name);
  if (unset && value == *unset) return value;
  if (const std::string why = range.ValueRefusal(value); !why.empty()) RefuseValue(Node, Name, why);
  return value;
}

const char* TXMLReader::WhyNoStoredReal(std::string_view text) {
  if (WithoutBlanks(text).empty()) return kNoNumber;
  return WhyNoReal(text);
}

const char* TXMLReader::WhyNoStoredInteger(std::string_view text) {
  if (WithoutBlanks(text).empty()) return kNoInteger;
  return WhyNoInteger(text);
}

bool TXMLReader::ReadBool(XmlElement Node, std::string_view Name) {
  return SafeStrToBool(Node.FirstChild(Name).Text());
}

TXYZ TXMLReader::ReadXYZ(XmlElement Node, std::string_view Name) {
  const std::string_view text = Node.FirstChild(Name).Text();
  const TXYZ point = StrToXYZ(text);
  if (MayBeUnread(point.x) || MayBeUnread(point.y) || MayBeUnread(point.z))
    if (const char* why = WhyNoPoint(text)) RefuseValue(Node, Name, why);
  return point;
}

void TXMLReader::AddReal(XmlElement RootNode, std::string_view name, double val) {
  AddTag(RootNode, name, FloatToStr(val));
}

void TXMLReader::AddInt(XmlElement RootNode, std::string_view name, std::int64_t val) {
  AddTag(RootNode, name, std::to_string(val));
}

void TXMLReader::AddBool(XmlElement RootNode, std::string_view name, bool val) {
  AddTag(RootNode, name, val ? "-1" : "0");
}

void TXMLReader::AddXYZ(XmlElement RootNode, std::string_view name, const TXYZ& val) {
  AddTag(RootNode, name, XYZToStr(val));
}

// ---- Text forms --------------------------------------------------------------------------------

std::string TXMLReader::XYZToStr(const TXYZ& Pnt) {
  return Pnt.ToString();
}

TXYZ TXMLReader::StrToXYZ(std::string_view str) {
  TXYZ point;
  point.FromString(str);
  return point;
}

TRealXY TXMLReader::StrToXY(std::string_view str) {
  const std::size_t colon = str.find(kNumberSeparator);
  const std::string_view x = colon == std::string_view::npos ? std::string_view() : str.substr(0, colon);
  const std::string_view y = colon == std::string_view::npos ? str : str.substr(colon + 1);
  return TRealXY{SafeStrToFloat(x), SafeStrToFloat(y)};
}

std::string TXMLReader::AXYZToStr(const TAXYZ& arr) {
  return PointsToStr(arr);
}

std::string TXMLReader::PointsToStr(const std::vector<TXYZ>& arr) {
  std::string text;
  for (const TXYZ& point : arr) {
    text += point.ToString();
    text += kPointSeparator;
  }
  return text;
}

TAXYZ TXMLReader::StrToAXYZ(std::string_view Str) {
  TAXYZ points;
  ForEachItem(Str, kPointSeparator, [&](std::string_view item) { points.push_back(StrToXYZ(item)); });
  return points;
}

TArrXYZ TXMLReader::StrToPoints(std::string_view pstr) {
  return TArrXYZ{StrToAXYZ(pstr)};
}

std::string TXMLReader::RealXYToStr(const std::vector<TRealXY>& arr) {
  std::string text;
  for (const TRealXY& pair : arr) {
    kXYPattern.AppendTo(text, pair.X);
    text += kNumberSeparator;
    kXYPattern.AppendTo(text, pair.Y);
    text += kPointSeparator;
  }
  return text;
}

TRealXYArray TXMLReader::StrToRealXY(std::string_view Source) {
  TRealXYArray pairs;
  ForEachItem(Source, kPointSeparator, [&](std::string_view item) { pairs.XY.push_back(StrToXY(item)); });
  return pairs;
}

std::string TXMLReader::IntArrToStr(const std::vector<std::int32_t>& arr) {
  std::string text;
  for (std::int32_t value : arr) {
    text += std::to_string(value);
    text += kNumberSeparator;
  }
  return text;
}

TIntArray TXMLReader::StrToIntArr(std::string_view Source) {
  TIntArray values;
  ForEachItem(Source, kNumberSeparator, [&](std::string_view item) { values.Arr.push_back(SafeStrToInt(item)); });
  return values;
}

TRealArray TXMLReader::StrToRealArr(std::string_view Source) {
  TRealArray values;
  ForEachItem(Source, kNumberSeparator,
              [&](std::string_view item) { values.Arr.push_back(SafeStrToFloat(item)); });
  return values;
}

TKdL TXMLReader::StrToKdL(std::string_view str) {
  TKdL record;
  std::vector<std::string_view> items;
  ForEachItem(str, kNumberSeparator, [&](std::string_view item) { items.push_back(item); });
  if (items.size() < kKdLItemCount) {
    record.isempty = true;
    return record;
  }
  record.dLa = SafeStrToFloat(items[0]);
  record.MaxLa = SafeStrToFloat(items[1]);
  record.isempty = SafeStrToBool(items[2]);
  for (std::size_t k = 0; k < record.K.size(); ++k) record.K[k] = SafeStrToFloat(items[3 + k]);
  return record;
}

TSoundVals TXMLReader::KdLToSoundVals(const TKdL& val, TSoundVals vals) {
  vals.La = val.dLa;
  vals.MaxLa = val.MaxLa;
  vals.isempty = val.isempty;
  vals.Okt[0] = 0;
  for (std::size_t k = 0; k < val.K.size(); ++k) vals.Okt[k + 1] = val.K[k];
  return vals;
}
